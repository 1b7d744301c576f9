/*
 * Runs report expressions from text to result and checks values, error messages and compile-time
 * answers. Text either goes through evaluateText in one step, or through Expression::compile with
 * a CompileScope that supplies the names and then evaluate with an EvalContext that supplies the
 * row and the current values. Results are compared as text in the Roc date style, or as Decimal
 * where the digits themselves matter. Faults come back in a QString passed by pointer, which a
 * test must inspect or clear itself. The last test holds evaluateNumber against evaluate over the
 * same rows and variables.
 */
#include <gtest/gtest.h>

#include "platform/report/expression.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

using testing::dec;

// With no error pointer, a fault in the expression fails the test here, so value tables need no
// check of their own. With a pointer the caller takes over that check, and the returned text means
// little when err is filled. Dates come out in Roc years, counted from 1911: 2024 gives 113.
QString evalText(const QString& text, const Variables& vars = {}, QString* error = nullptr) {
  QString err;
  QVariant v = evaluateText(text, vars, &err);
  if (error) *error = err;
  EXPECT_TRUE(error || err.isEmpty()) << text.toStdString() << ": " << err.toStdString();
  return toText(v, DateStyle::Roc);
}

TEST(Expression, EvaluatesTheFunctionsLayoutsUse) {
  Variables vars;
  vars.set(QStringLiteral("nTotpage"), dec("12"));
  // The trailing blank counts: four characters of two Big5 bytes plus one blank make the 9 that
  // LEN must give. LEFT(cName, 3) cuts inside the second character, so just the first one is left.
  vars.set(QStringLiteral("cName"), QStringLiteral("珍珠奶茶 "));
  // The last day of a month, so that dDay + 1 has to roll over to 1 June, and subtracting 1 May
  // gives 30 days.
  vars.set(QStringLiteral("dDay"), QDate(2024, 5, 31));
  // Several rows pin rules that differ from C++. Power binds tighter than the minus sign, so -2 ^
  // 2 is -4. MOD takes the sign of the divisor, so MOD(-7, 3) is 2. ROUND moves halves away from
  // zero while INT cuts towards it. Subtracting texts moves the trailing blanks of the left one to
  // the end. A single = ignores trailing blanks and == does not. A number too wide for its field
  // turns into asterisks.
  const struct {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"0.1 + 0.2 = 0.3", ".T."},  // exact decimals
      {"1 + 2 * 3 - 4 / 2", "5"},
      {"10 / 4", "2.5"},
      {"-2 ^ 2", "-4"},
      {"MOD(-7, 3)", "2"},
      {"ROUND(2.345, 2)", "2.35"},
      {"ROUND(-2.5, 0)", "-3"},
      {"ROUND(1234, -2)", "1200"},
      {"INT(-3.7)", "-3"},
      {"ALLTRIM('  a b  ') + '|'", "a b|"},
      {"'ab  ' - 'cd'", "abcd  "},
      {"LEN(cName)", "9"},       // Big5 bytes, blank included
      {"LEFT(cName, 3)", "珍"},  // never half a character
      {"SUBSTR('ABCDEF', 2, 3)", "BCD"},
      {"RIGHT('ABCDEF', 2)", "EF"},
      {"PADL('7', 3, '0')", "007"},
      {"PADR('珍', 4) + '|'", "珍  |"},
      {"STR(3.14159, 6, 2)", "  3.14"},
      {"STR(123456, 3)", "***"},
      {"VAL('12.50abc') * 2", "25"},
      {"UPPER('abc') == 'ABC'", ".T."},
      {"'ab' = 'ab   '", ".T."},
      {"'ab' == 'ab   '", ".F."},
      {"'b' $ 'abc' AND NOT .F.", ".T."},
      {"IIF(nTotpage > 10, '多', '少')", "多"},
      {"IIF(.F., VAL(1), 'lazy')", "lazy"},  // the branch not taken is not evaluated
      {"DTOS(dDay)", "20240531"},
      {"DTOC(dDay)", "113.05.31"},
      {"DTOC(dDay + 1)", "113.06.01"},
      {"dDay - {^2024-05-01}", "30"},
      {"TRANSFORM(1234567.891, '999,999,999.99')", "  1,234,567.89"},
      {"TRANSFORM(-5, '9,999')", "   -5"},
      {"TRANSFORM(0, '@Z 9,999')", "     "},
      {"TRANSFORM(123456, '999')", "***"},
      {"TRANSFORM('0912345678', '@R 9999-999-999')", "0912-345-678"},
      {"TRANSFORM(m.nTotpage)", "12"},
      {"MAX(3, 9, 4) + MIN(3, 9, 4)", "12"},
      {"EMPTY('  ') AND EMPTY(0) AND NOT EMPTY(1)", ".T."},
      {"INLIST('B', 'A', 'B') AND BETWEEN(5, 1, 9)", ".T."},
      {"SUBS('ABCDEF', 3)", "CDEF"},  // xBase four-letter abbreviation
      {"CHR(65) + SPACE(2) + REPLICATE('-', 3)", "A  ---"},
  };
  for (const auto& c : cases) EXPECT_EQ(evalText(QString::fromUtf8(c.expr), vars).toStdString(), c.expected) << c.expr;
}

