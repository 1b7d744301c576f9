// A program whose ST and CK are another program's (opened from that program's data folder on
// SQLite, its schemas on PostgreSQL): the maintenance lists them as linked, and re-index, ZAP,
// structure update, backup and restore work on its own databases only.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "admin/admin.h"
#include "admin/databackup.h"
#include "admin/databaselists.h"
#include "admin/maintenance.h"
#include "admin/setmarkscreen.h"
#include "admin/structureupdate.h"
#include "frame/data/workspace.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"
#include "schema/builder.h"
#include "support/programfixture.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::admin;

namespace {

class LinkedProgramTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2026, 12, 28));
    schema::registerAll();
    // The back-office program's data: ST and CK built, one customer and one cheque account.
    owner_ = std::make_unique<test::TestDatabase>(GetParam());
    QString err;
    ownerDb_ = owner_->connect(&err);
    ASSERT_TRUE(ownerDb_) << err.toStdString();
    for (const schema::DatabaseBuild& b : schema::databaseBuilds())
      if (b.database == "ST" || b.database == "CK") {
        ASSERT_TRUE(b.build(*ownerDb_, {}, &err)) << err.toStdString();
      }
    add("ctm", {{"ctmno", "C1"}}, ownerDb_.get());
    add("account", {{"accno", "A1"}}, ownerDb_.get());

    // This program on that ST and CK, its own TAX, GA and CS built here.
    db::ConnectionSettings s = testDatabase().settings();
    const bool sqlite = GetParam() == test::Backend::SQLite;
    for (const char* d : {"ST", "CK"}) s.linked.insert(d, sqlite ? owner_->settings().dataDir : ownerDb_->schemaOf(d));
    auto linked = db::Database::open(s, &err);
    ASSERT_TRUE(linked) << err.toStdString();
    db_ = linked.get();
    frame::installLockWaitHandler(*linked);
    frame::setDatabase(std::move(linked));
    ASSERT_TRUE(frame::buildDatabases(db(), {}, &err)) << err.toStdString();
    add("dept", {{"deptno", "01"}});
    where_ = sqlite ? owner_->settings().dataDir : ownerDb_->schemaOf("ST");
  }
  void TearDown() override {
    stopProgram();
    ownerDb_.reset();
  }
  int count(db::Database& d, const char* database, const char* table) {
    return d
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.qualified(QLatin1String(database), QLatin1String(table))))
        .toInt();
  }
  // The back office's rows as they were.
  void ownerUntouched() {
    EXPECT_EQ(count(*ownerDb_, "ST", "ctm"), 1);
    EXPECT_EQ(count(*ownerDb_, "CK", "account"), 1);
  }

  std::unique_ptr<test::TestDatabase> owner_;
  std::unique_ptr<db::Database> ownerDb_;  // the back-office program, connected all along
  QString where_;
};

TEST_P(LinkedProgramTest, BuildsNothingThereAndListsTheLinkedDatabases) {
  // Nothing was built over the back office's data: its rows are read through the link.
  ownerUntouched();
  EXPECT_EQ(count(db(), "ST", "ctm"), 1);
  EXPECT_TRUE(frame::databasesWithoutTables(db()).isEmpty());
  const QList<MaintainedDatabase> lists = maintenanceLists(db());
  ASSERT_EQ(lists.size(), 4);
  EXPECT_TRUE(lists[0].linked && lists[1].linked);
  EXPECT_FALSE(lists[2].linked || lists[3].linked);
  const QString owned = GetParam() == test::Backend::SQLite
                            ? QStringLiteral("ST、CK(%1)").arg(where_)
                            : QStringLiteral("ST(%1);CK(%2)").arg(where_, ownerDb_->schemaOf("CK"));
  EXPECT_EQ(linkedListText(lists), owned);

  // The structure maintenance shows them.
  admin::registerAdminScreens();
  QString label;
  driveModals({on("autondx", [&](QWidget* m) {
    if (auto* l = m->findChild<QLabel*>("linkedlist")) label = l->text();
    // A picture for a look at it (STOREPOS_SHOTS names the folder).
    if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
      m->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("autondx-linked.png")));
    if (auto* b = m->findChild<QAbstractButton*>("cmdexit")) later(b);
  })});
  frame::ScreenRegistry::instance().open("autondx", frame::MenuPair{7, 1});
  EXPECT_EQ(label, "連結資料庫,本系統不處理:\n" + owned);
}

