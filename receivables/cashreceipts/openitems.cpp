/*
 * Reads a customer's open sales documents and returns for a cash receipt and spreads the receipt's
 * money over its lines. The loaders share readRows, which checks table and field names against the
 * definitions before it builds the SQL, and then filter by currency, month and kind in memory.
 * Months are compared through billingMonthKey, because two-digit years do not sort across a
 * century. Results are sorted by document number, as the queries ask for no order. autoWriteOff
 * does no reading itself: it gets open amounts through a callback, and storedOpenAmounts can load
 * such amounts in bulk.
 */
#include "receivables/cashreceipts/openitems.h"

#include <algorithm>

#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::receivables {

namespace {

using Row = QList<QVariant>;

// Rows of an ST table, the fields in the order asked, where `where` holds over the bound values.
bool readRows(db::Database& db, const QString& table, const QStringList& fields, const QString& where,
              const QVariantList& binds, QList<Row>* out, QString* error) {
  // Values come back in the order of `fields`, and callers pick them by index (row[0], row[1]), so
  // a field list and its indexes must change together. `out` is cleared only after the select
  // succeeds; a failure leaves it as it was.
  const db::TableDef* def = db.tableDef(table, QStringLiteral("ST"));
  if (!def) {
    if (error) *error = QStringLiteral("S 資料表 %1 不存在").arg(table);
    return false;
  }
  QStringList cols;
  QList<const db::FieldDef*> defs;
  for (const QString& f : fields) {
    const db::FieldDef* fd = def->field(f);
    if (!fd) {
      if (error) *error = QStringLiteral("S 資料表 %1 無欄位 %2").arg(table, f);
      return false;
    }
    defs << fd;
    cols << db::Database::quote(fd->name);
  }
  QList<QVariantList> raw;
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), db.qualified(*def));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
  if (!db.select(sql, binds, &raw)) {
    if (error) *error = db.lastError();
    return false;
  }
  out->clear();
  for (const QVariantList& r : raw) {
    Row row;
    for (int i = 0; i < defs.size(); ++i) row << db::fromStorage(*defs[i], r.value(i));
    out->append(row);
  }
  return true;
}

// A code as the field stores it, for a bound comparison.
QVariant codeValue(db::Database& db, const QString& table, const QString& field, const QString& code) {
  const db::FieldDef* fd = db.tableDef(table, QStringLiteral("ST"))->field(field);
  return db::toStorage(*fd, db::normalize(*fd, text::rtrim(code)));
}

