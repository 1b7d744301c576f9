// The print table of a stored sales document: lines by the combo setting, formula cells,
// returns of the sales-and-returns layout, padding to whole pages, the named values, the
// layout choice and its refusals, and one layout rendered to PDF and read back.
#include "sales/prints/salesprinttable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <initializer_list>
#include <tuple>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "masters/addresses/address.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "sales/documents/calctexts.h"
#include "sales/prints/poutput.h"
#include "schema/st_builder.h"
#include "support/datafixture.h"

using namespace sp;
using namespace sp::sales;
using db::Decimal;

namespace {

// Builds print tables from a sales document held in memory and checks their rows, named values and
// chosen layout, then renders some of them to text or PDF. The document lives in two cursors and
// its print settings in one struct, all set by the test; the database supplies what is looked up
// around it, such as names, combo parts, returns and receipts. A test fills these first and then
// calls build, whose PrintJob holds the finished rows and values that rendering needs. Layout
// choice, total digits and formula cells are plain functions and are tested without a database.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// Wraps a decimal for the field lists of add(), which take variants; the cursors' setValue is
// given the Decimal itself.
QVariant d(const char* s) { return QVariant::fromValue(dec(s)); }

// Holds the document under test. Its header and lines are not stored in outp or opitem unless a
// test adds them there, which matters where a calculation reads the tables as well as the cursors.
class PrintTableTest : public sp::test::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // Stops if the base fixture failed fatally, since everything below needs db_.
    if (HasFatalFailure()) return;
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    createTables(
        {"goods", "bitem", "opitem", "obitem", "outp", "outback", "cashin", "ctm", "sales", "sig", "salc", "currency"});
    // The cursor takes the field list of the real table, so values are held under the same names
    // and types as on file.
    header_ = db::Cursor::inMemory(db_->tableDef("outp")->fields);
    header_->append();
    header_->setValue("tradeno", "S001");
    header_->setValue("ctmno", "C1");
    header_->setValue("tradedate", QDate(2024, 5, 20));
    lines_ = db::Cursor::inMemory(db_->tableDef("opitem")->fields);
    // Format 0 with lines setting 0 is the standard layout, ten lines to a page. Tests change
    // single settings from this base.
    s_.outprtfmt = QLatin1Char('0');
    s_.outprtlines = QLatin1Char('0');
  }
  // The new line stays current, so a test can set further fields on lines_ right after the call.
  // Both price fields get the same price, which lets a test tell which of them hiding prices
  // clears. The line number is the count after the append, so it starts at 1.
  void line(const char* goodno, const char* qty, const char* price = "10", int bommark = 0) {
    lines_->append();
    lines_->setValue("tradeno", "S001");
    lines_->setValue("goodno", goodno);
    lines_->setValue("tradeqty", dec(qty));
    lines_->setValue("saleprice", dec(price));
    lines_->setValue("saleprice2", dec(price));
    lines_->setValue("bommark", bommark);
    lines_->setValue("line_no", lines_->count());
  }
  // Makes goods codes G1 to Gn with quantity 1. The qPrintable text is a temporary, valid until
  // the call to line() ends.
  void lines(int n) {
    for (int i = 0; i < n; ++i) line(qPrintable(QStringLiteral("G%1").arg(i + 1)), "1");
  }
  // Makes a new SalesPrintTable on each call, so a change to s_ counts from the next build on.
  PrintJob build(const PrintOptions& o = {}) { return SalesPrintTable(*db_, s_).build(*header_, *lines_, o); }

  // goodno and tradeqty of every row of the print table.
  static QStringList rows(const PrintJob& j) {
    QStringList out;
    // Walks the job's own table and leaves it past the last row; callers must position it again
    // before they read a field.
    for (bool ok = j.table->first(); ok; ok = j.table->next())
      out << j.table->text("goodno") + QLatin1Char(' ') + j.table->num("tradeqty").toString();
    return out;
  }
  static QString text(const PrintJob& j, const char* name) { return j.values.get(QLatin1String(name)).toString(); }
  // The named value must really hold a Decimal: for a type it cannot convert, QVariant returns a
  // default-constructed one and raises no error.
  static Decimal number(const PrintJob& j, const char* name) {
    return j.values.get(QLatin1String(name)).value<Decimal>();
  }

  std::unique_ptr<db::Cursor> header_, lines_;
  PrintSettings s_;
};

