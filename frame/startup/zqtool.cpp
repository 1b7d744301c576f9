/*
 * Carries out what the maintenance console offers: changing flag characters and kept variables,
 * setting the temporary folder, testing a server connection and running registered commands. The
 * setters change globals() first, then call saveSettings(), and write their log row and show their
 * success message only after the save worked. Variable values pass through a pair of helpers,
 * offered() for the text to edit and parsed() for the way back, so the two must agree on every
 * type. Commands live in one table that gets its built-in entries on first use. The window itself
 * is reached through the console entry of frameDialogs().
 */
#include "frame/startup/zqtool.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include "frame/data/changelog.h"
#include "frame/menus/framedialogs.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/startup/login.h"
#include "platform/db/decimal.h"
#include "platform/text/big5.h"

namespace sp::frame {

namespace {

const QString kCaption = QString::fromUtf8(kConsoleCaption);

// Log rows of the console: the caption, the option, what it touched and a note.
void logConsole(const QString& option, const QString& mark, const QString& note = {}) {
  insertlog(kCaption, QString(), option, mark, note);
}

// String 1 gives the caption without a digit, 2 gives 設定參數2, and 0, the tenth string, gives 設定參數0.
QString flagOptionName(int string) {
  return QStringLiteral("設定參數%1").arg(string == 1 ? QString() : QString::number(string));
}

// Names the setter never reaches, whatever the settings file holds.
bool forbiddenVariable(const QString& n) {
  static const QStringList names{QStringLiteral("_xur"),      QStringLiteral("_xurt"),
                                 QStringLiteral("_xnowuser"), QStringLiteral("_xnowpwd"),
                                 QStringLiteral("_xsapwd"),   QStringLiteral("_xconnectionid")};
  return names.contains(n);
}

// Values kept by the settings file that the frame does not declare itself but knows.
bool knownExtraSetting(const QString& n) { return n == QLatin1String(kSqlDriverSetting); }

// Expects a name already trimmed and in lower case. The prefix alone is not enough: the settings
// must also keep the name.
bool isFlagStringName(const QString& n) { return n.startsWith(QLatin1String("_xsysmark")) && isPersistentVariable(n); }

// A flag string keeps its leading blanks: its settings are counted by position.
QString offered(const QString& name, const StoredValue& v) {
  switch (v.type) {
    case StoredValue::Type::Text: {
      QString t = isFlagStringName(name) ? text::rtrim(v.text) : v.text.trimmed();
      // A text of two characters gets 38 blanks behind it. parsed() cuts trailing blanks again, so
      // this filling does not reach the stored value.
      if (t.size() < 40) t += QString(40 - t.size(), QLatin1Char(' '));
      return t;
    }
    case StoredValue::Type::Number: return v.number.toString();
    case StoredValue::Type::Date: return v.date.isValid() ? v.date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    case StoredValue::Type::Logical: return v.logical ? QStringLiteral("T") : QStringLiteral("F");
    case StoredValue::Type::Array: break;
  }
  return {};
}

// Reads typed text as a value of the given type. nullopt means the text does not fit, and
// consoleSetVariable() then leaves the old value alone; an array has no typed form and ends there
// too.
std::optional<StoredValue> parsed(const QString& name, StoredValue::Type type, const QString& typed) {
  const QString t = typed.trimmed();
  switch (type) {
    case StoredValue::Type::Text: return StoredValue::ofText(isFlagStringName(name) ? text::rtrim(typed) : t);
    case StoredValue::Type::Number:
      if (auto d = db::Decimal::parse(t)) return StoredValue::ofNumber(*d);
      return std::nullopt;
    case StoredValue::Type::Date: {
      // Empty text is a valid answer: it stores a null date, which offered() shows as empty again.
      if (t.isEmpty()) return StoredValue::ofDate(QDate());
      QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
      if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
      if (!d.isValid()) return std::nullopt;
      return StoredValue::ofDate(d);
    }
    case StoredValue::Type::Logical: {
      // Dots are dropped before the comparison, so ".t." becomes "T" and reads as true. Empty text
      // matches nothing and is refused.
      const QString u = t.toUpper().remove(QLatin1Char('.'));
      if (u == QLatin1String("T") || u == QLatin1String("Y")) return StoredValue::ofLogical(true);
      if (u == QLatin1String("F") || u == QLatin1String("N")) return StoredValue::ofLogical(false);
      return std::nullopt;
    }
    case StoredValue::Type::Array: break;
  }
  return std::nullopt;
}

struct CommandEntry {
  QString name;  // lower case
  QString help;
  ConsoleCommand run;
};

// Every access to the table goes through here, so the built-in commands are in place before the
// first registration or lookup. Being a local static, the table also exists for a registration
// made before the console is opened.
QMap<QString, CommandEntry>& commands() {
  static QMap<QString, CommandEntry> map;
  static bool builtIn = false;
  if (!builtIn) {
    builtIn = true;
    auto add = [](const char* name, const char* help, ConsoleCommand run) {
      map.insert(QLatin1String(name), CommandEntry{QLatin1String(name), QString::fromUtf8(help), std::move(run)});
    };
    add("help", "列出可執行的指令", [](const QStringList&) {
      QStringList lines;
      // Walks the table when the command runs, not when it is added, so commands registered later
      // are listed too, in the key order of the QMap.
      for (const CommandEntry& c : map) lines << c.name + QStringLiteral("  ") + c.help;
      return lines.join(QLatin1Char('\n'));
    });
    add("crtzqlog", "建立異動記錄檔", [](const QStringList&) {
      return crtzqlog() ? QStringLiteral("異動記錄檔已建立") : QStringLiteral("異動記錄檔無法建立");
    });
    add("savesqlmark", "savesqlmark 程式名稱 欄位: 參數存到SQL通道", [](const QStringList& a) {
      if (a.size() != 2) return QStringLiteral("用法: savesqlmark 程式名稱 欄位");
      return QStringLiteral("savesqlmark=%1").arg(savesqlmark(a[0], a[1]));
    });
    add("getsqlmark", "getsqlmark 程式名稱: 由SQL通道載入參數並存檔", [](const QStringList& a) {
      if (a.size() != 1) return QStringLiteral("用法: getsqlmark 程式名稱");
      const int r = getsqlmark(a[0]);
      // Only the result 1 leads to a save, and the extra log row needs that save to succeed; the
      // number itself is shown in any case.
      if (r == 1 && saveSettings()) logConsole(QStringLiteral("執行指令"), QStringLiteral("getsqlmark"), a[0]);
      return QStringLiteral("getsqlmark=%1").arg(r);
    });
  }
  return map;
}

}  // namespace

QString consoleMarkerPath() { return QDir(programFolder()).filePath(QLatin1String(kConsoleMarker)); }

int consoleFlagString(QChar key) {
  const QChar k = key.toUpper();
  if (k >= QLatin1Char('1') && k <= QLatin1Char('9')) return k.digitValue();
  if (k == QLatin1Char('A')) return 0;
  return -1;
}

bool consoleSingleByte(QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() <= 0x7e; }

QChar consoleFlagChar(int string, int pos) {
  const QString* s = globals().flagString(string);
  if (!s) return QLatin1Char(' ');
  const QString c = text::big5Mid(*s, pos, 1);
  return c.size() == 1 ? c.at(0) : QLatin1Char(' ');
}

bool consoleSetFlag(int string, int pos, QChar ch) {
  if (pos < 1 || pos > kConsoleLastPosition || !consoleSingleByte(ch) || !globals().flagString(string)) return false;
  // Read before the write below, because the log row needs the old character: position 7 changed
  // from N to Y is logged as 007 with "N->Y".
  const QChar old = consoleFlagChar(string, pos);
  const QString value(ch);
  const bool ok = string == 1 ? setmark(pos, 1, value) : setnmark(QString::number(string), pos, 1, value);
  if (!ok || !saveSettings()) return false;
  logConsole(flagOptionName(string), QStringLiteral("%1").arg(pos, 3, 10, QLatin1Char('0')),
             QString(old) + QStringLiteral("->") + value);
  msgbox(QStringLiteral("S參數設定完成"));
  return true;
}

// The order of the tests matters: the forbidden names come first, so that being kept by the
// settings cannot let them through.
bool consoleVariableAllowed(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n.isEmpty() || forbiddenVariable(n)) return false;
  if (isPersistentVariable(n)) return true;
  if (isKnownVariable(n)) return false;  // a value of the run, never kept
  // Names the frame does not declare are accepted when the extras hold them, except arrays, which
  // cannot be typed in one line.
  const auto it = globals().extras.constFind(n);
  if (it != globals().extras.constEnd()) return it->type != StoredValue::Type::Array;
  // Reached when the extras do not hold the name yet, so the driver setting can be entered for the
  // first time.
  return knownExtraSetting(n);
}

