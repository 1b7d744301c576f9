// Combo explode of a sales document's lines: one level or the last level, the quantities rounded
// at every level, totalling by goods, the clean-up, keys and numbering of the lines, and the
// re-costing by the cost rule.
#include "sales/documents/bomexplode.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/line_keys.h"
#include "schema/st_builder.h"
#include "support/datafixture.h"

using namespace sp;
using namespace sp::sales;
using db::Decimal;

namespace {

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

class BomExplodeTest : public sp::test::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    if (HasFatalFailure()) return;
    frame::setmark(251, 1, "2");  // pricedec
    createTables({"goods", "bitem", "pitem", "opitem"});
    header_ = db::Cursor::inMemory(db_->tableDef("outp")->fields);
    header_->append();
    header_->setValue("imaxno", 7);
    lines_ = db::Cursor::inMemory(db_->tableDef("opitem")->fields);
    // A (B x2), B (C x3); X is ordinary goods.
    goods("A", "10", "12");
    goods("B", "3", "4");
    goods("C", "1", "1.5");
    goods("X", "5", "6");
    item("A", "B", "2");
    item("B", "C", "3");
  }
  static QVariant d(const char* s) { return QVariant::fromValue(dec(s)); }
  void goods(const char* code, const char* scost, const char* cost) {
    add("goods", {{"goodno", code}, {"scost", d(scost)}, {"cost", d(cost)}});
  }
  void item(const char* prodno, const char* goodno, const char* qty) {
    add("bitem", {{"prodno", prodno}, {"goodno", goodno}, {"bomqty", d(qty)}});
  }
  void line(const char* goodno, const char* qty, const char* salcno = "", int bommark = 0, const char* cost = "0") {
    lines_->append();
    lines_->setValue("goodno", goodno);
    lines_->setValue("tradeqty", dec(qty));
    lines_->setValue("salcno", salcno);
    lines_->setValue("bommark", bommark);
    lines_->setValue("cost", dec(cost));
    lines_->setValue("pkno", lines_->count());
  }

  BomExplodeResult run(const char* goodno, BomMethod m, BomTotalling t = BomTotalling::None, const char* rate = "1") {
    BomExplode x(*db_);
    return x.run(*header_, *lines_, {goodno, m, t, dec(rate)});
  }
  // "line_no goodno qty salcno [bommark] pkno" per visible line.
  QStringList shown() {
    QStringList out;
    for (bool more = lines_->first(); more; more = lines_->next())
      out << QString("%1 %2 %3 %4 %5 %6")
                 .arg(lines_->num("line_no").toString(), lines_->text("goodno").trimmed(),
                      lines_->num("tradeqty").toString(), lines_->text("salcno").trimmed(),
                      lines_->num("bommark").toString())
                 .arg(lines_->integer("pkno"));
    return out;
  }
  Decimal costOf(const char* goodno) {
    EXPECT_TRUE(lines_->locate([goodno](const db::Cursor& c) { return c.text("goodno").trimmed() == goodno; }))
        << goodno;
    return lines_->num("cost");
  }

  std::unique_ptr<db::Cursor> header_, lines_;
};

TEST_P(BomExplodeTest, SingleAndLastLevelRewriteTheLines) {
  frame::setmark(266, 2, "02");
  line("A", "5", "SO1");
  line("X", "1");
  line("B", "99", "", 1);  // an old component line
  line("", "0");           // a blank line
  BomExplodeResult r = run("", BomMethod::SingleLevel);
  ASSERT_TRUE(r.done) << r.error.toStdString() << r.message.toStdString();
  EXPECT_EQ(r.added, 1);
  // Old component and blank lines go; the rest renumbered, the new line keyed after imaxno.
  EXPECT_EQ(shown(), (QStringList{"1 A 5 SO1 0 1", "2 X 1  0 2", "3 B 10 SO1 1 8"}));
  EXPECT_EQ(header_->integer("imaxno"), 8);

  r = run("", BomMethod::LastLevel);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(shown(), (QStringList{"1 A 5 SO1 0 1", "2 X 1  0 2", "3 C 30 SO1 1 9"}));
  EXPECT_EQ(header_->integer("imaxno"), 9);
  // The same explosion again gives the same lines with new keys.
  ASSERT_TRUE(run("", BomMethod::LastLevel).done);
  EXPECT_EQ(shown(), (QStringList{"1 A 5 SO1 0 1", "2 X 1  0 2", "3 C 30 SO1 1 10"}));

  // bomlevels 0, blank or 1: the last level is one level down, a combo there stays a line.
  for (const char* levels : {"01", "00", "  "}) {
    SCOPED_TRACE(levels);
    frame::setmark(266, 2, levels);
    ASSERT_TRUE(run("", BomMethod::LastLevel).done);
    EXPECT_EQ(shown().last(), "3 B 10 SO1 1 " + QString::number(header_->integer("imaxno")));
    EXPECT_EQ(shown().size(), 3);
  }
}

