// Program folders over data of another: a link to another program's data (its folder on SQLite,
// its schemas on PostgreSQL), a link that cannot be opened, and a new counter on built data.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "schema/builder.h"
#include "support/fitcheck.h"
#include "support/testdb.h"

using namespace sp::frame;
namespace db = sp::db;
using sp::test::Backend;

namespace {

const QString kVersion = QString::fromLatin1(kProgramVersion);
const QString kQuestion = "選擇視窗|請確認已先作備份及所有使用者已離線,是否繼續";

class ProgramFolders : public test::FrameTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    answer = kMsgYes;
    sp::schema::registerAll();
    store_ = std::make_unique<sp::test::TestDatabase>(GetParam());
  }
  void TearDown() override {
    ScreenRegistry::instance().unregisterScreen(QLatin1String(kSettingsEditorScreen));
    FrameTest::TearDown();
  }
  bool sqlite() const { return GetParam() == Backend::SQLite; }
  QString home(const char* name) const { return QDir(folder()).filePath(QLatin1String(name)); }

  // The program folder's connection file: on PostgreSQL the test server under the schemas of
  // `prefix` (the test store's own by default), on SQLite the folder's own data unless `datadir`.
  void writeConfig(const QString& programFolder, const QString& extra, const QString& datadir = {},
                   const QString& prefix = {}) {
    QDir().mkpath(programFolder);
    QByteArray text;
    const db::ConnectionSettings s = store_->settings();
    if (sqlite()) {
      text = "[database]\nbackend=sqlite\n";
      if (!datadir.isEmpty()) text += "datadir=" + datadir.toUtf8() + "\n";
    } else {
      text = "[database]\nbackend=postgresql\nhost=" + s.host.toUtf8() + "\nport=" + QByteArray::number(s.port) +
             "\ndbname=" + s.dbName.toUtf8() + "\nuser=" + s.user.toUtf8() +
             "\nschemaprefix=" + (prefix.isEmpty() ? s.schemaPrefix : prefix).toUtf8() + "\n";
    }
    text += extra.toUtf8();
    QFile f(QDir(programFolder).filePath(kDatabaseConfigFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  // The settings file of a program folder, written before its start.
  void saveSettingsIn(const QString& programFolder, const std::function<void(Globals&)>& set) {
    setProgramFolder(programFolder);
    globals() = Globals{};
    fillFlagStrings(globals());
    globals().xsysmark = QString(500, QLatin1Char(' '));
    set(globals());
    ASSERT_TRUE(saveSettings());
    globals() = Globals{};
  }
  // The first start of a program folder: its data built, its version stored. Its connection's
  // settings, for a connection standing for that program later.
  db::ConnectionSettings firstStart(const QString& programFolder) {
    shown.clear();
    StartUp run(StartOptions{programFolder, {}});
    EXPECT_EQ(run.start(), StartUp::Outcome::Running);
    // A new store: made without a question.
    EXPECT_FALSE(shown.contains(kQuestion));
    EXPECT_TRUE(said("訊息視窗|已建立新門市資料庫:")) << shown.join('\n').toStdString();
    db::ConnectionSettings s = database() ? database()->settings() : db::ConnectionSettings{};
    s.workstation.clear();
    return s;
  }
  bool said(const QString& start) const {
    return std::any_of(shown.begin(), shown.end(), [&](const QString& m) { return m.startsWith(start); });
  }
  // Acts on the machine number dialog once it shows.
  void onMachineDialog(std::function<void(QDialog*)> act) {
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || d->objectName() != "getmachine" || !d->isVisible()) continue;
        t->stop();
        t->deleteLater();
        // It fits the counter's screen (STOREPOS_SHOTS takes a picture of it).
        sp::test::expectFitsSmallScreen(d, QStringLiteral("getmachine"));
        act(d);
        return;
      }
    });
    t->start();
  }

  std::unique_ptr<sp::test::TestDatabase> store_;
  std::unique_ptr<sp::test::TestDatabase> second_;  // PostgreSQL: the linked program's own schemas
};

