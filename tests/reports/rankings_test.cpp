// The customer and employee sales rankings: the ranked rows on both backends (tax kinds, rates,
// returns, ties, the number of ranks), the chart table, and both screens to a PDF read back.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>

#include "forms/framework/search/pickers.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "reportfixture.h"
#include "reports/statistics/customerrankingreport.h"
#include "reports/statistics/customerrankingscreen.h"
#include "reports/statistics/employeerankingreport.h"
#include "reports/statistics/employeerankingscreen.h"
#include "reports/statistics/rankings.h"

using namespace sp;
using namespace sp::reports;
namespace setting = sp::frame::setting;

namespace {

// Builds one set of bills, returns and bill lines and ranks it by customer and by employee.
// Customer figures come from the amounts in the bill and return headers, employee figures from the
// bill lines, so the two are given different numbers on purpose. Helpers run a report and flatten
// its rows to strings, which the tests compare under different settings, ranges and numbers of
// ranks. The last tests drive both screens, one of them from the menu, and read their PDFs.
// Settings and data must be in place before a report runs.
class Rankings : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"outback", "opitem"});
    // Each ranking has two layouts: the name ending in "tot" prints the table, the one ending in
    // "too" prints the chart.
    for (const char* l : {"rpctmtot", "rpctmtoo", "rpsaltot", "rpsaltoo"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
    // Every test starts from the same settings: two decimals from amtdec, amounts without tax, and
    // returns deducted. A test that needs something else changes them after this point.
    setting::put(setting::amtdecmode, '0');
    setting::putStored(setting::amtdec.id, "2");
    setting::put(setting::rptaxmode, '0');
    setting::put(setting::rptreturns, '0');
  }

  frame::Workspace& ws() { return frame::defaultWorkspace(); }

  // Writes one bill or return header; table decides which, outp or outback. Amounts and rate are
  // passed as text so that values such as 2.675 are stored exactly. The rate multiplies the
  // amount, and a rate of 0 counts as 1.
  void header(const char* table, const char* no, QDate date, const char* ctmno, const char* salesno, int taxmark,
              const char* amount, const char* tax, const char* tamount, const char* rate) {
    add(table, {{"tradeno", QLatin1String(no)},
                {"tradedate", date},
                {"ctmno", QLatin1String(ctmno)},
                {"salesno", QLatin1String(salesno)},
                {"taxmark", QVariant::fromValue(db::Decimal(taxmark))},
                {"amount", dec(amount)},
                {"tax", dec(tax)},
                {"tamount", dec(tamount)},
                {"exrate", dec(rate)}});
  }
  // Writes one bill line, tied to its header by document number. The line carries a rate of its
  // own, which the tests keep equal to the header's.
  void line(const char* no, QDate date, const char* qty, const char* price, const char* rate) {
    add("opitem", {{"tradeno", QLatin1String(no)},
                   {"tradedate", date},
                   {"goodno", QStringLiteral("G1")},
                   {"tradeqty", dec(qty)},
                   {"saleprice", dec(price)},
                   {"exrate", dec(rate)}});
  }

  // Tax kinds 1 to 3, rates 0, 1 and 30, a customer and an employee not on file, a blank
  // employee, returns, a tie, a value on a .5 boundary and rows outside the period.
  void fill() {
    add("ctm",
        {{"ctmno", QStringLiteral("C00")}, {"ctmname", QStringLiteral("零號")}, {"ctmkname", QStringLiteral("一般")}});
    add("ctm",
        {{"ctmno", QStringLiteral("C01")}, {"ctmname", QStringLiteral("王小明")}, {"ctmkname", QStringLiteral("VIP")}});
    add("ctm", {{"ctmno", QStringLiteral("C02")}, {"ctmname", QStringLiteral("李大華")}});
    add("ctm", {{"ctmno", QStringLiteral("C03")}, {"ctmname", QStringLiteral("陳外幣")}});
    add("ctm", {{"ctmno", QStringLiteral("C05")}, {"ctmname", QStringLiteral("只退貨")}});
    add("sales", {{"salesno", QStringLiteral("E01")}, {"salesname", QStringLiteral("張三")}});
    add("sales", {{"salesno", QStringLiteral("E02")}, {"salesname", QStringLiteral("李四")}});
    const QDate d = day(), later = day().addDays(5);
    // With tax left out, C01 has 100 from B01 less 21 / 1.05 = 20 from R02, which makes 80 and
    // ties with B05 of C00.
    header("outp", "B01", d, "C01", "E01", 1, "100", "5", "105", "0");
    header("outp", "B02", d, "C02", "E02", 2, "105", "0", "105", "1");
    header("outp", "B03", d, "C03", "", 3, "100", "0", "100", "30");
    header("outp", "B04", d, "C04", "E09", 3, "2.675", "0", "2.675", "0");  // C04, E09 not on file
    header("outp", "B05", d, "C00", "E01", 3, "80", "0", "80", "0");
    header("outp", "B06", later, "C01", "E01", 1, "1000", "50", "1050", "0");
    // C05 has nothing but this return, so its net amount is negative: -50 without tax, -52.5 with
    // tax. When returns are not counted, C05 drops out of the ranking.
    header("outback", "R01", d, "C05", "E01", 1, "50", "2.5", "52.5", "0");
    header("outback", "R02", d, "C01", "E01", 2, "21", "0", "21", "0");
    header("outback", "R03", later, "C01", "E01", 3, "999", "0", "999", "0");
    // The line amounts matter to the employee ranking alone. E01 gets 2 x 50 from B01 and 3 x 1.5
    // from B05, together 104.5, although the header of B05 says 80.
    line("B01", d, "2", "50", "0");
    line("B02", d, "1", "105", "1");
    // 10 at rate 30 is 300 for the blank employee, against 100 x 30 = 3000 for customer C03 from
    // the header of the same bill.
    line("B03", d, "1", "10", "30");
    line("B04", d, "1", "2.675", "0");
    line("B05", d, "3", "1.5", "0");
    line("B06", later, "1", "1000", "0");
    line("NOBILL", d, "5", "5", "0");  // a line without its bill
  }

  // Covers day() alone by default, with every code up to "ZZ", no chart and 0 ranks, which means
  // no limit. The later documents B06 and R03 therefore stay out unless a test gives its own
  // dates.
  RankingSelection sel(const char* from = "", const char* to = "ZZ", int ranks = 0, int chart = kNoChart) {
    return {day(), day(), QLatin1String(from), QLatin1String(to), ranks, chart};
  }

  // "rank code amount name kind first-document" per customer row.
  QStringList customers(const RankingSelection& s) {
    ReportOutput out = CustomerRankingReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    // Checked while the report's output is still alive, so the rows cannot depend on a temporary
    // table left in the database.
    EXPECT_EQ(tempTables(), 0);
    QStringList rows;
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(out.rows->num("tax").toString(), out.rows->text("ctmno"), out.rows->num("tamount").toString(),
                       out.rows->text("ctmname"), out.rows->text("ctmkname"), out.rows->text("tradeno"));
    return rows;
  }
  // "code amount taxmark first-line's goods" per employee row, in stored (rank) order.
  QStringList employees(const RankingSelection& s) {
    // The rows carry no rank number, so their order is the ranking. The last part of each string
    // is tradeno, the number of the employee's first document. The code stands in brackets to make
    // a blank one visible.
    ReportOutput out = EmployeeRankingReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    EXPECT_EQ(tempTables(), 0);
    QStringList rows;
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("[%1] %2 %3 %4")
                  .arg(out.rows->text("salesno"), out.rows->num("saleprice").toString(),
                       out.rows->num("taxmark").toString(), out.rows->text("tradeno"));
    return rows;
  }

  // Finds a control by its accessible name, which is also what a screen reader would announce. The
  // first match wins, so the name has to be unique for the type searched.
  template <class T>
  T* widgetNamed(QWidget* root, const QString& name) {
    for (T* w : root->findChildren<T*>())
      if (w->accessibleName() == name) return w;
    // ADD_FAILURE is used because ASSERT needs a function returning void. The caller gets null and
    // has to check it before use or it will crash.
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
  }
};

