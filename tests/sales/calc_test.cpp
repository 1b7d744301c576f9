// The line calculators: the texts exchanged with the form (character by character), the
// row list kept in `rem1`, the arithmetic-only formula language and the three calculators.
#include <gtest/gtest.h>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/literals.h"
#include "sales/documents/calctexts.h"
#include "sales/documents/formula.h"
#include "sales/documents/formulacalculator.h"
#include "sales/documents/rowscalculator.h"
#include "sales/documents/threeunitcalculator.h"

namespace sp::sales::test {

using db::Decimal;
namespace st = frame::setting;

namespace {

// Values come in as text, so 0.0005 or 1.23456 reaches Decimal exactly and does not pass through a
// binary double.
Decimal d(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }
using sp::text::U;
QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// The value of a formula rounded to 3 decimals as text, or "error".
QString eval(const char* text, const Formula::Factors& f) {
  // A formula can fail in two places, in the evaluation and in the rounding of its value, and both
  // come out as the same "error". Rounding follows the whole formula, so 2/3 is cut to 0.667 only
  // here.
  const auto v = Formula::evaluate(U(text), f);
  if (!v) return QStringLiteral("error");
  const auto r = v->rounded(3);
  return r ? r->toString(3) : QStringLiteral("error");
}

st::FactorBlock block(const char* formula, std::array<std::pair<const char*, int>, 5> factors) {
  st::FactorBlock b;
  // The formula is padded to 50 characters, the width it has when read from the settings, so the
  // trailing blanks are evaluated too. leftJustified pads but does not cut.
  b.formula = U(formula).leftJustified(50, QLatin1Char(' '));
  for (int i = 0; i < 5; ++i) b.factors[i] = {U(factors[i].first), factors[i].second};
  return b;
}

// With these values nA*nC + nB*nD - nE is 3 + 12 - 0.25 = 14.75, the case below that uses all
// five.
const Formula::Factors kFactors{d("2"), d("3"), d("1.5"), d("4"), d("0.25")};  // nA..nE

}  // namespace

// The chains pin grouping from the left: 1-2-3 is (1-2)-3 = -4, where grouping from the right
// would give 2, and 8/4/2 is 1, not 4. Minus works as a sign, even doubled, while a leading plus
// is refused. Broken syntax and failed arithmetic are reported alike.
TEST(CalcFormula, ArithmeticOnlyExactAndRoundedAtTheEnd) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1/3*3", "1.000"},
      {"2+3*4", "14.000"},
      {"1-2-3", "-4.000"},
      {"8/4/2", "1.000"},
      {"-(2+3)*-2", "10.000"},
      {"--1", "1.000"},
      {"  nA * nC + nb*ND - Ne ", "14.750"},  // any letter case
      {"na+NA+nA+Na", "8.000"},
      {"((nB))/nA", "1.500"},
      {"2/3", "0.667"},
      {"-2/3", "-0.667"},
      {"0.0005", "0.001"},  // half away from zero
      {"-0.0005", "-0.001"},
      {".5+1.", "1.500"},
      {"00000000000000000000000000000000000000000000000000", "0.000"},  // fresh settings
      {"", "error"},
      {"   ", "error"},
      {"1+", "error"},  // trailing operator
      {"1/0", "error"},
      {"nA/(nB-3)", "error"},  // division by zero
      {"nX", "error"},         // unknown name
      {"nAB", "error"},
      {"goodno", "error"},
      {"nA;x", "error"},
      {"abs(nA)", "error"},  // no functions
      {"int(1.5)", "error"},
      {"nA^2", "error"},
      {"nA%2", "error"},
      {"+1", "error"},
      {"1e5", "error"},
      {"1.2.3", "error"},
      {"2(3)", "error"},
      {"(1", "error"},
      {"'1'", "error"},
      {"99999999999999999999*99999999999999999999", "error"},  // beyond 128 bits, not wrong digits
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.text, kFactors), U(c.expected)) << c.text;

  // Deep nesting is refused, not a crash.
  const QString deep = QString(500, QLatin1Char('(')) + QStringLiteral("1") + QString(500, QLatin1Char(')'));
  // The brackets balance and hold a plain 1, so the depth of 500 is the one reason left for the
  // refusal.
  EXPECT_FALSE(Formula::evaluate(deep, kFactors));
  // The rows language has no names.
  EXPECT_FALSE(Formula::evaluate(QStringLiteral("nA")));
  // The rows calculator joins its subtotals this way, padded numbers with the operator and blanks
  // between them. The second number carries its own minus, so this must parse as 2 plus -1.
  EXPECT_TRUE(Formula::evaluate(QStringLiteral("    2.0000+      -1.0000")));
}

