#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "admin/carryover.h"
#include "admin/carryoversample.h"
#include "admin/databackup.h"
#include "admin/databaselists.h"
#include "admin/phrases/phrasefix.h"
#include "admin/structureupdate.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/login.h"
#include "platform/dbf/dbf.h"
#include "schema/builder.h"
#include "support/programfixture.h"
#include "support/stoppingwork.h"

using namespace sp;
using admin::StructureUpdate;

namespace {

const QString kDone = QStringLiteral("S資料結構更新完成");

class StructureUpdateTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 1, 31));
    schema::registerAll();
    // The databases as a first start leaves them: built, without a record of their structure.
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      QString err;
      ASSERT_TRUE(b.build(*db_, {}, &err)) << b.database.toStdString() << ": " << err.toStdString();
    }
  }
  void TearDown() override {
    schema::registerAll();  // a test may have changed nothing else, but the registry is shared
    stopProgram();
  }

  QString table(const char* database, const char* name) {
    return db_->qualified(QLatin1String(database), QLatin1String(name));
  }
  QVariant value(const QString& sql, const QVariantList& binds = {}) { return db_->scalar(sql, binds); }
  qlonglong count(const char* database, const char* name) {
    return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(database, name))).toLongLong();
  }

  // An older `sales`: salesno narrower, salesname wider, comrate with two decimals, stopmark a
  // text, and a field since dropped; an older `ctmkind` without ctmkname.
  void makeOldSales() {
    db::TableDef old;
    old.database = QStringLiteral("ST");
    old.name = QStringLiteral("sales");
    old.add(db::C("salesno", 6)).add(db::C("salesname", 20)).add(db::N("comrate", 10, 2)).add(db::C("stopmark", 1));
    old.add(db::C("oldfield", 10));
    db::TableDef kind;
    kind.database = QStringLiteral("ST");
    kind.name = QStringLiteral("ctmkind");
    kind.add(db::N("line_no", 5, 1));
    ASSERT_TRUE(db_->createTable(old)) << db_->lastError().toStdString();
    ASSERT_TRUE(db_->createTable(kind)) << db_->lastError().toStdString();
    QString err;
    ASSERT_TRUE(admin::writeStructure(*db_, QStringLiteral("ST"), {old, kind}, &err)) << err.toStdString();
    ASSERT_TRUE(db_->exec(
        QStringLiteral("INSERT INTO %1 (\"salesno\", \"salesname\", \"comrate\", \"stopmark\", \"oldfield\") "
                       "VALUES (?, ?, ?, ?, ?)")
            .arg(table("ST", "sales")),
        {QStringLiteral("00123"), QStringLiteral("A王小明王小明"), 1234, QStringLiteral("1"), QStringLiteral("gone")}))
        << db_->lastError().toStdString();
    ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (\"line_no\") VALUES (15)").arg(table("ST", "ctmkind"))));
  }
  // A field's stored value (qualified, so that a missing field is an error and not a text).
  QVariant field(const char* database, const char* name, const char* f,
                 const QString& where = QStringLiteral("1 = 1")) {
    return value(QStringLiteral("SELECT s.%1 FROM %2 s WHERE %3")
                     .arg(db::Database::quote(QLatin1String(f)), table(database, name), where));
  }

  // Every file of the data folder with its bytes (SQLite).
  QMap<QString, QByteArray> dataFiles() {
    QMap<QString, QByteArray> out;
    const QString dir = db_->settings().dataDir;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files)) {
      QFile f(fi.absoluteFilePath());
      EXPECT_TRUE(f.open(QIODevice::ReadOnly));
      out.insert(fi.fileName(), f.readAll());
    }
    return out;
  }

  QString bak() const { return file(QStringLiteral("bak")); }
  QStringList datedFolders() const {
    return QDir(bak())
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")));
  }
};