TEST(PrintLayouts, ChoiceTable) {
  struct Case {
    char fmt, lines;
    bool cg;
    const char* layout;
  };
  // The order of the rules shows in the pairs. With format 0 the customer goods layout wins over
  // the lines setting, while format 1 ignores both. A blank or NUL format counts as 0. Letters are
  // case-sensitive, so 'a' is unknown although 'A' has a layout, and an unknown format gives an
  // empty name, not the standard one.
  const Case cases[] = {
      {'0', '0', false, "rpoutfmt"},
      {'0', '1', false, "rpoutfmt2"},
      {'0', '0', true, "rpoutfmtcg"},
      {'0', '1', true, "rpoutfmtcg"},
      {'1', '1', true, "rpoutfmt1"},
      {'4', '0', false, "rpoutfmta5"},
      {'4', '1', false, "rpoutfmt2a5"},
      {'5', '0', false, "rpontsp"},
      {'6', '0', false, "rpoutfmt5"},
      {'7', '0', false, "rpoutfmt7"},
      {'7', '1', false, "rpoutfmt8"},
      {'8', '1', false, "rpoutfmt10"},
      {'9', '0', false, "rpoutfmt93"},
      {'9', '2', false, "rpoutfmt98"},
      {'A', '0', false, "rpoutfmta"},
      {'B', '0', false, "rpoutfmta4"},
      {'C', '0', false, "rpoutfmts300"},
      {'E', '1', false, "rpoutfmtio"},
      {' ', '0', false, "rpoutfmt"},
      {' ', '1', false, "rpoutfmt2"},
      {'\0', '0', true, "rpoutfmtcg"},
      {'2', '0', false, ""},
      {'3', '0', false, ""},
      {'D', '0', false, ""},
      {'F', '0', false, ""},
      {'a', '0', false, ""},
  };
  for (const Case& c : cases) {
    // The trace names format and lines setting, as the layout alone would not tell which case
    // failed.
    SCOPED_TRACE(std::string(1, c.fmt) + c.lines);
    EXPECT_EQ(documentLayout(QLatin1Char(c.fmt), QLatin1Char(c.lines), c.cg), QLatin1String(c.layout));
  }
  EXPECT_EQ(simpleLayout(QLatin1Char('0')), "rpoutfmt9");
  EXPECT_EQ(simpleLayout(QLatin1Char('1')), "rpoutfmt9_a");
  // Every name either dialog can choose is shipped, and the report runtime accepts it.
  const QStringList names = documentLayoutNames();
  // The seventeen different names in the table above plus the two of the second dialog. A new
  // layout must be added to this list too, or the loop below does not check it.
  EXPECT_EQ(names.size(), 19);
  for (const QString& n : names) {
    const QString file = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/") + n + QStringLiteral(".layout");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
    QString err;
    // Parsing each file catches a broken layout here and not at the first print.
    EXPECT_TRUE(report::Layout::parse(QString::fromUtf8(f.readAll()), n, &err)) << err.toStdString();
  }
}

TEST(PrintLayouts, TotalInCapitals) {
  // 7654321.5 rounds up to 7654322 and is filled to eight places with a leading zero. The capitals
  // follow digit by digit, so the filler zero gets its own character.
  const TotalDigits t = totalDigits(dec("7654321.5"));
  EXPECT_EQ(t.digits, "07654322");
  EXPECT_EQ(t.capitals, (QStringList{"零", "柒", "陸", "伍", "肆", "參", "貳", "貳"}));
  // Zero is a valid total and prints eight zeros; empty is kept for totals that cannot be shown.
  EXPECT_EQ(totalDigits(dec("0")).digits, "00000000");
  // The limit applies after rounding: 99999999.4 comes down to eight digits and fits, while
  // 99999999.5 would become 100000000 with nine.
  EXPECT_EQ(totalDigits(dec("99999999.4")).digits, "99999999");
  // Nine digits or a negative total would print wrong digits: nothing instead.
  for (const char* v : {"99999999.5", "123456789", "-1", "-0.5"}) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(totalDigits(dec(v)).digits.isEmpty());
    EXPECT_TRUE(totalDigits(dec(v)).capitals.isEmpty());
  }
}

TEST(PrintLayouts, FormulaCells) {
  // Two stored rows, each with two numbers and an operator. The cells show the numbers joined by
  // x, even for the row stored with "+".
  const QString rem1 = CalcTexts::rowList({{dec("2.5"), dec("4"), "*"}, {dec("3"), dec("2"), "+"}});
  const QString cr(QChar(13));
  // The arguments after the text are cells per row, decimals and cell width. With one decimal, 4
  // prints as 4.0; width 0 uses the built-in width, and blanks fill the cell up to it. A carriage
  // return closes each row.
  EXPECT_EQ(formulaCells(rem1, 1, 1, 0),
            QStringLiteral("2.5x4.0        ") + cr + QStringLiteral("3.0x2.0        ") + cr);
  // Two cells a row, cut to the width; a remark without an entry prints empty.
  EXPECT_EQ(formulaCells(rem1, 2, 0, 4), QStringLiteral("3x4 3x2 ") + cr);
  EXPECT_EQ(formulaCells(QStringLiteral("free text"), 1, 1, 0), QString());
}

