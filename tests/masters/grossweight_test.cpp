// The unit gross weight formula: exact arithmetic, refusals, and the 65-character texts.
#include "masters/goods/grossweight.h"
#include "masters/goods/grossweightcalc.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// Results are compared as text, so the form counts too: leading and trailing zeros are dropped
// (007.50 gives 7.5) and 1/3 is written with ten decimals.
TEST(GwFormula, ValidArithmeticIsExact) {
  const std::pair<const char*, const char*> cases[] = {
      {"(12.5+0.75)*2", "26.5"},
      {"1+2*3", "7"},   // * before +
      {"10-4-3", "3"},  // left to right
      {"100/4/5", "5"},
      {"2*3+4*5", "26"},
      {"(1+2)*(3+4)", "21"},
      {"-5+2", "-3"},  // unary minus
      {"3*-2", "-6"},
      {"-(2+3)*2", "-10"},
      {"+4", "4"},
      {"  1.5 *  2 ", "3"},  // blanks between tokens
      {".5+5.", "5.5"},
      {"0.1+0.2", "0.3"},  // exact, not binary floating point
      {"1/3", "0.3333333333"},
      {"((((7))))", "7"},
      {"007.50", "7.5"},
      {"999999999999999", "999999999999999"},
  };
  for (const auto& [formula, value] : cases) {
    auto v = evaluateFormula(QString::fromUtf8(formula));
    // The assertion must come before the dereference in the next line. It also ends the test at
    // the first formula refused, so later cases do not run then.
    ASSERT_TRUE(v) << formula;
    EXPECT_EQ(v->toString(), value) << formula;
  }
}

// Refusal covers more than syntax. 5/(2-2) fails only once the divisor is worked out as 0, and
// full-width digits or signs are not accepted for the plain ones. Size matters as well: fifteen
// nines pass in the test above, while the 16-digit 1000000000000000 is refused, and so is a
// product of two 11-digit numbers that would be short enough by themselves.
TEST(GwFormula, InvalidFormulasGiveNothing) {
  for (const char* formula : {"",
                              "   ",
                              "1+",
                              "*2",
                              "(1+2",
                              "1+2)",
                              "()",
                              "2(3)",
                              "1 2",
                              "1..2",
                              "1.2.3",
                              ".",
                              "1/0",
                              "5/(2-2)",
                              "abc",
                              "2x3",
                              "1+2=",
                              "3,5",
                              "２+1",
                              "1＋2",
                              "1e5",
                              "1000000000000000",
                              "99999999999*99999999999",
                              "1+2;DROP TABLE goods"}) {
    EXPECT_FALSE(evaluateFormula(QString::fromUtf8(formula))) << formula;
  }
  // Arithmetically 300 minus signs cancel out to 1, but each one nests the expression a level
  // deeper, and a chain this long is refused.
  EXPECT_FALSE(evaluateFormula(QString(300, QLatin1Char('-')) + "1")) << "deep nesting";
}

// Both texts are 65 characters with fixed positions. The passed one holds the formula in 0-49, the
// edit state at 50 and the weight right-aligned in 51-64 with four decimals. The answer holds Y at
// 0, the weight in 1-14 and the formula in 15-64. Moving a field means changing toText and
// fromText together.
TEST(GwTexts, PassedAndAnswerLayouts) {
  GwPassed p{"(12.5+0.75)*2", 3, dec("1.25")};
  const QString t = p.toText();
  ASSERT_EQ(t.size(), 65);
  EXPECT_EQ(t.mid(0, 13), "(12.5+0.75)*2");
  EXPECT_EQ(t.mid(50, 1), "3");
  EXPECT_EQ(t.mid(51), "        1.2500");
  const GwPassed back = GwPassed::fromText(t);
  EXPECT_EQ(back.formula, "(12.5+0.75)*2");
  EXPECT_EQ(back.editState, 3);
  EXPECT_EQ(back.unitgw, dec("1.25"));

  GwAnswer a{true, dec("26.5"), "(12.5+0.75)*2"};
  const QString at = a.toText();
  ASSERT_EQ(at.size(), 65);
  EXPECT_EQ(at.left(15), "Y       26.5000");
  EXPECT_EQ(at.mid(15).trimmed(), "(12.5+0.75)*2");
  const GwAnswer ab = GwAnswer::fromText(at);
  EXPECT_TRUE(ab.confirmed);
  EXPECT_EQ(ab.unitgw, dec("26.5"));
  EXPECT_EQ(ab.formula, "(12.5+0.75)*2");
  // An answer that was not confirmed is a single blank instead of a 65-character text, and
  // fromText has to accept that short form.
  EXPECT_EQ(GwAnswer{}.toText(), " ");
  EXPECT_FALSE(GwAnswer::fromText(" ").confirmed);
}

