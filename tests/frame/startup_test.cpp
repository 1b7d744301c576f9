// The start program over a real program folder: first start, the data-version step, the
// change-log rows of the run, the login and shift login, and the helpers it is built from.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "forms/framedialogs/logindialog.h"
#include "frame/data/workspace.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/mainwindow.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/login.h"
#include "frame/startup/startup.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "screentest.h"

using namespace sp::frame;
using sp::forms::LoginDialog;
namespace db = sp::db;

namespace {

// Kept as a QString because the tests compare it with the stored xoldverno and join it into
// expected message texts.
const QString kVersion = QString::fromLatin1(kProgramVersion);
// Title and text joined by a bar, the form in which the messages stand in `shown`. A list's
// contains() compares whole entries, so the wording has to match to the last character.
const QString kQuestion = "選擇視窗|請確認已先作備份及所有使用者已離線,是否繼續";

// Fixture for starts in a program folder of their own. Messages collect in `shown` and questions
// get `answer`, so a test sets the answer before start() and clears `shown` between two runs it
// wants to tell apart.
class Start : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    answer = kMsgYes;
    // Fewer rounds keep the password work of the sign-in tests short. The count outlives the test,
    // which is why TearDown puts the default back.
    setPasswordIterations(500);
    // The flags are addressed by position, so the strings get their full width before saveFlags
    // sets single places such as 40 or 104.
    globals().xsysmark = QString(500, QLatin1Char(' '));
    fillFlagStrings(globals());
  }
  void TearDown() override {
    setPasswordIterations(kDefaultPasswordIterations);
    FrameTest::TearDown();
  }

  // Settings of the installation, written before the start reads them.
  void saveFlags(std::initializer_list<std::pair<int, const char*>> flags, const QString& oldVersion = {}) {
    // Changes whatever globals() holds at the time and writes that to the settings file;
    // `oldVersion` replaces the stored version on each call, so leaving it out stores an empty
    // one.
    Globals& g = globals();
    // The blanks inside and at the end are deliberate input: the window caption is expected to
    // show the name without them.
    g.xtitle = "好吃 餐廳 ";
    g.xoldverno = oldVersion;
    for (const auto& [pos, v] : flags) ASSERT_TRUE(setmark(pos, 1, v));
    ASSERT_TRUE(saveSettings());
    // Emptied so that the start has to take the values from the file and cannot find them left
    // over in memory.
    globals() = Globals{};
  }

  // An installation whose data are built and at the program's version.
  void prepareData(std::initializer_list<std::pair<int, const char*>> flags) {
    QString err;
    // 0 means that something was built. A folder with nothing left to build gives 2 and fails
    // here, so a test that prepares twice has to remove the data first.
    ASSERT_EQ(createDataFolder(QDir(folder()).filePath("data"), {}, &err), 0) << err.toStdString();
    // With the program's own version stored and all databases built, the start has no reason to
    // put the update question.
    saveFlags(flags, kVersion);
  }

  // A connection of the test's own, beside the one the start opens. It also serves before any data
  // exist, when a test builds ST alone. The error text is dropped, so callers check the pointer.
  std::unique_ptr<db::Database> openData() {
    db::ConnectionSettings s;
    s.dataDir = QDir(folder()).filePath("data");
    QString err;
    return db::Database::open(s, &err);
  }

  // Answers the login form once it shows.
  void answerLogin(const QString& account, const QString& password, bool abandon = false) {
    // Queued before start(), because start() does not return while the form waits for input. The
    // lambda copies its arguments, as this function has ended by the time it runs. It fires once:
    // if no login form is visible at that moment, the test fails.
    QTimer::singleShot(0, [=] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<LoginDialog*>(w);
        if (!d || !d->isVisible()) continue;
        if (abandon) {
          d->abandon();
        } else {
          d->accountBox()->setText(account);
          d->passwordBox()->setText(password);
          d->enter();
        }
        return;
      }
      ADD_FAILURE() << "no login form";
    });
  }

  // Counts the log rows of one event. The log table does not exist until logging has been on, so
  // its absence counts as no rows and is not an error.
  int logRows(db::Database& d, const QString& event) {
    if (!d.tableExists("ST", "syszqlog")) return 0;
    return d
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sysname = ? AND cmdname = 'TIREL'")
                    .arg(d.qualified("ST", "syszqlog")),
                {event})
        .toInt();
  }

  StartOptions options() const { return StartOptions{folder(), {}}; }

  // The messages a user answers (the status lines left out), as "title|text".
  QStringList answered() const {
    // Keeps the order of `shown`, so the first entry is the first message the user had to answer.
    // Comparing the whole list also proves that no other such message came.
    QStringList out;
    for (const QString& m : shown)
      if (m.startsWith("訊息視窗|") || m.startsWith("警示視窗|") || m.startsWith("選擇視窗|")) out << m;
    return out;
  }
  // `newFolder` stands for a folder that had no settings file: the message then adds that the
  // settings are defaults. After saveFlags the file exists and the short form is expected.
  QString newStoreMessage(bool newFolder) const {
    return "訊息視窗|已建立新門市資料庫:" + QDir::toNativeSeparators(QDir(folder()).filePath("data")) +
           (newFolder ? "\n系統參數為預設值,請於 系統維護 > 系統參數設定 輸入門市資料" : "");
  }
};

}  // namespace