TEST_P(BomExplodeTest, QuantitiesRoundedToThreeDecimalsAtEveryLevel) {
  frame::setmark(266, 2, "05");
  item("Q", "R", "0.3335");
  item("R", "S", "3");
  item("R", "T", "0.0005");
  line("Q", "1");
  ASSERT_TRUE(run("", BomMethod::LastLevel).done);
  // R 0.3335 -> 0.334 before it multiplies: S 1.002 (not 1.001), T 0.000167 -> 0.
  EXPECT_EQ(shown(), (QStringList{"1 Q 1  0 1", "2 S 1.002  1 8", "3 T 0  1 9"}));
  ASSERT_TRUE(run("", BomMethod::SingleLevel).done);
  EXPECT_EQ(shown(), (QStringList{"1 Q 1  0 1", "2 R 0.334  1 10"}));
}

TEST_P(BomExplodeTest, TotallingMergesByGoodsAndBlanksTheOrderNumber) {
  frame::setmark(266, 2, "02");
  item("P", "C", "1");
  item("P", "B", "1");
  line("P", "2", "SO2");
  line("A", "5", "SO1");
  BomExplode x(*db_);
  QList<BomComponent> c;
  QString err;
  ASSERT_TRUE(x.components(*lines_, {"", BomMethod::SingleLevel, BomTotalling::None, dec("1")}, 2, &c, &err));
  // By goods code, equal codes in the order they came.
  EXPECT_EQ(c, (QList<BomComponent>{{"B", dec("2"), "SO2"}, {"B", dec("10"), "SO1"}, {"C", dec("2"), "SO2"}}));
  ASSERT_TRUE(x.components(*lines_, {"", BomMethod::LastLevel, BomTotalling::None, dec("1")}, 2, &c, &err));
  EXPECT_EQ(c, (QList<BomComponent>{{"C", dec("2"), "SO2"}, {"C", dec("6"), "SO2"}, {"C", dec("30"), "SO1"}}));

  const BomExplodeResult r = run("", BomMethod::SingleLevel, BomTotalling::ByGoods);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(shown(), (QStringList{"1 P 2 SO2 0 1", "2 A 5 SO1 0 2", "3 B 12  1 8", "4 C 2  1 9"}));
  ASSERT_TRUE(run("", BomMethod::LastLevel, BomTotalling::ByGoods).done);
  EXPECT_EQ(shown(), (QStringList{"1 P 2 SO2 0 1", "2 A 5 SO1 0 2", "3 C 38  1 10"}));
}

TEST_P(BomExplodeTest, AGoodsCodeRestrictsTheSourceAndIsChecked) {
  item("P", "C", "4");
  line("P", "1");
  line("A", "5", "SO1");
  line("", "0");
  ASSERT_TRUE(run("", BomMethod::SingleLevel).done);
  ASSERT_EQ(shown().size(), 4);
  // Only P explodes; A's component line goes as well.
  ASSERT_TRUE(run("P", BomMethod::SingleLevel).done);
  EXPECT_EQ(shown(), (QStringList{"1 P 1  0 1", "2 A 5 SO1 0 2", "3 C 4  1 10"}));
  // A code standing only on a component line passes and leaves no component lines.
  ASSERT_TRUE(run("C", BomMethod::SingleLevel).done);
  EXPECT_EQ(shown(), (QStringList{"1 P 1  0 1", "2 A 5 SO1 0 2"}));

  // Refusals change nothing: a code on no line, and keys running out.
  const QStringList before = shown();
  BomExplodeResult r = run("Z", BomMethod::SingleLevel);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, "S明細中無此貨品代號,請重新輸入!");
  header_->setValue("imaxno", schema::kLineKeyLimit - 1);
  r = run("", BomMethod::SingleLevel);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, schema::lineKeyLimitMessage());
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(header_->integer("imaxno"), schema::kLineKeyLimit - 1);
}

TEST_P(BomExplodeTest, AComboHoldingItselfDeepIsRefused) {
  frame::setmark(266, 2, "99");
  item("S", "S", "1");
  item("S", "S", "1");
  line("S", "1");
  const BomExplodeResult r = run("", BomMethod::LastLevel);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, QString::fromUtf8(kMsgBomTooDeep));
  EXPECT_EQ(shown(), (QStringList{"0 S 1  0 1"}));
}

