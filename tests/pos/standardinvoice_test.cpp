// The standard invoice: the checks before the save in their order, the layout by the issuer's
// print format, the values and the filled line table the layout gets from the stored bill, and
// a print through the report runtime with its page count.
#include <QFile>
#include <QPrinterInfo>

#include "invoice/invoicenumbers.h"
#include "platform/report/value.h"
#include "platform/text/literals.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/standardinvoice.h"
#include "pos_fixture.h"
#include "support/programstate.h"

using namespace sp;
using sp::pos::StandardInvoice;
using sp::pos::test::PosFixture;

namespace {

using sp::text::U;
db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }
QString v(const pos::InvoiceContent& c, const char* name) { return c.values.get(QLatin1String(name)).toString(); }

TEST(StandardInvoiceRules, LayoutsFillingAndCapitals) {
  // The second number is used with format 2: 12 gives 12 lines a page, while 0 falls back to 8.
  // Formats 0, 8, 9 and 11 have no layout, which shows as an empty name and, through valid(), as 0
  // lines.
  const struct {
    int recpform, preclineno;
    const char* layout;
    int lines;
  } layouts[] = {{1, 0, "rprecp1", 8},  {2, 0, "rprecpn", 8},  {2, 12, "rprecpn", 12},  {3, 0, "rprecpa", 8},
                 {4, 0, "rprecp6", 6},  {5, 0, "rprecpa6", 6}, {6, 0, "rpoutptax", 20}, {7, 0, "rprecp5", 5},
                 {10, 0, "rprecps", 8}, {0, 0, "", 0},         {8, 0, "", 0},           {9, 0, "", 0},
                 {11, 0, "", 0}};
  for (const auto& c : layouts) {
    const auto l = StandardInvoice::layoutFor(c.recpform, c.preclineno);
    EXPECT_EQ(l.name, QString::fromLatin1(c.layout)) << c.recpform;
    EXPECT_EQ(l.valid() ? l.linesPerPage : 0, c.lines) << c.recpform;
  }

  // The filler brings the table up to a whole number of pages: 9 lines on 8 a page need 16 - 9 = 7
  // rows, 21 on 20 need 40 - 21 = 19. An exactly full page or a bill without lines gets none.
  const struct {
    int lines, perPage, fill;
  } fills[] = {{9, 8, 7}, {8, 8, 0}, {0, 8, 0}, {1, 6, 5}, {21, 20, 19}, {16, 8, 0}};
  for (const auto& c : fills) EXPECT_EQ(StandardInvoice::fillRows(c.lines, c.perPage), c.fill) << c.lines;

  // There are eight places, so the leading 1 of 123456789 is dropped and 23456789 is left.
  EXPECT_EQ(StandardInvoice::singleCapitals(dec("123456789")).join(""), U("貳參肆伍陸柒捌玖"));
  // 12.6 rounds to 13 before the digits are taken, then zeros fill the places in front, giving
  // 00000013.
  EXPECT_EQ(StandardInvoice::singleCapitals(dec("12.6")).join(""), U("零零零零零零壹參"));
  EXPECT_EQ(StandardInvoice::singleCapitals(dec("0")).join(""), U("零零零零零零零零"));
  EXPECT_EQ(StandardInvoice::singleCapitals(dec("12.4")).size(), 8);
}

TEST(StandardInvoiceRules, PrinterOfItsOwnNeverTheReceiptPrinter) {
  const sp::test::ProgramState state;
  frame::setting::ReceiptPrinter receipt;
  receipt.name = "RECEIPT-1";
  receipt.copies = 1;
  // A receipt printer is set up first so that a fallback to it would show: the name expected next
  // is the system's default printer, not RECEIPT-1.
  frame::setting::putReceiptPrinter(1, receipt);
  EXPECT_EQ(StandardInvoice::printerFor("", pos::machineInvoicePrinter()), QPrinterInfo::defaultPrinterName());
  // The blanks around the name are there to be trimmed. The stored name replaces the system
  // default, and a name passed in wins over both.
  frame::globals().setVariable(StandardInvoice::kPrinterVariable, frame::StoredValue::ofText(" INVOICE-Q "));
  EXPECT_EQ(StandardInvoice::printerFor("", pos::machineInvoicePrinter()), "INVOICE-Q");
  EXPECT_EQ(StandardInvoice::printerFor("OTHER", pos::machineInvoicePrinter()), "OTHER");
}

