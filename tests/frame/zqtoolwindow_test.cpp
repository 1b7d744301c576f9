// The maintenance console driven by its keys: the start-up with the marker file, the
// administrator password, the flag-string editor, the variable setter and what it refuses,
// the command runner, the temporary folder, the page-range switch and the connection test.
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

#include "forms/framedialogs/zqtoolwindow.h"
#include "frame/data/changelog.h"
#include "frame/data/sqlchannel.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/startup/login.h"
#include "frame/startup/startup.h"
#include "frametest.h"
#include "platform/text/big5.h"
#include "support/fitcheck.h"
#include "support/testdb.h"

using namespace sp::frame;
using sp::forms::setConsoleDriver;
using sp::forms::ZqToolWindow;
using Stage = ZqToolWindow::Stage;

namespace {

// Runs the maintenance console from a scripted set of keys and checks what it leaves behind. A
// test hands its script to run(), or to setConsoleDriver when StartUp opens the console, and the
// call returns once the console has ended. The keys go to whichever entry is current, the first
// being the password. Results are read from four sides: the way the console ended, the messages in
// shown, the settings read back from the file and the rows of the change log.
const QString kPassword = "4321";

// Keys into the entry that takes them now; a Chinese character comes as a key with its text.
void type(ZqToolWindow& w, const QString& keys) {
  // The current entry is asked for again at each character, because one key can finish a stage and
  // move the input elsewhere.
  for (QChar c : keys) {
    QWidget* target = w.currentEntry();
    if (c.unicode() < 128) {
      QTest::keyClick(target, c.toLatin1());
    } else {
      // QTest::keyClick takes a Latin-1 character, so a wider one is sent as a hand-made key press
      // that carries its text.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(target, &press);
    }
  }
}
void enter(ZqToolWindow& w) { QTest::keyClick(w.currentEntry(), Qt::Key_Return); }
// Works only while the console is at its password stage. Afterwards the option list takes the
// keys.
void signIn(ZqToolWindow& w) {
  type(w, kPassword);
  enter(w);
}

// Gives each test a console that can be signed in to: flag strings filled, an administrator
// password set and an empty SQLite database as the program's connection for the change log.
class Console : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Set before setAdminPassword, so the password is stored under this count. TearDown puts the
    // default back for other tests.
    setPasswordIterations(500);
    fillFlagStrings(globals());
    setmark(104, 1, "1");
    globals().xtitle = "好吃餐廳";
    globals().xtemppath = QDir(folder()).filePath("temp/");
    ASSERT_TRUE(setAdminPassword(kPassword, true));
    // Kept so that tests can show the stored password text was left as it was.
    verifier = globals().variable("_xsapwd")->text;
    data = std::make_unique<sp::test::TestDatabase>(sp::test::Backend::SQLite);
    setDatabase(data->connect());
    ASSERT_TRUE(database());
  }
  void TearDown() override {
    // Drops the driver first, because its lambda may refer to locals of the test that has just
    // ended. Open channels and the program's connection go next, and the database they may use is
    // destroyed after them.
    setConsoleDriver({});
    sqldisconnectAll();
    setDatabase(nullptr);
    data.reset();
    setPasswordIterations(kDefaultPasswordIterations);
    FrameTest::TearDown();
  }

  // Blocks in zqtool() until the console ends, so a script may capture the test's locals by
  // reference.
  ConsoleEnd run(std::function<void(ZqToolWindow&)> keys) {
    setConsoleDriver(std::move(keys));
    return zqtool();
  }

  // Reads the file into a fresh Globals, so a value changed only in memory does not pass as saved.
  // EXPECT is used because an ASSERT cannot leave a function that returns a value.
  Globals saved() {
    Globals g;
    EXPECT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
    return g;
  }

  // Every change-log row, its texts joined.
  QStringList logRows() {
    QList<QVariantList> rows;
    auto* d = database();
    // Without the table nothing has been logged, which counts as no rows.
    if (!d->tableExists("ST", "syszqlog")) return {};
    // Sorted by row number, so an index into the result follows the order of writing. An empty
    // tradeno leaves two bars side by side, as in "參數設定管理系統||設定參數0|031|0->2".
    d->select("SELECT sysname, tradeno, cmdname, okmark, transnote FROM " + d->qualified("ST", "syszqlog") +
                  " ORDER BY \"_rowid\"",
              {}, &rows);
    QStringList out;
    for (const QVariantList& r : rows) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString().trimmed();
      out << cells.join('|');
    }
    return out;
  }

  QString verifier;
  std::unique_ptr<sp::test::TestDatabase> data;
};

}  // namespace

