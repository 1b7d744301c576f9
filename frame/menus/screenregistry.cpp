#include "frame/menus/screenregistry.h"

#include <QDialog>
#include <QEventLoop>
#include <QWidget>
#include <utility>

namespace sp::frame {

namespace {
QString key(const QString& name) { return name.trimmed().toLower(); }
}  // namespace

ScreenRegistry& ScreenRegistry::instance() {
  static ScreenRegistry* r = new ScreenRegistry;  // lives for the whole run, also past QApplication
  return *r;
}

void ScreenRegistry::registerScreen(const QString& name, ScreenFactory factory, ScreenMode mode) {
  entries_.insert(key(name), Entry{std::move(factory), mode});
  emit openScreensChanged();  // the menus show the new entry enabled
}

void ScreenRegistry::unregisterScreen(const QString& name) {
  entries_.remove(key(name));
  emit openScreensChanged();
}

bool ScreenRegistry::exists(const QString& name) const { return entries_.contains(key(name)); }

QStringList ScreenRegistry::names() const { return entries_.keys(); }

QWidget* ScreenRegistry::open(const QString& name, const ScreenArgs& args) { return open(name, args, {}); }

QWidget* ScreenRegistry::open(const QString& name, const ScreenArgs& args, const QVariantList& params) {
  const QString k = key(name);
  auto it = entries_.constFind(k);
  if (it == entries_.constEnd() || !it->factory) return nullptr;
  const ScreenMode mode = it->mode;
  const QVariantList outer = std::exchange(opening_, params);
  QWidget* w = it->factory(args);
  opening_ = outer;
  if (!w) return nullptr;

  w->setAttribute(Qt::WA_DeleteOnClose);
  if (host_ && !w->parentWidget()) w->setParent(host_, w->windowFlags() | Qt::Window);
  open_.insert(k, w);
  connect(w, &QObject::destroyed, this, [this, k, w] {
    auto f = open_.find(k);
    if (f != open_.end() && (f->isNull() || f->data() == w)) open_.erase(f);
    emit openScreensChanged();
  });
  emit openScreensChanged();

  if (mode == ScreenMode::Modeless) {
    w->show();
    return w;
  }

  QPointer<QWidget> alive(w);
  if (auto* d = qobject_cast<QDialog*>(w)) {
    d->exec();
  } else {
    QEventLoop loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    loop.exec();
  }
  // A dialog that only hid itself is released here: the screen holds nothing after it closes.
  if (alive) delete alive.data();
  return nullptr;
}

bool ScreenRegistry::isOpen(const QString& name) const {
  auto it = open_.constFind(key(name));
  return it != open_.constEnd() && !it->isNull();
}

QWidget* ScreenRegistry::openScreen(const QString& name) const {
  auto it = open_.constFind(key(name));
  return it == open_.constEnd() ? nullptr : it->data();
}

QStringList ScreenRegistry::openScreens() const {
  QStringList out;
  for (auto it = open_.constBegin(); it != open_.constEnd(); ++it)
    if (!it->isNull()) out << it.key();
  return out;
}

bool ScreenRegistry::raise(const QString& name) const {
  QWidget* w = openScreen(name);
  if (!w) return false;
  w->show();
  w->raise();
  w->activateWindow();
  return true;
}

void ScreenRegistry::setHost(QWidget* host) { host_ = host; }

}  // namespace sp::frame