class StdInvoice : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    // An ASSERT that fails in the base SetUp ends only that function, so without this test the
    // lines below would work on a fixture that is not ready.
    if (HasFatalFailure()) return;
    // check() is given no set number, so this setting has to agree with the 0001 that record()
    // writes.
    frame::setting::put(frame::setting::recpsetno, QStringLiteral("0001"));
    issuer(1, 1);
  }
  // The defaults are a usable record: two separate ranges of 1 to 100, nothing taken yet, valid
  // from month 05 to 06 of Taiwan year 113, which is May and June 2024. nowcount is the last
  // number taken, so 00000099 leaves one and 00000100 leaves none. With rfixmark 1 duplicate bills
  // draw on the triplicate range too.
  struct Rec {
    QString rphead3 = "KM", init3 = "00000001", final3 = "00000100", nowcount3;
    QString rphead2 = "AB", init2 = "00000001", final2 = "00000100", nowcount2;
    QString brecpmoth = "11305", erecpmoth = "11306";
    int rfixmark = 0;
  };
  void record(const Rec& r) {
    add("recpseq", {{"tradeno", "0001"},
                    {"titleno", "T1"},
                    {"rphead3", r.rphead3},
                    {"init3", r.init3},
                    {"final3", r.final3},
                    {"nowcount3", r.nowcount3},
                    {"rphead2", r.rphead2},
                    {"init2", r.init2},
                    {"final2", r.final2},
                    {"nowcount2", r.nowcount2},
                    {"brecpmoth", r.brecpmoth},
                    {"erecpmoth", r.erecpmoth},
                    {"rfixmark", r.rfixmark}});
  }
  // The table is emptied before the insert, so there is one issuer at a time and a test may call
  // this again to switch the check digit method or the print format.
  void issuer(int chkrpno, int recpform) {
    db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("GA", "company")));
    add("company", {{"titleno", "T1"}, {"chkrpno", chkrpno}, {"recpform", recpform}});
  }
  void clearRecords() { db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("TAX", "recpseq"))); }
  // A stored bill of `lines` lines of goods G1 (and a customer, salesman and customer order).
  void storeBill(const QString& recpno, int lines, bool withCustomer = true) {
    // The amount of 1200 and the tax of 60 make the total of 1260 that the value test expects.
    // Without a customer the bill names CX, for which no ctm row is added here.
    add("outp", {{"tradeno", "B001"},
                 {"tradedate", QDate(2024, 5, 20)},
                 {"recpno", recpno},
                 {"ctmno", withCustomer ? "C1" : "CX"},
                 {"salesno", "S1"},
                 {"taxmark", 1},
                 {"monthsec", "1305"},
                 {"amount", QVariant::fromValue(dec("1200"))},
                 {"tax", QVariant::fromValue(dec("60"))}});
    if (withCustomer) add("ctm", {{"ctmno", "C1"}, {"ctmname", U("好客商行")}, {"idno", "12345678"}});
    add("sales", {{"salesno", "S1"}, {"salesname", U("王小明")}});
    add("salc", {{"salcno", "O1"}, {"ctmpo", "PO-77"}});
    addGoods("G1", U("紅茶"), "30");
    for (int i = lines; i >= 1; --i)  // stored backwards: the table follows line order
      add("opitem", {{"tradeno", "B001"},
                     {"line_no", i},
                     {"goodno", "G1"},
                     {"salcno", "O1"},
                     {"pkno", i},
                     {"tradeqty", QVariant::fromValue(db::Decimal(i))}});
  }
  const QDate may{2024, 5, 20};
};