// A new program folder: the settings file that is not there yet, the store that was made and no
// question, in one message; the next start says nothing.
TEST_F(Start, NewProgramFolderSaysOnceThatANewStoreWasMade) {
  {
    // The block ends this run before the second one starts on the same folder.
    StartUp run(options());
    ASSERT_EQ(run.start(), StartUp::Outcome::Running);
    EXPECT_EQ(answered(), QStringList{newStoreMessage(true)});
    EXPECT_TRUE(databasesWithoutTables(*database()).isEmpty());
  }
  shown.clear();
  StartUp again(options());
  ASSERT_EQ(again.start(), StartUp::Outcome::Running);
  EXPECT_TRUE(answered().isEmpty()) << answered().join('\n').toStdString();
}

TEST_F(Start, FirstStartBuildsTheDatabasesAndShowsTheCaption) {
  // Settings exist but no data do, and the stored version is empty: still a new store, so no
  // update question is due.
  saveFlags({});
  {
    StartUp run(options());
    ASSERT_EQ(run.start(), StartUp::Outcome::Running);
    // A new store: nothing to back up, nothing to ask, one message.
    EXPECT_EQ(answered(), QStringList{newStoreMessage(false)});
    ASSERT_TRUE(database());
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("data/ST")));
    EXPECT_FALSE(databaseIsEmpty(*database()));
    EXPECT_TRUE(database()->tableExists("ST", "outp"));
    EXPECT_TRUE(database()->tableExists("CK", "checkin"));
    EXPECT_TRUE(database()->tableExists("GA", "case"));
    EXPECT_TRUE(database()->tableExists("TAX", "recpseq"));
    EXPECT_TRUE(database()->tableExists("TAX", "recplog"));
    EXPECT_TRUE(databasesWithoutTables(*database()).isEmpty());
    for (const char* f : {"upd", "bak", "jpg", "prg"}) EXPECT_TRUE(QDir(folder()).exists(f)) << f;

    MainWindow* w = run.mainWindow();
    ASSERT_TRUE(w);
    // The title saved with blanks as "好吃 餐廳 " appears here as 好吃餐廳.
    EXPECT_EQ(w->windowTitle(), "門市點餐管理系統 公司名稱:好吃餐廳   軟體版本:V" + kVersion);
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->close());  // only the exit bar and the exit zone end the run
    EXPECT_EQ(w->menuBar()->actions().size(), 7);
    ASSERT_TRUE(run.frontMenu());
    EXPECT_TRUE(run.frontMenu()->isVisible());
    EXPECT_TRUE(run.signedIn());
    EXPECT_EQ(globals().xlogin_time.size(), 8);

    // The window is still used below, so shutdown() has to leave it alive while it closes the
    // database, clears the caption and lets close() succeed, which was refused before.
    run.shutdown();
    EXPECT_FALSE(database());
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_TRUE(w->close());
  }
  // The version and only a verifier of the administrator password were saved.
  Globals g;
  // Read into a separate object, so the checks concern what reached the file and not what the run
  // left in memory.
  ASSERT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
  EXPECT_EQ(g.xoldverno, kVersion);
  EXPECT_TRUE(isPasswordVerifier(g.variable("_xsapwd")->text));

  // The next start finds the data up to date.
  shown.clear();
  // The stored version now equals the program's and every database has tables, so neither reason
  // for the question is left.
  StartUp again(options());
  ASSERT_EQ(again.start(), StartUp::Outcome::Running);
  EXPECT_FALSE(shown.contains(kQuestion));
}

TEST_F(Start, DataWithoutTheCompanionDatabasesGetThemAndKeepTheirRows) {
  {
    auto d = openData();
    ASSERT_TRUE(d);
    QString err;
    // Builds ST alone, which leaves CK, GA and TAX without tables. The customer row makes it data
    // that must survive the completion.
    ASSERT_TRUE(sp::schema::_indexst(*d, {}, &err)) << err.toStdString();
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (\"ctmno\") VALUES ('C1')").arg(d->qualified("ST", "ctm"))));
  }
  // The version is already current, so the question expected below can come only from the
  // databases without tables.
  saveFlags({}, kVersion);
  StartUp run(options());
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  EXPECT_TRUE(shown.contains(kQuestion));
  EXPECT_TRUE(database()->tableExists("CK", "account"));
  EXPECT_TRUE(database()->tableExists("GA", "dept"));
  EXPECT_TRUE(database()->tableExists("TAX", "rphitem"));
  EXPECT_EQ(
      database()->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(database()->qualified("ST", "ctm"))).toInt(), 1);
}

TEST_F(Start, RefusedUpdateEndsAndAsksAgainNextTime) {
  {
    // Data of a store from before CK, GA and TAX: the question is due.
    auto d = openData();
    ASSERT_TRUE(d);
    QString err;
    ASSERT_TRUE(sp::schema::_indexst(*d, {}, &err)) << err.toStdString();
  }
  saveFlags({});
  // Set before start(), which puts the question while it runs.
  answer = kMsgNo;
  StartUp run(options());
  EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
  EXPECT_TRUE(shown.contains(kQuestion));
  EXPECT_TRUE(shown.contains("訊息視窗|請重新確認後再執行本系統!"));
  // The connection is still open after a refused start, so the test can see that nothing was
  // built. It is given up at shutdown() below.
  EXPECT_FALSE(database()->tableExists("CK", "account"));
  EXPECT_FALSE(run.menu());
  run.shutdown();
  Globals g;
  ASSERT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
  // A stored version would make the refused step look done; left empty, it keeps the question due
  // at the next start.
  EXPECT_TRUE(g.xoldverno.isEmpty());
}

