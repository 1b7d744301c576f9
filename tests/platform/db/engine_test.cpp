// The table engine on every backend: field types, keys, views, write-back conflicts,
// relative postings, the save transaction, locks and crashes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QThread>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "support/dbfixture.h"

using namespace sp::db;

using sp::test::TestDatabase;

namespace {

// Runs from SetUp before each test, but the registry lives as long as the process, so the static
// flag lets the definitions go in only once.
void registerFixture() {
  static bool done = false;
  if (done) return;
  done = true;
  // The narrow goodname (10) and the 2 and 3 decimals of price and quantity are what the cutting
  // and rounding tests measure; changing them changes those expected values.
  TableDef g;
  g.database = "ST";
  g.name = "tgoods";
  g.add(C("goodno", 20)).add(C("goodname", 10)).add(N("quantity", 13, 3)).add(N("price", 8, 2)).add(D("lastout"));
  g.add(I("cnt")).add(L("stop")).add(M("memo"));
  g.addTag("goodno", "goodno").addTag("goodname", "goodname");
  Registry::instance().addTable(g);

  TableDef h;
  h.database = "ST";
  h.name = "thead";
  h.add(C("tradeno", 10)).add(C("ctmno", 10)).add(N("amount", 14, 4)).add(C("dtgno", 20)).add(D("tradedate"));
  h.addTag("theadn", "tradeno", TagKind::Primary);
  Registry::instance().addTable(h);

  TableDef l;
  l.database = "ST";
  l.name = "tline";
  l.add(C("tradeno", 10)).add(I("pkno")).add(C("goodno", 20)).add(N("tradeqty", 13, 3));
  l.addTag("tlinepk", "tradeno+STR(pkno,5,0)", TagKind::Primary);
  Registry::instance().addTable(l);

  TableDef c;
  c.database = "ST";
  c.name = "tctm";
  c.add(C("ctmno", 10)).add(C("ctmname", 50));
  Registry::instance().addTable(c);

  TableDef t;  // a table of the second database, for saves that span files
  t.database = "TAX";
  t.name = "trecp";
  t.add(C("recpno", 10)).add(N("amount", 14, 4));
  Registry::instance().addTable(t);

  // The filter lets rows through by their dtgno; the test of views feeds it the parameters
  // _xdtgmark and _xdtglist.
  ViewDef hv;
  hv.name = "thead_v";
  hv.baseTable = "thead";
  hv.columns = allColumns(*Registry::instance().table("thead"), true, {"tradeno"});
  hv.filter = "DATAGROUP(thead.dtgno)";
  hv.order = {"thead.tradeno"};
  Registry::instance().addView(hv);

  // The lines of one header. The parameter carries the name of the header's view, and the
  // ParamSource given at opening must answer to exactly "thead_v.tradeno".
  ViewDef lv;
  lv.name = "tline_v";
  lv.baseTable = "tline";
  lv.columns = allColumns(*Registry::instance().table("tline"), true, {"tradeno", "pkno"});
  lv.filter = "tline.tradeno = ?thead_v.tradeno";
  lv.order = {"tline.tradeno", "tline.pkno"};
  Registry::instance().addView(lv);

  // A read-only pick list: headers from a start key on, with the customer's name joined in.
  // Headers whose customer is unknown stay in the list.
  ViewDef sv;
  sv.name = "thead_sv";
  sv.kind = ViewKind::Seek;
  sv.sendUpdates = false;
  sv.baseTable = "thead";
  sv.join = ViewJoin{"tctm", "ctmno", "ctmno"};
  sv.columns = {{"tradeno", "thead", "tradeno", false, false, std::nullopt},
                {"ctmno", "thead", "ctmno", false, false, std::nullopt},
                {"ctmname", "tctm", "ctmname", false, false, std::nullopt}};
  sv.filter = "FROMKEY(thead.tradeno, ?pkeyvalue)";
  sv.order = {"thead.tradeno"};
  Registry::instance().addView(sv);
}

// Gives each test the five fixture tables, made new on the backend under test, and two helpers for
// opening cursors and adding goods.
class Engine : public sp::test::DbFixture {
 protected:
  // The definitions have to be registered before the loop below looks them up and dereferences
  // them.
  void SetUp() override {
    registerFixture();
    DbFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is asked for here
    // before db_ is used.
    if (HasFatalFailure()) return;
    for (const char* t : {"tgoods", "thead", "tline", "tctm", "trecp"})
      ASSERT_TRUE(db_->createTable(*Registry::instance().table(t))) << db_->lastError().toStdString();
  }
  // Reports with EXPECT because ASSERT returns without a value and cannot be used in a function
  // that returns a cursor. After a failed opening the caller gets the null pointer.
  std::unique_ptr<Cursor> table(Database& d, const char* name, Buffering b = Buffering::Table) {
    QString err;
    auto c = Cursor::openTable(d, name, b, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // Each call opens its own table cursor, appends one row and saves it, so the goods are stored
  // before the caller opens another cursor. Columns not set here stay blank.
  void addGoods(const QString& no, const QString& name, const char* qty = "0") {
    auto c = table(*db_, "tgoods");
    c->append();
    c->setValue("goodno", no);
    c->setValue("goodname", name);
    c->setValue("quantity", Decimal::fromString(qty));
    QString err;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
};

// Widths are counted in Big5 bytes, not characters. The first name takes 6 + 2 = 8 of its 10 bytes
// and stays whole; the second needs 12, so its sixth character goes. Numbers are rounded to the
// column's decimals: -2.0005 at 3 places gives -2.001.
TEST_P(Engine, FieldValuesAreCutRoundedAndBlank) {
  auto c = table(*db_, "tgoods");
  c->append();
  // Stored with blanks behind it and found below without them.
  c->setValue("goodno", "A001   ");
  c->setValue("goodname", QString::fromUtf8("中文字ab"));  // 10 bytes: 中文字 takes 6
  c->setValue("price", Decimal::fromString("1.005"));      // half away from zero
  c->setValue("quantity", Decimal::fromString("-2.0005"));
  ASSERT_TRUE(c->save());
  c->append();
  c->setValue("goodno", "B");
  c->setValue("goodname", QString::fromUtf8("一二三四五六"));  // 12 bytes into 10: no half character
  c->setValue("price", Decimal::fromString("-1.005"));
  ASSERT_TRUE(c->save());

  // A second cursor, so that the values checked have been through the database and are not the
  // first one's buffer.
  auto r = table(*db_, "tgoods");
  ASSERT_TRUE(r->seek({"A001"}));
  EXPECT_EQ(r->text("goodname"), QString::fromUtf8("中文字ab"));
  EXPECT_EQ(r->num("price").toString(2), "1.01");
  EXPECT_EQ(r->num("quantity").toString(3), "-2.001");
  // From here on the columns that were never set: each reads as the blank of its type, not as a
  // null.
  EXPECT_FALSE(r->date("lastout").isValid());
  EXPECT_EQ(r->integer("cnt"), 0);
  EXPECT_FALSE(r->flag("stop"));
  EXPECT_EQ(r->text("memo"), "");
  ASSERT_TRUE(r->seek({"B   "}));  // trailing blanks never count
  EXPECT_EQ(r->text("goodname"), QString::fromUtf8("一二三四五"));
  EXPECT_EQ(r->num("price").toString(2), "-1.01");
}

TEST_P(Engine, TextsOfRowsWrittenTogetherAreStoredEachWhole) {
  // Rows written one after another, with long memos (past any fixed room), characters outside
  // the BMP and texts of every length: each comes back as it went in, none mixed with another's.
  QString longMemo;
  for (int i = 0; i < 3000; ++i) longMemo += QString::fromUtf8("備註abc😀") + QString::number(i);
  // 7777 ends exactly behind an emoji. The first 100 pieces take 80 + 810 = 890 units, 688 pieces
  // of 10 make 7770, and the last 7 are five characters and the emoji's two halves. Another length
  // could split the pair and leave half a character.
  const QList<QStringList> rows = {{"M1", QString::fromUtf8("一二三四五"), longMemo},
                                   {"M2", "ab", QString::fromUtf8("短")},
                                   {"M3", "", longMemo.left(7777)},
                                   {"M4", QString::fromUtf8("😀x"), ""}};
  auto c = table(*db_, "tgoods");
  for (const QStringList& r : rows) {
    c->append();
    c->setValue("goodno", r[0]);
    c->setValue("goodname", r[1]);
    c->setValue("memo", r[2]);
    c->setValue("cnt", 7);
  }
  QString err;
  // write() takes part in the transaction opened here, so the four rows go to the database
  // together; save(), used elsewhere, needs no begin() or commit() around it.
  ASSERT_TRUE(db_->begin());
  ASSERT_TRUE(c->write(true, true, &err)) << err.toStdString();
  ASSERT_TRUE(db_->commit());
  auto back = table(*db_, "tgoods");
  for (const QStringList& r : rows) {
    ASSERT_TRUE(back->seek({r[0]})) << r[0].toStdString();
    EXPECT_EQ(back->text("goodname"), r[1]) << r[0].toStdString();
    EXPECT_EQ(back->text("memo"), r[2]) << r[0].toStdString();
    EXPECT_EQ(back->integer("cnt"), 7);
  }
}

TEST_P(Engine, RowFilledFromAnotherCursorIsCutToItsColumnsAndStored) {
  // goodname C(30) into C(10), price N(10,4) into N(8,2), quantity N(13,1) into N(13,3): only
  // what the target cannot hold is cut; a column the target lacks is passed over.
  auto from = Cursor::inMemory({C("goodno", 20), C("goodname", 30), N("price", 10, 4), N("quantity", 13, 1),
                                D("lastout"), C("extra", 5), L("stop")});
  from->append();
  from->setValue("goodno", "F1");
  from->setValue("goodname", QString::fromUtf8("一二三四五六七"));
  from->setValue("price", Decimal::fromString("2.3456"));
  from->setValue("quantity", Decimal::fromString("-7.5"));
  from->setValue("lastout", QDate(2024, 5, 20));
  from->setValue("extra", "x");
  from->setValue("stop", true);
  auto c = table(*db_, "tgoods");
  // fillFrom() fills the current row, so a row has to be appended first. The map made by
  // fillMapFrom() tells which source column goes to which of the target's.
  c->append();
  c->fillFrom(from->rowValues(), c->fillMapFrom(*from));
  // Checked before save(): the cut and the rounding already happen when the buffer is filled.
  EXPECT_EQ(c->text("goodname"), QString::fromUtf8("一二三四五"));
  EXPECT_EQ(c->num("price").toString(2), "2.35");
  EXPECT_EQ(c->num("quantity").toString(3), "-7.500");
  ASSERT_TRUE(c->save());
  auto r = table(*db_, "tgoods");
  ASSERT_TRUE(r->seek({"F1"}));
  EXPECT_EQ(r->text("goodname"), QString::fromUtf8("一二三四五"));
  EXPECT_EQ(r->num("price").toString(2), "2.35");
  EXPECT_EQ(r->num("quantity").toString(3), "-7.500");
  EXPECT_EQ(r->date("lastout"), QDate(2024, 5, 20));
  EXPECT_TRUE(r->flag("stop"));
  // The source has no cnt, so the column keeps its blank value.
  EXPECT_EQ(r->integer("cnt"), 0);
}

// Qt itself is the measure. Its ISO format covers the years 0 to 9999, padded to four digits, so
// year 99 gives 0099-01-09, while the years 10000 and -5 and the invalid date give an empty text.
TEST(StoredValues, DatesAreWrittenAsQtWritesThem) {
  for (const QDate& d : {QDate(2024, 5, 20), QDate(99, 1, 9), QDate(1, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1),
                         QDate(-5, 3, 1), QDate()})
    EXPECT_EQ(isoDate(d), d.toString(Qt::ISODate)) << d.toString(Qt::ISODate).toStdString();
  const FieldDef day = D("day");
  EXPECT_EQ(toStorage(day, QDate(2026, 1, 2)).toString(), "2026-01-02");
  EXPECT_EQ(toStorage(day, QDate()).toString(), "");
  EXPECT_EQ(toText(QDate(2026, 11, 30)), "2026-11-30");
}

// The seconds are the smallest part kept: 09:05:07.999 is written as 09:05:07, cut and not rounded
// up. An invalid date-time becomes an empty text.
TEST(StoredValues, DateTimesAreWrittenAsQtWritesThem) {
  const FieldDef at = T("at");
  for (const QDateTime& t :
       {QDateTime(QDate(2024, 5, 20), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(1, 1, 1), QTime(9, 5, 7, 999)), QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3)),
        QDateTime(QDate(-5, 3, 1), QTime(12, 0))})
    EXPECT_EQ(toStorage(at, t).toString(), t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        << t.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(toStorage(at, QDateTime()).toString(), "");
}

// Goods 1, 2 and 3 get March 2026, no date and December 2025. The condition "before 2026-01-01"
// also takes the blank date, which must behave as earlier than any real one, so the result is 2
// and then 3.
TEST_P(Engine, EmptyDateSortsFirstAndDatesCompare) {
  auto c = table(*db_, "tgoods");
  const char* dates[] = {"2026-03-01", "", "2025-12-31"};
  int i = 0;
  for (const char* d : dates) {
    c->append();
    c->setValue("goodno", QString::number(++i));
    c->setValue("lastout", QDate::fromString(d, Qt::ISODate));
  }
  ASSERT_TRUE(c->save());
  QString err;
  auto q = Cursor::openTable(*db_, "tgoods", Buffering::Row, &err, "\"lastout\" < ?", {"2026-01-01"}, {"lastout"});
  ASSERT_TRUE(q) << err.toStdString();
  ASSERT_EQ(q->count(), 2);
  EXPECT_EQ(q->text("goodno"), "2");
  q->next();
  EXPECT_EQ(q->text("goodno"), "3");
}

TEST_P(Engine, NameOrderIsBig5ByteOrder) {
  // Unicode puts 中 (U+4E2D) before 人 (U+4EBA); Big5 puts 人 (A448) before 中 (A4A4).
  addGoods("1", QString::fromUtf8("中"));
  addGoods("2", QString::fromUtf8("人"));
  addGoods("3", "Z");
  QString err;
  auto q = Cursor::openTable(*db_, "tgoods", Buffering::Row, &err, {}, {}, {"goodname"});
  ASSERT_TRUE(q);
  QStringList got;
  // The usual walk: first(), then next() until eof(). Z is plain ASCII and comes before both
  // Chinese names.
  for (q->first(); !q->eof(); q->next()) got << q->text("goodno");
  EXPECT_EQ(got, (QStringList{"3", "2", "1"}));
}

TEST_P(Engine, SeekExactAndSoftOnTheOrderAndRecordNumbers) {
  for (const char* no : {"B10", "A20", "C05", "B20"}) addGoods(no, "x");
  auto c = table(*db_, "tgoods");
  // The order is A20, B10, B20, C05, and positions count from 0, so B20 stands at 2.
  c->setOrder({"goodno"});
  EXPECT_TRUE(c->seek({"B20"}));
  EXPECT_EQ(c->position(), 2);
  EXPECT_FALSE(c->seek({"B15"}));
  // An exact seek that fails leaves the cursor at the end and not on the row it stood on before.
  EXPECT_TRUE(c->eof());
  EXPECT_TRUE(c->seek({"B15"}, true));  // soft: the first key at or after
  EXPECT_EQ(c->text("goodno"), "B20");
  EXPECT_FALSE(c->seek({"D"}, true));
  // The comma runs the seek first and then takes the record number of the row found.
  const int rec = (c->seek({"A20"}), c->recno());
  // The record number belongs to the row and not to its place in an order, so it still finds A20
  // after the order is dropped.
  c->setOrder({});
  c->last();
  EXPECT_TRUE(c->goRecno(rec));
  EXPECT_EQ(c->text("goodno"), "A20");
  c->remove();  // a deleted row is gone from navigation and counts
  EXPECT_EQ(c->count(), 3);
  EXPECT_FALSE(c->goRecno(rec));
  // The removal was only in the buffer, so reverting brings the row back.
  c->revertAll();
  EXPECT_EQ(c->count(), 4);
}

// A workstation that opens while another one is in the middle of a commit waits for it.
TEST_P(Engine, OpeningWaitsForAnotherWorkstationsCommit) {
  if (GetParam() != sp::test::Backend::SQLite) GTEST_SKIP() << "the server takes connections during commits";
  // Holds the whole database file the way a commit does, so the thread below meets a lock at its
  // first attempt.
  ASSERT_TRUE(db_->exec("BEGIN EXCLUSIVE")) << db_->lastError().toStdString();
  bool opened = false;
  QString err;
  // The connection is made and closed inside the thread. opened and err are shared with it and may
  // be read only after wait() has returned.
  QThread* t = QThread::create([&] {
    auto d = tdb_->connect(&err);
    opened = bool(d);
  });
  t->start();
  QThread::msleep(800);  // longer than the busy timeout of one attempt
  // Has to come before wait(): the thread is waiting for this very lock.
  ASSERT_TRUE(db_->exec("COMMIT")) << db_->lastError().toStdString();
  t->wait();
  delete t;
  EXPECT_TRUE(opened) << err.toStdString();
}

// Being alone is refused while another connection is open and granted once it is closed. While it
// is held, a newcomer is turned away with the maintenance message; after releaseAlone()
// connections open again, and the next claim fails because of one.
TEST_P(Engine, AloneOnTheDataOnlyWithoutOtherConnections) {
  auto other = second();
  ASSERT_TRUE(other);
  EXPECT_FALSE(db_->claimAlone());
  other.reset();
  ASSERT_TRUE(db_->claimAlone());
  QString err;
  EXPECT_FALSE(tdb_->connect(&err)) << "nobody opens the data while it is held alone";
  EXPECT_EQ(err, QStringLiteral("資料維護中,請稍後再進入本系統"));
  db_->releaseAlone();
  auto again = second();
  EXPECT_TRUE(again);
  EXPECT_FALSE(db_->claimAlone());
}

// Another program whose main database is this one's: ST opened from this data (the folder on
// SQLite, the schema on PostgreSQL), its other databases its own.
TEST_P(Engine, LinkedMainDatabaseIsTheOtherProgramsData) {
  const bool sqlite = GetParam() == sp::test::Backend::SQLite;
  // The second program's own settings, with its own place for the data. Only ST is pointed at the
  // fixture's database.
  TestDatabase mine(GetParam());
  ConnectionSettings s = mine.settings();
  // The link is a data folder on SQLite and a schema name on PostgreSQL.
  s.linked.insert("ST", sqlite ? tdb_->settings().dataDir : db_->schemaOf("ST"));
  QString err;
  auto linked = Database::open(s, &err);
  ASSERT_TRUE(linked) << err.toStdString();
  EXPECT_TRUE(linked->isLinked("st"));
  // ST is left out of the local databases because it belongs to the other program.
  EXPECT_EQ(linked->localDatabases(), QStringList({"TAX", "CK", "GA", "CS"}));
  if (!sqlite) {
    EXPECT_EQ(linked->schemaOf("ST"), db_->schemaOf("ST"));
  }
  // The linked program's TAX starts without tables, so trecp is made there before the test can
  // post to it.
  ASSERT_TRUE(linked->createTable(*Registry::instance().table("trecp"))) << linked->lastError().toStdString();

  // Rows written on either side are read on the other at once.
  {
    auto c = table(*linked, "tgoods");
    c->append();
    c->setValue("goodno", "L1");
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // L1 was written through the linked program and A2 comes from the owner, so each side must count
  // 2.
  addGoods("A2", "x");
  for (Database* d : {db_.get(), linked.get()})
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM " + d->qualified("ST", "tgoods")).toInt(), 2);
  // Its TAX is its own.
  ASSERT_TRUE(linked->exec("INSERT INTO " + linked->qualified("TAX", "trecp") + " (recpno) VALUES ('R1')"));
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM " + db_->qualified("TAX", "trecp")).toInt(), 0);
  // An exclusive open is seen by both: the lock table is the shared ST's.
  ASSERT_TRUE(linked->acquireExclusive("tgoods"));
  EXPECT_FALSE(db_->acquireExclusive("tgoods"));
  linked->releaseExclusive("tgoods");

  // The owner's maintenance cannot be alone while the linked program works in its data; the
  // linked program can be alone on its own.
  EXPECT_FALSE(db_->claimAlone());
  EXPECT_TRUE(linked->claimAlone());
  linked->releaseAlone();
  // The linked connection counts against the owner's claim and has to be closed before the claim
  // can succeed.
  linked.reset();
  ASSERT_TRUE(db_->claimAlone());
  EXPECT_FALSE(Database::open(s, &err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("資料維護中,請稍後再進入本系統"))) << err.toStdString();
  db_->releaseAlone();
}

// A link to a folder or schema that holds no ST must fail with a message naming the place, and
// must not create anything on the way. Opening a SQLite file that is missing normally creates it,
// so the check has to come first.
TEST_P(Engine, LinkWithoutItsDatabaseStopsTheOpeningAndMakesNothing) {
  const bool sqlite = GetParam() == sp::test::Backend::SQLite;
  TestDatabase mine(GetParam());
  QTemporaryDir scratch;
  // A program folder that connected once but never built: only the engine's lock table.
  TestDatabase unbuilt(GetParam());
  ASSERT_TRUE(unbuilt.connect());
  const QString garbage = QDir(scratch.path()).filePath("garbage");
  QDir().mkpath(garbage);
  {
    // A file with the right name whose content is no database: the name alone must not be enough.
    QFile f(QDir(garbage).filePath("ST"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, but long enough to be taken for a file header................");
  }
  struct Case {
    QString where;
    QString says;
  };
  std::vector<Case> cases;
  if (sqlite) {
    const QString none = QDir(scratch.path()).filePath("none");
    const QString empty = QDir(scratch.path()).filePath("empty");
    QDir().mkpath(empty);
    // The last case links the program to its own data folder, which gets a message of its own.
    cases = {{none, "連結資料庫 ST 的資料目錄不存在:" + none},
             {empty, "連結資料目錄 " + empty + " 沒有 ST 資料庫"},
             {unbuilt.settings().dataDir, "連結資料目錄 " + unbuilt.settings().dataDir + " 沒有 ST 資料庫"},
             {garbage, "連結資料目錄 " + garbage + " 沒有 ST 資料庫"},
             {mine.settings().dataDir, "連結資料庫 ST 的資料目錄不可為本系統資料目錄:" + mine.settings().dataDir}};
  } else {
    const QString unbuiltSt = unbuilt.settings().schemaPrefix + "st";
    cases = {{mine.settings().schemaPrefix + "nosuch",
              "連結資料結構 " + mine.settings().schemaPrefix + "nosuch 沒有 ST 資料庫"},
             {unbuiltSt, "連結資料結構 " + unbuiltSt + " 沒有 ST 資料庫"}};
  }
  for (const Case& c : cases) {
    ConnectionSettings s = mine.settings();
    s.linked.insert("ST", c.where);
    QString err;
    EXPECT_FALSE(Database::open(s, &err)) << c.where.toStdString();
    EXPECT_EQ(err, c.says);
  }
  // Nothing was made: no folder, no file, no schema, here or there.
  if (sqlite) {
    EXPECT_FALSE(QFileInfo::exists(QDir(scratch.path()).filePath("none")));
    EXPECT_TRUE(QDir(QDir(scratch.path()).filePath("empty")).isEmpty());
    // Still only the file put there by the test, with no journal or lock file beside it.
    EXPECT_EQ(QDir(garbage).entryList(QDir::Files), QStringList({"ST"}));
    EXPECT_TRUE(QDir(mine.settings().dataDir).isEmpty());
  } else {
    // An invalid result means the query found no row, so no schema with this prefix was made.
    EXPECT_FALSE(
        db_->scalar("SELECT 1 FROM pg_namespace WHERE nspname LIKE ?", {mine.settings().schemaPrefix + "%"}).isValid());
  }
}

// Two rows with one number cannot both be live. The second save fails and takes its row out of the
// buffer, so the count is back to 1.
TEST_P(Engine, PrimaryKeyUniqueOverLiveRows) {
  auto h = table(*db_, "thead");
  h->append();
  h->setValue("tradeno", "T1");
  ASSERT_TRUE(h->save());
  h->append();
  h->setValue("tradeno", "T1");
  EXPECT_FALSE(h->save());
  EXPECT_EQ(h->count(), 1);  // the failed row was reverted
  h->first();
  // The removal and the new T1 reach the database in one save, which works only if deletions are
  // written before insertions.
  ASSERT_TRUE(h->remove());
  h->append();
  h->setValue("tradeno", "T1");
  EXPECT_TRUE(h->save());  // deleted in the same write, so the number is free again
}

// Four headers: B30 has a customer who is not in tctm, and A10 has no data group. These two are
// the edge cases of the join and of the group filter.
TEST_P(Engine, ViewsFollowParametersFiltersAndJoins) {
  auto h = table(*db_, "thead");
  for (auto [no, ctm, grp] :
       {std::tuple{"A10", "C1", ""}, {"B20", "C2", "G1"}, {"B30", "C9", "G2"}, {"C40", "C1", "G1"}}) {
    h->append();
    h->setValue("tradeno", no);
    h->setValue("ctmno", ctm);
    h->setValue("dtgno", grp);
  }
  ASSERT_TRUE(h->save());
  auto ctm = table(*db_, "tctm");
  for (auto [no, name] : {std::pair{"C1", "王"}, {"C2", "李"}}) {
    ctm->append();
    ctm->setValue("ctmno", no);
    ctm->setValue("ctmname", QString::fromUtf8(name));
  }
  ASSERT_TRUE(ctm->save());

  QString key;
  QVariant mark = 0, list = "";
  // The lambda refers to key, mark and list, so changing one of them and calling requery() is
  // enough to change the rows. An empty optional means that the name is unknown, which is not the
  // same as an empty value.
  ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "pkeyvalue") return key;
    if (n == "_xdtgmark") return mark;
    if (n == "_xdtglist") return list;
    return std::nullopt;
  };
  QString err;
  auto sv = Cursor::openView(*db_, *Registry::instance().view("thead_sv"), params, Buffering::Row, &err);
  ASSERT_TRUE(sv) << err.toStdString();
  EXPECT_EQ(sv->count(), 4);  // an empty start key lets every row through
  // B is a starting point and not a prefix: B20, B30 and also C40 are listed.
  key = "B";
  sv->requery();
  ASSERT_EQ(sv->count(), 3);  // from the first key beginning with B on
  EXPECT_EQ(sv->text("tradeno"), "B20");
  EXPECT_EQ(sv->text("ctmname"), QString::fromUtf8("李"));
  sv->next();
  EXPECT_EQ(sv->text("ctmname"), "");  // no customer C9: still listed, empty name
  key = "Z";
  sv->requery();
  EXPECT_EQ(sv->count(), 0);
  EXPECT_FALSE(sv->writable());

  // Data group: switch on with one group: that group's rows and those with an empty group.
  auto hv = Cursor::openView(*db_, *Registry::instance().view("thead_v"), params, Buffering::Row, &err);
  ASSERT_TRUE(hv) << err.toStdString();
  EXPECT_EQ(hv->count(), 4);
  // With the mark at 0 all four rows came through. Now B30, of group G2, drops out, while A10
  // stays because it has no group.
  mark = 1;
  list = "G1";
  hv->requery();
  QStringList got;
  for (hv->first(); !hv->eof(); hv->next()) got << hv->text("tradeno");
  EXPECT_EQ(got, (QStringList{"A10", "B20", "C40"}));

  // A missing parameter is an error, not a silent empty list.
  auto broken = Cursor::openView(*db_, *Registry::instance().view("tline_v"), params, Buffering::Table, &err);
  EXPECT_FALSE(broken);
  EXPECT_TRUE(err.contains("thead_v.tradeno"));
}

// Matching respects case, so "App" finds Apple but not apple pie. The name with a quote and DROP
// in it shows that the value is bound and not pasted into the SQL text: it is found as plain text.
TEST_P(Engine, FilterHelpersAreCaseSensitiveAndBound) {
  addGoods("G1", "Apple");
  addGoods("G2", "apple pie");
  addGoods("G3", "x'; DROP");
  struct Case {
    QString filter;
    QString value;
    QStringList want;
  } cases[] = {
      {"CONTAINS(tgoods.goodname, ?v)", "pple", {"G1", "G2"}},
      {"CONTAINS(tgoods.goodname, ?v)", "App", {"G1"}},
      {"STARTS(tgoods.goodname, ?v)", "a", {"G2"}},
      {"STARTS(tgoods.goodname, ?v)", "", {"G1", "G2", "G3"}},  // an empty operand passes all
      {"tgoods.goodname = ?v", "x'; DROP", {"G3"}},
  };
  for (const Case& c : cases) {
    // Built for each case and never registered; openView() works from the definition it is handed.
    ViewDef v;
    v.name = "probe";
    v.baseTable = "tgoods";
    v.columns = allColumns(*Registry::instance().table("tgoods"), false);
    v.filter = c.filter;
    v.order = {"goodno"};
    QString err;
    auto cur = Cursor::openView(
        *db_, v, [&](const QString&) -> std::optional<QVariant> { return c.value; }, Buffering::Row, &err);
    ASSERT_TRUE(cur) << err.toStdString();
    QStringList got;
    for (cur->first(); !cur->eof(); cur->next()) got << cur->text("goodno");
    EXPECT_EQ(got, c.want) << c.filter.toStdString() << " / " << c.value.toStdString();
  }
  // The table is still there with its three rows after the value with DROP in it was used.
  EXPECT_EQ(table(*db_, "tgoods")->count(), 3);
}

TEST_P(Engine, LineViewWritesByKeyAndDeleteThenInsertInOneSave) {
  auto h = table(*db_, "thead");
  h->append();
  h->setValue("tradeno", "T1");
  ASSERT_TRUE(h->save());
  QString err;
  // Takes the number from the header cursor's current row each time it is asked, so the lines
  // follow the header on requery().
  ParamSource p = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "thead_v.tradeno") return h->value("tradeno");
    return std::nullopt;
  };
  auto lines = Cursor::openView(*db_, *Registry::instance().view("tline_v"), p, Buffering::Table, &err);
  ASSERT_TRUE(lines) << err.toStdString();
  for (int k = 1; k <= 2; ++k) {
    lines->append();
    lines->setValue("tradeno", "T1");
    lines->setValue("pkno", k);
    lines->setValue("goodno", QString("G%1").arg(k));
  }
  ASSERT_TRUE(lines->save());
  lines->first();
  lines->remove();
  lines->append();
  lines->setValue("tradeno", "T1");
  lines->setValue("pkno", 3);
  lines->setValue("goodno", "G3");
  ASSERT_TRUE(lines->save(false, &err)) << err.toStdString();
  // Reads the stored rows again in the view's order; the check is then not of the buffer.
  lines->requery();
  QStringList got;
  for (lines->first(); !lines->eof(); lines->next()) got << lines->text("goodno");
  EXPECT_EQ(got, (QStringList{"G2", "G3"}));
}

// Both cursors fetched the name "old". A writes first, so B's unforced save finds another value
// than the one it fetched and fails. Only the columns B itself changed are compared, which is why
// its price goes through afterwards, and with force nothing is compared.
TEST_P(Engine, UnforcedWriteFailsOnAnotherWorkstationsChangeForcedWins) {
  addGoods("G1", "old");
  auto other = second();
  auto a = table(*db_, "tgoods", Buffering::Row);
  auto b = table(*other, "tgoods", Buffering::Row);
  a->setValue("goodname", "from A");
  ASSERT_TRUE(a->save());

  b->setValue("goodname", "from B");
  QString err;
  EXPECT_FALSE(b->save(false, &err));
  // Not "from A": reverting restores what was fetched and does not read the row again.
  EXPECT_EQ(b->text("goodname"), "old");  // reverted to what it fetched

  b->setValue("price", 5);  // another column: the row-match rule lets it through
  EXPECT_TRUE(b->save(false, &err)) << err.toStdString();

  // B still believes the stored name is "old", so an unforced save would fail once more.
  b->setValue("goodname", "forced B");
  EXPECT_TRUE(b->save(true, &err)) << err.toStdString();
  auto check = table(*db_, "tgoods");
  EXPECT_EQ(check->text("goodname"), "forced B");
  EXPECT_EQ(check->num("price").toString(2), "5.00");
}

// A posting adds to the stored value and does not write back one read earlier, so neither
// workstation can overwrite the other: 10 + 5 rounds x 2 workstations x 1.5 = 25.
TEST_P(Engine, RelativePostingsFromTwoWorkstationsBothLand) {
  addGoods("G1", "x", "10");
  auto other = second();
  for (int i = 0; i < 5; ++i) {
    for (Database* d : {db_.get(), other.get()}) {
      Database::Posting p;
      p.table = "tgoods";
      p.keys = {{"goodno", "G1"}};
      p.add = {{"quantity", Decimal::fromString("1.5")}};
      // The date is written only where it is later than the stored one. The rounds run from 1 to 5
      // January, so the 5th remains.
      p.setIfGreater = {{"lastout", QDate(2026, 1, 1 + i)}};
      ASSERT_TRUE(d->begin());
      ASSERT_TRUE(d->post(p)) << d->lastError().toStdString();
      ASSERT_TRUE(d->commit());
    }
  }
  Database::Posting back;  // an older date never moves lastout back
  back.table = "tgoods";
  back.keys = {{"goodno", "G1"}};
  back.setIfGreater = {{"lastout", QDate(2025, 1, 1)}};
  ASSERT_TRUE(db_->post(back));
  auto c = table(*db_, "tgoods");
  EXPECT_EQ(c->num("quantity").toString(3), "25.000");
  EXPECT_EQ(c->date("lastout"), QDate(2026, 1, 5));

  // No such goods: the posting fails as it stands, and with createIfMissing it makes the row, the
  // second in the table.
  Database::Posting missing;
  missing.table = "tgoods";
  missing.keys = {{"goodno", "NOPE"}};
  missing.add = {{"quantity", Decimal(1)}};
  EXPECT_FALSE(db_->post(missing));
  missing.createIfMissing = true;
  ASSERT_TRUE(db_->begin());
  EXPECT_TRUE(db_->post(missing)) << db_->lastError().toStdString();
  ASSERT_TRUE(db_->commit());
  EXPECT_EQ(table(*db_, "tgoods")->count(), 2);
}

// The rows that postings of one shape create share its statement, never each other's values.
TEST_P(Engine, RowsCreatedByPostingsOfOneShapeTakeTheirOwnValues) {
  struct Case {
    const char* goodno;
    int qty;
    QDate lastout;
  };
  const Case cases[] = {{"N1", 3, QDate(2026, 2, 1)}, {"N2", -5, QDate(2026, 3, 9)}, {"N3", 0, QDate(2025, 12, 31)}};
  ASSERT_TRUE(db_->begin());
  for (const Case& k : cases) {
    // The same table, key, added and compared columns each time, only the values differ. If values
    // were kept along with the statement, N2 would come out with N1's quantity or date.
    Database::Posting p;
    p.table = "tgoods";
    p.keys = {{"goodno", k.goodno}};
    p.add = {{"quantity", Decimal(k.qty)}};
    p.setIfGreater = {{"lastout", k.lastout}};
    p.createIfMissing = true;
    ASSERT_TRUE(db_->post(p)) << db_->lastError().toStdString();
  }
  ASSERT_TRUE(db_->commit());
  auto c = table(*db_, "tgoods");
  ASSERT_EQ(c->count(), 3);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.goodno);
    // Searches by a condition over the rows, so the test does not depend on the order in which
    // they were created.
    ASSERT_TRUE(c->locate([&](const Cursor& r) { return r.text("goodno") == QLatin1String(k.goodno); }));
    EXPECT_EQ(c->num("quantity"), Decimal(k.qty));
    EXPECT_EQ(c->date("lastout"), k.lastout);
    EXPECT_EQ(c->text("goodname"), QString());  // the rest blank
    EXPECT_EQ(c->num("price"), Decimal(0));
  }
}