// Cases that break two rules at once fix the order of the checks: a used-up range in July 2024
// answers with the used-up message, and format 8 in July with the month message. So the range
// comes before the month, and the month before the layout.
TEST_P(StdInvoice, ChecksBeforeTheSaveInOrder) {
  const QString ok, set02 = invoice::kMsgSetupWrong02, set03 = invoice::kMsgSetupWrong03, used = invoice::kMsgUsedUp,
                    month = invoice::kMsgWrongMonth, layout = StandardInvoice::kMsgNoLayout;
  // A null change means that no number record is stored. taxmark is 1 for a triplicate bill, 2 for
  // a duplicate and 3 for a zero-rated one.
  const struct {
    const char* name;
    std::function<void(Rec&)> change;
    int taxmark;
    int recpform;
    QDate date;
    QString want;
    int numbers;
  } cases[] = {
      {"set up", [](Rec&) {}, 1, 1, may, ok, 1},
      {"no record", nullptr, 1, 1, may, set03, 1},
      {"separate ranges: a blank duplicate end", [](Rec& r) { r.final2 = ""; }, 1, 1, may, set03, 1},
      {"one range: blank first number", [](Rec& r) { r.rfixmark = 1, r.init3 = ""; }, 1, 1, may, set02, 1},
      {"one range: a duplicate bill takes from the triplicate range, duplicate not looked at",
       [](Rec& r) { r.rfixmark = 1, r.rphead2 = "", r.init2 = ""; }, 2, 1, may, ok, 1},
      {"separate ranges: a used-up duplicate range stops a triplicate bill", [](Rec& r) { r.nowcount2 = "00000100"; },
       1, 1, may, used, 1},
      {"zero-rated with separate ranges takes no number", [](Rec&) {}, 3, 1, may, ok, 0},
      {"zero-rated with one range takes a triplicate number", [](Rec& r) { r.rfixmark = 1; }, 3, 1, may, ok, 1},
      {"used up before the month", [](Rec& r) { r.nowcount3 = "00000100"; }, 1, 1, QDate(2024, 7, 1), used, 1},
      {"another month before the layout", [](Rec&) {}, 1, 8, QDate(2024, 7, 1), month, 1},
      {"second month", [](Rec&) {}, 1, 1, QDate(2024, 6, 30), ok, 1},
      {"format without a layout", [](Rec&) {}, 1, 9, may, layout, 1},
      {"format 11 without a layout", [](Rec&) {}, 2, 11, may, layout, 1},
  };
  for (const auto& c : cases) {
    // The record of the previous case has to go, or the case without a record would still find
    // one.
    clearRecords();
    Rec r;
    if (c.change) {
      c.change(r);
      record(r);
    }
    issuer(1, c.recpform);
    EXPECT_EQ(StandardInvoice::check(db(), c.taxmark, c.date), c.want) << c.name;
    if (c.change) {
      // The count depends on the record as well as on the tax kind: a zero-rated bill needs 0
      // numbers with separate ranges but 1 with a single range.
      EXPECT_EQ(StandardInvoice::numbersNeeded(db(), c.taxmark), c.numbers) << c.name;
    }
  }
}

TEST_P(StdInvoice, TheLastNumberOnAStoredBillIsRefusedBeforeTheSave) {
  Rec r;
  r.nowcount3 = "00000099";  // the record says one is left ...
  record(r);
  add("outp", {{"tradeno", "B000"}, {"recpno", "KM00000100"}});  // ... but a stored bill holds it
  // The number after 00000099 is 00000100, the last of the range, and bill B000 already carries it
  // as KM00000100. Nothing is left to give out, although the record alone would allow one more.
  EXPECT_EQ(StandardInvoice::check(db(), 1, may), U(invoice::kMsgUsedUp));
  EXPECT_EQ(StandardInvoice::check(db(), 2, may), QString());  // the duplicate range has numbers
  // Nothing was taken by the checks.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT \"nowcount3\" FROM %1").arg(db().qualified("TAX", "recpseq")), {})
                .toString()
                .trimmed(),
            "00000099");
}

