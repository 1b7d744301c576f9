// Lookups by key over a table held in the workspace and over the stored table.
#include <gtest/gtest.h>

#include "frame/data/lookups.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;
using db::Decimal;

namespace {

// The first table has a field of each kind the empty-value cases ask for; the second holds several
// rows per ctmno, for lookups by more than one key and for collected fields.
void registerFixture() {
  db::TableDef c;
  c.database = "ST";
  c.name = "lkctm";
  c.add(db::C("ctmno", 10)).add(db::C("ctmname", 20)).add(db::N("debt", 14, 3)).add(db::D("birth"));
  c.add(db::L("vip")).add(db::M("memo")).add(db::T("stamp")).add(db::I("seq"));
  db::Registry::instance().addTable(c);
  db::TableDef p;
  p.database = "ST";
  p.name = "lkprice";
  p.add(db::C("ctmno", 10)).add(db::C("goodno", 20)).add(db::N("qty", 13, 3)).add(db::N("price", 14, 4));
  p.add(db::D("sdate")).add(db::C("unit", 4));
  db::Registry::instance().addTable(p);
}

class Lookups : public frame::test::FrameDbTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The definitions go in before the tables are made, since the loop below dereferences what the
    // registry returns for each name.
    registerFixture();
    openDatabase(sp::test::Backend::SQLite);
    // A fatal failure inside openDatabase() leaves only that function, so SetUp has to stop by
    // itself before db_ is used.
    if (HasFatalFailure()) return;
    for (const char* t : {"lkctm", "lkprice"}) ASSERT_TRUE(db_->createTable(*db::Registry::instance().table(t)));
    auto c = db::Cursor::openTable(*db_, "lkctm", db::Buffering::Table, nullptr);
    auto add = [&](const char* no, const char* name, const char* debt, QDate birth, int seq) {
      c->append();
      c->setValue("ctmno", no);
      c->setValue("ctmname", QString::fromUtf8(name));
      c->setValue("debt", Decimal::fromString(debt));
      c->setValue("birth", birth);
      // vip and memo get values other than the empty ones, so a row returned by mistake for C999
      // would show.
      c->setValue("vip", true);
      c->setValue("memo", "m");
      c->setValue("seq", seq);
    };
    add("C001", "王小明", "12.5", QDate(1990, 1, 2), 1);
    // The two C002 rows are stored with seq 3 before seq 2, so the stored order finds "first" and
    // an order by seq finds "second".
    add("C002", "first", "1", QDate(), 3);
    add("C002", "second", "2", QDate(), 2);
    ASSERT_TRUE(c->save());
    auto p = db::Cursor::openTable(*db_, "lkprice", db::Buffering::Table, nullptr);
    auto price = [&](const char* ctm, const char* good, const char* qty, const char* pr, QDate d) {
      p->append();
      p->setValue("ctmno", ctm);
      p->setValue("goodno", good);
      p->setValue("qty", Decimal::fromString(qty));
      p->setValue("price", Decimal::fromString(pr));
      p->setValue("sdate", d);
      p->setValue("unit", "PC");
    };
    // The dates run against the stored order: A is stored first but has the latest date, and the
    // first B has the earliest. The C009 row must stay out of every C001 result.
    price("C001", "A", "1", "10", QDate(2024, 3, 1));
    price("C001", "B", "2", "30", QDate(2024, 1, 1));
    price("C001", "B", "5", "20", QDate(2024, 2, 1));
    price("C009", "Z", "1", "1", QDate(2024, 2, 1));
    ASSERT_TRUE(p->save());
    // Made last and with nothing open in it, so lookups read the stored table until a test opens
    // one.
    ws_ = std::make_unique<Workspace>(*db_);
  }
  void TearDown() override {
    // The workspace was built on *db_, so it goes before the base class takes the connection down.
    ws_.reset();
    FrameDbTest::TearDown();
  }
  // The wanted field comes second here, ahead of the table and key, so that most calls can leave
  // those two at their defaults.
  QVariant fld(const QVariant& v, const QString& ret, const QString& table = "lkctm", const QString& key = "ctmno") {
    return getfldname(v, table, key, ret, *ws_);
  }

  std::unique_ptr<Workspace> ws_;
};

