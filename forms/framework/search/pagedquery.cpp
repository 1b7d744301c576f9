/*
 * Reads a list in pages by comparing key values instead of counting rows to skip. first_ and last_
 * hold the stored keys at the ends of what has been read, and top_ and done_ tell whether the
 * list's ends are reached; the two page readers move them, and restart(), startAt() and
 * startAtEnd() set them. A raw row holds the keys first, then the columns, and rowOf() turns it
 * into a typed, filtered and shaped row for the cursor. The scroll hooks call the readers as the
 * grid moves.
 */
#include "forms/framework/search/pagedquery.h"

#include <QDate>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <utility>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedsql.h"
#include "frame/data/workspace.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

std::unique_ptr<db::Cursor> PagedQuery::cursor() const {
  QList<db::FieldDef> defs;
  for (const Column& c : columns) defs << c.type;
  return db::Cursor::inMemory(defs);
}

using pagedsql::compareKeys;
using pagedsql::compareOp;
using pagedsql::orderOf;

// With keys code and id, the bound (A, 17) brings the rows of code A with an id above 17, then the
// later codes. Values go into the binds in the order of their placeholders, the bound's before the
// criteria's.
QString PagedQuery::sql(const QVariantList& bound, bool inclusive, bool backwards, int limit, QVariantList* b) const {
  QStringList cols;
  for (const Key& k : keys) cols << k.expr;
  for (const Column& c : columns) cols << c.expr;
  // The rows after the bound come first: SQLite then takes them as the index range's start
  // rather than the criteria's own bound on the first key.
  QStringList conds;
  b->clear();
  if (!bound.isEmpty()) conds << compareKeys(*db, keys, bound, compareOp(inclusive, backwards), b);
  // The brackets keep an OR in the criteria from reaching past the bound's condition.
  if (!where.isEmpty()) conds << QStringLiteral("(%1)").arg(where);
  *b << binds;
  QString s = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
  if (!conds.isEmpty()) s += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  s += QStringLiteral(" ORDER BY ") + orderOf(*db, keys, backwards);
  if (limit > 0) s += db->limit(limit);
  return s;
}

bool PagedQuery::fetch(const QVariantList& bound, bool inclusive, bool backwards, QList<QVariantList>* rows,
                       QString* error) const {
  rows->clear();
  if (walk) return walk->rows(*this, bound, inclusive, backwards, pageSize, rows, error);
  QVariantList b;
  const QString s = sql(bound, inclusive, backwards, pageSize, &b);
  if (!db->select(s, b, rows)) {
    if (error) *error = db->lastError();
    return false;
  }
  return true;
}

QString PagedQuery::nextPageQuery(QVariantList* b) const {
  return last_.isEmpty() ? sql(first_, true, false, pageSize, b) : sql(last_, false, false, pageSize, b);
}

QString PagedQuery::pageBeforeQuery(QVariantList* b) const { return sql(first_, false, true, pageSize, b); }

QVariantList PagedQuery::rowOf(const QVariantList& raw) const {
  const int nk = static_cast<int>(keys.size());
  QVariantList v;
  for (int i = 0; i < columns.size(); ++i) v << db::fromStorage(columns[i].type, raw.value(nk + i));
  // keep sees the typed values before shape rewrites them for display.
  if (keep && !keep(v)) return {};
  if (shape) shape(v);
  return v;
}

namespace {

QList<int> targetsIn(const db::Cursor& into, const QList<PagedQuery::Column>& columns) {
  QList<int> target;
  for (const PagedQuery::Column& c : columns) target << into.columnIndex(c.type.name);
  return target;
}

void appendRow(db::Cursor& into, const QList<int>& target, const QVariantList& v) {
  into.append();
  for (int i = 0; i < v.size(); ++i)
    if (target[i] >= 0) into.setValue(target[i], v[i]);
}

}  // namespace

int PagedQuery::readPage(db::Cursor& into, QString* error) {
  const int nk = static_cast<int>(keys.size());
  const QList<int> target = targetsIn(into, columns);
  const int keepAt = into.recno();
  // Each read takes up to pageSize raw rows, so a filtered page can run over: 150 kept of a first
  // 200 leads to a second read and up to 350 rows.
  int added = 0;
  // With a filter of its own a page may keep fewer rows than it read: read on until it is full.
  while (!done_ && added < pageSize) {
    QList<QVariantList> rows;
    // Before any row is read, the start itself is included; an empty start means no bound, so the
    // list's top.
    if (!(last_.isEmpty() ? fetch(first_, true, false, &rows, error) : fetch(last_, false, false, &rows, error)))
      return -1;
    for (const QVariantList& raw : rows) {
      const QVariantList v = rowOf(raw);
      if (v.isEmpty()) continue;
      appendRow(into, target, v);
      ++added;
    }
    // The place moves to the last raw row even if the filter dropped it; otherwise dropped rows
    // would be read again, without end when a whole read is dropped.
    if (!rows.isEmpty()) last_ = rows.last().mid(0, nk);
    if (rows.size() < pageSize) done_ = true;
  }
  read_ += added;
  if (done_ && top_) total_ = read_;
  if (keepAt == 0 || !into.goRecno(keepAt)) into.first();
  return added;
}

