// The bulk goods selection: loads over goods that add up, the category bounds, the hand-over.
#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/bulkgoodsselection.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// Each test starts with an empty in-memory work cursor shaped by bulkWorkFields. The goods stay in
// the database behind db_, so a load copies rows from there into work and never changes the goods
// themselves.
class BulkGoods : public MastersDb {
 protected:
  void SetUp() override {
    MastersDb::SetUp();
    createTables({"kind"});
    // A fatal failure inside the base SetUp or createTables returns only from that function, so it
    // is tested here before db_ is used any further.
    if (HasFatalFailure()) return;
    work = db::Cursor::inMemory(bulkWorkFields(*db_));
  }
  BulkGoodsCriteria range() {
    BulkGoodsCriteria c;
    // The upper code bound has to be filled, since a blank one selects nothing. "ZZZZ" sorts after
    // the codes these tests load.
    c.toCode = "ZZZZ";
    return c;
  }
  QStringList load(const BulkGoodsCriteria& c) {
    QString err;
    // Rows count from 0, so the old row count is also the position of the first row this load
    // appends. The walk below starts there and returns only this call's goods, or an empty list
    // when nothing was added.
    const int before = work->count();
    const int n = BulkGoodsSelection::load(*db_, c, *work, &err);
    EXPECT_GE(n, 0) << err.toStdString();
    EXPECT_EQ(work->count(), before + n);
    QStringList out;
    for (bool more = work->go(before); more; more = work->next()) out << work->text("goodno");
    // The walk ends past the last row; this brings the cursor back to row 0, where the callers
    // expect it.
    work->first();
    return out;
  }
  std::unique_ptr<db::Cursor> work;
};

TEST_P(BulkGoods, LoadsAddUpWithTheirStartingValues) {
  add("goods", {{"goodno", "A1"}, {"goodname", "紅茶"}, {"listprice", dec("35")}, {"stopmark", 1}});
  add("goods", {{"goodno", "A2"}, {"goodname", "綠茶"}, {"listprice", dec("30.5")}, {"quantity", dec("4")}});
  add("goods", {{"goodno", "B1"}, {"goodname", "咖啡"}});
  BulkGoodsCriteria c = range();
  // The blanks around the name are ignored and the rest may stand anywhere in it: 紅茶 and 綠茶 pass,
  // 咖啡 does not.
  c.name = " 茶 ";
  EXPECT_EQ(load(c), (QStringList{"A1", "A2"}));  // stopped goods too
  EXPECT_EQ(load(c), (QStringList{"A1", "A2"}));  // the same goods again, below
  ASSERT_EQ(work->count(), 4);
  EXPECT_EQ(work->position(), 0);
  // Row 1 is A2 from the first load. Its list price 30.5 fills both sale prices and its stored
  // quantity 4 is taken over, while the tick and the trade quantity start at 0.
  ASSERT_TRUE(work->go(1));
  EXPECT_EQ(work->num("chktype"), dec("0"));
  EXPECT_EQ(work->num("tradeqty"), dec("0"));
  EXPECT_EQ(work->num("saleprice"), dec("30.5"));
  EXPECT_EQ(work->num("saleprice2"), dec("30.5"));
  EXPECT_EQ(work->num("quantity"), dec("4"));
  EXPECT_EQ(work->text("goodname"), "綠茶");

  // Both copies ticked stay; the rest go.
  for (int p : {1, 3}) {
    // The rows are A1, A2, A1, A2, so positions 1 and 3 are the two copies of A2. Equal goods are
    // separate rows and are not merged.
    ASSERT_TRUE(work->go(p));
    work->setValue("chktype", 1);
  }
  QString msg;
  EXPECT_TRUE(BulkGoodsSelection::keepTicked(*work, &msg));
  EXPECT_EQ(work->count(), 2);
  for (bool more = work->first(); more; more = work->next()) EXPECT_EQ(work->text("goodno"), "A2");

  BulkGoodsSelection::clear(*work);
  EXPECT_EQ(work->count(), 0);
  EXPECT_FALSE(BulkGoodsSelection::keepTicked(*work, &msg));
  EXPECT_EQ(msg, "S 無資料代入");
}

