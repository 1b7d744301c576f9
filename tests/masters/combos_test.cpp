// Combo meals: the unit-cost fill, the cost roll-up, the remark and line clean-up of the save,
// and the explosion of a combo through the combos its components are.
#include "masters/combos/combos.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;
using db::Decimal;

namespace {

// The component lines live in an in-memory cursor with the fields of bitem. line() appends and
// stays on the new line, which is the one fillComboLine then works on.
class ComboDb : public MastersDb {
 protected:
  std::unique_ptr<db::Cursor> lines() { return db::Cursor::inMemory(db_->tableDef("bitem")->fields); }
  void line(db::Cursor& c, const char* goodno, const char* qty = "0", const char* cost = "0",
            const char* mgoodno = "") {
    c.append();
    c.setValue("goodno", goodno);
    c.setValue("bomqty", dec(qty));
    c.setValue("unitcost", dec(cost));
    c.setValue("mgoodno", mgoodno);
  }
};

TEST_P(ComboDb, UnitCostFillByCostRule) {
  add("goods", {{"goodno", "A001"}, {"cost", dec("12.5")}, {"scost", dec("10")}, {"mgoodno", "M01"}});
  const ComponentGoods g = componentGoods(*db_, "A001");
  ASSERT_TRUE(g.found);
  using frame::setting::CostRule;
  // Turns the raw setting character into the cost rule, so characters that name no rule of their
  // own can be tried as well.
  const auto rule = [](char16_t c) { return frame::setting::option<CostRule>(c); };
  // Only '1' takes the goods' cost, 12.5; the other characters tried, a blank among them, take
  // scost, 10.
  EXPECT_EQ(filledUnitCost(g, rule(u'1')), dec("12.5"));
  for (char16_t c : {u'0', u'2', u'3', u' '}) EXPECT_EQ(filledUnitCost(g, rule(c)), dec("10")) << char(c);
  EXPECT_EQ(filledUnitCost(componentGoods(*db_, "NONE"), rule(u'1')), Decimal());

  auto c = lines();
  // fillComboLine reads the cost rule from this setting on each call, so changing it between two
  // lines changes the next fill at once.
  frame::setmark(328, 1, "1");
  line(*c, "A001");  // both filled
  fillComboLine(*c, *db_);
  EXPECT_EQ(c->num("unitcost"), dec("12.5"));
  EXPECT_EQ(c->text("mgoodno"), "M01");
  frame::setmark(328, 1, "2");
  // A unit cost of 0 counts as not entered and is filled, while the material already present is
  // left alone. Cost and material are decided separately.
  line(*c, "A001", "1", "0", "OWN");  // material kept
  fillComboLine(*c, *db_);
  EXPECT_EQ(c->num("unitcost"), dec("10"));
  EXPECT_EQ(c->text("mgoodno"), "OWN");
  line(*c, "A001", "1", "3.25");  // a unit cost that is not 0 stays
  fillComboLine(*c, *db_);
  EXPECT_EQ(c->num("unitcost"), dec("3.25"));
  EXPECT_EQ(c->text("mgoodno"), "M01");
  line(*c, "NONE", "1");  // not a goods code: 0 and no material
  fillComboLine(*c, *db_);
  EXPECT_EQ(c->num("unitcost"), Decimal());
  EXPECT_EQ(c->text("mgoodno"), "");
}

TEST(ComboCost, EachProductRoundedThenAdded) {
  // 1.5 * 3.333 = 4.9995 rounds to 5.00 and 2 * 1.005 = 2.01, together 7.01. With no decimals the
  // same lines give 5 + 2 = 7.
  EXPECT_EQ(comboCost({{dec("1.5"), dec("3.333")}, {dec("2"), dec("1.005")}}, 2), dec("7.01"));
  EXPECT_EQ(comboCost({{dec("1.5"), dec("3.333")}, {dec("2"), dec("1.005")}}, 0), dec("7"));
  // Each product rounds to 0.33 first, so three make 0.99; rounding the sum 0.999999 instead would
  // give 1.00.
  EXPECT_EQ(comboCost({{dec("0.333333"), dec("1")}, {dec("0.333333"), dec("1")}, {dec("0.333333"), dec("1")}}, 2),
            dec("0.99"));
  EXPECT_EQ(comboCost({{dec("-1.125"), dec("1")}}, 2), dec("-1.13"));  // halves away from zero
  EXPECT_EQ(comboCost({}, 2), Decimal());
  // Only entering the quantity or the unit cost recomputes it.
  EXPECT_TRUE(rollsUpCost(ComboCell::Quantity));
  EXPECT_TRUE(rollsUpCost(ComboCell::UnitCost));
  for (ComboCell cell :
       {ComboCell::GoodsCode, ComboCell::Description, ComboCell::Material, ComboCell::MaterialQuantity})
    EXPECT_FALSE(rollsUpCost(cell));
}

TEST(ComboRemark, CodesPaddedAndSeparated) {
  const QString blanks16(16, ' ');
  // Each code is trimmed and filled with blanks to 20 characters. The separator stands between
  // codes only, so a single code has none.
  EXPECT_EQ(comboRemark({"A001", "B002"}, "0"), "A001" + blanks16 + "0B002" + blanks16);
  EXPECT_EQ(comboRemark({" A001 "}, ","), "A001" + blanks16);
  EXPECT_EQ(comboRemark({}, "0"), "");
  // When names are passed they replace the codes, trimmed and without padding.
  EXPECT_EQ(comboRemark({"A001", "B002"}, "/", {"漢堡 ", "可樂"}), "漢堡/可樂");
}

TEST_P(ComboDb, SaveDropsBlankLinesStampsTheCodeAndRebuildsTheRemark) {
  add("goods", {{"goodno", "A001"}, {"goodname", "漢堡"}});
  add("goods", {{"goodno", "B002"}, {"goodname", "可樂"}});
  auto c = lines();
  line(*c, "A001", "1", "5");
  line(*c, "  ");
  line(*c, "B002", "2", "1");
  line(*c, "");
  // The cursor is left on a blank line that the save will drop, so the clean-up has to work from
  // any starting position.
  c->go(1);
  QString remark = "typed";
  // A fresh second string holds "0" as the separator.
  ASSERT_TRUE(prepareComboSave(*c, "P1", *db_, &remark));
  EXPECT_EQ(remark, "A001" + QString(16, ' ') + "0B002" + QString(16, ' '));
  ASSERT_EQ(c->count(), 2);
  QStringList kept;
  for (bool more = c->first(); more; more = c->next()) kept << c->text("prodno") + ":" + c->text("goodno");
  EXPECT_EQ(kept, (QStringList{"P1:A001", "P1:B002"}));
  // The two lines left cost 1 * 5 + 2 * 1 = 7.
  EXPECT_EQ(comboCost(*c, 2), dec("7"));

  // The last argument asks for goods names instead of codes; they are looked up in goods and still
  // joined with the stored separator "0".
  ASSERT_TRUE(prepareComboSave(*c, "P1", *db_, &remark, true));
  EXPECT_EQ(remark, "漢堡0可樂");
  // With a blank separator setting no remark is built: the call returns false and the text already
  // typed is kept.
  frame::set2mark(170, 1, " ");
  remark = "typed";
  EXPECT_FALSE(prepareComboSave(*c, "P1", *db_, &remark));
  EXPECT_EQ(remark, "typed");
}

// The stored combo P holds 2 of A and 1 of B, and A is itself a combo of 3 X and 1 Y. One P
// therefore needs 6 X and 2 Y next to its B.
class BomExplode : public MastersDb {
 protected:
  void SetUp() override {
    MastersDb::SetUp();
    for (auto [code, name] : {std::pair{"P", "套餐"}, {"A", "甲"}, {"B", "乙"}, {"X", "丙"}, {"Y", "丁"}})
      add("goods", {{"goodno", code}, {"goodname", name}, {"unit", "份"}});
    bom("P", "5");
    item("P", "B", "1", 2);  // stored first, numbered after A
    item("P", "A", "2", 1);
    bom("A");
    item("A", "X", "3", 1);
    item("A", "Y", "1", 2);
  }
  void bom(const char* prodno, const char* stdqty = "1") {
    add("bom", {{"prodno", prodno},
                {"stdqty", dec(stdqty)},
                {"tcost", dec("9.5")},
                {"rem", "備註"},
                {"datadate", QDate(2024, 3, 1)}});
  }
  void item(const char* prodno, const char* goodno, const char* qty, int lineNo) {
    add("bitem",
        {{"prodno", prodno}, {"goodno", goodno}, {"bomqty", dec(qty)}, {"unitcost", dec("1.5")}, {"line_no", lineNo}});
  }
  // "level parent component quantity final" per row.
  static QStringList rows(const BomExplosion& x) {
    // bomfinal follows the quantity directly: "*" marks a row that is not exploded further, and a
    // row without it has its own components listed or comes from a single-level list.
    QStringList out;
    for (const BomRow& r : x.rows)
      out << QString("%1 %2 %3 %4%5").arg(r.bomlevel).arg(r.prodno, r.goodno, r.bomqty.toString(), r.bomfinal);
    return out;
  }
};

TEST_P(BomExplode, TwoLevels) {
  // The calls below pass no depth, so bomexplode takes it from this setting.
  frame::setmark(266, 2, "02");
  ASSERT_EQ(bomLevels(), 2);
  const BomExplosion multi = bomexplode(*db_, "P", BomType::Multi);
  ASSERT_TRUE(multi.found) << multi.error.toStdString();
  // Rows come level by level, not each combo followed by its parts. Quantities multiply down: 2 A
  // times 3 X gives 6, and 2 times 1 Y gives 2.
  EXPECT_EQ(rows(multi), (QStringList{"1 P A 2", "1 P B 1*", "2 A X 6*", "2 A Y 2*"}));
  EXPECT_EQ(multi.rows[2].goodname, "丙");
  EXPECT_EQ(multi.rows[2].unit, "份");
  EXPECT_EQ(multi.rows[2].unitcost, dec("1.5"));
  EXPECT_EQ(multi.header.goodname, "套餐");
  EXPECT_EQ(multi.header.stdqty, dec("5"));  // it scales no quantity
  EXPECT_EQ(multi.header.rem, "備註");
  // Only final rows remain. A drops out because its components X and Y stand for it.
  EXPECT_EQ(rows(bomexplode(*db_, "P", BomType::Final)), (QStringList{"1 P B 1*", "2 A X 6*", "2 A Y 2*"}));
  // One level: the stored lines by line number, as stored.
  EXPECT_EQ(rows(bomexplode(*db_, "P", BomType::Single)), (QStringList{"0 P A 2", "0 P B 1"}));
}

TEST_P(BomExplode, OneLevelWhenTheSettingReadsAsZeroOrOne) {
  for (const char* setting : {"  ", "00", "01", "x1"}) {
    SCOPED_TRACE(setting);
    frame::setmark(266, 2, setting);
    EXPECT_EQ(bomLevels(), 1);
    // At one level A is final although it is a combo, because its own lines are out of reach.
    EXPECT_EQ(rows(bomexplode(*db_, "P", BomType::Multi)), (QStringList{"1 P A 2*", "1 P B 1*"}));
    EXPECT_EQ(rows(bomexplode(*db_, "P", BomType::Final)), (QStringList{"1 P A 2*", "1 P B 1*"}));
  }
}

TEST_P(BomExplode, SmallerParentCodeFirstAndQuantitiesMultiplyDown) {
  bom("Q");
  item("Q", "N", "2", 1);
  item("Q", "M", "1", 2);
  bom("N");
  item("N", "C1", "3", 1);
  bom("M");
  item("M", "C2", "1", 1);
  bom("C1");
  item("C1", "D", "0.5", 1);
  const BomExplosion x = bomexplode(*db_, "Q", BomType::Multi, 3);
  EXPECT_EQ(rows(x), (QStringList{"1 Q N 2", "1 Q M 1", "2 M C2 1*", "2 N C1 6", "3 C1 D 3*"}));
  EXPECT_EQ(x.rows[2].goodname, "");  // not a goods code
  // At the deepest level a combo is final and its lines stay out.
  EXPECT_EQ(rows(bomexplode(*db_, "Q", BomType::Final, 2)), (QStringList{"2 M C2 1*", "2 N C1 6*"}));
}

TEST_P(BomExplode, ComboHoldingItselfStopsAtTheDeepestLevel) {
  bom("S");
  item("S", "S", "2", 1);
  item("S", "S", "1", 2);
  const BomExplosion x = bomexplode(*db_, "S", BomType::Multi, 3);
  // Both lines of S lead back to S, so every level doubles the rows: 2, 4 and 8 over three levels.
  // Only the 8 on the deepest level are final.
  EXPECT_EQ(x.rows.size(), 2 + 4 + 8);
  EXPECT_EQ(x.rows.last().bomqty, dec("1"));
  EXPECT_EQ(x.rows.first().bomqty, dec("2"));
  EXPECT_EQ(rows(bomexplode(*db_, "S", BomType::Final, 3)).size(), 8);
  EXPECT_FALSE(x.truncated);
  // A deep setting on such a combo stops at the row limit instead of doubling without end.
  const BomExplosion deep = bomexplode(*db_, "S", BomType::Multi, 99);
  EXPECT_TRUE(deep.truncated);
  EXPECT_LE(deep.rows.size(), kMaxBomRows);
}

TEST_P(BomExplode, NoHeader) {
  // X is a stored goods item without a combo header, A001 is unknown and the last code is empty;
  // all three give the same message.
  for (const char* code : {"A001", "", "X"}) {
    const BomExplosion x = bomexplode(*db_, code, BomType::Multi, 2);
    EXPECT_FALSE(x.found) << code;
    EXPECT_EQ(x.message, "S組立表中無此成品代號資料");
    EXPECT_TRUE(x.rows.isEmpty());
  }
  bom("E");  // a header without lines: no message, no rows
  const BomExplosion empty = bomexplode(*db_, "E", BomType::Multi, 2);
  EXPECT_TRUE(empty.found);
  EXPECT_EQ(empty.message, "");
  EXPECT_TRUE(empty.rows.isEmpty());
}

MASTERS_BACKENDS(ComboDb);
MASTERS_BACKENDS(BomExplode);

}  // namespace
