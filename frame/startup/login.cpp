/*
 * Stores passwords as salted verifiers and checks typed ones against them, for the users of
 * psusermark and for the administrator password in the settings. Typed text passes through
 * signInText and is compared by matchesStored, which accepts a verifier or an older readable
 * password; a readable one that matches is replaced by a verifier. signIn then fills the rights
 * matrix and the ordering marks in globals(), which the rest of the frame reads. setUserPassword
 * runs a transaction of its own, whereas hashReadablePasswords relies on its caller's.
 */
#include "frame/startup/login.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <optional>

#include "frame/menus/framedialogs.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::frame {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Counted in Big5 bytes, for accounts and passwords alike: 25 ASCII letters are cut to 20.
constexpr int kFieldWidth = 20;
// A verifier naming more work than this is refused rather than run (a damaged or planted row).
constexpr int kMaxIterations = 10000000;

int& iterationsRef() {
  static int n = kDefaultPasswordIterations;
  return n;
}

// The verifier text records the iterations and the salt but not the UTF-8 encoding or the output
// length. Changing either here would make stored verifiers stop matching.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                            kHashBytes);
}

// Differences are gathered with OR instead of returning at the first one, so for equal lengths the
// time does not tell where the bytes differ. Only a length mismatch returns early.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

struct ParsedVerifier {
  int iterations = 0;
  QByteArray salt, hash;
};

// Splits "pbkdf2$120000$salt$hash" at the dollar signs into exactly four parts, the first being
// the bare "pbkdf2". Text that merely begins with the prefix yields nullopt, and matchesStored
// then treats it as a readable password.
std::optional<ParsedVerifier> parse(const QString& verifier) {
  const QString v = verifier.trimmed();
  if (!v.startsWith(QLatin1String(kVerifierPrefix))) return std::nullopt;
  const QStringList parts = v.split(QLatin1Char('$'));
  if (parts.size() != 4) return std::nullopt;
  bool ok = false;
  ParsedVerifier p;
  p.iterations = parts[1].toInt(&ok);
  if (!ok || p.iterations < 1 || p.iterations > kMaxIterations) return std::nullopt;
  // Strict decoding: a stray character refuses the whole verifier instead of being skipped, which
  // would give other bytes.
  auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // A salt of another length than kSaltBytes is accepted as long as it is not empty; the hash must
  // be exactly 32 bytes, the length derive produces.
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
  // The verifier test comes first, so that the text of a verifier cannot itself be typed as the
  // password.
  if (isPasswordVerifier(stored)) return verifyPassword(stored, typed);
  const QByteArray a = text::rtrim(stored).toUtf8(), b = typed.toUtf8();
  return constantTimeEqual(a, b);
}

// Characters 1-2 and 4-5 of a function code "PP-BB" as numbers.
bool cellOf(const QString& funno, int* pad, int* bar) {
  // "07-04" gives pad 7 and bar 4. The third character and anything after the fifth are not looked
  // at.
  if (funno.size() < 5) return false;
  auto digits = [](QStringView s) {
    // isDigit also accepts digits of other scripts, such as full-width ones; the limit of 128
    // leaves only 0 to 9.
    return s.size() == 2 && s[0].isDigit() && s[1].isDigit() && s[0].unicode() < 128 && s[1].unicode() < 128;
  };
  const QStringView f(funno);
  if (!digits(f.mid(0, 2)) || !digits(f.mid(3, 2))) return false;
  *pad = f.mid(0, 2).toInt();
  *bar = f.mid(3, 2).toInt();
  // Both outputs are already written when the range test fails, so a caller may use them only
  // after true.
  return *pad >= 1 && *pad <= kRightsPads && *bar >= 1 && *bar <= kRightsEntries;
}

const QString kRefusedComma = QStringLiteral("W密碼不符,請重新輸入");
const QString kRefusedSemicolon = QStringLiteral("W密碼不符;請重新輸入");
const QString kNoRights = QStringLiteral("W使用等級未建立,請洽系統管理員");

}  // namespace