TEST_P(StructureUpdateTest, BackupRoadCarriesEveryRowIntoTheNewStructure) {
  makeOldSales();
  add("goods", {{"goodno", QStringLiteral("A001")},
                {"goodname", QStringLiteral("紅茶")},
                {"listprice", QVariant::fromValue(db::Decimal::fromString("30.5"))}});
  add("ctm", {{"ctmno", QStringLiteral("C1")}, {"ctmname", QStringLiteral("客戶一")}});

  StructureUpdate su(*db_, folder());
  QStringList said;
  db::Progress work;
  work.onText = [&](const QString& s) { said << s; };
  su.progress = &work;
  QString msg;
  ASSERT_TRUE(su.run(QStringLiteral("  bak\\  "), &msg)) << msg.toStdString();
  EXPECT_EQ(msg, kDone);
  EXPECT_TRUE(said.contains(QStringLiteral("資料備份中(1)......,請稍後!")));
  EXPECT_TRUE(said.contains(QStringLiteral("Creating table SALES...")));

  // The field narrowed in Big5 is cut before a character that would not fit; the two decimals
  // become four; the text "1" becomes the number; the new field starts blank; the dropped one is gone.
  EXPECT_EQ(field("ST", "sales", "salesname").toString(), QStringLiteral("A王小明王"));
  EXPECT_EQ(field("ST", "sales", "comrate").toLongLong(), 123400);
  EXPECT_EQ(field("ST", "sales", "stopmark").toLongLong(), 1);
  EXPECT_EQ(field("ST", "sales", "salesno").toString(), QStringLiteral("00123"));
  EXPECT_FALSE(field("ST", "sales", "oldfield").isValid());
  EXPECT_EQ(field("ST", "ctmkind", "line_no").toLongLong(), 15);
  EXPECT_EQ(field("ST", "ctmkind", "ctmkname").toString(), QString());
  // Tables of a first start (no record of their structure) come over as they were.
  EXPECT_EQ(value(QStringLiteral("SELECT \"listprice\" FROM %1").arg(table("ST", "goods"))).toLongLong(), 305000);
  EXPECT_EQ(value(QStringLiteral("SELECT \"ctmname\" FROM %1").arg(table("ST", "ctm"))).toString(),
            QStringLiteral("客戶一"));
  // The group row of the phrases is always written.
  EXPECT_EQ(value(QStringLiteral("SELECT \"imaxno\" FROM %1 WHERE \"phmstno\" = ?").arg(table("ST", "phmst")),
                  {QStringLiteral("共用片語")})
                .toInt(),
            0);

  // bak holds the data as they were, and a dated folder a second copy.
  EXPECT_TRUE(admin::DataBackup::holdsCopy(bak()));
  ASSERT_EQ(datedFolders().size(), 1);
  EXPECT_TRUE(admin::DataBackup::holdsCopy(QDir(bak()).filePath(datedFolders().first())));
  if (db_->isSqlite()) {
    EXPECT_FALSE(QDir(db_->settings().dataDir + QStringLiteral(".update")).exists());
  }

  // A second run reads the structure it recorded: nothing changes.
  ASSERT_TRUE(su.run(QStringLiteral("BAK\\"), &msg)) << msg.toStdString();
  EXPECT_EQ(field("ST", "sales", "salesname").toString(), QStringLiteral("A王小明王"));
  EXPECT_EQ(field("ST", "sales", "comrate").toLongLong(), 123400);
  // The program goes on writing: new rows get keys of their own.
  add("ctm", {{"ctmno", QStringLiteral("C2")}, {"ctmname", QStringLiteral("客戶二")}});
  EXPECT_EQ(count("ST", "ctm"), 2);
  // The bills' codes of no customer are kept in the new tables too.
  add("outp", {{"tradeno", QStringLiteral("S1")}, {"ctmno", QStringLiteral("C9")}});
  add("outp", {{"tradeno", QStringLiteral("S2")}, {"ctmno", QStringLiteral("C2")}});
  EXPECT_EQ(count("ST", "outp__strays_ctmno"), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT c FROM %1").arg(table("ST", "outp__strays_ctmno"))).toString(),
            QStringLiteral("C9"));
}

