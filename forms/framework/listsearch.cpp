#include "forms/framework/listsearch.h"

#include <QHash>
#include <QPair>

#include "frame/msgbox.h"
#include "frame/tableaccess.h"
#include "frame/workspace.h"
#include "platform/db/database.h"
#include "platform/db/pattern.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

UserFilters userFilters(const QStringList& typed) {
  UserFilters f;
  for (int i = 0; i < 5 && i < typed.size(); ++i) f[i] = text::big5Left(typed[i], 20).trimmed();
  return f;
}

namespace {

// Erases the temporary tables of a search, whatever way it ends, and selects again the
// work area that was selected before.
class TempTables {
 public:
  explicit TempTables(frame::Workspace& ws) : ws_(ws), selected_(ws.selectedAlias()) {}
  ~TempTables() {
    for (const QString& n : names_) frame::erasetemp(n, ws_);
    if (!selected_.isEmpty() && ws_.isOpen(selected_)) ws_.select(selected_);
  }
  QString make() {
    names_ << frame::tempfile(QStringLiteral("F"));
    return names_.last();
  }
  void erase(const QString& name) {
    frame::erasetemp(name, ws_);
    names_.removeAll(name);
  }

 private:
  frame::Workspace& ws_;
  QString selected_;
  QStringList names_;
};

QString definition(const db::FieldDef& f) {
  return f.name + QLatin1Char(' ') + f.typeText() + (f.nullable ? QStringLiteral(" null") : QString());
}

bool isText(const db::FieldDef& f) { return f.type == db::FieldType::Char || f.type == db::FieldType::Memo; }

// A kept table read a page at a time, by row id (its rows were stored in the list's order).
struct HitPages {
  QString table;  // qualified
  QList<db::FieldDef> fields;
  int total = 0, read = 0;
  qlonglong lastRowid = 0;
};

QHash<QPair<const frame::Workspace*, QString>, HitPages>& hitPages() {
  static QHash<QPair<const frame::Workspace*, QString>, HitPages> pages;
  return pages;
}

// Registered while the list is open.
class PagedHitsOpen {
 public:
  PagedHitsOpen(const frame::Workspace& ws, const QString& alias, HitPages pages) : key_(&ws, alias) {
    hitPages().insert(key_, std::move(pages));
  }
  ~PagedHitsOpen() { hitPages().remove(key_); }

