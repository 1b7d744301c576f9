// New goods codes: the serial scheme past the codes stored, the typed scheme, and group
// prefixes that skip codes typed by hand earlier.
#include "masters/goods/goodscode.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;
using frame::CounterStatus;

namespace {

// Stands on MastersDb and adds two shorthands: one picks the code scheme through the program
// settings, the other stores goods that have nothing but a code. The tests can therefore switch
// schemes halfway on the same database.
class GoodsCodeTest : public MastersDb {
 protected:
  // Position 122 picks the scheme: "0" serial, "1" typed, "2" group prefixes. Position 239 holds
  // the serial's length. Each call writes both, so leaving out digits puts the length back to 4.
  void scheme(const char* s, const char* digits = "4") {
    frame::set2mark(122, 1, s);
    frame::set2mark(239, 1, digits);
  }
  void goods(const QStringList& codes) {
    for (const QString& c : codes) add("goods", {{"goodno", c}});
  }
};

TEST_P(GoodsCodeTest, SerialSchemeMovesPastStoredCodes) {
  scheme("0");
  // Fresh install: the head is "0" and an empty counter starts at 00001.
  EXPECT_EQ(previewGoodsCode(db_.get()), "000001");
  auto first = goodsCodeAtSave(true, "", db_.get());
  EXPECT_EQ(first.status, CounterStatus::Ok);
  EXPECT_EQ(first.number, "000001");

  // The save above left a counter row, so it is removed to make 000100 the only one.
  clear("baseqno");
  add("baseqno", {{"goodseqno", "000100"}});
  // The highest six-digit code with head 0 is 000107, so the next is 000108. The free codes 000102
  // to 000106 are passed over, unlike in a group, where the first free serial is taken.
  goods({"000101", "000107", "0001089", "00010X", "100500"});  // other shapes and heads do not count
  EXPECT_EQ(previewGoodsCode(db_.get()), "000108");
  EXPECT_EQ(pairs("baseqno", "goodseqno", "goodseqno"), QStringList{"000100=000100"});  // a preview stores nothing
  auto taken = goodsCodeAtSave(true, "whatever typed", db_.get());
  EXPECT_EQ(taken.number, "000108");
  EXPECT_TRUE(taken.corrected);
  EXPECT_EQ(pairs("baseqno", "goodseqno", "goodseqno"), QStringList{"000108=000108"});
  // Editing keeps the code.
  EXPECT_EQ(goodsCodeAtSave(false, "000101", db_.get()).number, "000101");
  EXPECT_TRUE(shown.isEmpty());
}

// A preview reserves nothing, so both connections see 000001. The number is taken at the save, and
// the second save finds the counter already moved.
TEST_P(GoodsCodeTest, TwoWorkstationsPreviewTheSameCodeAndSaveTwo) {
  scheme("0");
  QString err;
  auto other = tdb_->connect(&err);
  ASSERT_TRUE(other) << err.toStdString();
  EXPECT_EQ(previewGoodsCode(db_.get()), "000001");
  EXPECT_EQ(previewGoodsCode(other.get()), "000001");
  EXPECT_EQ(goodsCodeAtSave(true, "", db_.get()).number, "000001");
  EXPECT_EQ(goodsCodeAtSave(true, "", other.get()).number, "000002");
}

// The typed scheme offers no preview, cuts trailing blanks from the code and refuses one that is
// blank throughout.
TEST_P(GoodsCodeTest, TypedSchemeAndBlankCode) {
  scheme("1");
  EXPECT_EQ(previewGoodsCode(db_.get()), "");
  auto typed = goodsCodeAtSave(true, "A-100  ", db_.get());
  EXPECT_EQ(typed.status, CounterStatus::Typed);
  EXPECT_EQ(typed.number, "A-100");
  auto blank = goodsCodeAtSave(true, "   ", db_.get());
  EXPECT_EQ(blank.status, CounterStatus::Refused);
  EXPECT_EQ(shown, QStringList{"貨品代號不可空白!"});
  EXPECT_EQ(pairs("baseqno", "goodseqno", "goodseqno"), QStringList{});  // no counter touched
}

// One row of the group table. An empty expect stands for both a refusal and an empty number, and
// after lists every goodkseq row left, so {} means no group was stored.
struct GroupCase {
  const char* name;
  const char* digits;
  QStringList groups;  // ckno=seqno rows before
  QStringList codes;   // goods codes stored before
  const char* typed;
  const char* expect;  // empty: refused
  QStringList after;
  QString message;
};

TEST_P(GoodsCodeTest, GroupPrefixes) {
  // With AB=0002 and 0003, 0004 and 0006 stored, the first free serial is 0005; ABC0005 and
  // AB00050 have another shape and block nothing. With one digit and AB=7, 8 and 9 are taken and
  // no serial is left, so the code is refused and the counter stays at 7.
  const GroupCase cases[] = {
      {"first code of a group", "4", {}, {}, "?AB", "AB0001", {"AB=0001"}, {}},
      {"next code of the group", "4", {"AB=0001"}, {}, "?AB", "AB0002", {"AB=0002"}, {}},
      {"code typed earlier is skipped", "4", {"AB=0002"}, {"AB0003"}, "?AB", "AB0004", {"AB=0004"}, {}},
      {"several typed codes in a row",
       "4",
       {"AB=0002"},
       {"AB0003", "AB0004", "AB0006", "ABC0005", "AB00050"},
       "?AB",
       "AB0005",
       {"AB=0005"},
       {}},
      {"typed codes of a new group", "4", {}, {"AB0001"}, "?AB", "AB0002", {"AB=0002"}, {}},
      {"three-digit stored serial",
       "4",
       {"AB=001"},
       {},
       "?AB",
       "",
       {"AB=001"},
       "此群組流水碼應為3碼,不可變更為4碼,請重新輸入群組代號!"},
      {"prefix of 17 characters",
       "4",
       {},
       {},
       "?ABCDEFGHIJKLMNOPQ",
       "",
       {},
       "ABCDEFGHIJKLMNOPQ長度超過允許範圍,請修正!"},
      {"skipping runs past the last serial",
       "1",
       {"AB=7"},
       {"AB8", "AB9"},
       "?AB",
       "",
       {"AB=7"},
       "此群組流水碼已達上限,請重新輸入群組代號!"},
      {"no digits: the prefix alone", "0", {}, {}, "?AB", "AB", {"AB="}, {}},
      {"no digits: a prefix that is a code already",
       "0",
       {},
       {"AB"},
       "?AB",
       "",
       {},
       "此群組流水碼已達上限,請重新輸入群組代號!"},
  };
  // The cases share one database, so settings, groups, goods and messages are set anew for each.
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    scheme("2", c.digits);
    clear("goodkseq");
    clear("goods");
    for (const QString& g : c.groups) add("goodkseq", {{"ckno", g.section('=', 0, 0)}, {"seqno", g.section('=', 1)}});
    goods(c.codes);
    shown.clear();
    auto r = goodsCodeAtSave(true, c.typed, db_.get());
    EXPECT_EQ(r.number, c.expect);
    EXPECT_EQ(r.status, QString(c.expect).isEmpty() ? CounterStatus::Refused : CounterStatus::Ok);
    EXPECT_EQ(pairs("goodkseq", "ckno", "seqno"), c.after);
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
  // Without "?" the code is saved as typed and no group moves.
  scheme("2");
  // The last case was refused and left goodkseq empty, so the empty list below shows that neither
  // call added a group.
  EXPECT_EQ(goodsCodeAtSave(true, "XY01", db_.get()).number, "XY01");
  EXPECT_EQ(goodsCodeAtSave(false, "?AB", db_.get()).number, "?AB");
  EXPECT_EQ(pairs("goodkseq", "ckno", "seqno"), QStringList{});
}

// The counter gives K02 next, which a customer already has, so K03 is taken and stored.
TEST_P(GoodsCodeTest, CustomerGroupsSkipStoredCustomers) {
  add("ctmkseq", {{"ckno", "K"}, {"seqno", "01"}});
  add("ctm", {{"ctmno", "K02"}});
  EXPECT_EQ(frame::groupserial(frame::CodeGroup::Customer, "?K", 2, db_.get()).number, "K03");
  EXPECT_EQ(pairs("ctmkseq", "ckno", "seqno"), QStringList{"K=03"});
}

TEST_P(GoodsCodeTest, SkipHappensInsideTheSaveTransaction) {
  scheme("2");
  ASSERT_TRUE(db_->begin());
  // A code typed by another item of the same save.
  ASSERT_TRUE(
      db_->exec(QString("INSERT INTO %1 (goodno) VALUES (?)").arg(db_->qualified("ST", "goods")), {QString("AB0001")}));
  // The uncommitted AB0001 is visible on its own connection, so the serial skips it. The rollback
  // takes back the goods row and the counter together, and AB0001 is free again.
  EXPECT_EQ(goodsCodeAtSave(true, "?AB", db_.get()).number, "AB0002");
  ASSERT_TRUE(db_->rollback());
  EXPECT_EQ(goodsCodeAtSave(true, "?AB", db_.get()).number, "AB0001");
}

MASTERS_BACKENDS(GoodsCodeTest);

}  // namespace