TEST_F(Start, EarlyVersionCheckAsksBeforeTheWindowAndOnlyOnce) {
  {
    auto d = openData();
    ASSERT_TRUE(d);
    QString err;
    ASSERT_TRUE(sp::schema::_indexst(*d, {}, &err)) << err.toStdString();
  }
  // With flag 105 at "0" the question is expected while there is no main window yet. The version
  // is current, so the databases without tables are what is asked about.
  saveFlags({{105, "0"}}, kVersion);
  // The sink is set up before the StartUp object exists, so it reaches the run through this
  // pointer, which has to be filled before start().
  StartUp* current = nullptr;
  int asked = 0;
  // Starts as true so that the test cannot pass by the question never being put.
  bool windowAtQuestion = true;
  // Takes the place of the fixture's recording for this test: it agrees to yes/no questions,
  // noting the window at that moment, and acknowledges everything else.
  ScopedMessageSink sink([&](const Message& m) {
    if (m.kind == MsgKind::YesNo) {
      ++asked;
      windowAtQuestion = current->mainWindow() != nullptr;
      return int(kMsgYes);
    }
    return int(kMsgOk);
  });
  StartUp run(options());
  current = &run;
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  // One question over the whole start: the answer given early also holds once the window is there.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(windowAtQuestion);
}

TEST_F(Start, SkippedVersionCheckLeavesTheDataVersionAlone) {
  // With "!" at flag 24 the version step is left out. A first start without it stores the
  // program's version; here xoldverno has to stay empty.
  saveFlags({{24, "!"}});
  StartUp run(options());
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  EXPECT_FALSE(shown.contains(kQuestion));
  EXPECT_TRUE(globals().xoldverno.isEmpty());
}

TEST_F(Start, LogsTheRunOnlyWithTheLogSwitchedOn) {
  prepareData({});
  {
    StartUp run(options());
    ASSERT_EQ(run.start(), StartUp::Outcome::Running);
    EXPECT_FALSE(database()->tableExists("ST", "syszqlog"));
  }
  // The version is passed again because saveFlags would otherwise store an empty one and make the
  // version step due.
  saveFlags({{104, "1"}}, kVersion);
  StartUp run(options());
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  EXPECT_EQ(logRows(*database(), "進入系統"), 1);
  // The log table was made in this run, and its row carries the run's xsysidkey, which ties the
  // entry to the run that wrote it.
  EXPECT_EQ(database()
                ->scalar(QStringLiteral("SELECT tradeno FROM %1").arg(database()->qualified("ST", "syszqlog")))
                .toString(),
            globals().xsysidkey);
}

TEST_F(Start, AbandonedLoginLogsAndEndsWithoutTheLoop) {
  // Flag 104 switches the log on and flag 40 the login.
  prepareData({{104, "1"}, {40, "1"}});
  StartUp run(options());
  answerLogin({}, {}, true);
  EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
  EXPECT_FALSE(run.signedIn());
  EXPECT_EQ(logRows(*database(), "密碼錯EXIT"), 1);
  // The entry into the system is logged even though nobody signed in, so an abandoned login leaves
  // two rows.
  EXPECT_EQ(logRows(*database(), "進入系統"), 1);
}

TEST_F(Start, AdministratorSignsInAndGetsEveryRight) {
  prepareData({{40, "1"}});
  StartUp run(options());
  answerLogin("SA", "6093");
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  // Ten ones, one for each right of the function. No user row was entered for this account, so the
  // rights do not come from the user tables.
  EXPECT_EQ(globals().rights(7, 13), "1111111111");
  // The front menu shows the time the login ended.
  QString shownTime;
  // The field is found by its accessible name, as the menu holds several line edits.
  for (QLineEdit* e : run.frontMenu()->findChildren<QLineEdit*>())
    if (e->accessibleName() == "登入時間") shownTime = e->text();
  EXPECT_EQ(shownTime, globals().xlogin_time);
  // Without this check two empty strings would satisfy the comparison above.
  EXPECT_FALSE(shownTime.isEmpty());
}

// Two checkout users who differ in one character: the first place of the right for 03-01 is 1 for
// cash1 and 0 for cash2. Only cash1 is to be led on to the shift login, the screen "class".
TEST_F(Start, ShiftLoginFollowsForACheckoutUserWithTheOrderingRight) {
  prepareData({{40, "1"}});
  {
    // This connection closes at the end of the block, before the first start opens the same data.
    auto d = openData();
    ASSERT_TRUE(d);
    for (auto [who, right] : {std::pair{"cash1", "1111111111"}, {"cash2", "0111111111"}}) {
      QString err;
      auto u = db::Cursor::openTable(*d, "psusermark", db::Buffering::Row, &err);
      u->append();
      u->setValue("logno", who);
      // Marks the user as a checkout user; after the sign-in the value is found again in xposmark.
      u->setValue("posmark", 1);
      ASSERT_TRUE(u->save(false, &err)) << err.toStdString();
      auto r = db::Cursor::openTable(*d, "psuseritem", db::Buffering::Row, &err);
      r->append();
      r->setValue("logno", who);
      r->setValue("funno", "03-01");
      r->setValue("usright", right);
      ASSERT_TRUE(r->save(false, &err));
      ASSERT_TRUE(setUserPassword(*d, who, "pw", &err)) << err.toStdString();
    }
  }
  test::StandInScreens screens;
  screens.add("class");
  for (auto [who, opens] : {std::pair{"cash1", true}, {"cash2", false}}) {
    SCOPED_TRACE(who);
    screens.opened.clear();
    StartUp run(options());
    answerLogin(who, "pw");
    ASSERT_EQ(run.start(), StartUp::Outcome::Running);
    EXPECT_EQ(globals().xposmark, 1);
    EXPECT_EQ(screens.opened.size(), opens ? 1 : 0);
    screens.close("class");
  }
}