TEST_P(BomExplodeTest, RecostingByCostRuleWithRateZeroAsOne) {
  // Purchase lines of A on order SO1: the later date wins, whatever the stored order.
  add("pitem",
      {{"salcno", "SO1"}, {"goodno", "A"}, {"saleprice", d("9")}, {"exrate", d("2")}, {"datadate", QDate(2024, 5, 2)}});
  add("pitem",
      {{"salcno", "SO1"}, {"goodno", "A"}, {"saleprice", d("8")}, {"exrate", d("0")}, {"datadate", QDate(2024, 5, 1)}});
  add("pitem",
      {{"salcno", ""}, {"goodno", "B"}, {"saleprice", d("2.5")}, {"exrate", d("0")}, {"datadate", QDate(2024, 5, 1)}});
  struct Case {
    const char* rule;
    const char* rate;
    const char* a;  // the document line A (SO1)
    const char* b;  // its component B, totalled (no order number)
  };
  const Case cases[] = {
      {"0", "1", "10", "3"},     {"0", "0", "10", "3"},   {"0", "3", "3.33", "1"}, {"1", "1", "12", "4"},
      {"1", "0", "12", "4"},     {"1", "3", "4", "1.33"}, {"2", "1", "18", "2.5"}, {"2", "0", "18", "2.5"},
      {"2", "4", "4.5", "0.63"}, {"9", "1", "7", "0"},    {" ", "0", "7", "0"},
  };
  frame::set2mark(177, 1, "0");  // every line takes the new cost
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " rate " + c.rate);
    lines_->revertAll();
    line("A", "5", "SO1", 0, "7");
    frame::setmark(328, 1, c.rule);
    ASSERT_TRUE(run("", BomMethod::SingleLevel, BomTotalling::ByGoods, c.rate).done);
    EXPECT_EQ(costOf("A"), dec(c.a));
    EXPECT_EQ(costOf("B"), dec(c.b));
  }
  // Any other value of the setting: only a cost of 0 is replaced; goods not on file cost 0.
  frame::set2mark(177, 1, "1");
  frame::setmark(328, 1, "1");
  lines_->revertAll();
  line("A", "5", "SO1", 0, "7");
  line("X", "1", "", 0, "0");
  line("NOGOODS", "1", "", 0, "0");
  ASSERT_TRUE(run("", BomMethod::SingleLevel).done);
  EXPECT_EQ(costOf("A"), dec("7"));
  EXPECT_EQ(costOf("X"), dec("6"));
  EXPECT_EQ(costOf("NOGOODS"), dec("0"));
  EXPECT_EQ(costOf("B"), dec("4"));
}

TEST_P(BomExplodeTest, StoredLinesChangeOnlyInTheBufferUntilWritten) {
  frame::setmark(328, 1, "0");
  frame::set2mark(177, 1, "0");
  for (auto [goodno, bommark, pkno] : {std::tuple{"A", 0, 1}, {"B", 1, 2}, {"", 0, 3}, {"X", 0, 4}})
    add("opitem", {{"tradeno", "T1"}, {"goodno", goodno}, {"tradeqty", d("5")}, {"bommark", bommark}, {"pkno", pkno}});
  QString err;
  lines_ = db::Cursor::openByKey(*db_, "opitem", "tradeno", "T1", &err, db::Buffering::Table);
  ASSERT_TRUE(lines_) << err.toStdString();
  ASSERT_TRUE(run("", BomMethod::SingleLevel).done);
  EXPECT_EQ(shown(), (QStringList{"1 A 5  0 1", "2 X 5  0 4", "3 B 10  1 8"}));
  EXPECT_EQ(costOf("B"), dec("3"));
  auto stored = [&] {
    QStringList out;
    auto c = db::Cursor::openByKey(*db_, "opitem", "tradeno", "T1", &err);
    for (bool more = c && c->first(); more; more = c->next())
      out << c->text("goodno").trimmed() + "/" + c->num("line_no").toString() + "/" + c->num("cost").toString();
    out.sort();
    return out;
  };
  EXPECT_EQ(stored(), (QStringList{"/0/0", "A/0/0", "B/0/0", "X/0/0"}));
  lines_->replaceAll("tradeno", [](const db::Cursor&) { return QVariant(QStringLiteral("T1")); });
  ASSERT_TRUE(lines_->save(false, &err)) << err.toStdString();
  EXPECT_EQ(stored(), (QStringList{"A/1/10", "B/3/3", "X/2/5"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BomExplodeTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