 private:
  QPair<const frame::Workspace*, QString> key_;
};

int readPage(db::Database& d, HitPages& p, db::Cursor& into, QString* err) {
  if (p.read >= p.total) return 0;
  QStringList cols{QStringLiteral("\"_rowid\"")};
  for (const db::FieldDef& f : p.fields) cols << db::Database::quote(f.name);
  QList<QVariantList> rows;
  if (!d.select(QStringLiteral("SELECT %1 FROM %2 WHERE \"_rowid\" > ? ORDER BY \"_rowid\"%3")
                    .arg(cols.join(QStringLiteral(", ")), p.table, d.limit(kHitPage)),
                {p.lastRowid}, &rows)) {
    if (err) *err = d.lastError();
    return -1;
  }
  const int keep = into.recno();
  QList<int> target;
  for (const db::FieldDef& f : p.fields) target << into.columnIndex(f.name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (int i = 0; i < p.fields.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(p.fields[i], raw.value(i + 1)));
    p.lastRowid = raw.value(0).toLongLong();
  }
  p.read += static_cast<int>(rows.size());
  if (rows.size() < kHitPage) p.total = p.read;  // rows gone meanwhile
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

}  // namespace

bool hitsToRead(const frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().constFind({&ws, alias});
  return it != hitPages().constEnd() && it->read < it->total;
}

int hitCount(const frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().constFind({&ws, alias});
  if (it != hitPages().constEnd()) return it->total;
  const db::Cursor* c = ws.cursor(alias);
  return c ? c->count() : 0;
}

int readMoreHits(frame::Workspace& ws, const QString& alias) {
  const auto it = hitPages().find({&ws, alias});
  db::Cursor* c = ws.cursor(alias);
  if (it == hitPages().end() || !c) return 0;
  QString err;
  const int n = readPage(ws.db(), *it, *c, &err);
  if (n < 0) qWarning("list search: %s", qPrintable(err));
  return n;
}

std::optional<QString> runListSearch(frame::Workspace& ws, const ListSearch& s, int* keptRows) {
  if (keptRows) *keptRows = 0;
  db::Database& d = ws.db();
  const HitQuery& q = s.query;
  const db::TableDef* t = db::Registry::instance().table(q.table.trimmed().toLower());
  if (!t) {
    qWarning("list search: no table %s", qPrintable(q.table));
    return std::nullopt;
  }
  QList<const db::FieldDef*> fields;
  if (q.fields.isEmpty())
    for (const db::FieldDef& f : t->fields) fields << &f;
  else
    for (const QString& n : q.fields)
      if (const db::FieldDef* f = t->field(n)) fields << f;
  const db::FieldDef* code = t->field(s.codeField);
  const db::FieldDef* test = q.test == HitQuery::Test::All ? nullptr : t->field(q.field);
  const db::FieldDef* order = t->field(q.order);
  if (!code || (q.test != HitQuery::Test::All && !test)) {
    qWarning("list search: unknown field of %s", qPrintable(t->name));
    return std::nullopt;
  }
  QStringList defs, cols;
  for (const db::FieldDef* f : fields) {
    defs << definition(*f);
    cols << db::Database::quote(f->name);
  }
  const QString colList = cols.join(QStringLiteral(", "));

  TempTables temps(ws);
  auto fail = [&](const QString& err) -> std::optional<QString> {
    qWarning("list search over %s: %s", qPrintable(t->name), qPrintable(err));
    return std::nullopt;
  };
  QString err;
  QString where = QStringLiteral("1 = 1");
  QVariantList binds;
  if (test) {
    const QString f = db::Database::quote(test->name);
    switch (q.test) {
      case HitQuery::Test::StartsWith:
        where = db::patternCondition(d, f, q.value, db::PatternAnchor::Start, &binds);
        break;
      case HitQuery::Test::Contains:
        where = db::patternCondition(d, f, q.value, db::PatternAnchor::Anywhere, &binds);
        break;
      case HitQuery::Test::Prefix:
        where = d.startsWith(f, QStringLiteral("?"));
        binds << q.value << q.value;
        break;
      case HitQuery::Test::Substring:
        where = d.contains(f, QStringLiteral("?"));
        binds << q.value;
        break;
      default:
        where = f + QStringLiteral(" = ?");
        binds << text::rtrim(q.value);
        break;
    }
  }
  QString orderBy = QStringLiteral("\"_rowid\"");
  if (order) {
    const QString o = db::Database::quote(order->name);
    orderBy = (isText(*order) ? d.big5Order(o) : o) + QStringLiteral(", ") + orderBy;
  }
  // The user-field filters: user field N equals filter N.
  QStringList keep{where};
  for (int i = 0; i < 5; ++i) {
    if (s.filters[i].isEmpty()) continue;
    const QString name = QStringLiteral("udcname%1").arg(i + 1);
    if (!q.fields.isEmpty() && !q.fields.contains(name, Qt::CaseInsensitive)) continue;
    if (!t->field(name)) continue;
    keep << db::Database::quote(name) + QStringLiteral(" = ?");
    binds << s.filters[i];
  }
  // The kept table in one statement: the rows of the criterion that pass the filters, stored in
  // the list's order.
  const QString kept = temps.make();
  if (!frame::createdbf(kept, defs, ws, &err)) return fail(err);
  const QString stem = frame::tableStem(kept);
  const QString keptTable = d.qualified(QStringLiteral("TEMP"), stem);
  if (!d.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 ORDER BY %5")
                  .arg(keptTable, colList, d.qualified(*t), keep.join(QStringLiteral(" AND ")), orderBy),
              binds))
    return fail(d.lastError());
  const QVariant total = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(keptTable));
  if (!total.isValid()) return fail(d.lastError());
  const int n = total.toInt();

  db::Cursor* c = ws.cursor(stem);
  if (!c) return fail(QStringLiteral("no cursor %1").arg(stem));
  ws.select(stem);
  if (keptRows) *keptRows = n;
  if (n == 0) return std::nullopt;
  // Only the first page is read; the list reads on as it scrolls.
  HitPages pages;
  pages.table = keptTable;
  for (const db::FieldDef* f : fields) pages.fields << *f;
  pages.total = n;
  if (readPage(d, pages, *c, &err) < 0) return fail(err);
  c->first();
  if (n == 1) return text::big5Pad(c->text(code->name), code->width);
  const PagedHitsOpen open(ws, stem, std::move(pages));
  return s.openList ? s.openList() : QString(code->width, QLatin1Char(' '));
}

std::optional<QString> findByIdno(frame::Workspace& ws, const QString& table, const QString& codeField,
                                  const QString& typed, bool startsWith) {
  db::Database& d = ws.db();
  const db::TableDef* t = db::Registry::instance().table(table.trimmed().toLower());
  const db::FieldDef* code = t ? t->field(codeField) : nullptr;
  if (!code || !t->field(QStringLiteral("idno"))) return std::nullopt;
  const QString eight = text::rtrim(text::big5Pad(typed, 8));
  const QString idno = db::Database::quote(QStringLiteral("idno"));
  QString sql;
  if (startsWith)
    sql = QStringLiteral("SELECT %1 FROM %2 WHERE rtrim(substr(%3, 1, 8)) = ? ORDER BY \"_rowid\"%4");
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
