// The goods ranking and the goods-category statistics: their prepared rows on both backends
// (tax modes, returns, rates, ranks, missing goods and headers), and the ranking from its menu
// entry to a PDF read back.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>

#include "forms/framework/search/pickers.h"

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "reportfixture.h"
#include "reports/statistics/goodskindreport.h"
#include "reports/statistics/goodskindscreen.h"
#include "reports/statistics/goodsrankings.h"
#include "reports/statistics/goodsrankreport.h"
#include "reports/statistics/goodsrankscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Checks the goods ranking and the category statistics on one shared set of bills, returns and
// goods. fillGoods and, where needed, fillReturns store the data through head and line; ranking
// and kinds then run the two reports and turn each row into a string to compare. Both reports read
// the same kinds of line and start from the selection that all builds, so one figure can be
// followed from a stored line into either report. The settings made in SetUp decide tax and
// returns, and a test changes them after its first comparison to see the figures move.
class GoodsRankings : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"opitem", "obitem", "outback", "goods", "kind"});
    if (HasFatalFailure()) return;
    // The three layouts are copied to the fixture's own rpt folder, so a test can rewrite or
    // remove one without touching the source tree.
    for (const char* l : {"rpogtot", "rpogtoto", "rpgktot"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
    frame::setting::putStored(frame::setting::amtdec.id, "2");
    // Starting point for the expected figures: amounts to two decimals, without tax, returns not
    // read. Note the direction of rptreturns: '1' leaves the returns out and '0' subtracts them.
    frame::setting::put(frame::setting::amtdecmode, '0');
    frame::setting::put(frame::setting::rptaxmode, '0');
    frame::setting::put(frame::setting::rptreturns, '1');
  }
  frame::Workspace& ws() { return frame::defaultWorkspace(); }
  // Runs on over all sale lines of a test, so each opitem row has its own number and the numbers
  // follow the order of storing. A new fixture object is made for each test, so it starts from 0
  // again.
  int pkno_ = 0;

  // Stores a header, in outp for a sale or in outback for a return. The header alone carries the
  // tax kind and the employee, so a line without one has neither.
  void head(const char* table, const char* no, QDate date, int taxmark, const char* salesno) {
    add(table, {{"tradeno", QLatin1String(no)},
                {"tradedate", date},
                {"taxmark", taxmark},
                {"salesno", QLatin1String(salesno)}});
  }
  // Stores a sale line in opitem or a return line in obitem; only opitem gets a pkno. The amount
  // of a line is quantity times price times rate, with a rate of 0 taken as 1: 2 at 10 with rate
  // 30 is 600, and 5 at 100 with rate 0 is 500.
  void line(const char* table, const char* no, QDate date, const char* goodno, const char* qty, const char* price,
            const char* rate, const char* dtgno = "") {
    if (QLatin1String(table) == QLatin1String("opitem")) {
      add(table, {{"tradeno", QLatin1String(no)},
                  {"pkno", ++pkno_},
                  {"tradedate", date},
                  {"goodno", QLatin1String(goodno)},
                  {"tradeqty", dec(qty)},
                  {"saleprice", dec(price)},
                  {"exrate", dec(rate)},
                  {"dtgno", QLatin1String(dtgno)}});
      return;
    }
    add(table, {{"tradeno", QLatin1String(no)},
                {"tradedate", date},
                {"goodno", QLatin1String(goodno)},
                {"tradeqty", dec(qty)},
                {"saleprice", dec(price)},
                {"exrate", dec(rate)},
                {"dtgno", QLatin1String(dtgno)}});
  }

  // Goods G01..G05 (G04 of a category not in kind, G03 of none); G99 sold but not on file.
  // Bills of the three tax kinds, one without an employee, one of an employee after the last,
  // one the day before, and a line without its bill.
  void fillGoods() {
    add("sales", {{"salesno", QStringLiteral("E01")}, {"salesname", QStringLiteral("陳一")}});
    add("sales", {{"salesno", QStringLiteral("E02")}, {"salesname", QStringLiteral("林二")}});
    add("kind", {{"kindno", QStringLiteral("K1")}});
    add("kind", {{"kindno", QStringLiteral("K2")}});
    add("goods",
        {{"goodno", QStringLiteral("G01")}, {"goodname", QStringLiteral("紅茶")}, {"kindno", QStringLiteral("K1")}});
    add("goods",
        {{"goodno", QStringLiteral("G02")}, {"goodname", QStringLiteral("綠茶")}, {"kindno", QStringLiteral("K2")}});
    // No kindno is given, so this one ends up under the blank category together with goods not on
    // file.
    add("goods", {{"goodno", QStringLiteral("G03")}, {"goodname", QStringLiteral("奶茶")}});
    add("goods",
        {{"goodno", QStringLiteral("G04")}, {"goodname", QStringLiteral("咖啡")}, {"kindno", QStringLiteral("K9")}});
    add("goods",
        {{"goodno", QStringLiteral("G05")}, {"goodname", QStringLiteral("可可")}, {"kindno", QStringLiteral("K2")}});
    // The third value is the tax kind, at a rate of 5 percent. Kind 1 holds prices without tax,
    // multiplied by 1.05 when tax is asked for; kind 2 holds prices with tax, divided by 1.05 when
    // it is not; kind 3 stays the same in both modes.
    head("outp", "B01", day(), 1, "E01");
    head("outp", "B02", day(), 2, "E02");
    head("outp", "B03", day(), 3, "E01");
    head("outp", "B04", day(), 1, "");
    head("outp", "B05", day(), 1, "E99");
    head("outp", "B06", day().addDays(-1), 1, "E01");
    line("opitem", "B01", day(), "G01", "5", "100", "0");    // 500
    line("opitem", "B02", day(), "G02", "3", "315", "1");    // 945 with tax, 900 without
    line("opitem", "B03", day(), "G03", "2", "10", "30");    // 600
    line("opitem", "B01", day(), "G04", "1", "2.675", "0");  // 2.68 (binary floating point: 2.67)
    line("opitem", "BX", day(), "G99", "2", "50", "1");      // no bill: no tax step, any employee
    line("opitem", "B05", day(), "G01", "100", "1", "0");    // employee after the range
    line("opitem", "B04", day(), "G02", "1", "105", "0");    // no employee: 105, with tax 110.25
    line("opitem", "B06", day().addDays(-1), "G01", "1000", "1", "0");
    line("opitem", "B03", day(), "G03", "1", "1000", "0", "X1");  // another data group
  }
  // A return of G01 and of G05 (never sold), one the day before and one without its header.
  void fillReturns() {
    // The returns are of kind 1, so they follow the tax mode as sales do: 10 becomes 10.5 with
    // tax.
    head("outback", "R01", day(), 1, "E01");
    head("outback", "R02", day().addDays(-1), 1, "E01");
    line("obitem", "R01", day(), "G05", "1", "10", "0");
    line("obitem", "R01", day(), "G01", "3", "100", "0");
    line("obitem", "R02", day().addDays(-1), "G01", "50", "1", "0");
    line("obitem", "RX", day(), "G01", "1", "1", "0");
  }

  // Selects one day, goods up to G99 and employees from blank to E02. That keeps B04 without an
  // employee and leaves out B05 of E99. The result also serves kinds, which takes only its
  // GoodsLineSelection part.
  static GoodsRankSelection all(QDate day) {
    GoodsRankSelection s;
    s.fromGoods = "";
    s.toGoods = "G99";
    s.from = s.to = day;
    s.fromSales = "";
    s.toSales = "E02";
    return s;
  }
  // goodno rank qty amount | first line's tradeno salesno taxmark
  QStringList ranking(const GoodsRankSelection& s) {
    // An error is recorded as a test failure before the empty list is returned, so it cannot pass
    // for a ranking without rows.
    ReportOutput out = GoodsRankReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    if (!out.rows) return rows;
    // The part after the bar comes from the first line found for the goods. For a line without its
    // bill the employee is empty and the tax kind reads 0, as in "BX  0".
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("%1 %2 %3 %4 | %5 %6 %7")
                  .arg(out.rows->text("goodno"), out.rows->num("line_no").toString(),
                       out.rows->num("tradeqty").toString(), out.rows->num("saleprice").toString(),
                       out.rows->text("tradeno"), out.rows->text("salesno"), out.rows->num("taxmark").toString());
    return rows;
  }
  // Gives the category in brackets, so that the blank one can be seen, then quantity, amount and
  // the goods code of the category's first line.
  QStringList kinds(const GoodsLineSelection& s) {
    ReportOutput out = GoodsKindReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("[%1] %2 %3 %4")
                  .arg(out.rows->text("gkindno"), out.rows->num("tradeqty").toString(),
                       out.rows->num("saleprice").toString(), out.rows->text("goodno"));
    return rows;
  }
};

