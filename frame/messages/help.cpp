#include "frame/messages/help.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <QWindow>

#include "frame/menus/framedialogs.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/dbf/dbf.h"

namespace sp::frame {

namespace {

QString& sourceRef() {
  static QString s;
  return s;
}

// The table of the source as last read, kept while the file stays the same.
struct Loaded {
  QString path;
  QDateTime modified;
  QList<HelpTopic> topics;
};
Loaded& loaded() {
  static Loaded l;
  return l;
}

const QList<HelpTopic>* sourceTopics() {
  const QString path = sourceRef();
  if (path.isEmpty()) return nullptr;
  const QFileInfo info(path);
  if (!info.exists()) return nullptr;
  Loaded& l = loaded();
  if (l.path != path || l.modified != info.lastModified()) {
    QString err;
    auto topics = readHelpTable(path, &err);
    if (!topics) {
      qWarning("help: %s", qPrintable(err));
      return nullptr;
    }
    l = Loaded{path, info.lastModified(), std::move(*topics)};
  }
  return &l.topics;
}

QString openScreenName(const QWidget* w) {
  const ScreenRegistry& r = ScreenRegistry::instance();
  for (const QString& name : r.openScreens())
    if (r.openScreen(name) == w) return name;
  return {};
}

// F1 as an action of a window: the topic of the control that has the focus there. The help
// window itself has nothing more to show.
void addHelpKey(QWidget* window) {
  if (!window || window->objectName() == QLatin1String(kHelpWindowName) || window->property("spHelpKey").toBool())
    return;
  window->setProperty("spHelpKey", true);
  auto* key = new QAction(window);
  key->setObjectName(QStringLiteral("helpkey"));
  key->setShortcut(QKeySequence(Qt::Key_F1));
  key->setShortcutContext(Qt::WindowShortcut);
  window->addAction(key);
  QObject::connect(key, &QAction::triggered, window, [window] {
    QWidget* at = QApplication::focusWidget();
    showScreenHelp(at && at->window() == window ? at : window);
  });
}

}  // namespace

std::optional<QList<HelpTopic>> readHelpTable(const QString& path, QString* error) {
  dbf::Table t;
  if (!dbf::read(path, &t, error)) return std::nullopt;
  for (const char* f : {"context", "topic", "details", "helpno"}) {
    if (t.fieldIndex(QLatin1String(f)) < 0) {
      if (error) *error = QStringLiteral("%1: 缺少欄位 %2").arg(QDir::toNativeSeparators(path), QLatin1String(f));
      return std::nullopt;
    }
  }
  QList<HelpTopic> out;
  for (int i = 0; i < t.rows.size(); ++i) {
    if (t.rows[i].deleted) continue;
    HelpTopic h;
    h.context = t.value(i, QStringLiteral("context")).value<db::Decimal>();
    h.topic = t.value(i, QStringLiteral("topic")).toString().trimmed();
    h.details = t.value(i, QStringLiteral("details")).toString();
    h.helpno = t.value(i, QStringLiteral("helpno")).toString().trimmed();
    out.append(h);
  }
  return out;
}

bool writeHelpTable(const QString& path, const QList<HelpTopic>& topics, QString* error) {
  dbf::Table t;
  t.version = dbf::Version::Visual;
  t.fields = {dbf::Field::number(QStringLiteral("context"), 6, 1), dbf::Field::text(QStringLiteral("topic"), 40),
              dbf::Field::ofType(QStringLiteral("details"), 'M'), dbf::Field::text(QStringLiteral("helpno"), 10)};
  for (const HelpTopic& h : topics) {
    dbf::Row r = t.blankRow();
    r.values[0] = QVariant::fromValue(h.context);
    r.values[1] = h.topic;
    r.values[2] = h.details;
    r.values[3] = h.helpno;
    t.rows.append(r);
  }
  t.updated = QDate::currentDate();
  return dbf::write(path, t, error);
}

std::optional<QList<HelpTopic>> parseHelpText(const QString& text, QString* error) {
  QList<HelpTopic> out;
  const QStringList lines = text.split(QLatin1Char('\n'));
  auto finish = [&out] {
    if (out.isEmpty()) return;
    QString& d = out.last().details;
    while (d.endsWith(QLatin1Char('\n'))) d.chop(1);
  };
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.startsWith(QLatin1Char('@'))) {
      finish();
      const QString name = line.mid(1).section(QLatin1Char(' '), 0, 0).trimmed();
      const QString title = line.mid(1).section(QLatin1Char(' '), 1).trimmed();
      if (name.isEmpty() || name.size() > 40) {
        if (error) *error = QStringLiteral("第 %1 行:說明主題名稱不正確").arg(i + 1);
        return std::nullopt;
      }
      for (const HelpTopic& h : out) {
        if (h.topic.compare(name, Qt::CaseInsensitive) == 0) {
          if (error) *error = QStringLiteral("第 %1 行:說明主題 %2 重覆").arg(i + 1).arg(name);
          return std::nullopt;
        }
      }
      HelpTopic h;
      h.context = db::Decimal(int(out.size() + 1));
      h.topic = name;
      h.helpno = QString::number(out.size() + 1).rightJustified(4, QLatin1Char('0'));
      h.details = title.isEmpty() ? QString() : title + QStringLiteral("\n\n");
      out.append(h);
      continue;
    }
    if (out.isEmpty()) {
      if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      if (error) *error = QStringLiteral("第 %1 行:說明內容前缺少主題行(@名稱)").arg(i + 1);
      return std::nullopt;
    }
    out.last().details += line + QLatin1Char('\n');
  }
  finish();
  return out;
}

