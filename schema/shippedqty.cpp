/*
 * Keeps sitem.shipqty in step with the sales documents by posting differences instead of totals.
 * shippedLinesOf and loadShippedLines collect the current and stored lines, planShippedMoves nets
 * them per order line, and postShippedQuantities posts the result. The postings are relative, so
 * the stored lines must be loaded before the save overwrites them, or the old quantities cannot be
 * taken back.
 */
#include "schema/shippedqty.h"

#include <QMap>
#include <tuple>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::schema {

namespace {

using db::Database;
using db::Decimal;

bool fail(QString* error, const QString& e) {
  if (error) *error = e;
  return false;
}

using Key = std::tuple<QString, QString, QDate>;

// Returns whether the check could be made; the answer itself goes to exists. The keys pass through
// sitem's own field definitions, so they are compared in the form the table stores.
bool orderLineExists(Database& db, const ShippedMove& m, bool* exists, QString* error) {
  const db::TableDef* def = db.tableDef(QStringLiteral("sitem"));
  const db::FieldDef* salcno = def ? def->field(QStringLiteral("salcno")) : nullptr;
  const db::FieldDef* goodno = def ? def->field(QStringLiteral("goodno")) : nullptr;
  const db::FieldDef* shipdate = def ? def->field(QStringLiteral("shipdate")) : nullptr;
  if (!salcno || !goodno || !shipdate) return fail(error, QStringLiteral("sitem has no salcno, goodno or shipdate"));
  QList<QVariantList> rows;
  if (!db.select(QStringLiteral("SELECT 1 FROM %1 WHERE \"salcno\" = ? AND \"goodno\" = ? AND \"shipdate\" = ?%2")
                     .arg(db.qualified(*def), db.limit(1)),
                 {db::toStorage(*salcno, db::normalize(*salcno, m.salcno)),
                  db::toStorage(*goodno, db::normalize(*goodno, m.goodno)),
                  db::toStorage(*shipdate, db::normalize(*shipdate, m.shipdate))},
                 &rows))
    return fail(error, db.lastError());
  *exists = !rows.isEmpty();
  return true;
}

}  // namespace

// Stored lines count negative and current ones positive. A quantity changed from 5 to 8 gives one
// move of +3; the same 5 moved to another delivery date gives -5 on the old date and +5 on the
// new.
QList<ShippedMove> planShippedMoves(const QList<ShippedLine>& stored, const QList<ShippedLine>& current) {
  QMap<Key, Decimal> net;
  auto add = [&](const QList<ShippedLine>& lines, int sign) {
    for (const ShippedLine& l : lines) {
      const QString salcno = db::keyText(l.salcno, 10);
      // The order number is normalized before the blank test and the grouping, so spellings that
      // normalize alike fall into one move.
      if (salcno.isEmpty() || l.tradeqty.isZero()) continue;
      Decimal& d = net[Key{salcno, db::keyText(l.goodno, 20), l.shipdate}];
      d = sign > 0 ? d + l.tradeqty : d - l.tradeqty;
    }
  };
  add(stored, -1);
  add(current, +1);
  QList<ShippedMove> moves;
  // QMap iterates in ascending key order, so documents touching the same order lines post to them
  // in the same sequence.
  for (auto it = net.cbegin(); it != net.cend(); ++it) {
    if (it.value().isZero()) continue;
    moves << ShippedMove{std::get<0>(it.key()), std::get<1>(it.key()), std::get<2>(it.key()), it.value()};
  }
  return moves;
}

bool postShippedQuantities(Database& db, const QList<ShippedLine>& stored, const QList<ShippedLine>& current,
                           QString* error) {
  for (const ShippedMove& m : planShippedMoves(stored, current)) {
    Database::Posting p;
    p.table = QStringLiteral("sitem");
    p.keys = {{QStringLiteral("salcno"), m.salcno},
              {QStringLiteral("goodno"), m.goodno},
              {QStringLiteral("shipdate"), m.shipdate}};
    p.add = {{QStringLiteral("shipqty"), m.delta}};
    // createIfMissing is not set, so a post can fail just because the order line is absent. The
    // lookup below tells that case, which is passed over, from a real failure on an existing row.
    if (db.post(p)) continue;
    // No order line of that key: the line ships against nothing, which is allowed.
    bool exists = false;
    if (!orderLineExists(db, m, &exists, error)) return false;
    if (exists) return fail(error, db.lastError());
  }
  return true;
}

QList<ShippedLine> shippedLinesOf(db::Cursor& lines) {
  QList<ShippedLine> out;
  // The cursor may be the one on the screen, so its current row is restored after the walk.
  const int keep = lines.position();
  for (bool more = lines.first(); more; more = lines.next())
    out << ShippedLine{lines.text(QStringLiteral("salcno")), lines.text(QStringLiteral("goodno")),
                       lines.date(QStringLiteral("shipdate")), lines.num(QStringLiteral("tradeqty"))};
  if (keep >= 0) lines.go(keep);
  return out;
}

bool loadShippedLines(Database& db, const QString& tradeno, QList<ShippedLine>* out, QString* error) {
  auto c =
      db::Cursor::openByKey(db, QStringLiteral("opitem"), QStringLiteral("tradeno"), db::keyText(tradeno, 10), error);
  // On failure out keeps its former content; a document without stored lines gives an empty list
  // and true.
  if (!c) return false;
  *out = shippedLinesOf(*c);
  return true;
}

}  // namespace sp::schema