TEST_P(StdInvoice, ValuesAndLineTableFromTheStoredBill) {
  record(Rec{});
  storeBill("KM58203746", 9);
  // The method is the issuer's chkrpno. Methods 0 and 4 give no digit, while a bill without an
  // invoice number gets "0" under methods 2 and 3.
  const struct {
    int method;
    const char* recpno;
    const char* digit;
  } digits[] = {{1, "KM58203746", "5"},
                {2, "KM58203746", "5"},
                {3, "KM58203746", "7"},
                {0, "KM58203746", ""},
                {4, "KM58203746", ""},
                {2, "", "0"},
                {3, "", "0"}};
  for (const auto& d : digits) {
    issuer(d.method, 1);
    db().exec(QStringLiteral("UPDATE %1 SET \"recpno\" = ?").arg(db().qualified("ST", "outp")),
              {QString::fromLatin1(d.recpno)});
    // Declared inside the loop so that a digit from the previous round cannot pass for a result of
    // this one.
    pos::InvoiceContent content;
    ASSERT_TRUE(StandardInvoice::prepare(db(), "B001", {}, "0001", &content).ok);
    EXPECT_EQ(content.values.get("cChkrecpno").toString(), QString::fromLatin1(d.digit)) << d.method << d.recpno;
    EXPECT_EQ(content.values.get("cRecpno").toString(), QString::fromLatin1(d.recpno));
  }

  // The last round left the issuer on format 1 and the bill without an invoice number, so the
  // checks from here on look at the other values.
  pos::InvoiceContent c;
  ASSERT_TRUE(StandardInvoice::prepare(db(), "B001", {}, "0001", &c).ok);
  EXPECT_EQ(c.layout.name, "rprecp1");
  auto& v = c.values;
  EXPECT_EQ(v.get("cTradeno").toString(), "B001");
  EXPECT_EQ(report::toDecimal(v.get("nTamount")), dec("1260"));
  EXPECT_EQ(v.get("cCapprice").toString(), U("壹仟貳佰陸拾圓整"));
  // 1260 fills the eight places as 00001260. cGtamo1 holds the leftmost, so cGtamo5 is the first
  // that is not zero.
  const QString caps = U("零零零零壹貳陸零");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v.get(QStringLiteral("cGtamo%1").arg(i + 1)).toString(), caps.mid(i, 1)) << i;
  EXPECT_EQ(v.get("lcYear").toString(), "113");  // Taiwan years on screen
  EXPECT_EQ(v.get("lcMon").toString(), "5");
  EXPECT_EQ(v.get("cCtmname").toString(), U("好客商行"));
  EXPECT_EQ(v.get("cIdno").toString(), "12345678");
  EXPECT_EQ(v.get("cSalesname").toString(), U("王小明"));
  EXPECT_EQ(v.get("cCtmpo").toString(), "PO-77");

  // Nine lines on eight a page: seven blank rows follow, the first with the filler text.
  ASSERT_EQ(c.billLines, 9);
  // t refers to the table held through c, so the row checks come before prepare() is given c again
  // further down. go() counts from 0: row 8 is the ninth line and row 9 the first filler row.
  db::Cursor& t = *c.lines;
  ASSERT_EQ(t.count(), 16);
  ASSERT_TRUE(t.go(0));
  EXPECT_EQ(t.num("line_no"), db::Decimal(1));
  EXPECT_EQ(t.text("goodname"), U("紅茶"));
  ASSERT_TRUE(t.go(8));
  EXPECT_EQ(t.num("line_no"), db::Decimal(9));
  ASSERT_TRUE(t.go(9));
  EXPECT_EQ(t.text("goodname"), U(StandardInvoice::kFillerText));  // five blanks in front
  EXPECT_TRUE(t.text("goodno").isEmpty());
  ASSERT_TRUE(t.go(15));
  EXPECT_TRUE(t.text("goodname").isEmpty());

  // A format without a layout refuses the print.
  issuer(1, 8);
  EXPECT_EQ(StandardInvoice::prepare(db(), "B001", {}, "0001", &c).message, U(StandardInvoice::kMsgNoLayout));
}

