/*
 * Adds up a customer's open amount from two tables and works out due dates. getunpay reads both
 * tables through customerRows before it sums anything, so a failed read never yields a partial
 * amount. Its 0 can mean nothing owed or a failure, and only ok tells them apart. getprepay is
 * plain date arithmetic and uses no database.
 */
#include "frame/procedures/receivable.h"

#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

int amountDecimals() {
  const QString t = globals().camodec.trimmed();
  return t.size() == 1 && t.at(0).isDigit() ? t.toInt() : 0;
}

// Rows of `table` of one customer, the fields in the order asked; false when they cannot be read.
bool customerRows(db::Database& db, const QString& table, const QString& ctmno, const QStringList& fields,
                  const QString& extra, QList<QList<QVariant>>* out) {
  const db::TableDef* def = db.tableDef(table, QStringLiteral("ST"));
  if (!def) return false;
  const db::FieldDef* key = def->field(QStringLiteral("ctmno"));
  if (!key) return false;
  QStringList cols;
  QList<const db::FieldDef*> defs;
  for (const QString& f : fields) {
    const db::FieldDef* fd = def->field(f);
    if (!fd) return false;
    defs << fd;
    cols << db::Database::quote(fd->name);
  }
  out->clear();
  // A code longer than the field is no customer's code.
  if (text::big5Width(ctmno) > key->width) return true;
  QList<QVariantList> raw;
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE \"ctmno\" = ?%3")
                          .arg(cols.join(QStringLiteral(", ")), db.qualified(*def), extra);
  if (!db.select(sql, {db::toStorage(*key, db::normalize(*key, ctmno))}, &raw)) return false;
  for (const QVariantList& r : raw) {
    QList<QVariant> row;
    // cols and defs were filled in step, so column i is converted by the definition of its own
    // field.
    for (int i = 0; i < defs.size(); ++i) row << db::fromStorage(*defs[i], r.value(i));
    out->append(row);
  }
  return true;
}

db::Decimal rateOf(const QVariant& v) {
  const db::Decimal r = db::toDecimal(v);
  return r.isZero() ? db::Decimal(1) : r;
}

}  // namespace

db::Decimal getunpay(const QString& ctmno, db::Database& db, bool* ok) {
  if (ok) *ok = true;
  const QString code = text::rtrim(ctmno);
  if (code.trimmed().isEmpty()) return {};
  const int d = amountDecimals();
  QList<QList<QVariant>> docs, returns;
  if (!customerRows(db, QStringLiteral("outp"), code, {"tamount", "moneypay", "discount", "exrate"}, {}, &docs) ||
      !customerRows(db, QStringLiteral("outback"), code, {"tamount", "exrate"}, QStringLiteral(" AND \"paymark\" = 1"),
                    &returns)) {
    if (ok) *ok = false;
    return {};
  }
  db::Decimal open;
  for (const auto& r : docs) {
    const db::Decimal owed = db::toDecimal(r[0]) - db::toDecimal(r[1]) - db::toDecimal(r[2]);
    // Each document is rounded before it is added: with no decimals, two documents of 0.4 add 0,
    // while rounding their total would give 1. An overpaid document lowers the sum.
    open += (owed * rateOf(r[3])).rounded(d);
  }
  db::Decimal back;
  for (const auto& r : returns) back += (db::toDecimal(r[0]) * rateOf(r[1])).rounded(d);
  return open - back;
}

db::Decimal getunpay(const QString& ctmno, bool* ok) {
  if (!database()) {
    if (ok) *ok = false;
    return {};
  }
  return getunpay(ctmno, *database(), ok);
}

QDate getprepay(int closingDay, const QDate& date, int days, int kind) {
  if (kind != 1 && kind != 2 && kind != 3) return {};
  if (!date.isValid() || closingDay < 0 || closingDay > 31) return {};
  const int d = closingDay == 0 ? 30 : closingDay;
  int limit = d == 31 ? 30 : d;
  if (date.month() == 2 && limit > 28) limit = 28;
  QDate month(date.year(), date.month(), 1);
  // Counting from the first of the month, addMonths has no day to shorten.
  if (date.day() > limit) month = month.addMonths(1);
  // For closing day 25, a document of 26 March and 30 days, the billing month is April: this gives
  // 26 May, the closing date below 25 May.
  if (kind == 2) return month.addDays(d + days);
  // Closing day 30 in February becomes its last day; without the limit the date would be invalid.
  const QDate closing(month.year(), month.month(), std::min(d, month.daysInMonth()));
  return closing.addDays(days);
}

}  // namespace sp::frame
