#include "forms/framework/pagedquery.h"

#include <QDate>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <utility>

#include "forms/framework/hitlist.h"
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

namespace {

// A column of a table ("o.\"tradeno\""), whose own collation SQLite compares it in.
bool isColumn(const QString& expr) {
  static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_]\w*\.("[^"]+"|\w+)$)"));
  return re.match(expr).hasMatch();
}

}  // namespace

namespace {

// "(k1, k2) op (?, ?)" over the first bound.size() keys, the bound's values appended to binds.
QString compareKeys(const db::Database& db, const QList<PagedQuery::Key>& keys, const QVariantList& bound,
                    const QString& op, QVariantList* binds) {
  QStringList left, right;
  for (int i = 0; i < keys.size() && i < bound.size(); ++i) {
    const PagedQuery::Key& k = keys[i];
    // SQLite compares a column in its own collation, Big5 for a character field; any other
    // text is given the collation it is ordered by.
    const bool big5 = k.text && (!db.isSqlite() || !isColumn(k.expr));
    left << (big5 ? db.big5Order(k.expr) : k.expr);
    right << (big5 && !db.isSqlite() ? db.big5Order(QStringLiteral("CAST(? AS TEXT)")) : QStringLiteral("?"));
    *binds << bound[i];
  }
  return QStringLiteral("(%1) %2 (%3)").arg(left.join(QStringLiteral(", ")), op, right.join(QStringLiteral(", ")));
}

QString orderOf(const db::Database& db, const QList<PagedQuery::Key>& keys, bool backwards) {
  QStringList order;
  for (const PagedQuery::Key& k : keys) {
    const QString by = k.text ? db.big5Order(k.expr) : k.expr;
    order << (backwards ? by + QStringLiteral(" DESC") : by);
  }
  return order.join(QStringLiteral(", "));
}

QString compareOp(bool inclusive, bool backwards) {
  return backwards ? (inclusive ? QStringLiteral("<=") : QStringLiteral("<"))
                   : (inclusive ? QStringLiteral(">=") : QStringLiteral(">"));
}

}  // namespace

QString PagedQuery::sql(const QVariantList& bound, bool inclusive, bool backwards, int limit, QVariantList* b) const {
  QStringList cols;
  for (const Key& k : keys) cols << k.expr;
  for (const Column& c : columns) cols << c.expr;
  // The rows after the bound come first: SQLite then takes them as the index range's start
  // rather than the criteria's own bound on the first key.
  QStringList conds;
  b->clear();
  if (!bound.isEmpty()) conds << compareKeys(*db, keys, bound, compareOp(inclusive, backwards), b);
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
    QList<QVariantList> rows;
    if (!(last_.isEmpty() ? fetch(first_, true, false, &rows, error) : fetch(last_, false, false, &rows, error)))
      return -1;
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
  if (walk) return walk->keysWhere(*this, condition, b, error);
  QStringList k;
  for (const Key& key : keys) k << key.expr;
  QString s = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(k.join(QStringLiteral(", ")), from);
  if (!where.isEmpty()) s += QStringLiteral("(%1) AND ").arg(where);
  s += QStringLiteral("(%1) ORDER BY %2%3").arg(condition, orderOf(*db, keys, false), db->limit(1));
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
  query.walk = orders[order].walk;
}

void SortedPages::openOn(const QString& condition, const QVariantList& binds) { opening_ = {condition, binds}; }

bool SortedPages::sortBy(int order, db::Cursor& rows, QString* error) {
  if (order < 0 || order >= orders.size()) return false;
  use(order);
  if (query.walk) query.walk->forget();  // a new sort reads the list afresh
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
  if (bound.typeId() == QMetaType::QVariantList) return readAround(bound.toList(), rows, error);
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
  // Month or day first: the text itself, as the stored "yyyy-mm-dd" makes it; the same expression
  // as the shown-date index of the table, where it has one for this form.
  const db::ShownDates form = mode == frame::DateMode::Mdy ? db::ShownDates::MonthFirst : db::ShownDates::DayFirst;
  o.keys = QList<PagedQuery::Key>{{db::shownDateText(stored, form), false}} + rest;
  return o;
}

