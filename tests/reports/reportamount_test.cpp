// Report amounts in the statements: rate, tax step and rounding exact on both backends.
#include "reports/framework/reportamount.h"
#include "reportfixture.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Holds ten amount cases to one expected decimal string on two paths: the SQL expression from
// amountSql, evaluated by the database, and reportAmount in C++. The SQL function is registered on
// the connection before the first query. Running both paths on the same case shows where a backend
// and the C++ rounding would part.
class ReportAmounts : public sp::test::ReportFixture {};

TEST_P(ReportAmounts, ConvertedAndRoundedHalfAwayFromZeroExactly) {
  registerAmountFunction(db());
  struct Case {
    const char *value, *rate;
    TaxStep tax;
    int decimals;
    const char* result;
  } cases[] = {
      {"2.675", "1", TaxStep::None, 2, "2.68"},  // binary floating point gives 2.67
      {"2.675", "0", TaxStep::None, 2, "2.68"},  // a rate of 0 counts as 1
      {"-2.675", "1", TaxStep::None, 2, "-2.68"},
      {"100", "30", TaxStep::None, 0, "3000"},
      {"1.0005", "30.0001", TaxStep::None, 4, "30.0151"},
      {"105", "1", TaxStep::Divide, 2, "100"},
      {"100", "0", TaxStep::Divide, 2, "95.24"},
      {"100", "1", TaxStep::Multiply, 0, "105"},
      {"2.5", "0", TaxStep::None, 0, "3"},
      {"0.021", "0", TaxStep::Divide, 2, "0.02"},
  };
  for (const Case& c : cases) {
    const db::Decimal value = db::Decimal::fromString(QLatin1String(c.value));
    const db::Decimal rate = db::Decimal::fromString(QLatin1String(c.rate));
    AmountTerm t;
    // Value and rate enter the SQL as whole ten-thousandths: 2.675 becomes 26750 and a rate of
    // 30.0001 becomes 300001. With outScale 4 the answer comes back in the same scale, so 26800
    // reads as 2.68.
    t.value = QString::number(qlonglong(value.scaledTo(4)));
    t.rate = QString::number(qlonglong(rate.scaledTo(4)));
    t.tax = QString::number(c.tax == TaxStep::Divide ? 1 : c.tax == TaxStep::Multiply ? 2 : 0);
    t.decimals = c.decimals;
    t.outScale = 4;
    const QVariant stored = db().scalar(QStringLiteral("SELECT ") + amountSql(db(), t));
    // Stops here on a failed query, since an invalid variant would otherwise read as 0.
    ASSERT_TRUE(stored.isValid()) << db().lastError().toStdString();
    EXPECT_EQ(db::Decimal::fromScaled(stored.toLongLong(), 4).toString(), QLatin1String(c.result))
        << c.value << " " << c.rate;
    EXPECT_EQ(reportAmount(value, rate, c.tax, c.decimals).toString(), QLatin1String(c.result)) << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportAmounts, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
