/*
 * Reads one customer's stored sales lines page by page, each page starting just after the last row
 * of the one before instead of at a counted offset. The place is kept in the object as the raw
 * tradeno, line_no and _rowid of that row, so the WHERE that skips and the ORDER BY that sorts
 * must use the same three keys in the same order. A failed read moves nothing, and the same page
 * can be asked for again. To start over, build a new object.
 */
#include "pos/widgets/customerhistory.h"

#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::pos {

using db::Database;

namespace {

// A null QString may become SQL NULL, and = NULL matches no row; an empty string still compares.
QVariant textBind(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

}  // namespace

CustomerHistory::CustomerHistory(db::Database& db, const QString& ctmno) : db_(db), code_(text::rtrim(ctmno)) {}

bool CustomerHistory::hasLines(QString* error) const {
  const db::TableDef* lines = db_.tableDef(QStringLiteral("opitem"));
  if (!lines) {
    if (error) *error = QStringLiteral("no table opitem");
    return false;
  }
  QList<QVariantList> rows;
  if (!db_.select(QStringLiteral("SELECT 1 FROM %1 WHERE \"ctmno\" = ?%2").arg(db_.qualified(*lines), db_.limit(1)),
                  {textBind(code_)}, &rows)) {
    if (error) *error = db_.lastError();
    return false;
  }
  return !rows.isEmpty();
}

int CustomerHistory::fetch(int n, QList<HistoryLine>* out, QString* error) {
  // A zero or negative n asks for nothing and leaves atEnd_ as it is.
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* lines = db_.tableDef(QStringLiteral("opitem"));
  const db::TableDef* heads = db_.tableDef(QStringLiteral("outp"));
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!lines || !heads || !goods) {
    if (error) *error = QStringLiteral("no table opitem, outp or goods");
    return -1;
  }
  auto q = [](const char* f) { return Database::quote(QLatin1String(f)); };
  // A line without its document or its goods keeps those values blank; one row per line,
  // whatever the other tables hold.
  auto one = [&](const db::TableDef* t, const char* f, const char* key) {
    // Where several rows share the key, the lowest _rowid gives the value.
    return QStringLiteral("COALESCE((SELECT x.%1 FROM %2 x WHERE x.%3 = o.%3 ORDER BY x.\"_rowid\"%4), '')")
        .arg(q(f), db_.qualified(*t), q(key), db_.limit(1));
  };
  const QString cols = QStringList{QStringLiteral("o.\"_rowid\""),        QStringLiteral("o.") + q("tradeno"),
                                   QStringLiteral("o.") + q("line_no"),   QStringLiteral("o.") + q("ctmno"),
                                   QStringLiteral("o.") + q("goodno"),    QStringLiteral("o.") + q("rem"),
                                   QStringLiteral("o.") + q("tradedate"), QStringLiteral("o.") + q("tradeqty"),
                                   QStringLiteral("o.") + q("saleprice"), one(heads, "recpno", "tradeno"),
                                   one(heads, "idno", "tradeno"),         one(goods, "goodname", "goodno")}
                           .join(QStringLiteral(", "));
  const QString tradeno = QStringLiteral("o.") + q("tradeno");
  const QString lineNo = QStringLiteral("o.") + q("line_no");
  QString where = QStringLiteral("o.%1 = ?").arg(q("ctmno"));
  QVariantList binds{textBind(code_)};
  if (started_) {
    // After the last line read, in (tradeno, line_no, stored order).
    where += QStringLiteral(" AND (%1 > %2 OR (%3 = ? AND (%4 > ? OR (%4 = ? AND o.\"_rowid\" > ?))))")
                 .arg(db_.big5Order(tradeno), db_.big5Order(QStringLiteral("CAST(? AS TEXT)")), tradeno, lineNo);
    binds << lastTradeno_ << lastTradeno_ << lastLineNo_ << lastLineNo_ << lastRowid_;
  }
  const QString sql = QStringLiteral("SELECT %1 FROM %2 o WHERE %3 ORDER BY %4, %5, o.\"_rowid\"%6")
                          .arg(cols, db_.qualified(*lines), where, db_.big5Order(tradeno), lineNo, db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  // A short page proves the end; a full one does not. With 40 lines and n = 20, the second fetch
  // returns 20, and the third returns 0 and sets atEnd_.
  if (rows.size() < n) atEnd_ = true;
  auto field = [&](const db::TableDef* t, const char* f) { return *t->field(QLatin1String(f)); };
  const db::FieldDef fLine = field(lines, "line_no"), fDate = field(lines, "tradedate"),
                     fQty = field(lines, "tradeqty"), fPrice = field(lines, "saleprice");
  for (const QVariantList& r : rows) {
    HistoryLine l;
    l.tradeno = text::rtrim(r.value(1).toString());
    l.lineNo = db::toDecimal(db::fromStorage(fLine, r.value(2)));
    l.ctmno = text::rtrim(r.value(3).toString());
    l.goodno = text::rtrim(r.value(4).toString());
    l.rem = text::rtrim(r.value(5).toString());
    l.tradedate = db::fromStorage(fDate, r.value(6)).toDate();
    l.qty = db::toDecimal(db::fromStorage(fQty, r.value(7)));
    l.price = db::toDecimal(db::fromStorage(fPrice, r.value(8)));
    l.recpno = text::rtrim(r.value(9).toString());
    l.idno = text::rtrim(r.value(10).toString());
    l.goodname = text::rtrim(r.value(11).toString());
    out->append(l);
    // Raw values, not the trimmed and converted ones above: the next query compares them with the
    // stored columns.
    lastRowid_ = r.value(0);
    lastTradeno_ = r.value(1);
    lastLineNo_ = r.value(2);
  }
  return static_cast<int>(rows.size());
}

}  // namespace sp::pos