TEST_P(Rankings, CustomersByNetAmountForEachTaxAndReturnsSetting) {
  fill();
  // With tax included, C01 becomes 105 - 21 = 84 and C02 stays at 105, which parts C01 from C00.
  // With returns ignored, C01 rises to 100 and ties with C02, and the lower code comes first
  // again.
  struct Case {
    char taxmode, returns;
    QStringList rows;
  } cases[] = {
      // Kind 2 divided by 1.05, rate 30 thirty times, rate 0 once, 2.675 to 2.68; the return
      // only customer last; the tie of 80 by code.
      {'0',
       '0',
       {"1 C03 3000 陳外幣  B03", "2 C02 100 李大華  B02", "3 C00 80 零號 一般 B05", "4 C01 80 王小明 VIP B01",
        "5 C04 2.68   B04", "6 C05 -50 只退貨  R01"}},
      {'1',
       '0',
       {"1 C03 3000 陳外幣  B03", "2 C02 105 李大華  B02", "3 C01 84 王小明 VIP B01", "4 C00 80 零號 一般 B05",
        "5 C04 2.68   B04", "6 C05 -52.5 只退貨  R01"}},
      {'0',
       '1',
       {"1 C03 3000 陳外幣  B03", "2 C01 100 王小明 VIP B01", "3 C02 100 李大華  B02", "4 C00 80 零號 一般 B05",
        "5 C04 2.68   B04"}},
  };
  for (const Case& c : cases) {
    // Both settings are written for each case, so no case depends on the one before it.
    setting::put(setting::rptaxmode, c.taxmode);
    setting::put(setting::rptreturns, c.returns);
    EXPECT_EQ(customers(sel()), c.rows) << "rptaxmode " << c.taxmode << " rptreturns " << c.returns;
  }
  // altdec while amtdecmode is not "0"; halves away from zero, below zero too.
  setting::put(setting::rptaxmode, '1');
  setting::put(setting::rptreturns, '0');
  setting::put(setting::amtdecmode, '1');
  // With no decimals 2.675 becomes 3 and -52.5 becomes -53, not -52. The amount with tax is used
  // here because it gives C05 a value that ends in .5.
  setting::putStored(setting::altdec.id, "0");
  const QStringList whole = customers(sel());
  // Fatal, since the fifth and sixth rows are read by index next.
  ASSERT_EQ(whole.size(), 6);
  EXPECT_EQ(whole[4], "5 C04 3   B04");
  EXPECT_EQ(whole[5], "6 C05 -53 只退貨  R01");
}