TEST(CalcTexts, SlotsAndSlices) {
  // slot takes the value, the width and the decimals and aligns to the right: "12.0000" is 7
  // characters, so 3 blanks fill the slot of 10.
  EXPECT_EQ(CalcTexts::slot(d("12"), 10, 4), "   12.0000");
  EXPECT_EQ(CalcTexts::slot(d("-1.23456"), 13, 3), "       -1.235");
  EXPECT_EQ(CalcTexts::slot(d("7"), 13, 0), sp(12) + "7");
  // A field value wider than its slot with these decimals keeps its whole part.
  EXPECT_EQ(CalcTexts::slot(d("99999.99999"), 10, 4), "100000.000");
  // This value needs 12 characters even without decimals, so the slot is filled with stars. The
  // value before it rounds to 100000.0000, 11 characters, and giving up one decimal is enough to
  // fit.
  EXPECT_EQ(CalcTexts::slot(d("-12345678901"), 10, 4), "**********");
  // The position counts from 1: the 10 characters from position 2 leave out both the leading Y and
  // the x.
  EXPECT_EQ(CalcTexts::number(QStringLiteral("Y   12.50  x"), 2, 10), d("12.5"));
  EXPECT_EQ(CalcTexts::number(QStringLiteral("Y"), 2, 13), d("0"));  // beyond the text
  EXPECT_EQ(CalcTexts::number(QStringLiteral("  -3.5abc  "), 1, 11), d("-3.5"));
  EXPECT_EQ(CalcTexts::value(QStringLiteral("   ")), d("0"));
  // The stars of an overfull slot read as 0, just like a blank one, so reading reports no error
  // for a value that did not fit.
  EXPECT_EQ(CalcTexts::value(QStringLiteral("**")), d("0"));
}

TEST(CalcTexts, QuantityTextsCharacterByCharacter) {
  CalcTexts::QuantityRequest r;
  r.goodno = QStringLiteral("A001");
  r.factors = {d("2"), d("1"), d("3"), d("12"), d("6")};
  r.punit1 = U("箱");
  r.punit2 = U("盒");
  r.unit = U("個");
  r.tradeqty = d("5");
  r.editState = QLatin1Char('3');

  const QString threeUnit = CalcTexts::threeUnitRequest(r, 1);
  // The slots are 20 for the goods number, three of 13, two of 10, three units of 4, 13 for the
  // quantity and 1 for the state, 105 in all. Widths count characters, so 箱 takes one place of its
  // four.
  EXPECT_EQ(threeUnit, "A001" + sp(16) + sp(10) + "2.0" + sp(10) + "1.0" + sp(10) + "3.0" + "   12.0000" +
                           "    6.0000" + U("箱   盒   個   ") + sp(10) + "5.0" + "3");
  EXPECT_EQ(threeUnit.size(), 105);

  // The decimals follow nA to nE, not the order of the text. nA and nB are pquan1 and pquan2, nC
  // to nE are pqty1, pqty2 and pqty4. So the leading 2 and 0 format the 12.00 and 6 at the end of
  // the factors, and 3, 1, 0 format 2.000, 1.0 and 3.
  const FactorDecimals dec{2, 0, 3, 1, 0};
  const QString formula = CalcTexts::formulaRequest(r, dec);
  EXPECT_EQ(formula, "A001" + sp(16) + sp(8) + "2.000" + sp(10) + "1.0" + sp(12) + "3" + "     12.00" + sp(9) + "6" +
                         sp(25) + "3");
  // The units and the quantity are left as 25 blanks, which keeps the state at position 105 in
  // both kinds of request, so one reader serves both.
  EXPECT_EQ(formula.size(), 105);

  const auto back = CalcTexts::readQuantityRequest(threeUnit);
  EXPECT_EQ(back.factors, r.factors);
  EXPECT_EQ(back.unit.trimmed(), U("個"));
  EXPECT_EQ(back.tradeqty, d("5"));
  EXPECT_EQ(back.editState, QLatin1Char('3'));
  EXPECT_EQ(CalcTexts::readQuantityRequest(formula).tradeqty, d("0"));

  const CalcTexts::QuantityAnswer a{d("33"), r.factors};
  const QString answer = CalcTexts::formulaAnswer(a, 0, dec);
  EXPECT_EQ(answer, "Y" + sp(11) + "33" + sp(8) + "2.000" + sp(10) + "1.0" + sp(12) + "3" + "     12.00" + sp(9) + "6");
  EXPECT_EQ(answer.size(), 73);
  const auto read = CalcTexts::readQuantityAnswer(answer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->quantity, d("33"));
  EXPECT_EQ(read->factors, r.factors);
  // A blank is the cancel of the three-unit calculator and " N" that of the formula window; these
  // and an empty text all read as no answer.
  for (const char* cancel : {" ", " N", ""}) EXPECT_FALSE(CalcTexts::readQuantityAnswer(U(cancel))) << cancel;
}

