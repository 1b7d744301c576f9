// The shipped invoice, invoice-printer and sales-slip layouts: each loads against the values and
// line tables the printing code hands over and prints the bill's number, totals and page count.
#include <QFile>

#include "frame/procedures/reportout.h"
#include "platform/report/value.h"
#include "platform/text/literals.h"
#include "pos/rules/invoiceticket.h"
#include "pos/rules/salesslip.h"
#include "pos/rules/standardinvoice.h"
#include "pos_fixture.h"

namespace sp::pos::test {
namespace {

using db::Decimal;
using sp::text::U;

// Seeds one bill, B001, that the tests print. Its nine lines come to 8 x 50 + 750 = 1150 while the
// header says 1200, so an expected 1,200 or 1,260 can't be met by adding up the lines.
class LayoutsTest : public PosFixture {
 protected:
  // The base fixture sets up first, and a fatal failure there doesn't stop this function by
  // itself, hence the explicit return.
  void SetUp() override {
    PosFixture::SetUp();
    if (HasFatalFailure()) return;
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    frame::setting::put(frame::setting::recpsetno, QStringLiteral("0001"));
    // The months are written in the calendar that counts from 1912: 11305 is May 2024, the month
    // of the bill's date.
    add("recpseq", {{"tradeno", "0001"},
                    {"titleno", "T1"},
                    {"rphead3", "KM"},
                    {"init3", "00000001"},
                    {"final3", "00000100"},
                    {"brecpmoth", "11305"},
                    {"erecpmoth", "11306"}});
    // Amount and tax are stored apart. The layouts are expected to show 1200 + 60 = 1260, in
    // digits and in words.
    add("outp", {{"tradeno", "B001"},
                 {"tradedate", QDate(2024, 5, 20)},
                 {"recpno", "KM58203746"},
                 {"ctmno", "C1"},
                 {"salesno", "S1"},
                 {"taxmark", 1},
                 {"idno", "12345678"},
                 {"addresss", U("台北市中山路1號")},
                 {"amount", QVariant::fromValue(Decimal(1200))},
                 {"tax", QVariant::fromValue(Decimal(60))}});
    add("ctm", {{"ctmno", "C1"}, {"ctmname", U("好客商行")}, {"idno", "12345678"}});
    add("sales", {{"salesno", "S1"}, {"salesname", U("王小明")}});
    addGoods("G1", U("紅茶"), "30");
    // Nine lines are enough to push most invoice forms onto a second page. The ninth has quantity
    // 75, so its 75 x 10 = 750 differs from the 50 of the others and shows that the last line got
    // printed.
    for (int i = 1; i <= 9; ++i)
      add("opitem", {{"tradeno", "B001"},
                     {"line_no", i},
                     {"pkno", i},
                     {"goodno", "G1"},
                     {"saleprice", QVariant::fromValue(Decimal(10))},
                     {"tradeqty", QVariant::fromValue(Decimal(i == 9 ? 75 : 5))}});
    frame::registerReportFunctions();
  }
  // Replaces the company row instead of adding one, so a loop over several forms has a single
  // issuer at a time.
  void issuer(int recpform) {
    db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("GA", "company")));
    add("company", {{"titleno", "T1"}, {"chkrpno", 1}, {"recpform", recpform}});
  }
  // Gives an empty string when the file can't be opened. The text checks of the caller then fail,
  // without a separate error.
  static QString read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Counts the pages into nTotpage, then prints the layout into a text file, as the print does.
  QString printed(frame::ReportCall& call, const QString& layout, int* pages) {
    // The request keeps a pointer to this source, so it has to live until the counting run is
    // over.
    const frame::CursorDataSource source(*call.table);
    report::ReportRequest count;
    count.layout = layout;
    count.searchPath = frame::reportSearchPath();
    count.data = &source;
    count.sourceAlias = call.table->alias();
    count.relations = call.relations;
    count.variables = &call.variables;
    count.functions = &report::FunctionRegistry::shared();
    count.mode = report::OutputMode::Count;
    const report::ReportResult c = report::runReport(count);
    // An ASSERT can't be used here because it returns without a value and this function returns a
    // string.
    EXPECT_TRUE(c.ok) << layout.toStdString() << ": " << c.message.toStdString();
    *pages = c.pageCount;
    // The count has to be stored before the second run: "1/2" on the first page needs the total
    // before the second page exists.
    call.variables.set(QStringLiteral("nTotpage"), report::number(Decimal(c.pageCount)));
    const report::ReportResult out = frame::xreport(call, 3, layout, 3);
    EXPECT_TRUE(out.ok) << layout.toStdString() << ": " << out.message.toStdString();
    return out.files.isEmpty() ? QString() : read(out.files.first());
  }
};

