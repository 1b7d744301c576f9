/*
 * Turns a trade document into stock quantity changes and writes them to goods, dgoods and, with
 * batchStock on, bgoods. The document comes from the database through loadStockDocument or from
 * open cursors through stockDocumentOf. planStockMoves takes the stored version back and applies
 * the current one in a single Plan, so an edit ends as one net move per row. postStock writes
 * those moves in plan order, goods first, and stops at the first failure. It opens no transaction
 * itself, so the caller must undo moves posted before a false return.
 */
#include "schema/stock_posting.h"

#include <QMap>
#include <tuple>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::schema {

namespace {

using db::Database;

// Table and field must exist in the schema definition, as both lookups are dereferenced directly.
QVariant bound(Database& db, const QString& table, const QString& field, const QVariant& v) {
  const db::FieldDef* f = db.tableDef(table)->field(field);
  return db::toStorage(*f, db::normalize(*f, v));
}

// Whether a row with these key values exists; ok false when the question itself failed.
bool rowExists(Database& db, const QString& table, const QMap<QString, QVariant>& keys, bool* ok) {
  // Conditions and binds are filled in one pass over the map, which keeps each placeholder matched
  // to its value.
  QStringList where;
  QVariantList binds;
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
    where << Database::quote(it.key()) + QStringLiteral(" = ?");
    binds << bound(db, table, it.key(), it.value());
  }
  const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                   .arg(db.qualified(QStringLiteral("ST"), table), where.join(QStringLiteral(" AND "))),
                               binds);
  *ok = n.isValid();
  // An invalid result converts to 0, so a failed query also returns false; callers must look at ok
  // before reading false as a missing row.
  return n.toLongLong() > 0;
}

// Collects moves by row key, so repeats merge: two current lines of 2 and 3 for the same goods
// give one goods move of -5.
struct Plan {
  // Keys in map order give the posting order of each table.
  QMap<QString, StockMove> goods;
  QMap<std::tuple<QString, QString>, StockMove> dgoods;
  QMap<std::tuple<QString, QString, QString>, StockMove> bgoods;

  StockMove& goodsRow(const QString& g) {
    auto it = goods.find(g);
    if (it == goods.end()) {
      StockMove m;
      m.table = StockMove::Goods;
      m.goodno = g;
      it = goods.insert(g, m);
    }
    return *it;
  }
  StockMove& dgoodsRow(const QString& st, const QString& g) {
    const auto k = std::make_tuple(st, g);
    auto it = dgoods.find(k);
    if (it == dgoods.end()) {
      StockMove m;
      m.table = StockMove::DGoods;
      m.stno = st;
      m.goodno = g;
      it = dgoods.insert(k, m);
    }
    return *it;
  }
  StockMove& bgoodsRow(const QString& lot, const QString& g, const QString& st) {
    const auto k = std::make_tuple(lot, g, st);
    auto it = bgoods.find(k);
    if (it == bgoods.end()) {
      StockMove m;
      m.table = StockMove::BGoods;
      m.lotno = lot;
      m.goodno = g;
      m.stno = st;
      it = bgoods.insert(k, m);
    }
    return *it;
  }

  // current: the document is posted (stock goes out); otherwise its stored version is taken back.
  void add(const StockDocument& d, bool current, const StockOptions& o) {
    const QString st = db::keyText(d.stno, 10);
    for (const StockLine& l : d.lines) {
      const QString g = db::keyText(l.goodno, 20);
      if (current) {
        // This comes before the stmark test: with stmark 1 no quantity moves, yet the goods of the
        // current document are still checked and dated.
        StockMove& m = goodsRow(g);
        m.mustExist = !o.skipMissingGoods;
        // Keeps the latest valid date for the goods. Taking a stored version back never touches
        // lastout.
        if (d.tradedate.isValid() && (!m.lastout || *m.lastout < d.tradedate)) m.lastout = d.tradedate;
      }
      if (d.stmark == 1) continue;
      // An edit from 5 to 3 adds +5 for the stored line and -3 for the current one, leaving +2.
      const Decimal q = current ? -l.tradeqty : l.tradeqty;
      goodsRow(g).delta += q;
      StockMove& dm = dgoodsRow(st, g);
      dm.delta += q;
      // Once the current document touches the row, create stays set. A row known only from the
      // stored version is not made just to take goods back.
      dm.create = dm.create || current;
      // Unlike a component, a line does not set create: it carries no cost or dates with which to
      // fill a new batch row.
      if (o.batchStock) bgoodsRow(db::keyText(l.lotno, 30), g, st).delta += q;
    }
    if (d.stmark == 1) return;
    for (const StockComponent& c : d.components) {
      const QString g = db::keyText(c.goodno, 20);
      const bool out = c.ttype == QLatin1String("-");
      // With a quantity of 4, a "-" component gives -4 when posted and +4 when taken back; any
      // other ttype gives +4 and -4.
      const Decimal q = out == current ? -c.tradeqty : c.tradeqty;
      StockMove& gm = goodsRow(g);
      gm.delta += q;
      if (current && !o.skipMissingGoods) gm.mustExist = true;
      const QString cst = db::keyText(c.stno, 10);
      StockMove& dm = dgoodsRow(cst, g);
      dm.delta += q;
      dm.create = dm.create || current;
      if (o.batchStock) {
        StockMove& bm = bgoodsRow(db::keyText(c.lotno, 30), g, cst);
        bm.delta += q;
        // The first current component of a batch supplies the price and dates; later ones for the
        // same row add quantity only.
        if (current && !bm.create) {
          bm.create = true;
          bm.inprice = c.cost;
          bm.limitdate = c.limitdate;
          bm.makedate = c.makedate;
        }
      }
    }
  }
};