TEST(CalcTexts, PriceAndDiscountTextsCharacterByCharacter) {
  CalcTexts::PriceRequest r;
  r.goodno = QStringLiteral("G1");
  r.factors = {d("1"), d("2"), d("3"), d("0.5"), d("1")};
  r.listPrice = d("120.5");
  r.editState = QLatin1Char('1');
  // The last entry is nE, which is pqty4, so the third factor is written 3.00; the first is nA,
  // which gives pquan1 its one decimal in 0.5.
  const FactorDecimals dec{1, 0, 0, 0, 2};
  const QString req = CalcTexts::priceRequest(r, dec, 2);
  EXPECT_EQ(req, "G1" + sp(18) + sp(12) + "1" + sp(12) + "2" + sp(9) + "3.00" + sp(7) + "0.5" + sp(9) + "1" + sp(8) +
                     "120.50" + "1");
  EXPECT_EQ(req.size(), 94);
  const auto back = CalcTexts::readPriceRequest(req);
  EXPECT_EQ(back.factors, r.factors);
  EXPECT_EQ(back.listPrice, d("120.5"));
  EXPECT_EQ(back.editState, QLatin1Char('1'));

  const QString ans = CalcTexts::priceAnswer({d("60.25"), r.factors}, 2, dec);
  EXPECT_EQ(ans, "Y" + sp(9) + "60.25" + sp(12) + "1" + sp(12) + "2" + sp(9) + "3.00" + sp(7) + "0.5" + sp(9) + "1");
  EXPECT_EQ(ans.size(), 74);
  ASSERT_TRUE(CalcTexts::readPriceAnswer(ans));
  EXPECT_EQ(CalcTexts::readPriceAnswer(ans)->price, d("60.25"));
  EXPECT_FALSE(CalcTexts::readPriceAnswer(QStringLiteral(" N")));

  const QString disc = CalcTexts::discountAnswer({d("170"), d("85")});
  EXPECT_EQ(disc, "Y" + sp(6) + "170.0000" + "   85.0000");
  EXPECT_EQ(disc.size(), 25);
  ASSERT_TRUE(CalcTexts::readDiscountAnswer(disc));
  EXPECT_EQ(CalcTexts::readDiscountAnswer(disc)->rate, d("85"));
  EXPECT_FALSE(CalcTexts::readDiscountAnswer(QString()));
}