TEST_P(GoodsRankings, RankedByAmountOrQuantityWithTheFirstLinesColumns) {
  fillGoods();
  GoodsRankSelection s = all(day());
  // G03 is 600 + 1000 = 1600. G02 is 945 / 1.05 = 900 plus 105 from the bill without an employee,
  // 1005 in all. G04's 2.675 must round up to 2.68.
  EXPECT_EQ(ranking(s), (QStringList{"G03 1 3 1600 | B03 E01 3", "G02 2 4 1005 | B02 E02 2", "G01 3 5 500 | B01 E01 1",
                                     "G99 4 2 100 | BX  0", "G04 5 1 2.68 | B01 E01 1"}))
      << "without tax: kind 2 divided by 1.05, rate 30 and 0, the bill-less line kept";
  s.byQuantity = true;
  EXPECT_EQ(ranking(s), (QStringList{"G01 1 5 500 | B01 E01 1", "G02 2 4 1005 | B02 E02 2", "G03 3 3 1600 | B03 E01 3",
                                     "G99 4 2 100 | BX  0", "G04 5 1 2.68 | B01 E01 1"}));
  // Goods A (5, 500) and B (3, 900): A first by quantity, B first by amount.
  s.fromSales = "E01";
  s.fromGoods = "G01";
  s.toGoods = "G02";
  // Starting at E01 leaves out B04, the bill without an employee, so G02 drops from 4 and 1005 to
  // 3 and 900.
  EXPECT_EQ(ranking(s), (QStringList{"G01 1 5 500 | B01 E01 1", "G02 2 3 900 | B02 E02 2"}));
  s.byQuantity = false;
  EXPECT_EQ(ranking(s), (QStringList{"G02 1 3 900 | B02 E02 2", "G01 2 5 500 | B01 E01 1"}));
  frame::setting::put(frame::setting::rptaxmode, '1');
  s = all(day());
  // G02 is now 945 as stored plus 105 * 1.05 = 110.25, which makes 1055.25. G01 is 500 * 1.05 =
  // 525 and G04 is 2.675 * 1.05 = 2.80875, rounded to 2.81. G99 has no bill and so no tax kind,
  // and stays at 100.
  EXPECT_EQ(ranking(s), (QStringList{"G03 1 3 1600 | B03 E01 3", "G02 2 4 1055.25 | B02 E02 2",
                                     "G01 3 5 525 | B01 E01 1", "G99 4 2 100 | BX  0", "G04 5 1 2.81 | B01 E01 1"}))
      << "with tax: kind 1 times 1.05, kinds 2 and 3 as they are";
  EXPECT_EQ(tempTables(), 0);
}

