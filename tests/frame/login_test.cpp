// Signing in: verifiers, the sign-in rules against the user and rights tables, the
// administrator password and the login form.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include "forms/framedialogs/logindialog.h"
#include "frame/menus/framedialogs.h"
#include "frame/settings/settings.h"
#include "frame/startup/login.h"
#include "frame/startup/startup.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/testdb.h"

using namespace sp::frame;
using sp::forms::LoginDialog;
namespace db = sp::db;
namespace schema = sp::schema;

namespace {

// Low iterations keep the tests quick; verifiers carry their own count.
struct FastHashes {
  // The member initializer reads the current count before the body lowers it, and the destructor
  // puts it back, so other tests keep the normal cost.
  FastHashes() : saved(passwordIterations()) { setPasswordIterations(500); }
  ~FastHashes() { setPasswordIterations(saved); }
  int saved;
};

// Runs the tests once for each database backend, with a database of its own for every test.
class SignIn : public sp::frame::test::FrameTest, public ::testing::WithParamInterface<sp::test::Backend> {
 protected:
  void SetUp() override {
    sp::frame::test::FrameTest::SetUp();
    schema::registerSt();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
    // Creates the user table and the two rights tables, which are all that signing in and changing
    // passwords touch here.
    for (const char* t : {"psusermark", "psuseritem", "psuseritem2"})
      ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(QLatin1String(t), QStringLiteral("ST"))));
    // Starts the price and quantity marks at 1, so a test can see whether signing in changed them.
    globals().xnpricemark = globals().xnqtymark = 1;
    globals().xsysmark = QString(500, QLatin1Char(' '));
  }
  // The connection is closed before its database is removed, and the program state goes last.
  void TearDown() override {
    db_.reset();
    tdb_.reset();
    sp::frame::test::FrameTest::TearDown();
  }

  // A user row holding `logid` as stored, and its rights rows in order.
  void addUser(const QString& logno, const QString& logid, int posmark, int pricemark, int qtymark,
               const QList<QPair<QString, QString>>& rights) {
    // The password text is stored exactly as given, so a caller can plant a verifier or a readable
    // password of older data. The same text goes into the rights rows, which lets later tests
    // check that those copies are emptied. The order of the rights is kept, because the later of
    // two rows with one code wins.
    QString err;
    auto u = db::Cursor::openTable(*db_, "psusermark", db::Buffering::Row, &err);
    ASSERT_TRUE(u) << err.toStdString();
    u->append();
    u->setValue("logno", logno);
    u->setValue("logid", logid);
    u->setValue("posmark", posmark);
    u->setValue("pricemark", pricemark);
    u->setValue("qtymark", qtymark);
    ASSERT_TRUE(u->save(false, &err)) << err.toStdString();
    // Table buffering collects all the rights rows, so the single save below writes them together.
    auto r = db::Cursor::openTable(*db_, "psuseritem", db::Buffering::Table, &err);
    ASSERT_TRUE(r);
    for (const auto& [funno, usright] : rights) {
      r->append();
      r->setValue("logno", logno);
      r->setValue("logid", logid);
      r->setValue("funno", funno);
      r->setValue("usright", usright);
    }
    ASSERT_TRUE(r->save(false, &err)) << err.toStdString();
  }

  QString storedLogid(const char* table, const QString& logno) {
    // Reads the column directly, without the sign-in code, so a test sees what is really stored. A
    // missing row gives an empty text.
    return db_->scalar(QStringLiteral("SELECT logid FROM %1 WHERE logno = ?").arg(db_->qualified("ST", table)), {logno})
        .toString();
  }

  // Being a member, it is in place before SetUp and until after TearDown, so the verifiers that
  // the tests make use the low count.
  FastHashes fast_;
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace

