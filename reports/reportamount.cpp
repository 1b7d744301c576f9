/*
 * Computes report amounts in decimals and offers the same calculation to SQL. amountSql writes the
 * expression for a statement: on SQLite a call of sp_rpamount, which registerAmountFunction must
 * have added to the connection first, elsewhere plain numeric SQL. Both ways take integers with
 * their scales, apply rate, tax step and rounding in that order, and give an integer at the output
 * scale.
 */
#include "reports/reportamount.h"

#include <sqlite3.h>

namespace sp::reports {

namespace {

const db::Decimal k105 = db::Decimal::fromScaled(105, 2);

// sp_rpamount(value, value scale, rate, rate scale, tax step, decimals, out scale)
void rpamount(sqlite3_context* ctx, int, sqlite3_value** v) {
  const db::Decimal value = db::Decimal::fromScaled(sqlite3_value_int64(v[0]), sqlite3_value_int(v[1]));
  const db::Decimal rate = db::Decimal::fromScaled(sqlite3_value_int64(v[2]), sqlite3_value_int(v[3]));
  const int step = sqlite3_value_int(v[4]);
  // Step 1 divides by 1.05, 2 multiplies by it, and every other number leaves the tax out, as the
  // CASE in amountSql does.
  const TaxStep tax = step == 1 ? TaxStep::Divide : step == 2 ? TaxStep::Multiply : TaxStep::None;
  const db::Decimal r = reportAmount(value, rate, tax, sqlite3_value_int(v[5]));
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r.scaledTo(sqlite3_value_int(v[6]))));
}

}  // namespace

db::Decimal reportAmount(const db::Decimal& value, const db::Decimal& rate, TaxStep tax, int decimals) {
  // A zero rate means no rate, not a zero amount. Example: 100 at rate 0.9 with Divide is 90 /
  // 1.05 = 85.714..., which rounds to 86 at 0 decimals.
  db::Decimal x = rate == db::Decimal(0) ? value : value * rate;
  // 18 places keep any quotient of stored amounts clear of a false half before the rounding.
  if (tax == TaxStep::Divide) x = x.divided(k105, 18);
  else if (tax == TaxStep::Multiply) x = x * k105;
  return x.rounded(decimals);
}

void registerAmountFunction(db::Database& db) {
  if (!db.isSqlite() || !db.sqliteHandle()) return;
  sqlite3_create_function_v2(db.sqliteHandle(), "sp_rpamount", 7, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &rpamount,
                             nullptr, nullptr, nullptr);
}

QString amountSql(const db::Database& db, const AmountTerm& t) {
  const QString rate = t.rate.isEmpty() ? QStringLiteral("0") : t.rate;
  const QString tax = t.tax.isEmpty() ? QStringLiteral("0") : t.tax;
  if (db.isSqlite())
    return QStringLiteral("sp_rpamount(%1, %2, %3, %4, %5, %6, %7)")
        .arg(t.value)
        .arg(t.valueScale)
        .arg(rate)
        .arg(t.rateScale)
        .arg(tax)
        .arg(t.decimals)
        .arg(t.outScale);
  // Scales are undone by powers of ten: 12345 at scale 2 becomes 123.45.
  const QString x = QStringLiteral("(CAST(%1 AS numeric) / 1e%2 * CASE WHEN %3 = 0 THEN 1 ELSE CAST(%3 AS numeric) / 1e%4 END)")
                        .arg(t.value)
                        .arg(t.valueScale)
                        .arg(rate)
                        .arg(t.rateScale);
  const QString taxed = QStringLiteral("(CASE %1 WHEN 1 THEN %2 / 1.05 WHEN 2 THEN %2 * 1.05 ELSE %2 END)").arg(tax, x);
  return QStringLiteral("CAST(round(%1, %2) * 1e%3 AS bigint)").arg(taxed).arg(t.decimals).arg(t.outScale);
}

}  // namespace sp::reports