// The third slot fails while those around it could succeed. Stored rows and buffers must both end
// up as they were before the save.
TEST_P(Engine, FailedSlotRollsBackEverySlotAndRevertsEveryBuffer) {
  addGoods("G1", "x", "10");
  auto h = table(*db_, "thead");
  h->append();
  h->setValue("tradeno", "T1");
  ASSERT_TRUE(h->save());

  auto head = table(*db_, "thead");
  head->append();
  head->setValue("tradeno", "T2");
  auto lines = table(*db_, "tline");
  lines->append();
  lines->setValue("tradeno", "T2");
  lines->setValue("pkno", 1);
  auto dup = table(*db_, "thead");  // a second header with an existing number fails its slot
  dup->append();
  dup->setValue("tradeno", "T1");
  auto recp = table(*db_, "trecp");
  recp->append();
  recp->setValue("recpno", "R1");

  SaveTransaction tx(*db_);
  tx.addCursor(head.get(), false);
  tx.addCursor(lines.get(), true);
  tx.addCursor(dup.get(), true);
  // A step that is no cursor: its result counts as the slot's result, and its posting is taken
  // back with the rest.
  tx.addWork([&] {
    Database::Posting p;
    p.table = "tgoods";
    p.keys = {{"goodno", "G1"}};
    p.add = {{"quantity", Decimal(-1)}};
    return db_->post(p);
  });
  tx.addCursor(recp.get(), false);
  // Slots without a cursor keep their place and count as successful. Five real slots and these six
  // give the code its eleven digits.
  for (int i = 0; i < 6; ++i) tx.addCursor(nullptr, false);
  auto r = tx.run();
  EXPECT_FALSE(r.ok);
  // One digit for each slot in the order added, 1 for success and 0 for failure. The 0 in third
  // place is the duplicate header.
  EXPECT_EQ(r.code, "11011111111");
  ASSERT_EQ(head->count(), 1);  // only the stored row is left in the buffer
  EXPECT_EQ(head->text("tradeno"), "T1");
  EXPECT_EQ(lines->count(), 0);
  EXPECT_EQ(recp->count(), 0);
  // New cursors show the database side: T2 and its line, the receipt and the quantity of 9 are
  // nowhere to be found.
  EXPECT_EQ(table(*db_, "thead")->count(), 1);
  EXPECT_EQ(table(*db_, "tline")->count(), 0);
  EXPECT_EQ(table(*db_, "trecp")->count(), 0);
  EXPECT_EQ(table(*db_, "tgoods")->num("quantity").toString(0), "10");
}

