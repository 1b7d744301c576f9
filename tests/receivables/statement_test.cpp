// The monthly customer statement on a two-month fixture: the figures, the customer list and its
// messages, the detail with its amounts in the file modes, the colour-and-size table, and the
// screen printing to PDF through the screen registry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>

#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "receivables/statements/colorstatement.h"
#include "receivables/statements/customerstatement.h"
#include "receivables/statements/pctmdescreen.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::receivables::test {
namespace {

using db::Decimal;
namespace st = frame::setting;

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
QVariant dv(const char* s) { return QVariant::fromValue(dec(s)); }

// The net part is the integer part of total / 1.05 + 0.5 and the tax is the rest, so both add up
// to the total. For 100, 95.238 + 0.5 = 95.738 gives 95 and 5. The cut goes toward zero: -105
// gives -100 + 0.5 = -99.5, hence -99 and -6, not the mirror of 105.
TEST(StatementRules, TaxIncludedTotalsSplitByTheIntegerPart) {
  struct Case {
    const char* total;
    int amount, tax;
  } const cases[] = {{"105", 100, 5}, {"100", 95, 5}, {"0", 0, 0}, {"-105", -99, -6}, {"1", 1, 0}};
  for (const Case& c : cases) {
    Decimal a, t;
    splitTaxIncluded(dec(c.total), &a, &t);
    EXPECT_EQ(a, Decimal(c.amount)) << c.total;
    EXPECT_EQ(t, Decimal(c.tax)) << c.total;
  }
}

// With true the year is the Taiwan-calendar one, 2026 - 1911 = 115, cut to its last two digits and
// followed by the month: 1512. With false the Gregorian year is cut the same way.
TEST(StatementRules, BillingMonthOfTodayAndLayouts) {
  EXPECT_EQ(currentBillingMonth(true, QDate(2026, 12, 28)), QStringLiteral("1512"));
  EXPECT_EQ(currentBillingMonth(false, QDate(2026, 3, 1)), QStringLiteral("2603"));
  // One object is changed step by step, so each expectation also shows which switch wins over
  // those already on: subtotals over the second form, and colour-and-size over everything else, in
  // the adjust layout too.
  StatementSettings s;
  s.subtotals = false;
  EXPECT_EQ(s.layout(), QStringLiteral("rpctmde"));
  s.secondForm = true;
  EXPECT_EQ(s.layout(), QStringLiteral("rpctmdeb"));
  s.subtotals = true;
  EXPECT_EQ(s.layout(), QStringLiteral("rpctmde1"));
  s.nonStandard = true;
  EXPECT_EQ(s.adjustLayout(), QStringLiteral("rpctmdew"));
  s.colourSize = true;
  EXPECT_EQ(s.layout(), QStringLiteral("rpctmdecolor"));
  EXPECT_EQ(s.adjustLayout(), QStringLiteral("rpctmdecolor"));
}

// With two dashes the code has three parts, and citemno joins the first two. With fewer, size
// stays empty and color is expected to be the first three characters of the code; the joining dash
// remains, which leaves "T100-" for one dash and "-" for none.
TEST(ColourStatement, SplitsCodesAndNamesSizes) {
  struct Case {
    const char *code, *itemno, *size, *color, *citemno;
  } const cases[] = {{"T100-RED-M", "T100", "RED", "M", "T100-RED"},
                     {"T100-RED", "T100", "", "T10", "T100-"},
                     {"ABCDE", "", "", "ABC", "-"}};
  for (const Case& c : cases) {
    const GoodsCodeParts p = splitGoodsCode(QLatin1String(c.code));
    EXPECT_EQ(p.itemno, QLatin1String(c.itemno)) << c.code;
    EXPECT_EQ(p.size, QLatin1String(c.size)) << c.code;
    EXPECT_EQ(p.color, QLatin1String(c.color)) << c.code;
    EXPECT_EQ(p.citemno, QLatin1String(c.citemno)) << c.code;
  }
  // Codes and names pair by position. The lookup ignores the trailing blanks of a padded code, and
  // an unknown code gives an empty name.
  SizeTable t;
  t.codes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
  t.names = {QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大")};
  EXPECT_EQ(t.name(QStringLiteral("M  ")), QStringLiteral("中"));
  EXPECT_EQ(t.name(QStringLiteral("XL")), QString());
}

// Customer A carries the arithmetic; B is known in the month only by a return. Changing an amount
// in SetUp shifts the expected sums of several tests, including the 1262 read back from the PDF.
class StatementTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2026, 12, 28));
    createTables(
        {"outp", "opitem", "outback", "obitem", "ctm", "goods", "bitem", "preout", "cashin", "tkind", "currency"});
    st::put(st::datemode, '0');
    st::put(st::amtdecmode, '0');
    st::put(st::amtdec, 0);
    st::put(st::qtydec, 0);
    st::put(st::stmtpaid, '0');
    st::put(st::stmtsubtot, '0');
    st::put(st::stmtcolor, '0');
    add("ctm",
        {{"ctmno", QStringLiteral("A")}, {"ctmname", QStringLiteral("甲公司")}, {"tel1", QStringLiteral("02-1234")}});
    add("ctm", {{"ctmno", QStringLiteral("B")}, {"ctmname", QStringLiteral("乙商行")}});
    // A: the earlier month 1511, the Taiwan-calendar 9912 (2010, earlier too), the later 1601.
    doc("S1", "A", "1511", "1000", "300");
    // As text 9912 sorts after 1512, so a plain comparison would take this document for a later
    // one. Its 50 belongs to the earlier debt, while 1601, January 2027, must stay out of both the
    // debt and the month.
    doc("S0", "A", "9912", "50", "0");
    doc("S9", "A", "1601", "80", "0");
    ret("R1", "A", "1511", "100", 1);
    ret("R2", "A", "1511", "999", 2);  // set off: nowhere
    // The month 1512: tax-included 105 and 100 (settled), 210 with its tax, a document without
    // lines, a foreign one at 30.5, an open return of 52.5.
    doc("S2", "A", "1512", "105", "0", {{"taxmark", 2}, {"deptno", QStringLiteral("D1")}});
    doc("S3", "A", "1512", "100", "100", {{"taxmark", 2}, {"clsmark", QStringLiteral("Y")}});
    doc("S4", "A", "1512", "210", "10", {{"taxmark", 1}, {"amount", 200}, {"tax", 10}});
    // S5 carries no amount or tax of its own, so its 40 enters the receivable but not the net
    // amount; having no lines, it is absent from the detail.
    doc("S5", "A", "1512", "40", "0");
    doc("S6", "A", "1512", "10.5", "0", {{"taxmark", 1}, {"amount", 10}, {"tax", dv("0.5")}, {"exrate", dv("30.5")}});
    ret("R3", "A", "1512", "52.5", 1,
        {{"taxmark", 1}, {"amount", 50}, {"tax", dv("2.5")}, {"deptno", QStringLiteral("D2")}});
    // doc() dates every document 1 December, so the detail's order has to come from these line
    // dates. R3's line lies a day before S6's and still follows it, since returns come last.
    // Within S4, G2 is entered first and stays first, so goods order does not decide.
    line("opitem", "S2", "A", "2026-12-02", "G1", 1, "105");
    line("opitem", "S3", "A", "2026-12-01", "G1", 1, "100");
    line("opitem", "S4", "A", "2026-12-03", "G2", 2, "50");
    line("opitem", "S4", "A", "2026-12-03", "G1", 1, "100");
    line("opitem", "S6", "A", "2026-12-05", "G1", 1, "10.5");
    line("obitem", "R3", "A", "2026-12-04", "G1", 1, "52.5");
    // B: a return of the month only.
    ret("R4", "B", "1512", "30", 1, {{"taxmark", 2}});  // tax included
    line("obitem", "R4", "B", "2026-12-06", "G1", 1, "30");
    add("goods", {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("測試貨品")}});
  }
  void TearDown() override { stopProgram(); }

  using More = std::initializer_list<std::pair<const char*, QVariant>>;
  // The common fields are written first and amend() then sets the extra ones on the stored row, so
  // more can also replace a field given here. The billing month is taken from monthsec, not from
  // the tradedate, which is the same for all.
  void doc(const char* no, const char* ctm, const char* month, const char* total, const char* paid, More more = {}) {
    add("outp", {{"tradeno", QString::fromLatin1(no)},
                 {"ctmno", QString::fromLatin1(ctm)},
                 {"monthsec", QString::fromLatin1(month)},
                 {"tamount", dv(total)},
                 {"moneypay", dv(paid)},
                 {"tradedate", QDate(2026, 12, 1)}});
    amend("outp", no, more);
  }
  void ret(const char* no, const char* ctm, const char* month, const char* total, int paymark, More more = {}) {
    add("outback", {{"tradeno", QString::fromLatin1(no)},
                    {"ctmno", QString::fromLatin1(ctm)},
                    {"monthsec", QString::fromLatin1(month)},
                    {"tamount", dv(total)},
                    {"paymark", paymark}});
    amend("outback", no, more);
  }
  // Finds the row by tradeno, so numbers must be unique within a table. All fields are set before
  // the one save. An ASSERT that fails here leaves only this helper; the test is marked as failed
  // but goes on.
  void amend(const char* table, const char* no, More more) {
    if (more.size() == 0) return;
    QString err;
    auto c = db::Cursor::openByKey(db(), QLatin1String(table), QStringLiteral("tradeno"), QString::fromLatin1(no), &err,
                                   db::Buffering::Row);
    ASSERT_TRUE(c && c->first()) << err.toStdString();
    for (const auto& [f, v] : more) ASSERT_TRUE(c->setValue(QLatin1String(f), v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  void line(const char* table, const char* no, const char* ctm, const char* date, const char* good, int qty,
            const char* price) {
    const QDate day = QDate::fromString(QLatin1String(date), Qt::ISODate);
    if (QLatin1String(table) == QLatin1String("opitem"))
      add(table, {{"tradeno", QString::fromLatin1(no)},
                  {"ctmno", QString::fromLatin1(ctm)},
                  {"tradedate", day},
                  {"goodno", QString::fromLatin1(good)},
                  {"tradeqty", qty},
                  {"saleprice", dv(price)},
                  {"pkno", ++pkno_}});
    else
      add(table, {{"tradeno", QString::fromLatin1(no)},
                  {"ctmno", QString::fromLatin1(ctm)},
                  {"tradedate", day},
                  {"goodno", QString::fromLatin1(good)},
                  {"tradeqty", qty},
                  {"saleprice", dv(price)}});
  }
  // Numbers the opitem lines only. gtest builds a new fixture object for each test, so the count
  // starts again at 1.
  int pkno_ = 0;
  StatementChoice month(const char* from = "", const char* to = "") {
    StatementChoice c;
    c.month = QStringLiteral("1512");
    c.from = QLatin1String(from);
    c.to = QLatin1String(to);
    return c;
  }
  // The settings are read at this point, so a test has to st::put its values first and then build
  // a new statement for them.
  CustomerStatement statement(const StatementChoice& c) {
    return CustomerStatement(db(), StatementSettings::fromSettings(frame::globals()), c, QDate(2026, 12, 28));
  }
  // figures() fills the hash for all customers of the choice at once. One missing from it comes
  // back as default-constructed figures, not as a failure, so a mistyped number shows only in the
  // values compared.
  StatementFigures figuresOf(const StatementChoice& c, const QString& ctm) {
    CustomerStatement s = statement(c);
    QHash<QString, StatementFigures> all;
    QString err;
    EXPECT_TRUE(s.figures(&all, &err)) << err.toStdString();
    return all.value(ctm);
  }
  // Walks from the first row past the last one, so the caller has to position the cursor again
  // before reading fields.
  static QStringList column(db::Cursor& c, const char* field) {
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next()) out << c.text(QLatin1String(field));
    return out;
  }
};

TEST_P(StatementTest, FiguresOfTheMonth) {
  const StatementFigures f = figuresOf(month(), QStringLiteral("A"));
  EXPECT_EQ(f.predebt, Decimal(650));  // 700 + 50 (9912 is 2010) - the open return 100
  // Each document counts its total less its payment: the settled S3 gives 0, S4 gives 210 - 10,
  // and S6 gives 320.25, rounded to 320.
  EXPECT_EQ(f.predent, Decimal(665));  // 105 + 0 + 200 + 40 + r(10.5 x 30.5)
  EXPECT_EQ(f.predent1, Decimal(53));  // r(52.5)
  EXPECT_EQ(f.amount, Decimal(650));   // 100 + 95 + 200 + 305 - 50
  // Each tax is rounded before the sum: 15.25 becomes 15 and 2.5 becomes 3, so 20 + 15 - 3 = 32.
  // Rounding only the sum, 32.75, would give 33.
  EXPECT_EQ(f.tax, Decimal(32));       // 5 + 5 + 10 + r(15.25) - r(2.5)
  EXPECT_EQ(f.totpay, Decimal(110));   // 0 + 100 + 10
  const StatementFigures b = figuresOf(month(), QStringLiteral("B"));
  EXPECT_EQ(b.predent1, Decimal(30));
  // The return is split as a positive total, 29.07 cut to 29 with a tax of 1, and negated
  // afterwards. Splitting -30 directly would cut -28.07 to -28.
  EXPECT_EQ(b.amount, Decimal(-29));  // INT(30 / 1.05 + 0.5), negated
  EXPECT_EQ(b.tax, Decimal(-1));

  // Two amount decimals: the foreign document rounds to cents.
  st::put(st::amtdec, 2);
  const StatementFigures cents = figuresOf(month(), QStringLiteral("A"));
  EXPECT_EQ(cents.predent, dec("665.25"));
  EXPECT_EQ(cents.predent1, dec("52.5"));
  EXPECT_EQ(cents.tax, dec("32.75"));  // 5 + 5 + 10 + 15.25 - 2.5
}

TEST_P(StatementTest, CustomersAndDepartment) {
  CustomerStatement all = statement(month());
  QStringList list;
  QString err;
  ASSERT_TRUE(all.customers(&list, &err)) << err.toStdString();
  EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  // Each customer's heading as stored; one not on file heads blank.
  const StatementCustomer a = all.customer(QStringLiteral("A"));
  EXPECT_EQ(a.name.trimmed() + '/' + a.tel.trimmed(), QStringLiteral("甲公司/02-1234"));
  EXPECT_TRUE(all.customer(QStringLiteral("Q")).name.isEmpty());

  // With a department, returns count nowhere in the list: B, who has only a return, drops out;
  // A's return of another department leaves its figures.
  StatementChoice d1 = month();
  d1.dept = QStringLiteral("D1");
  CustomerStatement byDept = statement(d1);
  // The list still holds A and B from the call above; customers() replaces its contents and does
  // not append.
  ASSERT_TRUE(byDept.customers(&list, &err));
  EXPECT_EQ(list, QStringList{QStringLiteral("A")});
  const StatementFigures f = figuresOf(d1, QStringLiteral("A"));
  EXPECT_EQ(f.predent, Decimal(105));
  EXPECT_EQ(f.predent1, Decimal(0));
  // S1, S0 and R1 have no department, so none of the earlier debt belongs to D1.
  EXPECT_EQ(f.predebt, Decimal(0));

  CustomerStatement none = statement(month("X", "Z"));
  ASSERT_TRUE(none.customers(&list, &err));
  EXPECT_TRUE(list.isEmpty());
}

TEST_P(StatementTest, DetailListsOpenDocumentsThenReturns) {
  QString err;
  CustomerStatement s = statement(month());
  auto d = s.detail(QStringLiteral("A"), &err);
  ASSERT_TRUE(d) << err.toStdString();
  // stmtpaid "0": the settled S3 is not listed; the return line follows with clsmark "a".
  EXPECT_EQ(column(*d, "tradeno"), (QStringList{QStringLiteral("S2"), QStringLiteral("S4"), QStringLiteral("S4"),
                                                QStringLiteral("S6"), QStringLiteral("R3")}));
  EXPECT_EQ(column(*d, "clsmark").last(), QStringLiteral("a"));
  d->last();
  EXPECT_EQ(d->num(QStringLiteral("gamount")), Decimal(53));  // 1 x 52.5 to the amount decimals
  EXPECT_EQ(d->text(QStringLiteral("recpno1")), QString());

  // The file modes keep each document's amounts on its last row only.
  CustomerStatement::keepAmountsOnLastRow(*d);
  QStringList totals;
  for (bool ok = d->first(); ok; ok = d->next()) totals << d->num(QStringLiteral("tamount")).toString();
  EXPECT_EQ(totals, (QStringList{"105", "0", "210", "10.5", "52.5"}));

  st::put(st::stmtpaid, '1');
  CustomerStatement paid = statement(month());
  auto all = paid.detail(QStringLiteral("A"), &err);
  ASSERT_TRUE(all);
  EXPECT_EQ(column(*all, "tradeno").first(), QStringLiteral("S3"));  // by line date
}

// Month 1512 covers 1 to 31 December 2026, and the entries lie before, in and after it. A preout
// amount is multiplied by its rate, or taken as it is when none is given; prepay in cashin is the
// part used up.
TEST_P(StatementTest, PrepaidFiguresAroundTheMonth) {
  add("preout", {{"cashino", QStringLiteral("P1")},
                 {"ctmno", QStringLiteral("A")},
                 {"datadate", QDate(2026, 11, 10)},
                 {"preamt", 100}});
  add("preout", {{"cashino", QStringLiteral("P2")},
                 {"ctmno", QStringLiteral("A")},
                 {"datadate", QDate(2026, 12, 5)},
                 {"preamt", 10},
                 {"exrate", dv("5")}});
  // Dated after the month, P3 counts in the overall total only.
  add("preout", {{"cashino", QStringLiteral("P3")},
                 {"ctmno", QStringLiteral("A")},
                 {"datadate", QDate(2027, 1, 2)},
                 {"preamt", 7}});
  add("cashin", {{"cashino", QStringLiteral("C1")},
                 {"ctmno", QStringLiteral("A")},
                 {"datadate", QDate(2026, 11, 30)},
                 {"prepay", 30}});
  // The last day still belongs to the month, so C2 counts as used in December.
  add("cashin", {{"cashino", QStringLiteral("C2")},
                 {"ctmno", QStringLiteral("A")},
                 {"datadate", QDate(2026, 12, 31)},
                 {"prepay", 20}});
  add("cashin", {{"cashino", QStringLiteral("C3")},
                 {"ctmno", QStringLiteral("B")},
                 {"datadate", QDate(2026, 12, 9)},
                 {"prepay", 99}});
  CustomerStatement s = statement(month());
  PrepaidFigures p;
  QString err;
  ASSERT_TRUE(s.prepaid(QStringLiteral("A"), &p, &err)) << err.toStdString();
  EXPECT_EQ(p.tprepay, Decimal(157));    // 100 + 10 x 5 + 7
  EXPECT_EQ(p.tbprepay, Decimal(70));    // up to 30 November: 100 - 30
  EXPECT_EQ(p.tcsprepay, Decimal(20));   // used in December
  EXPECT_EQ(p.tucsprepay, Decimal(50));  // received in December
}

TEST_P(StatementTest, ComponentsFollowTheirComboLine) {
  // P2 is stored first, yet P1 is expected first because its line_no is lower.
  add("bitem", {{"prodno", QStringLiteral("G2")}, {"goodno", QStringLiteral("P2")}, {"bomqty", 3}, {"line_no", 2}});
  add("bitem",
      {{"prodno", QStringLiteral("G2")}, {"goodno", QStringLiteral("P1")}, {"bomqty", dv("0.5")}, {"line_no", 1}});
  StatementChoice c = month();
  c.components = true;
  CustomerStatement s = statement(c);
  QString err;
  auto d = s.detail(QStringLiteral("A"), &err);
  ASSERT_TRUE(d) << err.toStdString();
  EXPECT_EQ(column(*d, "goodno"), (QStringList{"G1", "G2", "P1", "P2", "G1", "G1", "G1"}));
  // go() counts from 0, so row 2 is P1, after S2's G1 and the combo G2. A component row takes over
  // the combo line's document number, and its quantity is bomqty times the combo's 2; P2 on the
  // next row gives 3 x 2 = 6.
  d->go(2);
  EXPECT_EQ(d->num(QStringLiteral("tradeqty")), Decimal(1));  // 0.5 x 2
  EXPECT_EQ(d->text(QStringLiteral("tradeno")), QStringLiteral("S4"));
  d->go(3);
  EXPECT_EQ(d->num(QStringLiteral("tradeqty")), Decimal(6));
}

TEST_P(StatementTest, ColourAndSizeColumns) {
  auto detail = db::Cursor::inMemory(CustomerStatement::detailFields(db()));
  auto put = [&](const char* no, const char* good, int qty, int price, int total) {
    detail->append();
    detail->setValue(QStringLiteral("tradeno"), QLatin1String(no));
    detail->setValue(QStringLiteral("goodno"), QLatin1String(good));
    detail->setValue(QStringLiteral("tradeqty"), qty);
    detail->setValue(QStringLiteral("saleprice"), price);
    detail->setValue(QStringLiteral("tamount"), total);
  };
  put("S1", "T100-RED-M", 2, 10, 50);
  put("S1", "T100-RED-L", 3, 12, 50);
  ColourStatement one = buildColourStatement(*detail);
  // Both codes share T100-RED and fall into one row. Their last parts become columns in sorted
  // order, L before M although M came first, and columns[0] is the heading of colorq1.
  ASSERT_EQ(one.rows->count(), 1);
  EXPECT_EQ(one.columns[0], QStringLiteral("L"));
  EXPECT_EQ(one.columns[1], QStringLiteral("M"));
  one.rows->first();
  EXPECT_EQ(one.rows->text(QStringLiteral("citemno")), QStringLiteral("T100-RED"));
  EXPECT_EQ(one.rows->num(QStringLiteral("colorq1")), Decimal(3));
  EXPECT_EQ(one.rows->num(QStringLiteral("colorq2")), Decimal(2));
  EXPECT_EQ(one.rows->num(QStringLiteral("saleprice")), Decimal(10));  // the first line's

  // Nine colours: the ninth adds into column 8; amounts stand on a document's first row.
  for (int i = 1; i <= 9; ++i) put("S2", qPrintable(QStringLiteral("X-%1-C%2").arg(i).arg(i)), i, 1, 99);
  // The detail still holds S1's two lines, so eleven codes meet eight columns in the order C1 to
  // C9, L, M. The eighth keeps the heading of its first code and takes the quantities of the last
  // four.
  ColourStatement many = buildColourStatement(*detail);
  EXPECT_EQ(many.columns[7], QStringLiteral("C8"));
  Decimal col8;
  QStringList amounts;
  for (bool ok = many.rows->first(); ok; ok = many.rows->next()) {
    col8 += many.rows->num(QStringLiteral("colorq8"));
    if (many.rows->text(QStringLiteral("tradeno")) == QLatin1String("S2"))
      amounts << many.rows->num(QStringLiteral("tamount")).toString();
  }
  EXPECT_EQ(col8, Decimal(8 + 9 + 3 + 2));  // C8, C9, and L and M after the C codes
  EXPECT_EQ(amounts.first(), QStringLiteral("99"));
  // Each S2 code has its own citemno, which makes nine rows: one with 99 and eight with 0, so the
  // column adds up to the document's amount once.
  EXPECT_EQ(amounts.count(QStringLiteral("0")), 8);
}

// All white space is removed because the layout's gaps would split a label from its figure, so the
// strings searched for must hold no blanks. The KC form folds full-width characters, such as the
// colon, into plain ones. If pdftotext fails or takes over a minute, the empty result makes the
// callers' contains() checks fail.
QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  QString out = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  out.remove(QRegularExpression(QStringLiteral("\\s")));
  return out;
}

