// "執行維護" without its window: the words of the folder box, the progress over the databases the
// link settings leave, ZAP (question, offline test, dated backup, HELPZQ and the log kept), the
// indexes made again, and the repair run naming a damaged database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "admin/maintenance.h"
#include "frame/data/changelog.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/startup.h"
#include "support/programfixture.h"
#include "support/programstate.h"
#include "support/stoppingwork.h"

using namespace sp;
using namespace sp::admin;
namespace st = sp::frame::setting;

namespace {

// Runs each TEST_P against a freshly built set of databases. The lists and switches at its end are
// shared by every Maintenance that make() hands out, so they gather entries over several runs
// until a test clears them.
class MaintenanceTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    // The program date is fixed, so the tests do not depend on the day they run.
    startProgram(QDate(2026, 12, 27));
    QString err;
    ASSERT_TRUE(frame::buildDatabases(db(), {}, &err)) << err.toStdString();
  }
  void TearDown() override { stopProgram(); }

  // A maintenance run as the screen makes it, recording what it asked, showed and copied.
  std::unique_ptr<Maintenance> make() {
    // The callbacks capture the fixture and read yes and backupWorks when they are called, so a
    // test may flip either one between runs.
    auto m = std::make_unique<Maintenance>(db(), folder());
    m->ask = [this](const QString& q) {
      asked << q;
      return yes;
    };
    work.onCount = [this](qint64 done, qint64 total) { steps << std::pair{int(done), int(total)}; };
    m->progress = &work;
    // Stands in for the real backup: it notes the target folder and writes no files, so a test can
    // tell from backups whether the run got as far as copying.
    m->datedBackup = [this](const QString& bak, QString* made, QString* error) {
      backups << bak;
      if (!backupWorks) *error = QStringLiteral("磁碟已滿");
      if (made) *made = bak + QStringLiteral("/20261227_120000");
      return backupWorks;
    };
    return m;
  }

  int count(const char* database, const char* table) {
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                    .arg(db().qualified(QLatin1String(database), QLatin1String(table))))
        .toInt();
  }
  // SQLite keeps its index list in the sqlite_master of each attached database, PostgreSQL in
  // pg_indexes. Both queries give a value when the index exists and an invalid QVariant when no
  // row matches.
  bool hasIndex(const char* database, const char* table, const char* index) {
    const QString schema = db().schemaOf(QLatin1String(database));
    if (db().isSqlite())
      return db()
          .scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ?")
                      .arg(db::Database::quote(schema)),
                  {QLatin1String(table), QLatin1String(index)})
          .isValid();
    return db()
        .scalar(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND tablename = ? AND indexname = ?"),
                {schema, QLatin1String(table), QLatin1String(index)})
        .isValid();
  }
  // One row in a table of each database, a help topic, a log row and an engine lock.
  void fill() {
    // The tables are emptied first, so each ends with exactly one row however often fill() runs,
    // and the tests can compare counts with 1 or 0.
    for (const char* t : {"outp", "helpzq", "syszqlog"})
      db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("ST", t)));
    db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("GA", "dept")));
    db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("CK", "account")));
    db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("TAX", "taxarea")));
    add("outp", {{"tradeno", "A0001"}});
    add("helpzq", {});
    add("dept", {{"deptno", "01"}});
    add("account", {});
    add("taxarea", {{"areano", "N1"}});
    // A failing ASSERT leaves fill() alone and not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(frame::insertlog(db(), QStringLiteral("測試"), QStringLiteral("T1"), QStringLiteral("存檔"),
                                 QStringLiteral("1")));
  }

  QStringList asked, backups;
  db::Progress work;
  QList<std::pair<int, int>> steps;
  bool yes = true;
  bool backupWorks = true;
};

}  // namespace