TEST_P(PrintTableTest, PaddingToWholePages) {
  struct Case {
    int lines;
    char lineSetting, fmt;
    int pageLines, rows;
  };
  // The page is ten lines for setting 0, five for 1 and fifteen for format E whatever the setting.
  // So 11 lines grow to 20, 3 to 5 and 16 to 30, while 10 already fill a page. A page length in
  // the options replaces these: 9 lines at 8 a page make 16. Format B is not padded even then, and
  // an empty document stays empty.
  const Case cases[] = {
      {10, '0', '0', 0, 10}, {11, '0', '0', 0, 20}, {3, '1', '0', 0, 5},   {0, '0', '0', 0, 0},
      {11, '0', 'B', 0, 11}, {3, '0', 'E', 0, 15},  {16, '1', 'E', 0, 30}, {3, '0', '0', 8, 8},
      {9, '1', '7', 8, 16},  {3, '0', 'E', 8, 8},   {3, '0', 'B', 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines, " << c.lineSetting << c.fmt << " page " << c.pageLines);
    // A new cursor for every case; otherwise the lines of the earlier cases would still be in it.
    lines_ = db::Cursor::inMemory(db_->tableDef("opitem")->fields);
    lines(c.lines);
    s_.outprtlines = QLatin1Char(c.lineSetting);
    s_.outprtfmt = QLatin1Char(c.fmt);
    PrintOptions o;
    o.pageLines = c.pageLines;
    PrintJob j = build(o);
    ASSERT_TRUE(j.ok) << j.message.toStdString();
    ASSERT_EQ(j.table->count(), c.rows);
    // The count is taken from the real lines, so filler rows do not raise it.
    EXPECT_EQ(number(j, "nTotrecno"), Decimal(c.lines));
    const QStringList r = rows(j);
    // A page that is exactly full has no filler row and hence no closing mark.
    if (c.rows > c.lines) {
      // Row indexes start at 0, so index c.lines is the first row after the goods. It carries the
      // mark in the goods code; the rows after it are blank with quantity 0.
      EXPECT_EQ(r[c.lines], QStringLiteral("***以下空白*** 0"));
      for (int i = c.lines + 1; i < c.rows; ++i) EXPECT_EQ(r[i], QStringLiteral(" 0")) << i;
    }
  }
}

TEST_P(PrintTableTest, HeaderValuesAndTotal) {
  add("ctm", {{"ctmno", "C1"}, {"ctmname", "大華商行"}, {"idno", "12345678"}, {"tel1", "02-1234"}});
  add("sales", {{"salesno", "E1"}, {"salesname", "王小明"}});
  add("sig", {{"signo", "01"}, {"line_1", "謝謝惠顧"}});
  add("salc", {{"salcno", "SO1"}, {"ctmpo", "PO-77"}});
  // Another document of the same customer: 500 less the 100 paid leaves the 400 expected as
  // unpaid. The document being printed is not in outp and adds nothing.
  add("outp", {{"tradeno", "S000"}, {"ctmno", "C1"}, {"tamount", d("500")}, {"moneypay", d("100")}});
  header_->setValue("amount", dec("7654321.5"));
  header_->setValue("salesno", "E1");
  header_->setValue("signo", "01");
  header_->setValue("addresss", "台北市中正區重慶南路一段122號5樓");
  line("G1", "2");
  // Set on the line just added. The order number comes from the line, and through its salc record
  // the customer's own order number.
  lines_->setValue("salcno", "SO1");
  s_.signature = true;
  PrintJob j = build();
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  EXPECT_EQ(text(j, "cCtmname"), "大華商行");
  EXPECT_EQ(text(j, "cIdno"), "12345678");
  EXPECT_EQ(text(j, "cSalesname"), "王小明");
  EXPECT_EQ(text(j, "cLine_1"), "謝謝惠顧");
  EXPECT_EQ(text(j, "lcSalcno"), "SO1");
  EXPECT_EQ(text(j, "cCtmpo"), "PO-77");
  const masters::AddressParts parts = masters::addr_part(header_->text("addresss"));
  // The loop compares with addr_part's own split, so this check makes sure the address did split
  // and the loop does not just compare blanks.
  EXPECT_FALSE(parts.sec[0].isEmpty());
  // The value names count from 1 and the parts from 0: lcSec1 is sec[0].
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text(j, qPrintable(QStringLiteral("lcSec%1").arg(i + 1))), parts.sec[i]) << i;
  EXPECT_EQ(number(j, "lnTotunpay"), Decimal(400));
  // The digits are of the rounded total, 07654322, so place 2 is 7 and place 8 is 2. nTamount
  // below keeps the half.
  EXPECT_EQ(text(j, "cTamount"), "07654322");
  EXPECT_EQ(text(j, "cGtamo2"), "柒");
  EXPECT_EQ(text(j, "cGtamo8"), "貳");
  EXPECT_EQ(number(j, "nTamount"), dec("7654321.5"));
  EXPECT_FALSE(text(j, "cCapprice").isEmpty());

  // Nobody found and no footer block wanted: the stated blanks.
  header_->setValue("ctmno", "NONE");
  header_->setValue("salesno", "X");
  // A negative total has no digits, so the digit fields must come out empty instead of keeping the
  // earlier ones.
  header_->setValue("amount", dec("-5"));
  s_.signature = false;
  j = build();
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(text(j, "cCtmname"), "");
  // Blanks of a fixed width stand in for a missing tax number, contact, salesperson and foot line,
  // whereas the customer's name is simply empty. The widths differ by field.
  EXPECT_EQ(text(j, "cIdno"), QString(8, ' '));
  EXPECT_EQ(text(j, "cAttention"), QString(30, ' '));
  EXPECT_EQ(text(j, "cSalesname"), QString(10, ' '));
  EXPECT_EQ(text(j, "cLine_1"), QString(30, ' '));
  EXPECT_EQ(text(j, "cTamount"), "");
  EXPECT_EQ(text(j, "cGtamo1"), "");
}