std::optional<QString> consoleVariableText(const QString& name) {
  if (!consoleVariableAllowed(name)) return std::nullopt;
  const auto v = globals().variable(name);
  const QString n = name.trimmed().toLower();
  // An allowed name without a value is offered as 40 blanks rather than refused.
  return v ? offered(n, *v) : offered(n, StoredValue::ofText({}));
}

bool consoleSetVariable(const QString& name, const QString& typed) {
  const QString n = name.trimmed().toLower();
  if (!consoleVariableAllowed(n)) {
    msgbox(QStringLiteral("S此變數不可由本功能設定:") + name.trimmed());
    return false;
  }
  const auto current = globals().variable(n);
  // The present value decides the type, so a number stays a number; a name without a value is
  // taken as text.
  const auto value = parsed(n, current ? current->type : StoredValue::Type::Text, typed);
  if (!value || !globals().setVariable(n, *value)) {
    msgbox(QStringLiteral("S變數值不正確:") + typed.trimmed());
    return false;
  }
  // Must come before the save: parsed() has just cut the trailing blanks of the string.
  if (isFlagStringName(n)) fillFlagStrings(globals());  // a flag string keeps its 500 characters
  if (!saveSettings()) return false;
  logConsole(QStringLiteral("設定變數"), n, typed.trimmed());
  msgbox(QStringLiteral("S變數設定完成"));
  return true;
}

