#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPair>
#include <QThread>
#include <algorithm>

namespace sp::ui {

namespace {

constexpr const char* kRuns = kModalRunsProperty;   // marked runs going on
constexpr char kShownFrom[] = "sp_modalShownFrom";  // the loop level an unmarked one was shown from

int loopLevel() { return QThread::currentThread()->loopLevel(); }

// exec() shows the dialog before its own loop starts.
class ModalWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow())
        d->setProperty(kShownFrom, d->testAttribute(Qt::WA_ShowModal) ? QVariant(loopLevel()) : QVariant());
    return false;
  }
};

}  // namespace

void watchModalRuns() {
  static QPointer<ModalWatch> watch;
  if (watch || !qApp) return;
  watch = new ModalWatch(qApp);
  qApp->installEventFilter(watch);
}

int runModal(QDialog& dialog) {
  const ModalLoopMark mark(&dialog);
  return dialog.exec();
}

int runOwned(QDialog* dialog) {
  return runOwned(dialog, [](QDialog&) {});
}

bool inModalLoop(const QDialog* dialog) {
  if (!dialog) return false;
  const QVariant runs = dialog->property(kRuns);
  if (runs.isValid()) return runs.toInt() > 0;
  // Qt keeps the attribute on for as long as an exec() runs; a dialog made modal by its own
  // settings keeps it too, so only a deeper loop tells.
  const QVariant from = dialog->property(kShownFrom);
  return dialog->testAttribute(Qt::WA_ShowModal) && from.isValid() && loopLevel() > from.toInt();
}

QList<QDialog*> openChildWindows(const QWidget* w) {
  // Every window below `w`, parented to it, to one of its controls (a platform dialog opened by
  // a button, a picker of a form placed inside the window) or to another of them; a dialog
  // placed inside the window as a control is none.
  QList<QPair<int, QDialog*>> found;
  for (QDialog* d : w->findChildren<QDialog*>()) {
    if (!d->isWindow() || (!d->isVisible() && !inModalLoop(d))) continue;
    int depth = 0;
    for (const QObject* o = d; o && o != w; o = o->parent()) ++depth;
    found.append({depth, d});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<QDialog*> out;
  for (const auto& f : found) out << f.second;
  return out;
}

}  // namespace sp::ui
