/*
 * Computes a customer statement's month figures, prepaid balances and detail lines from sales
 * documents (outp, opitem) and returns (outback, obitem). The choice and settings are fixed at
 * construction, and scope() turns the choice into the SQL filter that the customer list, the
 * totals and the detail share. readMonths() must have sorted the stored months before monthClass()
 * or inMonth() is used, so figures() and detail() call it first. Amounts are computed inside SQL
 * as scaled integers and become Decimal only on the way out. Months and detail lines are read once
 * and kept in the object, so later changes in the database do not show in it.
 */
#include "receivables/statements/customerstatement.h"

#include <algorithm>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "receivables/cashreceipts/openitems.h"
#include "receivables/statements/pctmdescreen.h"

namespace sp::receivables {

namespace {

namespace st = frame::setting;
using Row = QVariantList;

// Money columns are summed as integer counts of 10^-4 units, rates in 10^-4 too.
constexpr int kUnits = 4;

QString q(const QString& name) { return db::Database::quote(name); }
// Only the field is quoted; the alias goes in as it stands and must be a plain SQL name such as d,
// b, i or x.
QString col(const QString& alias, const QString& field) { return alias + QLatin1Char('.') + q(field); }

// Zero or a negative n gives 1.
qint64 pow10(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// A field as a count of 10^-4 units.
QString units(const db::TableDef& t, const QString& alias, const QString& field) {
  // A stored column is taken as an integer count of its own smallest unit, so a field with 2
  // decimals holding 12345 (123.45) is multiplied by 100 to give 1234500. A field without a
  // definition is taken to have no decimals.
  const db::FieldDef* f = t.field(field);
  const int d = f ? f->decimals : 0;
  return d >= kUnits ? col(alias, field) : QStringLiteral("(%1 * %2)").arg(col(alias, field)).arg(pow10(kUnits - d));
}

// r(x * rate): x in 10^-4 units, rounded half away from zero to `decimals`, as 10^-decimals units.
// Integer division truncates toward zero on both backends, so the sign picks the half.
QString roundedTimesRate(const QString& x, const QString& rate, int decimals) {
  // Both factors carry 4 decimals, so the product carries 8 and the divisor is 10^(8 - decimals).
  // For 12.5 at rate 1 and no decimals, 125000 * 10000 plus the half of 50000000 is 1300000000,
  // and division by 100000000 gives 13; -12.5 gives -13. The product's text appears twice in the
  // result, so x and rate must hold no "?" or the binds would no longer match.
  const qint64 d = pow10(2 * kUnits - decimals), h = d / 2;
  const QString p = QStringLiteral("((%1) * (%2))").arg(x, rate);
  if (h == 0) return p;
  return QStringLiteral("((%1 + CASE WHEN %1 < 0 THEN -%3 ELSE %3 END) / %2)").arg(p).arg(d).arg(h);
}

// A stored rate of 0 counts as 1, written 10000, so that a document without a rate keeps its
// amount instead of dropping to zero. The CASE has no brackets of its own; roundedTimesRate() puts
// them round it.
QString rateOf(const QString& alias) {
  return QStringLiteral("CASE WHEN %1 = 0 THEN %2 ELSE %1 END")
      .arg(col(alias, QStringLiteral("exrate")))
      .arg(pow10(kUnits));
}

// A summed column (10^-decimals units; null when no row) as a Decimal.
Decimal sumOf(const QVariant& v, int decimals) {
  // SUM over no rows is null and counts as zero. Otherwise the integer only gets its decimal point
  // back: 12345 with 2 decimals becomes 123.45.
  if (v.isNull()) return Decimal();
  const Decimal n = Decimal::fromString(v.toString());
  return Decimal::fromScaled(n.scaledTo(0), decimals);
}

QString marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

// The values are appended to the binds at the moment of the call, so callers must build the pieces
// in the order in which they stand in the final SQL. An empty list becomes a condition that is
// false for every row and binds nothing, because an IN with empty brackets is not portable SQL.
QString inValues(const QString& column, const QVariantList& values, QVariantList* binds) {
  if (values.isEmpty()) return QStringLiteral("(1 = 0)");
  *binds += values;
  return QStringLiteral("(%1 IN (%2))").arg(column, marks(values.size()));
}

// Reads a one-digit setting, giving 0 to 9. Blank text, a letter or a longer text such as "10"
// gives 0.
int digit(const QString& s) {
  const QString t = s.trimmed();
  return t.size() == 1 && t[0].isDigit() ? t[0].digitValue() : 0;
}

bool blank(QChar c) { return c.isNull() || c == QLatin1Char(' '); }
QChar flagOr(QChar c, QChar ifBlank) { return blank(c) ? ifBlank : c; }
// A switch that a blank leaves off, as "0" does.
bool setAndNotOff(st::FlagKey key, const frame::Globals& g) { return !blank(st::flag(key, g)) && !st::off(key, g); }

}  // namespace

StatementSettings StatementSettings::fromSettings(const frame::Globals& g) {
  StatementSettings s;
  // A blank date mode counts as the Taiwan calendar, so the test for blank must stay beside the
  // test of the form.
  s.republicYears = blank(st::flag(st::datemode, g)) || st::dateForm(g) == st::DateForm::TaiwanYear;
  s.qtyDecimals = digit(st::stored(st::qtydec, g));
  s.priceDecimals = digit(st::stored(st::pricedec, g));
  // A blank mode means the standard decimals. Every other mode, the per-currency one included,
  // takes altdec as its base, which lineDecimals() falls back on when a currency gives no usable
  // value.
  const bool standard = blank(st::flag(st::amtdecmode, g)) || st::amountDecimals(g) == st::AmountDecimals::Standard;
  s.amountDecimals = digit(standard ? st::stored(st::amtdec, g) : st::stored(st::altdec, g));
  s.currencyDecimals = st::amountDecimals(g) == st::AmountDecimals::PerCurrency;
  s.stmtpaid = flagOr(st::flag(st::stmtpaid, g), QLatin1Char(' '));
  s.settledListed = !st::off(st::stmtpaid, g);
  // An unset subtotal flag reads as a blank, which is not "0".
  s.subtotals = !st::off(st::stmtsubtot, g);
  s.secondForm = st::on(st::stmtform2, g);
  // These two switches need an explicit value to be on, unlike subtotals, where a blank does not
  // switch them off.
  s.colourSize = setAndNotOff(st::stmtcolor, g);
  s.nonStandard = setAndNotOff(st::stmtstd, g);
  s.bomprint2 = st::bomPrint(g) == st::BomPrint::Components;
  return s;
}

// The order of the tests is the precedence: colour and size beats subtotals, and subtotals beat
// the second form, when several are switched on together.
QString StatementSettings::layout() const {
  if (colourAndSize()) return QStringLiteral("rpctmdecolor");
  if (subtotals) return QStringLiteral("rpctmde1");
  if (secondForm) return QStringLiteral("rpctmdeb");
  return QStringLiteral("rpctmde");
}

// The non-standard layout gives way to colour and size but replaces the subtotal and second forms.
QString StatementSettings::adjustLayout() const {
  if (!colourAndSize() && nonStandard) return QStringLiteral("rpctmdew");
  return layout();
}

// Two digits of year and two of month, each filled with a zero. March 2024 gives "1303" in the
// Taiwan calendar (2024 - 1911 = 113, of which 13 is kept) and "2403" in the western one.
QString currentBillingMonth(bool republicYears, const QDate& today) {
  const int year = republicYears ? today.year() - 1911 : today.year();
  return QStringLiteral("%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(today.month(), 2, 10, QLatin1Char('0'));
}

void splitTaxIncluded(const Decimal& tamount, Decimal* amount, Decimal* tax) {
  // INT() truncates toward zero, as the integer division of the database does.
  const __int128 t = tamount.scaledTo(kUnits);
  // This is the total divided by 1.05 and rounded to a whole number, with numerator and
  // denominator scaled to stay in integers. For a total of 105, t is 1050000 and (210000000 +
  // 1050000) / 2100000 truncates to 100, leaving 5 as tax. Tax is taken as the remainder so that
  // the two parts add up to the total exactly. The SQL in figures() repeats this formula, so
  // change both together.
  const __int128 whole = (200 * t + 105 * pow10(kUnits)) / (210 * pow10(kUnits));
  *amount = Decimal::fromScaled(whole, 0);
  *tax = tamount - *amount;
}

CustomerStatement::CustomerStatement(db::Database& db, StatementSettings settings, StatementChoice choice,
                                     const QDate& today)
    : db_(db), s_(settings), c_(std::move(choice)), today_(today) {
  // The month is cut and padded to four bytes because prepaid() reads year and month by position
  // and readMonths() compares it with stored months padded the same way.
  month_ = text::big5Pad(text::big5Left(c_.month, 4), 4);
}

// Two blank bounds are equal as well, but they mean every customer, so a blank does not count as
// one.
bool CustomerStatement::oneCustomer() const {
  const QString a = text::rtrim(c_.from), b = text::rtrim(c_.to);
  return !a.isEmpty() && a == b;
}

// Passes the value through the column's own definition, so that a typed code is bound in the form
// the column stores. The table and field must exist in the ST definitions.
QVariant CustomerStatement::code(const QString& table, const QString& field, const QString& value) const {
  const db::FieldDef* fd = db_.tableDef(table, QStringLiteral("ST"))->field(field);
  return db::toStorage(*fd, db::normalize(*fd, text::rtrim(value)));
}

// Binds are appended in the order of the conditions: from, to, kind, department. The caller must
// therefore place this text after everything it has already bound. A blank choice adds no
// condition, and with none at all the result is "1 = 1", so that it can always follow a WHERE or
// an AND.
QString CustomerStatement::scope(const QString& alias, bool returns, QVariantList* binds) const {
  const QString table = returns ? QStringLiteral("outback") : QStringLiteral("outp");
  QStringList w;
  const QString ctm = db_.big5Order(col(alias, QStringLiteral("ctmno")));
  // The bound goes through the same ordering expression as the column, so that both sides of the
  // range test compare alike. The cast gives the bare placeholder a text type.
  const QString bound = db_.big5Order(QStringLiteral("CAST(? AS TEXT)"));
  if (!text::rtrim(c_.from).isEmpty()) {
    w << QStringLiteral("%1 >= %2").arg(ctm, bound);
    *binds << code(table, QStringLiteral("ctmno"), c_.from);
  }
  if (!text::rtrim(c_.to).isEmpty()) {
    w << QStringLiteral("%1 <= %2").arg(ctm, bound);
    *binds << code(table, QStringLiteral("ctmno"), c_.to);
  }
  if (!c_.kind.trimmed().isEmpty()) {
    w << col(alias, QStringLiteral("tkindno")) + QStringLiteral(" = ?");
    *binds << code(table, QStringLiteral("tkindno"), c_.kind);
  }
  if (!c_.dept.trimmed().isEmpty()) {
    w << col(alias, QStringLiteral("deptno")) + QStringLiteral(" = ?");
    *binds << code(table, QStringLiteral("deptno"), c_.dept);
  }
  return w.isEmpty() ? QStringLiteral("1 = 1") : w.join(QStringLiteral(" AND "));
}

// The stored months, each put before, at or after the month by its full year (so that under the
// Taiwan calendar 9912 is 2010); a month that reads as no date is compared as text.
bool CustomerStatement::readMonths(QString* error) {
  // The month, the calendar and today's date do not change during the object's life, so one
  // sorting serves every later query. After a failed select the flag stays unset and the next call
  // reads again.
  if (monthsRead_) return true;
  QList<QVariantList> rows;
  const QString sql =
      QStringLiteral("SELECT DISTINCT %1 FROM %2 UNION SELECT DISTINCT %1 FROM %3")
          .arg(q(QStringLiteral("monthsec")), db_.qualified(QStringLiteral("ST"), QStringLiteral("outp")),
               db_.qualified(QStringLiteral("ST"), QStringLiteral("outback")));
  if (!db_.select(sql, {}, &rows)) {
    if (error) *error = db_.lastError();
    return false;
  }
  const auto mkey = billingMonthKey(month_, s_.republicYears, today_);
  for (const QVariantList& r : rows) {
    // The lists keep the value exactly as stored, since it is later matched with IN against the
    // column; the padded copy serves only for comparing. Null months are left out, and months
    // after the chosen one are in neither list.
    const QVariant stored = r.value(0);
    if (stored.isNull()) continue;
    const QString m = text::big5Pad(stored.toString(), 4);
    const auto key = billingMonthKey(m, s_.republicYears, today_);
    int c;
    if (mkey && key) c = *key < *mkey ? -1 : (*key == *mkey ? 0 : 1);
    else c = text::big5Compare(m, month_);
    if (c < 0) before_ << stored;
    else if (c == 0) equal_ << stored;
  }
  monthsRead_ = true;
  return true;
}

// 0 before the month, 1 the month, 2 after.
QString CustomerStatement::monthClass(const QString& alias, QVariantList* binds) const {
  // The binds for equal_ are added before those of before_ because the CASE names them in that
  // order. A null month matches neither list and falls into class 2, which the figures leave out.
  const QString m = col(alias, QStringLiteral("monthsec"));
  const QString eq = inValues(m, equal_, binds);
  const QString be = inValues(m, before_, binds);
  return QStringLiteral("CASE WHEN %1 THEN 1 WHEN %2 THEN 0 ELSE 2 END").arg(eq, be);
}

// When no stored month equals the chosen one the condition is false for every row, so the detail
// comes out empty without an error.
QString CustomerStatement::inMonth(const QString& alias, QVariantList* binds) const {
  return inValues(col(alias, QStringLiteral("monthsec")), equal_, binds);
}

bool CustomerStatement::customers(QStringList* out, QString* error) {
  out->clear();
  QVariantList binds;
  // The sales scope is built first and the scope of the returns second, matching the two halves of
  // the UNION, since both add to the same binds.
  QString sql = QStringLiteral("SELECT DISTINCT d.%1 FROM %2 d WHERE %3")
                    .arg(q(QStringLiteral("ctmno")), db_.qualified(QStringLiteral("ST"), QStringLiteral("outp")),
                         scope(QStringLiteral("d"), false, &binds));
  // With a department only sales documents count: returns carry no statement on their own.
  if (c_.dept.trimmed().isEmpty())
    sql += QStringLiteral(" UNION SELECT DISTINCT b.%1 FROM %2 b WHERE %3")
               .arg(q(QStringLiteral("ctmno")), db_.qualified(QStringLiteral("ST"), QStringLiteral("outback")),
                    scope(QStringLiteral("b"), true, &binds));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return false;
  }
  QStringList codes;
  for (const QVariantList& r : rows) {
    // UNION removes only exact duplicates. Codes that differ just in trailing blanks are merged
    // here, as the other methods look customers up by the trimmed code.
    const QString c = text::rtrim(r.value(0).toString());
    if (!codes.contains(c)) codes << c;
  }
  std::sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) { return text::big5Compare(a, b) < 0; });
  *out = codes;
  return true;
}