TEST_F(Console, MarkerRunsTheConsoleInsteadOfTheProgram) {
  QFile marker(consoleMarkerPath());
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  // Connection and globals are emptied so that StartUp has to bring its own. The sign-in below
  // then works only with the password restored from the settings file.
  setDatabase(nullptr);
  globals() = Globals{};

  QString screen;
  setConsoleDriver([&](ZqToolWindow& w) {
    EXPECT_EQ(w.windowTitle(), "參數設定管理系統");
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("zqtool"));
    signIn(w);
    // Copied while the window exists, since the next key ends the console.
    screen = w.screenText();
    type(w, "0");
  });
  {
    StartUp run(StartOptions{folder(), {}});
    EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
    EXPECT_FALSE(run.mainWindow());
    EXPECT_FALSE(run.menu());
  }
  // A run that was signed in and finished uses up the marker, so the next start is a normal one.
  EXPECT_FALSE(QFile::exists(consoleMarkerPath()));
  for (const char* s : {"[1].設定參數", "[9].設定參數9", "[A].設定參數0", "[B].設定變數", "[C].執行指令",
                        "[D].管理端設定", "[E].工作站端設定", "[G].暫存路徑", "[J ].Sql通道測試", "[K].選擇頁數",
                        "[0 ].結束作業", "功能選擇<0->K>:0", "系統日期:", "   時間:"})
    EXPECT_TRUE(screen.contains(QString::fromUtf8(s))) << s;

  // Without the marker the program starts as usual.
  setConsoleDriver([](ZqToolWindow&) { ADD_FAILURE() << "console without marker"; });
  StartUp again(StartOptions{folder(), {}});
  EXPECT_EQ(again.start(), StartUp::Outcome::Running);
}

TEST_F(Console, UnattendedOrRefusedRunsKeepTheMarker) {
  QFile marker(consoleMarkerPath());
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  setDatabase(nullptr);
  globals() = Globals{};
  // The first pass types nothing and the second uses up the password tries. The marker is created
  // once, before the loop, so the second pass also relies on the first having kept it.
  for (bool typing : {false, true}) {
    SCOPED_TRACE(typing);
    shown.clear();
    setConsoleDriver([typing](ZqToolWindow& w) {
      if (!typing) return;  // nobody there: the console must not wait
      for (int i = 0; i < kConsolePasswordTries; ++i) {
        type(w, "6093");
        enter(w);
      }
    });
    StartUp run(StartOptions{folder(), {}});
    EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
    EXPECT_TRUE(QFile::exists(consoleMarkerPath()));
    // Only the pass that typed passwords may report three failures. The unattended one ends
    // without that message.
    EXPECT_EQ(shown.contains("訊息視窗|密碼錯誤三次,結束作業"), typing);
  }
}

