/*
 * Checks an account and password against the user table, loads that user's rights and marks into
 * the globals, and wraps this in a modal form. Passwords are kept as PBKDF2 verifier texts; a
 * readable one met in older data or settings is replaced by a verifier after it has matched.
 * signIn falls back to the administrator account when the table has no row of the typed name. The
 * form calls signIn from enter, and both enter and abandon set closing_ before they end the
 * dialog, because closeEvent refuses to close without it.
 */
#include "frame/login.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "frame/about.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settings.h"
#include "frame/shell.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::frame {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kFieldWidth = 20;
// A verifier naming more work than this is refused rather than run (a damaged or planted row).
constexpr int kMaxIterations = 10000000;

// The work factor for new verifiers. Each stored verifier carries its own count, so changing this
// leaves the existing ones usable.
int& iterationsRef() {
  static int n = kDefaultPasswordIterations;
  return n;
}

// The result depends on the UTF-8 bytes, the salt, the count, the digest and the length. Changing
// the digest, the encoding or kHashBytes would make every stored verifier fail to match.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                            kHashBytes);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Collects the differences of all bytes instead of stopping at the first one, so the time taken
  // does not tell how many leading bytes agree.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

struct ParsedVerifier {
  int iterations = 0;
  QByteArray salt, hash;
};

// Splits a verifier into count, salt and hash. Four parts mean three dollar signs:
// makePasswordVerifier writes two of them, so kVerifierPrefix must end with the third. Whatever
// does not fit exactly yields nullopt, which callers read as "not a verifier".
std::optional<ParsedVerifier> parse(const QString& verifier) {
  const QString v = verifier.trimmed();
  if (!v.startsWith(QLatin1String(kVerifierPrefix))) return std::nullopt;
  const QStringList parts = v.split(QLatin1Char('$'));
  if (parts.size() != 4) return std::nullopt;
  bool ok = false;
  ParsedVerifier p;
  p.iterations = parts[1].toInt(&ok);
  if (!ok || p.iterations < 1 || p.iterations > kMaxIterations) return std::nullopt;
  auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The decoder is told to stop at malformed Base64, so a damaged text is refused here instead of
  // being decoded in part. The hash must have exactly the 32 bytes that derive returns.
  if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return std::nullopt;
  p.salt = *salt;
  p.hash = *hash;
  return p;
}

// A password as it is kept: what the sign-in compares ignores trailing blanks and
// counts the first 20 bytes.
QString storedForm(const QString& password) { return text::rtrim(text::big5Left(password, kFieldWidth)); }

// Rows carried over from an older database may still hold the readable password.
bool matchesStored(const QString& stored, const QString& typed) {
  if (isPasswordVerifier(stored)) return verifyPassword(stored, typed);
  // Blanks at the end of the stored text are padding and are cut. The typed text is compared as it
  // comes, since signIn has already trimmed it.
  const QByteArray a = text::rtrim(stored).toUtf8(), b = typed.toUtf8();
  return constantTimeEqual(a, b);
}

// Characters 1-2 and 4-5 of a function code "PP-BB" as numbers.
bool cellOf(const QString& funno, int* pad, int* bar) {
  // "03-01" gives pad 3 and bar 1. The third character is not looked at, and anything after the
  // fifth is ignored.
  if (funno.size() < 5) return false;
  auto digits = [](QStringView s) {
    // isDigit also accepts the digits of other scripts, so the code limit of 128 narrows it to 0
    // to 9.
    return s.size() == 2 && s[0].isDigit() && s[1].isDigit() && s[0].unicode() < 128 && s[1].unicode() < 128;
  };
  const QStringView f(funno);
  if (!digits(f.mid(0, 2)) || !digits(f.mid(3, 2))) return false;
  *pad = f.mid(0, 2).toInt();
  *bar = f.mid(3, 2).toInt();
  // Both outputs are already written when the range test fails, so callers may use them only after
  // a true result.
  return *pad >= 1 && *pad <= kRightsPads && *bar >= 1 && *bar <= kRightsEntries;
}

const QString kRefusedComma = QStringLiteral("W密碼不符,請重新輸入");
const QString kRefusedSemicolon = QStringLiteral("W密碼不符;請重新輸入");
const QString kNoRights = QStringLiteral("W使用等級未建立,請洽系統管理員");

}  // namespace

int passwordIterations() { return iterationsRef(); }
// Clamped to the range that parse accepts; a count outside it would produce verifiers that are
// refused when read back.
void setPasswordIterations(int iterations) { iterationsRef() = std::clamp(iterations, 1, kMaxIterations); }

QString makePasswordVerifier(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  // The generator fills whole 32-bit words, here 16 / 4 = 4 of them, so kSaltBytes must remain a
  // multiple of four.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  const int n = passwordIterations();
  return QLatin1String(kVerifierPrefix) + QString::number(n) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
         QLatin1Char('$') + QString::fromLatin1(derive(password, salt, n).toBase64());
}