// The result is keyed by the customer code without trailing blanks. A customer without any
// document up to the month has no entry, so callers must allow for a missing key.
bool CustomerStatement::figures(QHash<QString, StatementFigures>* out, QString* error) {
  out->clear();
  if (!readMonths(error)) return false;
  const int a = s_.amountDecimals;
  const db::TableDef* outp = db_.tableDef(QStringLiteral("outp"), QStringLiteral("ST"));
  const db::TableDef* back = db_.tableDef(QStringLiteral("outback"), QStringLiteral("ST"));
  const db::TableDef* opitem = db_.tableDef(QStringLiteral("opitem"), QStringLiteral("ST"));
  const db::TableDef* obitem = db_.tableDef(QStringLiteral("obitem"), QStringLiteral("ST"));
  if (!outp || !back || !opitem || !obitem) {
    if (error) *error = QStringLiteral("S 資料表 outp 不存在");
    return false;
  }
  // The month totals take one row per document that has lines of the customer; a tax-included
  // document splits its total; returns count negative, their paid amounts as they stand.
  auto amountAndTax = [&](const db::TableDef& t, const QString& al, QString* amount, QString* tax) {
    const QString total = units(t, al, QStringLiteral("tamount"));
    // The same split as splitTaxIncluded(), brought back to 10^-4 units by the last factor. The
    // division has to come before that multiplication, because its truncation is what makes the
    // amount whole: a total of 1050000 units gives 100 * 10000 = 1000000, and the tax is the
    // remaining 50000.
    const QString whole = QStringLiteral("((200 * %1 + %2) / %3 * %4)")
                              .arg(total)
                              .arg(105 * pow10(kUnits))
                              .arg(210 * pow10(kUnits))
                              .arg(pow10(kUnits));
    const QString dup = col(al, QStringLiteral("taxmark")) + QStringLiteral(" = 2");
    *amount =
        QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(dup, whole, units(t, al, QStringLiteral("amount")));
    *tax = QStringLiteral("CASE WHEN %1 THEN %2 - %3 ELSE %4 END")
               .arg(dup, total, whole, units(t, al, QStringLiteral("tax")));
  };
  // EXISTS is used instead of a join so that a document with three lines still adds its amount
  // once, not three times.
  auto hasLines = [&](const db::TableDef& lines, const QString& al) {
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 i WHERE i.%2 = %3 AND i.%4 = %5)")
        .arg(db_.qualified(lines), q(QStringLiteral("tradeno")), col(al, QStringLiteral("tradeno")),
             q(QStringLiteral("ctmno")), col(al, QStringLiteral("ctmno")));
  };
  auto run = [&](const QString& sql, const QVariantList& binds, QList<QVariantList>* rows) {
    if (db_.select(sql, binds, rows)) return true;
    if (error) *error = db_.lastError();
    return false;
  };

  // Sales documents: cls 0 carries the unsettled rest, cls 1 is the month.
  {
    QVariantList binds;
    const QString cls = monthClass(QStringLiteral("d"), &binds);
    const QString rate = rateOf(QStringLiteral("d"));
    // What is still owed on a document: its total less payments and discount. A settled document
    // gives 0 and so adds nothing to the earlier debt.
    const QString rest = QStringLiteral("(%1 - %2 - %3)")
                             .arg(units(*outp, QStringLiteral("d"), QStringLiteral("tamount")),
                                  units(*outp, QStringLiteral("d"), QStringLiteral("moneypay")),
                                  units(*outp, QStringLiteral("d"), QStringLiteral("discount")));
    const QString paid = QStringLiteral("(%1 + %2)")
                             .arg(units(*outp, QStringLiteral("d"), QStringLiteral("moneypay")),
                                  units(*outp, QStringLiteral("d"), QStringLiteral("discount")));
    QString amount, tax;
    amountAndTax(*outp, QStringLiteral("d"), &amount, &tax);
    const QString lines = hasLines(*opitem, QStringLiteral("d"));
    // Each document is rounded before the sum, so two documents of 0.5 at no decimals add up to 2,
    // not 1. Rounding after the sum would change the totals. The month's binds come first and
    // those of the scope last, as in the text: cls stands in the select list, scope in the WHERE.
    // Only amount, tax and paid depend on the document having lines; the rest is counted either
    // way.
    const QString sql =
        QStringLiteral(
            "SELECT s.ctmno, s.cls, SUM(s.rest), SUM(s.amt), SUM(s.tax), SUM(s.paid) FROM ("
            "SELECT d.%1 AS ctmno, %2 AS cls, %3 AS rest, "
            "CASE WHEN %4 THEN %5 ELSE 0 END AS amt, CASE WHEN %4 THEN %6 ELSE 0 END AS tax, "
            "CASE WHEN %4 THEN %7 ELSE 0 END AS paid FROM %8 d WHERE %9) s WHERE s.cls < 2 GROUP BY s.ctmno, s.cls")
            .arg(q(QStringLiteral("ctmno")), cls, roundedTimesRate(rest, rate, a), lines,
                 roundedTimesRate(amount, rate, a), roundedTimesRate(tax, rate, a), roundedTimesRate(paid, rate, a),
                 db_.qualified(*outp))
            .arg(scope(QStringLiteral("d"), false, &binds));
    QList<QVariantList> rows;
    if (!run(sql, binds, &rows)) return false;
    for (const QVariantList& r : rows) {
      // The lookup creates a zeroed entry for a new customer and adds to an existing one, so rows
      // whose codes differ only in trailing blanks end up together.
      StatementFigures& f = (*out)[text::rtrim(r.value(0).toString())];
      const int c = r.value(1).toInt();
      if (c == 0) {
        f.predebt += sumOf(r.value(2), a);
      } else {
        f.predent += sumOf(r.value(2), a);
        f.amount += sumOf(r.value(3), a);
        f.tax += sumOf(r.value(4), a);
        f.totpay += sumOf(r.value(5), a);
      }
    }
  }
  // Returns: only the open ones (paymark 1) count.
  {
    QVariantList binds;
    const QString cls = monthClass(QStringLiteral("b"), &binds);
    const QString rate = rateOf(QStringLiteral("b"));
    // A return counts with its full total here, whereas a sales document counts with its total
    // less payments and discount.
    const QString total = units(*back, QStringLiteral("b"), QStringLiteral("tamount"));
    const QString paid = QStringLiteral("(%1 + %2)")
                             .arg(units(*back, QStringLiteral("b"), QStringLiteral("moneypay")),
                                  units(*back, QStringLiteral("b"), QStringLiteral("discount")));
    QString amount, tax;
    amountAndTax(*back, QStringLiteral("b"), &amount, &tax);
    const QString lines = hasLines(*obitem, QStringLiteral("b"));
    const QString sql =
        QStringLiteral(
            "SELECT s.ctmno, s.cls, SUM(s.total), SUM(s.amt), SUM(s.tax), SUM(s.paid) FROM ("
            "SELECT b.%1 AS ctmno, %2 AS cls, %3 AS total, "
            "CASE WHEN %4 THEN %5 ELSE 0 END AS amt, CASE WHEN %4 THEN %6 ELSE 0 END AS tax, "
            "CASE WHEN %4 THEN %7 ELSE 0 END AS paid FROM %8 b WHERE b.%10 = 1 AND %9) s WHERE s.cls < 2 "
            "GROUP BY s.ctmno, s.cls")
            .arg(q(QStringLiteral("ctmno")), cls, roundedTimesRate(total, rate, a), lines,
                 roundedTimesRate(amount, rate, a), roundedTimesRate(tax, rate, a), roundedTimesRate(paid, rate, a),
                 db_.qualified(*back))
            .arg(scope(QStringLiteral("b"), true, &binds), q(QStringLiteral("paymark")));
    QList<QVariantList> rows;
    if (!run(sql, binds, &rows)) return false;
    for (const QVariantList& r : rows) {
      StatementFigures& f = (*out)[text::rtrim(r.value(0).toString())];
      // An open return of an earlier month lowers the debt brought forward. One of the chosen
      // month is gathered as a positive figure in predent1, apart from the sales in predent.
      if (r.value(1).toInt() == 0) {
        f.predebt -= sumOf(r.value(2), a);
      } else {
        f.predent1 += sumOf(r.value(2), a);
        f.amount -= sumOf(r.value(3), a);
        f.tax -= sumOf(r.value(4), a);
        f.totpay += sumOf(r.value(5), a);
      }
    }
  }
  return true;
}