TEST_P(PrintTableTest, HiddenPrices) {
  header_->setValue("amount", dec("100"));
  header_->setValue("tax", dec("5"));
  line("G1", "2", "50");
  PrintOptions o;
  // Hiding prices zeroes the sums as well as the line price and drops the amount in words, from
  // which the total could be read.
  o.hidePrices = true;
  PrintJob j = build(o);
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(number(j, "nAmount"), Decimal(0));
  EXPECT_EQ(number(j, "nTax"), Decimal(0));
  EXPECT_EQ(text(j, "cCapprice"), "");
  j.table->first();
  EXPECT_EQ(j.table->num("saleprice"), Decimal(0));
  // This dialog leaves the second price field as it is; the second dialog clears it too.
  EXPECT_EQ(j.table->num("saleprice2"), Decimal(50));
}

TEST_P(PrintTableTest, CombosByBomprint) {
  // With one decimal for quantities, three sets of 0.5 parts show as 1.5.
  s_.qtydec = 1;
  // The stored combo list: one SET takes half a PART.
  add("bitem", {{"prodno", "SET"}, {"goodno", "PART"}, {"bomqty", d("0.5")}, {"line_no", d("1")}});
  line("SET", "3", "100");
  line("PART", "99", "0", 1);  // a component line of the combo explode
  line("X", "1");

  s_.bomPrint = frame::setting::BomPrint::Components;
  PrintOptions o;
  o.printCombo = true;
  PrintJob j = build(o);
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  QStringList r = rows(j);
  // The second row is worked out from the combo list and placed right after its set. PART 99 is
  // the document's own component line, which this setting keeps, so the part shows twice.
  EXPECT_EQ(r.mid(0, 5), (QStringList{"SET 3", "PART 1.5", "PART 99", "X 1", "***以下空白*** 0"}));
  // Row 1 is the added part. It has no price of its own because the set's price covers it.
  j.table->go(1);
  EXPECT_EQ(j.table->num("saleprice"), Decimal(0));
  // Three document lines and the one added part; added parts count like real lines.
  EXPECT_EQ(number(j, "nTotrecno"), Decimal(4));

  o.printCombo = false;
  // Without the tick only the worked-out part goes; the component line stored on the document
  // stays.
  EXPECT_EQ(rows(build(o)).mid(0, 3), (QStringList{"SET 3", "PART 99", "X 1"}));

  // "1": the component lines stay out, and the padding counts without them.
  s_.bomPrint = frame::setting::BomPrint::WithoutComponents;
  s_.outprtlines = QLatin1Char('1');
  j = build(o);
  // Two lines remain on a five-line page, so three filler rows follow, the mark first.
  EXPECT_EQ(rows(j), (QStringList{"SET 3", "X 1", "***以下空白*** 0", " 0", " 0"}));
}