// Failures before the swap: the data stay as they were, byte for byte.
struct FailureCase {
  const char* name;
  const char* expected;  // in the message
};

bool failingBuild(db::Database&, const schema::Builder::Status&, QString* error) {
  *error = QStringLiteral("disk full");
  return false;
}

TEST_P(StructureUpdateTest, AnyFailureLeavesTheDataAsTheyWere) {
  const FailureCase cases[] = {{"builder", "GA 建立失敗: disk full"}, {"number", "GOODS.LISTPRICE"}};
  makeOldSales();
  // An older goods with a wider price: one price no longer fits N(14,4).
  db::TableDef old;
  old.database = QStringLiteral("ST");
  old.name = QStringLiteral("goods");
  old.add(db::C("goodno", 20)).add(db::N("listprice", 20, 4));
  ASSERT_TRUE(db_->createTable(old));
  QString err;
  ASSERT_TRUE(admin::writeStructure(*db_, QStringLiteral("ST"), {old}, &err)) << err.toStdString();
  ASSERT_TRUE(db_->exec(
      QStringLiteral("INSERT INTO %1 (\"goodno\", \"listprice\") VALUES ('A1', 10000), ('A2', 10000000000000000)")
          .arg(table("ST", "goods"))));
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = db_->isSqlite() ? dataFiles() : QMap<QString, QByteArray>{};
    StructureUpdate su(*db_, folder());
    if (QLatin1String(c.name) == QLatin1String("builder")) {
      QList<schema::DatabaseBuild> builds = schema::databaseBuilds();
      for (schema::DatabaseBuild& b : builds)
        if (b.database == QLatin1String("GA")) b.build = &failingBuild;
      su.setBuilds(builds);
    } else {
      // The builder that works: the price is what fails.
    }
    QString msg;
    EXPECT_FALSE(su.run(QStringLiteral("BAK\\"), &msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("W"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QString::fromUtf8(c.expected))) << msg.toStdString();
    if (db_->isSqlite()) {
      EXPECT_EQ(dataFiles(), before);
      EXPECT_FALSE(QDir(db_->settings().dataDir + QStringLiteral(".update")).exists());
    }
    // The old structures and rows are still there.
    EXPECT_EQ(field("ST", "sales", "oldfield").toString(), QStringLiteral("gone"));
    EXPECT_EQ(value(QStringLiteral("SELECT \"listprice\" FROM %1 WHERE \"goodno\" = 'A2'").arg(table("ST", "goods")))
                  .toLongLong(),
              10000000000000000LL);
    EXPECT_FALSE(db_->holdsAlone());
  }
}