// A code that is not found, or a read that fails, gives a default record and no error, so a
// statement can still be made with these fields blank.
StatementCustomer CustomerStatement::customer(const QString& ctmno) const {
  StatementCustomer c;
  QString err;
  auto ctm = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
  if (!ctm || !ctm->first()) return c;
  c.name = ctm->text(QStringLiteral("ctmname"));
  c.tel = ctm->text(QStringLiteral("tel1"));
  c.fax = ctm->text(QStringLiteral("fax1"));
  c.addresss = ctm->text(QStringLiteral("addresss"));
  c.areano = ctm->text(QStringLiteral("areano"));
  c.addressc = ctm->text(QStringLiteral("addressc"));
  return c;
}

bool CustomerStatement::prepaid(const QString& ctmno, PrepaidFigures* out, QString* error) {
  *out = {};
  const int a = s_.amountDecimals;
  // F: the first day of the month, its year in the hundred years of today's year in the calendar.
  const int yy = month_.left(2).toInt();
  // The two-digit year is added to the start of today's hundred years. With today in 2024 under
  // the Taiwan calendar, 113 - 13 + 13 + 1911 puts "1303" in 2024. A month outside 1 to 12 is
  // moved to the nearest end, so that the date is always built from a real month.
  const int mm = month_.mid(2, 2).toInt();
  const int offset = s_.republicYears ? 1911 : 0;
  const int todayYear = today_.year() - offset;
  const QDate first(todayYear - todayYear % 100 + yy + offset, std::clamp(mm, 1, 12), 1);
  // The day before the first closes the earlier period, and adding a month before stepping back a
  // day finds the month's length: for "1302" these are 2024-01-31 and 2024-02-29.
  const QDate before = first.addDays(-1);
  const QDate last = first.addMonths(1).addDays(-1);
  // One SUM query and the figure it feeds. Several parts may point at the same figure, which is
  // why results are added with their sign and not assigned.
  struct Part {
    QString table, field, when;
    QVariantList dates;
    Decimal* into;
    int sign;
  };
  const QString date = q(QStringLiteral("datadate"));
  // The two parts for tbprepay form a balance: preout up to the day before the month less cashin
  // up to the same day. With 500 and 200 it is 300. The first part has no date condition and so
  // takes in all of the customer's preout rows. Dates are bound as ISO text, where text order is
  // date order.
  const QList<Part> parts{
      {QStringLiteral("preout"), QStringLiteral("preamt"), QString(), {}, &out->tprepay, 1},
      {QStringLiteral("preout"),
       QStringLiteral("preamt"),
       date + QStringLiteral(" <= ?"),
       {before.toString(Qt::ISODate)},
       &out->tbprepay,
       1},
      {QStringLiteral("cashin"),
       QStringLiteral("prepay"),
       date + QStringLiteral(" <= ?"),
       {before.toString(Qt::ISODate)},
       &out->tbprepay,
       -1},
      {QStringLiteral("cashin"),
       QStringLiteral("prepay"),
       date + QStringLiteral(" >= ? AND ") + date + QStringLiteral(" <= ?"),
       {first.toString(Qt::ISODate), last.toString(Qt::ISODate)},
       &out->tcsprepay,
       1},
      {QStringLiteral("preout"),
       QStringLiteral("preamt"),
       date + QStringLiteral(" >= ? AND ") + date + QStringLiteral(" <= ?"),
       {first.toString(Qt::ISODate), last.toString(Qt::ISODate)},
       &out->tucsprepay,
       1},
  };
  for (const Part& p : parts) {
    const db::TableDef* t = db_.tableDef(p.table, QStringLiteral("ST"));
    if (!t) {
      if (error) *error = QStringLiteral("S 資料表 %1 不存在").arg(p.table);
      return false;
    }
    // The customer's code is bound first because its condition opens the WHERE; the dates follow
    // in the order of their placeholders.
    QVariantList binds{code(p.table, QStringLiteral("ctmno"), ctmno)};
    QString where = QStringLiteral("x.") + q(QStringLiteral("ctmno")) + QStringLiteral(" = ?");
    if (!p.when.isEmpty()) {
      // A blank date is no day: it is never before nor in a month.
      where += QStringLiteral(" AND x.") + date + QStringLiteral(" <> '' AND ") +
               QString(p.when).replace(date, QStringLiteral("x.") + date);
      binds += p.dates;
    }
    const QString sql =
        QStringLiteral("SELECT SUM(%1) FROM %2 x WHERE %3")
            .arg(roundedTimesRate(units(*t, QStringLiteral("x"), p.field), rateOf(QStringLiteral("x")), a),
                 db_.qualified(*t), where);
    QList<QVariantList> rows;
    if (!db_.select(sql, binds, &rows)) {
      if (error) *error = db_.lastError();
      return false;
    }
    const Decimal v = rows.isEmpty() ? Decimal() : sumOf(rows.first().value(0), a);
    *p.into += p.sign > 0 ? v : -v;
  }
  return true;
}

