// The barcode panel: scans counted onto the goods' line or added, composite price codes, batch
// numbers, the panel's own price rule, the quantity correction and the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "forms/framework/search/pickers.h"
#include "importfixture.h"
#include "sales/dialogs/document/importpickers.h"
#include "sales/dialogs/goods/barcodewindow.h"
#include "sales/documents/barcodepanel.h"
#include "support/fitcheck.h"

namespace sp::sales {
namespace {

using test::dec;
using test::u8;
namespace st = frame::setting;

class Barcode : public test::SalesDocFixture {
 protected:
  void SetUp() override {
    SalesDocFixture::SetUp();
    if (HasFatalFailure()) return;
    put("ctm", {{"ctmno", "C1"}, {"discrate", "90"}});
    put("ctm", {{"ctmno", "C0"}, {"discrate", "0"}});
    put("ctm", {{"ctmno", "CTAX"}, {"tax3in", "1"}});
    put("goods", {{"goodno", "A"}, {"listprice", "50"}, {"gbarcode", "4710001"}, {"scost", "20"}, {"cost", "25"}});
    put("goods", {{"goodno", "B"}, {"listprice", "30"}});
    put("goods", {{"goodno", "D"}, {"kindno", u8("折扣品")}, {"listprice", "-50"}});
    put("goods", {{"goodno", "G105"}, {"listprice", "105"}});
    put("goods", {{"goodno", "G200"}, {"listprice", "200"}, {"discrate", "80"}});
    put("cgitem", {{"ctmno", "C1"}, {"goodno", "G200"}, {"saleprice", "150"}, {"edate", QDate(2024, 1, 1)}});
    put("cgitem", {{"ctmno", "C1"}, {"goodno", "B"}, {"saleprice", "25"}});
    setCustomer("C1");
    test::setSetting(st::batchscanqty, QStringLiteral("0"));
  }
  void setCustomer(const char* c) { header_->setValue(QStringLiteral("ctmno"), QVariant(QLatin1String(c))); }
  BarcodePanel panel() {
    return BarcodePanel(db(), *header_, *lines_, BarcodeSettings::read(), MoneyLookups::fromWorkspace(form_->ws()));
  }
  void clearLines() {
    while (lines_->first()) lines_->remove();
  }
};

TEST_P(Barcode, ScansCountOntoTheLineOfTheirGoods) {
  BarcodePanel p = panel();
  EXPECT_EQ(p.scan(QStringLiteral("A")).outcome, ScanResult::Outcome::Added);
  EXPECT_EQ(p.scan(QStringLiteral("A")).outcome, ScanResult::Outcome::Counted);
  EXPECT_EQ(lineTexts(), QStringList{"A 2@50"});
  EXPECT_EQ(p.scan(QStringLiteral("B")).outcome, ScanResult::Outcome::Added);
  EXPECT_EQ(p.scan(QStringLiteral("4710001")).outcome, ScanResult::Outcome::Counted);  // A's barcode
  EXPECT_EQ(lineTexts(), (QStringList{"A 3@50", "B 1@30"}));
}

TEST_P(Barcode, NewLinesTakeKeysNumbersCostAndTheSubtotal) {
  header_->setValue(QStringLiteral("imaxno"), 4);
  header_->setValue(QStringLiteral("exrate"), dec("2"));
  addLine("B", "1", "30");
  lines_->setValue(QStringLiteral("line_no"), dec("3"));
  BarcodePanel p = panel();
  const ScanResult r = p.scan(QStringLiteral("A"));
  EXPECT_EQ(r.goodno, "A");
  EXPECT_EQ(p.lastGoodno(), "A");
  EXPECT_EQ(lines_->text(QStringLiteral("goodno")), "A");  // left on the line written
  EXPECT_EQ(lines_->integer(QStringLiteral("pkno")), 5);
  EXPECT_EQ(lines_->num(QStringLiteral("line_no")), dec("4"));
  EXPECT_EQ(lines_->num(QStringLiteral("cost")), dec("10"));  // scost 20 at rate 2
  EXPECT_EQ(lines_->num(QStringLiteral("saleprice2")), dec("50"));
  EXPECT_EQ(lines_->num(QStringLiteral("discrate")), dec("100"));
  EXPECT_EQ(header_->integer(QStringLiteral("imaxno")), 5);
  EXPECT_EQ(hn("amount"), dec("80"));
  test::setSetting(st::costrule, QStringLiteral("1"));
  panel().scan(QStringLiteral("G105"));
  EXPECT_EQ(lines_->num(QStringLiteral("cost")), dec("0"));
  EXPECT_EQ(lines_->num(QStringLiteral("line_no")), dec("5"));
}

TEST_P(Barcode, ASameScanAfterAnotherGoodsStillCountsOntoItsLine) {
  BarcodePanel p = panel();
  for (const char* code : {"A", "B", "A"}) p.scan(QLatin1String(code));
  EXPECT_EQ(lineTexts(), (QStringList{"A 2@50", "B 1@30"}));
}

TEST_P(Barcode, CompositeCodeTwiceGivesTwoLinesAtTheCodesPrice) {
  test::setSetting(st::combarcode, QStringLiteral("1"));
  test::setSetting(st::cbgoodpos, QStringLiteral("01"));
  test::setSetting(st::cbgoodlen, QStringLiteral("07"));
  test::setSetting(st::cbpricepos, QStringLiteral("08"));
  test::setSetting(st::cbpricelen, QStringLiteral("05"));
  test::setSetting(st::cbrempos, QStringLiteral("13"));
  test::setSetting(st::cbremlen, QStringLiteral("03"));
  BarcodePanel p = panel();
  p.scan(QStringLiteral("471000100123RMK"));
  p.scan(QStringLiteral("471000100123RMK"));
  EXPECT_EQ(lineTexts(), (QStringList{"A 1@123", "A 1@123"}));
  ASSERT_TRUE(lines_->last());
  EXPECT_EQ(lines_->text(QStringLiteral("rem")), "RMK");
  // A plain code still finds its goods, priced by the rule.
  p.scan(QStringLiteral("B"));
  EXPECT_EQ(lineTexts().last(), "B 1@30");
}

TEST_P(Barcode, BatchScanTakesTheBatchsLargestStock) {
  test::setSetting(st::batchscan, QStringLiteral("1"));
  test::setSetting(st::batchscanqty, QStringLiteral("1"));
  put("bgoods", {{"lotno", "L12"}, {"goodno", "A"}, {"stno", "W2"}, {"quantity", "5"}});
  put("bgoods", {{"lotno", "L12"}, {"goodno", "A"}, {"stno", "W1"}, {"quantity", "12"}});
  const QString longLot = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");  // 30 characters
  put("bgoods", {{"lotno", longLot}, {"goodno", "B"}, {"stno", "W1"}, {"quantity", "3"}});
  BarcodePanel p = panel();
  ScanResult r = p.scan(QStringLiteral("L12"));
  EXPECT_EQ(r.lotno, "L12");
  p.scan(QStringLiteral("L12"));
  EXPECT_EQ(lineTexts(), QStringList{"A 12@50"});
  ASSERT_TRUE(lines_->first());
  EXPECT_EQ(lines_->text(QStringLiteral("lotno")), "L12");
  // A scan longer than 25 characters is a batch number to 30.
  r = p.scan(longLot + QStringLiteral("99"));
  EXPECT_EQ(r.goodno, "B");
  EXPECT_EQ(lineTexts(), (QStringList{"A 12@50", "B 3@30"}));
  // A scan naming no batch counts one onto the goods' line, never wiping its quantity.
  p.scan(QStringLiteral("A"));
  EXPECT_EQ(lineTexts(), (QStringList{"A 13@50", "B 3@30"}));
}

TEST_P(Barcode, PriceRuleCases) {
  struct Case {
    const char* what;
    const char* rule;
    const char* ctmno;
    const char* goodno;
    const char *price, *price2, *rate;
  } cases[] = {
      {"level price", "0", "C1", "G200", "200", "200", "100"},
      {"tax-included customer, 105 at 0 decimals", "0", "CTAX", "G105", "100", "100", "100"},
      {"discount goods whatever the rule", "2", "C1", "D", "-50", "-50", "100"},
      {"customer rate 90 on 200", "2", "C1", "G200", "180", "200", "90"},
      {"customer rate 0 counts as 100", "2", "C0", "G200", "200", "200", "100"},
      {"goods rate 80", "3", "C1", "G200", "160", "200", "80"},
      {"document rate 50", "4", "C1", "G200", "100", "200", "50"},
      {"no earlier sale: listprice", "1", "C1", "G200", "200", "200", "100"},
      {"expired customer price: listprice", "7", "C1", "G200", "200", "200", "100"},
      {"customer price without end", "7", "C1", "B", "25", "30", "83.3333"},
      {"unknown rule: listprice", "8", "C1", "G200", "200", "200", "100"},
  };
  header_->setValue(QStringLiteral("discrate"), dec("50"));
  for (const Case& c : cases) {
    clearLines();
    test::setSetting(st::pricerule, QLatin1String(c.rule));
    setCustomer(c.ctmno);
    const ScanResult r = panel().scan(QLatin1String(c.goodno));
    ASSERT_EQ(r.outcome, ScanResult::Outcome::Added) << c.what;
    EXPECT_EQ(lines_->num(QStringLiteral("saleprice")), dec(c.price)) << c.what;
    EXPECT_EQ(lines_->num(QStringLiteral("saleprice2")), dec(c.price2)) << c.what;
    EXPECT_EQ(lines_->num(QStringLiteral("discrate")), dec(c.rate)) << c.what;
  }
}

TEST_P(Barcode, NoCustomerOrNoGoodsAddsNothing) {
  setCustomer("");
  ScanResult r = panel().scan(QStringLiteral("A"));
  EXPECT_EQ(r.outcome, ScanResult::Outcome::NoCustomer);
  EXPECT_EQ(r.message, u8("S 請先輸入客戶代號"));
  setCustomer("C1");
  r = panel().scan(QStringLiteral("NOSUCH"));
  EXPECT_EQ(r.outcome, ScanResult::Outcome::NoGoods);
  EXPECT_EQ(r.message, u8("S 無此貨品,請重新輸入"));
  EXPECT_EQ(panel().scan(QStringLiteral("   ")).outcome, ScanResult::Outcome::Blank);
  EXPECT_TRUE(lineTexts().isEmpty());
  // A text cut to 25 characters for the goods lookup.
  r = panel().scan(QStringLiteral("A") + QString(24, QLatin1Char(' ')) + QStringLiteral("XYZ"));
  EXPECT_EQ(r.outcome, ScanResult::Outcome::Added);
}

TEST_P(Barcode, QuantityCorrectionOfTheLastScan) {
  BarcodePanel p = panel();
  p.scan(QStringLiteral("A"));
  p.scan(QStringLiteral("B"));
  p.setLast(QStringLiteral("A"), QString());
  ASSERT_EQ(p.lastLineQuantity(), dec("1"));
  EXPECT_TRUE(p.correctQuantity(dec("5")));
  EXPECT_EQ(lineTexts(), (QStringList{"A 5@50", "B 1@30"}));
  EXPECT_EQ(hn("amount"), dec("280"));
  p.setLast(QStringLiteral("GONE"), QString());
  EXPECT_FALSE(p.lastLineQuantity());
  EXPECT_FALSE(p.correctQuantity(dec("9")));
  EXPECT_EQ(lineTexts(), (QStringList{"A 5@50", "B 1@30"}));
}

TEST_P(Barcode, WindowScansLineAfterLine) {
  registerImportPickers();
  driveModals({on("getbarcode", [](QWidget* m) {
    auto* w = static_cast<BarcodeWindow*>(m);
    sp::test::expectFitsSmallScreen(w, QStringLiteral("getbarcode"));
    for (const char* code : {"A", "B", "A"}) {
      w->codeBox()->setText(QLatin1String(code));
      w->scanTyped();
    }
    EXPECT_EQ(w->goodsBox()->text(), "A");
    EXPECT_TRUE(w->codeBox()->text().isEmpty());
    w->startCorrection();
    EXPECT_TRUE(w->qtyBox()->isEnabled());
    EXPECT_FALSE(w->codeBox()->isEnabled());
    EXPECT_EQ(w->qtyBox()->text(), "2");
    w->qtyBox()->setText(QStringLiteral("7"));
    w->finishCorrection();
    EXPECT_TRUE(w->codeBox()->isEnabled());
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command2")));
  })});
  forms::PickRequest req;
  req.caller = form_.get();
  const auto answer = forms::openPicker(QStringLiteral("getbarcode"), req);
  EXPECT_EQ(stepsLeft(), 0u);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->toInt(), 4);
  EXPECT_EQ(lineTexts(), (QStringList{"A 7@50", "B 1@30"}));

  // Without a customer the panel does not open.
  setCustomer("");
  shown.clear();
  forms::openPicker(QStringLiteral("getbarcode"), req);
  EXPECT_EQ(shown, QStringList{u8("請先輸入客戶代號")});
}

INSTANTIATE_TEST_SUITE_P(Backends, Barcode, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
}  // namespace sp::sales