TEST_P(LayoutsTest, StandardInvoiceLayoutsPrintTheBill) {
  // Nine lines fit on one page of form 6; the other forms need two.
  const struct {
    int recpform;
    int pages;
  } forms[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 2}, {10, 2}};
  for (const auto& f : forms) {
    issuer(f.recpform);
    // Emptied per form, so the failure text below quotes messages of the current form.
    shown.clear();
    InvoicePrintOptions o;
    o.mode = report::OutputMode::TextFile;
    const InvoicePrintResult r = StandardInvoice::print(db(), "B001", o, "0001");
    // A failed print ends the whole test, since the checks below need its file. The EXPECT checks
    // let the remaining forms run.
    ASSERT_TRUE(r.ok) << f.recpform << ": " << r.message.toStdString() << shown.join('\n').toStdString();
    EXPECT_EQ(r.pages, f.pages) << f.recpform;
    ASSERT_EQ(r.files.size(), 1);
    const QString text = read(r.files.first());
    // The number is expected with one more digit, 5, than the stored KM58203746; the issuer row
    // has chkrpno 1. The total must appear in words twice: with all eight places filled in, and in
    // the short form.
    for (const QString& want : {QStringLiteral("KM582037465"), U("好客商行"), QStringLiteral("12345678"),
                                U("台北市中山路1號"), U("紅茶"), U("中華民國 113 年 5 月 20 日"), U("銷售額合計:1,200"),
                                U("營業稅:60"), U("總計:1,260"), U("零仟零佰零拾零萬壹仟貳佰陸拾零元整"),
                                U("壹仟貳佰陸拾圓整"), U("----- 以下空白 -----"), QStringLiteral("%1/%1").arg(f.pages)})
      EXPECT_TRUE(text.contains(want)) << f.recpform << " " << want.toStdString() << "\n" << text.toStdString();
    // The totals print once, on the last page.
    EXPECT_EQ(text.count(U("總計:1,260")), 1) << f.recpform;
    // The carry-over mark belongs on every page but the last: once for two pages, not at all for
    // form 6.
    EXPECT_EQ(text.count(U("(接下頁)")), f.pages - 1) << f.recpform;
  }
}

TEST_P(LayoutsTest, InvoicePrinterLayoutPrintsTheBill) {
  TicketReport run = InvoiceTicket::reportRun(db(), "B001", 0);
  ASSERT_TRUE(run.ok) << run.message.toStdString();
  frame::ReportCall call;
  // The call borrows the line table that run owns, so run must stay in scope until the print is
  // done.
  call.table = run.lines.get();
  call.variables = run.variables;
  call.relations = run.relations;
  int pages = 0;
  const QString text = printed(call, QString::fromLatin1(InvoiceTicket::kReportLayout), &pages);
  EXPECT_EQ(pages, 2);
  // Finding both 1/2 and 2/2 shows that the page total was already known on the first page.
  for (const QString& want :
       {QStringLiteral("KM58203746"), U("日期:113.05.20"), QStringLiteral("12345678"), U("紅茶"), U("總計:1,260"),
        U("壹仟貳佰陸拾圓整"), QStringLiteral("1/2"), QStringLiteral("2/2"), QStringLiteral("750")})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
  EXPECT_EQ(text.count(U("總計:1,260")), 1);
}

TEST_P(LayoutsTest, SalesSlipLayoutPrintsTheBill) {
  SalesSlip s = gatherSalesSlip(db(), "B001");
  ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
  // The relation below takes the address of this source, so it is a local that outlives the print.
  frame::CursorDataSource goods(*s.goods);
  frame::ReportCall call;
  call.table = s.lines.get();
  call.variables = s.values;
  // Joins a bill line to its goods row by goodno on both sides, which gives the layout the goods'
  // own fields.
  call.relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
  int pages = 0;
  const QString text = printed(call, QString::fromLatin1(kSlipLayout), &pages);
  // The same nine lines that take two pages on the invoice printer fit on one slip.
  EXPECT_EQ(pages, 1);
  for (const QString& want :
       {QStringLiteral("B001"), U("好客商行"), QStringLiteral("KM58203746"), U("王小明"), U("紅茶"), U(kSlipBlankMark),
        U("合計:1,260"), U("壹仟貳佰陸拾圓整"), QStringLiteral("1/1")})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, LayoutsTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace
}  // namespace sp::pos::test