bool isPasswordVerifier(const QString& text) { return parse(text).has_value(); }

// Derives again with the salt and count found in the verifier, not with the current
// passwordIterations(). A text that does not parse counts as a wrong password.
bool verifyPassword(const QString& verifier, const QString& password) {
  const auto p = parse(verifier);
  if (!p) return false;
  return constantTimeEqual(derive(password, p->salt, p->iterations), p->hash);
}

// Blanks are cut at both ends before the length limit applies, so leading blanks do not use up any
// of the 20 bytes.
QString signInText(const QString& typed) { return text::big5Left(typed.trimmed(), kFieldWidth); }

// Without a usable setting this builds a verifier of the default password with a new salt at each
// call. Two calls then return different texts, so results must go through verifyPassword and not
// be compared with each other.
QString adminPasswordVerifier() {
  const auto v = globals().variable(QLatin1String(kAdminPasswordSetting));
  if (v && v->type == StoredValue::Type::Text && isPasswordVerifier(v->text)) return v->text.trimmed();
  return makePasswordVerifier(QLatin1String(kDefaultAdminPassword));
}

// With save false the new verifier lives in the globals alone and the result is true; otherwise
// the result is that of writing the settings.
bool setAdminPassword(const QString& password, bool save) {
  globals().setVariable(QLatin1String(kAdminPasswordSetting),
                        StoredValue::ofText(makePasswordVerifier(storedForm(password))));
  return !save || saveSettings();
}

// The administrator password as the settings hold it; an older settings file may hold
// it readable, which is turned into a verifier on its first use.
bool adminPasswordMatches(const QString& typed) {
  Globals& g = globals();
  const auto v = g.variable(QLatin1String(kAdminPasswordSetting));
  // An empty setting does not count as a readable password; it falls through to the default
  // verifier below.
  if (v && v->type == StoredValue::Type::Text && !v->text.trimmed().isEmpty() && !isPasswordVerifier(v->text)) {
    if (!matchesStored(v->text, typed)) return false;
    setAdminPassword(typed, true);
    return true;
  }
  return verifyPassword(adminPasswordVerifier(), typed);
}

// The rights matrix is replaced only after every check has passed, so a refused sign-in leaves it
// as it was. A table that cannot be read returns with the message set and the outcome still at its
// initial value.
SignInResult signIn(db::Database& db, const QString& typedAccount, const QString& typedPassword) {
  Globals& g = globals();
  SignInResult r;
  const QString account = signInText(typedAccount);
  const QString password = signInText(typedPassword);

  QString err;
  auto user = db::Cursor::openTable(db, QStringLiteral("psusermark"), db::Buffering::Row, &err,
                                    QStringLiteral("logno = ?"), {account});
  if (!user) {
    r.message = QStringLiteral("W使用者資料無法讀取:") + err;
    return r;
  }
  // Exact comparison, letter case included; trailing blanks do not count.
  bool found = false;
  // The loop leaves the cursor on the matching row, and the password and the marks are read from
  // that position further down. Moving the cursor in between would read another user's data.
  for (user->first(); !user->eof(); user->next()) {
    if (text::rtrim(user->text(QStringLiteral("logno"))) == account) {
      found = true;
      break;
    }
  }

  if (!found) {
    // The account name is tested first, so the administrator password is not even derived for
    // other unknown names. A table row with the administrator's name takes precedence over this
    // branch.
    if (account != QLatin1String(kAdminAccount) || !adminPasswordMatches(password)) {
      r.outcome = SignInOutcome::WrongPassword;
      r.message = kRefusedComma;
      return r;
    }
    g.clearRights();
    for (int pad = 1; pad <= kRightsPads; ++pad)
      for (int bar = 1; bar <= kRightsEntries; ++bar) g.setRights(pad, bar, QStringLiteral("1111111111"));
    r.outcome = SignInOutcome::Administrator;
    return r;
  }

  const QString stored = user->text(QStringLiteral("logid"));
  if (!matchesStored(stored, password)) {
    g.xposmark = 0;
    r.outcome = SignInOutcome::WrongPassword;
    r.message = kRefusedSemicolon;
    return r;
  }

  auto rows = db::Cursor::openTable(db, QStringLiteral("psuseritem"), db::Buffering::Row, &err,
                                    QStringLiteral("logno = ?"), {account});
  if (!rows) {
    r.message = QStringLiteral("W使用者權限無法讀取:") + err;
    return r;
  }
  // The rows are gathered before anything is changed, because a user without any rights row is
  // refused below.
  QList<QPair<QString, QString>> rights;
  for (rows->first(); !rows->eof(); rows->next())
    if (text::rtrim(rows->text(QStringLiteral("logno"))) == account)
      rights.append({rows->text(QStringLiteral("funno")), rows->text(QStringLiteral("usright"))});
  if (rights.isEmpty()) {
    g.xposmark = 0;
    r.outcome = SignInOutcome::NoRights;
    r.message = kNoRights;
    return r;
  }

  // A readable password from an older database becomes a verifier once it has been proved.
  if (!isPasswordVerifier(stored)) setUserPassword(db, account, password);

  // Every sign-in starts from a clean matrix: nothing of an earlier user carries over.
  g.clearRights();
  // A malformed or out-of-range code is counted in skippedRows and does not stop the sign-in; its
  // cell stays cleared.
  for (const auto& [funno, usright] : rights) {
    int pad = 0, bar = 0;
    if (!cellOf(funno, &pad, &bar)) {
      ++r.skippedRows;
      continue;
    }
    g.setRights(pad, bar, usright);  // a later row of the same code wins
  }
  g.xnowuser = account;
  g.xposmark = int(user->integer(QStringLiteral("posmark")));
  g.xnpricemark = int(user->integer(QStringLiteral("pricemark")));
  g.xnqtymark = int(user->integer(QStringLiteral("qtymark")));
  r.outcome = SignInOutcome::SignedIn;
  return r;
}

