/*
 * Turns a search over a registry table into one code, opening a list only when several rows pass.
 * runListSearch and runPagedSearch each describe their search in a HitPages and read its first
 * page into a temporary cursor. For several hits they register the HitPages under the workspace
 * and alias while openList runs; hitsToRead, readMoreHits and hitCount find it there and carry on
 * from the last row read. Scoped objects remove the registration and close the cursor when the
 * search returns. findByIdno stands apart, with a single statement and no cursor.
 */
#include "forms/framework/search/listsearch.h"

#include <QHash>
#include <QPair>

#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/pattern.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

UserFilters userFilters(const QStringList& typed) {
  UserFilters f;
  // The cut comes before the trim, so leading blanks use up part of the 20: three blanks and 20
  // letters leave 17 letters. Texts missing from a short list stay empty and filter nothing.
  for (int i = 0; i < 5 && i < typed.size(); ++i) f[i] = text::big5Left(typed[i], 20).trimmed();
  return f;
}

namespace {

// The list's cursor, a cursor of its own in the caller's workspace while the search runs: closed
// whatever way the search ends, and the work area selected before is selected again.
class ListCursor {
 public:
  // The selected alias is noted in the initialisers, before adopt brings in the new cursor;
  // otherwise the destructor could not return to the caller's work area.
  ListCursor(frame::Workspace& ws, const QList<db::FieldDef>& fields)
      : ws_(ws), selected_(ws.selectedAlias()), alias_(frame::tableStem(frame::tempfile(QStringLiteral("F")))) {
    cursor_ = ws.adopt(db::Cursor::inMemory(fields), alias_);
  }
  ~ListCursor() {
    ws_.close(alias_);
    // The caller's work area may have been closed while the list was open, hence the check.
    if (!selected_.isEmpty() && ws_.isOpen(selected_)) ws_.select(selected_);
  }
  const QString& alias() const { return alias_; }
  db::Cursor* cursor() const { return cursor_; }

 private:
  frame::Workspace& ws_;
  QString selected_, alias_;
  db::Cursor* cursor_;
};

bool isText(const db::FieldDef& f) { return f.type == db::FieldType::Char || f.type == db::FieldType::Memo; }

// A search's hits read a page at a time straight from its table, in the list's order, each page
// after the last row read (its order value, then its row id), so that the table's index of that
// order serves every page as a range read and no hit is copied anywhere.
struct HitPages {
  db::Database* db = nullptr;
  QString table;  // qualified
  QList<db::FieldDef> fields;
  QString where;  // the criterion and the filters
  QVariantList binds;
  // Points into the registry's table definition, unlike the fields above, which are copies.
  const db::FieldDef* order = nullptr;  // nullptr: stored order
  bool done = false;                    // the last page has been read
  int read = 0;
  int total = -1;  // counted when first asked for
  // The place to go on from, meaningful only once read is above 0.
  QVariant lastOrder;
  qlonglong lastRowid = 0;
};

// The workspace's address is part of the key, so equal aliases in two workspaces do not meet.
QHash<QPair<const frame::Workspace*, QString>, HitPages>& hitPages() {
  static QHash<QPair<const frame::Workspace*, QString>, HitPages> pages;
  return pages;
}

// Registered while the list is open.
class PagedHitsOpen {
 public:
  PagedHitsOpen(const frame::Workspace& ws, const QString& alias, HitPages pages) : key_(&ws, alias) {
    hitPages().emplace(key_, std::move(pages));
  }
  ~PagedHitsOpen() { hitPages().remove(key_); }