// thead lies in ST and trecp in TAX, so one save has to commit in two databases. The check is made
// from another workstation, which sees only what was committed.
TEST_P(Engine, SaveSpanningTwoDatabasesCommitsWhole) {
  auto head = table(*db_, "thead");
  head->append();
  head->setValue("tradeno", "T9");
  auto recp = table(*db_, "trecp");
  recp->append();
  recp->setValue("recpno", "R9");
  SaveTransaction tx(*db_);
  tx.addCursor(head.get(), false);
  tx.addCursor(recp.get(), false);
  auto r = tx.run();
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  auto other = second();
  EXPECT_EQ(table(*other, "thead")->count(), 1);
  EXPECT_EQ(table(*other, "trecp")->count(), 1);
  // the written rows are now plain rows: changing one writes it back in place
  head->setValue("amount", 3);
  EXPECT_TRUE(head->save());
  EXPECT_EQ(table(*other, "thead")->num("amount").toString(0), "3");
}

TEST_P(Engine, LockHeldElsewhereAsksAndCancelFailsCleanly) {
  auto other = second();
  ASSERT_TRUE(other->begin());
  // The lock lives as long as the other workstation's transaction, which stays open until the
  // commit further down.
  ASSERT_TRUE(other->lockTables({"tgoods"}));
  ASSERT_TRUE(other->post({"tgoods", "", {{"goodno", "X"}}, {}, {}, {}, true}));
  int asked = 0;
  db_->setLockWaitHandler([&](LockKind k) {
    EXPECT_EQ(k, LockKind::File);
    EXPECT_FALSE(db_->inTransaction());  // never asked with a transaction open
    // True means try again, false means give up. The handler is therefore asked twice: the first
    // answer is true, the second false.
    return ++asked < 2;                  // retry once, then cancel
  });
  bool ran = false;
  // The assignment is also the lambda's result, so one expression marks that the work ran and
  // reports success. After the cancel it must not have run at all.
  EXPECT_FALSE(db_->withFileLock({"tgoods"}, [&] { return ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(db_->inTransaction());
  ASSERT_TRUE(other->commit());
  // The commit has freed the lock, and the cancelled attempt left nothing behind that could stop a
  // new one.
  EXPECT_TRUE(db_->withFileLock({"tgoods"}, [&] { return ran = true; }));
  EXPECT_TRUE(ran);
}

// The refused workstation also learns who holds the table. Names are compared without regard to
// case or trailing blanks, so "SEQNO " is the same table, and a release lets the other workstation
// in.
TEST_P(Engine, ExclusiveOpenIsSeenByOtherWorkstations) {
  auto other = second();
  ASSERT_TRUE(db_->acquireExclusive("seqno"));
  QString holder;
  EXPECT_FALSE(other->acquireExclusive("seqno", &holder));
  EXPECT_EQ(holder, db_->workstation());
  EXPECT_FALSE(db_->acquireExclusive("SEQNO "));  // still open here: refused, not a second lock
  db_->releaseExclusive("seqno");
  EXPECT_TRUE(other->acquireExclusive("seqno"));
}

TEST_P(Engine, CounterTakenFromTwoProcessesNeverRepeats) {
  // Each child is a workstation taking 40 numbers under the file lock.
  auto take = [&](int who) {
    QString err;
    // Each child opens its own connection after the fork; one taken over from the parent would be
    // shared by two processes.
    auto d = tdb_->connect(&err);
    // The exit codes tell the steps apart in the parent's message: 2 for connecting, 3 for taking
    // a number.
    if (!d) _exit(2);
    // Always tries again, since waiting for the other child is expected here.
    d->setLockWaitHandler([](LockKind) { return true; });
    for (int i = 0; i < 40; ++i) {
      // Reading the highest number and inserting the next must both happen under the lock. Without
      // it, two children could read 7 and both insert 8.
      bool ok = d->withFileLock({"tline"}, [&] {
        // An empty table has no maximum; COALESCE turns that into 0, so the first number is 1.
        QVariant max = d->scalar(QString("SELECT COALESCE(MAX(\"pkno\"), 0) FROM %1").arg(d->qualified("ST", "tline")));
        return d->exec(QString("INSERT INTO %1 (\"tradeno\", \"pkno\", \"goodno\", \"tradeqty\") VALUES (?, ?, ?, 0)")
                           .arg(d->qualified("ST", "tline")),
                       {QString("W%1").arg(who), max.toLongLong() + 1, ""});
      });
      if (!ok) _exit(3);
    }
    _exit(0);
  };
  pid_t kids[2];
  for (int w = 0; w < 2; ++w) {
    kids[w] = fork();
    // As take() does not return, a child never goes on to fork another one or to the checks below.
    if (kids[w] == 0) take(w);
  }
  // Both children must have ended before the rows are counted.
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  auto c = table(*db_, "tline");
  // The key would not catch a repeated number, because the children write different tradeno values
  // W0 and W1. So the distinct numbers are counted: 80 rows and 80 different numbers, 40 from each
  // child.
  QSet<qlonglong> seen;
  for (c->first(); !c->eof(); c->next()) seen.insert(c->integer("pkno"));
  EXPECT_EQ(c->count(), 80);
  EXPECT_EQ(seen.size(), 80);
}

TEST_P(Engine, CrashInTheMiddleOfASaveLeavesNothing) {
  pid_t kid = fork();
  if (kid == 0) {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) _exit(2);
    auto h = Cursor::openTable(*d, "thead", Buffering::Table, &err);
    auto r = Cursor::openTable(*d, "trecp", Buffering::Table, &err);
    h->append();
    h->setValue("tradeno", "CRASH");
    r->append();
    r->setValue("recpno", "CRASH");
    // Both databases are written inside the open transaction. _exit() then ends the process with
    // no rollback of its own, as in a crash, and the database has to discard the work.
    d->begin();
    h->write(false, true);
    r->write(false, true);
    _exit(0);  // dies before the commit
  }
  int status = 0;
  waitpid(kid, &status, 0);
  // Exit code 0 shows that the child got as far as the writes; had it failed to connect, the empty
  // tables below would prove nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto other = second();
  EXPECT_EQ(table(*other, "thead")->count(), 0);
  EXPECT_EQ(table(*other, "trecp")->count(), 0);
}

TEST_P(Engine, ViewWithoutItsHeaderCursorCanOpenEmpty) {
  auto lines = table(*db_, "tline");
  lines->append();
  lines->setValue("tradeno", "T1");
  lines->setValue("goodno", "G1");
  ASSERT_TRUE(lines->save());
  // A copy, so the changes to the filter and the flag do not reach the registered view that other
  // tests use.
  ViewDef v = *Registry::instance().view("tline_v");
  v.filter = "tline.goodno = ?pkeyvalue AND tline.tradeno = ?thead_v.tradeno";
  QString header;  // empty: no header cursor
  // Answers with the header's number only while there is one. An empty header counts as a missing
  // parameter and not as an empty value.
  ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "pkeyvalue") return QString("G1");
    if (n == "thead_v.tradeno" && !header.isEmpty()) return header;
    return std::nullopt;
  };
  QString err;
  EXPECT_FALSE(Cursor::openView(*db_, v, params, Buffering::Table, &err));
  EXPECT_TRUE(err.contains("thead_v.tradeno"));
  // With this flag a missing parameter gives a cursor with its columns and no rows, where it was
  // an error a moment ago.
  v.noRowsWithoutParameters = true;
  auto c = Cursor::openView(*db_, v, params, Buffering::Table, &err);
  ASSERT_TRUE(c) << err.toStdString();
  EXPECT_EQ(c->count(), 0);
  header = "T1";
  // The parameters are asked for again, so the cursor opened empty now fills with the line of T1.
  ASSERT_TRUE(c->requery(&err)) << err.toStdString();
  EXPECT_EQ(c->count(), 1);
}