// 取消 while staging is built, while the rows are carried over or at the last table: the data as
// they were, staging gone, no message but the note.
TEST_P(StructureUpdateTest, StoppedRunLeavesTheDataAsTheyWere) {
  makeOldSales();
  add("goods", {{"goodno", QStringLiteral("A001")}});
  using When = std::function<bool(const test::StoppingWork&)>;
  struct Case {
    const char* name;
    When when;
    int dated;  // dated copies the run has made by then
  };
  const Case cases[] = {
      {"backing up", [](const test::StoppingWork& w) { return w.text().startsWith(QStringLiteral("資料備份中,")); }, 0},
      {"building", [](const test::StoppingWork& w) { return w.text().startsWith(QStringLiteral("Creating table")); },
       1},
      {"carrying", [](const test::StoppingWork& w) { return w.total() > 0 && w.done() == 5; }, 1},
      {"last table", [](const test::StoppingWork& w) { return w.total() > 0 && w.done() == w.total(); }, 1},
  };
  for (const auto& [name, when, dated] : cases) {
    SCOPED_TRACE(name);
    const auto before = db_->isSqlite() ? dataFiles() : QMap<QString, QByteArray>{};
    const qsizetype copies = datedFolders().size();
    test::StoppingWork work(when);
    StructureUpdate su(*db_, folder());
    su.progress = &work;
    QString msg;
    EXPECT_FALSE(su.run(QStringLiteral("BAK\\"), &msg));
    EXPECT_TRUE(work.stopped());
    EXPECT_TRUE(msg.isEmpty()) << msg.toStdString();
    if (db_->isSqlite()) {
      EXPECT_EQ(dataFiles(), before);
      EXPECT_FALSE(QDir(db_->settings().dataDir + QStringLiteral(".update")).exists());
    } else {
      EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name LIKE ?"),
                      {db_->settings().schemaPrefix.toLower() + QStringLiteral("%upd%")})
                    .toInt(),
                0);
    }
    EXPECT_EQ(datedFolders().size(), copies + dated);
    EXPECT_TRUE(QDir(bak()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".").isEmpty());
    EXPECT_EQ(field("ST", "sales", "oldfield").toString(), QStringLiteral("gone"));
    EXPECT_EQ(count("ST", "goods"), 1);
    EXPECT_FALSE(db_->holdsAlone());
    EXPECT_FALSE(db_->inTransaction());
  }
  QString msg;
  EXPECT_TRUE(StructureUpdate(*db_, folder()).run(QStringLiteral("BAK\\"), &msg)) << msg.toStdString();
  EXPECT_FALSE(field("ST", "sales", "oldfield").isValid());
}

TEST_P(StructureUpdateTest, AnotherWorkstationStopsTheRunBeforeAnything) {
  connectOther();
  add("ctm", {{"ctmno", QStringLiteral("C1")}});
  StructureUpdate su(*db_, folder());
  QString msg;
  EXPECT_FALSE(su.run(QStringLiteral("BAK\\"), &msg));
  EXPECT_EQ(msg, QStringLiteral("W資料庫:ST使用中,請離線後,確認無使用者正在使用"));
  EXPECT_FALSE(admin::DataBackup::holdsCopy(bak()));
  EXPECT_TRUE(datedFolders().isEmpty());
  EXPECT_EQ(count("ST", "ctm"), 1);
  // Once the other workstation is gone the run goes through.
  other_.reset();
  EXPECT_TRUE(su.run(QStringLiteral("BAK\\"), &msg)) << msg.toStdString();
  EXPECT_EQ(count("ST", "ctm"), 1);
}

// Legacy table files as the source, with the phrases moved into "共用片語".
struct PhraseCase {
  const char* name;
  int groupCounter;  // -1: no group row in the source
  QList<int> numbers;
  int counter;
};