TEST_F(Console, WrongPasswordThreeTimesEndsWithoutShowingOrLoggingIt) {
  QStringList screens;
  const ConsoleEnd how = run([&](ZqToolWindow& w) {
    // Two wrong tries keep the console at the password stage. The third, below, ends it, so no
    // stage is checked after that one.
    for (int i = 0; i < 2; ++i) {
      type(w, "s3cr3t-guess");
      screens << w.screenText();
      enter(w);
      EXPECT_EQ(w.stage(), Stage::Password);
    }
    type(w, "s3cr3t-guess");
    enter(w);
  });
  EXPECT_EQ(how, ConsoleEnd::Refused);
  EXPECT_EQ(shown.count("訊息視窗|密碼不符,請重新輸入"), 2);
  EXPECT_EQ(shown.last(), "訊息視窗|密碼錯誤三次,結束作業");
  const QStringList log = logRows();
  ASSERT_EQ(log.size(), 3);
  EXPECT_EQ(log[0], "參數設定管理系統||管理者密碼|密碼錯|");
  EXPECT_EQ(log[2], "參數設定管理系統||管理者密碼|密碼錯EXIT|");
  // Searches the screens, the log and the messages for the first part of the guess, so a partly
  // shown password is caught as well.
  for (const QString& s : screens + log + shown) EXPECT_FALSE(s.contains("s3cr3t")) << s.toStdString();
  EXPECT_EQ(saved().variable("_xsapwd")->text, verifier);
}

TEST_F(Console, FlagEditorChangesOnePositionOfTheTenthString) {
  // Copied before the edit, to build the expected string from it later.
  const QString before = globals().xsysmark0;
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    // An option key acts at once, without Enter.
    type(w, "A");
    EXPECT_EQ(w.stage(), Stage::FlagPosition);
    EXPECT_EQ(w.promptText(), "輸入參數<1-400>:");
    EXPECT_EQ(w.currentEntry()->text(), "1");
    // Typing replaces the offered "1": the position taken is 31 and not 131, and the log writes it
    // as 031.
    type(w, "31");
    enter(w);
    EXPECT_EQ(w.promptText(), "改為:");
    EXPECT_EQ(w.currentEntry()->text(), "0");
    type(w, "中");  // two bytes: refused, the entry waits
    EXPECT_EQ(w.stage(), Stage::FlagChar);
    // A single one-byte character is taken without Enter and leads straight back to the option
    // list.
    type(w, "2");
    EXPECT_EQ(w.stage(), Stage::Menu);
    EXPECT_EQ(w.choiceEntry()->text(), "0");
    // Enter keeps the character shown.
    type(w, "1");
    // 400 is the last position the prompt allows. The first Enter takes the position, the second
    // keeps the character offered for it, and the log then shows only the arrow because there is
    // no visible character on either side.
    type(w, "400");
    enter(w);
    enter(w);
    type(w, "0");
  });
  EXPECT_EQ(how, ConsoleEnd::Finished);
  EXPECT_EQ(shown.count("訊息視窗|參數設定完成"), 2);
  const Globals g = saved();
  EXPECT_EQ(sp::text::big5Mid(g.xsysmark0, 31, 1), "2");
  QString want = before;
  // Positions count from 1 and QString indexes from 0, so position 31 is index 30.
  want[30] = '2';
  EXPECT_EQ(g.xsysmark0, want);  // the rest and the length as they were
  EXPECT_EQ(g.xsysmark, globals().xsysmark);
  const QStringList log = logRows();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0], "參數設定管理系統||設定參數0|031|0->2");
  EXPECT_EQ(log[1], "參數設定管理系統||設定參數|400|->");

  // The rules refuse what the entries cannot give.
  shown.clear();
  // Called directly, past the limits of the entries: a position above 400, one below 1, a two-byte
  // character and a control character. Each is refused by the return value alone, without a
  // message.
  EXPECT_FALSE(consoleSetFlag(0, 401, '2'));
  EXPECT_FALSE(consoleSetFlag(0, 0, '2'));
  EXPECT_FALSE(consoleSetFlag(0, 31, QChar(0x4e2d)));
  EXPECT_FALSE(consoleSetFlag(1, 31, '\t'));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Console, LowerCaseKeysAndTheVariableSetter) {
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    type(w, "b");
    EXPECT_EQ(w.stage(), Stage::VariableName);
    EXPECT_EQ(w.promptText(), "輸入變數名稱:");
    // Names match in either case. The prompt repeats the name as typed, while the log below holds
    // it in lower case.
    type(w, "_XTITLE");
    enter(w);
    EXPECT_EQ(w.promptText(), "_XTITLE改為:");
    // The value is offered padded: 4 characters and 36 blanks make 40. The blanks around the new
    // value are gone once it is saved.
    EXPECT_EQ(w.currentEntry()->text(), "好吃餐廳" + QString(36, ' '));
    w.currentEntry()->clear();
    type(w, "  新好吃餐廳 ");
    enter(w);
    // A number stays a number.
    type(w, "b");
    type(w, "_xformrgb");
    enter(w);
    EXPECT_EQ(w.currentEntry()->text(), "0");
    w.currentEntry()->clear();
    // Text for a numeric variable is refused with a message and the console returns to the option
    // list, so the next "b" starts the setter again.
    type(w, "abc");
    enter(w);
    type(w, "b");
    type(w, "_xformrgb");
    enter(w);
    w.currentEntry()->clear();
    type(w, "255");
    enter(w);
    type(w, "k");  // lower-case k: the page-range prompt
    EXPECT_EQ(w.choiceEntry()->text(), "K");
    // This key answers the page prompt and is not taken as an option: the console goes back to the
    // list with D shown, and position 78 of the saved flag string is "1".
    type(w, "d");
    EXPECT_EQ(w.stage(), Stage::Menu);
    EXPECT_EQ(w.choiceEntry()->text(), "D");
    type(w, "0");
  });
  EXPECT_EQ(how, ConsoleEnd::Finished);
  EXPECT_EQ(shown, QStringList({"訊息視窗|變數設定完成", "訊息視窗|變數值不正確:abc", "訊息視窗|變數設定完成",
                                "訊息視窗|頁數選擇設定完成"}));
  const Globals g = saved();
  EXPECT_EQ(g.xtitle, "新好吃餐廳");
  EXPECT_EQ(g.xformrgb, 255);
  EXPECT_EQ(sp::text::big5Mid(g.xsysmark, 78, 1), "1");
  EXPECT_EQ(logRows().first(), "參數設定管理系統||設定變數|_xtitle|新好吃餐廳");
}