TEST_P(BulkGoods, CodeAndCategoryBounds) {
  add("goods", {{"goodno", "A1"}, {"kindno", "B"}});
  add("goods", {{"goodno", "A2"}, {"kindno", "C1"}});
  add("goods", {{"goodno", "A3"}, {"kindno", "D"}});
  add("goods", {{"goodno", "A4"}});
  BulkGoodsCriteria c = range();
  c.kindFrom = "C";
  EXPECT_EQ(load(c).size(), 4);  // no upper bound: no category filter at all
  c.kindTo = "C9";
  EXPECT_EQ(load(c), QStringList{"A2"});
  // With a blank lower bound the blank category of A4 passes as well; D of A3 lies after C9 and
  // stays out.
  c.kindFrom = "";
  EXPECT_EQ(load(c), (QStringList{"A1", "A2", "A4"}));  // blank categories come first
  c = range();
  c.fromCode = "A2";
  c.toCode = "A3";
  EXPECT_EQ(load(c), (QStringList{"A2", "A3"}));
  c.toCode = "";
  EXPECT_TRUE(load(c).isEmpty());  // every code is after a blank upper bound
}

TEST_P(BulkGoods, EqualitiesAndCustomPrefixes) {
  frame::set2mark(220, 1, "1");  // C1 shown; C2 hidden
  add("goods", {{"goodno", "G1"}, {"udcname1", "AB"}, {"udcname2", "Q"}, {"sgoodno", "M-1"}, {"gbarcode", "471"}});
  add("goods", {{"goodno", "G2"}, {"udcname1", "ABC"}, {"sgoodno", "M-1"}, {"gbarcode", "472"}});
  add("goods", {{"goodno", "G3"}, {"udcname1", "AB1"}, {"supno", "S'1"}});
  add("goods", {{"goodno", "G4"}, {"udcname1", "XAB"}});
  BulkGoodsCriteria c = range();
  // A custom criterion matches the beginning of the field: AB, ABC and AB1 pass, XAB does not.
  c.custom[0] = "AB";
  c.custom[1] = "nothing";  // hidden: no criterion
  EXPECT_EQ(load(c), (QStringList{"G1", "G2", "G3"}));
  c = range();
  // Criteria narrow each other: M-1 alone fits G1 and G2, and the barcode 472 leaves G2.
  c.sgoodno = "M-1";
  c.gbarcode = "472";
  EXPECT_EQ(load(c), QStringList{"G2"});
  c = range();
  c.supno = "S'1";
  EXPECT_EQ(load(c), QStringList{"G3"});
  c.supno = "S' OR 1=1 --";
  EXPECT_TRUE(load(c).isEmpty());
}

TEST_P(BulkGoods, DefaultsColumnsAndAddLines) {
  add("goods", {{"goodno", "M2"}});
  add("goods", {{"goodno", "B7"}});
  add("goods", {{"goodno", "Z1"}});
  add("kind", {{"kindno", "飲料"}});
  add("kind", {{"kindno", "AA"}});
  QString err;
  // The code defaults are the lowest and highest stored codes, whatever the order of storing: M2
  // was added first, yet the range runs from B7 to Z1.
  const BulkGoodsDefaults d = bulkGoodsDefaults(*db_, &err);
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
  EXPECT_EQ(d.fromCode, "B7");
  EXPECT_EQ(d.toCode, "Z1");
  EXPECT_EQ(d.kindTo, "飲料");  // Big5 bytes come after ASCII

  frame::setnmark("3", 82, 1, "1");  // C7
  frame::setnmark("3", 9, 8, "產地");
  const QList<ListColumn> cols = bulkListColumns();
  // The custom column switched on above follows listprice and takes its caption from the setting.
  ASSERT_EQ(cols.size(), 8);
  EXPECT_EQ(cols[0].caption, "選擇");
  EXPECT_EQ(cols[6].field, "listprice");
  EXPECT_EQ(cols[7].caption, "產地");
  EXPECT_EQ(cols[7].field, "udcname7");

  // A setting that reads as zero, as blank or as no number falls back to 20 lines; a leading blank
  // is accepted, so " 3" gives 3.
  for (auto [setting, lines] : {std::pair{"00", 20}, {"  ", 20}, {"05", 5}, {"12", 12}, {"ab", 20}, {" 3", 3}})
    EXPECT_EQ(BulkGoodsSelection::addLines(setting), lines) << setting;
  EXPECT_EQ(BulkGoodsSelection::addLines(), 20);  // a new install holds "00"
  frame::setnmark("4", 66, 2, "07");
  EXPECT_EQ(BulkGoodsSelection::addLines(), 7);
}

MASTERS_BACKENDS(BulkGoods);

}  // namespace