// Row label for error messages only; stno 01 with goodno A1 reads "01/A1".
QString moveKey(const StockMove& m) {
  switch (m.table) {
    case StockMove::Goods: return m.goodno;
    case StockMove::DGoods: return m.stno + QLatin1Char('/') + m.goodno;
    case StockMove::BGoods: return m.lotno + QLatin1Char('/') + m.goodno + QLatin1Char('/') + m.stno;
  }
  return {};
}

const char* tableName(StockMove::Table t) {
  switch (t) {
    case StockMove::Goods: return "goods";
    case StockMove::DGoods: return "dgoods";
    case StockMove::BGoods: return "bgoods";
  }
  return "";
}

QMap<QString, QVariant> keysOf(const StockMove& m) {
  QMap<QString, QVariant> k{{QStringLiteral("goodno"), m.goodno}};
  if (m.table != StockMove::Goods) k.insert(QStringLiteral("stno"), m.stno);
  if (m.table == StockMove::BGoods) k.insert(QStringLiteral("lotno"), m.lotno);
  return k;
}

// The braces fill StockLine by position, so this order must follow its member order.
StockLine lineOf(const db::Cursor& c) {
  return {c.text(QStringLiteral("goodno")), c.num(QStringLiteral("tradeqty")), c.text(QStringLiteral("lotno"))};
}

StockComponent componentOf(const db::Cursor& c) {
  StockComponent k;
  k.goodno = c.text(QStringLiteral("goodno"));
  k.ttype = c.text(QStringLiteral("ttype"));
  k.tradeqty = c.num(QStringLiteral("tradeqty"));
  k.lotno = c.text(QStringLiteral("lotno"));
  k.stno = c.text(QStringLiteral("stno"));
  k.cost = c.num(QStringLiteral("cost"));
  k.limitdate = c.date(QStringLiteral("limitdate"));
  k.makedate = c.date(QStringLiteral("makedate"));
  return k;
}

}  // namespace

QList<StockMove> planStockMoves(const StockDocument* stored, const StockDocument* current,
                                const StockOptions& options) {
  Plan p;
  if (stored) p.add(*stored, false, options);
  if (current) p.add(*current, true, options);
  QList<StockMove> out;
  // A goods move with no net quantity is kept when the row must exist or has a date to record.
  for (const StockMove& m : p.goods)
    if (m.mustExist || !m.delta.isZero() || m.lastout) out << m;
  // Moving 5 units from stno A to B nets to 0 in goods but gives +5 for A and -5 for B here. Zero
  // rows are dropped, so an unchanged document creates none.
  for (const StockMove& m : p.dgoods)
    if (!m.delta.isZero()) out << m;
  for (const StockMove& m : p.bgoods)
    if (!m.delta.isZero()) out << m;
  return out;
}

