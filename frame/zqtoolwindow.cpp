/*
 * Shows the maintenance console as a fixed-size dialog and holds the rules behind its options. The
 * window is a state machine: stage_ says what the entry line is asking for, choose() starts an
 * option from its key, enterPrompt(), typedInPrompt() or nextSqlField() takes the answer, and
 * showMenu() clears up and returns to the menu. The password stage comes first and opens the menu
 * only when the password matches. The rule functions work on globals(), save the settings where
 * something is to be kept, and log. finish() records how the console ended, which zqtool() returns
 * after the dialog's loop.
 */
#include "frame/zqtoolwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include "frame/changelog.h"
#include "frame/globals.h"
#include "frame/login.h"
#include "frame/msgbox.h"
#include "frame/settings.h"
#include "platform/db/decimal.h"
#include "platform/text/big5.h"

namespace sp::frame {

// An entry of one key: a printable key completes it at once, Enter keeps what it shows.
class OneKeyEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // Gets each completed key; the entry does not change its own text, so the receiver has to show
  // the character if it wants it seen.
  std::function<void(QChar)> onKey;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString t = e->text();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && t.size() == 1 && t.at(0).isPrint()) {
      e->accept();
      if (onKey) onKey(t.at(0));
      return;
    }
    // Enter has to reach QLineEdit to raise returnPressed, and Escape passes through it up to the
    // dialog, where reject() handles it.
    if (enter || e->key() == Qt::Key_Escape) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    e->ignore();  // no editing inside the one character
  }
  // Text from an input method does not arrive as a key press. Only committed text counts, and of
  // several characters only the first is passed on; unfinished composition is ignored.
  void inputMethodEvent(QInputMethodEvent* e) override {
    const QString t = e->commitString();
    e->accept();
    if (!t.isEmpty() && onKey) onKey(t.at(0));
  }
};