// A verifier consists of a method name, an iteration count, a salt and a hash, separated by "$".
// As the salt is fresh, two verifiers of one password differ, and a check has to go through
// verifyPassword and not through a comparison of texts.
TEST(PasswordVerifier, IsSaltedOneWayAndFitsTheField) {
  FastHashes fast;
  const QString a = makePasswordVerifier("secret"), b = makePasswordVerifier("secret");
  EXPECT_TRUE(a.startsWith("pbkdf2$500$"));
  // Twenty characters are the longest password that counts, and its verifier must still fit a
  // field of 100.
  EXPECT_LE(makePasswordVerifier(QString(20, 'x')).size(), 100);
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_FALSE(a.contains("secret"));
  EXPECT_TRUE(verifyPassword(a, "secret"));
  EXPECT_TRUE(verifyPassword(b, "secret"));
  EXPECT_FALSE(verifyPassword(a, "Secret"));
  EXPECT_FALSE(verifyPassword(a, ""));
  // Damaged or planted texts are no verifiers and verify nothing.
  QString tampered = a;
  // Picks "B" when the character is already "A", so the text is certain to change.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  // The last entry keeps the true salt and hash and replaces just the iteration count, so the
  // count alone must get it refused.
  for (const QString& bad : {QString("secret"), QString(), QString("pbkdf2$x$AAAA$AAAA"), tampered,
                             QString("pbkdf2$999999999$") + a.section('$', 2)}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_FALSE(verifyPassword(bad, "secret"));
  }
  EXPECT_FALSE(isPasswordVerifier("secret"));
  EXPECT_TRUE(isPasswordVerifier(a));
}

// The two refusal texts differ in one mark. The comma stands for an account without a user row,
// which is why "AMY" gets it although "amy" exists; the semicolon stands for a known account with
// another password. A right password is still refused when the user has no rights rows, as with
// bob.
TEST_P(SignIn, AcceptsAndRefusesAsTheRulesSay) {
  addUser("amy", makePasswordVerifier("secret"), 1, 0, 1, {{"01-01", "0111111111"}});
  addUser("bob", makePasswordVerifier("pw"), 0, 1, 1, {});
  addUser("abcdefghijklmnopqrst", makePasswordVerifier("12345678901234567890"), 0, 1, 1, {{"02-01", "1111111111"}});
  const QString comma = "W密碼不符,請重新輸入", semicolon = "W密碼不符;請重新輸入";
  struct Case {
    const char* account;
    const char* password;
    SignInOutcome outcome;
    QString message;
  };
  const Case cases[] = {
      {"amy", "secret", SignInOutcome::SignedIn, {}},
      {"  amy ", " secret  ", SignInOutcome::SignedIn, {}},    // blanks at either end do not count
      {"AMY", "secret", SignInOutcome::WrongPassword, comma},  // letter case counts
      {"amy", "Secret", SignInOutcome::WrongPassword, semicolon},
      {"amy", "", SignInOutcome::WrongPassword, semicolon},
      {"nobody", "secret", SignInOutcome::WrongPassword, comma},
      {"bob", "pw", SignInOutcome::NoRights, "W使用等級未建立,請洽系統管理員"},
      {"SA", "6093", SignInOutcome::Administrator, {}},
      {"sa", "6093", SignInOutcome::WrongPassword, comma},
      {"SA", "6094", SignInOutcome::WrongPassword, comma},
      // Longer texts count by their first 20 characters.
      {"abcdefghijklmnopqrstUVW", "12345678901234567890XYZ", SignInOutcome::SignedIn, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    const SignInResult r = signIn(*db_, QString::fromUtf8(c.account), QString::fromUtf8(c.password));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
  }
}

// A code is two digits for the menu and two for the entry. Four rows are skipped and counted:
// "1-01" lacks a digit, "61-01" and "01-31" lie outside the 60 by 30 matrix, and "ab-cd" is no
// number. The rest are loaded, with the second 04-02 replacing the first.
TEST_P(SignIn, LoadsRightsMarksAndUserOnAClearedMatrix) {
  addUser("amy", makePasswordVerifier("secret"), 1, 0, 1,
          {{"01-01", "0111111111"},
           {"04-02", "0000000000"},
           {"04-02", "1000000000"},
           {"07-13", "1111111000"},
           {"1-01", "0000000000"},
           {"61-01", "0000000000"},
           {"01-31", "0000000000"},
           {"ab-cd", "0000000000"}});
  Globals& g = globals();
  // Planted so that the test can tell a cleared matrix from one that was merely written over.
  g.setRights(5, 5, "0000000000");  // left by an earlier user
  const SignInResult r = signIn(*db_, "amy", "secret");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.skippedRows, 4);
  EXPECT_EQ(g.rights(1, 1), "0111111111");
  EXPECT_EQ(g.rights(4, 2), "1000000000");  // the later row of a code wins
  EXPECT_EQ(g.rights(7, 13), "1111111000");
  EXPECT_EQ(g.rights(5, 5), "");  // nothing of the earlier user stays
  EXPECT_EQ(g.rights(1, 2), "");  // no row: every right
  EXPECT_EQ(g.xnowuser, "amy");
  EXPECT_EQ(g.xposmark, 1);
  EXPECT_EQ(g.xnpricemark, 0);
  EXPECT_EQ(g.xnqtymark, 1);
}

