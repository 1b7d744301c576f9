// Imports into a sales document: customer orders (what is left to ship, at the order price),
// quotations, purchase receipts (priced by the price rule), the safety-stock warning, data groups,
// the question before lines are replaced, and the export invoice read from dBASE tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "importfixture.h"
#include "platform/dbf/dbf.h"
#include "sales/dialogs/document/importpickers.h"
#include "sales/documents/imports.h"
#include "sales/documents/invoicetables.h"
#include "sales/documents/salesimports.h"
#include "schema/balances.h"

namespace sp::sales {
namespace {

using test::dec;
using test::u8;
namespace st = frame::setting;

// Shared by the order, quotation, receipt and invoice tests. It seeds customers and goods whose
// rates, prices and costs differ, so that an expected number shows which source the import used.
class Imports : public test::SalesDocFixture {
 protected:
  void SetUp() override {
    SalesDocFixture::SetUp();
    if (HasFatalFailure()) return;
    put("ctm", {{"ctmno", "C1"},
                {"ctmname", u8("甲公司")},
                {"debtday", "25"},
                {"addresss", u8("台北市信義路")},
                {"salesno", "S9"},
                {"tel1", "02-1234"}});
    // C90 and C0 separate a real customer rate from a rate of zero, which the price rule treats as
    // 100.
    put("ctm", {{"ctmno", "C90"}, {"discrate", "90"}});
    put("ctm", {{"ctmno", "C0"}, {"discrate", "0"}});
    // Standard cost 300 and cost 310 differ on purpose: CostRules tells from the result which of
    // the two was taken.
    put("goods", {{"goodno", "G1"}, {"scost", "300"}, {"cost", "310"}, {"quantity", "100"}, {"listprice", "60"}});
    put("goods", {{"goodno", "G3"}, {"scost", "30"}, {"quantity", "100"}, {"cobmk", 1}});
    // G200 has a goods rate of 0 and no cost value, which the price and cost tables below rely on
    // for their zero cases.
    put("goods", {{"goodno", "G200"}, {"listprice", "200"}, {"discrate", "0"}, {"scost", "60"}, {"quantity", "100"}});
  }
  // The settings are read on each call, so a test has to change a setting before it calls this.
  SalesImports imports() {
    return SalesImports(db(), *header_, *lines_, ImportSettings::read(), MoneyLookups::fromWorkspace(form_->ws()));
  }
  // Writes only the order line, not the salc header; a test that checks header values has to add
  // that row itself. What is left to ship is ordered less shipped.
  void order(const char* salcno, const char* goodno, const char* ordered, const char* shipped, const char* price,
             const char* dtgno = "") {
    put("sitem", {{"salcno", salcno},
                  {"ctmno", "C1"},
                  {"goodno", goodno},
                  {"tradeqty", ordered},
                  {"shipqty", shipped},
                  {"saleprice", price},
                  {"shipdate", QDate(2024, 6, 1)},
                  {"rem", "r"},
                  {"gnote15", "n15"},
                  {"dtgno", dtgno}});
  }
  // Reads the current row, so position lines_ with first() or next() before calling this or
  // lineNum.
  QString lineText(const char* field) { return lines_->text(QLatin1String(field)).trimmed(); }
  db::Decimal lineNum(const char* field) { return lines_->num(QLatin1String(field)); }
};

TEST_P(Imports, OrderTakesWhatIsLeftToShipAtTheOrderPrice) {
  // The order's sales person and address differ from those of customer C1 (S9 and the Taipei
  // address), so the checks below show that the order's own values win.
  put("salc", {{"salcno", "S1"},
               {"ctmno", "C1"},
               {"curtype", "USD"},
               {"exrate", "30"},
               {"payment", u8("月結30天")},
               {"rem", u8("急件")},
               {"salesno", "S1"},
               {"addresss", u8("新竹市")},
               {"deptno", "01"},
               {"taxmark", "2"},
               {"udfkey1", "K1"},
               {"udfkey2", "K2"}});
  order("S1", "G1", "10", "4", "55");
  order("S1", "G2", "5", "5", "9");  // shipped in full: not imported
  order("S1", "G3", "3", "0", "10");
  // Line keys continue from the header's counter: with 7 here the two imported lines get 8 and 9,
  // and the counter ends at 9.
  header_->setValue(QStringLiteral("imaxno"), 7);

  const ImportResult r = imports().importDocument(ImportKind::Order, QStringLiteral("S1"));
  EXPECT_TRUE(r.imported);
  EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
  EXPECT_TRUE(r.warnings.isEmpty());
  // G1 has 10 ordered and 4 shipped, which leaves 6; G3 has shipped nothing and comes in with all
  // 3.
  EXPECT_EQ(lineTexts(), (QStringList{"G1 6@55", "G3 3@10"}));
  ASSERT_TRUE(lines_->first());
  EXPECT_EQ(lineText("salcno"), "S1");
  EXPECT_EQ(lines_->date(QStringLiteral("shipdate")), QDate(2024, 6, 1));
  EXPECT_EQ(lineText("gnote15"), "n15");
  EXPECT_EQ(lineNum("line_no"), dec("1"));
  EXPECT_EQ(lines_->integer(QStringLiteral("pkno")), 8);
  // The standard cost 300 divided by the exchange rate 30 gives 10.
  EXPECT_EQ(lineNum("cost"), dec("10"));  // the standard cost in the order's currency
  ASSERT_TRUE(lines_->next());
  EXPECT_EQ(lineNum("line_no"), dec("2"));
  EXPECT_EQ(lines_->integer(QStringLiteral("pkno")), 9);
  EXPECT_EQ(header_->integer(QStringLiteral("imaxno")), 9);

  EXPECT_EQ(h("curtype"), "USD");
  EXPECT_EQ(hn("exrate"), dec("30"));
  EXPECT_EQ(h("salesno"), "S1");
  EXPECT_EQ(h("addresss"), u8("新竹市"));
  EXPECT_EQ(h("deptno"), "01");
  // The short remark joins payment terms and order remark with two blanks, while rem takes the
  // order remark alone.
  EXPECT_EQ(h("remark"), u8("月結30天  急件"));
  EXPECT_EQ(h("rem"), u8("急件"));
  EXPECT_EQ(hn("taxmark"), dec("2"));
  EXPECT_EQ(h("udfkey2"), "K2");
  EXPECT_EQ(h("ctmno"), "C1");
  // The expected month comes from the customer's closing day, 25, which the import has to fetch
  // from ctm, as the order row does not carry it.
  EXPECT_EQ(h("monthsec"), schema::monthsec(QDate(2024, 5, 20), 25, st::republicYears()));
  // 6 at 55 is 330 and 3 at 10 is 30, together 360.
  EXPECT_EQ(hn("amount"), dec("360"));
  EXPECT_TRUE(r.customerFound);
  EXPECT_EQ(r.customer.ctmname, u8("甲公司"));
  EXPECT_TRUE(r.customer.addressTip.startsWith(u8("#1台北市")));
}

TEST_P(Imports, SourcesWithoutLinesLeaveTheDocumentAsItWas) {
  // All five are shipped, so the order has a line but nothing to import, and must behave just like
  // the unknown number NOSUCH.
  order("S2", "G1", "5", "5", "9");
  // A quotation with a header but no lines. Its USD must not reach the document, which shows that
  // the header is left alone until there are lines to import.
  put("quot", {{"quotno", "Q9"}, {"curtype", "USD"}});
  addLine("G3", "2", "7");
  struct Case {
    ImportKind kind;
    const char* number;
    const char* message;
  } cases[] = {{ImportKind::Order, "S2", "S 此訂單無資料"},
               {ImportKind::Order, "NOSUCH", "S 此訂單無資料"},
               {ImportKind::Quotation, "Q9", "S 此報價無資料"},
               {ImportKind::Receipt, "R9", "S 此進貨無資料"}};
  for (const Case& c : cases) {
    const ImportResult r = imports().importDocument(c.kind, QLatin1String(c.number));
    // Besides the flag, the old line and the currency are checked, so a partial change would be
    // noticed too.
    EXPECT_FALSE(r.changed) << c.number;
    EXPECT_EQ(r.message, u8(c.message)) << c.number;
    EXPECT_EQ(lineTexts(), QStringList{"G3 2@7"}) << c.number;
    EXPECT_EQ(h("curtype"), "NTD") << c.number;
  }
}

TEST_P(Imports, QuotationTakesFullQuantitiesAndTheCustomerOfItsFirstLine) {
  // The header names C90 but the lines name C1, which makes it visible where the customer is taken
  // from.
  put("quot", {{"quotno", "Q1"},
               {"ctmno", "C90"},
               {"curtype", "NTD"},
               {"exrate", "1"},
               {"payment", u8("現金")},
               {"rem", ""},
               {"salesno", "S7"}});
  // The remark of 50 characters is longer than the 40 the sales line keeps.
  put("qitem", {{"quotno", "Q1"},
                {"ctmno", "C1"},
                {"goodno", "G1"},
                {"tradeqty", "4"},
                {"saleprice", "12"},
                {"rem", QString(50, QLatin1Char('x'))},
                {"pkno", 1}});
  put("qitem",
      {{"quotno", "Q1"}, {"ctmno", "C1"}, {"goodno", "G3"}, {"tradeqty", "1"}, {"saleprice", "8"}, {"pkno", 2}});
  header_->setValue(QStringLiteral("rem"), QVariant(u8("原備註")));
  header_->setValue(QStringLiteral("deptno"), QVariant(QStringLiteral("09")));
  // importDocument replaces existing lines without a question, so this line must be gone
  // afterwards; asking is left to the import button's function.
  addLine("G200", "1", "1");

  const ImportResult r = imports().importDocument(ImportKind::Quotation, QStringLiteral("Q1"));
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(lineTexts(), (QStringList{"G1 4@12", "G3 1@8"}));
  ASSERT_TRUE(lines_->first());
  // A quotation is not a customer order, so the line's order number stays blank.
  EXPECT_EQ(lineText("salcno"), "");
  EXPECT_EQ(lineText("rem"), QString(40, QLatin1Char('x')));
  EXPECT_EQ(h("ctmno"), "C1");  // from the first line, not the quotation's header
  EXPECT_EQ(h("salesno"), "S7");
  // With an empty quotation remark the short remark is the payment terms alone, without the two
  // separating blanks.
  EXPECT_EQ(h("remark"), u8("現金"));
  EXPECT_EQ(h("rem"), u8("原備註"));             // an empty long remark leaves it
  EXPECT_EQ(h("deptno"), "09");                  // a quotation names no department
  EXPECT_EQ(h("addresss"), u8("台北市信義路"));  // the blank delivery address from the customer
  // 4 at 12 is 48, and with 1 at 8 that makes 56.
  EXPECT_EQ(hn("amount"), dec("56"));
}

TEST_P(Imports, ReceiptLinesArePricedByThePriceRule) {
  put("inp", {{"tradeno", "R1"}, {"curtype", "NTD"}, {"exrate", "1"}, {"deptno", "03"}, {"rem", u8("進貨")}});
  // The receipt's own price of 33 appears in no expected result: the import takes goods and
  // quantity from here and prices the line anew.
  put("ipitem", {{"tradeno", "R1"}, {"goodno", "G200"}, {"tradeqty", "2"}, {"saleprice", "33"}});
  // Only C90 has a customer price, so rule 7 gives 177 for it and falls back to the list price 200
  // for C0.
  put("cgitem", {{"ctmno", "C90"}, {"goodno", "G200"}, {"saleprice", "177"}});
  // An earlier sale to C0 only. Rule 1 therefore gives 150 for C0 and 0 for C90; there is no
  // fallback to the list price as in rule 7.
  put("opitem", {{"tradeno", "OLD"},
                 {"ctmno", "C0"},
                 {"goodno", "G200"},
                 {"tradedate", QDate(2024, 1, 1)},
                 {"saleprice", "150"}});
  struct Case {
    const char* what;
    const char* rule;
    const char* ctmno;
    // The expected line values: selling price, price before discount and rate. Rule 2 for C90
    // gives 200 x 90% = 180, with 200 and 90 beside it.
    const char *price, *price2, *rate;
  } cases[] = {
      {"customer rate 90 on 200", "2", "C90", "180", "200", "90"},
      {"customer rate 0 counts as 100", "2", "C0", "200", "200", "100"},
      {"goods rate 0 counts as 100", "3", "C90", "200", "200", "100"},
      {"document rate", "4", "C90", "100", "200", "50"},
      {"standard price", "0", "C90", "200", "0", "0"},
      {"no earlier sale gives 0", "1", "C90", "0", "0", "0"},
      {"the customer's last price", "1", "C0", "150", "0", "0"},
      {"customer price", "7", "C90", "177", "177", "0"},
      {"no customer price: the standard price", "7", "C0", "200", "200", "0"},
      {"any other rule leaves 0", "9", "C90", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    test::setSetting(st::pricerule, QLatin1String(c.rule));
    // The receipt does not supply a sales customer, so the price rule works with the one already
    // in the header; it must be set before the import.
    header_->setValue(QStringLiteral("ctmno"), QVariant(QLatin1String(c.ctmno)));
    // Only rule 4 uses the document's rate: 200 x 50% = 100. It is set for each case, so the other
    // rows also prove that their rules ignore it.
    header_->setValue(QStringLiteral("discrate"), dec("50"));
    const ImportResult r = imports().importDocument(ImportKind::Receipt, QStringLiteral("R1"));
    ASSERT_TRUE(r.imported) << c.what;
    ASSERT_TRUE(lines_->first());
    EXPECT_EQ(lineNum("tradeqty"), dec("2")) << c.what;
    EXPECT_EQ(lineNum("saleprice"), dec(c.price)) << c.what;
    EXPECT_EQ(lineNum("saleprice2"), dec(c.price2)) << c.what;
    EXPECT_EQ(lineNum("discrate"), dec(c.rate)) << c.what;
    // The quantity is 2 and the amount is twice the price in each case, so the line from the
    // previous round has been replaced and not added to.
    EXPECT_EQ(hn("amount"), dec(c.price) * dec("2")) << c.what;
    EXPECT_EQ(h("ctmno"), QLatin1String(c.ctmno)) << c.what;  // a receipt keeps the customer
    EXPECT_EQ(h("deptno"), "03");
    EXPECT_EQ(h("rem"), u8("進貨"));
  }
}

TEST_P(Imports, CostRules) {
  // At rate 2, amounts in the base currency are halved on the document.
  put("inp", {{"tradeno", "R2"}, {"curtype", "USD"}, {"exrate", "2"}});
  put("ipitem", {{"tradeno", "R2"}, {"goodno", "G200"}, {"tradeqty", "1"}});
  put("ipitem", {{"tradeno", "R2"}, {"goodno", "G1"}, {"tradeqty", "1"}});
  // A purchase bought for this receipt's number, at 40 in a currency of rate 1.
  put("pitem", {{"pono", "P1"},
                {"salcno", "R2"},
                {"goodno", "G1"},
                {"saleprice", "40"},
                {"exrate", "1"},
                {"datadate", QDate(2024, 5, 1)}});
  struct Case {
    const char* rule;
    const char *g200, *g1;
  } cases[] = {{"0", "30", "150"}, {"1", "0", "155"}, {"2", "30", "20"}};
  // Rule 0 takes the standard cost: 60 / 2 = 30 and 300 / 2 = 150. Rule 1 takes cost: none for
  // G200 gives 0, and 310 / 2 = 155. Rule 2 takes the purchase price: 40 x 1 / 2 = 20 for G1,
  // while G200 has no purchase and falls back to its standard cost, 30.
  for (const Case& c : cases) {
    test::setSetting(st::costrule, QLatin1String(c.rule));
    ASSERT_TRUE(imports().importDocument(ImportKind::Receipt, QStringLiteral("R2")).imported);
    ASSERT_TRUE(lines_->first());
    EXPECT_EQ(lineNum("cost"), dec(c.g200)) << c.rule;
    ASSERT_TRUE(lines_->next());
    EXPECT_EQ(lineNum("cost"), dec(c.g1)) << c.rule;
  }
}

TEST_P(Imports, StockBelowSafetyStockWarnsAndTheLineStays) {
  // Stock 5 is above the safety stock 3, but taking off the 4 to be shipped leaves 1, so the
  // warning has to count the new line.
  put("goods", {{"goodno", "GS"}, {"quantity", "5"}, {"safeqty", "3"}});
  order("S5", "GS", "4", "0", "1");
  order("S5", "GX", "1", "0", "1");  // not in the goods master: stock 0, safety stock 0
  // G1 has 100 in stock and no safety stock; 99 remain, so this line gives no warning. GX does,
  // because 0 less 1 falls below 0.
  order("S5", "G1", "1", "0", "1");
  ImportResult r = imports().importDocument(ImportKind::Order, QStringLiteral("S5"));
  EXPECT_EQ(lineTexts(), (QStringList{"GS 4@1", "GX 1@1", "G1 1@1"}));
  // The numbers in the message are padded on the left to 14 characters. They show the stock before
  // this document, 5 and not 1.
  const QString five = QStringLiteral("5").rightJustified(14), three = QStringLiteral("3").rightJustified(14),
                zero = QStringLiteral("0").rightJustified(14);
  EXPECT_EQ(r.warnings, (QStringList{u8("S目前庫存:") + five + u8("\n\n低於安全庫存:") + three,
                                     u8("S目前庫存:") + zero + u8("\n\n低於安全庫存:") + zero}));
  // The setting only silences the warnings; the same order is imported again with the same
  // shortages.
  test::setSetting(st::nosafewarn, QStringLiteral("1"));
  r = imports().importDocument(ImportKind::Order, QStringLiteral("S5"));
  EXPECT_TRUE(r.warnings.isEmpty());
}

TEST_P(Imports, OrderLinesOfOtherDataGroupsAreLeftOut) {
  order("S6", "G1", "1", "0", "1", "A");
  order("S6", "G3", "1", "0", "1", "B");
  // With the mark set, only lines whose group is in the list come in: A is kept and B is dropped
  // without a message being checked here.
  frame::globals().xdtgmark = 1;
  frame::globals().xdtglist = QStringLiteral("A");
  imports().importDocument(ImportKind::Order, QStringLiteral("S6"));
  EXPECT_EQ(lineTexts(), QStringList{"G1 1@1"});
}

TEST_P(Imports, ComboMarksFollowTheGoodsWhenCombosAreOn) {
  // The order line carries no combo mark; the 1 expected below can only come from the goods row of
  // G3.
  order("S7", "G3", "1", "0", "1");
  test::setSetting(st::comboon, QStringLiteral("1"));
  imports().importDocument(ImportKind::Order, QStringLiteral("S7"));
  ASSERT_TRUE(lines_->first());
  EXPECT_EQ(lineNum("cobmk"), dec("1"));
}

// The import button: salcref answers, the question comes before lines are replaced.
TEST_P(Imports, ButtonAsksBeforeReplacingLines) {
  registerImportPickers();
  put("salc", {{"salcno", "S1"}, {"ctmno", "C1"}});
  order("S1", "G1", "10", "4", "55");
  addLine("G3", "2", "7");
  // A queued step is used up by one window, so the steps have to be queued again before each run
  // of the button.
  auto chooseOrder = [this] {
    driveModals({on("salcref", [](QWidget* m) {
      // The first edit box found is the order number's, as the cType of 1 below confirms.
      auto* box = m->findChild<QLineEdit*>();
      ASSERT_TRUE(box);
      box->setText(QStringLiteral("S1"));
      later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
    })});
  };
  chooseOrder();
  answers = {frame::kMsgNo};
  EXPECT_FALSE(runDocumentImport(form_.get()));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(lineTexts(), QStringList{"G3 2@7"});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.last(), u8("此銷貨單已有資料,是否刪除重新抓入"));
  // Answering No protects the lines only. The picker has already written its choice to the form by
  // the time the question is asked.
  EXPECT_EQ(form_->prop(QStringLiteral("cType")).toInt(), 1);
  EXPECT_EQ(form_->prop(QStringLiteral("cSalctemp")).toString(), QStringLiteral("S1        "));

  chooseOrder();
  answers = {frame::kMsgYes};
  EXPECT_TRUE(runDocumentImport(form_.get()));
  // After Yes the old G3 line is gone and the order's remaining quantity, 10 - 4 = 6, stands in
  // its place.
  EXPECT_EQ(lineTexts(), QStringList{"G1 6@55"});

  // Quit: nothing asked, nothing changed.
  driveModals({pressIn("salcref", "Command2")});
  shown.clear();
  EXPECT_FALSE(runDocumentImport(form_.get()));
  EXPECT_TRUE(shown.isEmpty());
  // Quitting also resets cType, which the previous run had left at 1.
  EXPECT_EQ(form_->prop(QStringLiteral("cType")).toInt(), 0);
  EXPECT_EQ(lineTexts(), QStringList{"G1 6@55"});
}

// ---- the export invoice

class InvoiceImport : public Imports {
 protected:
  // Writes two real dBASE tables to a folder of the test's own: three invoices with their header
  // values, and lines for only two of them.
  void SetUp() override {
    Imports::SetUp();
    if (HasFatalFailure()) return;
    folder_ = file(QStringLiteral("invo"));
    QDir().mkpath(folder_);
    // The setting holds a relative name while the files go to the full path, so these tests also
    // depend on invoiceFolderPath resolving one to the other.
    test::setSetting(st::invofolder, QStringLiteral("invo"));
    dbf::Table inv;
    inv.version = dbf::Version::Dbase3;
    inv.fields = {dbf::Field::text(QStringLiteral("INVONO"), 16), dbf::Field::ofType(QStringLiteral("DATADATE"), 'D'),
                  dbf::Field::text(QStringLiteral("CTMNO"), 10), dbf::Field::text(QStringLiteral("CURTYPE"), 3),
                  dbf::Field::number(QStringLiteral("EXRATE"), 10, 4)};
    // Appends one header row to inv; the values are positional and must match inv.fields.
    auto head = [&](const char* no, QDate d, const char* ctm, const char* cur, const char* rate) {
      dbf::Row r = inv.blankRow();
      r.values = {QString::fromLatin1(no), d, QString::fromLatin1(ctm), QString::fromLatin1(cur),
                  QVariant::fromValue(dec(rate))};
      inv.rows.append(r);
    };
    // The rows are out of number order, and C404 is missing from ctm: the first serves the sorting
    // test, the second the unknown-customer cases.
    head("INV0000002", QDate(2024, 5, 2), "C404", "JPY", "0.2");
    head("INV0000001-XYZ", QDate(2024, 5, 1), "C1", "USD", "31.5");
    head("INV0000003", QDate(2024, 5, 3), "C1", "EUR", "35");  // no lines
    QString err;
    // The header file has an upper-case name and the line file a lower-case one, so both spellings
    // must be found even where file names are case-sensitive.
    ASSERT_TRUE(dbf::write(QDir(folder_).filePath(QStringLiteral("INVOICE.DBF")), inv, &err)) << err.toStdString();

    dbf::Table items;
    items.version = dbf::Version::Dbase3;
    items.fields = {
        dbf::Field::text(QStringLiteral("INVONO"), 16),        dbf::Field::text(QStringLiteral("GOODNO"), 20),
        dbf::Field::number(QStringLiteral("LINE_NO"), 5, 1),   dbf::Field::ofType(QStringLiteral("SHIPDATE"), 'D'),
        dbf::Field::text(QStringLiteral("SALCNO"), 10),        dbf::Field::number(QStringLiteral("TRADEQTY"), 13, 3),
        dbf::Field::number(QStringLiteral("SALEPRICE"), 14, 4)};
    auto item = [&](const char* no, const char* goods, const char* line, const char* qty, const char* price) {
      dbf::Row r = items.blankRow();
      r.values = {
          QString::fromLatin1(no), QString::fromLatin1(goods),    QVariant::fromValue(dec(line)), QDate(2024, 7, 1),
          QStringLiteral("S1"),    QVariant::fromValue(dec(qty)), QVariant::fromValue(dec(price))};
      items.rows.append(r);
    };
    item("INV0000001-XYZ", "G3", "20", "3", "12.5");
    item("INV0000002", "G1", "1", "1", "1");
    item("INV0000001-XYZ", "G1", "10", "2", "10.25");
    ASSERT_TRUE(dbf::write(QDir(folder_).filePath(QStringLiteral("iitem.dbf")), items, &err)) << err.toStdString();
  }
  // Reads the folder setting on each call, so a test that changes the setting gets tables for the
  // new folder.
  InvoiceTables tables() const { return InvoiceTables(invoiceFolderPath(ImportSettings::read().invoiceFolder)); }
  QString folder_;
};

TEST_P(InvoiceImport, ReplacesTheLinesWithoutAskingAndKeepsTheirNumbers) {
  addLine("G200", "1", "1");
  header_->setValue(QStringLiteral("imaxno"), 4);
  header_->setValue(QStringLiteral("taxmark"), 3);
  // The ten-character number has to find the row stored as INV0000001-XYZ, and that row's lines as
  // well.
  const ImportResult r = imports().importInvoice(tables(), QStringLiteral("INV0000001"));
  EXPECT_TRUE(r.imported);
  EXPECT_TRUE(r.message.isEmpty()) << r.message.toStdString();
  EXPECT_EQ(lineTexts(), (QStringList{"G1 2@10.25", "G3 3@12.5"}));
  ASSERT_TRUE(lines_->first());
  // Unlike an order import, which numbers from 1, this one keeps the invoice's line numbers 10 and
  // 20. The keys still come from the document's counter: after 4 come 5 and 6.
  EXPECT_EQ(lineNum("line_no"), dec("10"));
  EXPECT_EQ(lines_->integer(QStringLiteral("pkno")), 5);
  EXPECT_EQ(lineText("salcno"), "S1");
  EXPECT_EQ(lines_->date(QStringLiteral("shipdate")), QDate(2024, 7, 1));
  EXPECT_EQ(lineNum("gamount"), dec("21"));  // 20.5 rounded away from zero
  // The quotient is about 9.52 and is rounded to 10.
  EXPECT_EQ(lineNum("cost"), dec("10"));     // 300 / 31.5
  ASSERT_TRUE(lines_->next());
  EXPECT_EQ(lineNum("line_no"), dec("20"));
  EXPECT_EQ(lines_->integer(QStringLiteral("pkno")), 6);
  EXPECT_EQ(lineNum("gamount"), dec("38"));  // 37.5
  EXPECT_EQ(header_->integer(QStringLiteral("imaxno")), 6);
  // The total adds the rounded line amounts, 21 + 38 = 59; adding first would give 20.5 + 37.5 =
  // 58.
  EXPECT_EQ(hn("amount"), dec("59"));
  EXPECT_EQ(h("curtype"), "USD");
  EXPECT_EQ(hn("exrate"), dec("31.5"));
  EXPECT_EQ(h("ctmno"), "C1");
  EXPECT_EQ(h("salesno"), "S9");  // the customer's sales person
  // The invoice table has no tax mark, so the document's own one stays.
  EXPECT_EQ(hn("taxmark"), dec("3"));
}

TEST_P(InvoiceImport, MissingFolderFileNumberOrLines) {
  addLine("G200", "1", "1");
  // An unknown number changes nothing and asks for the focus to return to the invoice field.
  ImportResult r = imports().importInvoice(tables(), QStringLiteral("INV0000009"));
  EXPECT_EQ(r.message, u8("S 無資料"));
  EXPECT_TRUE(r.focusInvoice);
  EXPECT_FALSE(r.changed);

  r = imports().importInvoice(tables(), QStringLiteral("INV0000003"));
  EXPECT_EQ(r.message, u8("S 此INVOICE明細無資料"));
  // This is the one outcome with changed set and imported not set: the header is written before
  // the lines are looked up. A caller that tests only imported would miss the changed header.
  EXPECT_TRUE(r.changed);
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(h("curtype"), "EUR");  // the header values stay
  EXPECT_EQ(lineTexts(), QStringList{"G200 1@1"});

  // A customer not in ctm: only the code changes.
  header_->setValue(QStringLiteral("salesno"), QVariant(QStringLiteral("KEEP")));
  r = imports().importInvoice(tables(), QStringLiteral("INV0000002"));
  EXPECT_TRUE(r.imported);
  EXPECT_FALSE(r.customerFound);
  EXPECT_EQ(h("ctmno"), "C404");
  EXPECT_EQ(h("salesno"), "KEEP");

  // A missing line file counts as an invoice without lines, so the user gets the ordinary message
  // and error stays empty.
  ASSERT_TRUE(QFile::remove(QDir(folder_).filePath(QStringLiteral("iitem.dbf"))));
  r = imports().importInvoice(tables(), QStringLiteral("INV0000001"));
  EXPECT_EQ(r.message, u8("S 此INVOICE明細無資料"));
  EXPECT_TRUE(r.error.isEmpty());

  test::setSetting(st::invofolder, QStringLiteral("nosuchfolder"));
  r = imports().importInvoice(tables(), QStringLiteral("INV0000001"));
  EXPECT_EQ(r.message, u8("S 無資料"));
  EXPECT_TRUE(r.error.isEmpty());
  QList<InvoiceListRow> rows;
  QString err;
  // A missing folder is a successful, empty list. The return value is false only when something
  // could not be read.
  EXPECT_TRUE(tables().list(db(), &rows, &err));
  EXPECT_TRUE(rows.isEmpty());
}

TEST_P(InvoiceImport, ListInNumberOrderWithCustomerNames) {
  QList<InvoiceListRow> rows;
  QString err;
  ASSERT_TRUE(tables().list(db(), &rows, &err)) << err.toStdString();
  // All three invoices are listed, including INV0000003, which has no lines.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].invono, "INV0000001-XYZ");
  EXPECT_EQ(rows[0].ctmname, u8("甲公司"));
  EXPECT_EQ(rows[0].datadate, QDate(2024, 5, 1));
  EXPECT_EQ(rows[1].invono, "INV0000002");
  // C404 is not in ctm: the row stays in the list with a blank name.
  EXPECT_EQ(rows[1].ctmname, "");
  EXPECT_EQ(rows[2].invono, "INV0000003");

  // A damaged file is an error, not an empty list.
  QFile f(QDir(folder_).filePath(QStringLiteral("INVOICE.DBF")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The content starts with the dBASE III version byte but is eight bytes long, far short of a
  // full table header, so reading it has to fail.
  f.write("\x03garbage");
  f.close();
  EXPECT_FALSE(tables().list(db(), &rows, &err));
  EXPECT_FALSE(err.isEmpty());
}

TEST_P(InvoiceImport, ButtonImportsTheNumberInTheField) {
  registerImportPickers();
  header_->setValue(QStringLiteral("invono"), QVariant(QStringLiteral("INV0000009")));
  EXPECT_FALSE(runInvoiceImport(form_.get()));
  // The import's own message starts with "S ", as the tests above show; the text the user sees
  // comes without it.
  EXPECT_EQ(shown, QStringList{u8("無資料")});
  header_->setValue(QStringLiteral("invono"), QVariant(QStringLiteral("INV0000001")));
  // A number in the field is used as it stands, so no list window opens and no step is queued.
  EXPECT_TRUE(runInvoiceImport(form_.get()));
  EXPECT_EQ(lineTexts(), (QStringList{"G1 2@10.25", "G3 3@12.5"}));
  // A blank field offers the list first.
  header_->setValue(QStringLiteral("invono"), QVariant(QString()));
  driveModals({on("lookinvo", [](QWidget* m) {
    auto* g = m->findChild<forms::PickGrid*>();
    ASSERT_TRUE(g);
    // Row 1 is the second invoice in sorted order. Choosing it, and not the preselected first row,
    // shows that the selection is what gets imported.
    g->grid()->setCurrentIndex(g->model()->index(1, 0));  // INV0000002
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  EXPECT_TRUE(runInvoiceImport(form_.get()));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(h("invono"), "INV0000002");
  EXPECT_EQ(lineTexts(), QStringList{"G1 1@1"});
  // Outside adding and editing nothing happens.
  form_->setCondFlag(forms::EditState::Browse);
  // The field still holds INV0000002, which has just been imported successfully, so the refusal
  // can only come from the browse state.
  EXPECT_FALSE(runInvoiceImport(form_.get()));
}

TEST_P(Imports, UsedUpLineKeysChangeNothing) {
  order("S8", "G1", "2", "0", "1");
  order("S8", "G3", "2", "0", "1");
  addLine("G200", "1", "1");
  // Two lines would need the keys 99999 and 100000. The first still has five digits but the second
  // does not, so the import must refuse as a whole and not bring in one line.
  header_->setValue(QStringLiteral("imaxno"), 99998);
  const ImportResult r = imports().importDocument(ImportKind::Order, QStringLiteral("S8"));
  EXPECT_FALSE(r.changed);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(lineTexts(), QStringList{"G200 1@1"});
  // The counter stays where it was, so a refused import uses up no keys.
  EXPECT_EQ(header_->integer(QStringLiteral("imaxno")), 99998);
}

INSTANTIATE_TEST_SUITE_P(Backends, Imports, ::testing::ValuesIn(test::backends()), test::backendParam);
// A derived fixture is a suite of its own and does not inherit the instantiation of Imports.
INSTANTIATE_TEST_SUITE_P(Backends, InvoiceImport, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
}  // namespace sp::sales