// The restore screen as the start opens it: counted, with its menu pair, and closed at once.
class StandInRestore {
 public:
  StandInRestore() {
    ScreenRegistry::instance().registerScreen("preduce", [this](const ScreenArgs& args) -> QWidget* {
      ++opened;
      pair = args ? QString("%1,%2").arg(args->pad).arg(args->entry) : QString();
      return nullptr;
    });
  }
  ~StandInRestore() { ScreenRegistry::instance().unregisterScreen("preduce"); }
  int opened = 0;
  QString pair;
};

int count(db::Database& d, const QString& database, const QString& table,
          const QString& where = QStringLiteral("1 = 1")) {
  return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d.qualified(database, table), where)).toInt();
}

}  // namespace

// The back office "a" owns the data; "b" keeps only TAX, GA and CS of its own and works on a's ST
// and CK: a bill stored through the link is a's, and a's stock posting is read by b at once.
TEST_P(ProgramFolders, LinkedProgramWorksOnTheOtherProgramsData) {
  const QString a = home("a"), b = home("b");
  writeConfig(a, {});
  const db::ConnectionSettings own = firstStart(a);

  QString prefixB;
  if (sqlite()) {
    writeConfig(b, {});
  } else {
    second_ = std::make_unique<sp::test::TestDatabase>(Backend::PostgreSQL);
    prefixB = second_->settings().schemaPrefix;
    writeConfig(b, "[link]\nst=" + own.schemaPrefix + "st\nck=" + own.schemaPrefix + "ck\n", {}, prefixB);
  }
  saveSettingsIn(b, [](Globals& g) {
    setting::put(setting::stlink, '1');
    setting::putFolder(setting::Link::Inventory, "..\\a\\data");
    g.xoldverno = kVersion;
  });
  shown.clear();
  StartUp run(StartOptions{b, {}});
  ASSERT_EQ(run.start(), StartUp::Outcome::Running) << shown.join('\n').toStdString();
  // Its own databases had no tables: asked and built; the linked ones were never built.
  EXPECT_TRUE(shown.contains(kQuestion));
  db::Database& linked = *database();
  EXPECT_TRUE(linked.isLinked("ST"));
  EXPECT_TRUE(linked.isLinked("CK"));
  EXPECT_FALSE(linked.isLinked("TAX"));
  EXPECT_TRUE(databasesWithoutTables(linked).isEmpty());
  if (sqlite()) {
    EXPECT_EQ(QDir(QDir(b).filePath("data")).entryList({"ST", "CK"}, QDir::Files), QStringList());
    EXPECT_TRUE(QFile::exists(QDir(b).filePath("data/TAX")));
  } else {
    EXPECT_EQ(linked.schemaOf("ST"), own.schemaPrefix + "st");
    EXPECT_EQ(linked.schemaOf("TAX"), prefixB + "tax");
  }
  // "a" at the same time, as its own program.
  QString err;
  auto owner = db::Database::open(own, &err);
  ASSERT_TRUE(owner) << err.toStdString();

  auto bill = db::Cursor::openTable(linked, "outp", db::Buffering::Table, &err);
  ASSERT_TRUE(bill) << err.toStdString();
  bill->append();
  bill->setValue("tradeno", "B000000001");
  bill->setValue("tradedate", QDate(2026, 12, 28));
  ASSERT_TRUE(bill->save(false, &err)) << err.toStdString();
  EXPECT_EQ(count(*owner, "ST", "outp", "tradeno = 'B000000001'"), 1);

  ASSERT_TRUE(
      owner->exec(QStringLiteral("INSERT INTO %1 (goodno) VALUES ('G1')").arg(owner->qualified("ST", "goods"))));
  db::Database::Posting p;
  p.table = "goods";
  p.keys = {{"goodno", "G1"}};
  p.add = {{"quantity", db::Decimal::fromString("5")}};
  ASSERT_TRUE(owner->post(p)) << owner->lastError().toStdString();
  // Stored as the count of its smallest unit.
  EXPECT_EQ(linked.scalar(QStringLiteral("SELECT quantity FROM %1").arg(linked.qualified("ST", "goods"))).toLongLong(),
            5000);
  // b's invoice database is its own.
  EXPECT_TRUE(linked.tableExists("TAX", "recpseq"));
  ASSERT_TRUE(
      linked.exec(QStringLiteral("INSERT INTO %1 (tradeno) VALUES ('0001')").arg(linked.qualified("TAX", "recpseq"))));
  EXPECT_EQ(count(*owner, "TAX", "recpseq"), 0);
}

