#pragma once
// Signing in: the password verifiers, the sign-in rules against psusermark and
// psuseritem, the administrator password of the installation, and getpass, which opens
// the login form when login is on.
#include <QString>
#include <QStringList>

class QDateTime;
class QWidget;

namespace sp::db {
class Database;
}

namespace sp::frame {

// Passwords are kept only as "pbkdf2$<iterations>$<salt base64>$<hash base64>"
// (PBKDF2-SHA256, 16-byte random salt, 32-byte hash): under 100 characters.
inline constexpr char kVerifierPrefix[] = "pbkdf2$";
inline constexpr int kDefaultPasswordIterations = 120000;

// Iterations of new verifiers; lowered by tests. A verifier carries its own count.
int passwordIterations();
void setPasswordIterations(int iterations);

QString makePasswordVerifier(const QString& password);
bool isPasswordVerifier(const QString& text);
// Constant-time comparison of the hash; false for anything that is no verifier.
bool verifyPassword(const QString& verifier, const QString& password);

// An account or password as the sign-in compares it: blanks at both ends removed,
// cut to 20 Big5 bytes.
QString signInText(const QString& typed);

// The administrator: "SA" without a user row of its own.
inline constexpr char kAdminAccount[] = "SA";
// Name of the setting that holds the administrator password's verifier.
inline constexpr char kAdminPasswordSetting[] = "_xsapwd";
// The administrator password of an installation that has set none.
inline constexpr char kDefaultAdminPassword[] = "6093";

// The verifier of the administrator password: the setting, else that of the default.
QString adminPasswordVerifier();
// Keeps only the verifier in the settings (in memory); saved with `save`.
bool setAdminPassword(const QString& password, bool save = true);
// The typed administrator password against the setting (an older readable one is
// turned into a verifier once it has been proved).
bool adminPasswordMatches(const QString& typed);

enum class AdminPasswordChange {
  Changed,        // the new verifier is in the settings file
  WrongPassword,  // `current` is not the password in force
  NotRepeated,    // the new one typed differently the second time
  Blank,          // no new password typed
  NotSaved,       // the settings file could not be written: the old password stays
};
// Changes the administrator password from the one in force (`current`) to `typed`, typed again as
// `repeated`; each compared as the sign-in compares it (blanks at both ends dropped, 20 bytes).
AdminPasswordChange changeAdminPassword(const QString& current, const QString& typed, const QString& repeated);
// The message of each outcome ("S管理者密碼已變更" ...); NotSaved has had its own already.
QString adminPasswordChangeMessage(AdminPasswordChange outcome);

// Carried-over users whose passwords are still readable get the sign-in's verifiers, and their
// rights rows lose the copies older data kept; `users` and each of `rights` are qualified table
// names of `db` (psusermark, psuseritem, psuseritem2 or their staging). Runs in the caller's
// transaction.
bool hashReadablePasswords(db::Database& db, const QString& users, const QStringList& rights, QString* error = nullptr);

enum class SignInOutcome {
  SignedIn,       // a user with a row and rights rows
  Administrator,  // "SA" without a row, by the administrator password
  WrongPassword,  // unknown account, wrong password
  NoRights,       // a user row without rights rows
  Failed,         // the tables could not be read
};

struct SignInResult {
  SignInOutcome outcome = SignInOutcome::Failed;
  QString message;      // the stop message to show ("W..."); empty on success
  int skippedRows = 0;  // rights rows whose function code names no cell of the matrix
  bool ok() const { return outcome == SignInOutcome::SignedIn || outcome == SignInOutcome::Administrator; }
};

// Checks the account and password and, on success, clears the rights matrix and
// loads the user's rights rows into it and sets the user and the three ordering
// marks. A refusal of a user row sets _xposmark to 0 and changes nothing else.
// Nothing is shown; the caller shows `message`.
SignInResult signIn(db::Database& db, const QString& account, const QString& password);

// Stores the verifier of `password` (trailing blanks dropped, cut to 20 bytes) in the
// user's row and empties `logid` of every rights row of the user (psuseritem, psuseritem2),
// in one transaction. False when the account has no row or a write fails.
bool setUserPassword(db::Database& db, const QString& account, const QString& password, QString* error = nullptr);

// The caption of the login form at `now`.
QString loginCaption(const QDateTime& now);
// The machine text of the workstation: computer name, " # ", user name.
QString machineText();

// Opens the login form (`forms::LoginDialog`, handed over through frame/menus/framedialogs.h) modally:
// true when a user signed in, false when abandoned or when no form can be shown.
bool getpass(db::Database& db, QWidget* parent = nullptr);

}  // namespace sp::frame