// What a spreadsheet takes for a number: an expression that writes one as text, the text it
// writes, and the format of a number picture.
TEST(Expression, NumbersWrittenAsTextAndTheirSheetFormats) {
  Variables vars;
  vars.set(QStringLiteral("a"), dec("5"));
  vars.set(QStringLiteral("c"), QStringLiteral("x"));
  // A picture held in a variable: TRANSFORM(a, m) must still count as writing a number although
  // its mask is no literal.
  vars.set(QStringLiteral("m"), QStringLiteral("999.99"));
  // The whole result has to be the number. Trimming, padding or an empty text in the other IIF
  // branch keeps the answer true, but a label in front or a word such as 'none' in a branch makes
  // it false.
  const struct {
    const char* expr;
    bool writes;
  } exprs[] = {{"STR(a, 16, 2)", true},
               {"ALLTRIM(STR(a, 16, VAL('2')))", true},
               {"IIF(a = 0, '', ALLTRIM(STR(a, 16, 2)))", true},
               {"PADL(TRANSFORM(a, '9,999.99'), 12)", true},
               {"TRANSFORM(a, m)", true},
               {"a", false},  // a number already
               {"'合計 ' + ALLTRIM(STR(a))", false},
               {"TRANSFORM(c, '@!')", false},
               {"IIF(a = 0, 'none', STR(a))", false},
               {"ALLTRIM(c)", false}};
  for (const auto& e : exprs) {
    // Only the variables are in scope, and nothing is evaluated: writesNumber answers from the
    // compiled expression without a row.
    CompileScope scope;
    scope.variables = &vars;
    QString err;
    const Expression x = Expression::compile(QString::fromUtf8(e.expr), scope, &err);
    ASSERT_TRUE(x.isValid()) << e.expr << ": " << err.toStdString();
    EXPECT_EQ(x.writesNumber(), e.writes) << e.expr;
  }
  // Grouping commas must stand at thousands, so 1,234.50 is read and 1,23 is not. Parentheses mean
  // a negative number and must be closed. Text with leading zeros, such as 00012, is refused,
  // while a plain 0 and the zero before a decimal point are accepted.
  const struct {
    const char* text;
    const char* number;  // nullptr: no number
  } shown[] = {{" 1,234.50", "1234.5"}, {"-12", "-12"},     {"(7)", "-7"},
               {"0.75", "0.75"},        {"0", "0"},         {"00012", nullptr},
               {"*****", nullptr},      {"12 杯", nullptr}, {"1,23", nullptr},
               {"(7", nullptr},         {"", nullptr}};
  for (const auto& c : shown) {
    const std::optional<Decimal> n = shownNumber(QString::fromUtf8(c.text));
    EXPECT_EQ(n.has_value(), c.number != nullptr) << c.text;
    // EXPECT_EQ above does not stop the test, so both sides are checked again before either is
    // read.
    if (n && c.number) {
      EXPECT_EQ(*n, Decimal::fromString(QLatin1String(c.number))) << c.text;
    }
  }
  // A sheet format lists its sections as positive;negative;zero. The picture @Z leaves the third
  // section empty so that zero shows as blank, and @( puts the negative section in parentheses. A
  // comma in the mask becomes #,##0 grouping, and the digits after the point set the number of
  // zeros there. Masks that give no number format return an empty text.
  const struct {
    const char *mask, *format;
  } masks[] = {{"9,999.99", "#,##0.00"},
               {"@Z 99,999", "#,##0;-#,##0;"},
               {"@( 999.9", "0.0;(0.0)"},
               {"999", "0"},
               {"@T 9,999.999", "#,##0.000"},
               {"@R 99-99", ""},
               {"@!", ""},
               {"XXX", ""}};
  for (const auto& m : masks)
    EXPECT_EQ(sheetNumberFormat(QString::fromUtf8(m.mask)), QString::fromUtf8(m.format)) << m.mask;
}