TEST_P(MaintenanceTest, ProgressAndZapFollowTheLinkSettings) {
  const QList<MaintainedDatabase> all = maintenanceLists(frame::globals());
  // Read from the lists instead of being written as a number; this relies on TAX being the last
  // entry.
  const int tax = all.last().tables.size();
  struct Case {
    const char* name;
    bool stlink, acclink, taxlink;
    int total;
  };
  // The totals follow from which groups drop out: stlink removes 79 tables, acclink 3 and taxlink
  // those of TAX. So taxlink alone leaves 79 + 3 = 82, and stlink with taxlink leaves 3. The row
  // counts further down show that stlink covers CK as well as ST, and acclink GA.
  const Case cases[] = {{"none", false, false, false, 79 + 3 + tax},
                        {"stlink", true, false, false, 3 + tax},
                        {"acclink", false, true, false, 79 + tax},
                        {"taxlink", false, false, true, 82},
                        {"st+tax", true, false, true, 3},
                        {"all", true, true, true, 0}};
  ASSERT_TRUE(db().acquireExclusive(QStringLiteral("ctm")));  // the engine's lock table holds a row
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case, because the ZAP of the case before emptied the tables that were
    // not linked.
    fill();
    st::put(st::stlink, c.stlink ? '1' : '0');
    st::put(st::acclink, c.acclink ? '1' : '0');
    st::put(st::taxlink, c.taxlink ? '1' : '0');
    asked.clear();
    backups.clear();
    steps.clear();
    // Made after the settings are put, since its lists are compared with the expected total before
    // execute runs.
    auto m = make();
    EXPECT_EQ(tablesToProcess(m->lists), c.total);
    // An index lost since the build is made again from the definition.
    if (!c.stlink) {
      // Dropped just when ST is worked on. With stlink set the run leaves ST alone and would not
      // make the index again, and the check at the end of the loop expects it in every case.
      ASSERT_TRUE(db().exec(
          QStringLiteral("DROP INDEX %1.%2").arg(db::Database::quote(db().schemaOf("ST")), "\"outp_outpn\"")));
    }

    // The blanks around the word must not matter: this has to run as a plain ZAP.
    const MaintenanceResult r = m->execute(QStringLiteral("  ZAP  "));
    EXPECT_EQ(r.message, "S資料索引完成");
    EXPECT_TRUE(r.closeScreen);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), (std::pair{c.total, c.total}));
    int afterTable = 0;
    for (const auto& [done, total] : steps) {
      EXPECT_EQ(total, c.total);
      EXPECT_LE(done, total);
      afterTable += done > 0 ? 1 : 0;
    }
    if (c.total > 0) {
      // With a total of 3 there are four reports above zero. As none may exceed 3, at least one
      // count comes twice.
      EXPECT_EQ(afterTable, c.total + 1);  // each table, then the end
    }
    // In the "all" case the last report is 0 of 0, and the text must still read 100%.
    EXPECT_EQ(progressText(steps.last().first, steps.last().second), " 100%");
    // Nothing to work on: no question, no offline test, no copy.
    EXPECT_EQ(asked.size(), c.total ? 1 : 0);
    EXPECT_EQ(backups.size(), c.total ? 1 : 0);
    if (c.total) {
      EXPECT_EQ(backups.first(), QDir(folder()).filePath("bak"));
    }

    // A row survives exactly where its link setting kept the database out of the run.
    EXPECT_EQ(count("ST", "outp"), c.stlink ? 1 : 0);
    EXPECT_EQ(count("CK", "account"), c.stlink ? 1 : 0);
    EXPECT_EQ(count("GA", "dept"), c.acclink ? 1 : 0);
    EXPECT_EQ(count("TAX", "taxarea"), c.taxlink ? 1 : 0);
    EXPECT_EQ(count("ST", "helpzq"), 1);
    EXPECT_EQ(count("ST", "syszqlog"), 1);
    // The lock taken before the loop must outlive every ZAP and still belong to this workstation.
    EXPECT_EQ(db().exclusiveHolder(QStringLiteral("ctm")), db().workstation());
    EXPECT_TRUE(hasIndex("ST", "outp", "outp_outpn"));
    EXPECT_FALSE(db().holdsAlone());
  }
}

