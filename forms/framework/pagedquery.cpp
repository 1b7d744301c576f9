#include "forms/framework/pagedquery.h"

#include <QDate>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <utility>

#include "forms/framework/hitlist.h"
#include "frame/format.h"
#include "frame/globals.h"
#include "frame/workspace.h"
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

namespace {

// A column of a table ("o.\"tradeno\""), whose own collation SQLite compares it in.
bool isColumn(const QString& expr) {
  static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_]\w*\.("[^"]+"|\w+)$)"));
  return re.match(expr).hasMatch();
}

}  // namespace

QString PagedQuery::sql(const QVariantList& bound, bool inclusive, bool backwards, int limit, QVariantList* b) const {
  QStringList cols, order, left, right;
  for (int i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    cols << k.expr;
    const QString by = k.text ? db->big5Order(k.expr) : k.expr;
    order << (backwards ? by + QStringLiteral(" DESC") : by);
    if (i >= bound.size()) continue;
    // SQLite compares a column in its own collation, Big5 for a character field; any other
    // text is given the collation it is ordered by.
    const bool big5 = k.text && (!db->isSqlite() || !isColumn(k.expr));
    left << (big5 ? db->big5Order(k.expr) : k.expr);
    right << (big5 && !db->isSqlite() ? db->big5Order(QStringLiteral("CAST(? AS TEXT)")) : QStringLiteral("?"));
  }
  for (const Column& c : columns) cols << c.expr;
  // The rows after the bound come first: SQLite then takes them as the index range's start
  // rather than the criteria's own bound on the first key.
  QStringList conds;
  b->clear();
  if (!bound.isEmpty()) {
    const QString op = backwards ? (inclusive ? QStringLiteral("<=") : QStringLiteral("<"))
                                 : (inclusive ? QStringLiteral(">=") : QStringLiteral(">"));
    conds << QStringLiteral("(%1) %2 (%3)").arg(left.join(QStringLiteral(", ")), op, right.join(QStringLiteral(", ")));
    *b << bound;
  }
  if (!where.isEmpty()) conds << QStringLiteral("(%1)").arg(where);
  *b << binds;
  QString s = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
  if (!conds.isEmpty()) s += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  s += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  if (limit > 0) s += db->limit(limit);
  return s;
}

QString PagedQuery::nextPageQuery(QVariantList* b) const {
  return last_.isEmpty() ? sql(first_, true, false, pageSize, b) : sql(last_, false, false, pageSize, b);
}

QString PagedQuery::pageBeforeQuery(QVariantList* b) const { return sql(first_, false, true, pageSize, b); }

QVariantList PagedQuery::rowOf(const QVariantList& raw) const {
  const int nk = static_cast<int>(keys.size());
  QVariantList v;
  for (int i = 0; i < columns.size(); ++i) v << db::fromStorage(columns[i].type, raw.value(nk + i));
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
  int added = 0;
  // With a filter of its own a page may keep fewer rows than it read: read on until it is full.
  while (!done_ && added < pageSize) {
    QVariantList b;
    const QString s = nextPageQuery(&b);
    QList<QVariantList> rows;
    if (!db->select(s, b, &rows)) {
      if (error) *error = db->lastError();
      return -1;
    }
    for (const QVariantList& raw : rows) {
      const QVariantList v = rowOf(raw);
      if (v.isEmpty()) continue;
      appendRow(into, target, v);
      ++added;
    }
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
    QVariantList b;
    const QString s = pageBeforeQuery(&b);
    QList<QVariantList> rows;
    if (!db->select(s, b, &rows)) {
      if (error) *error = db->lastError();
      return -1;
    }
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

void PagedQuery::startAt(const QVariantList& from) {
  restart();
  first_ = from;
  top_ = false;
}

void PagedQuery::startAtEnd() {
  restart();
  done_ = true;
  top_ = false;
}

QVariantList PagedQuery::keysWhere(const QString& condition, const QVariantList& b, QString* error) const {
  QStringList k, order;
  for (const Key& key : keys) {
    k << key.expr;
    order << (key.text ? db->big5Order(key.expr) : key.expr);
  }
  QString s = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(k.join(QStringLiteral(", ")), from);
  if (!where.isEmpty()) s += QStringLiteral("(%1) AND ").arg(where);
  s += QStringLiteral("(%1) ORDER BY %2%3").arg(condition, order.join(QStringLiteral(", ")), db->limit(1));
  QList<QVariantList> rows;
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
    if (!n.isValid()) {
      if (error) *error = db->lastError();
      return read_;
    }
    total_ = std::max(n.toInt(), read_);
    return total_;
  }
  // The list's own filter counts only row by row: a copy of the query reads every row.
  PagedQuery all = *this;
  all.restart();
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
    if (cur.isValid()) view->setCurrentIndex(grid.model()->index(cur.row() + n, cur.column()));
    view->scrollTo(grid.model()->index(n, 0), QAbstractItemView::PositionAtTop);
  });
}

void readsOnAsItScrolls(HitList& list, PagedQuery& pages) {
  readsOnAsItScrolls(*list.showGrid(), list.ws().selected(), pages);
}

// ---- SortedPages

void SortedPages::use(int order) {
  if (!from_) from_ = query.from;
  order_ = order;
  query.keys = orders[order].keys;
  query.from = *from_ + orders[order].join;
}

void SortedPages::openOn(const QString& condition, const QVariantList& binds) { opening_ = {condition, binds}; }