TEST_F(Lookups, FoundValuesAndEmptyValuesByType) {
  // Read from the stored table (nothing open in the workspace).
  EXPECT_EQ(fld("C001", "ctmname").toString(), QString::fromUtf8("王小明"));
  EXPECT_EQ(fld("C001      ", "ctmname").toString(), QString::fromUtf8("王小明"));  // trailing blanks do not count
  EXPECT_EQ(fld("C001", "debt").value<Decimal>().toString(1), "12.5");
  EXPECT_EQ(fld("C001", "birth").toDate(), QDate(1990, 1, 2));
  EXPECT_EQ(fld("C002", "ctmname").toString(), "first");  // the first in stored order

  struct Empty {
    const char* field;
    QVariant want;
  };
  for (const Empty& e :
       {Empty{"ctmname", QString("")}, Empty{"debt", QVariant::fromValue(Decimal(0))}, Empty{"birth", QDate()},
        Empty{"vip", false}, Empty{"memo", QString("")}, Empty{"stamp", QString("")},
        Empty{"seq", QVariant::fromValue<qlonglong>(0)}, Empty{"nosuch", QString("")}}) {
    const QVariant v = fld("C999", e.field);
    // The type is compared as well as the text: a missing row must still give a value of the
    // field's type, such as a Decimal 0 for debt or a qlonglong 0 for seq. An unknown field gives
    // empty text.
    EXPECT_EQ(v.metaType(), e.want.metaType()) << e.field;
    EXPECT_EQ(db::toText(v), db::toText(e.want)) << e.field;
  }
  // Nothing that could be a code of the field, an unknown table or key: nothing found, no failure.
  for (const QVariant& bad : {QVariant(QString("C001      X")), QVariant(1), QVariant()})
    EXPECT_EQ(fld(bad, "ctmname").toString(), "") << db::toText(bad).toStdString();
  EXPECT_EQ(fld("C001", "ctmname", "nosuch").toString(), "");
  EXPECT_EQ(fld("C001", "ctmname", "lkctm", "nokey").toString(), "");
  EXPECT_EQ(fld(QVariant::fromValue(Decimal::fromString("12.5")), "ctmno", "lkctm", "debt").toString(), "C001");
  // The key is not rounded to the three decimals of debt: 12.5001 does not match the stored 12.5.
  EXPECT_EQ(fld(QVariant::fromValue(Decimal::fromString("12.5001")), "ctmno", "lkctm", "debt").toString(), "");
  EXPECT_EQ(fld("abc", "ctmno", "lkctm", "debt").toString(), "");
  EXPECT_EQ(fld(QDate(1990, 1, 2), "ctmno", "lkctm", "birth").toString(), "C001");
}

TEST_F(Lookups, HeldTableIsSearchedAsTheScreenHoldsIt) {
  QString err;
  db::Cursor* c = ws_->open("lkctm", db::Buffering::Table, &err);
  ASSERT_TRUE(c) << err.toStdString();
  // Makes lkprice the selected alias, so a lookup in lkctm that moved the selection would be
  // noticed.
  ws_->open("lkprice");
  ASSERT_EQ(ws_->selectedAlias(), "lkprice");

  c->setOrder({"seq"});
  EXPECT_EQ(fld("C002", "ctmname").toString(), "second");  // first in the held order
  EXPECT_EQ(c->text("ctmname"), "second");                 // and the table stays there
  EXPECT_EQ(ws_->selectedAlias(), "lkprice");              // the selection is untouched

  // Removes the row the cursor stands on, which is "second" because the lookup above left it
  // there. The next search then reaches "first".
  c->remove();  // removed on screen: not found, though still stored
  EXPECT_EQ(fld("C002", "ctmname").toString(), "first");
  // This row is never saved, so finding C777 proves that the held table is searched and not the
  // stored one.
  c->append();
  c->setValue("ctmno", "C777");
  c->setValue("ctmname", "new");
  EXPECT_EQ(fld("C777", "ctmname").toString(), "new");

  EXPECT_EQ(fld("C999", "ctmname").toString(), "");
  EXPECT_TRUE(c->eof());  // at the end after a search that failed

  // Unlike getfldname, getname changes the selection: it was lkprice up to here and is lkctm
  // afterwards.
  EXPECT_EQ(getname("C001", "lkctm", "ctmno", "ctmname", "lkctm", *ws_).toString(), QString::fromUtf8("王小明"));
  EXPECT_EQ(ws_->selectedAlias(), "lkctm");  // the alias asked for
}

TEST_F(Lookups, TwoAndThreeKeys) {
  // Two rows match C001 and B; the first stored one, with qty 2, wins.
  EXPECT_EQ(get2fldname("C001", "B", "lkprice", "ctmno", "goodno", "qty", *ws_).value<Decimal>().toString(0), "2");
  // The third key passes over the B row with price 30 and takes the one with price 20, whose qty
  // is 5.
  EXPECT_EQ(
      get3fldname("C001", "B", QVariant::fromValue(Decimal(20)), "lkprice", "ctmno", "goodno", "price", "qty", *ws_)
          .value<Decimal>()
          .toString(0),
      "5");
  EXPECT_EQ(get2fldname("C001", "Q", "lkprice", "ctmno", "goodno", "sdate", *ws_).toDate(), QDate());
  // When nothing is found, getname2 gives empty text even for the number field qty, and getname3
  // gives a Decimal 0 even for the text field unit. Only get2fldname, above, follows the field's
  // type.
  EXPECT_EQ(getname2("C001", "Q", "lkprice", "ctmno", "goodno", "qty", *ws_).toString(), "");
  EXPECT_EQ(getname3("C001", "Q", "lkprice", "ctmno", "goodno", "unit", *ws_).value<Decimal>(), Decimal(0));
  EXPECT_EQ(getname3("C001", "A", "lkprice", "ctmno", "goodno", "unit", *ws_).toString(), "PC");

  const LookupRow r = getrow("lkprice", {"ctmno", "goodno"}, {"C001", "B"}, *ws_);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.num("price").toString(0), "30");
  EXPECT_EQ(r.date("sdate"), QDate(2024, 1, 1));
  EXPECT_EQ(r.toMap().value("unit").toString(), "PC");
  // A row that was not found still knows the table's fields: hasField() holds and num() gives
  // zero, while toMap() is empty. Callers tell the two apart by found.
  const LookupRow none = getrow("lkprice", {"ctmno"}, {"C404"}, *ws_);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.toMap().isEmpty());
  EXPECT_TRUE(none.hasField("price"));
  EXPECT_EQ(none.num("price"), Decimal(0));
  EXPECT_FALSE(getrow("lkprice", {"ctmno", "goodno"}, {"C001"}, *ws_).found);  // keys and values do not pair
}