TEST_P(PrintTableTest, FormulaCellsReplaceTheRowList) {
  s_.qtydec = 1;
  line("G1", "1");
  lines_->setValue("rem1", CalcTexts::rowList({{dec("2.5"), dec("4"), "*"}, {dec("3"), dec("2"), "*"}}));
  line("G2", "1");
  lines_->setValue("rem1", "note");
  PrintOptions o;
  o.cellsPerRow = 1;
  // -1 gives no decimals of its own; with quantity decimals of 1 the cells print 2.5x4.0.
  o.cellDecimals = -1;
  PrintJob j = build(o);
  ASSERT_TRUE(j.ok);
  j.table->first();
  const QString cr(QChar(13));
  EXPECT_EQ(j.table->value("rem1").toString(),
            QStringLiteral("2.5x4.0        ") + cr + QStringLiteral("3.0x2.0        ") + cr);
  j.table->next();
  // "note" is no row list, so in cell mode it prints nothing and is not passed through as text.
  EXPECT_EQ(j.table->value("rem1").toString(), QString());
  // pa4set 0 leaves the stored text.
  j = build();
  j.table->go(1);
  EXPECT_EQ(j.table->value("rem1").toString(), "note");
}

TEST_P(PrintTableTest, ReturnsLayoutAddsEveryReturn) {
  s_.outprtfmt = QLatin1Char('E');
  s_.qtydec = 1;
  header_->setValue("amount", dec("300"));
  line("A", "3", "100");
  line("B", "2", "50");
  // R002 is added before R001, and R001's lines with number 2 first. The expected rows can
  // therefore come only from sorting by return number and line number, not from the order of
  // entry.
  add("outback",
      {{"tradeno", "R002"}, {"otradeno", "S001"}, {"amount", d("40")}, {"tax", d("2")}, {"tamount", d("42")}});
  add("outback",
      {{"tradeno", "R001"}, {"otradeno", "S001"}, {"amount", d("100")}, {"tax", d("5")}, {"tamount", d("105")}});
  // Belongs to another sale; its 7 must not turn up in the totals.
  add("outback", {{"tradeno", "R009"}, {"otradeno", "S999"}, {"amount", d("7")}, {"tamount", d("7")}});
  add("obitem",
      {{"tradeno", "R001"}, {"goodno", "A"}, {"tradeqty", d("1")}, {"line_no", d("2")}, {"saleprice", d("100")}});
  add("obitem",
      {{"tradeno", "R001"}, {"goodno", "B"}, {"tradeqty", d("0.5")}, {"line_no", d("1")}, {"saleprice", d("50")}});
  add("obitem",
      {{"tradeno", "R002"}, {"goodno", "B"}, {"tradeqty", d("2")}, {"line_no", d("1")}, {"saleprice", d("20")}});
  // The receipts of 10.4 and 20.4 are expected as 30, which is 10 plus 20; adding first and
  // rounding 30.8 would give 31.
  add("cashin",
      {{"cashino", "K1"}, {"otradeno", "S001"}, {"totpay", d("10.4")}, {"dispay", d("1")}, {"backpay", d("2")}});
  add("cashin", {{"cashino", "K2"}, {"otradeno", "S001"}, {"totpay", d("20.4")}});

  PrintJob j = build();
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  EXPECT_EQ(j.layout, "rpoutfmtio");
  ASSERT_EQ(j.table->count(), 15);
  // Returned quantities are negated and follow the sold lines. The five rows are padded to the
  // fifteen of this layout.
  EXPECT_EQ(rows(j).mid(0, 6), (QStringList{"A 3", "B 2", "B -0.5", "A -1", "B -2", "***以下空白*** 0"}));
  QStringList numbers, docs;
  // Line numbers run on from 1 to 5 over sale and returns, replacing the stored ones, while
  // tradeno still tells which document a row is from.
  for (int i = 0; i < 5; ++i) {
    j.table->go(i);
    numbers << j.table->num("line_no").toString();
    docs << j.table->text("tradeno");
  }
  EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(docs, (QStringList{"S001", "S001", "R001", "R001", "R002"}));
  EXPECT_EQ(number(j, "nTotrecno"), Decimal(5));
  EXPECT_EQ(number(j, "nOutqty"), Decimal(5));
  // 0.5 and 1 from R001 and 2 from R002, as a negative sum. The sold quantity of 5 above is not
  // reduced by it.
  EXPECT_EQ(number(j, "nBoutqty"), dec("-3.5"));
  // Both returns print, so both count.
  EXPECT_EQ(number(j, "nBamount"), Decimal(140));
  EXPECT_EQ(number(j, "nBtax"), Decimal(7));
  EXPECT_EQ(number(j, "nBtamount"), Decimal(147));
  EXPECT_EQ(number(j, "nTpay"), Decimal(30));
  EXPECT_EQ(number(j, "nTdiscount"), Decimal(1));
  EXPECT_EQ(number(j, "nTbackpay"), Decimal(2));
  // The sale's own amount stays at 300; the returns are shown beside it and not taken off.
  EXPECT_EQ(number(j, "nAmount"), Decimal(300));

  // Hidden prices: return lines too, and the returns' totals.
  PrintOptions hide;
  hide.hidePrices = true;
  j = build(hide);
  // Row 3 is the line A of R001, stored with a price of 100.
  j.table->go(3);
  EXPECT_EQ(j.table->num("saleprice"), Decimal(0));
  EXPECT_EQ(number(j, "nBamount"), Decimal(0));
  EXPECT_EQ(number(j, "nBtamount"), Decimal(0));
}