// Writes the new verifier and blanks the copies in both rights tables in one transaction, so the
// password and its old copies change together or not at all.
bool setUserPassword(db::Database& db, const QString& typedAccount, const QString& password, QString* error) {
  const QString account = text::rtrim(text::big5Left(typedAccount, kFieldWidth));
  const QString verifier = makePasswordVerifier(storedForm(password));
  // Every failure leaves through here. The transaction is tested first, because a failed begin may
  // have opened none.
  auto fail = [&](const QString& e) {
    if (db.inTransaction()) db.rollback();
    if (error) *error = e;
    return false;
  };
  if (!db.begin()) return fail(db.lastError());
  if (!db.exec(QStringLiteral("UPDATE %1 SET logid = ? WHERE logno = ?").arg(db.qualified("ST", "psusermark")),
               {verifier, account}))
    return fail(db.lastError());
  // An UPDATE that matches no row is not an error in SQL, so an unknown account has to be
  // recognised by the row count.
  if (db.lastRowsAffected() == 0) return fail(QStringLiteral("使用者不存在:") + account);
  // Rights rows keep no copy: older data held the readable password there.
  for (const char* table : {"psuseritem", "psuseritem2"}) {
    if (!db.exec(QStringLiteral("UPDATE %1 SET logid = '' WHERE logno = ?").arg(db.qualified("ST", table)), {account}))
      return fail(db.lastError());
  }
  if (!db.commit()) return fail(db.lastError());
  return true;
}

// ---- the login form -------------------------------------------------------------

QString machineText() {
  // USER is the usual name on Unix systems and USERNAME the one on Windows.
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  return QSysInfo::machineHostName() + QStringLiteral(" # ") + user;
}

QString loginCaption(const QDateTime& now) {
  return QStringLiteral("系統登入處理") + QString(10, QLatin1Char(' ')) + QLatin1Char('[') +
         now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
         now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]#") + machineText();
}

namespace {

// The small pictures beside the buttons, drawn here.
QIcon drawnIcon(bool enter) {
  QPixmap pm(40, 40);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (enter) {
    p.setBrush(QColor(46, 139, 87));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 32, 32);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(12, 21), QPoint(18, 27), QPoint(29, 13)}));
  } else {
    p.setBrush(QColor(178, 34, 34));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 32, 32);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(13, 13, 27, 27);
    p.drawLine(27, 13, 13, 27);
  }
  return QIcon(pm);
}

QIcon keyboardIcon() {
  QPixmap pm(40, 28);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(235, 235, 235));
  p.drawRoundedRect(1, 1, 38, 26, 4, 4);
  p.setBrush(QColor(90, 90, 90));
  p.setPen(Qt::NoPen);
  // Three rows of seven keys at a pitch of 4 by 6 pixels, the middle row shifted by 2. Its last
  // key starts at 5 + 24 + 2 = 31 and stays inside the frame.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 7; ++c) p.drawRect(5 + c * 4 + (r == 1 ? 2 : 0), 5 + r * 6, 3, 4);
  p.drawRect(10, 22, 20, 3);
  return QIcon(pm);
}

}  // namespace

