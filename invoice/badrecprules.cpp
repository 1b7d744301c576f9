#include "invoice/badrecprules.h"

#include <QRegularExpression>

#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::invoice {

namespace {

const QString kTable = QStringLiteral("badrecp");

}  // namespace

QString BadRecpRules::normalise(const QString& recpno) { return recpno.trimmed().toUpper(); }

bool BadRecpRules::wellFormed(const QString& recpno) {
  static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{8}$"));
  return form.match(recpno).hasMatch();
}

bool BadRecpRules::stored(db::Database& d, const QString& recpno) {
  const db::TableDef* t = d.tableDef(kTable);
  if (!t) return false;
  const QVariant n = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"recpno\" = ?").arg(d.qualified(*t)),
                              {normalise(recpno)});
  return n.toLongLong() > 0;
}

BadRecpBill BadRecpRules::billFor(db::Database& d, const QString& recpno) {
  BadRecpBill b;
  const QString number = recpno.trimmed();
  if (number.isEmpty() || !d.tableDef(QStringLiteral("outp"))) return b;
  QString err;
  auto c = db::Cursor::openTable(d, QStringLiteral("outp"), db::Buffering::Row, &err, QStringLiteral("\"recpno\" = ?"),
                                 {number}, {QStringLiteral("tradeno")});
  if (!c || !c->first()) return b;
  b.found = true;
  b.tradeno = c->text(QStringLiteral("tradeno"));
  b.tamount = c->num(QStringLiteral("tamount"));
  b.idno = c->text(QStringLiteral("idno"));
  return b;
}

}  // namespace sp::invoice