TEST_P(StructureUpdateTest, DbfFolderCarriesRowsAndGroupsLoosePhrases) {
  const PhraseCase cases[] = {{"empty phmst", -1, {1, 2, 3}, 3}, {"group at 5", 5, {6, 7, 8}, 8}};
  for (const PhraseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString old = file(QStringLiteral("old%1").arg(c.groupCounter + 1));
    ASSERT_TRUE(QDir().mkpath(old));
    QString err;
    // Phrases from before the groups: no group field at all; one row marked deleted.
    dbf::Table phrase;
    phrase.version = dbf::Version::Fox2;
    phrase.fields = {dbf::Field::text("PHRASENO", 20), dbf::Field::text("PHRASENAME", 60)};
    for (const char* n : {"少冰", "刪掉的", "去冰", "半糖"}) {
      dbf::Row r = phrase.blankRow();
      r.values = {QStringLiteral("P"), QString::fromUtf8(n)};
      r.deleted = QString::fromUtf8(n) == QStringLiteral("刪掉的");
      phrase.rows << r;
    }
    ASSERT_TRUE(dbf::write(QDir(old).filePath(QStringLiteral("PHRASE.DBF")), phrase, &err)) << err.toStdString();
    if (c.groupCounter >= 0) {
      dbf::Table phmst;
      phmst.version = dbf::Version::Fox2;
      phmst.fields = {dbf::Field::text("PHMSTNO", 40), dbf::Field::number("IMAXNO", 10)};
      dbf::Row r = phmst.blankRow();
      r.values = {QStringLiteral("共用片語"),
                  QVariant::fromValue(db::Decimal::fromString(QString::number(c.groupCounter)))};
      phmst.rows << r;
      ASSERT_TRUE(dbf::write(QDir(old).filePath(QStringLiteral("phmst.dbf")), phmst, &err)) << err.toStdString();
    }
    // A memo beside its table.
    dbf::Table good;
    good.version = dbf::Version::Visual;
    good.fields = {dbf::Field::text("CTMNO", 10), dbf::Field::ofType("INDATE", 'D'), dbf::Field::ofType("REM", 'M')};
    dbf::Row k = good.blankRow();
    k.values = {QStringLiteral("C001"), QDate(2023, 5, 6), QStringLiteral("長的備註\r\n第二行")};
    good.rows << k;
    ASSERT_TRUE(dbf::write(QDir(old).filePath(QStringLiteral("CTMGOOD.DBF")), good, &err)) << err.toStdString();

    StructureUpdate su(*db_, folder());
    const QStringList lacking = su.tablesWithoutSource(old + QLatin1Char('/'));
    EXPECT_TRUE(lacking.contains(QStringLiteral("GOODS")));
    EXPECT_FALSE(lacking.contains(QStringLiteral("PHRASE")));
    EXPECT_EQ(lacking.contains(QStringLiteral("PHMST")), c.groupCounter < 0);
    QString msg;
    ASSERT_TRUE(su.run(old + QLatin1Char('/'), &msg)) << msg.toStdString();

    QList<QVariantList> rows;
    ASSERT_TRUE(db_->select(QStringLiteral("SELECT \"phrasename\", \"phmstno\", \"pkno\" FROM %1 ORDER BY \"_rowid\"")
                                .arg(table("ST", "phrase")),
                            {}, &rows));
    ASSERT_EQ(rows.size(), 3);
    const QStringList names = {QStringLiteral("少冰"), QStringLiteral("去冰"), QStringLiteral("半糖")};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i][0].toString(), names[i]);
      EXPECT_EQ(rows[i][1].toString(), QStringLiteral("共用片語"));
      EXPECT_EQ(rows[i][2].toInt(), c.numbers[i]);
    }
    EXPECT_EQ(count("ST", "phmst"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT \"imaxno\" FROM %1 WHERE \"phmstno\" = ?").arg(table("ST", "phmst")),
                    {QStringLiteral("共用片語")})
                  .toInt(),
              c.counter);
    EXPECT_EQ(field("ST", "ctmgood", "rem").toString(), QStringLiteral("長的備註\r\n第二行"));
    EXPECT_EQ(field("ST", "ctmgood", "indate").toString(), QStringLiteral("2023-05-06"));
    // No backup of the whole road, but the dated copy before the data were replaced.
    EXPECT_FALSE(QFile::exists(QDir(bak()).filePath(QStringLiteral("ST"))));
    EXPECT_FALSE(datedFolders().isEmpty());
  }
}