SortedPages::Order nameOrder(db::Database& db, const db::TableDef& master, const QString& codeField,
                             const QString& nameField, const QString& codeExpr, const QList<PagedQuery::Key>& rest,
                             const db::TableDef* rows) {
  SortedPages::Order o;
  // The walk reads the rows itself: the key expressions only name what each key holds.
  o.keys = QList<PagedQuery::Key>{{QStringLiteral("1"), false},
                                  {QStringLiteral("x.") + db::Database::quote(nameField), true},
                                  {codeExpr, true}} +
           rest;
  o.walk = std::make_shared<NameWalk>(db, master, codeField, nameField, codeExpr, rows);
  o.bound = [](const QString& text) -> QVariant { return QVariantList{1, text}; };
  return o;
}

// ---- NameWalk

namespace {
// The master rows one statement reads on PostgreSQL: a few pages' worth at ten rows each.
constexpr int kMasterBatch = 50;
}  // namespace

NameWalk::NameWalk(const db::Database& db, const db::TableDef& master, const QString& codeField,
                   const QString& nameField, const QString& codeExpr, const db::TableDef* rows)
    : master_(db.qualified(master)),
      code_(QStringLiteral("x.") + db::Database::quote(codeField)),
      name_(QStringLiteral("x.") + db::Database::quote(nameField)),
      codeExpr_(codeExpr),
      sqlite_(db.isSqlite()) {
  if (rows)
    for (const db::StrayCodes& s : rows->strayCodes)
      if (s.master == master.name && s.masterField.compare(codeField, Qt::CaseInsensitive) == 0 && side_.isEmpty()) {
        sideDatabase_ = rows->database;
        sideName_ = s.table;
        side_ = db.qualified(rows->database, s.table);
        sideOrder_ = db.big5Order(QStringLiteral("s.c"));
      }
}

void NameWalk::forget() const { strays_.reset(); }

namespace {

// The keys' and columns' expressions after the first three keys (the rest of the order).
QStringList restAndColumns(const PagedQuery& q) {
  QStringList out;
  for (int i = 3; i < q.keys.size(); ++i) out << q.keys[i].expr;
  for (const PagedQuery::Column& c : q.columns) out << c.expr;
  return out;
}

}  // namespace

// The master's rows after `bound` (their name, or name and code), each joined to its rows.
QString NameWalk::groups(const PagedQuery& q, const QVariantList& bound, const QString& op, bool backwards, int limit,
                         QVariantList* b) const {
  const db::Database& db = *q.db;
  const QList<PagedQuery::Key> rest = q.keys.mid(3);
  // The master's row id too: the master's order is then one row a step, and the rows' index
  // order holds inside each.
  const QList<PagedQuery::Key> masterOrder{{name_, true}, {code_, true}, {QStringLiteral("x.\"_rowid\""), false}};
  const QString masterBound =
      bound.isEmpty() ? QString() : QStringLiteral(" WHERE ") + compareKeys(db, masterOrder, bound, op, b);
  if (sqlite_) {
    // SQLite takes a cross join's left table as the outer loop: the master's index drives the read.
    QString s = QStringLiteral("SELECT 1, %1, %2, %3 FROM %4 x CROSS JOIN %5 ON %2 = %6")
                    .arg(name_, codeExpr_, restAndColumns(q).join(QStringLiteral(", ")), master_, q.from, code_);
    QStringList conds;
    if (!masterBound.isEmpty()) conds << masterBound.mid(7);
    if (!q.where.isEmpty()) conds << QStringLiteral("(%1)").arg(q.where);
    *b << q.binds;
    if (!conds.isEmpty()) s += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    s += QStringLiteral(" ORDER BY ") + orderOf(db, masterOrder + rest, backwards) + db.limit(limit);
    return s;
  }
  // PostgreSQL: a batch of master rows along their index, each with its rows from a lateral read
  // along the rows' (code, rest) index, at most a page of them: whatever the planner guesses, no
  // more than the batch's rows are sorted. A master row without rows comes once, its rows blank,
  // so that the next batch starts after it (NameWalk::segment).
  QStringList inner;
  QList<PagedQuery::Key> outerOrder{
      {QStringLiteral("x.n"), true}, {QStringLiteral("x.c"), true}, {QStringLiteral("x.r"), false}};
  inner << codeExpr_ + QStringLiteral(" AS k0");
  for (int i = 0; i < rest.size(); ++i) {
    inner << QStringLiteral("%1 AS r%2").arg(rest[i].expr).arg(i);
    outerOrder.append({QStringLiteral("d.r%1").arg(i), rest[i].text});
  }
  for (int i = 0; i < q.columns.size(); ++i) inner << QStringLiteral("%1 AS v%2").arg(q.columns[i].expr).arg(i);
  *b << q.binds;
  return QStringLiteral(
             "SELECT 1, x.n, d.*, x.n, x.c FROM (SELECT %1 AS n, %2 AS c, x.\"_rowid\" AS r FROM %3 x%4 ORDER BY %5%6) "
             "x "
             "LEFT JOIN LATERAL (SELECT %7 FROM %8 WHERE %9 = %10 AND %11 = x.c%12 ORDER BY %13%14) d ON true "
             "ORDER BY %15%16")
      .arg(name_, code_, master_, masterBound, orderOf(db, masterOrder, backwards), db.limit(kMasterBatch),
           inner.join(QStringLiteral(", ")), q.from, db.big5Order(codeExpr_), db.big5Order(QStringLiteral("x.c")),
           codeExpr_, q.where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(q.where),
           orderOf(db, rest, backwards), db.limit(limit), orderOf(db, outerOrder, backwards),
           db.limit(limit + kMasterBatch));
}