// A link whose folder (SQLite) or schema (PostgreSQL) is not there stops the start, names both,
// builds nothing, and offers the settings editor to correct it.
TEST_P(ProgramFolders, LinkThatCannotBeOpenedStopsTheStartAndOffersTheSettings) {
  const QString b = home("b");
  if (sqlite()) {
    writeConfig(b, {});
  } else {
    writeConfig(b, "[link]\nst=nosuch_st\nck=nosuch_ck\n");
  }
  saveSettingsIn(b, [](Globals& g) {
    setting::put(setting::stlink, '1');
    setting::putFolder(setting::Link::Inventory, "..\\gone\\data");
    g.xoldverno = kVersion;
  });
  int opened = 0;
  bool hadData = false;
  ScreenRegistry::instance().registerScreen(QLatin1String(kSettingsEditorScreen), [&](const ScreenArgs&) -> QWidget* {
    ++opened;
    hadData = database() != nullptr;
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, w, &QWidget::close);
    return w;
  });
  StartUp run(StartOptions{b, {}});
  EXPECT_EQ(run.start(), StartUp::Outcome::Failed);
  const QString why = sqlite() ? "連結資料庫 ST 的資料目錄不存在:" + QDir::cleanPath(home("gone/data"))
                               : QStringLiteral("連結資料結構 nosuch_st 沒有 ST 資料庫");
  EXPECT_TRUE(shown.contains("警示視窗|資料庫無法開啟:" + why)) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains("選擇視窗|是否開啟系統參數設定,修正連結設定"));
  EXPECT_FALSE(shown.contains(kQuestion));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(hadData);
  EXPECT_FALSE(database());
  EXPECT_FALSE(QFileInfo::exists(home("gone")));
  if (sqlite()) {
    EXPECT_FALSE(QFile::exists(QDir(b).filePath("data/ST")));
  } else {
    QString err;
    auto d = store_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    EXPECT_FALSE(d->scalar("SELECT 1 FROM pg_namespace WHERE nspname = 'nosuch_st'").isValid());
  }
  // On a server a link needs its schemas named.
  if (!sqlite()) {
    writeConfig(b, {});
    shown.clear();
    answer = kMsgNo;
    StartUp again(StartOptions{b, {}});
    EXPECT_EQ(again.start(), StartUp::Outcome::Failed);
    EXPECT_TRUE(shown.contains("警示視窗|進銷存後抬連結:連線設定檔 [link] 未指定 st 的資料結構"))
        << shown.join('\n').toStdString();
    EXPECT_EQ(opened, 1);
  }
}

// A second counter: a new program folder over the same data starts straight into the main
// window with a settings file of its own, its machine number from database.conf or asked.
TEST_P(ProgramFolders, NewCounterOnBuiltDataStartsWithoutTheQuestion) {
  const QString first = home("counter1");
  writeConfig(first, {});
  const QString data = firstStart(first).dataDir;
  struct Case {
    const char* folder;
    QString extra;  // the [counter] section
    QString typed;  // the machine number typed when asked
  };
  for (const Case& c : {Case{"counter2", "[counter]\ntillno=P02\n", {}}, Case{"counter3", {}, "P03"}}) {
    SCOPED_TRACE(c.folder);
    const QString folder = home(c.folder);
    writeConfig(folder, c.extra, data);
    bool asked = false;
    if (!c.typed.isEmpty()) {
      onMachineDialog([&](QDialog* d) {
        asked = true;
        d->findChild<QLineEdit*>("tillno")->setText(c.typed);
        d->accept();
      });
    }
    shown.clear();
    StartUp run(StartOptions{folder, {}});
    ASSERT_EQ(run.start(), StartUp::Outcome::Running) << shown.join('\n').toStdString();
    EXPECT_FALSE(shown.contains(kQuestion));
    EXPECT_TRUE(run.mainWindow());
    const QString machine = c.typed.isEmpty() ? QStringLiteral("P02") : c.typed;
    EXPECT_TRUE(shown.contains("訊息視窗|本機已加入為新櫃台,機台號碼:" + machine)) << shown.join('\n').toStdString();
    EXPECT_EQ(asked, !c.typed.isEmpty());
    run.shutdown();
    Globals g;
    ASSERT_EQ(restoreSettings(g), SettingsReadStatus::Ok);
    EXPECT_EQ(g.xoldverno, kVersion);
    EXPECT_EQ(setting::text(setting::tillno, g).trimmed(), machine);
  }
  // The counter that gave no machine number ends, and is asked again next time.
  const QString folder = home("counter4");
  writeConfig(folder, {}, data);
  onMachineDialog([](QDialog* d) { d->reject(); });
  shown.clear();
  StartUp run(StartOptions{folder, {}});
  EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
  EXPECT_TRUE(shown.contains("訊息視窗|請重新確認後再執行本系統!"));
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(kSettingsFileName)));
}