// The order is a contract with detail(), which fills columns by position: first the opitem fields,
// then the header fields in the order of its head list. A field added or moved here must be added
// or moved there too.
QList<db::FieldDef> CustomerStatement::detailFields(db::Database& db) {
  QList<db::FieldDef> fields = db.tableDef(QStringLiteral("opitem"), QStringLiteral("ST"))->fields;
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"), QStringLiteral("ST"));
  for (const char* f :
       {"clsmark", "monthsec", "tax", "taxmark", "tamount", "tkindno", "deptno", "moneypay", "discount", "amount"})
    fields << *outp->field(QLatin1String(f));
  // Stored last and under a new name. detail() reads it as recpno from the document and finds its
  // place by position, so the two names need not agree.
  db::FieldDef recp = *outp->field(QStringLiteral("recpno"));
  recp.name = QStringLiteral("recpno1");
  fields << recp;
  return fields;
}

// The first call reads the lines of every customer in the range; later calls only pick from the
// kept lists. A null result means a failed read, while a customer without lines gets an empty
// table.
std::unique_ptr<db::Cursor> CustomerStatement::detail(const QString& ctmno, QString* error) {
  if (!readMonths(error)) return nullptr;
  const QList<db::FieldDef> fields = detailFields(db_);
  auto out = db::Cursor::inMemory(fields);
  out->setAlias(QStringLiteral("pctmde_w"));
  const int nLine = db_.tableDef(QStringLiteral("opitem"), QStringLiteral("ST"))->fields.size();
  const QStringList head{QStringLiteral("clsmark"), QStringLiteral("monthsec"), QStringLiteral("tax"),
                         QStringLiteral("taxmark"), QStringLiteral("tamount"),  QStringLiteral("tkindno"),
                         QStringLiteral("deptno"),  QStringLiteral("moneypay"), QStringLiteral("discount"),
                         QStringLiteral("amount"),  QStringLiteral("recpno")};
  const int iCtm = out->columnIndex(QStringLiteral("ctmno"));

  auto load = [&](bool returns) -> bool {
    const QString docTable = returns ? QStringLiteral("outback") : QStringLiteral("outp");
    const QString lineTable = returns ? QStringLiteral("obitem") : QStringLiteral("opitem");
    const db::TableDef* doc = db_.tableDef(docTable, QStringLiteral("ST"));
    const db::TableDef* line = db_.tableDef(lineTable, QStringLiteral("ST"));
    QStringList cols;
    QList<const db::FieldDef*> defs;  // per selected column
    QList<int> targets;               // the detail column it fills
    for (int i = 0; i < nLine; ++i) {
      // Return lines are laid into the columns of sales lines, so only fields that the line table
      // also has are selected. The others keep the blank value given to them when the row is made.
      if (const db::FieldDef* f = line->field(fields[i].name)) {
        cols << col(QStringLiteral("i"), f->name);
        defs << f;
        targets << i;
      }
    }
    for (int k = 0; k < head.size(); ++k) {
      const db::FieldDef* f = doc->field(head[k]);
      cols << col(QStringLiteral("d"), f->name);
      defs << f;
      targets << nLine + k;
    }
    // Every customer of the range at once: one statement after the other reads its own lines.
    QVariantList binds;
    // The month's binds are added before those of the scope, in the order of the WHERE; the select
    // list and the join hold no placeholders.
    QString where =
        QStringLiteral("i.%1 = d.%1 AND %2").arg(q(QStringLiteral("ctmno")), inMonth(QStringLiteral("d"), &binds));
    where += QStringLiteral(" AND ") + scope(QStringLiteral("d"), returns, &binds);
    // Returns are listed only while open, whatever the setting for settled documents. For sales
    // the test is "not zero", so an overpaid document with a negative rest stays on the list.
    if (returns) where += QStringLiteral(" AND d.") + q(QStringLiteral("paymark")) + QStringLiteral(" = 1");
    else if (!s_.listsSettled())
      where += QStringLiteral(" AND (%1 - %2 - %3) <> 0")
                   .arg(units(*doc, QStringLiteral("d"), QStringLiteral("tamount")),
                        units(*doc, QStringLiteral("d"), QStringLiteral("moneypay")),
                        units(*doc, QStringLiteral("d"), QStringLiteral("discount")));
    // Sorting by date, number and row keeps the lines of a document next to each other, which
    // keepAmountsOnLastRow() depends on since it compares neighbours only.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 i JOIN %3 d ON d.%4 = i.%4 WHERE %5 ORDER BY i.%6, i.%4, i.%7")
            .arg(cols.join(QStringLiteral(", ")), db_.qualified(*line), db_.qualified(*doc),
                 q(QStringLiteral("tradeno")), where, q(QStringLiteral("tradedate")), q(QStringLiteral("_rowid")));
    QList<QVariantList> raw;
    if (!db_.select(sql, binds, &raw)) {
      if (error) *error = db_.lastError();
      return false;
    }
    for (const QVariantList& r : raw) {
      Row row;
      for (const db::FieldDef& f : fields) row << db::blankValue(f);
      // The value is decoded by the definition of the column it came from and then shaped to the
      // detail's column, as the two definitions may differ.
      for (int k = 0; k < defs.size(); ++k)
        row[targets[k]] = db::normalize(fields[targets[k]], db::fromStorage(*defs[k], r.value(k)));
      // The mark "a" replaces whatever the document held and is what tells a return from a sale in
      // keepAmountsOnLastRow(). The line amount is worked out again from quantity and price, with
      // the decimals of the line's currency.
      if (returns) {
        row[out->columnIndex(QStringLiteral("clsmark"))] = QStringLiteral("a");
        const Decimal qty = db::toDecimal(row[out->columnIndex(QStringLiteral("tradeqty"))]);
        const Decimal price = db::toDecimal(row[out->columnIndex(QStringLiteral("saleprice"))]);
        row[out->columnIndex(QStringLiteral("gamount"))] = QVariant::fromValue(
            (qty * price).rounded(lineDecimals(row[out->columnIndex(QStringLiteral("curtype"))].toString())));
      }
      (returns ? returnLines_ : salesLines_)[text::rtrim(row[iCtm].toString())] << row;
    }
    return true;
  };
  if (!linesRead_) {
    if (!load(false) || !load(true)) return nullptr;
    linesRead_ = true;
  }
  const QString key = text::rtrim(ctmno);
  // Sales lines stand before return lines, the order that buildColourStatement() expects of its
  // detail.
  QList<Row> rows = salesLines_.value(key) + returnLines_.value(key);

  if (c_.components && !s_.colourAndSize()) {
    QList<Row> withParts;
    const int iGood = out->columnIndex(QStringLiteral("goodno")), iQty = out->columnIndex(QStringLiteral("tradeqty"));
    // Components are read once per goods code and kept for this call. A code without components
    // keeps an empty list, so it is not looked up again for the next line.
    QHash<QString, QList<std::pair<QString, Decimal>>> bom;
    for (const Row& r : rows) {
      withParts << r;
      const QString good = text::rtrim(r[iGood].toString());
      if (!bom.contains(good)) {
        QList<std::pair<QString, Decimal>> parts;
        QString err;
        if (auto b = db::Cursor::openTable(db_, QStringLiteral("bitem"), db::Buffering::Row, &err,
                                           q(QStringLiteral("prodno")) + QStringLiteral(" = ?"),
                                           {code(QStringLiteral("bitem"), QStringLiteral("prodno"), good)},
                                           {QStringLiteral("line_no")}))
          for (bool ok = b->first(); ok; ok = b->next())
            parts << std::pair{b->text(QStringLiteral("goodno")), b->num(QStringLiteral("bomqty"))};
        bom.insert(good, parts);
      }
      // A component's quantity is its quantity per product times the line's: 2 for each of 5 sold
      // gives 10. Components are not broken down further, as the loop runs over the original rows
      // only.
      for (const auto& [part, qty] : bom.value(good)) {
        Row c;
        for (const db::FieldDef& f : fields) c << db::blankValue(f);
        c[iGood] = part;
        c[iQty] = QVariant::fromValue((qty * db::toDecimal(r[iQty])).rounded(s_.qtyDecimals));
        // The copied number and mark make the component row part of its line's document, and the
        // copied totals let keepAmountsOnLastRow() leave them on the document's last row even when
        // that is a component. Price and line amount are not copied, so the goods are not charged
        // twice.
        for (const char* f :
             {"tradeno", "clsmark", "tradedate", "taxmark", "ctmno", "tax", "tamount", "discount", "moneypay"}) {
          const int i = out->columnIndex(QLatin1String(f));
          c[i] = r[i];
        }
        withParts << c;
      }
    }
    rows = withParts;
  }
  for (const Row& r : rows) {
    out->append();
    for (int i = 0; i < r.size(); ++i) out->setValue(i, r[i]);
  }
  out->first();
  return out;
}