TEST_F(Console, VariableSetterReachesOnlyWhatTheSettingsFileKeeps) {
  // Kept in extras and not as a field of Globals, to show that the setter reaches such values too.
  globals().extras.insert("_xshopnote", StoredValue::ofText("a"));
  setmark(3, 1, "1");
  // Position 450 lies beyond the first 400, so a setter that cut the string there would lose this
  // mark.
  setnmark("2", 450, 1, "9");
  ASSERT_TRUE(saveSettings());
  // Taken after the marks are set, as the strings that must come back unchanged.
  const QString first = globals().xsysmark, second = globals().xsysmark2;
  // The password variable is listed in both cases, because a name that matches in any case must
  // also be refused in any case. The last name belongs to no variable.
  const QStringList refused{"_xur",           "_xnowuser", "_xnowpwd", "_xsapwd",   "_XSAPWD",
                            "_xconnectionid", "_xtoday",   "_xschno",  "nosuchname"};
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    for (const QString& name : refused) {
      type(w, "B");
      type(w, name);
      enter(w);
      // A refused name returns to the option list at once, without asking for a value.
      EXPECT_EQ(w.stage(), Stage::Menu) << name.toStdString();
    }
    // A kept value of another part of the program, and the channel's driver.
    type(w, "B");
    type(w, "_xshopnote");
    enter(w);
    w.currentEntry()->clear();
    type(w, "b");
    enter(w);
    type(w, "B");
    type(w, "_xsqldriver");
    enter(w);
    w.currentEntry()->clear();
    type(w, "QODBC");
    enter(w);
    // A flag string taken whole and given back unchanged keeps every position.
    for (const char* name : {"_xsysmark", "_xsysmark2"}) {
      type(w, "B");
      type(w, name);
      // The first Enter takes the name, the second gives back the value exactly as offered.
      enter(w);
      enter(w);
    }
    // An empty name ends the console without a save.
    type(w, "B");
    enter(w);
  });
  EXPECT_EQ(how, ConsoleEnd::Finished);
  for (const QString& name : refused)
    EXPECT_TRUE(shown.contains("訊息視窗|此變數不可由本功能設定:" + name)) << name.toStdString();
  const Globals g = saved();
  EXPECT_EQ(g.variable("_xsapwd")->text, verifier);
  EXPECT_EQ(g.variable("_xshopnote")->text, "b");
  EXPECT_EQ(g.variable("_xsqldriver")->text, "QODBC");
  EXPECT_EQ(g.xsysmark, first);
  EXPECT_EQ(g.xsysmark2, second);
  // The setter refuses these names itself, so the rule does not depend on the prompt.
  EXPECT_FALSE(consoleSetVariable("_xsapwd", "1"));
  EXPECT_FALSE(consoleSetVariable("_xnowpwd", "1"));
  EXPECT_TRUE(globals().xnowpwd.isEmpty());
}