 private:
  QPair<const frame::Workspace*, QString> key_;
};

// The row id breaks ties and makes the order total. With two rows named A, ids 4 and 9, the page
// after (A, 4) starts at (A, 9); by name alone a page break there could skip or repeat a row.
QString orderBy(const db::Database& d, const HitPages& p) {
  if (!p.order) return QStringLiteral("\"_rowid\"");
  const QString o = db::Database::quote(p.order->name);
  return (isText(*p.order) ? d.big5Order(o) : o) + QStringLiteral(", \"_rowid\"");
}

// The rows after the last one read, in the list's order.
QString afterLast(const db::Database& d, const HitPages& p) {
  if (!p.order) return QStringLiteral("\"_rowid\" > ?");
  const QString o = db::Database::quote(p.order->name);
  if (!isText(*p.order)) return QStringLiteral("(%1, \"_rowid\") > (?, ?)").arg(o);
  // SQLite compares the pair in the column's own collation, Big5 for a character field.
  if (d.isSqlite())
    return QStringLiteral("(%1, \"_rowid\") > (?, ?)").arg(p.order->type == db::FieldType::Char ? o : d.big5Order(o));
  // The bound value goes through the same Big5 ordering as the column and the ORDER BY, or the
  // next page would not start where the last one ended. The cast gives the bare parameter a text
  // type.
  return QStringLiteral("(%1, \"_rowid\") > (%2, ?)")
      .arg(d.big5Order(o), d.big5Order(QStringLiteral("CAST(? AS TEXT)")));
}

int readPage(HitPages& p, db::Cursor& into, QString* err) {
  if (p.done) return 0;
  db::Database& d = *p.db;
  // The row id is column 0 and the order value, if there is one, column 1, so the table's fields
  // start at 1 or 2. The code after the select relies on these places.
  QStringList cols{QStringLiteral("\"_rowid\"")};
  if (p.order) cols << db::Database::quote(p.order->name);
  const int first = static_cast<int>(cols.size());
  for (const db::FieldDef& f : p.fields) cols << db::Database::quote(f.name);
  QString where = p.where;
  QVariantList binds = p.binds;
  // Later pages add the bound. The parentheses keep an OR in the caller's condition from reaching
  // past the AND, and the binds follow the placeholders: the condition's own, the order value, the
  // row id.
  if (p.read > 0) {
    where = QStringLiteral("(%1) AND %2").arg(where, afterLast(d, p));
    if (p.order) binds << p.lastOrder;
    binds << p.lastRowid;
  }
  QList<QVariantList> rows;
  if (!d.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4%5")
                    .arg(cols.join(QStringLiteral(", ")), p.table, where, orderBy(d, p), d.limit(kHitPage)),
                binds, &rows)) {
    if (err) *err = d.lastError();
    return -1;
  }
  // The current row is remembered and put back after the appends, so that reading on does not move
  // the list's position. With no row before (0), the cursor goes to its first.
  const int keep = into.recno();
  QList<int> target;
  // A field the cursor does not have gets a negative index and is skipped below.
  for (const db::FieldDef& f : p.fields) target << into.columnIndex(f.name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (int i = 0; i < p.fields.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(p.fields[i], raw.value(first + i)));
  }
  if (!rows.isEmpty()) {
    // Taken from the raw row, not from the converted cursor values, so the database gets back
    // exactly what it returned.
    p.lastRowid = rows.last().value(0).toLongLong();
    if (p.order) p.lastOrder = rows.last().value(1);
  }
  p.read += static_cast<int>(rows.size());
  // A short page is the end. 450 hits come as 200, 200 and 50, and the third read sets the total
  // without a count; exactly 400 hits need a third read that returns no rows.
  if (rows.size() < kHitPage) {
    p.done = true;
    p.total = p.read;
  }
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

// Every hit, counted (once) only when asked for: the list opens without it.
int countHits(HitPages& p) {
  if (p.total < 0) {
    const QVariant n = p.db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(p.table, p.where), p.binds);
    // A failed count answers the rows read so far and leaves total at -1, so the next call tries
    // again.
    if (!n.isValid()) {
      qWarning("list search: %s", qPrintable(p.db->lastError()));
      return p.read;
    }
    // Rows may have gone from the table since they were read: with 400 listed and 390 counted, the
    // answer stays 400.
    p.total = std::max(n.toInt(), p.read);
  }
  return p.total;
}

}  // namespace

bool hitsToRead(const frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().constFind({&ws, alias});
  return it != hitPages().constEnd() && !it->done;
}

int hitCount(const frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().find({&ws, alias});
  if (it != hitPages().end()) return countHits(*it);
  const db::Cursor* c = ws.cursor(alias);
  return c ? c->count() : 0;
}