LoginDialog::LoginDialog(db::Database& database, QWidget* parent) : QDialog(parent), db_(database) {
  setObjectName(QStringLiteral("password"));
  setWindowTitle(loginCaption(QDateTime::currentDateTime()));
  setAccessibleName(QStringLiteral("系統登入處理"));
  // Centred, no maximise or minimise, not closable from the title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* title = new QLineEdit(compactTitle(), this);
  title->setReadOnly(true);
  title->setAccessibleName(QStringLiteral("公司名稱"));
  title->setAlignment(Qt::AlignCenter);
  QFont tf = title->font();
  tf.setPointSizeF(tf.pointSizeF() * 1.4);
  tf.setBold(true);
  title->setFont(tf);
  title->setFocusPolicy(Qt::NoFocus);

  auto* accountLabel = new QLabel(QStringLiteral("使用識別碼"), this);
  account_ = new QLineEdit(this);
  account_->setAccessibleName(QStringLiteral("使用識別碼"));
  accountLabel->setBuddy(account_);
  auto* passwordLabel = new QLabel(QStringLiteral("使用者密碼"), this);
  password_ = new QLineEdit(this);
  password_->setAccessibleName(QStringLiteral("使用者密碼"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  passwordLabel->setBuddy(password_);

  auto* enterBtn = new QPushButton(QStringLiteral("進入系統"), this);
  enterBtn->setAccessibleName(QStringLiteral("進入系統"));
  // Enter in the password field reaches the default button, so that field needs no connection of
  // its own.
  enterBtn->setDefault(true);
  auto* abandonBtn = new QPushButton(QStringLiteral("放棄登入"), this);
  abandonBtn->setAccessibleName(QStringLiteral("放棄登入"));
  // An auto-default button would become the default while it has the focus; without that, Enter
  // does not abandon the login.
  abandonBtn->setAutoDefault(false);
  auto picture = [this](bool enter) {
    auto* b = new QToolButton(this);
    b->setIcon(drawnIcon(enter));
    b->setIconSize(QSize(40, 40));
    b->setAutoRaise(true);
    // The pictures repeat the text buttons beside them, so they are left out of the tab order.
    b->setFocusPolicy(Qt::NoFocus);
    const QString cap = enter ? QStringLiteral("進入系統") : QStringLiteral("放棄登入");
    b->setAccessibleName(cap);
    b->setToolTip(cap);
    return b;
  };
  QToolButton* enterPic = picture(true);
  QToolButton* abandonPic = picture(false);
  auto* keyboard = new QToolButton(this);
  keyboard->setIcon(keyboardIcon());
  keyboard->setIconSize(QSize(40, 28));
  keyboard->setToolTip(QStringLiteral("呼叫螢幕鍵盤"));
  keyboard->setAccessibleName(QStringLiteral("呼叫螢幕鍵盤"));
  keyboard->setFocusPolicy(Qt::NoFocus);

  connect(enterBtn, &QPushButton::clicked, this, &LoginDialog::enter);
  connect(enterPic, &QToolButton::clicked, this, &LoginDialog::enter);
  connect(abandonBtn, &QPushButton::clicked, this, &LoginDialog::abandon);
  connect(abandonPic, &QToolButton::clicked, this, &LoginDialog::abandon);
  // The account field gets the focus before and after the keyboard starts, so that the first keys
  // go there.
  connect(keyboard, &QToolButton::clicked, this, [this] {
    account_->setFocus();
    startOnScreenKeyboard();
    account_->setFocus();
  });
  connect(account_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));

  auto* grid = new QGridLayout;
  grid->addWidget(accountLabel, 0, 0);
  grid->addWidget(account_, 0, 1);
  grid->addWidget(passwordLabel, 1, 0);
  grid->addWidget(password_, 1, 1);
  grid->addWidget(keyboard, 0, 2, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(enterPic);
  buttons->addWidget(enterBtn);
  buttons->addSpacing(24);
  buttons->addWidget(abandonPic);
  buttons->addWidget(abandonBtn);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addSpacing(8);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(520);
  account_->setFocus();
}

void LoginDialog::enter() {
  const SignInResult r = signIn(db_, account_->text(), password_->text());
  if (r.ok()) {
    // Set before accept(), so that a close event raised by closing the dialog is let through.
    closing_ = true;
    accept();
    return;
  }
  msgbox(r.message);
  account_->setFocus();
}

void LoginDialog::abandon() {
  closing_ = true;
  // Called on the base class by name, because this class's own reject() does nothing.
  QDialog::reject();
}

// QDialog sends the Escape key here, so the empty body keeps the form open.
void LoginDialog::reject() {
  // Only "放棄登入" abandons the login.
}

void LoginDialog::closeEvent(QCloseEvent* e) {
  if (closing_) e->accept();
  else e->ignore();
}

// Blocks until the form ends. By then a true result means signIn has already filled the globals.
bool getpass(db::Database& db, QWidget* parent) {
  LoginDialog d(db, parent);
  return d.exec() == QDialog::Accepted;
}

}  // namespace sp::frame