// Rows with the same key need not stand together: the two A rows have B between them. Their sums
// are 1.5 + 2.25 = 3.75 and 1 + 1 = 2, and a column that is neither key nor sum keeps the value of
// the first row.
TEST_P(Engine, TotalByKeySumsAndKeepsFirstRow) {
  auto c = Cursor::inMemory({C("goodno", 20), C("goodname", 10), N("qty", 13, 3), I("n")});
  for (auto [g, name, q] : {std::tuple{"A", "first", "1.5"}, {"B", "b", "2"}, {"A", "second", "2.25"}}) {
    c->append();
    c->setValue("goodno", g);
    c->setValue("goodname", name);
    c->setValue("qty", Decimal::fromString(q));
    c->setValue("n", 1);
  }
  auto t = c->totalByKey({"goodno"}, {"qty", "n"});
  ASSERT_EQ(t->count(), 2);
  EXPECT_EQ(t->text("goodname"), "first");
  EXPECT_EQ(t->num("qty").toString(3), "3.750");
  EXPECT_EQ(t->integer("n"), 2);
}

TEST_P(Engine, TemporaryTablesAreOwnedByTheConnection) {
  // No database is named, and the same opening helper still finds the table by its name alone.
  TableDef t;
  t.name = "_abc123def";
  t.add(C("field01", 20)).add(N("amo", 6, 0));
  ASSERT_TRUE(db_->createTemp(t)) << db_->lastError().toStdString();
  auto c = table(*db_, "_abc123def");
  c->append();
  c->setValue("amo", 12);
  ASSERT_TRUE(c->save());
  EXPECT_EQ(table(*db_, "_abc123def")->num("amo").toString(), "12");
  // The table and the connection's knowledge of it are given up in two calls; after both,
  // tempDef() has nothing for the name.
  EXPECT_TRUE(db_->dropTable("TEMP", "_abc123def"));
  EXPECT_TRUE(db_->dropTemp("_abc123def"));
  EXPECT_EQ(db_->tempDef("_abc123def"), nullptr);
}