// The goods lookup fetches a column such as spec only when the layout's text mentions it. The
// shipped text names unit but not spec; with no layout to look into, both columns are read.
TEST_P(GoodsRankings, TheGoodsRelationReadsTheColumnsItsLayoutNames) {
  fillGoods();
  const QString layout = file("rpt/rpogtot.layout");
  QFile f(layout);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray shipped = f.readAll();
  f.close();
  struct Case {
    QByteArray text;  // the layout's text; empty: no layout found
    bool spec;        // goods.spec read
    bool unit;
  } cases[] = {{shipped, false, true}, {shipped + "\n# SPEC for a changed layout\n", true, true}, {{}, true, true}};
  for (const Case& c : cases) {
    // The old file goes first, so the case with empty text really runs without a layout.
    QFile::remove(layout);
    if (!c.text.isEmpty()) {
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.text);
      // Closing writes the buffered text to disk before the report reads the file.
      f.close();
    }
    const ReportOutput out = GoodsRankReport::run(ws(), all(day()));
    // Checked before the next line indexes the list, since an empty one would make that access
    // undefined.
    ASSERT_EQ(out.lookups.size(), 1u);
    db::Cursor& goods = *out.lookups[0]->rows;
    EXPECT_EQ(goods.columnIndex("spec") >= 0, c.spec) << c.text.size();
    EXPECT_EQ(goods.columnIndex("unit") >= 0, c.unit) << c.text.size();
    ASSERT_GE(goods.columnIndex("goodname"), 0);
    ASSERT_TRUE(goods.first());
    EXPECT_EQ(goods.text("goodno"), "G01");
    EXPECT_EQ(goods.text("goodname"), "紅茶");
  }
}