int readMoreHits(frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().find({&ws, alias});
  db::Cursor* c = ws.cursor(alias);
  if (it == hitPages().end() || !c) return 0;
  QString err;
  // Works on the registered entry itself, so the position moves on for the next call. After a
  // failed select it has not moved, and the next call asks for the same page again.
  const int n = readPage(*it, *c, &err);
  if (n < 0) qWarning("list search: %s", qPrintable(err));
  return n;
}

namespace {

// The test of the query on its field, its values appended to `binds`; every row without a field.
QString hitCondition(db::Database& d, const db::FieldDef* test, const HitQuery& q, QVariantList& binds) {
  // An always-true test keeps the condition non-empty, so filters and page bounds can be joined
  // with AND without a special case.
  if (!test) return QStringLiteral("1 = 1");
  const QString f = db::Database::quote(test->name);
  switch (q.test) {
    case HitQuery::Test::StartsWith: return db::patternCondition(d, f, q.value, db::PatternAnchor::Start, &binds);
    case HitQuery::Test::Contains: return db::patternCondition(d, f, q.value, db::PatternAnchor::Anywhere, &binds);
    // The number of values bound must match the placeholders in the text that startsWith returns;
    // contains takes the value once.
    case HitQuery::Test::Prefix: binds << q.value << q.value; return d.startsWith(f, QStringLiteral("?"));
    case HitQuery::Test::Substring: binds << q.value; return d.contains(f, QStringLiteral("?"));
    // Equals ends here. All does not, since its test field is null and the first line has already
    // answered.
    default: binds << text::rtrim(q.value); return f + QStringLiteral(" = ?");
  }
}

// The user-field filters: user field N equals filter N, where the list reads that field.
QStringList userFieldFilters(const db::TableDef& t, const ListSearch& s, QVariantList& binds) {
  QStringList keep;
  for (int i = 0; i < 5; ++i) {
    // filters[2] belongs to udcname3. A filter whose field is outside the query's list or the
    // table is passed over without a message, and each condition kept adds its value in step.
    if (s.filters[i].isEmpty()) continue;
    const QString name = QStringLiteral("udcname%1").arg(i + 1);
    if (!s.query.fields.isEmpty() && !s.query.fields.contains(name, Qt::CaseInsensitive)) continue;
    if (!t.field(name)) continue;
    keep << db::Database::quote(name) + QStringLiteral(" = ?");
    binds << s.filters[i];
  }
  return keep;
}

}  // namespace

std::optional<QString> runListSearch(frame::Workspace& ws, const ListSearch& s, int* keptRows) {
  if (keptRows) *keptRows = 0;
  db::Database& d = ws.db();
  const HitQuery& q = s.query;
  const db::TableDef* t = db::Registry::instance().table(q.table.trimmed().toLower());
  if (!t) {
    qWarning("list search: no table %s", qPrintable(q.table));
    return std::nullopt;
  }
  // Names the table does not know are left out silently, so the cursor may have fewer columns than
  // the query lists.
  QList<const db::FieldDef*> fields;
  if (q.fields.isEmpty())
    for (const db::FieldDef& f : t->fields) fields << &f;
  else
    for (const QString& n : q.fields)
      if (const db::FieldDef* f = t->field(n)) fields << f;
  const db::FieldDef* code = t->field(s.codeField);
  const db::FieldDef* test = q.test == HitQuery::Test::All ? nullptr : t->field(q.field);
  // An unknown order field is no error: order stays null and the hits come by row id. An unknown
  // code or criterion field ends the search.
  const db::FieldDef* order = t->field(q.order);
  if (!code || (q.test != HitQuery::Test::All && !test)) {
    qWarning("list search: unknown field of %s", qPrintable(t->name));
    return std::nullopt;
  }

  auto fail = [&](const QString& err) -> std::optional<QString> {
    qWarning("list search over %s: %s", qPrintable(t->name), qPrintable(err));
    return std::nullopt;
  };
  QVariantList binds;
  // The criterion comes first and the filters after it, in the text and in binds alike; the values
  // are matched to the placeholders by position.
  QStringList keep{hitCondition(d, test, q, binds)};
  keep << userFieldFilters(*t, s, binds);
  HitPages pages;
  pages.db = &d;
  pages.table = d.qualified(*t);
  for (const db::FieldDef* f : fields) pages.fields << *f;
  pages.where = keep.join(QStringLiteral(" AND "));
  pages.binds = binds;
  pages.order = order;

  // The list's cursor holds the rows read so far, the first page at first.
  const ListCursor list(ws, pages.fields);
  db::Cursor* c = list.cursor();
  QString err;
  const int n = readPage(pages, *c, &err);
  if (n < 0) return fail(err);
  // Costs a COUNT only when the first page came back full; a shorter page has already set the
  // total.
  if (keptRows) *keptRows = countHits(pages);
  if (n == 0) return std::nullopt;
  c->first();
  if (n == 1) return text::big5Pad(c->text(code->name), code->width);
  // The registered copy carries the reading position from here on, and pages is no longer to be
  // used. Declared after list, it is destroyed first, so the registration is gone before the
  // cursor closes.
  const PagedHitsOpen open(ws, list.alias(), std::move(pages));
  return s.openList ? s.openList() : QString(code->width, QLatin1Char(' '));
}

