// A program whose ST and CK are another program's (opened from that program's data folder on
// SQLite, its schemas on PostgreSQL): the maintenance lists them as linked, and re-index, ZAP,
// structure update, backup and restore work on its own databases only.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLabel>

#include "admin/admin.h"
#include "admin/databackup.h"
#include "admin/databaselists.h"
#include "admin/maintenance.h"
#include "admin/structureupdate.h"
#include "frame/screens.h"
#include "frame/startup.h"
#include "frame/workspace.h"
#include "schema/builder.h"
#include "support/programfixture.h"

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
      if (b.database == "ST" || b.database == "CK") ASSERT_TRUE(b.build(*ownerDb_, {}, &err)) << err.toStdString();
    add("ctm", {{"ctmno", "C1"}}, ownerDb_.get());
    add("account", {{"accno", "A1"}}, ownerDb_.get());

    // This program on that ST and CK, its own TAX, GA and CS built here.
    db::ConnectionSettings s = testDatabase().settings();
    const bool sqlite = GetParam() == test::Backend::SQLite;
    for (const char* d : {"ST", "CK"})
      s.linked.insert(d, sqlite ? owner_->settings().dataDir : ownerDb_->schemaOf(d));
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
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.qualified(QLatin1String(database), QLatin1String(table)))).toInt();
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
  const QString owned = GetParam() == test::Backend::SQLite ? QStringLiteral("ST、CK(%1)").arg(where_)
                                                             : QStringLiteral("ST(%1);CK(%2)").arg(where_, ownerDb_->schemaOf("CK"));
  EXPECT_EQ(linkedListText(lists), owned);

  // The structure maintenance shows them.
  admin::registerAdminScreens();
  QString label;
  driveModals({on("autondx", [&](QWidget* m) {
    if (auto* l = m->findChild<QLabel*>("linkedlist")) label = l->text();
    if (auto* b = m->findChild<QAbstractButton*>("cmdexit")) later(b);
  })});
  frame::ScreenRegistry::instance().open("autondx", frame::MenuPair{7, 1});
  EXPECT_EQ(label, "連結資料庫,本系統不處理:" + owned);
}

TEST_P(LinkedProgramTest, MaintenanceWorksOnItsOwnDatabasesOnly) {
  // ZAP empties the own tables; the back office stays connected and keeps its rows.
  Maintenance m(db(), folder());
  m.ask = [](const QString&) { return true; };
  m.datedBackup = [this](const QString& bak, QString* made, QString* error) {
    return DataBackup(db(), folder()).backupDated(bak, QDateTime(QDate(2026, 12, 28), QTime(9, 0)), made, error);
  };
  int total = -1;
  m.progress = [&](int, int t) { total = t; };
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

INSTANTIATE_TEST_SUITE_P(Backends, LinkedProgramTest, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