// Whether a table is there follows what another workstation made or dropped meanwhile, also
// inside an open transaction, and (SQLite) for the connection's own temporary tables.
TEST_P(Engine, TableExistsFollowsOtherWorkstations) {
  auto other = second();
  ASSERT_TRUE(other);
  // Asked before anything changes, so an answer remembered from here would be caught out by the
  // table made and dropped below.
  EXPECT_TRUE(db_->tableExists("ST", "tgoods"));
  EXPECT_TRUE(db_->tableExists("TAX", "trecp"));
  EXPECT_FALSE(db_->tableExists("TAX", "tgoods")) << "another database's table";
  EXPECT_FALSE(db_->tableExists("ST", "tnew"));
  TableDef t;
  t.database = "ST";
  t.name = "tnew";
  t.add(C("code", 10));
  // Made on the other connection; db_ has to notice it without being told or reopened.
  ASSERT_TRUE(other->createTable(t)) << other->lastError().toStdString();
  EXPECT_TRUE(db_->tableExists("ST", "tnew"));
  EXPECT_TRUE(db_->tableExists("ST", "TNEW")) << "names in any case";
  ASSERT_TRUE(other->dropTable("ST", "tnew"));
  // The drop happened before this transaction began, and the question inside it must already see
  // that.
  ASSERT_TRUE(db_->begin());
  EXPECT_FALSE(db_->tableExists("ST", "tnew"));
  ASSERT_TRUE(db_->commit());
  if (GetParam() != sp::test::Backend::SQLite) return;  // temporary tables are asked by name on SQLite
  TableDef temp;
  temp.name = "_there";
  temp.add(C("code", 10));
  ASSERT_TRUE(db_->createTemp(temp));
  EXPECT_TRUE(db_->tableExists("TEMP", "_there"));
  EXPECT_FALSE(other->tableExists("TEMP", "_there")) << "another connection's temporary table";
  EXPECT_TRUE(db_->dropTable("TEMP", "_there"));
  db_->dropTemp("_there");
  EXPECT_FALSE(db_->tableExists("TEMP", "_there"));
}