// "ctmno IN (?, ...)" over the codes.
QString inList(int n) {
  // One placeholder per code, so n must equal the number of codes bound. It must be at least 1,
  // since an empty IN () is not standard SQL.
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return QStringLiteral("\"ctmno\" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString code(const QVariant& v) { return db::keyText(v.toString()); }

bool byNumber(const OpenDocument& a, const OpenDocument& b) { return text::big5Compare(a.tradeno, b.tradeno) < 0; }

// A document without a currency fits when the receipt's and the home currency agree as far as
// the shorter of the two reaches (a blank home currency fits every receipt currency).
bool currencyFits(const QString& docCur, const QString& receiptCur, const QString& homecur) {
  const QString d = docCur.trimmed(), r = receiptCur.trimmed();
  if (!d.isEmpty()) return d == r;
  const QString h = homecur.trimmed();
  // With receipt currency NTD and home currency NT, two characters are compared and the document
  // fits; USD against NTD differs and does not. A blank on either side compares nothing and fits.
  const int n = std::min(r.size(), h.size());
  return r.left(n) == h.left(n);
}

// Later than the limit month, both read by full year; a blank month is later than nothing.
bool laterThan(const QString& month, const std::optional<int>& limit, bool republicYears, const QDate& today) {
  const std::optional<int> m = billingMonthKey(month, republicYears, today);
  return limit && m && *m > *limit;
}

}  // namespace

// Places the two-digit year in today's century, then shifts it by 100 if it falls outside the
// window. In 2025 with Taiwan years, current is 114: 9912 first gives year 199, above 133, so it
// becomes 99 and the key 201012; 1401 stays 114 and gives 202501. In A.D. years 4401 is 2044, but
// 4501 becomes 1945.
std::optional<int> billingMonthKey(const QString& yymm, bool republicYears, const QDate& today) {
  const QString t = yymm.trimmed();
  if (t.size() != 4) return std::nullopt;
  bool ok1 = false, ok2 = false;
  const int yy = t.left(2).toInt(&ok1), mm = t.mid(2).toInt(&ok2);
  if (!ok1 || !ok2 || mm < 1 || mm > 12) return std::nullopt;
  const int offset = republicYears ? 1911 : 0;
  const int current = today.year() - offset;  // today's year in the calendar of the numbers
  int year = current - current % 100 + yy;
  if (year > current + 19) year -= 100;
  else if (year < current - 80) year += 100;
  return (year + offset) * 100 + mm;
}

Decimal OpenItems::documentsTotal() const {
  Decimal s;
  for (const OpenDocument& d : documents) s += d.tamount;
  return s;
}

Decimal OpenItems::documentsOpen() const {
  Decimal s;
  for (const OpenDocument& d : documents) s += d.open;
  return s;
}

Decimal OpenItems::returnsTotal() const {
  Decimal s;
  for (const OpenDocument& d : returns) s += d.tamount;
  return s;
}

// `out` is reset first and filled in stages, so after a failure on the returns it already holds
// the documents; use it only when the result is true.
bool loadOpenItems(db::Database& db, const OpenItemsRequest& r, bool republicYears, const QDate& today, OpenItems* out,
                   QString* error) {
  *out = OpenItems{};
  const QString customer = text::rtrim(r.ctmno);
  QStringList members;
  bool group = r.group && !customer.trimmed().isEmpty();
  // The customer's code is looked up as a group code in ctmno2, and the customers found replace
  // it. The customer itself takes part only if its own ctmno2 holds that code.
  if (group) {
    QList<Row> rows;
    if (!readRows(db, QStringLiteral("ctm"), {QStringLiteral("ctmno")}, QStringLiteral("\"ctmno2\" = ?"),
                  {codeValue(db, QStringLiteral("ctm"), QStringLiteral("ctmno2"), customer)}, &rows, error))
      return false;
    for (const Row& row : rows)
      if (!code(row[0]).trimmed().isEmpty()) members << code(row[0]);
    group = !members.isEmpty();
  }
  // With no group, or a group without members, the load falls back to the one customer. This also
  // keeps the list from being empty, which inList needs.
  if (!group) members = {customer};
  out->group = group;

  // The same bound codes serve both queries below, in the order of the placeholders from inList.
  QVariantList binds;
  for (const QString& m : members) binds << codeValue(db, QStringLiteral("outp"), QStringLiteral("ctmno"), m);
  const std::optional<int> limit = billingMonthKey(r.month, republicYears, today);
  const bool monthGiven = !r.month.trimmed().isEmpty();
  const QString kind = db::keyText(r.kind);

  QList<Row> docs;
  if (!readRows(
          db, QStringLiteral("outp"),
          {QStringLiteral("tradeno"), QStringLiteral("tamount"), QStringLiteral("moneypay"), QStringLiteral("discount"),
           QStringLiteral("curtype"), QStringLiteral("monthsec"), QStringLiteral("tkindno")},
          inList(members.size()), binds, &docs, error))
    return false;
  for (const Row& row : docs) {
    // For example, 1000 less 600 paid and 50 discount leaves 350 open. Only an exact zero is left
    // out; a negative balance stays in the list.
    const Decimal open = db::toDecimal(row[1]) - db::toDecimal(row[2]) - db::toDecimal(row[3]);
    if (open.isZero() || !currencyFits(row[4].toString(), r.curtype, r.homecur)) continue;
    // laterThan is false when either month cannot be read, so such a document is kept, and an
    // unreadable limit excludes nothing.
    if (monthGiven && laterThan(row[5].toString(), limit, republicYears, today)) continue;
    if (!kind.isEmpty() && !db::sameKey(row[6].toString(), kind)) continue;
    out->documents.append({code(row[0]), db::toDecimal(row[1]), open});
  }
  std::stable_sort(out->documents.begin(), out->documents.end(), byNumber);

  QList<Row> rets;
  if (!readRows(db, QStringLiteral("outback"),
                {QStringLiteral("tradeno"), QStringLiteral("tamount"), QStringLiteral("curtype"),
                 QStringLiteral("monthsec"), QStringLiteral("tkindno")},
                inList(members.size()) + QStringLiteral(" AND \"paymark\" = 1"), binds, &rets, error))
    return false;
  for (const Row& row : rets) {
    if (!currencyFits(row[2].toString(), r.curtype, r.homecur)) continue;
    if (monthGiven && laterThan(row[3].toString(), limit, republicYears, today)) continue;
    if (!kind.isEmpty() && !db::sameKey(row[4].toString(), kind)) continue;
    out->returns.append({code(row[0]), db::toDecimal(row[1]), db::toDecimal(row[1])});
  }
  std::stable_sort(out->returns.begin(), out->returns.end(), byNumber);
  return true;
}

// Unlike loadOpenItems, an unreadable month here gives an empty list with success, not an
// unlimited one. Amount, currency and kind play no part; only clsmark and the month decide.
bool loadDocumentsUpToMonth(db::Database& db, const QString& ctmno, const QString& month, bool republicYears,
                            const QDate& today, QStringList* tradenos, QString* error) {
  tradenos->clear();
  const std::optional<int> limit = billingMonthKey(month, republicYears, today);
  if (!limit) return true;
  QList<Row> rows;
  if (!readRows(db, QStringLiteral("outp"),
                {QStringLiteral("tradeno"), QStringLiteral("monthsec"), QStringLiteral("clsmark")},
                QStringLiteral("\"ctmno\" = ?"),
                {codeValue(db, QStringLiteral("outp"), QStringLiteral("ctmno"), ctmno)}, &rows, error))
    return false;
  QList<OpenDocument> found;
  for (const Row& row : rows) {
    if (row[2].toString().trimmed() == QLatin1String("Y")) continue;
    const std::optional<int> m = billingMonthKey(row[1].toString(), republicYears, today);
    // A document whose own month is blank or unreadable counts as within the limit.
    if (m && *m > *limit) continue;
    found.append({code(row[0]), {}, {}});
  }
  std::stable_sort(found.begin(), found.end(), byNumber);
  for (const OpenDocument& d : found) *tradenos << d.tradeno;
  return true;
}

bool loadReturnsOfMonth(db::Database& db, const QString& ctmno, const QString& month, bool republicYears,
                        const QDate& today, QStringList* tradenos, QString* error) {
  tradenos->clear();
  const std::optional<int> limit = billingMonthKey(month, republicYears, today);
  if (!limit) return true;
  QList<Row> rows;
  if (!readRows(db, QStringLiteral("outback"), {QStringLiteral("tradeno"), QStringLiteral("monthsec")},
                QStringLiteral("\"ctmno\" = ? AND \"paymark\" = 1"),
                {codeValue(db, QStringLiteral("outback"), QStringLiteral("ctmno"), ctmno)}, &rows, error))
    return false;
  QList<OpenDocument> found;
  // limit holds a value at this point, so a return with an unreadable month never equals it and is
  // left out.
  for (const Row& row : rows)
    if (billingMonthKey(row[1].toString(), republicYears, today) == limit) found.append({code(row[0]), {}, {}});
  std::stable_sort(found.begin(), found.end(), byNumber);
  for (const OpenDocument& d : found) *tradenos << d.tradeno;
  return true;
}

// The total includes the allowance, so each line takes its full amount from t and its allowance
// from d as well. With d 30, t 100 and open amounts 50 and 80, the first line gets tdis 30 and
// tpay 50, leaving d 0 and t 50; the second gets tdis 0 and tpay 50, and the loop stops.
void autoWriteOff(QList<WriteOffLine>& lines, Decimal d, Decimal t,
                  const std::function<Decimal(const QString& tradeno)>& openAmount) {
  lines.erase(
      std::remove_if(lines.begin(), lines.end(), [](const WriteOffLine& l) { return l.tradeno.trimmed().isEmpty(); }),
      lines.end());
  for (WriteOffLine& line : lines) {
    const Decimal b = openAmount(line.tradeno);
    Decimal allowance, pay;
    // The allowance covers the whole document: pay stays zero, and tpay equals tdis.
    if (d >= b) {
      allowance = b;
      d -= b;
      t -= b;
    } else {
      allowance = d;
      d = Decimal();
      if (t >= b) {
        pay = b - allowance;
        t -= b;
      } else {
        pay = t - allowance;
        t = Decimal();
      }
    }
    line.tdis = allowance;
    line.tpay = allowance + pay;
    // The test follows the assignment, so the first line is written even when the total is zero.
    // Lines after the stop keep the amounts they came with.
    if (t <= Decimal()) break;
  }
}

// Every number asked for is entered with zero first, so documents not found still have an entry.
// The hash also folds repeated numbers into one, and its keys are what gets queried: 1200
// different numbers make slices of 500, 500 and 200, and an empty list runs no query.
bool storedOpenAmounts(db::Database& db, const QStringList& tradenos, QHash<QString, Decimal>* out, QString* error) {
  out->clear();
  for (const QString& no : tradenos) out->insert(text::rtrim(no), Decimal());
  // In slices, so the bound values stay within what every server takes.
  const QStringList codes = out->keys();
  for (int at = 0; at < codes.size(); at += 500) {
    const QStringList part = codes.mid(at, 500);
    QVariantList binds;
    QStringList marks;
    for (const QString& c : part) {
      binds << codeValue(db, QStringLiteral("outp"), QStringLiteral("tradeno"), c);
      marks << QStringLiteral("?");
    }
    QList<Row> rows;
    if (!readRows(db, QStringLiteral("outp"),
                  {QStringLiteral("tradeno"), QStringLiteral("tamount"), QStringLiteral("moneypay"),
                   QStringLiteral("discount")},
                  QStringLiteral("\"tradeno\" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"), binds,
                  &rows, error))
      return false;
    for (const Row& row : rows)
      out->insert(code(row[0]), db::toDecimal(row[1]) - db::toDecimal(row[2]) - db::toDecimal(row[3]));
  }
  return true;
}

}  // namespace sp::receivables