namespace {

// The structure maintenance screen as the version step sees it: opened, and a structure update
// that succeeded or not.
class StandInMaintenance {
 public:
  // Registers itself under the maintenance screen's name. The registered function holds `this`, so
  // the object has to outlive every start that may open the screen; the destructor takes the name
  // away again.
  explicit StandInMaintenance(bool updates) {
    ScreenRegistry::instance().registerScreen("autondx", [this, updates](const ScreenArgs& args) -> QWidget* {
      ++opened;
      // No arguments means that the screen was opened without a pad and entry number.
      withoutPair = !args.has_value();
      // This note is what tells the version step that the update succeeded. Without it the start
      // treats the step as not done and ends.
      if (updates) noteStructureUpdated();
      return nullptr;  // closed again at once
    });
  }
  ~StandInMaintenance() { ScreenRegistry::instance().unregisterScreen("autondx"); }
  int opened = 0;
  bool withoutPair = false;
};

// Answers every login form that shows with the account and password, counting the forms.
class LoginAnswerer {
 public:
  // Unlike answerLogin, this keeps looking every 10 ms for as long as the object lives, so a
  // second form would be answered and counted too. That lets a test prove there was one sign-in.
  LoginAnswerer(const QString& account, const QString& password, bool abandon = false) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [=, this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<LoginDialog*>(w);
        // A form answered once is passed over, even if it stays open after a refused entry. The
        // list holds QPointers, which turn null when a form is deleted, so a later form at the
        // same address still counts as new.
        if (!d || !d->isVisible() || answered_.contains(d)) continue;
        // Noted before the form is answered, so that a timer tick during enter() does not answer
        // it a second time.
        answered_ << d;
        ++forms;
        if (abandon) {
          d->abandon();
        } else {
          d->accountBox()->setText(account);
          d->passwordBox()->setText(password);
          d->enter();
        }
      }
    });
    timer_.start();
  }
  int forms = 0;

 private:
  QTimer timer_;
  QList<QPointer<QWidget>> answered_;
};

}  // namespace

TEST_F(Start, OlderDataVersionIsSavedOnlyAfterAStructureUpdate) {
  QString err;
  // Built once for all passes. What changes between them is the stored version, which saveFlags
  // sets back to the old one.
  ASSERT_EQ(createDataFolder(QDir(folder()).filePath("data"), {}, &err), 0) << err.toStdString();
  // The failed update comes first: the run ends and the old version stays in the file. The
  // successful one then runs on and stores the new version.
  for (bool updates : {false, true}) {
    SCOPED_TRACE(updates);
    saveFlags({}, "05.06.0001");
    shown.clear();
    StandInMaintenance screen(updates);
    {
      StartUp run(options());
      EXPECT_EQ(run.start(), updates ? StartUp::Outcome::Running : StartUp::Outcome::Ended);
      EXPECT_EQ(screen.opened, 1);
      EXPECT_TRUE(screen.withoutPair);
      EXPECT_TRUE(shown.contains(kQuestion));
      EXPECT_EQ(shown.contains("訊息視窗|請重新確認後再執行本系統!"), !updates);
      EXPECT_EQ(shown.contains("訊息視窗|版本已更新為" + kVersion), updates);
    }
    Globals g;
    ASSERT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
    // The stored version decides whether the step comes up again, so it may move on only after a
    // real update.
    EXPECT_EQ(g.xoldverno, updates ? kVersion : QString("05.06.0001"));
  }
  // Refused at the question: the screen does not open.
  saveFlags({}, "05.06.0001");
  answer = kMsgNo;
  // This screen would report success, so zero openings show that the refusal alone kept it shut.
  StandInMaintenance screen(true);
  StartUp run(options());
  EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
  EXPECT_EQ(screen.opened, 0);
}

TEST_F(Start, WithLoginOnOnlyTheAdministratorOrTheHolderOfTheRightReachesTheUpdate) {
  QString err;
  ASSERT_EQ(createDataFolder(QDir(folder()).filePath("data"), {}, &err), 0) << err.toStdString();
  {
    auto d = openData();
    ASSERT_TRUE(d);
    // The two right strings are exact opposites: keeper has only the first place for 07-01, clerk
    // has every place but the first. The first place alone therefore decides who reaches the
    // update.
    for (auto [who, right] : {std::pair{"keeper", "1000000000"}, {"clerk", "0111111111"}}) {
      auto u = db::Cursor::openTable(*d, "psusermark", db::Buffering::Row, &err);
      u->append();
      u->setValue("logno", who);
      ASSERT_TRUE(u->save(false, &err)) << err.toStdString();
      auto r = db::Cursor::openTable(*d, "psuseritem", db::Buffering::Row, &err);
      r->append();
      r->setValue("logno", who);
      r->setValue("funno", "07-01");
      r->setValue("usright", right);
      ASSERT_TRUE(r->save(false, &err));
      ASSERT_TRUE(setUserPassword(*d, who, "pw", &err)) << err.toStdString();
    }
  }
  struct Case {
    const char* account;
    const char* password;
    bool abandon;
    bool passes;
  };
  // The administrator, a user with the right, a user without it, and a login given up. The first
  // two get to the maintenance screen; the others end the start.
  for (const Case& c : {Case{"SA", "6093", false, true}, Case{"keeper", "pw", false, true},
                        Case{"clerk", "pw", false, false}, Case{"", "", true, false}}) {
    SCOPED_TRACE(c.account);
    saveFlags({{40, "1"}}, "05.06.0001");
    shown.clear();
    StandInMaintenance screen(true);
    // Created before start(), because its timer has to be running when the login form blocks.
    LoginAnswerer login(c.account, c.password, c.abandon);
    StartUp run(options());
    EXPECT_EQ(run.start(), c.passes ? StartUp::Outcome::Running : StartUp::Outcome::Ended);
    EXPECT_EQ(screen.opened, c.passes ? 1 : 0);
    // One sign-in for the whole run.
    EXPECT_EQ(login.forms, 1);
    // The clerk's password is right, yet a start that ends for lack of the right does not count as
    // signed in.
    EXPECT_EQ(run.signedIn(), c.passes);
    // Giving up the login ends the start as well, but without the message about rights.
    EXPECT_EQ(shown.contains("訊息視窗|使用權限不足,不可使用此功能"), QString(c.account) == "clerk");
    EXPECT_EQ(shown.contains("訊息視窗|請重新確認後再執行本系統!"), !c.passes);
    if (QString(c.account) == "keeper") {
      EXPECT_EQ(globals().xnowuser.trimmed(), "keeper");
    }
  }
}