// Statements stay prepared by their text and postings by their shape: a table made again with
// other fields must be read and posted as it now stands.
TEST_P(Engine, KeptStatementsFollowATableMadeAgain) {
  TableDef t;
  t.name = "_kept";
  t.add(C("code", 10)).add(N("qty", 8, 0));
  ASSERT_TRUE(db_->createTemp(t)) << db_->lastError().toStdString();
  // The text stays the same for the whole test while the table under it changes, which is what
  // puts a statement kept by its text to the proof.
  const QString read = QStringLiteral("SELECT \"qty\" FROM %1 WHERE \"code\" = ?").arg(db_->qualified("TEMP", "_kept"));
  Database::Posting p;
  p.table = "_kept";
  p.keys = {{"code", "A"}};
  p.add = {{"qty", Decimal(2)}};
  p.createIfMissing = true;
  ASSERT_TRUE(db_->begin());
  // The first posting creates the row with 2, the second finds it and adds 2, hence 4.
  ASSERT_TRUE(db_->post(p)) << db_->lastError().toStdString();
  ASSERT_TRUE(db_->post(p)) << db_->lastError().toStdString();
  ASSERT_TRUE(db_->commit());
  EXPECT_EQ(db_->scalar(read, {"A"}).toLongLong(), 4);

  // Made again: a field in front, the quantity with decimals.
  TableDef t2;
  t2.name = "_kept";
  t2.add(C("memo", 5)).add(C("code", 10)).add(N("qty", 8, 2));
  // Takes the place of the table of the same name without a drop in between. The field in front
  // moves the positions of code and qty, so a kept statement that went by position would read the
  // wrong column.
  ASSERT_TRUE(db_->createTemp(t2)) << db_->lastError().toStdString();
  EXPECT_FALSE(db_->scalar(read, {"A"}).isValid());  // the new table is empty
  ASSERT_TRUE(db_->begin());
  // The same Posting object as before, now against two decimals: the value 2 has to be stored as
  // 200. The raw read shows 200, while the cursor, which knows the field, gives 2.
  ASSERT_TRUE(db_->post(p)) << db_->lastError().toStdString();
  ASSERT_TRUE(db_->commit());
  EXPECT_EQ(db_->scalar(read, {"A"}).toLongLong(), 200);  // two, in hundredths
  auto c = table(*db_, "_kept");
  ASSERT_EQ(c->count(), 1);
  EXPECT_EQ(c->num("QTY").toString(), "2");

  // No row to post to: nothing happens, which is no failure when the posting says so.
  Database::Posting none = p;
  // Three answers for a row that is not there: created with createIfMissing, a failure without it,
  // and success without any effect with skipIfMissing.
  none.keys = {{"code", "B"}};
  none.createIfMissing = false;
  EXPECT_FALSE(db_->post(none));
  none.skipIfMissing = true;
  EXPECT_TRUE(db_->post(none)) << db_->lastError().toStdString();
  EXPECT_EQ(table(*db_, "_kept")->count(), 1);
  EXPECT_TRUE(db_->dropTable("TEMP", "_kept"));
  db_->dropTemp("_kept");
}