int passwordIterations() { return iterationsRef(); }
// Clamped to the range parse accepts, so a new verifier can always be read back: 0 becomes 1.
void setPasswordIterations(int iterations) { iterationsRef() = std::clamp(iterations, 1, kMaxIterations); }

QString makePasswordVerifier(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  // The 16 salt bytes are filled as four 32-bit words, so kSaltBytes must stay a multiple of 4. A
  // fresh salt means that the same password gives a different verifier each time; compare with
  // verifyPassword, never by text.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  const int n = passwordIterations();
  return QLatin1String(kVerifierPrefix) + QString::number(n) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
         QLatin1Char('$') + QString::fromLatin1(derive(password, salt, n).toBase64());
}

bool isPasswordVerifier(const QString& text) { return parse(text).has_value(); }

bool verifyPassword(const QString& verifier, const QString& password) {
  const auto p = parse(verifier);
  if (!p) return false;
  // Uses the count inside the verifier, not passwordIterations(), so older verifiers still match
  // after that setting changes.
  return constantTimeEqual(derive(password, p->salt, p->iterations), p->hash);
}

QString signInText(const QString& typed) { return text::big5Left(typed.trimmed(), kFieldWidth); }

// Without a usable setting, each call derives a new verifier of the default password and stores
// nothing.
QString adminPasswordVerifier() {
  const auto v = globals().variable(QLatin1String(kAdminPasswordSetting));
  if (v && v->type == StoredValue::Type::Text && isPasswordVerifier(v->text)) return v->text.trimmed();
  return makePasswordVerifier(QLatin1String(kDefaultAdminPassword));
}

// The setting in memory changes before the save is tried, and false leaves it changed.
// changeAdminPassword puts the old value back itself.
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
  // A blank setting is not taken as a readable password, which an empty entry would match; it
  // falls through to the default password.
  if (v && v->type == StoredValue::Type::Text && !v->text.trimmed().isEmpty() && !isPasswordVerifier(v->text)) {
    if (!matchesStored(v->text, typed)) return false;
    // The match stands even if the settings file cannot be written; memory holds the verifier in
    // either case.
    setAdminPassword(typed, true);
    return true;
  }
  return verifyPassword(adminPasswordVerifier(), typed);
}

AdminPasswordChange changeAdminPassword(const QString& current, const QString& typed, const QString& repeated) {
  const QString password = signInText(typed);
  // Checked before the new password is looked at, so Blank and NotRepeated are reported only to
  // someone who knows the current one.
  if (!adminPasswordMatches(signInText(current))) return AdminPasswordChange::WrongPassword;
  if (password.isEmpty()) return AdminPasswordChange::Blank;
  if (password != signInText(repeated)) return AdminPasswordChange::NotRepeated;
  Globals& g = globals();
  // Read after adminPasswordMatches, which may just have turned a readable setting into a
  // verifier; taken earlier, the restore below would bring the readable text back.
  const std::optional<StoredValue> before = g.variable(QLatin1String(kAdminPasswordSetting));
  if (setAdminPassword(password, true)) return AdminPasswordChange::Changed;
  // Not in the file: the password in force stays the one the next start reads.
  if (before) g.setVariable(QLatin1String(kAdminPasswordSetting), *before);
  return AdminPasswordChange::NotSaved;
}

QString adminPasswordChangeMessage(AdminPasswordChange outcome) {
  switch (outcome) {
    case AdminPasswordChange::Changed: return QStringLiteral("S管理者密碼已變更");
    case AdminPasswordChange::WrongPassword: return QStringLiteral("W原密碼不符,請重新輸入");
    case AdminPasswordChange::NotRepeated: return QStringLiteral("W兩次輸入的新密碼不同,請重新輸入");
    case AdminPasswordChange::Blank: return QStringLiteral("W新密碼不可空白,請重新輸入");
    case AdminPasswordChange::NotSaved: break;
  }
  return {};
}

