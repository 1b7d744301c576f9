#include "forms/framedialogs/zqtoolwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/text/big5.h"

namespace sp::forms {

using namespace frame;

// An entry of one key: a printable key completes it at once, Enter keeps what it shows.
class OneKeyEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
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
    if (enter || e->key() == Qt::Key_Escape) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    e->ignore();  // no editing inside the one character
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    const QString t = e->commitString();
    e->accept();
    if (!t.isEmpty() && onKey) onKey(t.at(0));
  }
};

namespace {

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

QString padCells(const QString& s, int cells) {
  const int w = text::big5Width(s);
  return w >= cells ? s : s + QString(cells - w, QLatin1Char(' '));
}

}  // namespace

ZqToolWindow::ZqToolWindow(QWidget* parent) : QDialog(parent) {
  const QString caption = QString::fromUtf8(kConsoleCaption);
  setWindowTitle(caption);
  setAccessibleName(caption);
  setModal(true);
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(f);
  const QFontMetrics fm(f);
  const int cw = fm.horizontalAdvance(QLatin1Char('M')), ch = fm.height();
  menu_ = new QLabel(this);
  menu_->setAccessibleName(QStringLiteral("功能選單"));
  QWidget* entryLine = makeEntryLine(cw);
  makeSqlLines(cw);
  clock_ = new QLabel(this);
  auto* v = new QVBoxLayout(this);
  v->setSpacing(0);
  v->setContentsMargins(cw, ch / 2, cw, ch / 2);
  const QString rule(kConsoleColumns, QLatin1Char('-'));
  for (QWidget* w : {static_cast<QWidget*>(menu_), static_cast<QWidget*>(new QLabel(rule, this)), entryLine, sqlLines_,
                     static_cast<QWidget*>(new QLabel(rule, this)), static_cast<QWidget*>(clock_)})
    v->addWidget(w);
  v->addStretch();
  // A whole row of the console, as the font draws it (its advance is not a whole pixel).
  setFixedSize(fm.horizontalAdvance(QString(kConsoleColumns, QLatin1Char('M'))) + 2 * cw, ch * kConsoleRows);
  connectEntries();
  // The administrator password comes first.
  stage_ = Stage::Password;
  menu_->hide();
  choiceLabel_->hide();
  choice_->hide();
  sqlLines_->hide();
  ask(Stage::Password, QStringLiteral("輸入管理者密碼:"), QString(), 20, 20);
  prompt_->setEchoMode(QLineEdit::Password);
  redraw();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

namespace {

// A box `n` characters of the console wide.
QWidget* cells(QWidget* w, int n, int cw) {
  w->setFixedWidth(cw * n + cw);
  return w;
}

}  // namespace

// The entry line, a console's: the option key, or the prompt of an option with its entry,
// each shown only at its stage.
QWidget* ZqToolWindow::makeEntryLine(int cw) {
  auto* entryLine = new QWidget(this);
  auto* h = new QHBoxLayout(entryLine);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  choiceLabel_ = new QLabel(QStringLiteral("功能選擇<0->K>:"), entryLine);
  choice_ = new OneKeyEdit(entryLine);
  choice_->setAccessibleName(choiceLabel_->text());
  promptLabel_ = new QLabel(entryLine);
  prompt_ = new QLineEdit(entryLine);
  positions_ = new QIntValidator(1, kConsoleLastPosition, this);
  charEntry_ = new OneKeyEdit(entryLine);
  for (QWidget* w : {static_cast<QWidget*>(choiceLabel_), cells(choice_, 1, cw), static_cast<QWidget*>(promptLabel_),
                     static_cast<QWidget*>(prompt_), cells(charEntry_, 1, cw)})
    h->addWidget(w);
  h->addStretch();
  return entryLine;
}

// The connection test asks on two lines.
void ZqToolWindow::makeSqlLines(int cw) {
  auto sqlBox = [&](const QString& name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(40);
    cells(e, 15, cw);
    return e;
  };
  server_ = sqlBox(QStringLiteral("server"));
  dbc_ = sqlBox(QStringLiteral("dbc"));
  uid_ = sqlBox(QStringLiteral("uid"));
  pwd_ = sqlBox(QStringLiteral("pwd"));
  pwd_->setEchoMode(QLineEdit::Password);
  Section sql;
  sql.rows = {{Field::control(server_, QStringLiteral("Server:")), Field::control(dbc_, QStringLiteral("Dbc:"))},
              {Field::control(uid_, QStringLiteral("Uid:")), Field::control(pwd_, QStringLiteral("Pwd:"))}};
  sqlLines_ = FormBuilder(static_cast<QWidget*>(this)).buildFields({sql});
  static_cast<QGridLayout*>(sqlLines_->layout())->setVerticalSpacing(0);
}

void ZqToolWindow::connectEntries() {
  choice_->onKey = [this](QChar c) {
    choice_->setText(QString(c));
    choose(c);
  };
  connect(choice_, &QLineEdit::returnPressed, this, [this] {
    const QString t = choice_->text();
    choose(t.isEmpty() ? QChar(QLatin1Char(' ')) : t.at(0));
  });
  charEntry_->onKey = [this](QChar c) { typedInPrompt(c); };
  connect(charEntry_, &QLineEdit::returnPressed, this, [this] {
    const QString t = charEntry_->text();
    typedInPrompt(t.isEmpty() ? consoleFlagChar(string_, position_) : t.at(0));
  });
  connect(prompt_, &QLineEdit::returnPressed, this, [this] {
    if (stage_ == Stage::Password) enterPassword();
    else enterPrompt();
  });
  for (QLineEdit* e : {server_, dbc_, uid_, pwd_})
    connect(e, &QLineEdit::returnPressed, this, [this, e] { nextSqlField(e); });
}

ZqToolWindow::~ZqToolWindow() = default;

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
      for (QLineEdit* e : {server_, dbc_, uid_, pwd_})
        if (e->hasFocus()) return e;
      return sqlField_ ? sqlField_ : server_;
    default: return prompt_;
  }
}