TEST(CalcTexts, RowList) {
  // The last row has no operator, and the list must read back equal to these rows, so the four
  // blanks written in its place have to return as an empty operator.
  const QList<CalcTexts::Row> rows{{d("2.5"), d("4"), "+"}, {d("3"), d("2"), "-"}, {d("1"), d("1"), ""}};
  const QString list = CalcTexts::rowList(rows);
  EXPECT_EQ(list, "#    2.5000    4.0000+   #    3.0000    2.0000-   #    1.0000    1.0000    #");
  // A row takes 25 characters, "#", two slots of 10 and 4 for the operator; three rows and the
  // closing "#" make 76.
  EXPECT_EQ(list.size(), 76);
  EXPECT_EQ(CalcTexts::readRowList(list), rows);
  EXPECT_EQ(CalcTexts::rowList({}), QString());
  // Text before the first "#" and after the last is ignored; one "#" holds no rows.
  EXPECT_EQ(CalcTexts::readRowList("junk" + list + "    9.0000"), rows);
  EXPECT_TRUE(CalcTexts::readRowList(QStringLiteral("#    2.5000    4.0000+   ")).isEmpty());
  EXPECT_TRUE(CalcTexts::readRowList(QStringLiteral("no rows")).isEmpty());
  // A short row reads its missing slices as 0.
  const auto shortRow = CalcTexts::readRowList(QStringLiteral("#       7.5#"));
  ASSERT_EQ(shortRow.size(), 1);
  EXPECT_EQ(shortRow[0].length, d("7.5"));
  EXPECT_EQ(shortRow[0].pieces, d("0"));
}

TEST(CalcThreeUnit, SumOfUnitsAnsweredWithThreeAndFourDecimals) {
  CalcTexts::QuantityRequest r;
  r.goodno = QStringLiteral("A001");
  r.factors = {d("2"), d("1"), d("3"), d("12"), d("6")};
  r.editState = QLatin1Char('1');
  ThreeUnitCalculator c(CalcTexts::threeUnitRequest(r, 0), 0);
  ASSERT_TRUE(c.editable());
  // The sum is pqty1 x pquan1 + pqty2 x pquan2 + pqty4, here 2 x 12 + 1 x 6 + 3 = 33.
  const CalcOutcome o = c.ok();
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.answer,
            "Y" + sp(7) + "33.000" + sp(8) + "2.000" + sp(8) + "1.000" + sp(8) + "3.000" + "   12.0000" + "    6.0000");

  // Quantity decimals 2: the sum is rounded to 2, then written with 3.
  r.factors = {d("1.5"), d("0"), d("0.13"), d("2.5"), d("0")};
  ThreeUnitCalculator c2(CalcTexts::threeUnitRequest(r, 2), 2);
  EXPECT_EQ(c2.compute(), d("3.88"));  // 1.5 x 2.5 + 0.13
  EXPECT_EQ(CalcTexts::slice(c2.ok().answer, 2, 13), sp(8) + "3.880");

  // Any state but 1 and 3 leaves only cancel.
  r.editState = QLatin1Char('2');
  ThreeUnitCalculator c3(CalcTexts::threeUnitRequest(r, 0), 0);
  EXPECT_FALSE(c3.editable());
  EXPECT_FALSE(c3.ok().ok);
  EXPECT_EQ(ThreeUnitCalculator::cancelAnswer(), " ");
}