TEST_P(StatementTest, ScreenPrintsThroughTheRegistry) {
  frame::globals().xsyspath = QDir(QStringLiteral(STOREPOS_SOURCE_DIR)).filePath(QStringLiteral("rpt"));
  QDir().mkpath(file(QStringLiteral("rpt")));
  for (const char* l : {"rpctmde", "rpctmdecolor"})
    QFile::copy(
        QDir(QStringLiteral(STOREPOS_SOURCE_DIR)).filePath(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l))),
        file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l))));
  // Registration has to come before open(), which looks the screen up by its name.
  registerStatementScreens();
  auto* w = qobject_cast<PctmdeScreen*>(frame::ScreenRegistry::instance().open(QStringLiteral("pctmde")));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("客戶對帳單明細表"));
  sp::test::expectFitsSmallScreen(w, QStringLiteral("pctmde"));
  EXPECT_EQ(w->monthBox()->box()->text(), QStringLiteral("1512"));
  w->range()->beginBox()->setText(QStringLiteral("A"));
  w->range()->endBox()->setText(QStringLiteral("A"));
  const QString pdf = file(QStringLiteral("a.pdf"));
  const auto results = w->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_EQ(results.size(), 1);
  ASSERT_TRUE(results[0].ok) << results[0].message.toStdString();
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("客戶對帳單"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("前期未收:650"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("應收總計:1262"))) << text.toStdString();  // 650 + 665 - 53

  // Nothing in the range, and one customer without lines in the month.
  w->range()->beginBox()->setText(QStringLiteral("X"));
  w->range()->endBox()->setText(QStringLiteral("Z"));
  // Both empty runs return no results but differ in their message: no customer between X and Z,
  // then no lines for A in 1510. Two entries in shown also prove that the successful print before
  // them added none.
  EXPECT_TRUE(w->renderTo(pdf, report::OutputMode::Pdf).isEmpty());
  w->monthBox()->box()->setText(QStringLiteral("1510"));
  w->range()->beginBox()->setText(QStringLiteral("A"));
  w->range()->endBox()->setText(QStringLiteral("A"));
  EXPECT_TRUE(w->renderTo(pdf, report::OutputMode::Pdf).isEmpty());
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("無此查詢資料"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].contains(QStringLiteral("查無資料"))) << shown[1].toStdString();

  // The other standard layouts.
  for (const char* l : {"rpctmde1", "rpctmdeb"})
    QFile::copy(
        QDir(QStringLiteral(STOREPOS_SOURCE_DIR)).filePath(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l))),
        file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l))));
  w->monthBox()->box()->setText(QStringLiteral("1512"));
  // The screen stays open while the settings change, so each renderTo has to take them up. With
  // '1' the subtotal layout rpctmde1 wins although the second form is on; with '0' the second form
  // gives rpctmdeb. The total must not depend on the layout.
  for (char subtot : {'1', '0'}) {
    st::put(st::stmtsubtot, subtot);
    st::put(st::stmtform2, '1');
    const auto r = w->renderTo(pdf, report::OutputMode::Pdf, forms::PrintToFile);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].ok) << r[0].message.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("應收總計:1262"))) << subtot;
  }

  // F4 stops the run between customers: nothing is printed of A and B.
  w->range()->beginBox()->setText(QStringLiteral("A"));
  w->range()->endBox()->setText(QStringLiteral("B"));
  // The key is queued before the run starts and takes effect once the run lets events through. Qt
  // takes over the event and deletes it.
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier));
  EXPECT_TRUE(w->renderTo(pdf, report::OutputMode::Pdf).isEmpty());
  EXPECT_EQ(w->renderTo(pdf, report::OutputMode::Pdf).size(), 2);  // the next run starts afresh
  w->monthBox()->box()->setText(QStringLiteral("1510"));
  w->range()->endBox()->setText(QStringLiteral("A"));

  // The adjust window's Report item opens what would print now.
  st::put(st::stmtsubtot, '1');
  QString layoutPath;
  // adjust() blocks while its window is open, so the step that handles the window must be set up
  // first. layoutPath is filled during that step and checked after adjust() has returned.
  driveModals({on("scr_pctmde", [&](QWidget* m) {
    auto* a = qobject_cast<masters::AdjustWindow*>(m);
    if (!a) return;
    layoutPath = a->layoutPath();
    sp::test::expectFitsSmallScreen(a, QStringLiteral("scr_pctmde"));
    later(a->quitButton());
  })});
  w->printPanel()->adjust();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(layoutPath.endsWith(QStringLiteral("rpctmde1.layout"))) << layoutPath.toStdString();

  // The colour-and-size layout prints without a message, also for a customer without lines.
  st::put(st::stmtcolor, '1');
  // Colour-and-size wins over the subtotals still switched on. The choice is again A in 1510,
  // which under the plain layout gave no result and a message; here it gives one result, and shown
  // stays at two.
  const auto colour = w->renderTo(pdf, report::OutputMode::Pdf);
  ASSERT_EQ(colour.size(), 1);
  EXPECT_TRUE(colour[0].ok) << colour[0].message.toStdString();
  EXPECT_EQ(shown.size(), 2);
}

// Only the TEST_P cases run once per backend; the plain TEST cases above need no database and run
// once.
INSTANTIATE_TEST_SUITE_P(Backends, StatementTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