TEST_P(LinkedProgramTest, MaintenanceWorksOnItsOwnDatabasesOnly) {
  // ZAP empties the own tables; the back office stays connected and keeps its rows.
  Maintenance m(db(), folder());
  m.ask = [](const QString&) { return true; };
  m.datedBackup = [this](const QString& bak, QString* made, QString* error) {
    return DataBackup(db(), folder()).backupDated(bak, QDateTime(QDate(2026, 12, 28), QTime(9, 0)), made, error);
  };
  int total = -1;
  db::Progress work;
  work.onCount = [&](qint64, qint64 t) { total = int(t); };
  m.progress = &work;
  const MaintenanceResult r = m.execute("ZAP");
  EXPECT_EQ(r.message, QString::fromUtf8(kIndexDone));
  EXPECT_EQ(total, tablesToProcess(maintenanceLists(db())));
  EXPECT_EQ(count(db(), "GA", "dept"), 0);
  ownerUntouched();

  // The structure update rebuilds and refills GA and TAX alone.
  add("dept", {{"deptno", "02"}});
  StructureUpdate su(db(), folder());
  QString msg;
  ASSERT_TRUE(su.run("BAK\\", &msg)) << msg.toStdString();
  EXPECT_EQ(count(db(), "GA", "dept"), 1);
  ownerUntouched();

  // A backup holds this program's databases only and says what it left out; the restore puts
  // back only those.
  const QString copy = file("copy");
  QDir().mkpath(copy);
  DataBackup backup(db(), folder());
  QString err;
  ASSERT_TRUE(backup.backup(copy, false, &err)) << err.toStdString();
  EXPECT_EQ(backup.linkedDatabases(), QStringList({"ST", "CK"}));
  if (db().isSqlite()) {
    EXPECT_EQ(QDir(copy).entryList(QDir::Files, QDir::Name), QStringList({"CS", "GA", "TAX"}));
    EXPECT_EQ(backup.leftOutNote(false), "連結資料庫 ST、CK(" + where_ + ")未備份,請於其所屬系統處理");
  } else {
    EXPECT_EQ(backup.leftOutNote(true),
              "連結資料庫 ST(" + where_ + ")、CK(" + ownerDb_->schemaOf("CK") + ")未還原,請於其所屬系統處理");
  }
  add("dept", {{"deptno", "03"}});
  add("ctm", {{"ctmno", "C2"}}, ownerDb_.get());
  ASSERT_TRUE(backup.restore(copy, &err)) << err.toStdString();
  EXPECT_EQ(count(db(), "GA", "dept"), 1);
  EXPECT_EQ(count(*ownerDb_, "ST", "ctm"), 2);
}