// The rows of one code (the first bind) after `restBound` in the rest of the order.
QString NameWalk::oneCode(const PagedQuery& q, const QVariantList& restBound, const QString& op, bool backwards,
                          int limit, QVariantList* b) const {
  const db::Database& db = *q.db;
  const QList<PagedQuery::Key> rest = q.keys.mid(3);
  QString s = QStringLiteral("SELECT 0, '', %1, %2 FROM %3 WHERE ")
                  .arg(codeExpr_, restAndColumns(q).join(QStringLiteral(", ")), q.from);
  s += sqlite_ ? QStringLiteral("%1 = ?").arg(codeExpr_)
               : QStringLiteral("%1 = %2 AND %3 = ?")
                     .arg(db.big5Order(codeExpr_), db.big5Order(QStringLiteral("CAST(? AS TEXT)")), codeExpr_);
  if (!restBound.isEmpty()) s += QStringLiteral(" AND ") + compareKeys(db, rest, restBound, op, b);
  if (!q.where.isEmpty()) s += QStringLiteral(" AND (%1)").arg(q.where);
  *b << q.binds;
  s += QStringLiteral(" ORDER BY ") + orderOf(db, rest, backwards) + db.limit(limit);
  return s;
}

// The rows' codes that no master row holds, in Big5 order: a step from each distinct code to the
// next along the rows' (code, ...) index, each looked up in the master.
QString NameWalk::strayCodes(const PagedQuery& q) const {
  const db::Database& db = *q.db;
  const QString next = QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 %3 ORDER BY %4%5");
  const QString first = next.arg(codeExpr_, q.from, QString(), db.big5Order(codeExpr_), db.limit(1));
  const QString after =
      next.arg(codeExpr_, q.from,
               QStringLiteral("WHERE %1 > %2").arg(db.big5Order(codeExpr_), db.big5Order(QStringLiteral("k.c"))),
               db.big5Order(codeExpr_), db.limit(1));
  return QStringLiteral(
             "WITH RECURSIVE k(c) AS (SELECT (%1) UNION ALL SELECT (%2) FROM k WHERE k.c IS NOT NULL) "
             "SELECT k.c FROM k WHERE k.c IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %3 x WHERE %4 = k.c)")
      .arg(first, after, master_, code_);
}

