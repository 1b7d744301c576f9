#pragma once
// Report amounts computed inside the prepared-table statements, exactly: a stored amount
// converted by its exchange rate (a rate of 0 counts as 1), divided or multiplied by 1.05 for
// the tax, and rounded half away from zero to the amount decimals. SQLite computes it with
// Decimal through a function registered on the connection; PostgreSQL with numeric and round().
#include <QString>

#include "platform/db/database.h"

namespace sp::reports {

enum class TaxStep { None, Divide, Multiply };  // / 1.05 (tax included), × 1.05 (tax added)

// Registers the function on the connection (SQLite; nothing to do on PostgreSQL). Safe to repeat.
void registerAmountFunction(db::Database& db);

struct AmountTerm {
  QString value;  // SQL of the stored count of the amount
  int valueScale = 4;
  QString rate;  // SQL of the stored count of the rate; empty: no conversion
  int rateScale = 4;
  QString tax;       // SQL giving 0 (none), 1 (divide) or 2 (multiply); empty: none
  int decimals = 0;  // rounded to
  int outScale = 4;  // the stored scale of the result's column
};

// The SQL of the result as a stored count at outScale.
QString amountSql(const db::Database& db, const AmountTerm& t);

// The same for a line's quantity × price (SQL of their stored counts at their scales), the rest
// of the term (rate, tax, decimals, scale) from `rest`. The product is taken exactly: two stored
// counts can multiply past 64 bits.
QString lineAmountSql(const db::Database& db, const QString& qty, int qtyScale, const QString& price, int priceScale,
                      const AmountTerm& rest);

// The same in C++ (what the SQL gives), for the rules that need one value.
db::Decimal reportAmount(const db::Decimal& value, const db::Decimal& rate, TaxStep tax, int decimals);

}  // namespace sp::reports
