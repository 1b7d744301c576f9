/*
 * Recomputes the open amount and settled mark of sales documents and returns within two number
 * ranges. recheckReceivables does it all under one file lock: the schema routines run first, then
 * settleDocuments and settleReturns read the rows and write back those that differ. Any failure
 * makes the locked step answer false, and the result then carries a two-digit code with the error.
 */
#include "receivables/checks/recheck.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "schema/writeoff.h"

namespace sp::receivables {

namespace {

using db::Database;
using db::Decimal;

QString rangeWhere(const QString& from, const QString& to, QVariantList* binds) {
  QStringList where;
  // Each end is optional, and two blank ends select the whole table. From "A001" with a blank end
  // gives one condition, >= ?, and one bind; the binds are added in the order of their question
  // marks.
  if (!db::keyText(from).isEmpty()) {
    where << QStringLiteral("\"tradeno\" >= ?");
    *binds << db::keyText(from);
  }
  if (!db::keyText(to).isEmpty()) {
    where << QStringLiteral("\"tradeno\" <= ?");
    *binds << db::keyText(to);
  }
  return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// The rows of a table in a number range, only the named fields, in number order.
std::unique_ptr<db::Cursor> rangeRows(Database& db, const QString& table, const QStringList& fields,
                                      const QString& from, const QString& to, QString* error) {
  const db::TableDef* def = db.tableDef(table);
  if (!def) {
    *error = QStringLiteral("no table ") + table;
    return nullptr;
  }
  QList<db::FieldDef> types;
  QStringList cols;
  for (const QString& f : fields) {
    // A field missing from the definition is not tested for, so callers must name existing ones.
    types << *def->field(f);
    cols << Database::quote(f);
  }
  QVariantList binds;
  // rangeWhere fills binds while this text is being put together, so the statement has to be
  // finished before fromQuery is given the binds.
  const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                          .arg(cols.join(QStringLiteral(", ")), db.qualified(*def), rangeWhere(from, to, &binds),
                               db.big5Order(QStringLiteral("\"tradeno\"")));
  return db::Cursor::fromQuery(db, sql, binds, types, error);
}

bool setFields(Database& db, const QString& table, const QString& tradeno, const QMap<QString, QVariant>& values) {
  Database::Posting p;
  p.table = table;
  p.keys = {{QStringLiteral("tradeno"), tradeno}};
  // Only the fields in values are set; the rest of the row is left alone.
  p.set = values;
  return db.post(p);
}

// unpay and clsmark of every document in the range as the write-off sets them from moneypay
// and discount; only rows that differ are written.
bool settleDocuments(Database& db, const RecheckRanges& r, const RecheckStatus& status, QString* error) {
  // Has to follow schema::recheckReceivables, since it works from the moneypay and discount stored
  // at that point.
  auto rows = rangeRows(
      db, QStringLiteral("outp"),
      {QStringLiteral("tradeno"), QStringLiteral("amount"), QStringLiteral("tax"), QStringLiteral("tamount"),
       QStringLiteral("moneypay"), QStringLiteral("discount"), QStringLiteral("unpay"), QStringLiteral("clsmark")},
      r.salesFrom, r.salesTo, error);
  if (!rows) return false;
  const int unpayDecimals = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("unpay"))->decimals;
  for (bool more = rows->first(); more; more = rows->next()) {
    const QString tradeno = rows->text(QStringLiteral("tradeno"));
    if (status) status(QStringLiteral("檢核 銷貨單號") + tradeno);
    const Decimal moneypay = rows->num(QStringLiteral("moneypay")), discount = rows->num(QStringLiteral("discount"));
    // Rounded to the column's own decimals, so that the comparison with the stored value below can
    // match. With tamount 1050, 1000 paid and 50 discount, unpay is 0.
    const Decimal unpay = (rows->num(QStringLiteral("tamount")) - moneypay - discount).rounded(unpayDecimals);
    // The mark does not look at unpay: it wants amount plus tax to equal payment plus discount
    // exactly. 1000 + 50 against 1000 + 50 gives Y; with 900 paid it gives N.
    const QString mark = rows->num(QStringLiteral("amount")) + rows->num(QStringLiteral("tax")) == moneypay + discount
                             ? QStringLiteral("Y")
                             : QStringLiteral("N");
    // Both values must agree for the row to be skipped, so a second run over settled data writes
    // nothing.
    if (unpay == rows->num(QStringLiteral("unpay")) && mark == rows->text(QStringLiteral("clsmark"))) continue;
    if (!setFields(db, QStringLiteral("outp"), tradeno,
                   {{QStringLiteral("unpay"), QVariant::fromValue(unpay)}, {QStringLiteral("clsmark"), mark}})) {
      *error = db.lastError();
      return false;
    }
  }
  return true;
}

// A return set off owes nothing and is settled; an open one owes its total.
bool settleReturns(Database& db, const RecheckRanges& r, const RecheckStatus& status, QString* error) {
  auto rows = rangeRows(db, QStringLiteral("outback"),
                        {QStringLiteral("tradeno"), QStringLiteral("tamount"), QStringLiteral("paymark"),
                         QStringLiteral("unpay"), QStringLiteral("clsmark")},
                        r.returnsFrom, r.returnsTo, error);
  if (!rows) return false;
  const int unpayDecimals = db.tableDef(QStringLiteral("outback"))->field(QStringLiteral("unpay"))->decimals;
  for (bool more = rows->first(); more; more = rows->next()) {
    const QString tradeno = rows->text(QStringLiteral("tradeno"));
    if (status) status(QStringLiteral("銷退單號") + tradeno);
    // A return of 300 with paymark 2 gets unpay 0 and Y; with any other paymark it gets unpay 300
    // and N.
    const bool setOff = rows->num(QStringLiteral("paymark")) == Decimal(2);
    const Decimal unpay = setOff ? Decimal() : rows->num(QStringLiteral("tamount")).rounded(unpayDecimals);
    const QString mark = setOff ? QStringLiteral("Y") : QStringLiteral("N");
    if (unpay == rows->num(QStringLiteral("unpay")) && mark == rows->text(QStringLiteral("clsmark"))) continue;
    if (!setFields(db, QStringLiteral("outback"), tradeno,
                   {{QStringLiteral("unpay"), QVariant::fromValue(unpay)}, {QStringLiteral("clsmark"), mark}})) {
      *error = db.lastError();
      return false;
    }
  }
  return true;
}

}  // namespace

QString RecheckResult::message() const {
  // The failure text shows the two-digit code in brackets, with the database's reason added from
  // the fields kept in the result.
  return ok ? QStringLiteral("S存檔完畢!")
            : db::withFailureReason(QStringLiteral("S存檔不成功!請重存!(") + code + QLatin1Char(')'), failure, backend);
}

RecheckResult recheckReceivables(Database& db, const RecheckRanges& ranges, const RecheckStatus& status) {
  RecheckResult res;
  res.code = QStringLiteral("00");
  // Refused inside an open transaction, because the commit or rollback here must cover this work
  // alone. The code stays "00".
  if (db.inTransaction()) {
    res.error = QStringLiteral("transaction already open");
    return res;
  }
  // The documents and returns are held from before the lines are read until the commit: a save
  // elsewhere that would post onto them waits, and one that was under way has committed first.
  // A lock held elsewhere is waited for through the connection's lock handler.
  QString err;
  // ran tells a lock that was never had from a step that failed while holding it; the error text
  // below depends on it.
  bool docs = false, rets = false, ran = false;
  const bool committed = db.withFileLock({QStringLiteral("outp"), QStringLiteral("outback")}, [&] {
    ran = true;
    // Settling starts only if the schema routine worked, and the returns only if the documents
    // did, so a code of "01" cannot arise.
    docs = schema::recheckReceivables(db, ranges.salesFrom, ranges.salesTo, &err) &&
           settleDocuments(db, ranges, status, &err);
    if (status) status(QStringLiteral("銷貨單檢核完畢"));
    rets = docs && schema::recheckReturns(db, ranges.returnsFrom, ranges.returnsTo, &err) &&
           settleReturns(db, ranges, status, &err);
    if (docs && status) status(QStringLiteral("銷退單檢核完畢"));
    return docs && rets;
  });
  // First digit for documents, second for returns: "10" means that the documents went through and
  // the returns failed.
  res.code = QString(docs ? QLatin1Char('1') : QLatin1Char('0')) + (rets ? QLatin1Char('1') : QLatin1Char('0'));
  if (!committed) {
    // Nothing was kept: a part written before a failed commit counts as not written.
    if (docs && rets) res.code = QStringLiteral("00");
    // The step's own error comes first; without one the database's last error is used, marked as a
    // lock failure when the step never ran.
    res.error = !err.isEmpty() ? err : (ran ? db.lastError() : QStringLiteral("lock not had: ") + db.lastError());
    res.failure = db.lastFailure();
    res.backend = db.backend();
    return res;
  }
  res.ok = true;
  return res;
}

}  // namespace sp::receivables