// The side table's codes, each checked against the master once more (two workstations adding a
// row and its master at once may leave a code there that a master row holds).
QString NameWalk::sideCodes() const {
  return QStringLiteral(
             "SELECT s.c FROM %1 s WHERE s.n > 0 AND NOT EXISTS (SELECT 1 FROM %2 x WHERE %3 = s.c) "
             "ORDER BY %4")
      .arg(side_, master_, code_, sideOrder_);
}

bool NameWalk::hasSide(db::Database& db) const {
  if (!hasSide_) hasSide_ = !side_.isEmpty() && db.tableExists(sideDatabase_, sideName_);
  return *hasSide_;
}

bool NameWalk::strays(const PagedQuery& q, QStringList* codes, QString* error) const {
  if (!strays_) {
    QList<QVariantList> rows;
    if (!q.db->select(hasSide(*q.db) ? sideCodes() : strayCodes(q), {}, &rows)) {
      if (error) *error = q.db->lastError();
      return false;
    }
    QStringList c;
    for (const QVariantList& r : rows) c << r.value(0).toString();
    strays_ = c;
  }
  *codes = *strays_;
  return true;
}

// The rows of segment `seg` (0: codes without a master row, 1: the master's) after `r` (the
// bound's keys past the segment; empty: the whole segment), appended to `out` up to `limit`.
bool NameWalk::segment(const PagedQuery& q, int seg, const QVariantList& r, bool inclusive, bool backwards, int limit,
                       QList<QVariantList>* out, QString* error) const {
  const QString op = compareOp(inclusive, backwards), strict = compareOp(false, backwards);
  auto run = [&](const QString& sql, const QVariantList& b, const QVariantList& head) {
    QList<QVariantList> rows;
    if (!q.db->select(sql, b, &rows)) {
      if (error) *error = q.db->lastError();
      return false;
    }
    for (QVariantList& row : rows) {
      for (int i = 0; i < head.size(); ++i) row[i] = head[i];
      out->append(std::move(row));
    }
    return true;
  };
  // The rows of one code, after the bound's rest when given.
  auto ofCode = [&](const QVariantList& head, const QVariantList& restBound, const QString& how) {
    QVariantList b{head.value(2)};
    if (!sqlite_) b << head.value(2);
    const QString sql = oneCode(q, restBound, how, backwards, limit - static_cast<int>(out->size()), &b);
    return run(sql, b, head);
  };
  // The master rows after `from`, with their rows, until the page is full or they end.
  auto masters = [&](QVariantList from, QString how) {
    while (out->size() < limit) {
      QVariantList b;
      const QString sql = groups(q, from, how, backwards, limit - static_cast<int>(out->size()), &b);
      if (sqlite_) return run(sql, b, {});
      QList<QVariantList> rows;
      if (!q.db->select(sql, b, &rows)) {
        if (error) *error = q.db->lastError();
        return false;
      }
      // Each row ends in its master row's name and code; a master row without rows comes blank.
      int seen = 0;
      QVariant lastCode;
      for (QVariantList& row : rows) {
        const QVariant code = row.takeLast(), name = row.takeLast();
        if (code != lastCode || seen == 0) {
          ++seen;
          lastCode = code;
          from = {name, code};
        }
        if (!row.value(2).isNull()) out->append(std::move(row));
      }
      if (seen < kMasterBatch) return true;  // the master rows ended
      how = strict;
    }
    return true;
  };
  if (seg == 1) {
    if (r.size() >= 3) {
      if (!ofCode({1, r[0], r[1]}, r.mid(2), op)) return false;
      if (out->size() >= limit) return true;
      return masters(r.mid(0, 2), strict);
    }
    return masters(r, op);
  }
  QStringList codes;
  if (!strays(q, &codes, error)) return false;
  if (backwards) std::reverse(codes.begin(), codes.end());
  const QByteArray at = r.size() >= 2 ? text::toBig5(r[1].toString()) : QByteArray();
  for (const QString& c : codes) {
    if (out->size() >= limit) break;
    const QVariantList head{0, QString(), c};
    if (r.size() >= 2) {
      const QByteArray k = text::toBig5(c);
      const bool past = backwards ? k < at : k > at;
      if (k == at && r.size() >= 3) {
        if (!ofCode(head, r.mid(2), op)) return false;
        continue;
      }
      if (!past && !(k == at && inclusive)) continue;
    }
    if (!ofCode(head, {}, op)) return false;
  }
  return true;
}