TEST_F(Console, CommandRunnerRunsRegisteredCommandsOnly) {
  QList<QStringList> calls;
  // Registered as "Ping" and run as "ping", so command names match in either case. The lambda
  // holds a reference to calls and is unregistered below before calls goes away.
  registerConsoleCommand("Ping", "測試", [&](const QStringList& args) {
    calls << args;
    return QString();
  });
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    type(w, "c");
    EXPECT_EQ(w.promptText(), "指令:");
    EXPECT_TRUE(w.currentEntry()->text().isEmpty());
    // The first word names the command and the rest become its arguments, here "a" and "b".
    type(w, "ping a b");
    enter(w);
    EXPECT_EQ(w.currentEntry()->text(), "ping a b");  // the same line again, ready to run
    enter(w);
    w.currentEntry()->clear();
    type(w, "cmd /c del *.*");
    enter(w);
    w.currentEntry()->clear();
    // The line is split at blanks only, so "ping;rm" is one unknown name and the registered ping
    // does not run.
    type(w, "ping;rm -rf /");
    enter(w);
    w.currentEntry()->clear();
    enter(w);  // empty: back to the option list, the key shown
    EXPECT_EQ(w.stage(), Stage::Menu);
    EXPECT_EQ(w.choiceEntry()->text(), "C");
    type(w, "C");
    EXPECT_EQ(w.currentEntry()->text(), "ping;rm -rf /");  // the last line, selected
    // It replaces the selected line and runs as a command named 0, where the same key in the
    // option list would end the console.
    type(w, "0");                                          // typed into the command line
    enter(w);
    w.currentEntry()->clear();
    enter(w);
    type(w, "0");
  });
  unregisterConsoleCommand("ping");
  EXPECT_EQ(how, ConsoleEnd::Finished);
  EXPECT_EQ(calls, QList<QStringList>({{"a", "b"}, {"a", "b"}}));
  EXPECT_TRUE(shown.contains("訊息視窗|無此指令:cmd(help 列出可執行的指令)"));
  EXPECT_TRUE(shown.contains("訊息視窗|無此指令:ping;rm(help 列出可執行的指令)"));
  EXPECT_TRUE(shown.contains("訊息視窗|無此指令:0(help 列出可執行的指令)"));
  // The log keeps the command's name and the whole line typed, once for each of the two runs.
  EXPECT_EQ(logRows().count("參數設定管理系統||執行指令|ping|ping a b"), 2);
  EXPECT_TRUE(consoleCommandNames().contains("help"));
}