TEST_P(PrintTableTest, ReturnsKeptOnTheDocument) {
  s_.outprtfmt = QLatin1Char('E');
  header_->setValue("amount", dec("250"));
  // The two lines are stored in opitem as well as put on the cursor, so the calculation finds them
  // whichever of the two it reads.
  add("opitem", {{"tradeno", "S001"}, {"goodno", "A"}, {"tradeqty", d("3")}, {"saleprice", d("100")}, {"pkno", 1}});
  add("opitem", {{"tradeno", "S001"}, {"goodno", "A"}, {"tradeqty", d("-0.5")}, {"saleprice", d("100")}, {"pkno", 2}});
  // With the return mark set, this separate return must stay out of both rows and sums; its 40
  // would show in nBamount.
  add("outback", {{"tradeno", "R001"}, {"otradeno", "S001"}, {"amount", d("40")}});
  add("obitem", {{"tradeno", "R001"}, {"goodno", "B"}, {"tradeqty", d("1")}});
  line("A", "3", "100");
  line("A", "-0.5", "100");
  PrintOptions o;
  // The mark says that returns are kept as negative lines on the sale itself.
  o.backMark = true;
  PrintJob j = build(o);
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(rows(j).mid(0, 3), (QStringList{"A 3", "A -0.5", "***以下空白*** 0"}));
  // 0.5 at 100 gives the returned 50. The header's 250 is already net of it, so the gross amount
  // below is 250 plus 50, or 300.
  EXPECT_EQ(number(j, "nBamount"), Decimal(50));
  EXPECT_EQ(number(j, "nBtax"), Decimal(0));
  EXPECT_EQ(number(j, "nBtamount"), Decimal(50));
  EXPECT_EQ(number(j, "nAmount"), Decimal(300));
  o.hidePrices = true;
  j = build(o);
  for (const char* n : {"nAmount", "nBamount", "nBtax", "nBtamount"}) EXPECT_EQ(number(j, n), Decimal(0)) << n;
}

TEST_P(PrintTableTest, NoLayoutNoOutput) {
  line("G1", "1");
  const QString msg = QString::fromUtf8(kMsgNoLayoutFile);
  // These formats have no layout. The job is refused with a message and without a table, so there
  // is nothing a caller could print by mistake.
  for (char fmt : {'2', '3', 'D', 'F'}) {
    s_.outprtfmt = QLatin1Char(fmt);
    PrintJob j = build();
    EXPECT_FALSE(j.ok) << fmt;
    EXPECT_EQ(j.message, msg);
    EXPECT_FALSE(j.table);
  }
  s_.outprtfmt = QLatin1Char('0');
  // A custom name must be a layout of its own in rpt.
  QDir(dir_.path()).mkpath("rpt");
  // Both copies are valid layouts, so a refusal below can be due only to the name and not to the
  // content.
  QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpoutfmt.layout"), dir_.filePath("rpt/udfrpt1.layout"));
  QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpoutfmt.layout"), dir_.filePath("outside.layout"));
  // The last three names lead to files that do exist, one by a step up, one by a full path and one
  // through a subfolder. They are refused all the same, because a custom name must be a bare file
  // name within rpt.
  for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("nosuch"), QStringLiteral("../outside"),
                              dir_.filePath("outside.layout"), QStringLiteral("rpt/udfrpt1")}) {
    SCOPED_TRACE(name.toStdString());
    PrintOptions o;
    o.customLayout = true;
    o.customName = name;
    PrintJob j = build(o);
    EXPECT_FALSE(j.ok);
    EXPECT_EQ(j.message, msg);
    EXPECT_FALSE(j.table);
  }
  PrintOptions o;
  o.customLayout = true;
  // Blanks around the name are cut off before the lookup, as a text box may hold them.
  o.customName = QStringLiteral(" udfrpt1 ");
  PrintJob j = build(o);
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  EXPECT_EQ(QFileInfo(j.layoutPath).fileName(), "udfrpt1.layout");
  EXPECT_EQ(j.table->count(), 10);  // padded by the same rule
}

