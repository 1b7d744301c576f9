#include "forms/framework/search/namewalk.h"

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

using pagedsql::compareKeys;
using pagedsql::compareOp;
using pagedsql::orderOf;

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