TEST_P(Engine, ColumnsAreFoundByNameInAnyCaseTheFirstOfANameWins) {
  addGoods("G1", "x", "3");
  auto c = table(*db_, "tgoods");
  const int i = c->columnIndex("goodname");
  ASSERT_GE(i, 0);
  for (const char* n : {"GOODNAME", "GoodName", "goodname"}) EXPECT_EQ(c->columnIndex(n), i) << n;
  // Only the whole name counts; a beginning of it or an empty name gives -1.
  EXPECT_EQ(c->columnIndex("goodnam"), -1);
  EXPECT_EQ(c->columnIndex(""), -1);
  EXPECT_EQ(c->text("GoodNo"), "G1");
  QString err;
  // The result's columns take their names from the field list and not from the SQL. Name and name
  // are the same when case is ignored, so both lookups reach column 0, which holds the code G1.
  auto q = Cursor::fromQuery(
      *db_, QStringLiteral("SELECT \"goodno\", \"goodname\" FROM %1").arg(db_->qualified("ST", "tgoods")), {},
      {C("Name", 20), C("name", 10)}, &err);
  ASSERT_TRUE(q) << err.toStdString();
  EXPECT_EQ(q->columnIndex("NAME"), 0);
  EXPECT_EQ(q->text("name"), "G1");
}