TEST_P(GoodsRankings, NumberOfRanksCodeOrderAndRanges) {
  fillGoods();
  // A count of 0 means no limit, a count above the number of goods gives them all, and a negative
  // one gives no rows. By code, the cut comes before the sorting: N = 2 keeps ranks 1 and 2, G03
  // and G02, and then lists them as G02:2, G03:1.
  struct Case {
    int ranks;
    bool byCode;
    QStringList goods;  // goodno:rank
  } cases[] = {
      {0, false, {"G03:1", "G02:2", "G01:3", "G99:4", "G04:5"}},
      {3, false, {"G03:1", "G02:2", "G01:3"}},
      {10, false, {"G03:1", "G02:2", "G01:3", "G99:4", "G04:5"}},
      {-1, false, {}},
      {2, true, {"G02:2", "G03:1"}},
      {0, true, {"G01:3", "G02:2", "G03:1", "G04:5", "G99:4"}},
  };
  for (const Case& c : cases) {
    GoodsRankSelection s = all(day());
    s.ranks = c.ranks;
    s.byCode = c.byCode;
    QStringList got;
    // Takes the first two words of a ranking row, the goods code and the rank.
    for (const QString& r : ranking(s)) got << r.section(' ', 0, 0) + ':' + r.section(' ', 1, 1);
    EXPECT_EQ(got, c.goods) << "N = " << c.ranks << " by code " << c.byCode;
  }
  GoodsRankSelection s = all(day());
  s.from = day().addDays(-1);
  s.toSales = "E99";
  // G01 now has 5 + 100 + 1000 = 1105 pieces and 500 + 100 + 1000 = 1600, the same amount as G03,
  // and must come first in the tie. Its columns are still those of B01, stored first, although B06
  // has the earlier date.
  EXPECT_EQ(ranking(s).first(), "G01 1 1105 1600 | B01 E01 1") << "the day before and the last employee in";
  s = all(day());
  s.fromGoods = "G02";
  // The trailing space must not matter: G02 and G03 both stay in the range.
  s.toGoods = "G03 ";
  EXPECT_EQ(ranking(s).size(), 2);
  s = all(day());
  s.fromGoods = "G05";
  s.toGoods = "G01";
  EXPECT_TRUE(ranking(s).isEmpty()) << "a reversed range";
  // Set last, since the figures above count both data groups. Without the X1 line G03 falls from
  // 1600 to 600, and G02 with 1005 takes the first rank.
  frame::globals().xdtgmark = 1;
  EXPECT_EQ(ranking(all(day())).first(), "G02 1 4 1005 | B02 E02 2") << "the other data group's line is out";
}