TEST(StartHelpers, WindowSizeRule) {
  // A screen of 1024 x 768 or smaller gives no geometry at all.
  EXPECT_FALSE(mainWindowGeometry(QRect(0, 0, 1024, 768)).has_value());
  EXPECT_FALSE(mainWindowGeometry(QRect(0, 0, 800, 600)).has_value());
  // A larger screen gets a window of 1024 x 720 in its middle: (1280 - 1024) / 2 = 128 across and
  // (1024 - 720) / 2 = 152 down.
  EXPECT_EQ(mainWindowGeometry(QRect(0, 0, 1280, 1024)), QRect(128, 152, 1024, 720));
  // The screen's own origin is added: 1920 + (1920 - 1024) / 2 = 2368, so the window stays on the
  // second screen.
  EXPECT_EQ(mainWindowGeometry(QRect(1920, 0, 1920, 1080)), QRect(2368, 180, 1024, 720));
}

TEST(StartHelpers, LegacyPathsAndSearchPathOrder) {
  PathRoots roots;
  // Takes the paths that name no drive, and those whose drive has no entry in `drives`.
  roots.programDrive = "/srv/c";
  roots.drives.insert('D', "/mnt/d");
  struct Case {
    const char* in;
    const char* out;
  };
  // The rules in turn: a rooted path goes under the program drive and loses its last separator; D:
  // is mapped, in lower case too; E: has no entry and falls back to the program drive; a relative
  // path is trimmed and put under the program folder; ".." is resolved.
  for (const Case& c : {Case{"\\zqtools\\prg\\", "/srv/c/zqtools/prg"}, Case{"D:\\tirel\\data", "/mnt/d/tirel/data"},
                        Case{"d:\\x", "/mnt/d/x"}, Case{"E:\\acc", "/srv/c/acc"}, Case{" data ", "/home/pos/data"},
                        Case{"rpt\\..\\jpg", "/home/pos/jpg"}})
    EXPECT_EQ(mapLegacyPath(c.in, roots, "/home/pos"), QLatin1String(c.out)) << c.in;

  Globals g;
  fillFlagStrings(g);
  // Semicolon and comma both separate entries, and the order of the entries is kept.
  g.xsyspath = "data;jpg,prg";
  // The leading 1 switches the entry on and the path follows it; the result holds only the path,
  // mapped to /mnt/d.
  g.xsysmark7 = sp::text::big5Stuff(g.xsysmark7, 1, 31, "1D:\\tirel\\data");
  g.xsysmark2 = sp::text::big5Stuff(g.xsysmark2, 240, 16, "1D:\\acc\\");
  g.xsysmark4 = sp::text::big5Stuff(g.xsysmark4, 1, 15, "ga");
  const QStringList p = buildSearchPath(g, roots, "/home/pos");
  EXPECT_EQ(p.mid(0, 2), QStringList({"/srv/c/zqtools/dll", "/srv/c/zqtools/jpg"}));
  // The entries at index 2 to 5 are not compared; from index 6 come the folders of xsyspath and
  // then the two linked ones.
  EXPECT_EQ(p.mid(6),
            QStringList({"/home/pos/data", "/home/pos/jpg", "/home/pos/prg", "/mnt/d/tirel/data", "/mnt/d/acc/ga"}));
}