int PagedQuery::readPageBefore(db::Cursor& into, QString* error) {
  const int nk = static_cast<int>(keys.size());
  QList<QVariantList> got;  // nearest first
  while (!top_ && got.size() < pageSize) {
    QList<QVariantList> rows;
    if (!fetch(first_, false, true, &rows, error)) return -1;
    for (const QVariantList& raw : rows) {
      QVariantList v = rowOf(raw);
      if (!v.isEmpty()) got << std::move(v);
    }
    if (!rows.isEmpty()) first_ = rows.last().mid(0, nk);
    if (rows.size() < pageSize) top_ = true;
  }
  if (got.isEmpty()) return 0;
  // The cursor only appends: its rows go back in after the new ones.
  const int at = into.position();
  QList<QList<QVariant>> held;
  for (bool more = into.first(); more; more = into.next()) held << into.rowValues();
  into.revertAll();
  const QList<int> target = targetsIn(into, columns);
  // Walked from its end, the nearest-first list goes in in list order. The held rows follow field
  // by field; they are already shaped and must not pass through rowOf() again.
  for (auto it = got.crbegin(); it != got.crend(); ++it) appendRow(into, target, *it);
  for (const QList<QVariant>& r : held) {
    into.append();
    for (int i = 0; i < r.size(); ++i) into.setValue(i, r[i]);
  }
  const int added = static_cast<int>(got.size());
  read_ += added;
  if (done_ && top_) total_ = read_;
  if (at >= 0) {
    into.go(at + added);
  } else {
    into.last();  // past the last row, as before
    into.next();
  }
  return added;
}

void PagedQuery::restart() {
  done_ = false;
  top_ = true;
  read_ = 0;
  total_ = -1;
  last_.clear();
  first_.clear();
}

// The start may hold fewer values than there are keys. With just a code given, the forward read
// takes that code and later ones (>=) and the backward read stops before it (<), so the two meet
// without overlap. restart() comes first because it clears first_.
void PagedQuery::startAt(const QVariantList& from) {
  restart();
  first_ = from;
  top_ = false;
}

void PagedQuery::startAtEnd() {
  restart();
  // Nothing is left to read forwards; first_ stays empty, so the first backward read has no bound
  // and takes the list's last rows.
  done_ = true;
  top_ = false;
}

QVariantList PagedQuery::keysWhere(const QString& condition, const QVariantList& b, QString* error) const {
  if (walk) return walk->keysWhere(*this, condition, b, error);
  QStringList k;
  for (const Key& key : keys) k << key.expr;
  QString s = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(k.join(QStringLiteral(", ")), from);
  if (!where.isEmpty()) s += QStringLiteral("(%1) AND ").arg(where);
  s += QStringLiteral("(%1) ORDER BY %2%3").arg(condition, orderOf(*db, keys, false), db->limit(1));
  QList<QVariantList> rows;
  // The criteria's binds come first, as their placeholders do. An empty answer stands for both no
  // match and a failed read; only the failure fills error.
  if (!db->select(s, QVariantList(binds) << b, &rows)) {
    if (error) *error = db->lastError();
    return {};
  }
  return rows.isEmpty() ? QVariantList() : rows.first();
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
    // A failed count answers the rows read so far and leaves total_ unset, so the next call asks
    // again.
    if (!n.isValid()) {
      if (error) *error = db->lastError();
      return read_;
    }
    total_ = std::max(n.toInt(), read_);
    return total_;
  }
  // The list's own filter counts only row by row: a copy of the query reads every row.
  PagedQuery all = *this;
  // The restart makes the copy count from the top even when this list began further down.
  all.restart();
  auto scratch = cursor();
  if (!all.readAll(*scratch, error)) return read_;
  total_ = scratch->count();
  return total_;
}

void readsOnAsItScrolls(PickGrid& grid, db::Cursor* rows, PagedQuery& pages) {
  // The functions keep a reference to pages and the bare rows pointer, so both must live as long
  // as the grid can call them.
  CursorModel* m = grid.model();
  m->hasMore = [&pages, rows] { return rows && !pages.atEnd(); };
  m->fetchNext = [&pages, rows] {
    QString err;
    const int n = rows ? pages.readPage(*rows, &err) : 0;
    if (n < 0) qWarning("list: %s", qPrintable(err));
    return n;
  };
  // At the top of a list started further down, the page before comes in above.
  QTableView* view = grid.grid();
  QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, &grid, [&grid, &pages, rows, view](int v) {
    if (!rows || pages.atTop() || v != view->verticalScrollBar()->minimum()) return;
    const QModelIndex cur = view->currentIndex();
    QString err;
    const int n = pages.readPageBefore(*rows, &err);
    if (n < 0) qWarning("list: %s", qPrintable(err));
    if (n <= 0) return;
    grid.model()->reload();
    // cur was taken before the read, so its row is shifted by n. Row n, formerly the first, then
    // goes to the top, so the view seems to stay put.
    if (cur.isValid()) view->setCurrentIndex(grid.model()->index(cur.row() + n, cur.column()));
    view->scrollTo(grid.model()->index(n, 0), QAbstractItemView::PositionAtTop);
  });
}

void readsOnAsItScrolls(HitList& list, PagedQuery& pages) {
  readsOnAsItScrolls(*list.showGrid(), list.ws().selected(), pages);
}

}  // namespace sp::forms