TEST_P(Rankings, RangesAndTheNumberOfRanksBoundTheCustomers) {
  fill();
  // Keeps the rank and code of each row, so the cases can show which customers remain and how they
  // are numbered.
  auto codes = [this](const RankingSelection& s) {
    QStringList got;
    for (const QString& r : customers(s)) got << r.section(' ', 0, 1);
    return got;
  };
  // The limit cuts through a tie: with 3 ranks C00 stays and C01 goes, though both have 80. Ranks
  // are counted within the selection, so C02 is first when the codes are limited to C01 and C02. A
  // limit above the number of customers returns them all, a negative one returns none.
  struct Case {
    RankingSelection s;
    QStringList rows;
  } cases[] = {
      {sel("", "ZZ", 3), {"1 C03", "2 C02", "3 C00"}},
      {sel("", "ZZ", 10), {"1 C03", "2 C02", "3 C00", "4 C01", "5 C04", "6 C05"}},
      {sel("", "ZZ", -1), {}},
      {sel("C01", "C02 "), {"1 C02", "2 C01"}},
      {sel("C03", "C01"), {}},
      {{day().addDays(1), day().addDays(9), "", "ZZ", 0, kNoChart}, {"1 C01"}},  // B06 less R03
      {{day(), day().addDays(-1), "", "ZZ", 0, kNoChart}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes(c.s), c.rows) << c.s.fromCode.toStdString() << " N " << c.s.ranks;
  // On the later day C01 has 1000 from B06 less 999 from R03, which leaves 1.
  EXPECT_EQ(customers({day().addDays(1), day().addDays(9), "", "ZZ", 0, kNoChart}),
            QStringList{"1 C01 1 王小明 VIP B06"});
  // The data groups of the user only.
  frame::globals().xdtgmark = 1;
  // The user is limited to group 01 and B03 is moved to 02. C03 loses its 3000 and C02 moves up to
  // first. This comes last because the limit would affect any later query in the test.
  frame::globals().xdtglist = QStringLiteral("01");
  ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET dtgno = '02' WHERE tradeno = 'B03'")
                            .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("outp")))));
  EXPECT_EQ(codes(sel("", "ZZ", 1)), QStringList{"1 C02"});
}