QLineEdit* ZqToolWindow::choiceEntry() const { return choice_; }

QString ZqToolWindow::promptText() const { return promptLabel_->isHidden() ? QString() : promptLabel_->text(); }

QString ZqToolWindow::screenText() const {
  QStringList lines;
  if (!menu_->isHidden()) lines << menu_->text().split(QLatin1Char('\n'));
  lines << QString(kConsoleColumns, QLatin1Char('-'));
  QString l;
  if (!choice_->isHidden()) l += choiceLabel_->text() + choice_->text();
  if (!promptLabel_->isHidden()) l += promptLabel_->text();
  if (!prompt_->isHidden() && prompt_->echoMode() == QLineEdit::Normal) l += prompt_->text();
  if (!charEntry_->isHidden()) l += charEntry_->text();
  lines << l;
  if (!sqlLines_->isHidden()) {
    lines << QStringLiteral("Server:") + server_->text() + QStringLiteral(" Dbc:") + dbc_->text();
    lines << QStringLiteral("Uid:") + uid_->text() + QStringLiteral(" Pwd:") +
                 QString(pwd_->text().size(), QLatin1Char('*'));
  }
  lines << QString(kConsoleColumns, QLatin1Char('-'));
  lines << clock_->text();
  return lines.join(QLatin1Char('\n'));
}

void ZqToolWindow::reject() {
  // Escape leaves an option without saving; the console itself ends only by its keys.
  if (stage_ != Stage::Password && stage_ != Stage::Menu) showMenu(QLatin1Char('0'));
}

void ZqToolWindow::closeEvent(QCloseEvent* e) {
  if (!ended_) finish(stage_ == Stage::Password ? ConsoleEnd::Abandoned : ConsoleEnd::Finished);
  e->accept();
}

void ZqToolWindow::redraw() {
  QStringList lines;
  const QStringList& o = optionCaptions();
  for (int i = 0; i < o.size(); i += 3) {
    QString row;
    for (int j = i; j < i + 3 && j < o.size(); ++j) row += padCells(o[j], kConsoleColumns / 3);
    lines << text::rtrim(row);
  }
  menu_->setText(lines.join(QLatin1Char('\n')));
  const QDateTime now = QDateTime::currentDateTime();
  clock_->setText(QStringLiteral("系統日期:") + now.date().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral("   時間:") + now.time().toString(QStringLiteral("HH:mm:ss")));
}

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
  sqlLines_->hide();
  for (QLineEdit* e : {server_, dbc_, uid_, pwd_}) e->clear();
  choice_->setText(QString(shown));
  choice_->selectAll();
  choice_->setFocus();
  redraw();
}