// A refused attempt resets the checkout mark and leaves the user, the rights and the price mark as
// they were, so a failed change of user does not disturb the one signed in.
TEST_P(SignIn, RefusalOnlyClearsTheCheckoutMarkAndAdministratorGetsEveryRight) {
  addUser("amy", makePasswordVerifier("secret"), 1, 0, 0, {{"01-01", "0111111111"}});
  Globals& g = globals();
  g.xnowuser = "before";
  g.xposmark = 1;
  g.setRights(3, 1, "0000000000");
  EXPECT_FALSE(signIn(*db_, "amy", "wrong").ok());
  EXPECT_EQ(g.xposmark, 0);
  EXPECT_EQ(g.xnowuser, "before");
  EXPECT_EQ(g.rights(3, 1), "0000000000");
  EXPECT_EQ(g.xnpricemark, 1);

  const SignInResult admin = signIn(*db_, "SA", "6093");
  ASSERT_EQ(admin.outcome, SignInOutcome::Administrator);
  EXPECT_EQ(g.xnowuser, "before");  // the administrator without a row names no user
  EXPECT_EQ(g.xposmark, 0);
  EXPECT_EQ(g.xnpricemark, 1);
  EXPECT_EQ(g.xnqtymark, 1);
  // Samples the corners and some inner places of the matrix. The administrator gets a full string
  // of ones in each place, not the empty string that a missing row leaves.
  for (int pad : {1, 3, 60})
    for (int bar : {1, 13, 30}) EXPECT_EQ(g.rights(pad, bar), "1111111111");
}

// Once a user row named SA exists, it takes the place of the built-in administrator: the
// administrator password no longer works, and the rights come from the rows, so 7, 2 without a row
// stays empty.
TEST_P(SignIn, AnSARowSignsInWithItsOwnPasswordOnly) {
  addUser("SA", makePasswordVerifier("own"), 0, 1, 1, {{"07-01", "1000000000"}});
  EXPECT_EQ(signIn(*db_, "SA", "6093").message, "W密碼不符;請重新輸入");
  ASSERT_EQ(signIn(*db_, "SA", "own").outcome, SignInOutcome::SignedIn);
  EXPECT_EQ(globals().rights(7, 1), "1000000000");
  EXPECT_EQ(globals().rights(7, 2), "");
}