// The older program kept this program's passwords readable: they are carried over as the
// sign-in's verifiers, while the inventory program's users come over as that program keeps them.
TEST_P(StructureUpdateTest, CarriedOverPasswordsAreKeptOnlyAsVerifiers) {
  const int iterations = frame::passwordIterations();
  frame::setPasswordIterations(500);
  const QString old = file(QStringLiteral("olddbf"));
  ASSERT_TRUE(QDir().mkpath(old));
  QString err;
  auto users = [](const QList<std::pair<const char*, const char*>>& rows, bool rights) {
    dbf::Table t;
    t.version = dbf::Version::Fox2;
    t.fields = {dbf::Field::text("LOGNO", 20), dbf::Field::text("LOGID", 20)};
    if (rights) t.fields << dbf::Field::text("FUNNO", 5) << dbf::Field::text("USRIGHT", 10);
    for (const auto& [logno, logid] : rows) {
      dbf::Row r = t.blankRow();
      r.values = {QString::fromUtf8(logno), QString::fromUtf8(logid)};
      if (rights) r.values << QStringLiteral("01-01") << QStringLiteral("1111111111");
      t.rows << r;
    }
    return t;
  };
  for (const auto& [name, table] : {std::pair{"PSUSERMARK.DBF", users({{"amy", "pw1"}, {"bob", ""}}, false)},
                                    std::pair{"PSUSERITEM.DBF", users({{"amy", "pw1"}, {"bob", ""}}, true)},
                                    std::pair{"USERMARK.DBF", users({{"inv", "inv-pw"}}, false)},
                                    std::pair{"USERITEM.DBF", users({{"inv", "inv-pw"}}, true)}})
    ASSERT_TRUE(dbf::write(QDir(old).filePath(QLatin1String(name)), table, &err)) << err.toStdString();
  StructureUpdate su(*db_, folder());
  QString msg;
  ASSERT_TRUE(su.run(old + QLatin1Char('/'), &msg)) << msg.toStdString();
  auto logid = [&](const char* t, const char* who) {
    return field("ST", t, "logid", QStringLiteral("s.\"logno\" = '%1'").arg(QLatin1String(who))).toString();
  };
  for (const auto& [who, password] : {std::pair{"amy", "pw1"}, {"bob", ""}}) {
    SCOPED_TRACE(who);
    EXPECT_TRUE(frame::verifyPassword(logid("psusermark", who), QLatin1String(password)));
    EXPECT_EQ(logid("psuseritem", who), "");
    EXPECT_EQ(frame::signIn(*db_, QLatin1String(who), QLatin1String(password)).outcome, frame::SignInOutcome::SignedIn);
  }
  EXPECT_EQ(logid("usermark", "inv"), "inv-pw");
  EXPECT_EQ(logid("useritem", "inv"), "inv-pw");
  frame::setPasswordIterations(iterations);
}