// 後抬連結處理 run with the link already on: the stand-alone folder's ST and CK (with its 20 bills)
// are no connection's, yet the dated backup holds them before they are erased; a backup that
// fails erases nothing.
TEST_P(LinkedProgramTest, TheLinkScreenBacksUpEveryFileItErases) {
  if (GetParam() != test::Backend::SQLite) GTEST_SKIP() << "on a server the link erases no file";
  const QString data = QDir::cleanPath(testDatabase().settings().dataDir);
  QString err;
  {
    // The store's own data from before the link.
    auto local = db::Database::open(testDatabase().settings(), &err);
    ASSERT_TRUE(local) << err.toStdString();
    ASSERT_TRUE(local->createTable(*db::Registry::instance().table("outp", "ST")));
    ASSERT_TRUE(local->createTable(*db::Registry::instance().table("account", "CK")));
    for (int i = 1; i <= 20; ++i)
      ASSERT_TRUE(local->exec(QStringLiteral("INSERT INTO %1 (tradeno) VALUES (?)").arg(local->qualified("ST", "outp")),
                              {QStringLiteral("B%1").arg(i, 9, 10, QChar('0'))}));
  }
  qputenv("STOREPOS_ROOT_Q", owner_->settings().dataDir.toLocal8Bit());
  frame::setting::put(frame::setting::stlink, '1');
  frame::setting::putFolder(frame::setting::Link::Inventory, "Q:\\");
  ASSERT_TRUE(frame::saveSettings());
  admin::registerAdminScreens();
  int ended = 0;
  frame::setEndRunHandler([&] { ++ended; });
  auto link = [&] {
    driveModals({on("delstck", [&](QWidget* m) {
      shown.clear();
      answers = {frame::kMsgYes};
      QTest::mouseClick(m->findChild<QAbstractButton*>("linkbtn"), Qt::LeftButton);
      // A refusal leaves the screen open: it is left by its own button.
      if (m->isVisible()) later(m->findChild<QAbstractButton*>("quitbtn"));
    })});
    frame::ScreenRegistry::instance().open("delst", frame::MenuPair{7, 9});
    EXPECT_EQ(stepsLeft(), 0u);
  };

  // A local ST that cannot be copied: refused, nothing erased.
  const QString st = QDir(data).filePath("ST");
  ASSERT_TRUE(QFile::rename(st, st + ".kept"));
  {
    QFile junk(st);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
  }
  link();
  ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown[1].startsWith("資料備份失敗,未刪除任何資料:ST")) << shown[1].toStdString();
  EXPECT_TRUE(QFile::exists(st));
  EXPECT_TRUE(QFile::exists(QDir(data).filePath("CK")));
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(QFile::remove(st));
  ASSERT_TRUE(QFile::rename(st + ".kept", st));

  link();
  EXPECT_EQ(shown.value(1), "資料連結完成");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(QFile::exists(st));
  EXPECT_FALSE(QFile::exists(QDir(data).filePath("CK")));
  const QStringList dated = QDir(file("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(dated.size(), 1);
  const QString copy = file("bak/" + dated[0]);
  QStringList files = QDir(copy).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, QStringList({"CK", "CS", "GA", "ST", "TAX", "sysinit.ovl"}));
  // The bills are in the copy.
  db::ConnectionSettings c;
  c.dataDir = copy;
  auto kept = db::Database::open(c, &err);
  ASSERT_TRUE(kept) << err.toStdString();
  EXPECT_EQ(count(*kept, "ST", "outp"), 20);
  EXPECT_TRUE(kept->tableExists("CK", "account"));
  ownerUntouched();
  frame::setEndRunHandler({});
  qunsetenv("STOREPOS_ROOT_Q");
}

// The administrator at a counter whose link points at the wrong folder: the start stops, the
// parameter editor opens, the folder is typed in, and the next start works on the back office's data.
TEST(LinkAtStartUp, AWrongFolderIsCorrectedInTheParameterEditor) {
  QTemporaryDir root;
  const QString erp = QDir(root.path()).filePath("erp"), pos = QDir(root.path()).filePath("pos");
  QString err;
  ASSERT_EQ(frame::createDataFolder(QDir(erp).filePath("data"), {}, &err), 0) << err.toStdString();
  QDir().mkpath(pos);
  frame::setProgramFolder(pos);
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  frame::setting::put(frame::setting::stlink, '1');
  frame::setting::putFolder(frame::setting::Link::Inventory, "..\\wrong\\data");
  frame::globals().xoldverno = QString::fromLatin1(frame::kProgramVersion);
  ASSERT_TRUE(frame::saveSettings());
  frame::globals() = frame::Globals{};
  admin::registerAdminScreens();
  QStringList shown;
  frame::ScopedMessageSink sink([&](const frame::Message& m) {
    if (m.kind != frame::MsgKind::Status) shown << m.text;
    return int(frame::kMsgYes);
  });

  auto* typist = new QTimer;
  typist->setInterval(20);
  bool typed = false;
  QObject::connect(typist, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* editor = qobject_cast<admin::SetmarkScreen*>(w);
      if (!editor || !editor->isVisible() || typed) continue;
      typed = true;
      typist->stop();
      editor->activateWindow();
      test::typeInto(editor->findChild<QLineEdit*>("stpath"), "..\\erp\\data");
      QTest::mouseClick(editor->findChild<QAbstractButton*>("surebtn"), Qt::LeftButton);
      return;
    }
  });
  typist->start();
  {
    frame::StartUp run(frame::StartOptions{pos, {}});
    EXPECT_EQ(run.start(), frame::StartUp::Outcome::Failed);
  }
  delete typist;
  EXPECT_TRUE(typed);
  EXPECT_TRUE(
      shown.contains("資料庫無法開啟:連結資料庫 ST 的資料目錄不存在:" + QDir(root.path()).filePath("wrong/data")))
      << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains("系統參數更新完成,請關閉本系統,重新進入"));
  EXPECT_FALSE(QFileInfo::exists(QDir(pos).filePath("data/ST")));

  shown.clear();
  frame::StartUp again(frame::StartOptions{pos, {}});
  ASSERT_EQ(again.start(), frame::StartUp::Outcome::Running) << shown.join('\n').toStdString();
  EXPECT_TRUE(frame::database()->isLinked("ST"));
  EXPECT_EQ(QDir::cleanPath(frame::database()->linkedLocation("ST")), QDir(erp).filePath("data"));
  EXPECT_TRUE(frame::database()->tableExists("ST", "outp"));
  again.shutdown();
  frame::setProgramFolder(QString());
}