void ZqToolWindow::ask(Stage stage, const QString& prompt, const QString& value, int maxLength, int cells) {
  stage_ = stage;
  const QFontMetrics fm(font());
  promptLabel_->setText(prompt);
  promptLabel_->show();
  prompt_->setValidator(nullptr);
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
  if (const int s = consoleFlagString(k); s >= 0) {
    string_ = s;
    ask(Stage::FlagPosition, QStringLiteral("輸入參數<1-400>:"), QStringLiteral("1"), 3, 3);
    prompt_->setValidator(positions_);
    return;
  }
  switch (k.unicode()) {
    case u'0': finish(ConsoleEnd::Finished); return;
    case u'B': ask(Stage::VariableName, QStringLiteral("輸入變數名稱:"), QString(), 30, 30); return;
    case u'C': ask(Stage::Command, QStringLiteral("指令:"), lastCommand_, 250, 44); return;
    case u'D':
    case u'E': showMenu(k); return;
    case u'G': {
      QString t = globals().xtemppath.trimmed();
      if (t.size() < 40) t += QString(40 - t.size(), QLatin1Char(' '));
      ask(Stage::TempPath, QStringLiteral("暫存檔案路徑改為:"), t, 254, 30);
      return;
    }
    case u'J':
      stage_ = Stage::Sql;
      promptLabel_->hide();
      prompt_->hide();
      charEntry_->hide();
      sqlLines_->show();
      server_->clear();
      dbc_->setText(QStringLiteral("ZQERP"));
      uid_->clear();
      pwd_->clear();
      sqlField_ = server_;
      server_->setFocus();
      return;
    case u'K':
      consolePagePick();
      showMenu(k);
      return;
    default: showMenu(QLatin1Char('0')); return;
  }
}

void ZqToolWindow::enterPrompt() {
  const QString typed = prompt_->text();
  switch (stage_) {
    case Stage::FlagPosition: {
      position_ = typed.trimmed().toInt();
      if (position_ < 1 || position_ > kConsoleLastPosition) return;
      promptLabel_->setText(QStringLiteral("改為:"));
      prompt_->hide();
      charEntry_->setText(QString(consoleFlagChar(string_, position_)));
      charEntry_->setAccessibleName(QStringLiteral("改為:"));
      charEntry_->show();
      charEntry_->selectAll();
      charEntry_->setFocus();
      stage_ = Stage::FlagChar;
      return;
    }
    case Stage::VariableName: {
      variable_ = typed.trimmed();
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
      consoleSetVariable(variable_, typed);
      showMenu(QLatin1Char('0'));
      return;
    case Stage::Command:
      if (typed.trimmed().isEmpty()) {
        showMenu(QLatin1Char('C'));
        return;
      }
      lastCommand_ = typed;
      runConsoleCommand(typed);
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
  if (!consoleSingleByte(ch)) {
    QApplication::beep();  // one byte per position: a Chinese character would move the rest
    return;
  }
  charEntry_->setText(QString(ch));
  consoleSetFlag(string_, position_, ch);
  showMenu(QLatin1Char('0'));
}

void ZqToolWindow::enterPassword() {
  const QString typed = prompt_->text();
  prompt_->clear();
  const bool last = failures_ + 1 >= kConsolePasswordTries;
  if (consolePasswordMatches(typed, last)) {
    showMenu(QLatin1Char('0'));
    return;
  }
  ++failures_;
  if (last) {
    msgbox(QStringLiteral("S密碼錯誤三次,結束作業"));
    finish(ConsoleEnd::Refused);
    return;
  }
  msgbox(QStringLiteral("S密碼不符,請重新輸入"));
  prompt_->setFocus();
}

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
  pwd_->clear();
  if (l.server.isEmpty()) {
    finish(ConsoleEnd::Finished);
    return;
  }
  consoleSqlTest(l);
  showMenu(QLatin1Char('0'));
}

void setConsoleDriver(ConsoleDriver driver) { driverRef() = std::move(driver); }

ConsoleEnd runConsoleWindow(QWidget* parent) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return ConsoleEnd::Abandoned;
  ZqToolWindow w(parent);
  // The driver works the window once its own loop runs.
  QMetaObject::invokeMethod(
      &w,
      [&w] {
        if (driverRef()) driverRef()(w);
        if (!w.ended() && hasMessageSink()) w.finish(ConsoleEnd::Abandoned);
      },
      Qt::QueuedConnection);
  w.exec();
  return w.end();
}

}  // namespace sp::forms