TEST_P(StructureUpdateTest, SampleRoadLoadsTheSampleAndNewEmptiesEverything) {
  QString err;
  ASSERT_TRUE(admin::makeSample(QStringLiteral(STOREPOS_SOURCE_DIR "/admin/smp/sample.json"),
                                file(QStringLiteral("SMP")), &err))
      << err.toStdString();
  add("goods", {{"goodno", QStringLiteral("OLD")}});
  StructureUpdate su(*db_, folder());
  // The sample is a whole set of databases: every table has its source, most of them empty.
  EXPECT_TRUE(su.tablesWithoutSource(QStringLiteral("SMP\\")).isEmpty());
  EXPECT_EQ(su.tablesWithoutSource(QStringLiteral("nowhere/")).size(),
            admin::tablesToProcess(admin::maintenanceLists()));
  EXPECT_TRUE(su.tablesWithoutSource(QStringLiteral("BAK\\")).isEmpty());
  EXPECT_TRUE(su.tablesWithoutSource(QStringLiteral("NEW")).isEmpty());
  int done = -1, total = -1;
  db::Progress work;
  work.onCount = [&](qint64 d, qint64 t) {
    EXPECT_GT(d, done);
    done = int(d);
    total = int(t);
  };
  su.progress = &work;
  QString msg;
  ASSERT_TRUE(su.run(QStringLiteral("SMP\\"), &msg)) << msg.toStdString();
  EXPECT_EQ(msg, kDone);
  EXPECT_EQ(done, total);
  EXPECT_EQ(total, admin::tablesInAll(admin::maintenanceLists()));
  EXPECT_EQ(count("ST", "goods"), 12);
  EXPECT_EQ(value(QStringLiteral("SELECT \"goodname\" FROM %1 WHERE \"goodno\" = 'A002'").arg(table("ST", "goods")))
                .toString(),
            QStringLiteral("珍珠奶茶"));
  EXPECT_EQ(value(QStringLiteral("SELECT \"listprice\" FROM %1 WHERE \"goodno\" = 'A002'").arg(table("ST", "goods")))
                .toLongLong(),
            450000);
  EXPECT_EQ(count("ST", "desk"), 6);
  EXPECT_EQ(count("GA", "company"), 1);
  EXPECT_EQ(count("TAX", "busitype"), 1);
  EXPECT_EQ(value(QStringLiteral("SELECT \"imaxno\" FROM %1 WHERE \"phmstno\" = ?").arg(table("ST", "phmst")),
                  {QStringLiteral("共用片語")})
                .toInt(),
            2);

  // A folder that is not there empties nothing.
  EXPECT_FALSE(su.run(QStringLiteral("nowhere/"), &msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("W找不到資料來源目錄:"))) << msg.toStdString();
  EXPECT_EQ(count("ST", "goods"), 12);
  ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("other"))));
  EXPECT_FALSE(su.run(file(QStringLiteral("other/")), &msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("W資料來源目錄內沒有可轉入的資料檔:"))) << msg.toStdString();
  EXPECT_EQ(count("ST", "goods"), 12);

  ASSERT_TRUE(su.run(QStringLiteral("NEW"), &msg)) << msg.toStdString();
  EXPECT_EQ(count("ST", "goods"), 0);
  EXPECT_EQ(count("ST", "phmst"), 0);
  EXPECT_EQ(count("GA", "company"), 0);
}

TEST_P(StructureUpdateTest, LinkedDatabasesAreNeitherTestedRebuiltNorRefilled) {
  frame::setting::put(frame::setting::stlink, '1');
  makeOldSales();
  ASSERT_TRUE(db_->exec(
      QStringLiteral("INSERT INTO %1 (\"titleno\", \"titlename\") VALUES ('01', '公司')").arg(table("GA", "company"))));
  StructureUpdate su(*db_, folder());
  // The offline test names the first database the run would rebuild.
  connectOther();
  QString msg;
  EXPECT_FALSE(su.run(QStringLiteral("BAK\\"), &msg));
  EXPECT_EQ(msg, QStringLiteral("W資料庫:GA使用中,請離線後,確認無使用者正在使用"));
  other_.reset();

  QList<int> steps;
  int total = 0;
  db::Progress work;
  work.onCount = [&](qint64 d, qint64 t) {
    steps << int(d);
    total = int(t);
  };
  su.progress = &work;
  ASSERT_TRUE(su.run(QStringLiteral("BAK\\"), &msg)) << msg.toStdString();
  // ST and CK are counted as done at once; GA begins at 79.
  ASSERT_GE(steps.size(), 3);
  EXPECT_EQ(steps[0], 71);
  EXPECT_EQ(steps[1], 79);
  EXPECT_EQ(steps[2], 80);
  EXPECT_EQ(steps.last(), total);
  EXPECT_EQ(field("ST", "sales", "oldfield").toString(), QStringLiteral("gone"));
  EXPECT_EQ(field("GA", "company", "titlename").toString(), QStringLiteral("公司"));
}

// The table files of a folder under tests/admin/data, copied to `name` of the program folder.
QString copyFixture(const QString& fixture, const QString& to) {
  const QDir from(QStringLiteral(STOREPOS_SOURCE_DIR "/tests/admin/data/") + fixture);
  EXPECT_TRUE(from.exists()) << fixture.toStdString();
  EXPECT_TRUE(QDir().mkpath(to));
  for (const QString& f : from.entryList(QDir::Files)) EXPECT_TRUE(QFile::copy(from.filePath(f), QDir(to).filePath(f)));
  return to + QLatin1Char('/');
}