TEST_P(MaintenanceTest, WordsThatRunNoCommand) {
  fill();
  struct Case {
    const char* text;
    const char* message;
    bool repair;
  };
  // Case does not matter, and neither do blanks around the word or the equals sign, but a blank
  // right after "@" makes the word unknown. Assigning .T. to pfixdbf is accepted and .F. is not. A
  // refused word is echoed with its "@", an accepted one without it and in the case it was typed.
  const Case cases[] = {
      {"@QUIT", "S結束資料維護", false},
      {"@quit", "S結束資料維護", false},
      {"@DELETE ALL", "W不支援的維護指令:@DELETE ALL", false},
      {"@thisformset.caption = 'x'", "W不支援的維護指令:@thisformset.caption = 'x'", false},
      {"@thisformset.pfixdbf = .F.", "W不支援的維護指令:@thisformset.pfixdbf = .F.", false},
      {"@ QUIT", "W不支援的維護指令:@ QUIT", false},
      {"#OUTP@ZAP", "W不支援的維護指令:#OUTP@ZAP", false},
      {"#outp@DELETE ALL", "W不支援的維護指令:#outp@DELETE ALL", false},
      {"@FIX", "S完成FIX指令,請繼續<@QUIT結束>", true},
      {"@fix", "S完成fix指令,請繼續<@QUIT結束>", true},
      {" @thisformset.pfixdbf = .T. ", "S完成thisformset.pfixdbf = .T.指令,請繼續<@QUIT結束>", true},
      {"@ThisFormSet.PFIXDBF=.t.", "S完成ThisFormSet.PFIXDBF=.t.指令,請繼續<@QUIT結束>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    steps.clear();
    asked.clear();
    // A new object for each word, so that repair mode switched on by one case cannot show up in
    // the next.
    auto m = make();
    const MaintenanceResult r = m->execute(QLatin1String(c.text));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_FALSE(r.closeScreen);  // the screen stays open for the next word
    EXPECT_EQ(m->repairMode(), c.repair);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(db().holdsAlone());
  }
  // Both rows from fill() are still there, so the refused ZAP and DELETE ALL words erased nothing.
  EXPECT_EQ(count("ST", "outp"), 1);
  EXPECT_EQ(count("GA", "dept"), 1);

  // "zap" in small letters and a "#" word without "@" only re-index; repair mode ignores ZAP.
  for (const char* text : {"zap", "#OUTP", "BAK\\"}) {
    SCOPED_TRACE(text);
    auto m = make();
    EXPECT_EQ(m->execute(QLatin1String(text)).message, "S資料索引完成");
  }
  auto m = make();
  m->setRepairMode(true);
  EXPECT_EQ(m->execute(QStringLiteral("ZAP")).message, "S資料索引完成");
  // Covers the three words before as well as the ZAP in repair mode, since asked was last cleared
  // inside the first loop. backups is not cleared anywhere in this test, so its check covers all
  // the runs.
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(backups.isEmpty());
  EXPECT_EQ(count("ST", "outp"), 1);
}

// The cases show the order of the gates: a No leaves no backup entry, and neither does another
// workstation on the data, although the copy would work by then. Question and offline test
// therefore both come before the copy, and the copy before any erasing.
TEST_P(MaintenanceTest, ZapStopsBeforeErasingAnything) {
  fill();
  // Answered No: nothing runs and the screen stays open.
  yes = false;
  MaintenanceResult r = make()->execute(QStringLiteral("ZAP"));
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_FALSE(r.closeScreen);
  EXPECT_TRUE(backups.isEmpty());
  yes = true;

  // The dated copy fails: nothing is erased.
  backupWorks = false;
  r = make()->execute(QStringLiteral("ZAP"));
  // The text after the colon is the error the backup stub set, so the reason reaches the user.
  EXPECT_EQ(r.message, "W資料備份失敗,未清除資料:磁碟已滿");
  EXPECT_TRUE(r.closeScreen);
  EXPECT_EQ(count("ST", "outp"), 1);
  EXPECT_FALSE(db().holdsAlone());
  backupWorks = true;

  // Another workstation on the data: the first database the run would open is named; no copy.
  connectOther();
  // The failed copy above left an entry that would spoil the check after the loop.
  backups.clear();
  // With stlink set, ST is left out and GA becomes the first database to open. The setting stays
  // on after the loop, which is why the plain re-index at the end names GA too.
  for (bool stlink : {false, true}) {
    st::put(st::stlink, stlink ? '1' : '0');
    r = make()->execute(QStringLiteral("ZAP"));
    EXPECT_EQ(r.message, stlink ? "W資料庫:GA使用中,請離線後,確認無使用者正在使用"
                                : "W資料庫:ST使用中,請離線後,確認無使用者正在使用");
    EXPECT_TRUE(r.closeScreen);
  }
  EXPECT_TRUE(backups.isEmpty());
  EXPECT_EQ(count("ST", "outp"), 1);
  EXPECT_EQ(count("GA", "dept"), 1);
  // A plain re-index needs the data alone as well.
  EXPECT_EQ(make()->execute(QStringLiteral("BAK\\")).message, "W資料庫:GA使用中,請離線後,確認無使用者正在使用");
}

// 取消 at any table of a re-index or a ZAP: every table and index as before the run, no message
// but the note, the screen left open; the next run is whole.
TEST_P(MaintenanceTest, StoppedRunLeavesEveryTableAndIndexAsItWas) {
  fill();
  const QString lost =
      QStringLiteral("DROP INDEX %1.%2").arg(db::Database::quote(db().schemaOf("ST")), "\"outp_outpn\"");
  ASSERT_TRUE(db().exec(lost));  // a lost index that a whole run makes again
  // Every index of every database, by name.
  auto indexes = [this] {
    // Names carry their schema so that equal index names in two databases stay apart, and they are
    // sorted because neither query asks for an order. On SQLite the indexes it makes by itself
    // have no sql text and are left out.
    QStringList out;
    for (const char* d : {"ST", "GA", "CK", "TAX"}) {
      const QString schema = db().schemaOf(QLatin1String(d));
      QList<QVariantList> rows;
      if (db().isSqlite())
        db().select(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                        .arg(db::Database::quote(schema)),
                    {}, &rows);
      else db().select(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ?"), {schema}, &rows);
      for (const QVariantList& r : rows) out << schema + QLatin1Char('.') + r.value(0).toString();
    }
    out.sort();
    return out;
  };
  const QStringList before = indexes();
  // Guards the comparison in the loop: if the query found nothing, two empty lists would be equal
  // and prove nothing.
  ASSERT_GT(before.size(), 50);
  EXPECT_FALSE(before.contains(db().schemaOf("ST") + QStringLiteral(".outp_outpn")));
  const int total = tablesToProcess(maintenanceLists(db()));
  for (const char* word : {"ZAP", "BAK\\"}) {
    // Stops before the first table, after one, halfway, and at the full count. The last matters
    // most, because all tables have been worked through by then and still have to be put back.
    for (int at : {0, 1, total / 2, total}) {
      SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QLatin1String(word)).arg(at).toStdString());
      auto m = make();
      // Waiting for a total above zero keeps the stop at 0 from firing before the run has
      // announced how many tables it has.
      test::StoppingWork stopping([at](const test::StoppingWork& w) { return w.total() > 0 && w.done() == at; });
      m->progress = &stopping;
      const MaintenanceResult r = m->execute(QLatin1String(word));
      // Shows that the stopping point was really reached; without it, a run that ended early for
      // another reason could pass.
      EXPECT_TRUE(stopping.stopped());
      EXPECT_TRUE(r.stopped);
      EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
      EXPECT_FALSE(r.closeScreen);
      EXPECT_EQ(count("ST", "outp"), 1);
      EXPECT_EQ(count("GA", "dept"), 1);
      EXPECT_EQ(count("TAX", "taxarea"), 1);
      // The list from before lacks outp_outpn, so an index made again and then kept by the stopped
      // run would show up here.
      EXPECT_EQ(indexes(), before);
      EXPECT_FALSE(db().holdsAlone());
      EXPECT_FALSE(db().inTransaction());
    }
  }
  const MaintenanceResult r = make()->execute(QStringLiteral("BAK\\"));
  EXPECT_EQ(r.message, "S資料索引完成");
  EXPECT_TRUE(hasIndex("ST", "outp", "outp_outpn"));
}