// ST gone (its file, or its schema's tables) beside the other databases' data, or every
// database empty while the settings know the store's data: the start says where ST should be and
// offers the restore; nothing is made unless the user chooses to.
TEST_P(ProgramFolders, AMissingMainDatabaseIsOfferedTheRestoreBeforeAnythingIsMade) {
  const QString a = home("a");
  writeConfig(a, {});
  const db::ConnectionSettings own = firstStart(a);
  QString err;
  {
    auto d = db::Database::open(own, &err);
    ASSERT_TRUE(d) << err.toStdString();
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (ctmno) VALUES ('C1')").arg(d->qualified("ST", "ctm"))));
    ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (deptno) VALUES ('01')").arg(d->qualified("GA", "dept"))));
  }
  // Empties ST (or every database): on SQLite by removing the files, on a server the schemas.
  auto empty = [&](const QStringList& databases) {
    if (sqlite()) {
      for (const QString& n : databases) ASSERT_TRUE(QFile::remove(QDir(own.dataDir).filePath(n)));
      return;
    }
    auto d = db::Database::open(own, &err);
    ASSERT_TRUE(d) << err.toStdString();
    for (const QString& n : databases)
      ASSERT_TRUE(d->exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(db::Database::quote(d->schemaOf(n)))));
  };
  StandInRestore restore;
  struct Case {
    QStringList emptied;
    int answer;
    StartUp::Outcome outcome;
  };
  const QStringList all = {"ST", "TAX", "CK", "GA"};
  for (const Case& c :
       {Case{{"ST"}, kMsgCancel, StartUp::Outcome::Ended}, Case{{"ST"}, kMsgYes, StartUp::Outcome::Ended},
        Case{all, kMsgCancel, StartUp::Outcome::Ended}, Case{{"ST"}, kMsgNo, StartUp::Outcome::Running}}) {
    SCOPED_TRACE(c.emptied.join(",").toStdString() + " " + std::to_string(c.answer));
    // Each case from a whole store with a customer in ST and a department in GA.
    empty(c.emptied);
    restore.opened = 0;
    restore.pair.clear();
    shown.clear();
    answer = c.answer;
    {
      StartUp run(StartOptions{a, {}});
      EXPECT_EQ(run.start(), c.outcome) << shown.join('\n').toStdString();
      const QString where = sqlite()
                                ? QDir::toNativeSeparators(QDir(own.dataDir).filePath("ST"))
                                : QStringLiteral("伺服器資料庫 %1 的資料結構 %2st").arg(own.dbName, own.schemaPrefix);
      QString offer = "選擇視窗|主資料庫 ST 不存在或沒有資料:" + where;
      if (c.emptied.size() == 1) offer += "\n(TAX、CK、GA 仍有資料)";
      offer += "\n是:開啟資料還原處理,由備份還原\n否:建立空白的主資料庫\n取消:結束本系統";
      EXPECT_EQ(shown.value(0), offer) << shown.join('\n').toStdString();
      EXPECT_FALSE(shown.contains(kQuestion));
      EXPECT_EQ(restore.opened, c.answer == kMsgYes ? 1 : 0);
      EXPECT_EQ(restore.pair, c.answer == kMsgYes ? "7,8" : "");
      ASSERT_TRUE(database());
      // Nothing was built, unless asked for.
      EXPECT_EQ(databaseHoldsTables(*database(), "ST"), c.answer == kMsgNo);
      EXPECT_EQ(databaseHoldsTables(*database(), "GA"), c.emptied.size() == 1);
      if (c.answer == kMsgNo) {
        EXPECT_TRUE(shown.contains("訊息視窗|已建立空白的主資料庫:" + where));
        EXPECT_EQ(count(*database(), "GA", "dept"), 1);
        EXPECT_EQ(count(*database(), "ST", "ctm"), 0);
      } else {
        EXPECT_TRUE(shown.contains("訊息視窗|請重新確認後再執行本系統!") || c.answer == kMsgYes);
      }
    }
    // The next case starts from a whole store again.
    if (c.answer != kMsgNo) {
      auto d = db::Database::open(own, &err);
      ASSERT_TRUE(d) << err.toStdString();
      ASSERT_TRUE(buildDatabases(*d, {}, &err)) << err.toStdString();
      if (count(*d, "GA", "dept") == 0) {
        ASSERT_TRUE(d->exec(QStringLiteral("INSERT INTO %1 (deptno) VALUES ('01')").arg(d->qualified("GA", "dept"))));
      }
      ASSERT_TRUE(storeDataVersion(*d, kVersion));
    }
  }
}

