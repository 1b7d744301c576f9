// Program folders over data of another: a link to another program's data (its folder on SQLite,
// its schemas on PostgreSQL), a link that cannot be opened, and a new counter on built data.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include "frame/globals.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/startup.h"
#include "frame/workspace.h"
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
    EXPECT_TRUE(shown.contains(kQuestion));
    db::ConnectionSettings s = database() ? database()->settings() : db::ConnectionSettings{};
    s.workstation.clear();
    return s;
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

INSTANTIATE_TEST_SUITE_P(Backends, ProgramFolders, ::testing::ValuesIn(sp::test::backends()),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return sp::test::backendName(info.param);
                         });
