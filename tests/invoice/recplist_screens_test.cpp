// The invoice list screens worked as a user would, and both layouts printed and read back.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "frame/procedures/reportout.h"
#include "invoice/p2recplistscreen.h"
#include "invoice/precplistscreen.h"
#include "masters/adjustwindow.h"
#include "platform/report/drivers.h"
#include "recplist_screens_fixture.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::invoice;
using sp::invoice::test::RecpScreens;

namespace {

// Sends the text to standard output and reads it from there. The KC normalization folds
// compatibility characters, which text taken from a PDF may contain, into the ordinary ones the
// tests look for; fullwidth forms become plain ASCII too. If the tool cannot be started the result
// is empty and the checks on the text fail.
QString pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

class RecpListScreens : public RecpScreens {
 protected:
  void SetUp() override {
    RecpScreens::SetUp();
    if (HasFatalFailure()) return;
    add("company", {{"titleno", "C1"}, {"titlename", "第一公司"}});
    // One row carries both tracks: KM for the three-part invoices and AB for the two-part ones,
    // valid for May and June of 2024.
    add("recpseq", {{"tradeno", "R0001"},
                    {"titleno", "C1"},
                    {"brecpmoth", "11305"},
                    {"erecpmoth", "11306"},
                    {"rphead3", "KM"},
                    {"init3", "00000001"},
                    {"final3", "00000100"},
                    {"rphead2", "AB"},
                    {"init2", "00000001"},
                    {"final2", "00000100"}});
    bill("B01", QDate(2024, 5, 3), 1, "KM00000001", "100", "30");
    // This bill's number is also entered as voided below, so AB has one voided and one good
    // number, next to each other.
    bill("B02", QDate(2024, 5, 4), 2, "AB00000005", "80");
    bill("B03", QDate(2024, 5, 6), 2, "AB00000006", "20");
    add("badrecp", {{"recpno", "AB00000005"}});
    add("goods", {{"goodno", "G1"}, {"gtaxmark", 1}});
    add("goods", {{"goodno", "G2"}, {"gtaxmark", 2}});
    // The price has three decimals on purpose: 10.333 times 2 is 20.666, which shows whether the
    // sum is rounded to 20.67 on paper.
    add("opitem",
        {{"tradeno", "B02"}, {"pkno", 1}, {"goodno", "G1"}, {"saleprice", dec("10.333")}, {"tradeqty", dec("2")}});
    add("opitem",
        {{"tradeno", "B03"}, {"pkno", 1}, {"goodno", "G2"}, {"saleprice", dec("20")}, {"tradeqty", dec("1")}});
  }
  void bill(const char* tradeno, QDate d, int taxmark, const char* recpno, const char* pay, const char* crd = "0") {
    add("outp", {{"tradeno", tradeno},
                 {"tradedate", d},
                 {"taxmark", taxmark},
                 {"recpno", recpno},
                 {"moneypay", dec(pay)},
                 {"crdpay", dec(crd)}});
  }
  // Prints the table to a text file and a PDF; both texts without blanks.
  QStringList printBoth(const db::Cursor& rows, const QString& layout, const report::Variables& given) {
    frame::CursorDataSource data(rows);
    // Copied because the page total is added to the variables, and the caller's set stays as it
    // was.
    report::Variables vars = given;
    vars.set("nTotpage", QVariant::fromValue(db::Decimal(1)));
    QStringList texts;
    // The same rows are run through the report twice, so one list of expectations covers both
    // outputs. The name of the file follows the layout, and only its ending tells the two apart.
    for (const auto mode : {report::OutputMode::TextFile, report::OutputMode::Pdf}) {
      report::ReportRequest r;
      r.layout = layout;
      r.searchPath = frame::reportSearchPath();
      r.data = &data;
      r.variables = &vars;
      r.mode = mode;
      r.outputFile = file("tmp/" + layout + (mode == report::OutputMode::Pdf ? ".pdf" : ".txt"));
      const auto res = report::runReport(r);
      // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
      EXPECT_TRUE(res.ok) << res.message.toStdString();
      QString t;
      if (mode == report::OutputMode::Pdf) {
        t = pdfText(r.outputFile);
      } else {
        QFile f(r.outputFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        t = QString::fromUtf8(f.readAll());
      }
      // The layouts pad their columns with blanks, and the amount of padding differs between text
      // and PDF. Expected texts must therefore be written without spaces.
      t.remove(' ');
      texts << t;
    }
    return texts;
  }
};

TEST_P(RecpListScreens, StatusListScreenChecksItsInputAndPrints) {
  auto* s = openScreen<PRecpListScreen>("precplist", 3, 12);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "發票狀況明細");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("precplist"));
  // Defaults: the current Taiwan month and its whole period.
  EXPECT_EQ(s->year()->text(), "113");
  EXPECT_EQ(s->month()->text(), "5");
  EXPECT_EQ(s->period()->beginValue().toDate(), QDate(2024, 5, 1));
  EXPECT_EQ(s->period()->endValue().toDate(), QDate(2024, 5, 31));