TEST_P(GoodsRankings, ReturnsAreSubtractedWhenTheSettingAsks) {
  fillGoods();
  fillReturns();
  GoodsRankSelection s = all(day());
  s.fromGoods = "G01";
  s.toGoods = "G05";
  // The range up to G05 leaves out G99, so G04 moves up to rank 4.
  EXPECT_EQ(ranking(s), (QStringList{"G03 1 3 1600 | B03 E01 3", "G02 2 4 1005 | B02 E02 2", "G01 3 5 500 | B01 E01 1",
                                     "G04 4 1 2.68 | B01 E01 1"}))
      << "returns not read";
  frame::setting::put(frame::setting::rptreturns, '0');
  // G01 is 5 - 3 - 1 = 1 piece and 500 - 300 - 1 = 199; the return of the day before stays out.
  // G05 has no sale, so its row is negative and ranks last.
  EXPECT_EQ(ranking(s), (QStringList{"G03 1 3 1600 | B03 E01 3", "G02 2 4 1005 | B02 E02 2", "G01 3 1 199 | B01 E01 1",
                                     "G04 4 1 2.68 | B01 E01 1", "G05 5 -1 -10 | R01 E01 1"}))
      << "G01: 5 sold, 3 and 1 (without its header) returned; G05 only returned, from its return line";
  frame::setting::put(frame::setting::rptaxmode, '1');
  s.fromGoods = "G05";
  EXPECT_EQ(ranking(s), (QStringList{"G05 1 -1 -10.5 | R01 E01 1"}));
  // The same selection goes to the category report, which must apply returns and tax in the same
  // way: G05's -10.5 appears under K2.
  EXPECT_EQ(kinds(s), (QStringList{"[K2] -1 -10.5 G05"}));
}

TEST_P(GoodsRankings, CategoriesTotalTheLinesUnderTheGoodsKind) {
  fillGoods();
  fillReturns();
  GoodsLineSelection s = all(day());
  // The blank category is G03 with 1600 plus G99 with 100: 1700 and 5 pieces. K9 keeps its own row
  // because the code comes from the goods record.
  EXPECT_EQ(kinds(s), (QStringList{"[] 5 1700 G03", "[K1] 5 500 G01", "[K2] 4 1005 G02", "[K9] 1 2.68 G04"}))
      << "goods without a category and goods not on file under one blank category, first; K9 not in kind";
  // Returns subtracted (G05's under K2); the bill without an employee is out, the bill-less lines in.
  frame::setting::put(frame::setting::rptreturns, '0');
  s.fromSales = "E01";
  // K2 is 900 from B02 less 10 for the returned G05, so 890 and 3 - 1 = 2 pieces. G99 stays in the
  // blank category although the range now starts at E01, since its line has no employee to test.
  EXPECT_EQ(kinds(s), (QStringList{"[] 5 1700 G03", "[K1] 1 199 G01", "[K2] 2 890 G02", "[K9] 1 2.68 G04"}));
  s.from = day().addDays(1);
  s.to = day().addDays(1);
  EXPECT_TRUE(kinds(s).isEmpty());
  EXPECT_EQ(tempTables(), 0);
}