TEST(Expression, ReportsFaultsWithoutRunningAnything) {
  // Each row needs only a part of the message, so the wording around it may change. The parts with
  // a name or position, such as LEFT or argument 1, check that the message points at the culprit.
  const struct {
    const char* expr;
    const char* fragment;
  } cases[] = {
      {"1 +", "運算式語法錯誤"},
      {"(1 + 2", "缺少右括號"},
      {"'open", "字串沒有結尾"},
      {"1 + 2 3", "多餘的文字"},
      {"nosuchname + 1", "找不到欄位或變數:nosuchname"},
      {"NOSUCHFN(1)", "找不到函數:NOSUCHFN"},
      {"LEFT('a')", "函數 LEFT 參數個數錯誤"},
      {"1 + 'a'", "運算式資料型態不符"},
      {"UPPER(1)", "函數 UPPER 第 1 個參數需要文字"},
      {"nosuchalias.field", "找不到關聯資料表:nosuchalias"},
  };
  for (const auto& c : cases) {
    QString err;
    // Passing &err keeps evalText from failing on the fault that is expected here.
    evalText(QString::fromUtf8(c.expr), {}, &err);
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.fragment))) << c.expr << " gave " << err.toStdString();
  }
}

// Hostile sizes and numbers: a number that does not fit and a text past the longest one built
// are named errors, and counts and positions past the int range give the right text.
TEST(Expression, RefusesWhatDoesNotFitAndClampsPositions) {
  // The refused numbers would reach about 10^30 or more, such as 10^20 * 10^20. The text limit is
  // inclusive: PADR to 65535 works, while two texts of 40000 that each fit are refused once
  // joined. REPLICATE of 60000 by 60000 would need 3600000000 characters, more than a 32-bit int
  // holds, so a length multiplied in int would wrap before the check. Likewise, start 2 plus count
  // 2147483647 passes the int range, and STUFF with a start beyond the end appends.
  const struct {
    const char* expr;
    const char* expected;  // the value, or with error set a fragment of the message
    bool error;
  } cases[] = {
      {"99999999999999999999 * 99999999999999999999", "運算結果超出數值範圍", true},
      {"1/3 - 999999999999999999999999999999", "運算結果超出數值範圍", true},
      {"99999999999999999999 / 0.0000000001", "運算結果超出數值範圍", true},
      {"2 ^ 64 * 2 ^ 64", "運算結果超出數值範圍", true},
      {"ROUND(1.5, -2000000000)", "0", false},
      {"ROUND(1250, -2)", "1300", false},
      {"TRANSFORM(1.5, '9.' + REPLICATE('9', 40))", "1.5000000000000000000000000000000000000000", false},
      {"PADL('a', 1000000000)", "文字長度超過 65535 個字元:PADL", true},
      {"STR(1, 1000000000)", "文字長度超過 65535 個字元:STR", true},
      {"REPLICATE(REPLICATE('x', 60000), 60000)", "文字長度超過 65535 個字元:REPLICATE", true},
      {"STRTRAN(SPACE(60000), ' ', SPACE(60000))", "文字長度超過 65535 個字元:STRTRAN", true},
      {"SPACE(40000) + SPACE(40000)", "文字長度超過 65535 個字元:+", true},
      {"LEN(SPACE(1000000000))", "65535", false},  // SPACE holds its count at the limit
      {"LEN(PADR('a', 65535))", "65535", false},
      {"SUBSTR('abcdef', 2, 2147483647)", "bcdef", false},
      {"SUBSTR('abcdef', 2, 99999999999)", "bcdef", false},
      {"SUBSTR('abcdef', -2147483648)", "", false},
      {"STUFF('abc', 2, 2147483647, 'x')", "ax", false},
      {"STUFF('abc', 99999999999, 1, 'x')", "abcx", false},
  };
  for (const auto& c : cases) {
    QString err;
    const QString got = evalText(QString::fromUtf8(c.expr), {}, &err);
    // The expected column changes its meaning with the flag: a part of the message for an error,
    // the complete result otherwise.
    if (c.error) EXPECT_TRUE(err.contains(QString::fromUtf8(c.expected))) << c.expr << " gave " << err.toStdString();
    else EXPECT_EQ(got.toStdString(), c.expected) << c.expr << " " << err.toStdString();
  }
}

