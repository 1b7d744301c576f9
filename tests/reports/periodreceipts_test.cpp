// The period receipts list: the receipts of a period and a customer range by customer and date,
// with the customer's name, on both backends, and the screen printed to PDF.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>

#include "forms/framework/search/pickers.h"

#include "frame/menus/screens.h"
#include "reportfixture.h"
#include "reports/customers/periodreceipts.h"
#include "reports/customers/periodreceiptsreport.h"
#include "reports/customers/periodreceiptsscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Stores receipts of several customers and checks the period list from the query up to the printed
// sheets. Two tests run the report directly and compare rows, layout, heading variables and
// lookups for different ranges. The third opens the screen with its menu pair, works its boxes as
// a user would and reads the resulting PDF. Receipts and customers go in before the report runs or
// the screen opens, because the screen's starting ranges are taken from them. The tests also check
// that no temporary tables remain.
class PeriodReceipts : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A fatal failure inside a called function ends that function only. Without this check the
    // set-up would go on with a fixture that did not start.
    if (HasFatalFailure()) return;
    createTables({"cashin", "currency"});
    if (HasFatalFailure()) return;
    // The layouts are copied from the source tree into the test's own folder, where rpdayci serves
    // the separate sheets and rpdayci2 the continuous list.
    for (const char* l : {"rpdayci", "rpdayci2"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
  }

  void receipt(const char* no, QDate date, const char* ctmno, const char* cash, const char* check = "0") {
    // The stored total is worked out from cash and check, with the discount fixed at 0, so the two
    // cannot disagree: R002 with 50 and 20 gets 70. Decimals keep the sum exact.
    const db::Decimal total =
        db::Decimal::fromString(QLatin1String(cash)) + db::Decimal::fromString(QLatin1String(check));
    add("cashin", {{"cashino", QLatin1String(no)},
                   {"datadate", date},
                   {"ctmno", QLatin1String(ctmno)},
                   {"curtype", QStringLiteral("NT")},
                   {"cashpay", dec(cash)},
                   {"checkpay", dec(check)},
                   {"dispay", dec("0")},
                   {"totpay", QVariant::fromValue(total)}});
  }

  // Stored order is not the printed order; C03 is not on file; R006 ties R002 on its date.
  void fillReceipts() {
    add("ctm", {{"ctmno", QStringLiteral("C02")}, {"ctmname", QStringLiteral("李大華")}});
    add("ctm", {{"ctmno", QStringLiteral("C01")}, {"ctmname", QStringLiteral("王小明公司")}});
    add("currency", {{"curtype", QStringLiteral("NT")}, {"curname", QStringLiteral("台幣")}});
    receipt("R001", QDate(2024, 5, 10), "C02", "100");
    receipt("R002", QDate(2024, 5, 3), "C02", "50", "20");
    receipt("R003", QDate(2024, 5, 12), "C01", "30.5");
    receipt("R004", QDate(2024, 5, 11), "C03", "15");
    // C03 gets a receipt but no ctm record, which shows what the report does when the customer
    // lookup finds nothing.
    receipt("R005", QDate(2024, 4, 30), "C01", "999");
    // R006 has the same customer and date as R002 and is stored last, so it must move up before
    // R001 of 10 May.
    receipt("R006", QDate(2024, 5, 3), "C02", "7");
  }

  // Runs the report and flattens its rows to "customer receipt date name total". An empty name
  // leaves two spaces before the total. The whole output can be handed back through keep for
  // checks on layout, variables and lookups.
  QStringList rows(const PeriodReceiptSelection& s, ReportOutput* keep = nullptr) {
    ReportOutput out = PeriodReceiptsReport::run(frame::defaultWorkspace(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList r;
    if (out.rows)
      for (bool ok = out.rows->first(); ok; ok = out.rows->next())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(out.rows->text("ctmno"), out.rows->text("cashino"),
                      out.rows->date("datadate").toString(Qt::ISODate), out.rows->text("ctmname"),
                      out.rows->num("totpay").toString());
    // Moved last, since the loop above still reads out.rows. The kept output then has its rows
    // read to the end, so a caller that wants them must go back to the first.
    if (keep) *keep = std::move(out);
    return r;
  }
};

TEST_P(PeriodReceipts, ReceiptsByCustomerThenDateWithTheCustomersName) {
  fillReceipts();
  ReportOutput out;
  EXPECT_EQ(rows({QDate(2024, 5, 1), QDate(2024, 5, 31), "", "C99"}, &out),
            (QStringList{"C01 R003 2024-05-12 王小明公司 30.5", "C02 R002 2024-05-03 李大華 70",
                         "C02 R006 2024-05-03 李大華 7", "C02 R001 2024-05-10 李大華 100", "C03 R004 2024-05-11  15"}))
      << "a customer missing from ctm keeps its receipt with an empty name";
  // The selection leaves out its fifth member, so separate sheets are off: the continuous layout
  // is chosen and lChk is false.
  EXPECT_EQ(out.layout, "rpdayci2");
  EXPECT_EQ(out.variables.get("lChk").toBool(), false);
  EXPECT_EQ(out.variables.get("lcCtmname").toString(), "");
  // A fatal check, because the next line indexes the list. The first lookup holds C01 and C02; C03
  // has a receipt but no record to bring along.
  ASSERT_EQ(out.lookups.size(), 2u);
  EXPECT_EQ(out.lookups[0]->rows->count(), 2) << "only the customers the receipts name";
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(PeriodReceipts, RangesAndTheHeadingsName) {
  fillReceipts();
  // Codes are compared without their outer blanks, so " C01 " still finds C01 and its name. "C0"
  // to "C01" selects R003 because "C0" sorts before "C01", yet the heading stays without a name:
  // the exact code at the end of the range is not enough to give one.
  struct Case {
    QDate from, to;
    const char *fromCtm, *toCtm;
    QStringList receipts;
    const char* name;
  } cases[] = {
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "C02", "C02  ", {"R002", "R006", "R001"}, "李大華"},
      {QDate(2024, 5, 1), QDate(2024, 5, 31), " C01 ", "C01", {"R003"}, "王小明公司"},
      // not the exact code of a customer: no name, though the range still selects by it
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "C0", "C01", {"R003"}, ""},
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "C03", "C03", {"R004"}, ""},
      {{}, QDate(2024, 5, 3), "", "C99", {"R005", "R002", "R006"}, ""},  // no start: from the first receipt
      {QDate(2024, 5, 3), QDate(2024, 5, 3), "C02", "C02", {"R002", "R006"}, "李大華"},
      {QDate(2024, 5, 31), QDate(2024, 5, 1), "", "C99", {}, ""},  // reversed
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "C99", "C01", {}, ""},
  };
  for (const Case& c : cases) {
    ReportOutput out;
    QStringList got;
    // The fifth member, true, asks for separate sheets and with them the layout rpdayci. The
    // receipt number is the second word of a row, ahead of the name, so an empty name does not
    // shift it.
    for (const QString& r : rows({c.from, c.to, c.fromCtm, c.toCtm, true}, &out)) got << r.section(' ', 1, 1);
    EXPECT_EQ(got, c.receipts) << c.fromCtm << ".." << c.toCtm;
    EXPECT_EQ(out.variables.get("lcCtmname").toString(), QString::fromUtf8(c.name)) << c.fromCtm;
    EXPECT_EQ(out.layout, "rpdayci");
    // The heading variable keeps the start code as it was passed in, blanks included, although the
    // selection itself ignores them.
    EXPECT_EQ(out.variables.get("lcBctmno").toString(), QLatin1String(c.fromCtm));
  }
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(PeriodReceipts, ScreenFromItsMenuPairPrintsEachCustomerOnItsOwnSheet) {
  fillReceipts();
  // amtdec and altdec are given different values on purpose. With amtdecmode at '1' the second one
  // counts, so the sheet prints 177.0 and not 177.00.
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  frame::setting::put(frame::setting::amtdecmode, '1');
  frame::setting::putStored(frame::setting::altdec.id, "1");
  frame::setting::put(frame::setting::loginmode, '1');
  // The pair 3 and 10 must be the same here and in open(), so that the screen is opened under the
  // rights just set.
  frame::globals().setRights(3, 10, "1111111111");
  auto* s = qobject_cast<PeriodReceiptsScreen*>(frame::ScreenRegistry::instance().open("pdayci", {{3, 10}}));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "客戶期間收款明細表");
  EXPECT_FALSE(s->isModal());
  const PeriodReceiptSelection d = s->selection();
  // The starting period runs from the oldest to the newest receipt. The starting customers are the
  // first and last on file, so C03, known only from a receipt, lies outside.
  EXPECT_EQ(d.from, QDate(2024, 4, 30));
  EXPECT_EQ(d.to, QDate(2024, 5, 12));
  EXPECT_EQ(d.fromCtm.trimmed(), "C01");
  EXPECT_EQ(d.toCtm.trimmed(), "C02");
  EXPECT_FALSE(d.separate);
  EXPECT_EQ(s->customers()->beginBox()->toolTip(), "按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料");
  EXPECT_EQ(s->separate()->accessibleName(), "分張列印");
  // A right-click on a box asks the customer search; a blank answer leaves the box as it was.
  auto rightClick = [](QWidget* w) {
    // sendEvent delivers the event before it returns and does not take ownership, so an event on
    // the stack will do and the box can be checked straight afterwards.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
  };
  QString answer = "C01";
  // The picker holds a reference to answer, so assigning to answer later changes what the next
  // right-click gets. It has to be unregistered while answer still exists.
  forms::registerPicker("ctmsfmt", [&answer](const forms::PickRequest&) { return QVariant(answer); });
  rightClick(s->customers()->endBox());
  EXPECT_EQ(s->customers()->endValue().trimmed(), "C01");
  // Puts back the end code that the picker replaced; the printout below relies on the range
  // reaching C02.
  s->customers()->endBox()->setText("C02");
  answer = "  ";
  rightClick(s->customers()->beginBox());
  EXPECT_EQ(s->customers()->beginValue().trimmed(), "C01");
  forms::unregisterPicker("ctmsfmt");
  shown.clear();
  // A code that is not on file is refused when the box is left: the check returns false and a
  // message is shown. The box is set to C01 again before printing.
  s->customers()->beginBox()->setText("X9");
  EXPECT_FALSE(s->customers()->beginBox()->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});

  // Moving the start from 30 April to 1 May leaves out R005 with its 999, while the end stays at
  // 12 May as the screen proposed.
  s->period()->beginBox()->setRangeValue(QDate(2024, 5, 1));
  s->customers()->beginBox()->setText("C01");
  s->separate()->setChecked(true);
  const QString pdf = file("tmp/pdayci.pdf");
  const report::ReportResult r = s->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // C01 has 30.5 and C02 has 100 + 70 + 7 = 177, each on its own sheet. The grand total over the 4
  // receipts is 207.5.
  EXPECT_EQ(r.pageCount, 2) << "one sheet per customer";
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part : {"客戶期間收款明細表", "C01 王小明公司", "C02 李大華", "30.5", "177.0", "207.5", "NT 台幣",
                           "總計 4 筆", "第 2 頁/共 2 頁"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("999")) << "the receipt before the period";

  // The refused code X9 left its message in the list, which would otherwise spoil the comparison
  // below.
  shown.clear();
  s->period()->beginBox()->setRangeValue(QDate(2024, 6, 1));
  s->period()->endBox()->setRangeValue(QDate(2024, 6, 30));
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"無資料"});
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// Runs each test once per backend. GoogleTest adds the returned name to the test's name, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodReceipts, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