TEST_P(PrintTableTest, SecondDialogValues) {
  header_->setValue("tamount", dec("105"));
  header_->setValue("amount", dec("100"));
  header_->setValue("tkindno", "K1");
  line("G1", "2", "50");
  s_.outprtlines = QLatin1Char('1');
  SalesPrintTable t(*db_, s_);
  // The last argument hides the prices. This dialog chooses its layout by the lines setting alone:
  // 1 gives the short form with five lines a page.
  PrintJob j = t.buildSimple(*header_, *lines_, false);
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  EXPECT_EQ(j.layout, "rpoutfmt9_a");
  // The date is in the ROC calendar with a two-digit year: 2024 is year 113, shown as 13.
  EXPECT_EQ(text(j, "dTradedate"), "13/05/20");
  // 105 is the header's stored total, while the amount is 100 and no tax is set.
  EXPECT_EQ(number(j, "nTamount"), Decimal(105));
  EXPECT_EQ(text(j, "cTkindno"), "K1");
  EXPECT_EQ(j.table->count(), 5);
  j = t.buildSimple(*header_, *lines_, true);
  j.table->first();
  EXPECT_EQ(j.table->num("saleprice"), Decimal(0));
  // Here hiding covers both price fields, unlike in the first dialog.
  EXPECT_EQ(j.table->num("saleprice2"), Decimal(0));
  EXPECT_EQ(number(j, "nAmount"), Decimal(0));
  EXPECT_EQ(text(j, "cCapprice"), "");
}

TEST_P(PrintTableTest, SettingsFromTheFlagStrings) {
  frame::setmark(282, 1, "E");
  frame::setmark(269, 1, "1");
  frame::setmark(319, 1, "2");
  frame::set2mark(41, 20, "ISO-9001");
  // The settings are copied out of the flag strings at this call; flags set later need a new call.
  const PrintSettings s = PrintSettings::fromGlobals();
  EXPECT_EQ(s.outprtfmt, QLatin1Char('E'));
  EXPECT_EQ(s.outprtlines, QLatin1Char('1'));
  EXPECT_EQ(s.bomPrint, frame::setting::BomPrint::Components);
  // The flag field is twenty characters wide, so the text is trimmed before the comparison.
  EXPECT_EQ(s.outisodoc.trimmed(), "ISO-9001");
  // Amount decimals: the alternative ones, or the currency's under "2".
  add("currency", {{"curtype", "USD"}, {"curdec", 2}});
  PrintSettings a;
  a.amtdec = 0;
  a.altdec = 3;
  a.amountMode = frame::setting::AmountDecimals::Custom;
  // The custom mode uses its own 3 decimals even for USD, which has 2 on file.
  EXPECT_EQ(SalesPrintTable(*db_, a).amountDecimals("USD"), 3);
  a.amountMode = frame::setting::AmountDecimals::PerCurrency;
  EXPECT_EQ(SalesPrintTable(*db_, a).amountDecimals("USD"), 2);
  // JPY has no currency record, so the general amount decimals, 0 here, apply.
  EXPECT_EQ(SalesPrintTable(*db_, a).amountDecimals("JPY"), 0);
}

TEST_P(PrintTableTest, LayoutToPdfReadBack) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // Skipped, not failed, where the tool is missing, since the program itself does not need it.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  add("goods", {{"goodno", "G1"}, {"goodname", "烏龍茶"}});
  add("ctm", {{"ctmno", "C1"}, {"ctmname", "大華商行"}});
  header_->setValue("amount", dec("150"));
  header_->setValue("tax", dec("8"));
  line("G1", "3", "50");
  PrintJob j = build();
  ASSERT_TRUE(j.ok) << j.message.toStdString();
  const QString pdf = dir_.filePath("s001.pdf");
  const report::ReportResult r = renderPrintJob(j, pdf, report::OutputMode::Pdf);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.pageCount, 1);
  QProcess p;
  // -layout keeps the text in its place on the page, and the final dash sends it to standard
  // output.
  p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(20000));
  // The embedded fonts map some characters to their radical forms; NFKC folds them back.
  const QString out = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  // 158 is the 150 plus the tax of 8, and the last string is the same total written out in
  // capitals.
  for (const char* s : {"S001", "大華商行", "烏龍茶", "***以下空白***", "150", "158", "零佰", "壹佰伍拾捌"})
    EXPECT_TRUE(out.contains(QString::fromUtf8(s))) << s << "\n" << out.toStdString();
}