bool consoleSetTempPath(const QString& typed) {
  // Empty text is accepted and clears the path. The new path is already in globals() when the save
  // is tried.
  globals().xtemppath = typed.trimmed();
  if (!saveSettings()) return false;
  logConsole(QStringLiteral("暫存路徑"), QString(), globals().xtemppath);
  msgbox(QStringLiteral("S暫存檔路徑設定完成"));
  return true;
}

bool consolePagePick() {
  if (!setmark(78, 1, QStringLiteral("1")) || !saveSettings()) return false;
  logConsole(QStringLiteral("選擇頁數"), QStringLiteral("078"), QStringLiteral("1"));
  msgbox(QStringLiteral("S頁數選擇設定完成"));
  return true;
}

int consoleSqlTest(const SqlLogin& login) {
  int handle = 0;
  {
    // The inner block ends the status note before the result message below is shown; handle is
    // declared outside because it is needed afterwards.
    const ScopedStatus note(QStringLiteral("連結登入SQL SERVER 中..........."));
    if (globals().xconnectionid > 0) sqldisconnect(globals().xconnectionid);
    handle = sqlconnect(login);
  }
  // Stored even when the connection failed, so the number of the connection just closed does not
  // stay behind.
  globals().xconnectionid = handle;
  // The server is logged, never the user or the password.
  logConsole(QStringLiteral("Sql通道測試"), handle > 0 ? QStringLiteral("成功") : QStringLiteral("失敗"),
             login.server.trimmed());
  msgbox(handle > 0 ? QStringLiteral("S通道測試成功") : QStringLiteral("S通道無法建立,測試失敗"));
  return handle;
}

void registerConsoleCommand(const QString& name, const QString& help, ConsoleCommand run) {
  const QString n = name.trimmed().toLower();
  // A name with a blank inside could never be found, since runConsoleCommand() splits the line at
  // blanks. Such names, empty ones and empty functions are dropped silently.
  if (n.isEmpty() || n.contains(QRegularExpression(QStringLiteral("\\s"))) || !run) return;
  // An existing name is replaced, a built-in one included.
  commands().insert(n, CommandEntry{n, help, std::move(run)});
}

void unregisterConsoleCommand(const QString& name) { commands().remove(name.trimmed().toLower()); }

QStringList consoleCommandNames() { return commands().keys(); }

bool runConsoleCommand(const QString& line) {
  QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return false;
  const QString name = words.takeFirst().toLower();
  const auto it = commands().constFind(name);
  if (it == commands().constEnd()) {
    msgbox(QStringLiteral("S無此指令:") + name + QStringLiteral("(help 列出可執行的指令)"));
    return false;
  }
  // Logged before the run, so the row does not depend on how the command ends.
  logConsole(QStringLiteral("執行指令"), name, text::big5Left(line.trimmed(), 20));
  const QString note = it->run(words);
  if (!note.trimmed().isEmpty()) msgbox(QStringLiteral("S") + note);
  // True says that the command ran, not that it succeeded; the outcome is in its note.
  return true;
}

// ---- the window ------------------------------------------------------------------

bool consolePasswordMatches(const QString& typed, bool lastTry) {
  if (adminPasswordMatches(signInText(typed))) return true;
  logConsole(QStringLiteral("管理者密碼"), lastTry ? QStringLiteral("密碼錯EXIT") : QStringLiteral("密碼錯"));
  return false;
}

ConsoleEnd zqtool(QWidget* parent) {
  const FrameDialogs& d = frameDialogs();
  // Without an installed window the result is Abandoned. The marker file is not touched here; the
  // caller gets only the way the console ended.
  if (!d.console) {
    qWarning("zqtool: no console window installed");
    return ConsoleEnd::Abandoned;
  }
  return d.console(parent);
}

}  // namespace sp::frame