QString helpSource() { return sourceRef(); }

void setHelpSource(const QString& path) { sourceRef() = path; }

QString findHelpTable(bool onSearchPath) {
  const QString name = QLatin1String(kHelpTableFile);
  const QString own = QDir(programFolder()).filePath(name);
  if (QFileInfo::exists(own)) return own;
  if (onSearchPath) {
    const QString found = findOnSearchPath(name);
    if (!found.isEmpty()) return found;
  }
  const QString shipped = shippedFolder(name);
  if (!shipped.isEmpty() && QFileInfo::exists(shipped)) return shipped;
  return {};
}

std::optional<HelpTopic> findHelpTopic(const QString& topic) {
  const QString name = topic.trimmed();
  if (name.isEmpty()) return std::nullopt;
  const QList<HelpTopic>* topics = sourceTopics();
  if (!topics) return std::nullopt;
  for (const HelpTopic& h : *topics)
    if (h.topic.compare(name, Qt::CaseInsensitive) == 0) return h;
  return std::nullopt;
}

QString screenTopic(const QWidget* w) {
  QString nearest;
  for (const QWidget* x = w; x; x = x->parentWidget()) {
    const QString name = openScreenName(x);
    if (name.isEmpty()) {
      // A window opened outside the registry may still be named after its topic.
      if (nearest.isEmpty() && x->isWindow() && findHelpTopic(x->objectName())) return x->objectName();
      continue;
    }
    if (findHelpTopic(name)) return name;
    if (nearest.isEmpty()) nearest = name;
  }
  return nearest.isEmpty() ? QLatin1String(kFrontPageTopic) : nearest;
}

void showHelp(const QString& topic, QWidget* parent) {
  if (!sourceTopics()) {
    msgbox(QStringLiteral("S操作說明檔(helpzq)不存在,無法顯示說明"));
    return;
  }
  const std::optional<HelpTopic> t = findHelpTopic(topic);
  if (!t) {
    msgbox(QStringLiteral("S此畫面尚無操作說明"));
    return;
  }
  const FrameDialogs& d = frameDialogs();
  if (!d.help) {
    qWarning("help: no help window installed");
    return;
  }
  d.help(*t, parent);
}

void showScreenHelp(QWidget* w) { showHelp(screenTopic(w), w ? w->window() : nullptr); }

void installHelpKey() {
  if (!qApp) return;
  for (QWidget* w : QApplication::topLevelWidgets()) addHelpKey(w);
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Each window takes the key as it first becomes the window in use.
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (now) addHelpKey(now->window());
  });
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (now && w->windowHandle() == now) addHelpKey(w);
  });
}

}  // namespace sp::frame