TEST_P(Rankings, EmployeesByLineAmountWithoutTaxAlways) {
  fill();
  setting::put(setting::rptaxmode, '1');  // not read here
  // Set to the values that change the customer ranking, to prove that the employee figures stay
  // the same. E02 still has 105 / 1.05 = 100, without tax.
  setting::put(setting::rptreturns, '1');
  // A blank employee ranks under the blank code; the line without a bill takes no part.
  EXPECT_EQ(employees(sel()),
            (QStringList{"[] 300 3 B03", "[E01] 104.5 1 B01", "[E02] 100 2 B02", "[E09] 2.68 3 B04"}));
  // The range starts at E01, so the blank code, which sorts before it, is left out along with its
  // 300.
  EXPECT_EQ(employees(sel("E01", "E02")), (QStringList{"[E01] 104.5 1 B01", "[E02] 100 2 B02"}));
  EXPECT_EQ(employees(sel("", "ZZ", 3)).size(), 3);
  EXPECT_TRUE(employees(sel("", "ZZ", -1)).isEmpty());
  EXPECT_TRUE(employees(sel("E02", "E01")).isEmpty());
  EXPECT_EQ(employees({day().addDays(1), day().addDays(9), "", "ZZ", 0, kNoChart}), QStringList{"[E01] 1000 1 B06"});

  // A product of stored counts beyond 64 bits stays exact.
  header("outp", "B07", day().addDays(2), "C01", "E03", 2, "0", "0", "0", "0");
  // 1000000 x 10500000 is 10500000000000, and dividing by 1.05 for tax kind 2 gives exactly
  // 10000000000000. Rounding through a floating-point type could miss this.
  line("B07", day().addDays(2), "1000000", "10500000", "0");
  EXPECT_EQ(employees({day().addDays(2), day().addDays(2), "", "ZZ", 0, kNoChart}),
            QStringList{"[E03] 10000000000000 2 B07"});

  ReportOutput out = EmployeeRankingReport::run(ws(), sel());
  ASSERT_FALSE(out.failed());
  EXPECT_EQ(out.layout, "rpsaltot");
  ASSERT_EQ(out.lookups.size(), 1u);
  EXPECT_EQ(out.lookups[0]->alias, "sales");
  // Four employees are ranked, but the blank code and E09 have no sales record, which leaves E01
  // and E02.
  EXPECT_EQ(out.lookups[0]->rows->count(), 2) << "only the employees ranked";
}

TEST_P(Rankings, ChartTableCarriesTheRankedRowsLargestFirst) {
  fill();
  // The last two arguments are 3 ranks and chart 3. Asking for a chart switches to the second
  // layout and turns the ranking into a single row that holds the whole chart.
  ReportOutput c = CustomerRankingReport::run(ws(), sel("", "ZZ", 3, 3));
  ASSERT_FALSE(c.failed()) << c.error.toStdString();
  EXPECT_EQ(c.layout, "rpctmtoo");
  ASSERT_EQ(c.rows->count(), 1);
  c.rows->first();
  EXPECT_EQ(c.rows->num("graphno").toString(), "3");
  EXPECT_EQ(c.rows->text("graphname"), "長條圖");
  // The chart data is one text: a heading line, then a line per rank with code and amount
  // separated by a tab and ended by CR LF.
  EXPECT_EQ(c.rows->text("olegraph"), " \t銷貨額\r\nC03\t3000\r\nC02\t100\r\nC00\t80\r\n");
  // The chart text already has the codes it needs, so no name table goes with it.
  EXPECT_TRUE(c.lookups.empty());

  ReportOutput e = EmployeeRankingReport::run(ws(), sel("E01", "ZZ", 0, 8));
  ASSERT_FALSE(e.failed()) << e.error.toStdString();
  EXPECT_EQ(e.layout, "rpsaltoo");
  e.rows->first();
  EXPECT_EQ(e.rows->text("graphname"), "立體圓型圖");
  // Chart amounts are whole numbers, with halves rounded up: 104.5 becomes 105 and 2.68 becomes 3,
  // although the table shows two decimals.
  EXPECT_EQ(e.rows->text("olegraph"), " \t銷貨額\r\nE01\t105\r\nE02\t100\r\nE09\t3\r\n");
  EXPECT_EQ(tempTables(), 0);
  // Nothing ranked: no chart either.
  EXPECT_TRUE(EmployeeRankingReport::run(ws(), sel("", "ZZ", -1, 3)).empty());
}