TEST_F(Lookups, CollectedFieldsOfSeveralRows) {
  struct Case {
    const char* key;
    const char* fields;
    // Decides the form of the result: "C" joins text, "D" gives a date as text in the current date
    // mode, and "N" gives a number.
    const char* type;
    int max;
    const char* want;
  };
  // Needed for the date case: in this mode the year 2024 is written as 2024 - 1911 = 113, giving
  // 0113.03.01.
  globals().dateMode = DateMode::Roc;
  for (const Case& c :
       {Case{"C001", "goodno", "C", 3, "A,B,B,"}, Case{"C001", "goodno", "C", 1, "A"},
        Case{"C001", "goodno", "C", 2, "A,B,"}, Case{"C001", "goodno+unit", "C", 1, "APC"},
        Case{"C001", "sdate", "D", 1, "0113.03.01"}, Case{"   ", "goodno", "C", 3, ""},
        Case{"C404", "goodno", "C", 3, ""}, Case{"C001", "nosuch", "C", 3, ""}, Case{"C001", "goodno", "C", 0, ""}}) {
    // With a max above 1 each value is followed by a comma, the last one too: A,B,B, for three
    // rows. With a max of 1 the value stands alone, and fields named with + are run together, A
    // and PC giving APC. A max of 0 gives nothing.
    EXPECT_EQ(getbfldname(c.key, "lkprice", "ctmno", c.fields, c.type, c.max, *db_).toString(),
              QString::fromUtf8(c.want))
        << c.key << " " << c.fields << " " << c.max;
  }
  // The three rows hold 1, 2 and 5; the result is 5 and not their sum, 8.
  EXPECT_EQ(getbfldname("C001", "lkprice", "ctmno", "qty", "N", 3, *db_).value<Decimal>().toString(0),
            "5");  // the last row's
  // For numbers + adds the fields of the row: 1 + 10 = 11.
  EXPECT_EQ(getbfldname("C001", "lkprice", "ctmno", "qty+price", "N", 1, *db_).value<Decimal>().toString(0), "11");
}

TEST_F(Lookups, FirstRowInAChosenOrder) {
  // With 0 the order ascends, so the earliest date, 2024-01-01, gives B. With 1 it descends, so
  // the latest, 2024-03-01, gives the price 10.
  EXPECT_EQ(getsort("C001", "lkprice", "ctmno", "sdate", "goodno", 0, *db_).toString(), "B");
  EXPECT_EQ(getsort("C001", "lkprice", "ctmno", "sdate", "price", 1, *db_).value<Decimal>().toString(0), "10");
  // Descending by goodno puts both B rows first; of these the one stored earlier has qty 2.
  EXPECT_EQ(getsort("C001", "lkprice", "ctmno", "goodno", "qty", 1, *db_).value<Decimal>().toString(0),
            "2");  // stored order breaks ties
  EXPECT_EQ(getsort("C404", "lkprice", "ctmno", "sdate", "goodno", 0, *db_).toString(), "");
  EXPECT_EQ(getsort("C001", "lkprice", "ctmno", "nosuch", "goodno", 0, *db_).toString(), "");
}

TEST(LookupsNoDatabase, EmptyResultsWithoutAConnection) {
  // The connection is shared by the whole program, so it is cleared here rather than left to what
  // an earlier test set. The calls below pass no workspace or database.
  setDatabase(nullptr);
  EXPECT_EQ(getfldname("C001", "ctm", "ctmno", "ctmname").toString(), "");
  EXPECT_EQ(getname3("a", "b", "t", "k1", "k2", "r").value<Decimal>(), Decimal(0));
  EXPECT_FALSE(getrow("ctm", {"ctmno"}, {"C001"}).found);
  EXPECT_EQ(getbfldname("C001", "ctm", "ctmno", "ctmname", "C", 1).toString(), "");
}

}  // namespace