TEST_F(Console, TemporaryFolderAndConnectionTest) {
  QTcpServer s;
  // Port 0 asks the system for a free port. Closing the listener afterwards leaves an address
  // where no one answers, so the connection test fails for a known reason.
  ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
  const QString server = "127.0.0.1," + QString::number(s.serverPort());
  s.close();
  QString pwdScreen;
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    type(w, "G");
    EXPECT_EQ(w.promptText(), "暫存檔案路徑改為:");
    EXPECT_EQ(w.currentEntry()->text().trimmed(), globals().xtemppath);
    w.currentEntry()->clear();
    type(w, " /srv/pos/tmp/ ");
    enter(w);
    type(w, "J");
    EXPECT_EQ(w.stage(), Stage::Sql);
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("zqtool-sql"));
    type(w, server);
    enter(w);
    EXPECT_EQ(w.currentEntry()->text(), "ZQERP");
    // Enter accepts the database name on offer.
    enter(w);
    type(w, "sa");
    enter(w);
    type(w, "Pa;ss");
    pwdScreen = w.screenText();
    EXPECT_EQ(w.currentEntry()->echoMode(), QLineEdit::Password);
    enter(w);
    EXPECT_EQ(w.stage(), Stage::Menu);
    // An empty server name ends the console.
    type(w, "J");
    // Four Enters pass the server, database, user and password entries. The empty server name ends
    // the console only after the last of them.
    enter(w);
    enter(w);
    enter(w);
    enter(w);
  });
  EXPECT_EQ(how, ConsoleEnd::Finished);
  EXPECT_EQ(saved().xtemppath, "/srv/pos/tmp/");
  EXPECT_TRUE(shown.contains("訊息視窗|暫存檔路徑設定完成"));
  EXPECT_TRUE(shown.contains("|連結登入SQL SERVER 中..........."));
  EXPECT_TRUE(shown.contains("訊息視窗|通道無法建立,測試失敗"));
  // A failed test leaves a negative connection number. A working channel has a positive one.
  EXPECT_LT(globals().xconnectionid, 0);
  // One star for each of the five characters of the password.
  EXPECT_TRUE(pwdScreen.contains("Pwd:*****"));
  const QStringList log = logRows();
  // The log names the result and the server. The loop below checks that the password is in neither
  // the log, the messages nor the screen.
  EXPECT_TRUE(log.contains("參數設定管理系統||Sql通道測試|失敗|" + server));
  for (const QString& t : log + shown + QStringList{pwdScreen}) EXPECT_FALSE(t.contains("Pa;ss")) << t.toStdString();
}

TEST_F(Console, ConnectionTestReachesTheServer) {
  if (!sp::test::postgresAvailable()) GTEST_SKIP() << "no test PostgreSQL server";
  QString host, db, user;
  int port = 0;
  for (const QString& part : qEnvironmentVariable("STOREPOS_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
    // Splits at the first equals sign, so "dbname=shop" gives the key dbname and the value shop,
    // and a value may itself contain an equals sign.
    const QString k = part.section('=', 0, 0), v = part.section('=', 1);
    if (k == "host") host = v;
    else if (k == "port") port = v.toInt();
    else if (k == "dbname") db = v;
    else if (k == "user") user = v;
  }
  ConsoleEnd how = run([&](ZqToolWindow& w) {
    signIn(w);
    type(w, "j");
    type(w, host + "," + QString::number(port));
    enter(w);
    // The offered database name is cleared first, so that only the test server's own name is left
    // in the entry.
    w.currentEntry()->clear();
    type(w, db);
    enter(w);
    type(w, user);
    enter(w);
    // Passes the password entry empty, so the server must accept this user without one.
    enter(w);
    type(w, "0");
  });
  EXPECT_EQ(how, ConsoleEnd::Finished);
  EXPECT_TRUE(shown.contains("訊息視窗|通道測試成功"));
  EXPECT_GT(globals().xconnectionid, 0);
  // The channel stays open after the console has ended. TearDown closes it through
  // sqldisconnectAll.
  EXPECT_TRUE(sqlconnected(globals().xconnectionid));
}
