/*
 * Computes report amounts in one of two ways, depending on the engine behind the connection. For
 * SQLite, amountSql and lineAmountSql write calls to two functions that registerAmountFunction
 * must have put on that connection first, and these pass their arguments to reportAmount. For
 * PostgreSQL the same steps are spelled out as a numeric expression. Amounts travel as whole
 * counts with a scale beside them, so 12.5 at scale 4 is 125000.
 */
#include "reports/framework/reportamount.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>

namespace sp::reports {

namespace {

// 105 at scale 2, which is exactly 1.05; a binary floating-point constant could not hold it.
const db::Decimal k105 = db::Decimal::fromScaled(105, 2);

// The count of an amount as the query's result; an amount past 64 bits (or the exact arithmetic)
// is the statement's error, never a wrapped number. Nothing may be thrown back into SQLite.
void resultCount(sqlite3_context* ctx, const std::function<db::Decimal()>& amount, int scale) {
  try {
    // The amount is worked out here, inside the try, which is why callers pass a function: an
    // overflow in qty * price is caught as well.
    const __int128 m = amount().scaledTo(scale);
    if (m > INT64_MAX || m < -INT64_MAX) throw db::DecimalOverflow();
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(m));
  } catch (const db::DecimalOverflow&) {
    sqlite3_result_error(ctx, "amount out of range", -1);
  }
}

// sp_rpamount(value, value scale, rate, rate scale, tax step, decimals, out scale)
void rpamount(sqlite3_context* ctx, int, sqlite3_value** v) {
  // SQLite reads a NULL argument as 0, so a NULL value gives an amount of 0 and a NULL rate means
  // no conversion.
  const db::Decimal value = db::Decimal::fromScaled(sqlite3_value_int64(v[0]), sqlite3_value_int(v[1]));
  const db::Decimal rate = db::Decimal::fromScaled(sqlite3_value_int64(v[2]), sqlite3_value_int(v[3]));
  const int step = sqlite3_value_int(v[4]);
  // A step other than 1 or 2 leaves the tax out.
  const TaxStep tax = step == 1 ? TaxStep::Divide : step == 2 ? TaxStep::Multiply : TaxStep::None;
  resultCount(
      ctx, [&] { return reportAmount(value, rate, tax, sqlite3_value_int(v[5])); }, sqlite3_value_int(v[6]));
}

// sp_rplineamt(qty, its scale, price, its scale, rate, its scale, tax step, decimals, out scale)
void rplineamt(sqlite3_context* ctx, int, sqlite3_value** v) {
  const db::Decimal qty = db::Decimal::fromScaled(sqlite3_value_int64(v[0]), sqlite3_value_int(v[1]));
  const db::Decimal price = db::Decimal::fromScaled(sqlite3_value_int64(v[2]), sqlite3_value_int(v[3]));
  const db::Decimal rate = db::Decimal::fromScaled(sqlite3_value_int64(v[4]), sqlite3_value_int(v[5]));
  const int step = sqlite3_value_int(v[6]);
  const TaxStep tax = step == 1 ? TaxStep::Divide : step == 2 ? TaxStep::Multiply : TaxStep::None;
  resultCount(
      ctx, [&] { return reportAmount(qty * price, rate, tax, sqlite3_value_int(v[7])); }, sqlite3_value_int(v[8]));
}

}  // namespace

// Rounding happens once, at the end, so the steps before it add no rounding to the amount
// decimals. For example 200 at rate 30.5 is 6100, Multiply makes it 6405; 100 at rate 0 with
// Divide is 95.238..., which becomes 95 at 0 decimals.
db::Decimal reportAmount(const db::Decimal& value, const db::Decimal& rate, TaxStep tax, int decimals) {
  db::Decimal x = rate == db::Decimal(0) ? value : value * rate;
  // 18 places keep any quotient of stored amounts clear of a false half before the rounding.
  if (tax == TaxStep::Divide) x = x.divided(k105, 18);
  else if (tax == TaxStep::Multiply) x = x * k105;
  return x.rounded(decimals);
}

void registerAmountFunction(db::Database& db) {
  if (!db.isSqlite() || !db.sqliteHandle()) return;
  // SQLite finds a function by name and argument count, so 7 here and 9 below must match the calls
  // written by amountSql and lineAmountSql, and their order must match the v[] indexes.
  sqlite3_create_function_v2(db.sqliteHandle(), "sp_rpamount", 7, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             &rpamount, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db.sqliteHandle(), "sp_rplineamt", 9, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             &rplineamt, nullptr, nullptr, nullptr);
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
  const QString x =
      QStringLiteral("(CAST(%1 AS numeric) / 1e%2 * CASE WHEN %3 = 0 THEN 1 ELSE CAST(%3 AS numeric) / 1e%4 END)")
          .arg(t.value)
          .arg(t.valueScale)
          .arg(rate)
          .arg(t.rateScale);
  // The amount's text is repeated in each branch, so the value and rate expressions must give the
  // same result wherever they stand.
  const QString taxed = QStringLiteral("(CASE %1 WHEN 1 THEN %2 / 1.05 WHEN 2 THEN %2 * 1.05 ELSE %2 END)").arg(tax, x);
  // Rounded first, then brought back to a count: 95 with outScale 4 is stored as 950000.
  return QStringLiteral("CAST(round(%1, %2) * 1e%3 AS bigint)").arg(taxed).arg(t.decimals).arg(t.outScale);
}

QString lineAmountSql(const db::Database& db, const QString& qty, int qtyScale, const QString& price, int priceScale,
                      const AmountTerm& rest) {
  const QString rate = rest.rate.isEmpty() ? QStringLiteral("0") : rest.rate;
  const QString tax = rest.tax.isEmpty() ? QStringLiteral("0") : rest.tax;
  if (db.isSqlite())
    return QStringLiteral("sp_rplineamt(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
        .arg(qty)
        .arg(qtyScale)
        .arg(price)
        .arg(priceScale)
        .arg(rate)
        .arg(rest.rateScale)
        .arg(tax)
        .arg(rest.decimals)
        .arg(rest.outScale);
  AmountTerm a = rest;
  // Casting the first factor makes the product numeric; two bigint counts multiplied directly
  // could overflow.
  a.value = QStringLiteral("CAST(%1 AS numeric) * %2").arg(qty, price);
  // Scales add up in a product: 250 at scale 2 times 120000 at scale 4 is 30000000 at scale 6,
  // that is 2.5 × 12 = 30.
  a.valueScale = qtyScale + priceScale;
  return amountSql(db, a);
}

}  // namespace sp::reports
