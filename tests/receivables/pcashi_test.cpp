// The cash receipt print: the prepared table with its sections and exact totals, the header
// values, "S無資料" for a receipt without lines, and the layout printed to PDF and read back.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "cashsearch_fixture.h"
#include "forms/framework/search/pickers.h"
#include "frame/procedures/reportout.h"
#include "masters/adjustwindow.h"
#include "platform/report/drivers.h"
#include "receivables/cashreceipts/receiptprintscreen.h"
#include "support/fitcheck.h"

namespace sp::receivables::test {
namespace {

// Turns the prepared table into one text per row. Blank cells at the end are cut, but blank cells
// in between keep their place, so a total row reads 合計||50.00 with an empty second column.
QStringList rowsOf(const db::Cursor& c) {
  QStringList out;
  // Walking the rows moves the cursor, so the caller's cursor is no longer on its former row
  // afterwards, even though it was passed as const.
  db::Cursor& r = const_cast<db::Cursor&>(c);
  for (bool m = r.first(); m; m = r.next()) {
    QStringList cells;
    for (int i = 0; i < 8; ++i) cells << db::toText(r.value(i)).trimmed();
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

QString pdfText(const QString& file) {
  QProcess p;
  // pdftotext has to be installed and on the path. If it cannot start, the output is empty and the
  // text checks fail. The final dash sends the text to standard output.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(60000);
  // PDF text can come back in compatibility forms of Chinese characters; the normalization folds
  // them into the usual ones so that they compare equal to the literals.
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

class ReceiptPrintTest : public CashFixture {};

// The third argument is the number of decimals: K001 is built with 2 and prints 200.00, K005 with
// 0 and prints 30.
TEST_P(ReceiptPrintTest, SectionsKeepTheAmountDecimalsAndTotalExactly) {
  ReceiptPrint p;
  QString err;
  ASSERT_TRUE(buildReceiptPrint(*db_, QStringLiteral("K001"), 2, &p, &err)) << err.toStdString();
  // The sums can be checked by hand: 105.50 + 200.00 = 305.50, 40.50 + 100.00 = 140.50 and 65.25 +
  // 100.00 + 10.13 = 175.38. T09 has no document amounts, so it adds to the last column only.
  // Dates print with the Taiwan year, 0113 for 2024.
  const QStringList expected = {
      u8("銷貨資料|||||||01"),
      u8("銷貨單號|銷貨日期|銷貨金額|未收款金額|本筆折讓金額|沖帳總額(含折讓)"),
      u8("T01|0113.05.02|105.50|40.50|5.00|65.25"),
      u8("T02|0113.05.03|200.00|100.00|0.00|100.00"),
      u8("T09||||0.00|10.13"),  // a deleted document: its own amounts still count
      u8("合計||305.50|140.50|5.00|175.38"),
      u8("票據資料|||||||01"),
      u8("票據號碼|兌現日期|票面金額|付款銀行|託收行銀|銀行名稱|*"),
      u8("CH1|0113.06.30|50.00|台灣銀行|A1|第一商業銀行股份有限|外地"),
      u8("合計||50.00"),
  };
  EXPECT_EQ(rowsOf(*p.rows), expected);
  struct Value {
    const char* name;
    QVariant value;
  };
  // The receipt number keeps its padding to ten characters, and the date stays a real date here,
  // unlike the formatted dates in the rows.
  for (const Value& v :
       {Value{"cCashino", QStringLiteral("K001      ")}, Value{"cCtmname", u8("甲公司")},
        Value{"cSalesname", u8("王小明")}, Value{"cCasename", u8("專案一")}, Value{"cDeptname", u8("業務部")},
        Value{"cMonthsec", QStringLiteral("1411")}, Value{"dDatadate", QDate(2024, 5, 20)}})
    EXPECT_EQ(p.header.get(QLatin1String(v.name)), v.value) << v.name;
  EXPECT_EQ(db::toDecimal(p.header.get(QStringLiteral("nTotpay"))), db::Decimal::fromString(QStringLiteral("175.38")));

  // Only the return section for a receipt that sets off a return; nothing for one without lines.
  ASSERT_TRUE(buildReceiptPrint(*db_, QStringLiteral("K005"), 0, &p, &err));
  EXPECT_EQ(rowsOf(*p.rows), (QStringList{u8("退貨資料|||||||01"), u8("退貨單號|退貨日期|退貨金額|出貨單號|訂單單號"),
                                          u8("B01|0113.05.04|30|T02|O1"), u8("合計||30")}));
  ASSERT_TRUE(buildReceiptPrint(*db_, QStringLiteral("K002"), 2, &p, &err));
  EXPECT_TRUE(p.empty());
  // The build also succeeds for K404 and gives no rows and a blank customer, so a caller has to
  // ask empty() and not rely on the return value. p is reused, so each build must replace what the
  // one before left.
  ASSERT_TRUE(buildReceiptPrint(*db_, QStringLiteral("K404"), 2, &p, &err));
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(p.header.get(QStringLiteral("cCtmno")).toString(), QString());
}

TEST_P(ReceiptPrintTest, TheDialogRefusesAnEmptyReceiptAndPrintsTheLayout) {
  // WA_DeleteOnClose makes the window delete itself, so it has to live on the heap, and s is not
  // used after release().
  auto* s = new ReceiptPrintScreen(QStringLiteral("K002"), nullptr);
  s->setAttribute(Qt::WA_DeleteOnClose);
  ASSERT_TRUE(s->start());
  EXPECT_EQ(s->windowTitle(), u8("應收沖帳資料列印"));
  EXPECT_EQ(s->numberField()->box()->text(), QStringLiteral("K002"));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("pcashi"));
  EXPECT_FALSE(s->output({forms::PrintPreview, 0, 0, {}, {}}));
  EXPECT_EQ(shown, QStringList{u8("無資料")});
  // Its adjust window and the cash receipt form's.
  EXPECT_TRUE(forms::hasPicker(s->panel()->adjustWindowName()));
  const masters::AdjustPart* print = masters::adjustPart(QStringLiteral("scr_pcashi"));
  ASSERT_TRUE(print);
  EXPECT_EQ(print->caption, u8("調整處理視窗"));
  EXPECT_EQ(print->items, (QList<masters::AdjustPart::Item>{masters::AdjustPart::Report, masters::AdjustPart::Screen,
                                                            masters::AdjustPart::Export}));
  EXPECT_EQ(print->layouts, QStringList{"rpcashi"});
  EXPECT_EQ(print->exportProgram, QStringLiteral("ex_pcashi"));
  const masters::AdjustPart* form = masters::adjustPart(QStringLiteral("scr_cashin"));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->caption, u8("調整視窗"));
  EXPECT_EQ(form->items, QList<masters::AdjustPart::Item>{masters::AdjustPart::Screen});
  EXPECT_TRUE(forms::hasPicker(QStringLiteral("scr_cashin")));
  s->release();

  // The layout over the prepared table, to PDF and read back.
  ReceiptPrint p;
  ASSERT_TRUE(buildReceiptPrint(*db_, QStringLiteral("K001"), 2, &p, nullptr));
  // The request below holds plain pointers to data and vars, so both must outlive runReport, and
  // data in turn reads the rows that p owns.
  frame::CursorDataSource data(*p.rows);
  report::Variables vars = p.header;
  vars.set(QStringLiteral("nTotpage"), QVariant::fromValue(db::Decimal(1)));
  report::ReportRequest r;
  r.layout = QStringLiteral("rpcashi");
  r.searchPath = frame::reportSearchPath();
  r.data = &data;
  r.variables = &vars;
  r.mode = report::OutputMode::Pdf;
  r.outputFile = file(QStringLiteral("tmp/rpcashi.pdf"));
  const auto res = report::runReport(r);
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  QString t = pdfText(r.outputFile);
  // The layout mode fills gaps with blanks, which could split a title or the page count; without
  // blanks the wanted texts are found wherever they were spaced.
  t.remove(QLatin1Char(' '));
  for (const char* want :
       {"應收沖帳資料表", "K001", "甲公司", "銷貨資料", "票據資料", "T01", "40.50", "175.38", "外地", "第1頁/共1頁"})
    EXPECT_TRUE(t.contains(u8(want))) << want << "\n" << t.toStdString();
  // K001 sets off no return, so not even the heading of that section may appear.
  EXPECT_FALSE(t.contains(u8("退貨資料")));
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceiptPrintTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