TEST_P(MaintenanceTest, RepairOfSoundDatabasesReportsNothing) {
  fill();
  // Repair mode is kept in the object, so the same one must receive @FIX and then the re-index
  // word.
  auto m = make();
  EXPECT_FALSE(m->execute(QStringLiteral("@FIX")).closeScreen);
  QStringList damaged;
  const MaintenanceResult r = m->execute(QStringLiteral("BAK\\"));
  EXPECT_EQ(r.message, "S資料索引完成");
  EXPECT_TRUE(r.closeScreen);
  EXPECT_EQ(steps.last().first, steps.last().second);
  EXPECT_EQ(count("ST", "outp"), 1);  // repair empties nothing
  EXPECT_TRUE(asked.isEmpty());
}

// Every TEST_P above runs once for each backend. The repair test below is a plain TEST because it
// overwrites bytes in a SQLite file.
INSTANTIATE_TEST_SUITE_P(Backends, MaintenanceTest, ::testing::ValuesIn(test::backends()), test::backendParam);

// SQLite: a copy of the data with one page of CK overwritten is named damaged; the rest are not.
TEST(MaintenanceRepair, NamesTheDamagedDatabaseOfACorruptedCopy) {
  const test::ProgramState state;
  QTemporaryDir live, copy;
  db::ConnectionSettings s;
  s.dataDir = live.path();
  QString err;
  {
    auto d = db::Database::open(s, &err);
    ASSERT_TRUE(d) << err.toStdString();
    ASSERT_TRUE(frame::buildDatabases(*d, {}, &err)) << err.toStdString();
    // One transaction around the inserts spares a commit for each of the 400 rows.
    ASSERT_TRUE(d->begin());
    // 400 rows of 200 characters make at least 80,000 bytes, more than SQLite's largest page of
    // 65,536, so the table is sure to spread beyond its root page.
    for (int i = 0; i < 400; ++i)
      ASSERT_TRUE(d->exec(
          QStringLiteral("INSERT INTO %1 (\"checkno\", \"rem\") VALUES (?, ?)").arg(d->qualified("CK", "checkin")),
          {QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QString(200, QLatin1Char('x'))}))
          << d->lastError().toStdString();
    ASSERT_TRUE(d->commit());
  }
  // The block above has closed the database by now, so the files are complete when they are
  // copied.
  for (const QString& f : QDir(live.path()).entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(QDir(live.path()).filePath(f), QDir(copy.path()).filePath(f)));

  s.dataDir = copy.path();
  int root = 0, pageSize = 0;
  {
    auto d = db::Database::open(s, &err);
    ASSERT_TRUE(d);
    // The place to damage is looked up in the copy itself, and the block closes the connection
    // before the file is written to.
    root = d->scalar(QStringLiteral("SELECT rootpage FROM \"ck\".sqlite_master WHERE name = 'checkin'")).toInt();
    pageSize = d->scalar(QStringLiteral("PRAGMA \"ck\".page_size")).toInt();
  }
  // Page 1 holds the file header and the schema table. Overwriting it would keep the database from
  // being read at all, where the test wants one that opens with a damaged table.
  ASSERT_GT(root, 1);
  {
    QFile ck(QDir(copy.path()).filePath("CK"));
    ASSERT_TRUE(ck.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1, so page 5 with 4096 bytes per page starts at byte 16384. The 64
    // bytes of 0xff cover the start of the page, where its type is kept, and 0xff is not a valid
    // type.
    ASSERT_TRUE(ck.seek(qint64(root - 1) * pageSize));
    ck.write(QByteArray(64, char(0xff)));
  }
  auto d = db::Database::open(s, &err);
  ASSERT_TRUE(d) << err.toStdString();
  Maintenance m(*d, copy.path());
  m.setRepairMode(true);
  QString message;
  QStringList damaged;
  EXPECT_FALSE(m.repairRun(&message, &damaged));
  // The list must hold CK alone, which also shows that the other copied databases were found
  // sound.
  EXPECT_EQ(damaged, QStringList{"CK"});
  EXPECT_EQ(message, "W資料庫損壞:CK(無法修復,請由備份還原)");
  d.reset();

  // The live data were never touched.
  s.dataDir = live.path();
  auto l = db::Database::open(s, &err);
  ASSERT_TRUE(l);
  Maintenance lm(*l, live.path());
  // message and damaged still hold the result for the copy, so this also checks that a run
  // replaces both.
  EXPECT_TRUE(lm.repairRun(&message, &damaged));
  EXPECT_TRUE(damaged.isEmpty());
  EXPECT_EQ(message, "S資料索引完成");
}