bool postStock(Database& db, const StockDocument* stored, const StockDocument* current, const StockOptions& options,
               QString* error) {
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  const QList<StockMove> plan = planStockMoves(stored, current, options);

  // A table that will get a new row is held before its first row is touched (and after the
  // goods rows, which come first for every counter): taking the table lock while holding rows
  // of it could wait on another counter that waits on us.
  auto holdIfCreating = [&](StockMove::Table t) {
    if (db.isSqlite()) return true;  // the whole file is held already
    const QString table = QString::fromLatin1(tableName(t));
    for (const StockMove& m : plan) {
      if (m.table != t || !m.create) continue;
      bool ok = true;
      const bool there = rowExists(db, table, keysOf(m), &ok);
      if (!ok) return false;
      // One missing row is enough to lock the whole table, so the remaining moves need no look.
      if (!there) return db.lockTables({table});
    }
    return true;
  };

  // Starts empty and so differs from every table, which makes the first move open a group. The
  // plan is sorted by table, so the hold runs once for each.
  std::optional<StockMove::Table> group;
  for (const StockMove& m : plan) {
    if (m.table != group) {
      group = m.table;
      if (!holdIfCreating(m.table)) return fail(db.lastError());
    }
    const QString table = QString::fromLatin1(tableName(m.table));
    Database::Posting p;
    p.table = table;
    p.keys = keysOf(m);
    if (!m.delta.isZero()) p.add.insert(QStringLiteral("quantity"), m.delta);
    if (m.lastout) p.setIfGreater.insert(QStringLiteral("lastout"), *m.lastout);

    if (m.table == StockMove::DGoods && m.create) {
      p.createIfMissing = true;
    } else if (m.mustExist) {
      if (db.post(p)) continue;
      // The extra query runs only after a failed post, to pick the message. rowExists must stay
      // left of ok in the test below because it sets it.
      bool ok = true;
      if (!rowExists(db, table, p.keys, &ok) && ok) return fail(QStringLiteral("貨品代號不存在: %1").arg(m.goodno));
      return fail(QStringLiteral("%1 %2: %3").arg(table, moveKey(m), db.lastError()));
    } else if (!m.create) {
      p.skipIfMissing = true;  // nothing to give back to, or goods the checkout does not hold
    } else {
      // Only batch rows that a component may create get here: add never sets create on goods, and
      // such dgoods rows took the first branch.
      bool ok = true;
      bool there = rowExists(db, table, p.keys, &ok);
      if (ok && !there && m.create) {  // hold the table, then look again: another counter may have made it
        if (!db.lockTables({table})) return fail(db.lastError());
        there = rowExists(db, table, p.keys, &ok);
      }
      if (!ok) return fail(db.lastError());
      if (!there) {
        if (!m.create) continue;   // nothing to give back to, or a batch row that a line does not create
        p.createIfMissing = true;  // a batch row: the values of its component go into the new row only
        p.set.insert(QStringLiteral("inprice"), QVariant::fromValue(m.inprice));
        p.set.insert(QStringLiteral("limitdate"), m.limitdate);
        p.set.insert(QStringLiteral("makedate"), m.makedate);
      }
    }
    if (!db.post(p)) return fail(QStringLiteral("%1 %2: %3").arg(table, moveKey(m), db.lastError()));
  }
  return true;
}

std::optional<StockDocument> loadStockDocument(Database& db, const QString& tradeno, QString* error) {
  QString err;
  const QString no = db::keyText(tradeno, 10);
  auto head = db::Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), no, &err);
  if (!head) {
    if (error) *error = err;
    return std::nullopt;
  }
  // An unknown tradeno also gives nullopt but leaves error untouched, so a caller must clear error
  // beforehand to tell this from a failed read.
  if (!head->first()) return std::nullopt;
  StockDocument d;
  d.tradedate = head->date(QStringLiteral("tradedate"));
  d.stno = head->text(QStringLiteral("stno"));
  d.stmark = static_cast<int>(head->integer(QStringLiteral("stmark")));
  auto lines = db::Cursor::openByKey(db, QStringLiteral("opitem"), QStringLiteral("tradeno"), no, &err);
  auto comps = db::Cursor::openByKey(db, QStringLiteral("opitembl"), QStringLiteral("tradeno"), no, &err);
  if (!lines || !comps) {
    if (error) *error = err;
    return std::nullopt;
  }
  for (bool more = lines->first(); more; more = lines->next()) d.lines << lineOf(*lines);
  for (bool more = comps->first(); more; more = comps->next()) d.components << componentOf(*comps);
  return d;
}

StockDocument stockDocumentOf(db::Cursor& header, db::Cursor& lines, db::Cursor* components) {
  StockDocument d;
  d.tradedate = header.date(QStringLiteral("tradedate"));
  d.stno = header.text(QStringLiteral("stno"));
  // A header cursor without an stmark column leaves the default of StockDocument in place.
  if (header.columnIndex(QStringLiteral("stmark")) >= 0)
    d.stmark = static_cast<int>(header.integer(QStringLiteral("stmark")));
  // Reading walks the caller's own cursor to its end, so its position is noted and restored; a
  // negative position is not.
  const int keep = lines.position();
  for (bool more = lines.first(); more; more = lines.next()) d.lines << lineOf(lines);
  if (keep >= 0) lines.go(keep);
  if (components) {
    const int k = components->position();
    for (bool more = components->first(); more; more = components->next()) d.components << componentOf(*components);
    if (k >= 0) components->go(k);
  }
  return d;
}

}  // namespace sp::schema