// Users who already have a verifier are skipped, so a second run leaves them unchanged. On failure
// the rows updated so far stay in the open transaction, and the caller must roll back.
bool hashReadablePasswords(db::Database& db, const QString& users, const QStringList& rights, QString* error) {
  auto fail = [&] {
    if (error) *error = db.lastError();
    return false;
  };
  QList<QVariantList> rows;
  // Table names cannot be bound as parameters, so they are inserted into the SQL text and must
  // arrive already qualified.
  if (!db.select(QStringLiteral("SELECT \"_rowid\", logid FROM %1").arg(users), {}, &rows)) return fail();
  for (const QVariantList& r : rows) {
    const QString stored = r.value(1).toString();
    if (isPasswordVerifier(stored)) continue;
    // What the sign-in compares: trailing blanks dropped, the first 20 bytes.
    if (!db.exec(QStringLiteral("UPDATE %1 SET logid = ? WHERE \"_rowid\" = ?").arg(users),
                 {makePasswordVerifier(storedForm(stored)), r.value(0)}))
      return fail();
  }
  for (const QString& table : rights)
    if (!db.exec(QStringLiteral("UPDATE %1 SET logid = '' WHERE logid <> ''").arg(table))) return fail();
  return true;
}

SignInResult signIn(db::Database& db, const QString& typedAccount, const QString& typedPassword) {
  Globals& g = globals();
  // The outcome starts as Failed, so the returns for unreadable tables set only the message.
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
  // Leaving the loop at the match keeps the cursor on that row; the password and the three marks
  // are read from it further down.
  for (user->first(); !user->eof(); user->next()) {
    if (text::rtrim(user->text(QStringLiteral("logno"))) == account) {
      found = true;
      break;
    }
  }

  if (!found) {
    // An "SA" that has a row of its own never gets here: it signs in as an ordinary user with that
    // row's password and rights.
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
  // Collected before the matrix is touched, so a user without rights rows is refused with the
  // previous rights still in place.
  QList<QPair<QString, QString>> rights;
  for (rows->first(); !rows->eof(); rows->next())
    if (text::rtrim(rows->text(QStringLiteral("logno"))) == account)
      rights.append({rows->text(QStringLiteral("funno")), rows->text(QStringLiteral("usright"))});
  // Counts the rows as read, before their codes are checked. A user whose codes are all unusable
  // still signs in, with an empty matrix and skippedRows set.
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

// Call it with no transaction open, which holds for signIn too when it replaces a readable
// password: the failure path rolls back whatever transaction it finds.
bool setUserPassword(db::Database& db, const QString& typedAccount, const QString& password, QString* error) {
  const QString account = text::rtrim(text::big5Left(typedAccount, kFieldWidth));
  const QString verifier = makePasswordVerifier(storedForm(password));
  auto fail = [&](const QString& e) {
    if (db.inTransaction()) db.rollback();
    if (error) *error = e;
    return false;
  };
  if (!db.begin()) return fail(db.lastError());
  if (!db.exec(QStringLiteral("UPDATE %1 SET logid = ? WHERE logno = ?").arg(db.qualified("ST", "psusermark")),
               {verifier, account}))
    return fail(db.lastError());
  // An UPDATE that matches no row is no SQL error, so an unknown account shows only in the row
  // count. The rights tables get no such test, since a user may have no rows there.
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
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  return QSysInfo::machineHostName() + QStringLiteral(" # ") + user;
}

// Date and time both come from the one `now`, so they cannot fall on different sides of midnight.
QString loginCaption(const QDateTime& now) {
  return QStringLiteral("系統登入處理") + QString(10, QLatin1Char(' ')) + QLatin1Char('[') +
         now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
         now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]#") + machineText();
}

bool getpass(db::Database& db, QWidget* parent) {
  const FrameDialogs& d = frameDialogs();
  // The form belongs to the layer above and is handed over at run time. Without it the answer is
  // false, which StartUp::start treats like an abandoned login and ends the run.
  if (!d.login) {
    qWarning("login: no login form installed");
    return false;
  }
  return d.login(db, parent);
}

}  // namespace sp::frame