// An old table file's price of 15 integer digits is a legal N(20,4) that no new price holds: the
// run stops naming the table, the field, the record and the value; nothing changes.
TEST_P(StructureUpdateTest, AValueTooWideForItsNewFieldStopsTheRunNamingItsRow) {
  add("goods", {{"goodno", QStringLiteral("KEEP")}});
  const QString old = copyFixture(QStringLiteral("wideprice"), file(QStringLiteral("old")));
  const auto before = db_->isSqlite() ? dataFiles() : QMap<QString, QByteArray>{};
  StructureUpdate su(*db_, folder());
  QString msg;
  EXPECT_FALSE(su.run(old, &msg));
  EXPECT_EQ(msg, QStringLiteral("W資料結構更新失敗,原資料未變動:GOODS.LISTPRICE 第 3 筆:「999999999999999.9999」"
                                "不符新欄位 N(14,4)"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
  if (db_->isSqlite()) {
    EXPECT_EQ(dataFiles(), before);
  }
  EXPECT_EQ(count("ST", "goods"), 1);
  EXPECT_EQ(field("ST", "goods", "goodno").toString(), QStringLiteral("KEEP"));
  EXPECT_FALSE(db_->holdsAlone());

  // The same file with that record corrected goes through, the deleted record left out.
  dbf::Table t;
  QString err;
  ASSERT_TRUE(dbf::read(old + QStringLiteral("GOODS.DBF"), &t, &err)) << err.toStdString();
  t.rows[2].values[2] = QVariant::fromValue(db::Decimal::fromString(QStringLiteral("40")));
  ASSERT_TRUE(dbf::write(old + QStringLiteral("GOODS.DBF"), t, &err)) << err.toStdString();
  ASSERT_TRUE(su.run(old, &msg)) << msg.toStdString();
  EXPECT_EQ(count("ST", "goods"), 3);
  EXPECT_EQ(field("ST", "goods", "listprice", QStringLiteral("s.\"goodno\" = 'A2'")).toLongLong(), 400000);
}

// User-defined characters (造字) of an old table file come over as private-use characters and
// are written back to a table file as the very bytes they were read from.
TEST_P(StructureUpdateTest, UserDefinedCharactersComeBackByteForByte) {
  const QString old = copyFixture(QStringLiteral("userchars"), file(QStringLiteral("old")));
  StructureUpdate su(*db_, folder());
  QString msg;
  ASSERT_TRUE(su.run(old, &msg)) << msg.toStdString();
  EXPECT_EQ(field("ST", "goods", "goodname", QStringLiteral("s.\"goodno\" = 'E1'")).toString(),
            QString::fromUtf16(u"王\uE000\uE001麵"));

  dbf::Table source;
  QString err;
  ASSERT_TRUE(dbf::read(old + QStringLiteral("GOODS.DBF"), &source, &err)) << err.toStdString();
  dbf::Table back;
  back.version = dbf::Version::Dbase3;
  back.fields = source.fields;
  for (const char* code : {"E1", "E2"}) {
    dbf::Row r = back.blankRow();
    r.values = {QString::fromLatin1(code),
                field("ST", "goods", "goodname", QStringLiteral("s.\"goodno\" = '%1'").arg(QLatin1String(code)))};
    back.rows << r;
  }
  const QString written = file(QStringLiteral("GOODS.DBF"));
  ASSERT_TRUE(dbf::write(written, back, &err)) << err.toStdString();
  auto records = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const int header = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    return b.mid(header, b.size() - header - 1);  // the records, without the end mark
  };
  EXPECT_EQ(records(written).toHex().toStdString(), records(old + QStringLiteral("GOODS.DBF")).toHex().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Backends, StructureUpdateTest, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