TEST(StartHelpers, ConnectionFile) {
  QTemporaryDir dir;
  // A folder without a connection file is no error: it means SQLite with the data folder inside
  // the program folder.
  DatabaseConfig c = readDatabaseConfig(dir.path());
  EXPECT_EQ(c.settings.backend, sp::db::Backend::SQLite);
  EXPECT_EQ(c.settings.dataDir, QDir(dir.path()).filePath("data"));

  // Replaces the whole file, so each text is read without remains of the one before.
  auto write = [&](const QByteArray& text) {
    QFile f(QDir(dir.path()).filePath("database.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  write(
      "[database]\nbackend=postgresql\nhost=db.local\nport=5433\ndbname=store\nuser=pos\nschemaprefix=s1_\n"
      "password=hunter2\n");
  c = readDatabaseConfig(dir.path());
  EXPECT_TRUE(c.error.isEmpty());
  EXPECT_EQ(c.settings.backend, sp::db::Backend::PostgreSQL);
  EXPECT_EQ(c.settings.host, "db.local");
  EXPECT_EQ(c.settings.port, 5433);
  EXPECT_EQ(c.settings.dbName, "store");
  EXPECT_EQ(c.settings.user, "pos");
  EXPECT_EQ(c.settings.schemaPrefix, "s1_");
  EXPECT_TRUE(c.settings.password.isEmpty());  // never taken from the file
  // The password line is passed over with a warning and does not make the file invalid.
  EXPECT_EQ(c.warnings.size(), 1);
  // An unknown backend, a port above 65535, and a server without a database name: each has to give
  // an error text.
  for (const QByteArray& bad : {QByteArray("[database]\nbackend=oracle\n"),
                                QByteArray("[database]\nbackend=postgresql\nport=99999\ndbname=x\n"),
                                QByteArray("[database]\nbackend=postgresql\n")}) {
    write(bad);
    EXPECT_FALSE(readDatabaseConfig(dir.path()).error.isEmpty()) << bad.toStdString();
  }
}

TEST(StartHelpers, CreateDataBuildsOnceAndNeverOverData) {
  QTemporaryDir dir;
  // Neither "new" nor "data" exists yet; the build has to create both levels.
  const QString data = QDir(dir.path()).filePath("new/data");
  QStringList lines;
  QString err;
  ASSERT_EQ(createDataFolder(
                data, [&](const QString& l) { lines << l; }, &err),
            0)
      << err.toStdString();
  EXPECT_TRUE(lines.contains("Creating table OUTP..."));
  EXPECT_EQ(lines.last(), "Finished.");
  // TAX, then GA, then ST, then CK, whose seek lists read ST.
  const int tax = lines.indexOf("Creating table RPHEAD...");
  const int ga = lines.indexOf("Creating table COMPANY..."), st = lines.indexOf("Creating table SALES...");
  const int ck = lines.indexOf("Creating table ACCOUNT...");
  EXPECT_EQ(tax, 1);
  EXPECT_TRUE(tax < ga && ga < st && st < ck) << tax << " " << ga << " " << st << " " << ck;
  // One closing line for each of the four databases.
  EXPECT_EQ(lines.count("Finished."), 4);
  // A second call finds every database with tables, builds nothing and says so with 2.
  EXPECT_EQ(createDataFolder(data, {}, &err), 2);
}

TEST(StartHelpers, CreateDataCutOffMidwayIsBuiltAgainNextTime) {
  QTemporaryDir dir;
  // The build is cut off in a child process, so that it can die in the middle while the test goes
  // on.
  pid_t kid = fork();
  if (kid == 0) {
    createDataFolder(dir.path(), [](const QString& l) {
      // _exit runs no destructors, so the open database is not closed in an orderly way, much as
      // with a killed program.
      if (l == "Creating table OUTP...") _exit(0);  // killed while ST is half built
    });
    // Reached if the build ended without coming to OUTP. The status 3 then fails the check in the
    // parent.
    _exit(3);
  }
  int status = 0;
  waitpid(kid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  QStringList lines;
  QString err;
  ASSERT_EQ(createDataFolder(
                dir.path(), [&](const QString& l) { lines << l; }, &err),
            0)
      << err.toStdString();
  EXPECT_FALSE(lines.contains("Creating table COMPANY..."));  // GA was finished before
  // SALES is the first table of ST. It had been announced before the cut as well, so its return
  // shows that ST is built from its beginning and not continued at OUTP.
  EXPECT_EQ(lines[1], "Creating table SALES...");
  // ST and CK; TAX and GA were complete before the cut.
  EXPECT_EQ(lines.count("Finished."), 2);
  db::ConnectionSettings s;
  s.dataDir = dir.path();
  auto d = db::Database::open(s, &err);
  ASSERT_TRUE(d);
  EXPECT_TRUE(databasesWithoutTables(*d).isEmpty());
  EXPECT_TRUE(d->tableExists("ST", "gpprice"));
}

TEST(StartHelpers, CreateDataAddsOnlyTheDatabasesWithoutTables) {
  QTemporaryDir dir;
  db::ConnectionSettings s;
  s.dataDir = dir.path();
  QString err;
  {
    auto d = db::Database::open(s, &err);
    ASSERT_TRUE(d) << err.toStdString();
    ASSERT_TRUE(sp::schema::_indexst(*d, {}, &err));
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (\"tradeno\") VALUES ('A1')").arg(d->qualified("ST", "outp"))));
    ASSERT_TRUE(sp::schema::_indexga(*d, {}, &err));
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (\"deptno\") VALUES ('01')").arg(d->qualified("GA", "dept"))));
    // Databases are listed in build order, TAX before CK. ST and GA hold tables and are left out.
    EXPECT_EQ(databasesWithoutTables(*d), QStringList({"TAX", "CK"}));
    // A TAX holding only some of its tables counts as built: it is never rebuilt over its rows.
    ASSERT_TRUE(d->createTable(*db::Registry::instance().table("recpseq", "TAX")));
    ASSERT_TRUE(
        d->exec(QStringLiteral("INSERT INTO %1 (\"tradeno\") VALUES ('0001')").arg(d->qualified("TAX", "recpseq"))));
    EXPECT_EQ(databasesWithoutTables(*d), QStringList({"CK"}));
  }
  QStringList lines;
  ASSERT_EQ(createDataFolder(
                dir.path(), [&](const QString& l) { lines << l; }, &err),
            0)
      << err.toStdString();
  EXPECT_EQ(lines.first(), "Creating database...");
  // The first table line belongs to CK: TAX, GA and ST are all passed over.
  EXPECT_EQ(lines[1], "Creating table ACCOUNT...");
  EXPECT_EQ(lines.count("Finished."), 1);
  auto d = db::Database::open(s, &err);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->tableExists("CK", "pcashitem"));
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified("ST", "outp"))).toInt(), 1);
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified("GA", "dept"))).toInt(), 1);
  EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d->qualified("TAX", "recpseq"))).toInt(), 1);
  // The part-filled TAX is left as it was: its row is kept, and its other tables are not added
  // either.
  EXPECT_FALSE(d->tableExists("TAX", "rphead"));
  // Nothing is left to build, although TAX still lacks tables: one table is enough for a database
  // to count as built.
  EXPECT_EQ(createDataFolder(dir.path(), {}, &err), 2);
}