// A new store's settings: the two foot texts hold twenty "0" each and print nothing, and the
// lines show their quantities and unit prices at the decimals the settings give, on both dialogs.
TEST_P(PrintTableTest, ANewStorePrintsNoZeroFootAndLinesAtTheirDecimals) {
  // Forty zeros from position 41 cover both foot texts, twenty characters each; the line below
  // does the same for the eight characters of the tax number.
  frame::set2mark(41, 40, QString(40, QLatin1Char('0')));
  frame::setnmark(QStringLiteral("4"), 263, 8, QString(8, QLatin1Char('0')));
  add("goods", {{"goodno", "G1"}, {"goodname", "烏龍茶"}});
  line("G1", "2", "95.25");
  // The flags are stored as text. A blank counts as 0 decimals, so 95.25 prints as 95; with 4
  // decimals it is filled up to 95.2500.
  const struct {
    const char *qtydec, *pricedec, *qty, *price;
  } cases[] = {{" ", " ", "2", "95"}, {"1", "2", "2.0", "95.25"}, {"0", "4", "2", "95.2500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.qtydec) + "/" + c.pricedec);
    frame::setmark(250, 1, QLatin1String(c.qtydec));
    frame::setmark(251, 1, QLatin1String(c.pricedec));
    // Read again for each case because s_ is a copy; build() would otherwise go on with the
    // decimals of the case before.
    s_ = PrintSettings::fromGlobals();
    EXPECT_EQ(s_.outisodoc, "");
    EXPECT_EQ(s_.outisover, "");
    EXPECT_EQ(s_.rcptaxid, "");
    for (bool simple : {false, true}) {
      PrintJob j = simple ? SalesPrintTable(*db_, s_).buildSimple(*header_, *lines_, false) : build();
      ASSERT_TRUE(j.ok) << j.message.toStdString();
      const QString out = dir_.filePath("foot.txt");
      ASSERT_TRUE(renderPrintJob(j, out, report::OutputMode::TextFile).ok);
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString page = QString::fromUtf8(f.readAll());
      EXPECT_FALSE(page.contains("0000")) << j.layout.toStdString() << "\n" << page.toStdString();
      // Takes what follows the goods name on its line and splits it at blanks. Whole cells are
      // compared, so a quantity printed as 2.0 does not pass for the expected 2.
      const QStringList row = page.section(QStringLiteral("烏龍茶"), 1)
                                  .section(QLatin1Char('\n'), 0, 0)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
      EXPECT_TRUE(row.contains(QLatin1String(c.qty))) << row.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(row.contains(QLatin1String(c.price))) << row.join(QLatin1Char('|')).toStdString();
    }
  }
  // A foot text the store typed prints.
  frame::set2mark(41, 20, QStringLiteral("ISO-9001"));
  EXPECT_EQ(PrintSettings::fromGlobals().outisodoc, "ISO-9001");
}

// Every shipped layout runs over the table and values its dialog gives it, one sheet for a
// sheet's rows; eleven rows take a second sheet except on the unlimited A4 layout.
TEST_P(PrintTableTest, EveryLayoutPrintsItsPages) {
  // Eleven lines are one more than a ten-line page holds and more than two pages of five.
  lines(11);
  header_->setValue("amount", dec("1234"));
  struct Case {
    char fmt, lines;
    bool cg;
  };
  const Case cases[] = {{'0', '0', false}, {'0', '1', false}, {'0', '0', true},  {'1', '0', false}, {'4', '0', false},
                        {'4', '1', false}, {'5', '0', false}, {'6', '0', false}, {'7', '0', false}, {'7', '1', false},
                        {'8', '0', false}, {'9', '0', false}, {'9', '1', false}, {'A', '0', false}, {'B', '0', false},
                        {'C', '0', false}, {'E', '0', false}};
  for (const Case& c : cases) {
    s_.outprtfmt = QLatin1Char(c.fmt);
    s_.outprtlines = QLatin1Char(c.lines);
    PrintOptions o;
    o.customerGoods = c.cg;
    // Built before the trace is set, because the trace shows the layout name the job has chosen.
    PrintJob j = build(o);
    SCOPED_TRACE(j.layout.toStdString());
    ASSERT_TRUE(j.ok) << j.message.toStdString();
    const int rows = j.table->count();
    const report::ReportResult r = renderPrintJob(j, dir_.filePath("out.txt"), report::OutputMode::TextFile);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Padding has made the rows a multiple of the page, so the division is exact: 20 rows by 10
    // give 2 sheets, 15 by 5 give 3, and format E puts its 15 on 1. Format B is not padded and
    // runs on a single sheet.
    EXPECT_EQ(r.pageCount, c.fmt == 'B' ? 1 : rows / (c.fmt == 'E' ? 15 : c.lines == '0' ? 10 : 5));
  }
  // The format left over from the loop above has no effect here, as this dialog looks at the lines
  // setting alone.
  for (char l : {'0', '1'}) {
    s_.outprtlines = QLatin1Char(l);
    PrintJob j = SalesPrintTable(*db_, s_).buildSimple(*header_, *lines_, false);
    SCOPED_TRACE(j.layout.toStdString());
    ASSERT_TRUE(j.ok) << j.message.toStdString();
    const int rows = j.table->count();
    const report::ReportResult r = renderPrintJob(j, dir_.filePath("out.txt"), report::OutputMode::TextFile);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.pageCount, rows / (l == '0' ? 10 : 5));
  }
}

// The lambda turns the backend parameter into its name, so test names show the backend instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Backends, PrintTableTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