TEST(Expression, ReadsFieldsAndRelatedRowsAndRegisteredFunctions) {
  MemoryDataSource lines = testing::salesLines();
  MemoryDataSource g = testing::goods();
  // The relation keeps a pointer to g, and the evaluations below read through it, so g has to stay
  // alive as long as rel is used. Rows are matched by goodno on both sides.
  std::vector<Relation> rel{Relation(QStringLiteral("goods"), &g, QStringLiteral("goodno"), QStringLiteral("goodno"))};
  // Built on top of the builtins: the expression below calls ALLTRIM from them and GETCOMMA from
  // reg together.
  FunctionRegistry reg(&FunctionRegistry::builtins());
  // Registered in lower case and called as GETCOMMA, so the lookup must ignore case. The picture
  // pads 71000 to its eleven places, and trimmed() removes those blanks to leave 71,000.
  reg.add(QStringLiteral("getcomma"), 1, 2, [](const QVariantList& a, const EvalContext&) {
    return transform(a[0], QStringLiteral("999,999,999"), DateStyle::Roc).trimmed();
  });
  CompileScope scope;
  scope.source = &lines;
  scope.relations = &rel;
  scope.functions = &reg;
  QString err;
  // The bare goodname at the end has to give the same text as goods.goodname, both for a row with
  // a match and for one without.
  Expression e = Expression::compile(
      QStringLiteral("ALLTRIM(goodno) + ':' + goods.goodname + '/' + GETCOMMA(tamount * 1000) + '/' + goodname"), scope,
      &err);
  ASSERT_TRUE(e.isValid()) << err.toStdString();
  // The context gets no function registry: getcomma was already resolved through scope.functions
  // when compiling. Moving to another row only needs ctx.row changed, not a new compile.
  EvalContext ctx;
  ctx.source = &lines;
  ctx.relations = &rel;
  ctx.row = 0;
  EXPECT_EQ(toText(e.evaluate(ctx, &err), DateStyle::Roc), QStringLiteral("G001:珍珠奶茶/71,000/珍珠奶茶"));
  ctx.row = 2;  // G003 has no goods row: its fields read blank
  EXPECT_EQ(toText(e.evaluate(ctx, &err), DateStyle::Roc), QStringLiteral("G003:/200/"));
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();

  // Numbers stay exact through sums of many rows.
  Expression sum = Expression::compile(QStringLiteral("tamount + 0.1"), scope, &err);
  // Summed as Decimal, because 0.1 has no exact binary form and adding it once per row in double
  // could drift away from 431.7.
  Decimal total;
  for (int r = 0; r < lines.rowCount(); ++r) {
    ctx.row = r;
    total += toDecimal(sum.evaluate(ctx, &err));
  }
  EXPECT_EQ(total.toString(), QStringLiteral("431.7"));

  // A field name the source does not have is refused when compiling.
  EXPECT_FALSE(Expression::compile(QStringLiteral("goods.nosuch"), scope, &err).isValid());
  EXPECT_TRUE(err.contains(QStringLiteral("找不到欄位:goods.nosuch")));
}