TEST(CalcFormulaDialog, QuantityFormulaOverNamedFactors) {
  const auto b = block("nA*nc+NB", {{{"長度", 2}, {"寬度", 0}, {"支數", 3}, {"", 0}, {"    ", 0}}});
  const FactorDecimals dec = factorDecimals(b);
  CalcTexts::QuantityRequest r;
  r.goodno = QStringLiteral("P1");
  // The 2.5 is pqty1 and so nC, the 1.25 is pquan1 and so nA. The two 9s belong to nD and nE,
  // whose names are blank, so a 9 in the answer would mean that a hidden factor got through.
  r.factors = {d("2.5"), d("9"), d("9"), d("1.25"), d("1")};
  r.editState = QLatin1Char('3');
  FormulaCalculator c = FormulaCalculator::quantity(CalcTexts::formulaRequest(r, dec), b, 1);
  EXPECT_EQ(c.boxes[nA].label, "(nA)");
  EXPECT_TRUE(c.boxes[nC].shown);
  // Blank names hide their factor, which then counts and goes back as 1.
  EXPECT_FALSE(c.boxes[nD].shown);
  EXPECT_FALSE(c.boxes[nE].shown);
  EXPECT_EQ(c.boxes[nD].value, d("1"));

  CalcOutcome o = c.tryIt();
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(c.result, d("4.1"));  // 1.25 x 2.5 + 1 = 4.125 -> 4.1
  o = c.ok();
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.answer,
            "Y" + sp(10) + "4.1" + sp(8) + "2.500" + sp(12) + "1" + sp(12) + "1" + sp(6) + "1.25" + sp(9) + "1");
  const auto back = CalcTexts::readQuantityAnswer(o.answer);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->factors.pqty2, d("1"));  // the hidden nD goes back as 1 for the line
  EXPECT_EQ(back->factors.pqty4, d("1"));

  // A formula error keeps the boxes as they were and gives no answer.
  for (const char* bad : {"", "nA;x", "nA/(nB-1)", "sqrt(nA)", "nA*", "1000000000"}) {
    // nB holds 1, so nA/(nB-1) fails only once the values are in place. The last text is a valid
    // number, refused because it is too large for a quantity.
    c.formula = U(bad);
    const CalcOutcome e = c.ok();
    EXPECT_FALSE(e.ok) << bad;
    // The leading W belongs to the outcome's message but not to what the dialog shows, which is
    // the text after it.
    EXPECT_EQ(e.message, U("W自訂公式錯誤,請修改!")) << bad;
    EXPECT_TRUE(e.answer.isEmpty()) << bad;
    EXPECT_EQ(c.result, d("4.1")) << bad;
  }
  c.formula = QStringLiteral("999999999.9");  // the widest quantity a line holds
  EXPECT_TRUE(c.ok().ok);
  EXPECT_EQ(FormulaCalculator::cancelAnswer(), " N");
}

TEST(CalcFormulaDialog, FreshSettingsBlockGivesZero) {
  frame::Globals g;
  // Settings filled with zeros give a formula of fifty zeros, a valid number worth 0, and names of
  // "0000", which are not blank, so no factor is hidden and all five go back unchanged.
  g.xsysmark4 = QString(500, QLatin1Char('0'));
  const st::FactorBlock b = st::quantityFactors(g);
  EXPECT_EQ(b.formula, QString(50, QLatin1Char('0')));
  CalcTexts::QuantityRequest r;
  r.factors = {d("2"), d("3"), d("4"), d("5"), d("6")};
  FormulaCalculator c = FormulaCalculator::quantity(CalcTexts::formulaRequest(r, factorDecimals(b)), b, 0);
  for (const auto& box : c.boxes) {
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.name, "0000");
    EXPECT_EQ(box.decimals, 0);
  }
  const CalcOutcome o = c.ok();
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.value, d("0"));
  EXPECT_EQ(CalcTexts::readQuantityAnswer(o.answer)->factors, r.factors);
}

TEST(CalcFormulaDialog, PriceMultipliesTheExactValueByTheListPrice) {
  const auto b = block("nA/3", {{{"nA", 0}, {"nB", 0}, {"nC", 0}, {"nD", 0}, {"nE", 0}}});
  CalcTexts::PriceRequest r;
  r.factors = {d("1"), d("1"), d("1"), d("1"), d("1")};
  r.listPrice = d("100");
  r.editState = QLatin1Char('1');
  FormulaCalculator c = FormulaCalculator::price(CalcTexts::priceRequest(r, factorDecimals(b), 2), b, 0, 2);
  EXPECT_EQ(c.listPrice, d("100"));
  const CalcOutcome o = c.ok();
  ASSERT_TRUE(o.ok);
  // Both figures are rounded from the exact third, 1/3 to 0.33 and 100/3 to 33.33; multiplying the
  // rounded 0.33 would give 33.00.
  EXPECT_EQ(c.result, d("0.33"));
  EXPECT_EQ(c.converted, d("33.33"));  // not 0.33 x 100
  EXPECT_EQ(o.answer, "Y" + sp(9) + "33.33" + sp(12) + "1" + sp(12) + "1" + sp(12) + "1" + sp(9) + "1" + sp(9) + "1");
  c.listPrice = d("0");
  EXPECT_EQ(c.ok().converted, d("0"));
  // A price beyond `saleprice` is a formula error.
  c.listPrice = d("9999999999");
  c.formula = QStringLiteral("nA*1000");
  EXPECT_FALSE(c.ok().ok);
}