TEST(StartHelpers, LinkedInvoiceDatabaseIsNeverBuilt) {
  // There is no fixture here, so the test sets up the shared settings itself and empties them
  // again further down.
  globals() = Globals{};
  fillFlagStrings(globals());
  setting::put(setting::taxlink, '1');
  QTemporaryDir dir;
  QStringList lines;
  QString err;
  ASSERT_EQ(createDataFolder(
                dir.path(), [&](const QString& l) { lines << l; }, &err),
            0)
      << err.toStdString();
  EXPECT_FALSE(lines.contains("Creating table RPHEAD..."));
  // GA, ST and CK; the linked TAX is left out.
  EXPECT_EQ(lines.count("Finished."), 3);
  db::ConnectionSettings s;
  s.dataDir = dir.path();
  auto d = db::Database::open(s, &err);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->tableExists("TAX", "recpseq"));
  EXPECT_TRUE(databasesWithoutTables(*d).isEmpty());
  globals() = Globals{};
  // The same data give another answer once the link flag is gone: databasesWithoutTables goes by
  // the current settings as well as by the tables.
  EXPECT_EQ(databasesWithoutTables(*d), QStringList({"TAX"}));
}

namespace {

// Writes `bytes` at `offset` of a file, as a failing disk or a stray write would.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
  // ReadWrite without Truncate keeps the rest of the file. A failed ASSERT leaves only this
  // function, and the calling test goes on.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(f.seek(offset));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A screen of the registry that counts its openings and closes again at once.
class StandInScreen {
 public:
  // `act` runs inside the opening, after the count and the pair are noted. The registered function
  // holds `this`, so the object has to stay in scope for the whole run.
  explicit StandInScreen(const char* name, std::function<void()> act = {}) : name_(QLatin1String(name)) {
    ScreenRegistry::instance().registerScreen(name_, [this, act](const ScreenArgs& args) -> QWidget* {
      ++opened;
      pair = args ? QString("%1,%2").arg(args->pad).arg(args->entry) : QString();
      if (act) act();
      return nullptr;
    });
  }
  ~StandInScreen() { ScreenRegistry::instance().unregisterScreen(name_); }
  int opened = 0;
  QString pair;

 private:
  QString name_;
};

}  // namespace

// A database file too damaged to open is named, whichever it is; the start offers to set it aside
// and open the restore, and nothing is built in its place before the user chose so.
TEST_F(Start, ADamagedFileIsNamedAndOfferedToTheRestore) {
  struct Case {
    const char* file;
    QByteArray bytes;  // written over the file's first page
    qint64 at;
    int answer;
  };
  // SQLite's file header is 100 bytes long. Damage from offset 100 leaves the header readable and
  // spoils what follows it; the text at offset 0 destroys the header itself. Both have to be
  // reported as a damaged file.
  for (const Case& c : {Case{"ST", QByteArray(3000, '\x5a'), 100, kMsgYes}, Case{"TAX", "not a database", 0, kMsgNo},
                        Case{"GA", QByteArray(2000, '\x01'), 100, kMsgYes}}) {
    SCOPED_TRACE(c.file);
    // Data left from the pass before would make prepareData fail, and an old bak folder would
    // upset the count of folders set aside.
    QDir(QDir(folder()).filePath("data")).removeRecursively();
    QDir(QDir(folder()).filePath("bak")).removeRecursively();
    prepareData({});
    const QString path = QDir(folder()).filePath("data/" + QLatin1String(c.file));
    overwrite(path, c.at, c.bytes);
    // The damaged content is kept before the start, to show later that the file was moved or left
    // without a changed byte.
    const QByteArray damaged = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    StandInScreen restore("preduce");
    shown.clear();
    answer = c.answer;
    StartUp run(options());
    // With yes the run ends after the restore screen has been opened; with no the start counts as
    // failed.
    EXPECT_EQ(run.start(), c.answer == kMsgYes ? StartUp::Outcome::Ended : StartUp::Outcome::Failed);
    const QStringList msgs = answered();
    // Stops here if there are fewer than two messages, as both are read by index below.
    ASSERT_GE(msgs.size(), 2) << shown.join('\n').toStdString();
    EXPECT_TRUE(msgs[0].startsWith("警示視窗|資料庫無法開啟:" + QLatin1String(c.file) +
                                   " 資料庫檔案損壞:" + QDir::toNativeSeparators(path) + "("))
        << msgs[0].toStdString();
    EXPECT_TRUE(msgs[0].endsWith("請由備份還原")) << msgs[0].toStdString();
    EXPECT_TRUE(msgs[1].startsWith("選擇視窗|是否將損壞的 " + QLatin1String(c.file) + " 移至"))
        << msgs[1].toStdString();
    EXPECT_FALSE(shown.contains(kQuestion));
    const QStringList aside = QDir(QDir(folder()).filePath("bak")).entryList({"damaged_*"}, QDir::Dirs);
    if (c.answer == kMsgYes) {
      EXPECT_EQ(restore.opened, 1);
      EXPECT_EQ(restore.pair, "7,8");
      ASSERT_EQ(aside.size(), 1);
      QFile kept(QDir(folder()).filePath("bak/" + aside[0] + "/" + QLatin1String(c.file)));
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      // The damaged file is set aside whole, not repaired or cut.
      EXPECT_EQ(kept.readAll(), damaged);
    } else {
      EXPECT_EQ(restore.opened, 0);
      EXPECT_TRUE(aside.isEmpty());
      QFile still(path);
      ASSERT_TRUE(still.open(QIODevice::ReadOnly));
      // After a refusal the file is still in its place, neither moved nor replaced by a new one.
      EXPECT_EQ(still.readAll(), damaged);
    }
  }
}