// The number path of a running sum gives exactly what evaluate gives, row after row, with the
// caller's values changing between rows; where evaluate gives no number or fails, it gives none.
TEST(Expression, NumberPathGivesWhatEvaluateGives) {
  MemoryDataSource rows({{QStringLiteral("qty"), ColumnType::Number, 10, 3},
                         {QStringLiteral("price"), ColumnType::Number, 10, 2},
                         {QStringLiteral("code"), ColumnType::Text, 6, 0}});
  rows.addRow({dec("2"), dec("1.255"), QStringLiteral("A")});
  // VAL(code) reads the digits in front and stops at the letter, so this code counts as 12.
  rows.addRow({dec("-3.5"), dec("0.10"), QStringLiteral("12b")});
  rows.addRow({QVariant(), dec("7"), QString()});                                    // a null quantity
  rows.addRow({dec("99999999999999999"), dec("99999999999"), QStringLiteral("9")});  // the product overflows
  // The caller's decimals on each row: a digit, blank, a number, a word, a date.
  const QVariant decimals[] = {QStringLiteral("2"), QString(), dec("1"), QStringLiteral("x"), QDate(2024, 1, 1)};
  // The list mixes expressions that give numbers with ones that give text or a logical, and some
  // that fail only for certain rows or camodec values. With 4 rows and 5 camodec values the 11
  // expressions make 220 comparisons.
  const char* exprs[] = {
      "ROUND(qty * price, VAL(camodec))",
      "ROUND(qty * price, camodec)",
      "qty * price - qty / 3 + -price",
      "ROUND(qty, -1) + VAL(code)",
      "IIF(qty > 0, qty, price * 2)",
      "IIF(code, 1, 2)",
      "ROUN(price, 1) + MOD(qty, 2) + LEN(code)",
      "qty",
      "camodec",
      "code",
      "qty > 1",
  };
  Variables vars;
  CompileScope scope;
  scope.source = &rows;
  scope.variables = &vars;
  // Set before compiling so that the name is known by then. It is a text at that moment, while
  // later rounds put a number and a date under the same compiled expression, which therefore
  // cannot rely on the type seen first.
  vars.set(QStringLiteral("camodec"), decimals[0]);
  EvalContext ctx;
  ctx.source = &rows;
  // The context points at the same vars, so each set in the loop reaches the next evaluation
  // without a new compile.
  ctx.variables = &vars;
  for (const char* text : exprs) {
    QString err;
    const Expression e = Expression::compile(QString::fromLatin1(text), scope, &err);
    ASSERT_TRUE(e.isValid()) << text << ": " << err.toStdString();
    for (int r = 0; r < rows.rowCount(); ++r) {
      for (const QVariant& d : decimals) {
        SCOPED_TRACE(::testing::Message() << text << " row " << r << " camodec " << d.toString().toStdString());
        vars.set(QStringLiteral("camodec"), d);
        ctx.row = r;
        // The comparison below branches on err, and a message left from an earlier round would
        // send a good row down the wrong branch.
        err.clear();
        const QVariant v = e.evaluate(ctx, &err);
        // There is no error argument here: a failure and a result that is no number both show as
        // an empty optional.
        const std::optional<Decimal> n = e.evaluateNumber(ctx);
        if (err.isEmpty() && isNumberVariant(v)) {
          ASSERT_TRUE(n.has_value());
          EXPECT_EQ(n->toString(), v.value<Decimal>().toString());
          // Equal values can differ in scale, as 2.5 and 2.50 do, so the scale is checked besides
          // the digits.
          EXPECT_EQ(n->scale(), v.value<Decimal>().scale());
        } else {
          EXPECT_FALSE(n.has_value());
        }
      }
    }
  }
}

}  // namespace
}  // namespace sp::report