TEST(CalcRows, RowsExampleAndOk) {
  const QString rem1 = QStringLiteral("#    2.5000    4.0000+   #    3.0000    2.0000-   #    1.0000    1.0000    #");
  // After the list come the coefficient, the quantity and the detail held so far, and the quantity
  // decimals.
  RowsCalculator c(rem1, d("1"), d("0"), d("0"), 0);
  ASSERT_EQ(c.rows.size(), 3);
  EXPECT_EQ(c.rows[0].subtotal, d("10"));
  // Each subtotal takes 10 characters and its operator 4, and the last row adds no operator. The
  // subtotals are 2.5 x 4 = 10, 3 x 2 = 6 and 1 x 1 = 1, so the value is 10 + 6 - 1 = 15.
  EXPECT_EQ(c.expression(), "   10.0000+   " + sp(4) + "6.0000-   " + sp(4) + "1.0000");
  EXPECT_EQ(c.value().rounded(4), d("15"));

  RowsCalculator::Result res;
  ASSERT_TRUE(c.ok(&res).ok);
  EXPECT_TRUE(res.accepted);
  EXPECT_EQ(res.quantity, d("15"));
  EXPECT_EQ(res.coefficient, d("1"));
  // The detail is the sum of the pieces, 4 + 2 + 1. The third row is subtracted from the quantity,
  // yet its piece is added here, and the coefficient does not touch the sum either.
  EXPECT_EQ(res.detail, d("7"));
  EXPECT_EQ(res.rowList, rem1);

  // The coefficient multiplies; a coefficient of 0 gives 0 whatever the rows.
  RowsCalculator c2(rem1, d("2.5"), d("0"), d("0"), 0);
  ASSERT_TRUE(c2.ok(&res).ok);
  EXPECT_EQ(res.quantity, d("38"));  // 37.5 rounded half away
  RowsCalculator c3(rem1, d("0"), d("0"), d("0"), 0);
  ASSERT_TRUE(c3.ok(&res).ok);
  EXPECT_EQ(res.quantity, d("0"));
  EXPECT_EQ(res.detail, d("7"));
}

TEST(CalcRows, EditingAndTheEdgeCases) {
  RowsCalculator c(QString(), d("1"), d("9"), d("9"), 1);
  EXPECT_TRUE(c.rows.isEmpty());
  EXPECT_EQ(c.quantity, d("9"));
  c.defaultOp = QStringLiteral("+");
  c.addRow();
  c.setLength(0, d("5"));
  c.setPieces(0, d("1.25"));
  EXPECT_EQ(c.rows[0].subtotal, d("6.3"));  // 6.25 to one decimal
  c.enterOp(0);
  EXPECT_EQ(c.rows[0].op, "+");
  c.addRow();
  c.setLength(1, d("-2"));
  c.setPieces(1, d("1"));
  c.setOp(1, QStringLiteral("-"));
  c.enterOp(1);  // not blank: kept
  EXPECT_EQ(c.rows[1].op, "-");
  // A trailing operator makes the expression invalid: 0, silently.
  ASSERT_TRUE(c.tryIt().ok);
  EXPECT_EQ(c.quantity, d("0"));
  EXPECT_EQ(c.detail, d("2.3"));  // 1.25 -> 1.3, plus 1
  c.addRow();
  c.setLength(2, d("1"));
  c.setPieces(2, d("1"));
  ASSERT_TRUE(c.tryIt().ok);
  EXPECT_EQ(c.quantity, d("3.3"));  // 6.3 + -2 - 1
  c.setOp(0, QStringLiteral("+"));
  EXPECT_EQ(c.expression(), "    6.3000+   " + sp(3) + "-2.0000-   " + sp(4) + "1.0000");
  EXPECT_EQ(c.quantity, d("3.3"));

  // A row beyond its slot is refused and nothing is dropped.
  c.addRow();
  c.setLength(3, d("100000"));
  c.setPieces(3, d("1"));
  RowsCalculator::Result res;
  const CalcOutcome wide = c.ok(&res);
  EXPECT_FALSE(wide.ok);
  EXPECT_EQ(wide.message, U("W長度及支數最大為99999.9999,請修改!"));
  EXPECT_FALSE(res.accepted);
  EXPECT_EQ(c.rows.size(), 4);
  c.setLength(3, d("99999.9999"));
  c.setPieces(3, d("0"));
  EXPECT_TRUE(c.ok(&res).ok);

  // OK drops rows of length 0; none left: 0, 0 and an empty list.
  RowsCalculator e(QString(), d("1"), d("5"), d("5"), 0);
  e.addRow();
  e.setPieces(0, d("3"));
  e.addRow();
  e.setPieces(1, d("1000000"));  // dropped with its row, so not refused
  // Rows are dropped before the sizes are checked; the other way round, the million pieces of a
  // row that does not reach the list would refuse the whole answer.
  ASSERT_TRUE(e.ok(&res).ok);
  EXPECT_TRUE(e.rows.isEmpty());
  EXPECT_EQ(res.quantity, d("0"));
  EXPECT_EQ(res.detail, d("0"));
  EXPECT_EQ(res.rowList, QString());
  RowsCalculator none(QString(), d("1"), d("5"), d("5"), 0);
  ASSERT_TRUE(none.ok(&res).ok);
  EXPECT_EQ(res.quantity, d("0"));
  EXPECT_FALSE(RowsCalculator::cancelResult().accepted);

  // The last row carrying an operator evaluates to 0.
  RowsCalculator t(QStringLiteral("#    2.5000    4.0000+   #"), d("1"), d("0"), d("0"), 0);
  ASSERT_TRUE(t.ok(&res).ok);
  EXPECT_EQ(res.quantity, d("0"));
  EXPECT_EQ(res.rowList, QStringLiteral("#    2.5000    4.0000+   #"));
}

}  // namespace sp::sales::test