// From the menu bar with the entry's rights to the printed ranking, then its chart and the
// empty message.
TEST_P(GoodsRankings, RankingFromItsMenuEntryToPdf) {
  fillGoods();
  frame::setting::put(frame::setting::loginmode, '1');
  // The rights are set before the menu is built and opened, and the screen must report the same
  // string.
  frame::globals().setRights(5, 2, "1111111111");
  QMainWindow w;
  auto* s = openFromMenu<GoodsRankScreen>(w, QStringLiteral("商品銷售統計排名"), "pogtot");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "貨品銷售排名列印");
  EXPECT_EQ(s->userRight().trimmed(), "1111111111");
  const GoodsRankSelection d = s->selection();
  EXPECT_EQ(d.fromGoods.trimmed(), "G01");
  EXPECT_EQ(d.toGoods.trimmed(), "G05");
  // The period opens on the day before up to today, so the print below narrows it to one day
  // first.
  EXPECT_EQ(d.from, day().addDays(-1));
  EXPECT_EQ(d.to, day());
  EXPECT_EQ(d.fromSales.trimmed(), "E01");
  EXPECT_TRUE(d.sales.from) << "left as filled: bills without an employee are in";
  EXPECT_EQ(d.toSales.trimmed(), "E02");
  EXPECT_EQ(d.ranks, 0);
  EXPECT_EQ(d.chart, 12);
  EXPECT_EQ(s->goodsRange()->beginBox()->accessibleName(), "貨品代號 從");
  // A right-click on a goods box: the code the goods search finds replaces the box's; none keeps it.
  QString found = "G02";
  forms::registerPicker("goodsfmt", [&found](const forms::PickRequest&) { return QVariant(found); });
  auto rightClick = [](QWidget* box) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers at once, so the box already holds its new text when the call returns.
    QApplication::sendEvent(box, &e);
  };
  rightClick(s->goodsRange()->endBox());
  EXPECT_EQ(s->goodsRange()->endBox()->text().trimmed(), "G02");
  // Both NOSHOW and a blank result count as nothing picked, and the box keeps G02.
  found = "NOSHOW";
  rightClick(s->goodsRange()->endBox());
  found = "   ";
  rightClick(s->goodsRange()->endBox());
  EXPECT_EQ(s->goodsRange()->endBox()->text().trimmed(), "G02");
  forms::unregisterPicker("goodsfmt");
  s->goodsRange()->endBox()->setText("G05");
  EXPECT_EQ(s->salesRange()->endBox()->accessibleName(), "員工代號 至");
  // Without this the 1000 pieces of G01 sold the day before would be in the totals.
  s->period()->beginBox()->setRangeValue(day());
  s->salesRange()->endBox()->setText("E02");  // typed: the employees after it are left out
  s->ranksBox()->box()->setText("3");
  s->byQuantityBox()->setChecked(true);
  const QString pdf = file("tmp/pogtot.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // By quantity the first three are G01, G02 and G03, with 500 + 1005 + 1600 = 3105 as their
  // total.
  for (const char* part : {"貨品銷售排名列印", "紅茶", "綠茶", "奶茶", "依數量 前 3 名", "1005.00", "1600.00",
                           "合計 3 項", "3105.00", "第 1 頁/共 1 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("咖啡")) << "rank 5 is cut by N = 3";

  // The choice of chart also switches the layout: the same ranking is then prepared as a single
  // row that holds the chart's name and its data, with a tab between code and amount.
  s->chartOption()->setValue(3);
  const QString chart = file("tmp/pogtoto.pdf");
  ASSERT_TRUE(s->renderTo(chart, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const ReportOutput c = s->prepare();
  // The row and its count are checked first because the lines after it read through the pointer.
  ASSERT_TRUE(c.rows && c.rows->count() == 1);
  EXPECT_EQ(c.layout, "rpogtoto");
  EXPECT_EQ(c.rows->text("graphname"), "長條圖");
  EXPECT_TRUE(c.rows->text("olegraph").contains("G03\t1600")) << c.rows->text("olegraph").toStdString();

  shown.clear();
  // A negative number of ranks gives an empty ranking, as in the test of the ranks above, and so
  // leads to the message for no data.
  s->ranksBox()->box()->setText("-1");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"無此資料"});
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

TEST_P(GoodsRankings, CategoryStatisticsPrints) {
  fillGoods();
  auto* s = qobject_cast<GoodsKindScreen*>(frame::ScreenRegistry::instance().open("pgktot"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "貨品類別銷售統計表");
  EXPECT_EQ(s->salesRange()->beginBox()->accessibleName(), "業務代號 從");
  s->period()->beginBox()->setRangeValue(day());
  s->salesRange()->endBox()->setText("E02");    // typed: the employees after it are left out
  s->goodsRange()->beginBox()->setText("G01");  // and the goods outside G01 .. G05
  s->goodsRange()->endBox()->setText("G05");
  const QString pdf = file("tmp/pgktot.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // The range ends at G05, so G99 is out and the blank category shows 1600 instead of 1700. The
  // total is 1600 + 500 + 1005 + 2.68 = 3107.68 over four categories.
  for (const char* part : {"貨品類別銷售統計表", "K1", "K2", "K9", "1600.00", "合計 4 類", "3107.68"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  s->release();
}

// One run of the whole suite per backend: the expected strings are shared, so both must sort,
// round and compare codes alike.
INSTANTIATE_TEST_SUITE_P(Backends, GoodsRankings, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