// Rows kept packed read back as a table of their fields filled by the same query gives them back:
// stored and computed columns (sums, NULLs of outer joins), texts cut to their width in Big5
// bytes, a column of one value; and a cursor over them that is changed makes the rows its own.
TEST_P(Engine, PackedRowsReadAsATableFilledByTheSameQuery) {
  auto c = table(*db_, "tgoods");
  // Chosen for the edges: an empty name, date and memo, negative and large numbers, and a memo of
  // 5000 characters. The price is the same in all rows, which gives the column of one value.
  const struct {
    const char* no;
    const char* name;
    const char* qty;
    int cnt;
    bool stop;
    QDate day;
    QString memo;
  } rows[] = {{"A1", "中文字ab", "1.500", 3, true, QDate(2024, 5, 1), QString::fromUtf8("備註😀")},
              {"A2", "", "-2.005", 0, false, QDate(), QString()},
              {"B1", "一二三四五", "0", -7, true, QDate(1999, 12, 31), QStringLiteral("x").repeated(5000)},
              {"B2", "一二三四五", "123456789.125", 1, false, QDate(2024, 5, 1), QStringLiteral("m")}};
  for (const auto& r : rows) {
    c->append();
    c->setValue("goodno", QString::fromUtf8(r.no));
    c->setValue("goodname", QString::fromUtf8(r.name));
    c->setValue("quantity", Decimal::fromString(r.qty));
    c->setValue("price", Decimal::fromString("9.99"));
    c->setValue("cnt", r.cnt);
    c->setValue("stop", r.stop);
    c->setValue("lastout", r.day);
    c->setValue("memo", r.memo);
  }
  ASSERT_TRUE(c->save());
  const QString goods = db_->qualified("ST", "tgoods");
  // goodname into C(4): 中文 of 中文字ab, 一二 of 一二三四五; a sum of each code's first letter.
  const QString sql =
      QStringLiteral(
          "SELECT g.\"goodno\", g.\"goodname\", g.\"goodname\", g.\"quantity\", g.\"price\", g.\"cnt\", "
          "g.\"stop\", g.\"lastout\", g.\"memo\", s.total, s.total FROM %1 g JOIN (SELECT "
          "SUBSTR(\"goodno\", 1, 1) AS k, SUM(\"quantity\") AS total FROM %1 GROUP BY SUBSTR(\"goodno\", 1, "
          "1)) s ON s.k = SUBSTR(g.\"goodno\", 1, 1) ORDER BY g.\"goodno\"")
          .arg(goods);
  // In the order of the select list, which reads goodname and the total twice, so the same value
  // is checked at two widths and with two numbers of decimals.
  const QList<FieldDef> fields{C("goodno", 20),  C("goodname", 10), C("short", 4),     N("quantity", 13, 3),
                               N("price", 8, 2), I("cnt"),          L("stop"),         D("lastout"),
                               M("memo"),        N("total", 14, 3), N("total1", 14, 1)};
  TableDef filled;
  filled.name = "_packed";
  QStringList names;
  // The comma keeps both steps in one loop, so the table's fields and the quoted names for the
  // INSERT have the same order.
  for (const FieldDef& f : fields) filled.add(f), names << Database::quote(f.name);
  ASSERT_TRUE(db_->createTemp(filled)) << db_->lastError().toStdString();
  const QString temp = db_->qualified("TEMP", "_packed");
  // The reference to compare with: the same query stored through a real table with these fields.
  ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(temp, names.join(", "), sql)))
      << db_->lastError().toStdString();
  QString err;
  // Ordered by _rowid, the order of insertion, so the rows line up with those of the packed read.
  auto cursor = Cursor::fromQuery(
      *db_, QStringLiteral("SELECT %1 FROM %2 ORDER BY \"_rowid\"").arg(names.join(", "), temp), {}, fields, &err);
  ASSERT_TRUE(cursor) << err.toStdString();
  auto packed = std::make_shared<PackedRows>(fields);
  // The rows arrive one at a time and are packed straight from their stored form, without a cursor
  // between.
  ASSERT_TRUE(db_->selectEach(sql, {}, [&](const StoredRow& r) {
    packed->add(r);
    return true;
  })) << db_->lastError().toStdString();
  ASSERT_EQ(packed->rowCount(), cursor->count());
  ASSERT_EQ(packed->rowCount(), 4);
  auto over = Cursor::overPacked(packed);
  // The table's cursor and the one over the packed rows move together with the row number; if one
  // of the next() calls were left out, different rows would be compared.
  for (int row = 0; row < packed->rowCount(); ++row, cursor->next(), over->next()) {
    for (int col = 0; col < fields.size(); ++col) {
      const QVariant theirs = cursor->value(col), ours = packed->value(row, col);
      // The type is compared too: equal values of different types would behave differently in code
      // that uses the packed rows.
      EXPECT_TRUE(sameValue(fields[col], ours, theirs) && ours.metaType() == theirs.metaType())
          << "row " << row << " " << fields[col].name.toStdString() << ": " << toText(ours).toStdString() << " beside "
          << toText(theirs).toStdString();
      EXPECT_TRUE(sameValue(fields[col], over->value(col), theirs));
    }
  }
  over->first();
  EXPECT_EQ(over->text("short"), QString::fromUtf8("中文"));
  // The codes beginning with A: 1.500 - 2.005 = -0.505.
  EXPECT_EQ(over->num("total").toString(3), "-0.505");
  over->go(2);
  EXPECT_EQ(over->text("short"), QString::fromUtf8("一二"));
  EXPECT_EQ(over->text("memo").size(), 5000);
  // The NULLs of an outer join that finds nothing: blanks.
  PackedRows none({C("name", 10), D("day"), N("qty", 13, 3), I("n"), L("flag")});
  ASSERT_TRUE(db_->selectEach(
      QStringLiteral("SELECT x.\"goodname\", x.\"lastout\", x.\"quantity\", x.\"cnt\", x.\"stop\" FROM %1 g LEFT "
                     "JOIN %1 x ON x.\"goodno\" = 'none' WHERE g.\"goodno\" = 'A1'")
          .arg(goods),
      {}, [&](const StoredRow& r) {
        none.add(r);
        return true;
      }));
  ASSERT_EQ(none.rowCount(), 1);
  EXPECT_EQ(none.value(0, 0).toString(), "");
  EXPECT_FALSE(none.value(0, 1).toDate().isValid());
  EXPECT_EQ(toDecimal(none.value(0, 2)).toString(3), "0.000");
  EXPECT_EQ(none.value(0, 3).toLongLong(), 0);
  EXPECT_FALSE(none.value(0, 4).toBool());
  // Changed: its own rows, the packed ones as they were.
  over->first();
  // The change goes through the cursor. It takes its own copy of the rows at that point, because
  // others may share the packed ones, which still hold 4 rows and the old name at the end.
  ASSERT_TRUE(over->setValue(over->columnIndex("goodname"), QStringLiteral("new")));
  over->append();
  EXPECT_EQ(over->count(), 5);
  over->first();
  EXPECT_EQ(over->text("goodname"), "new");
  EXPECT_EQ(packed->value(0, 1).toString(), QString::fromUtf8("中文字ab"));
  EXPECT_EQ(packed->rowCount(), 4);
  EXPECT_TRUE(db_->dropTable("TEMP", "_packed"));
  db_->dropTemp("_packed");
}

// A text read into a narrower Char is cut to its width in Big5 bytes (ASCII one byte, Chinese
// two), blanks at the end left off before and after the cut.
TEST_P(Engine, PackedTextsAreCutToTheirWidthInBig5Bytes) {
  // "a中文" needs 5 bytes for a width of 4, so the second Chinese character goes whole and 3 bytes
  // remain. "ab  cd" is cut to "ab  " and then loses its blanks.
  const struct {
    const char* stored;
    const char* kept;
  } cases[] = {{"abcdef", "abcd"}, {"ab  cd", "ab"},     {"abc ", "abc"},  {"ab", "ab"},  {"", ""},
               {"    ", ""},       {"中文字ab", "中文"}, {"a中文", "a中"}, {"中 ", "中"}, {"ab中", "ab中"}};
  QStringList selects;
  QVariantList binds;
  for (const auto& c : cases) {
    // Each text becomes a SELECT of its own with its index as n, since UNION ALL promises no
    // order; sorting by n keeps row i beside case i. The CAST gives the bound value a text type.
    selects << QStringLiteral("SELECT CAST(? AS VARCHAR(20)) AS t, %1 AS n").arg(selects.size());
    binds << QString::fromUtf8(c.stored);
  }
  PackedRows packed({C("short", 4)});
  ASSERT_TRUE(db_->selectEach(selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY n"), binds,
                              [&](const StoredRow& r) {
                                packed.add(r);
                                return true;
                              }))
      << db_->lastError().toStdString();
  // Fatal, because the loop uses the row number as an index into cases.
  ASSERT_EQ(packed.rowCount(), int(std::size(cases)));
  for (int i = 0; i < packed.rowCount(); ++i)
    EXPECT_EQ(packed.value(i, 0).toString(), QString::fromUtf8(cases[i].kept)) << cases[i].stored;
}

// Runs each Engine test once for every backend that backends() returns, with the backend's name as
// the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Engine, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