namespace {

const QString kCaption = QString::fromUtf8(kConsoleCaption);

// Log rows of the console: the caption, the option, what it touched and a note.
void logConsole(const QString& option, const QString& mark, const QString& note = {}) {
  insertlog(kCaption, QString(), option, mark, note);
}

// The names match the menu captions: no digit for string 1, and 0 for the tenth string.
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

bool isFlagStringName(const QString& n) { return n.startsWith(QLatin1String("_xsysmark")) && isPersistentVariable(n); }

// A flag string keeps its leading blanks: its settings are counted by position.
QString offered(const QString& name, const StoredValue& v) {
  switch (v.type) {
    case StoredValue::Type::Text: {
      // Trimming a flag string on the left would shift it: with three leading blanks, position 4
      // would become position 1.
      QString t = isFlagStringName(name) ? text::rtrim(v.text) : v.text.trimmed();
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

// The counterpart of offered(). A result of nullopt means that the typed text does not fit the
// type, and the caller must not store anything.
std::optional<StoredValue> parsed(const QString& name, StoredValue::Type type, const QString& typed) {
  const QString t = typed.trimmed();
  switch (type) {
    case StoredValue::Type::Text: return StoredValue::ofText(isFlagStringName(name) ? text::rtrim(typed) : t);
    case StoredValue::Type::Number:
      if (auto d = db::Decimal::parse(t)) return StoredValue::ofNumber(*d);
      return std::nullopt;
    case StoredValue::Type::Date: {
      if (t.isEmpty()) return StoredValue::ofDate(QDate());
      // Both forms are accepted, with and without hyphens; offered() shows the first one, so an
      // unchanged value can be read back.
      QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
      if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
      if (!d.isValid()) return std::nullopt;
      return StoredValue::ofDate(d);
    }
    case StoredValue::Type::Logical: {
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

QMap<QString, CommandEntry>& commands() {
  static QMap<QString, CommandEntry> map;
  // The flag and the table live as long as the program, so a built-in command removed with
  // unregisterConsoleCommand() is not added again.
  static bool builtIn = false;
  if (!builtIn) {
    builtIn = true;
    auto add = [](const char* name, const char* help, ConsoleCommand run) {
      map.insert(QLatin1String(name), CommandEntry{QLatin1String(name), QString::fromUtf8(help), std::move(run)});
    };
    add("help", "列出可執行的指令", [](const QStringList&) {
      QStringList lines;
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
      if (r == 1 && saveSettings()) logConsole(QStringLiteral("執行指令"), QStringLiteral("getsqlmark"), a[0]);
      return QStringLiteral("getsqlmark=%1").arg(r);
    });
  }
  return map;
}

// Holds the one driver for all console windows. It is an empty function until setConsoleDriver()
// fills it, so callers test it before the call.
ConsoleDriver& driverRef() {
  static ConsoleDriver d;
  return d;
}

// The option list, three to a line.
const QStringList& optionCaptions() {
  static const QStringList o{
      QStringLiteral("[1].設定參數"),     QStringLiteral("[2].設定參數2"),    QStringLiteral("[3].設定參數3"),
      QStringLiteral("[4].設定參數4"),    QStringLiteral("[5].設定參數5"),    QStringLiteral("[6].設定參數6"),
      QStringLiteral("[7].設定參數7"),    QStringLiteral("[8].設定參數8"),    QStringLiteral("[9].設定參數9"),
      QStringLiteral("[A].設定參數0"),    QStringLiteral("[B].設定變數"),     QStringLiteral("[C].執行指令"),
      QStringLiteral("[D].管理端設定"),   QStringLiteral("[E].工作站端設定"), QStringLiteral("[G].暫存路徑"),
      QStringLiteral("[J ].Sql通道測試"), QStringLiteral("[K].選擇頁數"),     QStringLiteral("[0 ].結束作業")};
  return o;
}

// Fills up by display width instead of character count, because a Chinese character takes two
// cells: "[1].設定參數" has 8 characters but 12 cells and gets 11 blanks to reach 23. A longer text is
// returned uncut.
QString padCells(const QString& s, int cells) {
  const int w = text::big5Width(s);
  return w >= cells ? s : s + QString(cells - w, QLatin1Char(' '));
}

}  // namespace

QString consoleMarkerPath() { return QDir(programFolder()).filePath(QLatin1String(kConsoleMarker)); }

// The key 0 gives -1, not 0, so the menu can use it to end the console; the result 0 belongs to A
// alone.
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
  // Positions count from 1. When no single whole character comes back, the answer is a blank.
  const QString c = text::big5Mid(*s, pos, 1);
  return c.size() == 1 ? c.at(0) : QLatin1Char(' ');
}

bool consoleSetFlag(int string, int pos, QChar ch) {
  if (pos < 1 || pos > kConsoleLastPosition || !consoleSingleByte(ch) || !globals().flagString(string)) return false;
  const QChar old = consoleFlagChar(string, pos);
  const QString value(ch);
  // The first string has its own setter; the others are addressed by their number as text, "0" for
  // the tenth.
  const bool ok = string == 1 ? setmark(pos, 1, value) : setnmark(QString::number(string), pos, 1, value);
  if (!ok || !saveSettings()) return false;
  logConsole(flagOptionName(string), QStringLiteral("%1").arg(pos, 3, 10, QLatin1Char('0')),
             QString(old) + QStringLiteral("->") + value);
  msgbox(QStringLiteral("S參數設定完成"));
  return true;
}

bool consoleVariableAllowed(const QString& name) {
  const QString n = name.trimmed().toLower();
  // Tested ahead of the settings list, so these names stay out of reach even if the settings keep
  // them.
  if (n.isEmpty() || forbiddenVariable(n)) return false;
  if (isPersistentVariable(n)) return true;
  if (isKnownVariable(n)) return false;  // a value of the run, never kept
  const auto it = globals().extras.constFind(n);
  if (it != globals().extras.constEnd()) return it->type != StoredValue::Type::Array;
  return knownExtraSetting(n);
}

std::optional<QString> consoleVariableText(const QString& name) {
  if (!consoleVariableAllowed(name)) return std::nullopt;
  const auto v = globals().variable(name);
  const QString n = name.trimmed().toLower();
  return v ? offered(n, *v) : offered(n, StoredValue::ofText({}));
}

bool consoleSetVariable(const QString& name, const QString& typed) {
  const QString n = name.trimmed().toLower();
  if (!consoleVariableAllowed(n)) {
    msgbox(QStringLiteral("S此變數不可由本功能設定:") + name.trimmed());
    return false;
  }
  const auto current = globals().variable(n);
  // The type of the present value is kept, so text that is not a number cannot replace a number.
  const auto value = parsed(n, current ? current->type : StoredValue::Type::Text, typed);
  if (!value || !globals().setVariable(n, *value)) {
    msgbox(QStringLiteral("S變數值不正確:") + typed.trimmed());
    return false;
  }
  // The fill has to precede the save, since parsed() returned the string without its trailing
  // blanks.
  if (isFlagStringName(n)) fillFlagStrings(globals());  // a flag string keeps its 500 characters
  if (!saveSettings()) return false;
  logConsole(QStringLiteral("設定變數"), n, typed.trimmed());
  msgbox(QStringLiteral("S變數設定完成"));
  return true;
}

bool consoleSetTempPath(const QString& typed) {
  globals().xtemppath = typed.trimmed();
  if (!saveSettings()) return false;
  logConsole(QStringLiteral("暫存路徑"), QString(), globals().xtemppath);
  msgbox(QStringLiteral("S暫存檔路徑設定完成"));
  return true;
}

bool consolePagePick() {
  // Position 78 of the first string, written in the log as 078 like the three-digit positions of
  // consoleSetFlag().
  if (!setmark(78, 1, QStringLiteral("1")) || !saveSettings()) return false;
  logConsole(QStringLiteral("選擇頁數"), QStringLiteral("078"), QStringLiteral("1"));
  msgbox(QStringLiteral("S頁數選擇設定完成"));
  return true;
}

int consoleSqlTest(const SqlLogin& login) {
  msgbox(QStringLiteral("C連結登入SQL SERVER 中..........."));
  // The earlier connection is closed before the new one is opened, as xconnectionid has room for
  // one handle only.
  if (globals().xconnectionid > 0) sqldisconnect(globals().xconnectionid);
  const int handle = sqlconnect(login);
  // A failed attempt is stored as well; a value that is not above zero counts as no connection,
  // both here and at the next test.
  globals().xconnectionid = handle;
  // The server is logged, never the user or the password.
  logConsole(QStringLiteral("Sql通道測試"), handle > 0 ? QStringLiteral("成功") : QStringLiteral("失敗"),
             login.server.trimmed());
  msgbox(handle > 0 ? QStringLiteral("S通道測試成功") : QStringLiteral("S通道無法建立,測試失敗"));
  return handle;
}

void registerConsoleCommand(const QString& name, const QString& help, ConsoleCommand run) {
  // Stored in lower case because runConsoleCommand() lowers the typed word before the lookup.
  const QString n = name.trimmed().toLower();
  if (n.isEmpty() || n.contains(QRegularExpression(QStringLiteral("\\s"))) || !run) return;
  commands().insert(n, CommandEntry{n, help, std::move(run)});
}

void unregisterConsoleCommand(const QString& name) { commands().remove(name.trimmed().toLower()); }

QStringList consoleCommandNames() { return commands().keys(); }

bool runConsoleCommand(const QString& line) {
  // Runs of blanks count as one separator, so "GetSqlMark  abc" gives the name getsqlmark and the
  // single argument abc.
  QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return false;
  const QString name = words.takeFirst().toLower();
  const auto it = commands().constFind(name);
  if (it == commands().constEnd()) {
    msgbox(QStringLiteral("S無此指令:") + name + QStringLiteral("(help 列出可執行的指令)"));
    return false;
  }
  logConsole(QStringLiteral("執行指令"), name, text::big5Left(line.trimmed(), 20));
  const QString note = it->run(words);
  if (!note.trimmed().isEmpty()) msgbox(QStringLiteral("S") + note);
  return true;
}

// ---- the window ------------------------------------------------------------------

ZqToolWindow::ZqToolWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kCaption);
  setAccessibleName(kCaption);
  setModal(true);
  // The menu columns are lined up with blanks, which works only in a font of fixed width.
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(f);
  const QFontMetrics fm(f);
  const int cw = fm.horizontalAdvance(QLatin1Char('M')), ch = fm.height();

  auto* v = new QVBoxLayout(this);
  v->setSpacing(0);
  v->setContentsMargins(cw, ch / 2, cw, ch / 2);
  menu_ = new QLabel(this);
  menu_->setAccessibleName(QStringLiteral("功能選單"));
  v->addWidget(menu_);
  auto separator = [&] {
    auto* s = new QLabel(QString(kConsoleColumns, QLatin1Char('-')), this);
    v->addWidget(s);
  };
  separator();

  // One cell more than the text needs, which leaves room for the frame of the entry.
  auto cells = [cw](QWidget* w, int n) { w->setFixedWidth(cw * n + cw); };
  auto* line = new QWidget(this);
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  choiceLabel_ = new QLabel(QStringLiteral("功能選擇<0->K>:"), line);
  choice_ = new OneKeyEdit(line);
  choice_->setAccessibleName(choiceLabel_->text());
  cells(choice_, 1);
  promptLabel_ = new QLabel(line);
  prompt_ = new QLineEdit(line);
  // Made once and owned by the window; choose() attaches it for the flag position, and ask() and
  // showMenu() take it off again.
  positions_ = new QIntValidator(1, kConsoleLastPosition, this);
  charEntry_ = new OneKeyEdit(line);
  cells(charEntry_, 1);
  h->addWidget(choiceLabel_);
  h->addWidget(choice_);
  h->addWidget(promptLabel_);
  h->addWidget(prompt_);
  h->addWidget(charEntry_);
  h->addStretch();
  v->addWidget(line);

  // The connection test asks on two lines.
  auto field = [&](QHBoxLayout* row, QWidget* parentLine, const QString& caption) {
    auto* l = new QLabel(caption, parentLine);
    auto* e = new QLineEdit(parentLine);
    e->setAccessibleName(caption);
    e->setMaxLength(40);
    cells(e, 15);
    row->addWidget(l);
    row->addWidget(e);
    return e;
  };
  sqlLine1_ = new QWidget(this);
  auto* h1 = new QHBoxLayout(sqlLine1_);
  h1->setContentsMargins(0, 0, 0, 0);
  server_ = field(h1, sqlLine1_, QStringLiteral("Server:"));
  dbc_ = field(h1, sqlLine1_, QStringLiteral("Dbc:"));
  h1->addStretch();
  sqlLine2_ = new QWidget(this);
  auto* h2 = new QHBoxLayout(sqlLine2_);
  h2->setContentsMargins(0, 0, 0, 0);
  uid_ = field(h2, sqlLine2_, QStringLiteral("Uid:"));
  pwd_ = field(h2, sqlLine2_, QStringLiteral("Pwd:"));
  pwd_->setEchoMode(QLineEdit::Password);
  h2->addStretch();
  v->addWidget(sqlLine1_);
  v->addWidget(sqlLine2_);
  separator();
  clock_ = new QLabel(this);
  v->addWidget(clock_);
  v->addStretch();
  // A whole row of the console, as the font draws it (its advance is not a whole pixel).
  setFixedSize(fm.horizontalAdvance(QString(kConsoleColumns, QLatin1Char('M'))) + 2 * cw, ch * kConsoleRows);

  choice_->onKey = [this](QChar c) {
    choice_->setText(QString(c));
    choose(c);
  };
  // Enter takes the key already shown. showMenu() mostly leaves 0 there, so Enter alone then ends
  // the console. An empty entry counts as a blank, which leads back to the menu.
  connect(choice_, &QLineEdit::returnPressed, this, [this] {
    const QString t = choice_->text();
    choose(t.isEmpty() ? QChar(QLatin1Char(' ')) : t.at(0));
  });
  charEntry_->onKey = [this](QChar c) { typedInPrompt(c); };
  // Enter keeps the character on display but still goes the whole way through consoleSetFlag(): a
  // Y that stays is saved and logged as "Y->Y".
  connect(charEntry_, &QLineEdit::returnPressed, this, [this] {
    const QString t = charEntry_->text();
    typedInPrompt(t.isEmpty() ? consoleFlagChar(string_, position_) : t.at(0));
  });
  // One entry serves the password and the text options, so the stage decides who gets the answer.
  connect(prompt_, &QLineEdit::returnPressed, this, [this] {
    if (stage_ == Stage::Password) enterPassword();
    else enterPrompt();
  });
  for (QLineEdit* e : {server_, dbc_, uid_, pwd_})
    connect(e, &QLineEdit::returnPressed, this, [this, e] { nextSqlField(e); });

  // The administrator password comes first.
  stage_ = Stage::Password;
  // Menu and connection fields stay hidden until enterPassword() calls showMenu().
  menu_->hide();
  choiceLabel_->hide();
  choice_->hide();
  sqlLine1_->hide();
  sqlLine2_->hide();
  ask(Stage::Password, QStringLiteral("輸入管理者密碼:"), QString(), 20, 20);
  // Has to be undone before the entry serves anything else; showMenu() sets the normal echo again.
  prompt_->setEchoMode(QLineEdit::Password);
  redraw();

  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

ZqToolWindow::~ZqToolWindow() = default;

// The only way the window ends itself. The first call wins: ended_ is set before done(), so a
// close event or a second call afterwards cannot change the recorded result. Both entries that can
// hold a password are emptied on the way.
void ZqToolWindow::finish(ConsoleEnd how) {
  if (ended_) return;
  ended_ = true;
  end_ = how;
  prompt_->clear();
  pwd_->clear();
  done(how == ConsoleEnd::Finished ? QDialog::Accepted : QDialog::Rejected);
}

QLineEdit* ZqToolWindow::currentEntry() const {
  switch (stage_) {
    case Stage::Menu: return choice_;
    case Stage::FlagChar: return charEntry_;
    case Stage::Sql:
      // The entry with the focus comes first. When none has it, as in a window that is not active,
      // sqlField_ remembers the field last moved to.
      for (QLineEdit* e : {server_, dbc_, uid_, pwd_})
        if (e->hasFocus()) return e;
      return sqlField_ ? sqlField_ : server_;
    default: return prompt_;
  }
}

QLineEdit* ZqToolWindow::choiceEntry() const { return choice_; }

// isHidden() asks whether the label was hidden explicitly, so the answer is right even while the
// dialog itself is not on the screen.
QString ZqToolWindow::promptText() const { return promptLabel_->isHidden() ? QString() : promptLabel_->text(); }

// Builds the screen as plain text from the same widgets, row by row, leaving out what is hidden.
QString ZqToolWindow::screenText() const {
  QStringList lines;
  if (!menu_->isHidden()) lines << menu_->text().split(QLatin1Char('\n'));
  lines << QString(kConsoleColumns, QLatin1Char('-'));
  QString l;
  if (!choice_->isHidden()) l += choiceLabel_->text() + choice_->text();
  if (!promptLabel_->isHidden()) l += promptLabel_->text();
  // The administrator password is left out entirely, because its entry does not have the normal
  // echo.
  if (!prompt_->isHidden() && prompt_->echoMode() == QLineEdit::Normal) l += prompt_->text();
  if (!charEntry_->isHidden()) l += charEntry_->text();
  lines << l;
  if (!sqlLine1_->isHidden()) {
    lines << QStringLiteral("Server:") + server_->text() + QStringLiteral(" Dbc:") + dbc_->text();
    // For the connection password only the length appears: four characters give four asterisks.
    lines << QStringLiteral("Uid:") + uid_->text() + QStringLiteral(" Pwd:") +
                 QString(pwd_->text().size(), QLatin1Char('*'));
  }
  lines << QString(kConsoleColumns, QLatin1Char('-'));
  lines << clock_->text();
  return lines.join(QLatin1Char('\n'));
}

// Replaces the dialog's own reaction to Escape, which would close it. At the password and in the
// menu the key does nothing.
void ZqToolWindow::reject() {
  // Escape leaves an option without saving; the console itself ends only by its keys.
  if (stage_ != Stage::Password && stage_ != Stage::Menu) showMenu(QLatin1Char('0'));
}

void ZqToolWindow::closeEvent(QCloseEvent* e) {
  // Closing the window before the password was accepted counts as Abandoned, later as Finished. If
  // finish() has already run, its result stays.
  if (!ended_) finish(stage_ == Stage::Password ? ConsoleEnd::Abandoned : ConsoleEnd::Finished);
  e->accept();
}

// Sets the menu and the clock together. The clock has no timer here: it shows the moment of the
// last redraw, which comes with each return to the menu.
void ZqToolWindow::redraw() {
  QStringList lines;
  const QStringList& o = optionCaptions();
  for (int i = 0; i < o.size(); i += 3) {
    QString row;
    // Each caption gets 70 / 3 = 23 cells, so a row of three uses 69 of the 70. The 18 captions
    // make six rows; the second test in the loop allows for a shorter last row.
    for (int j = i; j < i + 3 && j < o.size(); ++j) row += padCells(o[j], kConsoleColumns / 3);
    lines << text::rtrim(row);
  }
  menu_->setText(lines.join(QLatin1Char('\n')));
  const QDateTime now = QDateTime::currentDateTime();
  clock_->setText(QStringLiteral("系統日期:") + now.date().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral("   時間:") + now.time().toString(QStringLiteral("HH:mm:ss")));
}

// The common way back from every option. It resets what an option may have changed on the shared
// entry, so the next one starts from a known state; the key passed in is what Enter will choose
// next.
void ZqToolWindow::showMenu(QChar shown) {
  stage_ = Stage::Menu;
  sqlField_ = nullptr;
  menu_->show();
  choiceLabel_->show();
  choice_->show();
  promptLabel_->hide();
  prompt_->hide();
  prompt_->clear();
  prompt_->setEchoMode(QLineEdit::Normal);
  prompt_->setValidator(nullptr);
  charEntry_->hide();
  sqlLine1_->hide();
  sqlLine2_->hide();
  // Empties the connection fields too, so an option left with Escape keeps no password behind.
  for (QLineEdit* e : {server_, dbc_, uid_, pwd_}) e->clear();
  choice_->setText(QString(shown));
  choice_->selectAll();
  choice_->setFocus();
  redraw();
}

// Starts a question on the shared entry. A validator must be set after this call, because it is
// removed here; the echo mode is not touched.
void ZqToolWindow::ask(Stage stage, const QString& prompt, const QString& value, int maxLength, int cells) {
  stage_ = stage;
  const QFontMetrics fm(font());
  promptLabel_->setText(prompt);
  promptLabel_->show();
  prompt_->setValidator(nullptr);
  // The limit is set before the text: the shorter limit of the previous question would otherwise
  // cut the value, for example 30 for a name against 32767 for its value.
  prompt_->setMaxLength(maxLength);
  prompt_->setText(value);
  prompt_->setAccessibleName(prompt);
  prompt_->setFixedWidth(fm.horizontalAdvance(QLatin1Char('M')) * (cells + 1));
  prompt_->show();
  prompt_->selectAll();
  prompt_->setFocus();
  charEntry_->hide();
}

void ZqToolWindow::choose(QChar key) {
  const QChar k = key.toUpper();
  // Flag strings are tested first, with >= 0 because A stands for string 0. The keys 1 to 9 and A
  // therefore never reach the switch below.
  if (const int s = consoleFlagString(k); s >= 0) {
    string_ = s;
    ask(Stage::FlagPosition, QStringLiteral("輸入參數<1-400>:"), QStringLiteral("1"), 3, 3);
    prompt_->setValidator(positions_);
    return;
  }
  switch (k.unicode()) {
    case u'0': finish(ConsoleEnd::Finished); return;
    case u'B': ask(Stage::VariableName, QStringLiteral("輸入變數名稱:"), QString(), 30, 30); return;
    // Offers the last command again, selected, so it can be repeated with Enter or typed over.
    case u'C': ask(Stage::Command, QStringLiteral("指令:"), lastCommand_, 250, 44); return;
    case u'D':
    case u'E': showMenu(k); return;
    case u'G': {
      QString t = globals().xtemppath.trimmed();
      // The blanks added here do not end up in the path, since consoleSetTempPath() trims what it
      // gets.
      if (t.size() < 40) t += QString(40 - t.size(), QLatin1Char(' '));
      ask(Stage::TempPath, QStringLiteral("暫存檔案路徑改為:"), t, 254, 30);
      return;
    }
    case u'J':
      // Uses four entries of its own instead of ask(), so the stage is set and the shared entries
      // are hidden by hand.
      stage_ = Stage::Sql;
      promptLabel_->hide();
      prompt_->hide();
      charEntry_->hide();
      sqlLine1_->show();
      sqlLine2_->show();
      server_->clear();
      dbc_->setText(QStringLiteral("ZQERP"));
      uid_->clear();
      pwd_->clear();
      sqlField_ = server_;
      server_->setFocus();
      return;
    case u'K':
      consolePagePick();
      // Leaves K in the choice entry whether or not the setting was saved; consolePagePick() shows
      // the message itself.
      showMenu(k);
      return;
    default: showMenu(QLatin1Char('0')); return;
  }
}

// Handles Enter for the text questions. The text is copied first, because ask() and showMenu()
// overwrite the entry.
void ZqToolWindow::enterPrompt() {
  const QString typed = prompt_->text();
  switch (stage_) {
    case Stage::FlagPosition: {
      // Text that is not a number gives 0, which the range test below refuses; the question then
      // simply stays open.
      position_ = typed.trimmed().toInt();
      if (position_ < 1 || position_ > kConsoleLastPosition) return;
      promptLabel_->setText(QStringLiteral("改為:"));
      prompt_->hide();
      charEntry_->setText(QString(consoleFlagChar(string_, position_)));
      charEntry_->setAccessibleName(QStringLiteral("改為:"));
      charEntry_->show();
      charEntry_->selectAll();
      charEntry_->setFocus();
      // From here on the one-key entry is in charge: typedInPrompt() ignores any character that
      // comes in another stage.
      stage_ = Stage::FlagChar;
      return;
    }
    case Stage::VariableName: {
      variable_ = typed.trimmed();
      // An empty name does not lead back to the menu but ends the whole console, as an empty
      // server name does in runSqlTest().
      if (variable_.isEmpty()) {
        finish(ConsoleEnd::Finished);
        return;
      }
      const auto value = consoleVariableText(variable_);
      if (!value) {
        msgbox(QStringLiteral("S此變數不可由本功能設定:") + variable_);
        showMenu(QLatin1Char('0'));
        return;
      }
      // Long enough for a whole flag string: a value cut by the entry would be saved cut.
      ask(Stage::VariableValue, variable_ + QStringLiteral("改為:"), *value, 32767, 30);
      return;
    }
    case Stage::VariableValue:
      // The result is not needed: a refusal has shown its own message, and the menu returns either
      // way.
      consoleSetVariable(variable_, typed);
      showMenu(QLatin1Char('0'));
      return;
    case Stage::Command:
      if (typed.trimmed().isEmpty()) {
        showMenu(QLatin1Char('C'));
        return;
      }
      // Remembered before the run, so even an unknown command is offered again and can be
      // corrected.
      lastCommand_ = typed;
      runConsoleCommand(typed);
      // The window may have ended while the command ran; asking again would then work on a
      // finished dialog. Otherwise the console stays at the command line until an empty entry.
      if (!ended_) ask(Stage::Command, QStringLiteral("指令:"), lastCommand_, 250, 44);
      return;
    case Stage::TempPath:
      consoleSetTempPath(typed);
      showMenu(QLatin1Char('0'));
      return;
    default: return;
  }
}

void ZqToolWindow::typedInPrompt(QChar ch) {
  if (stage_ != Stage::FlagChar) return;
  // A refused character leaves the stage as it is, so another one can be typed at the same
  // position.
  if (!consoleSingleByte(ch)) {
    QApplication::beep();  // one byte per position: a Chinese character would move the rest
    return;
  }
  charEntry_->setText(QString(ch));
  consoleSetFlag(string_, position_, ch);
  showMenu(QLatin1Char('0'));
}

// Takes one try at the password. A match opens the menu; a failure is counted and logged, and the
// third one ends the console as Refused.
void ZqToolWindow::enterPassword() {
  const QString typed = prompt_->text();
  // Emptied before the check, so the typed password is gone from the screen whatever the outcome.
  prompt_->clear();
  if (adminPasswordMatches(signInText(typed))) {
    showMenu(QLatin1Char('0'));
    return;
  }
  ++failures_;
  // Counted up just before, so with three tries the first two failures give 1 and 2 and ask again,
  // and the third reaches the limit.
  const bool last = failures_ >= kConsolePasswordTries;
  logConsole(QStringLiteral("管理者密碼"), last ? QStringLiteral("密碼錯EXIT") : QStringLiteral("密碼錯"));
  if (last) {
    msgbox(QStringLiteral("S密碼錯誤三次,結束作業"));
    finish(ConsoleEnd::Refused);
    return;
  }
  msgbox(QStringLiteral("S密碼不符,請重新輸入"));
  prompt_->setFocus();
}

// Enter moves through the fields in the order server, database, user, password, and starts the
// test from the last one. sqlField_ follows, so currentEntry() knows the field without the focus.
void ZqToolWindow::nextSqlField(QLineEdit* from) {
  if (from != pwd_) {
    QLineEdit* next = from == server_ ? dbc_ : from == dbc_ ? uid_ : pwd_;
    sqlField_ = next;
    next->setFocus();
    next->selectAll();
    return;
  }
  runSqlTest();
}

void ZqToolWindow::runSqlTest() {
  SqlLogin l;
  l.server = server_->text().trimmed();
  l.database = dbc_->text().trimmed();
  l.user = uid_->text().trimmed();
  l.password = pwd_->text().trimmed();
  // Copied first and then cleared, so the entry no longer holds the password while the connection
  // is tried.
  pwd_->clear();
  // Only the server is required here; the other fields go to the connection as typed, without
  // outer blanks.
  if (l.server.isEmpty()) {
    finish(ConsoleEnd::Finished);
    return;
  }
  consoleSqlTest(l);
  showMenu(QLatin1Char('0'));
}

// Replaces the previous driver; an empty function removes it. It is looked up once the window's
// loop runs, so it has to be set by then.
void setConsoleDriver(ConsoleDriver driver) { driverRef() = std::move(driver); }

ConsoleEnd zqtool(QWidget* parent) {
  // A widget needs a QApplication. With a plain QCoreApplication, or no application object at all,
  // the cast gives null and no window is made.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return ConsoleEnd::Abandoned;
  ZqToolWindow w(parent);
  // The driver works the window once its own loop runs.
  QMetaObject::invokeMethod(
      &w,
      [&w] {
        // The call is queued because exec() below blocks: run directly, the driver would work on a
        // dialog whose loop has not started.
        if (driverRef()) driverRef()(w);
        // With a message sink in place, a window that the driver left open is ended here;
        // otherwise exec() would go on waiting for input.
        if (!w.ended() && hasMessageSink()) w.finish(ConsoleEnd::Abandoned);
      },
      Qt::QueuedConnection);
  w.exec();
  // Read after exec() has returned, while the window still exists; finish() stored the value
  // before it closed the dialog.
  return w.end();
}

}  // namespace sp::frame