TEST_P(StdInvoice, UnknownCustomerAndSalesmanPrintBlanks) {
  record(Rec{});
  storeBill("", 8, false);
  // storeBill() adds the salesman in any case, so the row is removed to leave the bill's S1
  // without a match.
  db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified("ST", "sales")));
  pos::InvoiceContent c;
  ASSERT_TRUE(StandardInvoice::prepare(db(), "B001", {}, "0001", &c).ok);
  // A missing customer or salesman gives blanks, 8, 20 or 10 of them depending on the field, and
  // not an empty string.
  EXPECT_EQ(v(c, "cIdno"), QString(8, ' '));
  EXPECT_EQ(v(c, "cTel"), QString(20, ' '));
  EXPECT_EQ(v(c, "cFax"), QString(20, ' '));
  EXPECT_EQ(v(c, "cSalesname"), QString(10, ' '));
  EXPECT_EQ(c.lines->count(), 8);  // a full page: nothing added
}

TEST_P(StdInvoice, PrintsThroughTheLayoutWithItsPageCount) {
  record(Rec{});
  storeBill("KM58203746", 9);
  QDir(folder()).mkpath("rpt");
  // The file carries the name of the layout that format 1, set in SetUp, selects.
  QFile f(folder() + "/rpt/rprecp1.layout");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Eight detail rows a page under the page header.
  f.write(R"L([report]
[paper]
PAPERSIZE=0
PAPERWIDTH=1500
PAPERLENGTH=780
MARGINS=10,10,10,10
[band pageheader height=6]
field x=0 y=0 w=120 h=5 expr="cRecpno + cChkrecpno + ' ' + ALLTRIM(STR(_PAGENO)) + '/' + ALLTRIM(STR(nTotpage))"
[band detail height=6]
field x=0 y=0 w=120 h=5 expr="goodname"
)L");
  // QFile buffers what is written, so the file is closed before print() needs its text.
  f.close();
  pos::InvoicePrintOptions o;
  o.mode = report::OutputMode::TextFile;
  const auto r = StandardInvoice::print(db(), "B001", o);
  ASSERT_TRUE(r.ok) << r.message.toStdString() << shown.join('\n').toStdString();
  // Nine lines and seven filler rows make 16 rows, which at eight a page are 2 pages.
  EXPECT_EQ(r.pages, 2);
  ASSERT_EQ(r.files.size(), 1);
  QFile out(r.files.first());
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(out.readAll());
  // The header joins the number KM58203746 with its check digit 5, then the page and the total.
  // The total of 2 must be known while the first page is being printed.
  EXPECT_TRUE(text.contains("KM582037465 1/2")) << text.toStdString();
  EXPECT_TRUE(text.contains("KM582037465 2/2")) << text.toStdString();
  EXPECT_TRUE(text.contains(U("----- 以下空白 -----"))) << text.toStdString();

  // A missing bill is shown and nothing printed.
  shown.clear();
  const pos::InvoicePrintResult missing = StandardInvoice::print(db(), "B999", o);
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.notice.isEmpty());
}

class StdInvoiceBill : public sp::pos::test::BillFixture {};

TEST_P(StdInvoiceBill, WritesTheInvoiceFieldsOnTheBill) {
  frame::setting::put(frame::setting::datemode, '1');  // calendar years on screen; the month stays Taiwan
  bill_->setField("tradedate", QDate(2024, 5, 20));
  bill_->setTaxKind(U(pos::kDuplicate));
  // The date and the tax kind are set before this call, because monthsec and taxmark are derived
  // from them.
  StandardInvoice::writeBillFields(*bill_, dec("289"));
  EXPECT_EQ(bill_->num("moneypay"), dec("289"));
  EXPECT_EQ(bill_->num("taxmark"), db::Decimal(2));
  // May 2024 is 11305 as Taiwan year and month, and 1305 is its last four digits. The
  // calendar-year setting above must not reach this field.
  EXPECT_EQ(bill_->text("monthsec"), "1305");
  EXPECT_EQ(bill_->text("curtype"), "NTD");
  EXPECT_EQ(bill_->num("exrate"), db::Decimal(1));
}

// TEST_P tests run only through an instantiation, so each of the two fixtures needs its own.
INSTANTIATE_TEST_SUITE_P(Backends, StdInvoiceBill, ::testing::ValuesIn(sp::test::backends()),
                         sp::pos::test::backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, StdInvoice, ::testing::ValuesIn(sp::test::backends()),
                         sp::pos::test::backendParamName);

}  // namespace