std::optional<QString> runPagedSearch(frame::Workspace& ws, const PagedSearch& s, int* firstPage, bool* failed) {
  if (firstPage) *firstPage = 0;
  // Assumed failed until the first page has been read, so the early returns need not set it;
  // nullopt with failed false means no row matched.
  if (failed) *failed = true;
  db::Database& d = ws.db();
  const db::TableDef* t = db::Registry::instance().table(s.table.trimmed().toLower());
  const db::FieldDef* code = t ? t->field(s.codeField) : nullptr;
  if (!code) {
    qWarning("paged search: no table %s or field %s", qPrintable(s.table), qPrintable(s.codeField));
    return std::nullopt;
  }
  HitPages pages;
  pages.db = &d;
  pages.table = d.qualified(*t);
  pages.fields = t->fields;
  pages.where = s.where;
  pages.binds = s.binds;
  pages.order = t->field(s.order);
  const ListCursor list(ws, pages.fields);
  db::Cursor* c = list.cursor();
  QString err;
  const int n = readPage(pages, *c, &err);
  if (n < 0) {
    qWarning("paged search over %s: %s", qPrintable(t->name), qPrintable(err));
    return std::nullopt;
  }
  if (failed) *failed = false;
  if (firstPage) *firstPage = n;
  if (n == 0) return std::nullopt;
  c->first();
  if (n == 1) return text::big5Pad(c->text(code->name), code->width);
  const PagedHitsOpen open(ws, list.alias(), std::move(pages));
  // Without a list to open, several hits answer blanks at the code's width, the same as a quit.
  return s.openList ? s.openList() : QString(code->width, QLatin1Char(' '));
}

std::optional<QString> findByIdno(frame::Workspace& ws, const QString& table, const QString& codeField,
                                  const QString& typed, bool startsWith) {
  db::Database& d = ws.db();
  const db::TableDef* t = db::Registry::instance().table(table.trimmed().toLower());
  const db::FieldDef* code = t ? t->field(codeField) : nullptr;
  // A table without an idno field answers like one without a match, and so does a failed select
  // below.
  if (!code || !t->field(QStringLiteral("idno"))) return std::nullopt;
  // "123456789" becomes "12345678", and "1234" is padded and trimmed back to "1234".
  const QString eight = text::rtrim(text::big5Pad(typed, 8));
  const QString idno = db::Database::quote(QStringLiteral("idno"));
  QString sql;
  // The column's first eight characters are trimmed like the typed value, so short numbers compare
  // without their padding; "12345678" also finds an idno of "12345678-1".
  if (startsWith) sql = QStringLiteral("SELECT %1 FROM %2 WHERE rtrim(substr(%3, 1, 8)) = ? ORDER BY \"_rowid\"%4");
  else
    sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY ") + d.big5Order(idno) +
          QStringLiteral(", \"_rowid\"%4");
  QList<QVariantList> rows;
  if (!d.select(sql.arg(db::Database::quote(code->name), d.qualified(*t), idno, d.limit(1)), {eight}, &rows) ||
      rows.isEmpty())
    return std::nullopt;
  return text::big5Pad(rows.first().value(0).toString(), code->width);
}

}  // namespace sp::forms