namespace sp::sales::test {

TEST(CalcChoice, CalculatorBySettings) {
  struct Case {
    char qtycalc, pricecalc;
    std::optional<QuantityCalculator> expected;
  } cases[] = {
      {'0', '0', QuantityCalculator::ThreeUnit},
      {'1', '0', QuantityCalculator::Formula},
      {'9', ' ', QuantityCalculator::Formula},
      {'2', '0', QuantityCalculator::Rows},
      {'0', '1', std::nullopt},
      {'1', '1', std::nullopt},
      {'2', '1', QuantityCalculator::Rows},  // the rows calculator is not barred
  };
  for (const Case& c : cases) {
    // The settings are single characters, turned into options here. The 9 has no calculator of its
    // own and lands on the formula calculator.
    const auto r =
        chooseQuantityCalculator(st::option<st::QuantityCalc>(c.qtycalc), st::option<st::PriceCalc>(c.pricecalc));
    EXPECT_EQ(r.calculator, c.expected) << c.qtycalc << c.pricecalc;
    // Each case gives either a calculator or a refusal text, not both and not neither.
    EXPECT_EQ(r.refusal.isEmpty(), c.expected.has_value()) << c.qtycalc << c.pricecalc;
  }
  EXPECT_EQ(chooseQuantityCalculator(st::QuantityCalc::ThreeUnit, st::PriceCalc::BarsQuantity).refusal,
            QString::fromUtf8("S使用單價相乘式,不可同時使用數量計算輔助視窗!"));

  frame::Globals g;
  g.xsysmark = QString(500, QLatin1Char(' '));
  // Settings positions count from 1 and QString indexes from 0, so position 376 is index 375.
  g.xsysmark[375] = QLatin1Char('2');  // `qtycalc` 1/376
  g.xsysmark[325] = QLatin1Char('1');  // `pricecalc` 1/326
  // Both settings are on here and the rows calculator still comes out, since the price formula
  // bars only the other two.
  EXPECT_EQ(chooseQuantityCalculator(g).calculator, QuantityCalculator::Rows);
  EXPECT_EQ(choosePriceCalculator(g), PriceCalculator::Formula);
  EXPECT_EQ(choosePriceCalculator(st::PriceCalc::Discount), PriceCalculator::Discount);
}

}  // namespace sp::sales::test