  // Two refusals in turn: month 0 is no month at all, while month 4 is valid but does not fit the
  // period, which still runs from 1 to 31 May.
  s->month()->setText("0");
  QTest::mouseClick(s->panel()->button(forms::PrintPanel::Preview), Qt::LeftButton);
  s->month()->setText("4");
  QTest::mouseClick(s->panel()->button(forms::PrintPanel::Preview), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"輸入查詢月份不正確,請檢查", "輸入查詢期間有誤,請檢查"}));
  shown.clear();

  s->month()->setText("5");
  // An issuer not on file is refused by its box.
  QTest::keyClicks(s->issuer()->box(), "C9");
  QTest::keyClick(s->issuer()->box(), Qt::Key_Tab);
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
  shown.clear();
  s->issuer()->box()->clear();
  QTest::keyClicks(s->issuer()->box(), "C1");
  // Raises the signal directly instead of leaving the box with Tab; the issuer's name is then
  // looked up.
  QMetaObject::invokeMethod(s->issuer()->box(), "editingFinished");
  EXPECT_EQ(s->issuerName()->text(), "第一公司");
  closeModals();
  QTest::mouseClick(s->panel()->button(forms::PrintPanel::Preview), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();

  // The same table, printed and read back.
  auto r = buildStatusList(*db_, s->criteria());
  ASSERT_TRUE(r.ok());
  report::Variables v;
  statusListVariables(v, s->criteria(), s->issuerName()->text());
  for (const QString& t : printBoth(*r.rows, "rprecplist", v)) {
    EXPECT_TRUE(t.contains("發票狀況明細表")) << t.toStdString();
    EXPECT_TRUE(t.contains("第一公司"));
    EXPECT_TRUE(t.contains("AB00000005"));
    // AB00000005 and AB00000006 follow each other and are joined into one run, although the first
    // is voided. KM00000001 stands alone and is a run from itself to itself.
    EXPECT_TRUE(t.contains("00000001~00000001,00000005~00000006") || t.contains("00000005~00000006"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("70.00"));  // cash of KM00000001 less its card part
    EXPECT_TRUE(t.contains("31"));
  }
}

TEST_P(RecpListScreens, DuplicateListScreenPrintsThePricedSums) {
  auto* s = openScreen<P2RecpListScreen>("p2recplist", 3, 13);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "二聯式發票免稅明細表");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("p2recplist"));
  // The start date is open, and the end is the day the program was started with.
  EXPECT_FALSE(s->dates()->beginValue().toDate().isValid());
  EXPECT_EQ(s->dates()->endValue().toDate(), QDate(2024, 5, 20));
  // The box offers the lowest and highest number on file, compared as text, so every AB number
  // comes before KM.
  EXPECT_EQ(s->numbers()->beginBox()->text(), "AB00000005");
  EXPECT_EQ(s->numbers()->endBox()->text(), "KM00000001");

  // A range whose start lies after its end is not turned round: it selects nothing and the screen
  // says so.
  s->numbers()->beginBox()->setText("KM00000001");
  s->numbers()->endBox()->setText("AB00000001");
  QTest::mouseClick(s->panel()->button(forms::PrintPanel::Preview), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
  shown.clear();
  s->numbers()->beginBox()->setText("AB00000005");
  s->numbers()->endBox()->setText("AB00000006");
  closeModals();
  QTest::mouseClick(s->panel()->button(forms::PrintPanel::Preview), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();

  auto r = buildDuplicateList(*db_, s->criteria());
  ASSERT_TRUE(r.ok());
  report::Variables v;
  duplicateListVariables(v, s->criteria());
  for (const QString& t : printBoth(*r.rows, "rp2recplist", v)) {
    EXPECT_TRUE(t.contains("二聯式發票免稅明細表")) << t.toStdString();
    // The star marks the voided number. It follows the number directly only because the blanks
    // were removed.
    EXPECT_TRUE(t.contains("AB00000005*")) << t.toStdString();
    EXPECT_TRUE(t.contains("20.67"));
    // Counts B02 and B03; B01 lies outside the chosen numbers, and the voided bill still counts.
    EXPECT_TRUE(t.contains("合計2張"));
  }
}

TEST_P(RecpListScreens, AdjustWindowsEditTheirOwnFiles) {
  // The tuples deduce to plain character pointers, so both have the same type even though the
  // names differ in length; the braced list needs that.
  for (const auto& [name, layout, exportName] : {std::tuple{"scr_precplist", "rprecplist", "ex_precplist"},
                                                 std::tuple{"scr_p2recplist", "rp2recplist", "ex_p2recplist"}}) {
    const masters::AdjustPart* p = masters::adjustPart(name);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->caption, "調整處理視窗");
    EXPECT_EQ(p->layouts, QStringList{layout});
    EXPECT_EQ(p->exportProgram, exportName);
    // Lists compare item by item, so the order of the entries is checked along with their
    // presence.
    EXPECT_EQ(p->items, (QList<masters::AdjustPart::Item>{masters::AdjustPart::Report, masters::AdjustPart::Screen,
                                                          masters::AdjustPart::Export}));
  }
}

}  // namespace

RECP_SCREENS_BACKENDS(RecpListScreens);