// After 後抬連結處理 handed the local ST and CK over, while the link is not switched on yet: the
// next start offers the settings editor before anything else, and builds nothing.
TEST_P(ProgramFolders, AfterTheLinkTheNextStartOffersTheSettingsFirst) {
  if (!sqlite()) GTEST_SKIP() << "on a server the link erases nothing";
  const QString a = home("a");
  writeConfig(a, {});
  const db::ConnectionSettings own = firstStart(a);
  QString err;
  ASSERT_EQ(createDataFolder(home("erp/data"), {}, &err), 0) << err.toStdString();
  for (const char* f : {"ST", "CK"}) ASSERT_TRUE(QFile::remove(QDir(own.dataDir).filePath(f)));
  saveSettingsIn(a, [](Globals& g) {
    setting::putFolder(setting::Link::Inventory, "..\\erp\\data");
    g.xoldverno = kVersion;
  });
  int opened = 0;
  QString pair;
  ScreenRegistry::instance().registerScreen(
      QLatin1String(kSettingsEditorScreen), [&](const ScreenArgs& args) -> QWidget* {
        ++opened;
        pair = args ? QString("%1,%2").arg(args->pad).arg(args->entry) : QString();
        return nullptr;
      });
  StandInRestore restore;
  for (int choice : {kMsgYes, kMsgNo}) {
    SCOPED_TRACE(choice);
    opened = 0;
    pair.clear();
    shown.clear();
    std::deque<int> answers{choice, kMsgCancel};
    sp::test::recordMessages(shown, sp::test::queued(answers), sp::test::Record::Answered,
                             sp::test::MessageForm::TitleAndText);
    StartUp run(StartOptions{a, {}});
    EXPECT_EQ(run.start(), StartUp::Outcome::Ended);
    EXPECT_EQ(shown.value(0), "選擇視窗|本機主資料庫 ST 已移交後檯資料(" + QDir::toNativeSeparators(home("erp/data")) +
                                  "),請於系統參數設定開啟[進銷存後抬連結]。\n是否開啟系統參數設定?")
        << shown.join('\n').toStdString();
    EXPECT_EQ(opened, choice == kMsgYes ? 1 : 0);
    EXPECT_EQ(pair, choice == kMsgYes ? "7,4" : "");
    // Declined: the restore is offered next, and given up.
    EXPECT_EQ(shown.size() > 1 && shown[1].startsWith("選擇視窗|主資料庫 ST 不存在或沒有資料:"), choice == kMsgNo);
    EXPECT_FALSE(shown.contains(kQuestion));
    EXPECT_EQ(QFileInfo(QDir(own.dataDir).filePath("CK")).size(), 0);  // nothing built in its place
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramFolders, ::testing::ValuesIn(sp::test::backends()),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return sp::test::backendName(info.param);
                         });