TEST_P(SignIn, AdministratorPasswordIsKeptOnlyAsAVerifier) {
  ASSERT_TRUE(setAdminPassword("Zebra-Pass-9", true));
  EXPECT_EQ(signIn(*db_, "SA", "6093").outcome, SignInOutcome::WrongPassword);
  EXPECT_EQ(signIn(*db_, "SA", "Zebra-Pass-9").outcome, SignInOutcome::Administrator);
  // Reads the settings file as raw text, because reading it through the program would not show
  // what really lies on disk.
  QFile f(settingsFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString file = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(file.contains("_xsapwd\tC\tpbkdf2$"));
  EXPECT_FALSE(file.contains("Zebra-Pass-9"));

  // An older settings file with the password readable: it works once and becomes a verifier.
  globals().setVariable("_xsapwd", StoredValue::ofText("old-pw"));
  EXPECT_EQ(signIn(*db_, "SA", "old-pw").outcome, SignInOutcome::Administrator);
  EXPECT_TRUE(isPasswordVerifier(globals().variable("_xsapwd")->text));
  // The second sign-in goes against the new verifier, which shows that the conversion kept the
  // same password.
  EXPECT_EQ(signIn(*db_, "SA", "old-pw").outcome, SignInOutcome::Administrator);
}

// The order of the rows matters: the first three must leave the old password in force, or the last
// could not use it. Blanks around a text are cut, so three blanks count as an empty password, and
// the last row succeeds although its two typed texts differ in their blanks.
TEST_P(SignIn, AdministratorPasswordChangesOnlyFromTheOneInForceAndTypedTwice) {
  struct Case {
    const char* current;
    const char* typed;
    const char* repeated;
    AdminPasswordChange outcome;
    const char* message;
  };
  const Case cases[] = {
      {"6092", "n3w", "n3w", AdminPasswordChange::WrongPassword, "W原密碼不符,請重新輸入"},
      {"6093", "n3w", "n3v", AdminPasswordChange::NotRepeated, "W兩次輸入的新密碼不同,請重新輸入"},
      {"6093", "   ", "", AdminPasswordChange::Blank, "W新密碼不可空白,請重新輸入"},
      {" 6093 ", " n3w pass ", "n3w pass", AdminPasswordChange::Changed, "S管理者密碼已變更"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(changeAdminPassword(c.current, c.typed, c.repeated), c.outcome);
    EXPECT_EQ(adminPasswordChangeMessage(c.outcome), c.message);
    // Signing in after each row tests the effect of the change and not just the result it reports.
    EXPECT_EQ(signIn(*db_, "SA", "6093").outcome,
              c.outcome == AdminPasswordChange::Changed ? SignInOutcome::WrongPassword : SignInOutcome::Administrator);
  }
  EXPECT_EQ(signIn(*db_, "SA", "n3w pass").outcome, SignInOutcome::Administrator);
  // Saved whole, as a verifier: the next start reads it.
  Globals g;
  ASSERT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
  ASSERT_TRUE(g.variable("_xsapwd"));
  EXPECT_TRUE(verifyPassword(g.variable("_xsapwd")->text, "n3w pass"));
  // A settings file that cannot be written keeps the password in force.
  const QString path = settingsFilePath();
  ASSERT_TRUE(QFile::remove(path));
  // A folder under the file's name makes the save fail. The change must then be dropped in memory
  // too, or the password would differ between this run and the next.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder in its place
  EXPECT_EQ(changeAdminPassword("n3w pass", "other", "other"), AdminPasswordChange::NotSaved);
  EXPECT_EQ(signIn(*db_, "SA", "n3w pass").outcome, SignInOutcome::Administrator);
  EXPECT_EQ(signIn(*db_, "SA", "other").outcome, SignInOutcome::WrongPassword);
  QDir().rmdir(path);
}

// Converts a whole user table at once, inside a transaction that the caller opens and commits.
// Rows that already hold a verifier keep it unchanged, since hashing it again would lock the user
// out. Trailing blanks from the stored field do not become part of the password.
TEST_P(SignIn, CarriedOverPasswordsBecomeVerifiersBeforeAnySignIn) {
  addUser("old", "plain  ", 0, 1, 1, {{"01-01", "1111111111"}});
  addUser("new", makePasswordVerifier("kept"), 0, 1, 1, {{"01-01", "1111111111"}});
  // Read before the conversion, as there is no other way to tell an untouched verifier from a
  // newly made one.
  const QString keptVerifier = storedLogid("psusermark", "new");
  QString err;
  ASSERT_TRUE(db_->begin());
  ASSERT_TRUE(hashReadablePasswords(*db_, db_->qualified("ST", "psusermark"),
                                    {db_->qualified("ST", "psuseritem"), db_->qualified("ST", "psuseritem2")}, &err))
      << err.toStdString();
  ASSERT_TRUE(db_->commit());
  EXPECT_TRUE(verifyPassword(storedLogid("psusermark", "old"), "plain"));
  EXPECT_EQ(storedLogid("psusermark", "new"), keptVerifier);
  EXPECT_EQ(storedLogid("psuseritem", "old"), "");
  EXPECT_EQ(signIn(*db_, "old", "plain").outcome, SignInOutcome::SignedIn);
  EXPECT_EQ(signIn(*db_, "new", "kept").outcome, SignInOutcome::SignedIn);
}

// Conversion for one user at sign-in: it happens only after the password has matched, so the wrong
// attempt first leaves the row as it was. The last sign-in uses the verifier.
TEST_P(SignIn, ReadablePasswordsOfOlderDataBecomeVerifiers) {
  addUser("old", "plain", 0, 1, 1, {{"01-01", "1111111111"}});
  EXPECT_EQ(signIn(*db_, "old", "plainx").outcome, SignInOutcome::WrongPassword);
  EXPECT_EQ(storedLogid("psusermark", "old"), "plain");  // a refusal writes nothing
  ASSERT_EQ(signIn(*db_, "old", "plain").outcome, SignInOutcome::SignedIn);
  const QString v = storedLogid("psusermark", "old");
  EXPECT_TRUE(isPasswordVerifier(v));
  EXPECT_EQ(storedLogid("psuseritem", "old"), "") << "no copy of the old password stays in the rights rows";
  EXPECT_EQ(signIn(*db_, "old", "plain").outcome, SignInOutcome::SignedIn);
}

TEST_P(SignIn, SetUserPasswordWritesTheVerifierToTheUserAndEmptiesItsRightsRows) {
  addUser("amy", makePasswordVerifier("secret"), 0, 1, 1, {{"01-01", "1111111111"}, {"01-02", "1111111111"}});
  QString err;
  // An unknown account is reported as a failure, so a caller must check the result.
  EXPECT_FALSE(setUserPassword(*db_, "nobody", "x", &err));
  ASSERT_TRUE(setUserPassword(*db_, "amy", "n3w pass  ", &err)) << err.toStdString();
  const QString v = storedLogid("psusermark", "amy");
  EXPECT_TRUE(verifyPassword(v, "n3w pass"));  // trailing blanks do not count
  // Both rights rows must be emptied, hence the count of 2.
  EXPECT_EQ(
      db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE logid = ''").arg(db_->qualified("ST", "psuseritem")))
          .toInt(),
      2);
  EXPECT_EQ(signIn(*db_, "amy", "secret").outcome, SignInOutcome::WrongPassword);
  EXPECT_EQ(signIn(*db_, "amy", " n3w pass ").outcome, SignInOutcome::SignedIn);
  // A password that begins with a blank never matches: the typed one is trimmed.
  ASSERT_TRUE(setUserPassword(*db_, "amy", " lead"));
  EXPECT_EQ(signIn(*db_, "amy", " lead").outcome, SignInOutcome::WrongPassword);
}

TEST_P(SignIn, LoginFormStaysOpenOnRefusalAndOnlyItsButtonAbandons) {
  addUser("amy", makePasswordVerifier("secret"), 0, 1, 1, {{"01-01", "1111111111"}});
  LoginDialog d(*db_);
  EXPECT_TRUE(d.windowTitle().startsWith("系統登入處理          ["));
  EXPECT_EQ(d.passwordBox()->echoMode(), QLineEdit::Password);
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("login"));
  d.accountBox()->setText("amy");
  d.passwordBox()->setText("bad");
  d.enter();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.accountBox()->text(), "amy");  // the typed texts stay
  // The leading "W" of the sign-in message is not shown; it selects the warning window, whose
  // title appears before the bar.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "警示視窗|密碼不符;請重新輸入");
  // Escape calls reject, which the form ignores while it waits for a sign-in; abandon is the way
  // out, tried with the second form.
  d.reject();  // Escape
  EXPECT_TRUE(d.isVisible());
  d.passwordBox()->setText("secret");
  d.enter();
  EXPECT_EQ(d.result(), QDialog::Accepted);

  LoginDialog again(*db_);
  // Queued before exec, which blocks; the timer fires inside its event loop and ends it.
  QTimer::singleShot(0, &again, [&again] { again.abandon(); });
  EXPECT_EQ(again.exec(), QDialog::Rejected);
}