bool NameWalk::rows(const PagedQuery& q, const QVariantList& bound, bool inclusive, bool backwards, int limit,
                    QList<QVariantList>* out, QString* error) const {
  out->clear();
  // The segments in the list's order from the bound's on; the bound's keys past its segment hold
  // in it only.
  const int first = bound.isEmpty() ? (backwards ? 1 : 0) : bound[0].toInt();
  const QVariantList r = bound.mid(1);
  for (int seg = first; seg >= 0 && seg <= 1 && out->size() < limit; seg += backwards ? -1 : 1) {
    const bool own = !bound.isEmpty() && seg == first;
    // Bound by the segment alone: every row of it is equal to the bound.
    if (own && r.isEmpty() && !inclusive) continue;
    if (!segment(q, seg, own ? r : QVariantList(), own ? inclusive : true, backwards, limit, out, error)) return false;
  }
  if (out->size() > limit) out->erase(out->begin() + limit, out->end());
  return true;
}

QVariantList NameWalk::keysWhere(const PagedQuery& q, const QString& condition, const QVariantList& binds,
                                 QString* error) const {
  const db::Database& db = *q.db;
  const QString seg = QStringLiteral("(CASE WHEN %1 IS NULL THEN 0 ELSE 1 END)").arg(code_);
  const QString name = QStringLiteral("COALESCE(%1, '')").arg(name_);
  QStringList k{seg, name, codeExpr_};
  for (int i = 3; i < q.keys.size(); ++i) k << q.keys[i].expr;
  QString s = QStringLiteral("SELECT %1 FROM %2 LEFT JOIN %3 x ON %4 = %5 WHERE ")
                  .arg(k.join(QStringLiteral(", ")), q.from, master_, code_, codeExpr_);
  if (!q.where.isEmpty()) s += QStringLiteral("(%1) AND ").arg(q.where);
  const QList<PagedQuery::Key> order =
      QList<PagedQuery::Key>{{seg, false}, {name, true}, {codeExpr_, true}} + q.keys.mid(3);
  s += QStringLiteral("(%1) ORDER BY %2%3").arg(condition, orderOf(db, order, false), db.limit(1));
  QList<QVariantList> rows;
  if (!q.db->select(s, QVariantList(q.binds) << binds, &rows)) {
    if (error) *error = q.db->lastError();
    return {};
  }
  if (rows.isEmpty()) return {};
  QVariantList keys = rows.first();
  if (keys[0].toInt() == 0) keys[1] = QString();
  return keys;
}

QList<std::pair<QString, QVariantList>> NameWalk::statements(const PagedQuery& q, const QVariantList& sample) const {
  QList<std::pair<QString, QVariantList>> out;
  for (bool backwards : {false, true}) {
    const QString op = compareOp(false, backwards);
    QVariantList b;
    QString s = groups(q, {}, op, backwards, q.pageSize, &b);
    out.append({s, b});
    b.clear();
    s = groups(q, sample.mid(1, 2), op, backwards, q.pageSize, &b);
    out.append({s, b});
    b = {sample.value(2)};
    if (!sqlite_) b << sample.value(2);
    s = oneCode(q, sample.mid(3), op, backwards, q.pageSize, &b);
    out.append({s, b});
  }
  out.append({hasSide(*q.db) ? sideCodes() : strayCodes(q), {}});
  return out;
}

QString nameLookup(const db::Database& db, const db::TableDef& master, const QString& codeField,
                   const QString& nameField, const QString& codeExpr) {
  return QStringLiteral("(SELECT MIN(x.%1) FROM %2 x WHERE x.%3 = %4)")
      .arg(db::Database::quote(nameField), db.qualified(master), db::Database::quote(codeField), codeExpr);
}

}  // namespace sp::forms
