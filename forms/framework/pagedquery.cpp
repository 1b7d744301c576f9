#include "forms/framework/pagedquery.h"

#include "forms/framework/hitlist.h"
#include "frame/workspace.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::forms {

std::unique_ptr<db::Cursor> PagedQuery::cursor() const {
  QList<db::FieldDef> defs;
  for (const Column& c : columns) defs << c.type;
  return db::Cursor::inMemory(defs);
}

QString PagedQuery::sql(bool after, int limit, QVariantList* b) const {
  QStringList cols, order, left, right;
  for (const Key& k : keys) {
    cols << k.expr;
    const bool big5 = k.text && !db->isSqlite();
    order << (k.text ? db->big5Order(k.expr) : k.expr);
    // SQLite compares each part in its column's collation, Big5 for a character field.
    left << (big5 ? db->big5Order(k.expr) : k.expr);
    right << (big5 ? db->big5Order(QStringLiteral("CAST(? AS TEXT)")) : QStringLiteral("?"));
  }
  for (const Column& c : columns) cols << c.expr;
  // The rows after the last one read come first: SQLite then takes them as the index range's
  // start rather than the criteria's own bound on the first key.
  QStringList conds;
  b->clear();
  if (after) {
    conds << QStringLiteral("(%1) > (%2)").arg(left.join(QStringLiteral(", ")), right.join(QStringLiteral(", ")));
    *b << last_;
  }
  if (!where.isEmpty()) conds << QStringLiteral("(%1)").arg(where);
  *b << binds;
  QString s = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
  if (!conds.isEmpty()) s += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  s += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  if (limit > 0) s += db->limit(limit);
  return s;
}

int PagedQuery::readPage(db::Cursor& into, QString* error) {
  const int nk = static_cast<int>(keys.size());
  QList<int> target;
  for (const Column& c : columns) target << into.columnIndex(c.type.name);
  const int keepAt = into.recno();
  int added = 0;
  // With a filter of its own a page may keep fewer rows than it read: read on until it is full.
  while (!done_ && added < pageSize) {
    QVariantList b;
    const QString s = sql(!last_.isEmpty(), pageSize, &b);
    QList<QVariantList> rows;
    if (!db->select(s, b, &rows)) {
      if (error) *error = db->lastError();
      return -1;
    }
    for (const QVariantList& raw : rows) {
      QVariantList v;
      for (int i = 0; i < columns.size(); ++i) v << db::fromStorage(columns[i].type, raw.value(nk + i));
      if (keep && !keep(v)) continue;
      into.append();
      for (int i = 0; i < v.size(); ++i)
        if (target[i] >= 0) into.setValue(target[i], v[i]);
      ++added;
    }
    if (!rows.isEmpty()) last_ = rows.last().mid(0, nk);
    if (rows.size() < pageSize) done_ = true;
  }
  read_ += added;
  if (done_) total_ = read_;
  if (keepAt == 0 || !into.goRecno(keepAt)) into.first();
  return added;
}

bool PagedQuery::readAll(db::Cursor& into, QString* error) {
  while (!done_)
    if (readPage(into, error) < 0) return false;
  return true;
}

int PagedQuery::count(QString* error) {
  if (total_ >= 0) return total_;
  if (!keep) {
    QVariantList b = binds;
    QString s = QStringLiteral("SELECT COUNT(*) FROM %1").arg(from);
    if (!where.isEmpty()) s += QStringLiteral(" WHERE ") + where;
    const QVariant n = db->scalar(s, b);
    if (!n.isValid()) {
      if (error) *error = db->lastError();
      return read_;
    }
    total_ = std::max(n.toInt(), read_);
    return total_;
  }
  // The list's own filter counts only row by row: a copy of the query reads every row.
  PagedQuery all = *this;
  all.done_ = false;
  all.read_ = 0;
  all.last_.clear();
  auto scratch = cursor();
  if (!all.readAll(*scratch, error)) return read_;
  total_ = scratch->count();
  return total_;
}

void readsOnAsItScrolls(PickGrid& grid, db::Cursor* rows, PagedQuery& pages) {
  CursorModel* m = grid.model();
  m->hasMore = [&pages, rows] { return rows && !pages.atEnd(); };
  m->fetchNext = [&pages, rows] {
    QString err;
    const int n = rows ? pages.readPage(*rows, &err) : 0;
    if (n < 0) qWarning("list: %s", qPrintable(err));
    return n;
  };
}

void readsOnAsItScrolls(HitList& list, PagedQuery& pages) {
  readsOnAsItScrolls(*list.showGrid(), list.ws().selected(), pages);
}

}  // namespace sp::forms