// The general decimals apply unless the per-currency mode is on and the currency is found with a
// value from 0 to 4; a curdec of 5 or more, or below 0, is ignored.
int CustomerStatement::lineDecimals(const QString& currency) const {
  int d = s_.amountDecimals;
  if (s_.currencyDecimals && !currency.trimmed().isEmpty()) {
    QString err;
    if (auto c = db::Cursor::openByKey(db_, QStringLiteral("currency"), QStringLiteral("curtype"),
                                       db::keyText(currency, 3), &err))
      if (c->first()) {
        const int cd = static_cast<int>(c->integer(QStringLiteral("curdec")));
        if (cd >= 0 && cd <= 4) d = cd;
      }
  }
  return d;
}

// Changes the table in place so that summing a column counts each document once: three lines that
// each carry a total of 100 become 0, 0, 100. An empty table or a single row is left as it is.
void CustomerStatement::keepAmountsOnLastRow(db::Cursor& detail) {
  const int n = detail.count();
  for (int i = 0; i + 1 < n; ++i) {
    detail.go(i);
    const QString no = detail.text(QStringLiteral("tradeno")), mark = detail.text(QStringLiteral("clsmark"));
    detail.go(i + 1);
    // A sale and a return may share a number, so the kind must agree as well. Only "a" against
    // anything else matters; two different marks that are both not "a" still count as one
    // document. Number and mark are never altered here, so blanking one row cannot upset the next
    // comparison.
    const bool sameDocument =
        detail.text(QStringLiteral("tradeno")) == no &&
        (detail.text(QStringLiteral("clsmark")) == QLatin1String("a")) == (mark == QLatin1String("a"));
    if (!sameDocument) continue;
    detail.go(i);
    for (const char* f : {"tax", "tamount", "moneypay", "discount"}) detail.setValue(QLatin1String(f), Decimal());
  }
  detail.first();
}

void registerStatementScreens() { registerStatementWindows(); }

}  // namespace sp::receivables