// Pages damaged inside ST open without a complaint: after a run that broke off (its mark left
// behind) the start checks the data and says what to do; after a clean end it does not.
TEST_F(Start, AfterARunThatBrokeOffDamagedPagesAreFoundAndSaid) {
  prepareData({});
  int root = 0;
  {
    auto d = openData();
    ASSERT_TRUE(d);
    // One transaction around the 400 inserts, which would otherwise each be committed on its own.
    ASSERT_TRUE(d->begin());
    for (int i = 0; i < 400; ++i)
      ASSERT_TRUE(
          d->exec(QStringLiteral("INSERT INTO %1 (goodno, goodname) VALUES (?, ?)").arg(d->qualified("ST", "goods")),
                  {QString("G%1").arg(i, 5, 10, QChar('0')), QString(30, QChar(u'品'))}));
    ASSERT_TRUE(d->commit());
    // The page number where SQLite keeps the root of the table goods. The block then closes the
    // connection before the file is written to directly.
    root = d->scalar("SELECT rootpage FROM main.sqlite_master WHERE name = 'goods'").toInt();
  }
  // Page 1 holds the file header and the schema. Damage there could already stop the opening,
  // which is the other test's case.
  ASSERT_GT(root, 1);
  const QString st = QDir(folder()).filePath("data/ST");
  const int pageSize = 4096;
  // SQLite counts pages from 1, so page n begins at (n - 1) * 4096; root page 5, for instance,
  // would begin at 16384.
  overwrite(st, qint64(root - 1) * pageSize, QByteArray(pageSize, '\x7f'));
  const QString check = "警示視窗|上次未正常結束,資料庫檢查發現損壞:\nST: ";

  // A clean end leaves no mark: no check.
  {
    // The pages are already damaged here, yet the start runs without a word: it is the mark that
    // brings on the check, not the damage.
    StartUp run(options());
    ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  }
  EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(kRunMarkFile)));
  EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [&](const QString& m) { return m.startsWith(check); }));

  // The mark of a run that is gone.
  pid_t gone = fork();
  // The child ends at once and gives a process number that no longer belongs to a running process.
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process number.
  waitpid(gone, nullptr, 0);
  QFile mark(QDir(folder()).filePath(kRunMarkFile));
  ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
  mark.write(QByteArray::number(gone) + "\n");
  mark.close();
  shown.clear();
  StartUp run(options());
  // The damage is reported but does not stop the start, so the user can reach the remedies the
  // message names.
  ASSERT_EQ(run.start(), StartUp::Outcome::Running);
  const QStringList msgs = answered();
  ASSERT_EQ(msgs.size(), 1) << shown.join('\n').toStdString();
  EXPECT_TRUE(msgs[0].startsWith(check)) << msgs[0].toStdString();
  EXPECT_TRUE(msgs[0].contains("系統資料索引") && msgs[0].contains("@FIX") && msgs[0].contains("資料還原處理"));
  run.shutdown();
  // An orderly end takes the mark away even after a run that began with the warning.
  EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(kRunMarkFile)));
}

TEST(StartHelpers, RunMarkTellsARunThatBrokeOff) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(kRunMarkFile);
  auto writeMark = [&](const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  // Another run of this very program, still going.
  pid_t going = fork();
  // The child sleeps until it is killed at the end of the test, so its number stays that of a live
  // process.
  if (going == 0) {
    pause();
    _exit(0);
  }
  struct Case {
    QByteArray mark;  // empty: no mark
    bool clean;
  };
  // No mark and the mark of a live run count as clean; the mark of an ended process and one that
  // cannot be read as a number mean that a run broke off.
  for (const Case& c : {Case{{}, true}, Case{QByteArray::number(gone), false}, Case{QByteArray::number(going), true},
                        Case{"??", false}}) {
    SCOPED_TRACE(c.mark.toStdString());
    QFile::remove(path);
    if (!c.mark.isEmpty()) writeMark(c.mark);
    EXPECT_EQ(markRun(dir.path()), c.clean);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Whatever stood there before, even a live run's number, the mark now carries this process's
    // number.
    EXPECT_EQ(f.readAll().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
    f.close();
    unmarkRun(dir.path());
    EXPECT_FALSE(QFile::exists(path));
  }
  // Another run's mark is not this run's to take away.
  writeMark(QByteArray::number(going));
  // The mark holds the other process's number, so this call has to leave the file alone. In the
  // loop above it was this process's own and was removed.
  unmarkRun(dir.path());
  EXPECT_TRUE(QFile::exists(path));
  // The child would otherwise wait for ever; the waitpid after it clears up the ended process.
  kill(going, SIGKILL);
  waitpid(going, nullptr, 0);
}