// Without the windows handed over (a program that never installed them) nobody is signed in,
// no machine number is taken and the console ends as unattended; the number typed is kept
// trimmed and cut to its width.
TEST_P(SignIn, WithoutTheFramesWindowsNothingSignsInOrIsTaken) {
  addUser("amy", makePasswordVerifier("secret"), 0, 1, 1, {{"01-01", "1111111111"}});
  // A copy of the program-wide set, put back below so that later tests find the windows again. The
  // checks between use EXPECT, which goes on after a failure, so the set is restored even then.
  const FrameDialogs installed = frameDialogs();
  setFrameDialogs({});
  EXPECT_FALSE(getpass(*db_));
  EXPECT_TRUE(askMachineNumber().isEmpty());
  EXPECT_EQ(zqtool(), ConsoleEnd::Abandoned);
  setFrameDialogs(installed);
  EXPECT_TRUE(globals().xnowuser.trimmed().isEmpty());
  EXPECT_EQ(machineNumberText("  P03  "), "P03");
  // The width counts bytes, not characters: at two bytes each, five of the six characters fit.
  EXPECT_EQ(machineNumberText(QString(6, QChar(0x6AC3))), QString(5, QChar(0x6AC3)));  // 10 Big5 bytes
}

// Adds the backend's name to the test name, so a failure tells which database it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, SignIn, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