// A store whose ST file is gone: the start says so and opens 資料還原處理, where the administrator
// confirms the offered folders; the next start runs on the restored rows without a question.
TEST(RestoreAtStartUp, AMissingMainDatabaseIsPutBackFromTheBackup) {
  QTemporaryDir root;
  const QString pos = QDir(root.path()).filePath("pos");
  QDir().mkpath(pos);
  admin::registerAdminScreens();
  QStringList shown;
  frame::ScopedMessageSink sink([&](const frame::Message& m) {
    if (m.kind != frame::MsgKind::Status) shown << m.text;
    return int(frame::kMsgYes);
  });
  {
    frame::StartUp first(frame::StartOptions{pos, {}});
    ASSERT_EQ(first.start(), frame::StartUp::Outcome::Running) << shown.join('\n').toStdString();
    for (const char* c : {"C1", "C2", "C3"})
      ASSERT_TRUE(frame::database()->exec(
          QStringLiteral("INSERT INTO %1 (ctmno) VALUES (?)").arg(frame::database()->qualified("ST", "ctm")),
          {QLatin1String(c)}));
    QString err;
    ASSERT_TRUE(DataBackup(*frame::database(), pos).backup(QDir(pos).filePath("bak"), true, &err)) << err.toStdString();
  }
  ASSERT_TRUE(QFile::remove(QDir(pos).filePath("data/ST")));

  auto* typist = new QTimer;
  typist->setInterval(20);
  bool confirmed = false;
  QObject::connect(typist, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "preduce" || !w->isVisible()) continue;
      auto* ok = w->findChild<QAbstractButton*>("okbtn");
      auto* quit = w->findChild<QAbstractButton*>("quitbtn");
      if (!confirmed) {
        confirmed = true;
        QTest::mouseClick(ok, Qt::LeftButton);
      }
      QMetaObject::invokeMethod(quit, "click", Qt::QueuedConnection);
      typist->stop();
      return;
    }
  });
  typist->start();
  shown.clear();
  {
    frame::StartUp run(frame::StartOptions{pos, {}});
    EXPECT_EQ(run.start(), frame::StartUp::Outcome::Ended);
  }
  delete typist;
  EXPECT_TRUE(confirmed);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(
      shown[0].startsWith("主資料庫 ST 不存在或沒有資料:" + QDir(pos).filePath("data/ST") + "\n(TAX、CK、GA 仍有資料)"))
      << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains("資料庫還原成功，請重新進入系統")) << shown.join('\n').toStdString();

  shown.clear();
  frame::StartUp again(frame::StartOptions{pos, {}});
  ASSERT_EQ(again.start(), frame::StartUp::Outcome::Running) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
  EXPECT_EQ(frame::database()
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(frame::database()->qualified("ST", "ctm")))
                .toInt(),
            3);
  again.shutdown();
  frame::setProgramFolder(QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, LinkedProgramTest, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