// From the menu bar to the printed table, then the chart, then the empty message.
TEST_P(Rankings, CustomerRankingFromItsMenuEntryToPdf) {
  fill();
  setting::put(setting::loginmode, '1');
  // The rights go in before the menu opens the screen, because the print panel hides its buttons
  // according to them.
  frame::globals().setRights(5, 1, "1101111111");  // no preview
  QMainWindow w;
  auto* s = openFromMenu<CustomerRankingScreen>(w, QStringLiteral("客戶銷售統計排名"), "pctmtot");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "客戶銷售排名表");
  EXPECT_EQ(s->printPanel()->objectName(), "prtseter2");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden()) << "the rights reach prtseter2";
  EXPECT_FALSE(s->printPanel()->button(forms::PrintPanel::Print)->isHidden());
  // The period spans the oldest to the newest document, here B06 and R03 five days later. The
  // codes run from the first to the last customer on file, so C04, which has a bill but no record,
  // lies between them.
  const RankingSelection d = s->selection();
  EXPECT_EQ(d.from, day());
  EXPECT_EQ(d.to, day().addDays(5));
  EXPECT_EQ(d.fromCode.trimmed(), "C00");
  EXPECT_EQ(d.toCode.trimmed(), "C05");
  EXPECT_EQ(d.ranks, 0);
  EXPECT_EQ(d.chart, kNoChart);
  EXPECT_TRUE(s->chartOption()->button(kNoChart)->isChecked());
  EXPECT_EQ(s->chartOption()->button(kNoChart)->text(), "不列印圖表");

  // A right-click on a code box asks the customer search, whose code replaces the box.
  forms::registerPicker("ctmsfmt", [](const forms::PickRequest&) { return QVariant(QStringLiteral("C01")); });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  QApplication::sendEvent(s->codeRange()->beginBox(), &click);
  forms::unregisterPicker("ctmsfmt");
  EXPECT_EQ(s->codeRange()->beginValue(), "C01");
  EXPECT_EQ(s->codeRange()->endValue().trimmed(), "C05");
  // Emptied again so that the range starts below every code. With C01 left in the box, C00 would
  // be missing from the printout.
  s->codeRange()->beginBox()->setText(QLatin1String(""));

  QLineEdit* ranks = widgetNamed<QLineEdit>(s, "顯示名次");
  // Checked once here because the pointer is used again further down.
  ASSERT_TRUE(ranks);
  ranks->setText("4");
  // Without this the period would reach day() + 5 and take in B06 and R03. C01 would then have 81
  // and the total would be 3261, not 3260.
  widgetNamed<QLineEdit>(s, "銷售期間 至")->setText(frame::dateText(day()));
  const QString pdf = file("tmp/pctmtot.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  // The four ranks kept are 3000 + 100 + 80 + 80 = 3260. C04 and C05, at ranks 5 and 6, count
  // neither in the total nor in the number of customers.
  QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part : {"客戶銷售排名表", "陳外幣", "3000.00", "李大華", "零號", "王小明", "80.00", "未稅金額",
                           "顯示名次:4", "合計 4 位客戶", "3260.00", "第 1 頁/共 1 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("只退貨")) << "rank 6 is cut";

  // Clicked as a user would, so the screen's own handling of the option runs too. The same PDF
  // path is written again, so the text must be read after this second printout.
  s->chartOption()->button(5)->click();
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part : {"客戶銷售排名表", "銷貨額 柱狀圖", "第 1 頁/共 1 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();

  shown.clear();
  // A negative number of ranks selects nothing, which is a quick way to reach the message for an
  // empty result.
  ranks->setText("-1");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"無此資料"});
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

TEST_P(Rankings, EmployeeRankingPrintsNamesFromTheEmployeeTable) {
  fill();
  auto* s = qobject_cast<EmployeeRankingScreen*>(frame::ScreenRegistry::instance().open("psaltot"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "員工銷售排名列印");
  EXPECT_EQ(s->chartOption()->title(), "圖表選擇");
  // The proposed codes come from the sales table, so neither the blank code nor E09 is covered.
  // Both ends are widened below to bring them in.
  EXPECT_EQ(s->codeRange()->beginValue().trimmed(), "E01");
  EXPECT_EQ(s->codeRange()->endValue().trimmed(), "E02");
  widgetNamed<QLineEdit>(s, "員工代號 從")->setText(QLatin1String(""));
  widgetNamed<QLineEdit>(s, "員工代號 至")->setText("E09");
  // Keeps B06 with its 1000 out of the figures of E01.
  widgetNamed<QLineEdit>(s, "查詢期間 至")->setText(frame::dateText(day()));
  const QString pdf = file("tmp/psaltot.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // The total is 300 + 104.5 + 100 + 2.68 = 507.18 over four employees. Two of them have no record
  // and so print without a name.
  for (const char* part : {"員工銷售排名列印", "張三", "104.50", "李四", "2.68", "合計 4 位員工", "507.18"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  // A right-click on the end copies the start.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  // The start box was emptied above, so the copied end is empty too. Unlike on the customer
  // screen, no search is registered for this click.
  QApplication::sendEvent(s->codeRange()->endBox(), &click);
  EXPECT_EQ(s->codeRange()->endValue().trimmed(), "");
  shown.clear();
  // The two days after day() have no bill lines; the next one is B06 on the fifth day.
  s->period()->beginBox()->setRangeValue(day().addDays(1));
  s->period()->endBox()->setRangeValue(day().addDays(2));
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"查無資料"});
  s->release();
}

// The returned name tells which backend a failure belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, Rankings, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