bool SortedPages::sortBy(int order, db::Cursor& rows, QString* error) {
  if (order < 0 || order >= orders.size()) return false;
  use(order);
  if (opening_) {
    const auto [condition, binds] = *std::exchange(opening_, std::nullopt);
    QString err;
    locate(condition, binds, rows, &err);
    if (error) *error = err;
    return err.isEmpty();
  }
  query.restart();
  rows.revertAll();
  return query.readPage(rows, error) >= 0;
}

int SortedPages::readAround(const QVariantList& from, db::Cursor& rows, QString* error) {
  if (from.isEmpty()) query.startAtEnd();
  else query.startAt(from);
  rows.revertAll();
  if (query.readPage(rows, error) < 0) return -1;
  const int found = rows.count();
  const int before = query.readPageBefore(rows, error);
  if (before < 0 || found == 0) {
    // Past the last row: none is current.
    rows.last();
    rows.next();
    return -1;
  }
  rows.go(before);
  return before;
}

int SortedPages::find(const QString& text, db::Cursor& rows, QString* error) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    if (!sortBy(order_, rows, error)) return -1;
    return rows.isEmpty() ? -1 : 0;
  }
  const Order& o = orders.value(order_);
  const QVariant bound = o.bound ? o.bound(t) : QVariant(t);
  return readAround(bound.isValid() ? QVariantList{bound} : QVariantList(), rows, error);
}

int SortedPages::locate(const QString& condition, const QVariantList& binds, db::Cursor& rows, QString* error) {
  if (order_ >= 0 && order_ < orders.size()) use(order_);
  const QVariantList keys = query.keysWhere(condition, binds, error);
  if (keys.isEmpty()) {
    sortBy(order_, rows, error);
    return -1;
  }
  return readAround(keys, rows, error);
}

SortedPages::Order shownDateOrder(const QString& stored, const QList<PagedQuery::Key>& rest) {
  const frame::DateMode mode = frame::globals().dateMode;
  SortedPages::Order o;
  if (mode == frame::DateMode::Roc || mode == frame::DateMode::Ymd) {
    // The text grows with the date: the stored date (as the index holds it) orders the list, and
    // a typed text is bound by the first date whose text is not before it.
    o.keys = QList<PagedQuery::Key>{{stored, false}} + rest;
    o.bound = [mode](const QString& typed) -> QVariant {
      const QByteArray want = text::toBig5(typed);
      auto before = [&](qint64 day) { return text::toBig5(frame::dateText(QDate::fromJulianDay(day), mode)) < want; };
      qint64 lo = QDate(mode == frame::DateMode::Roc ? 1912 : 1000, 1, 1).toJulianDay();
      qint64 hi = QDate(9999, 12, 31).toJulianDay();
      if (before(hi)) return {};
      while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (before(mid)) lo = mid + 1;
        else hi = mid;
      }
      return QDate::fromJulianDay(lo).toString(Qt::ISODate);
    };
    return o;
  }
  // Month or day first: the text itself, as the stored "yyyy-mm-dd" makes it.
  const QString y = QStringLiteral("substr(%1, 1, 4)").arg(stored), m = QStringLiteral("substr(%1, 6, 2)").arg(stored),
                d = QStringLiteral("substr(%1, 9, 2)").arg(stored);
  const QString slash = QStringLiteral(" || '/' || ");
  const QString shown = mode == frame::DateMode::Mdy ? m + slash + d + slash + y : d + slash + m + slash + y;
  o.keys =
      QList<PagedQuery::Key>{{QStringLiteral("(CASE WHEN %1 = '' THEN '' ELSE %2 END)").arg(stored, shown), false}} +
      rest;
  return o;
}

SortedPages::Order nameOrder(db::Database& db, const db::TableDef& master, const QString& codeField,
                             const QString& nameField, const QString& codeExpr, const QString& alias,
                             const QList<PagedQuery::Key>& rest) {
  const QString name = QStringLiteral("x.") + db::Database::quote(nameField);
  const QString table = db.qualified(master);
  SortedPages::Order o;
  o.join = QStringLiteral(
               " LEFT JOIN (SELECT x.%1, row_number() OVER (ORDER BY %2, x.\"_rowid\") AS r FROM %3 x) %4 ON "
               "%4.%1 = %5")
               .arg(db::Database::quote(codeField), db.big5Order(name), table, alias, codeExpr);
  o.keys = QList<PagedQuery::Key>{{QStringLiteral("COALESCE(%1.r, 0)").arg(alias), false}} + rest;
  const QString before =
      QStringLiteral("SELECT COUNT(*) FROM %1 x WHERE %2 < %3")
          .arg(table, db.big5Order(name),
               db.isSqlite() ? QStringLiteral("?") : db.big5Order(QStringLiteral("CAST(? AS TEXT)")));
  db::Database* d = &db;
  o.bound = [d, before](const QString& text) -> QVariant {
    const QVariant n = d->scalar(before, {text});
    return n.isValid() ? QVariant(n.toLongLong() + 1) : QVariant();
  };
  return o;
}

QString nameLookup(const db::Database& db, const db::TableDef& master, const QString& codeField,
                   const QString& nameField, const QString& codeExpr) {
  return QStringLiteral("(SELECT MIN(x.%1) FROM %2 x WHERE x.%3 = %4)")
      .arg(db::Database::quote(nameField), db.qualified(master), db::Database::quote(codeField), codeExpr);
}

}  // namespace sp::forms