TEST(GwWindow, TryOkAndRefusals) {
  GrossWeightCalc calc(GwPassed{"", 3, dec("1.25")}.toText());
  EXPECT_TRUE(calc.editable());
  calc.setFormula("(12.5+0.75)*2");
  QString msg;
  ASSERT_TRUE(calc.tryFormula(&msg));
  EXPECT_EQ(calc.resultText(), "26.5000");
  // A bad formula keeps the last value and says so.
  for (const char* bad : {"1/0", "(1+", "1+2abc"}) {
    calc.setFormula(bad);
    EXPECT_FALSE(calc.tryFormula(&msg)) << bad;
    EXPECT_EQ(msg, "W計算式有誤,請修正!");
    EXPECT_EQ(calc.resultText(), "26.5000") << bad;
  }
  // A value that the 14-position box cannot hold is refused the same way.
  calc.setFormula("999999999*10");
  // 999999999*10 is 9999999990, which with its four decimals takes 15 positions, one more than the
  // box has. The formula itself is valid; only its result does not fit.
  EXPECT_FALSE(calc.tryFormula(&msg));
  EXPECT_EQ(calc.resultText(), "26.5000");
  calc.setFormula("2/3");
  // The message pointer may be left out.
  ASSERT_TRUE(calc.tryFormula());
  EXPECT_EQ(calc.resultText(), "0.6667");
  // The answer carries the weight as shown, rounded to four decimals, and not the longer quotient
  // 0.6666666667.
  EXPECT_EQ(GwAnswer::fromText(calc.okAnswer()).unitgw, dec("0.6667"));
  EXPECT_EQ(GwAnswer::fromText(calc.okAnswer()).formula, "2/3");
  EXPECT_EQ(GrossWeightCalc::quitAnswer(), " ");
}

// The weight changes only through a successful tryFormula, whereas okAnswer takes the formula as
// it stands. Confirming without a try can therefore pair the formula 3*3 with the weight 7.5.
TEST(GwWindow, OkWithoutTryKeepsOpeningValueAndNewFormula) {
  GrossWeightCalc calc(GwPassed{"1+1", 1, dec("7.5")}.toText());
  EXPECT_EQ(calc.formula(), "1+1");
  calc.setFormula("3*3");
  const GwAnswer a = GwAnswer::fromText(calc.okAnswer());
  EXPECT_EQ(a.unitgw, dec("7.5"));
  EXPECT_EQ(a.formula, "3*3");
  calc.setFormula(QString(60, QLatin1Char('1')));
  // The formula is cut to 50 characters, the room it has in the 65-character texts.
  EXPECT_EQ(calc.formula().size(), 50);

  // With edit state 2 even the valid formula 1+1 is not evaluated, so the opening weight stays;
  // states 1 and 3 in these tests accept a new formula.
  GrossWeightCalc browsing(GwPassed{"1+1", 2, dec("7.5")}.toText());
  EXPECT_FALSE(browsing.editable());  // quit only
  EXPECT_FALSE(browsing.tryFormula());
  EXPECT_EQ(browsing.resultText(), "7.5000");
}

}  // namespace
