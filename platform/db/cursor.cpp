/*
 * Holds a result set as buffered rows that can be walked, edited and written back to one base
 * table. The open functions describe the columns and call load(), which builds the SELECT and
 * fills rows_. Edits change only the buffer and a state on the row; save() writes them in a
 * transaction, then accept() makes them the new baseline or revertAll() drops them. Rows can also
 * come from shared PackedRows, which are copied into rows_ once something needs to change or sort
 * them. Removed rows stay in rows_ until accepted, so an index into rows_ and a visible position
 * can differ.
 */
#include "platform/db/cursor.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::db {
namespace {

QString conflictText(const QString& table) {
  return QStringLiteral("row of %1 changed or removed by another workstation").arg(table);
}

// Splits "a, b" at the top-level comma.
QStringList splitArgs(const QString& s) {
  QStringList out;
  int depth = 0, start = 0;
  // Commas and parentheses inside a quoted literal are passed over. A doubled quote in a literal
  // flips the flag twice, so the scan is still inside the literal after it.
  bool quoted = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('(')) ++depth;
    else if (c == QLatin1Char(')')) --depth;
    else if (c == QLatin1Char(',') && depth == 0) {
      out << s.mid(start, i - start).trimmed();
      start = i + 1;
    }
  }
  // The last argument has no comma after it. Empty input therefore gives one empty argument, not
  // none.
  out << s.mid(start).trimmed();
  return out;
}

// Expands the macros of the filter language, innermost first.
bool expandMacros(const Database& db, QString& s, QString* error) {
  static const QRegularExpression macro(QStringLiteral(R"(\b(STARTS|FROMKEY|CONTAINS|DATAGROUP)\s*\()"));
  // A pass replaces the leftmost macro and searches the new text again. One more pass has to find
  // nothing, so a text that still needs a 100th replacement ends in the error below.
  for (int guard = 0; guard < 100; ++guard) {
    auto m = macro.match(s);
    if (!m.hasMatch()) return true;
    // find the matching parenthesis
    int open = static_cast<int>(m.capturedEnd()) - 1, depth = 0, close = -1;
    bool quoted = false;
    // The scan starts on the macro's own opening parenthesis, so depth comes back to 0 exactly at
    // its partner.
    for (int i = open; i < s.size(); ++i) {
      if (s[i] == QLatin1Char('\'')) quoted = !quoted;
      if (quoted) continue;
      if (s[i] == QLatin1Char('(')) ++depth;
      else if (s[i] == QLatin1Char(')') && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close < 0) {
      *error = QStringLiteral("unbalanced parenthesis in filter");
      return false;
    }
    QString inner = s.mid(open + 1, close - open - 1);
    // The arguments are expanded before they are split, so the replacement is built from text that
    // holds no macro.
    if (!expandMacros(db, inner, error)) return false;
    const QStringList args = splitArgs(inner);
    const QString name = m.captured(1);
    QString repl;
    // The replacement brings in two parameters, ?_xdtgmark and ?_xdtglist. They get their values
    // in translateFilter(), which is why macros are expanded before its parameter scan.
    if (name == QLatin1String("DATAGROUP")) {
      if (args.size() != 1) return *error = QStringLiteral("DATAGROUP takes one field"), false;
      repl = QStringLiteral("(CAST(?_xdtgmark AS TEXT) <> '1' OR %1)")
                 .arg(db.contains(QStringLiteral("?_xdtglist"), QStringLiteral("trim(%1)").arg(args[0])));
    } else {
      if (args.size() != 2) return *error = QStringLiteral("%1 takes two arguments").arg(name), false;
      if (name == QLatin1String("STARTS")) repl = db.startsWith(args[0], args[1]);
      else if (name == QLatin1String("FROMKEY")) repl = db.fromKey(args[0], args[1]);
      else repl = db.contains(args[0], args[1]);
    }
    s = s.left(m.capturedStart()) + repl + s.mid(close + 1);
  }
  *error = QStringLiteral("filter nests too deeply");
  return false;
}

// Brings a parameter value to the form it is compared in. Invalid values, nulls, blank dates and
// all-blank texts become an empty text that is not null, because in SQL a comparison with NULL is
// not true for any row.
QVariant bindParam(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().isValid() ? isoDate(v.toDate()) : QStringLiteral("");
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (v.metaType().id() == QMetaType::QString) {
    QString s = v.toString();
    int n = static_cast<int>(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return n == 0 ? QStringLiteral("") : s.left(n);  // trailing blanks never count in comparisons
  }
  if (!v.isValid() || v.isNull()) return QStringLiteral("");
  return v;
}

}  // namespace

// Turns a view's filter into SQL in one pass over its tokens. A parameter becomes "?" and its
// value goes onto `binds` in the same order; table.field names of the base or joined table are
// lower-cased and quoted; other text is copied through. An empty filter gives empty SQL and
// succeeds.
bool translateFilter(const Database& db, const ViewDef& view, const ParamSource& params, QString* sql,
                     QVariantList* binds, QString* error) {
  QString s = view.filter.trimmed();
  if (s.isEmpty()) {
    sql->clear();
    return true;
  }
  if (!expandMacros(db, s, error)) return false;
  // The caller's list may already hold values, so only those added from here on are taken back
  // below.
  const qsizetype firstBind = binds->size();
  QStringList tables{view.baseTable.toLower()};
  if (view.join) tables << view.join->table.toLower();
  // Quoted literals are the first alternative, so a "?" or a dotted name inside one is consumed as
  // text and not translated. A parameter name may have one dot in it.
  static const QRegularExpression token(QStringLiteral(
      R"('(?:[^']|'')*'|\?([A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?)|\b([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)\b)"));
  QString out;
  int pos = 0;
  auto it = token.globalMatch(s);
  while (it.hasNext()) {
    auto m = it.next();
    out += s.mid(pos, m.capturedStart() - pos);
    pos = static_cast<int>(m.capturedEnd());
    if (!m.captured(1).isEmpty()) {
      const QString name = m.captured(1);
      std::optional<QVariant> v = params ? params(name) : std::nullopt;
      // One missing value turns the whole filter into a condition without placeholders. The values
      // gathered so far must go too, or there would be more binds than "?" marks.
      if (!v && view.noRowsWithoutParameters) {
        while (binds->size() > firstBind) binds->removeLast();
        *sql = QStringLiteral("1 = 0");
        return true;
      }
      if (!v) {
        *error = QStringLiteral("view %1: no value for parameter %2").arg(view.name, name);
        return false;
      }
      out += QLatin1Char('?');
      binds->append(bindParam(*v));
    } else if (!m.captured(2).isEmpty() && tables.contains(m.captured(2).toLower())) {
      out += Database::quote(m.captured(2).toLower()) + QLatin1Char('.') + Database::quote(m.captured(3).toLower());
    } else {
      out += m.captured(0);
    }
  }
  out += s.mid(pos);
  *sql = out;
  return true;
}

Cursor::~Cursor() = default;

// Resolves the view's columns against the table definitions, then loads. The result is null, with
// the reason in `error`, when a column has neither a field nor a type of its own, or when the load
// fails.
std::unique_ptr<Cursor> Cursor::openView(Database& db, const ViewDef& view, ParamSource params, Buffering buffering,
                                         QString* error) {
  std::unique_ptr<Cursor> c(new Cursor);
  c->db_ = &db;
  c->alias_ = view.name.toLower();
  c->view_ = std::make_unique<ViewDef>(view);
  // Lower case here matters: writeRow() compares this name with the lower-cased table of a column
  // to find the key columns.
  c->view_->baseTable = view.baseTable.toLower();
  c->params_ = std::move(params);
  c->buffering_ = buffering;
  c->readOnly_ = !view.sendUpdates;
  for (const ViewColumn& vc : view.columns) {
    const QString table = vc.table.isEmpty() ? view.baseTable : vc.table;
    const TableDef* t = db.tableDef(table);
    const FieldDef* f = t ? t->field(vc.field.isEmpty() ? vc.name : vc.field) : nullptr;
    if (!f && !vc.typeOverride) {
      if (error) *error = QStringLiteral("view %1: no field %2.%3").arg(view.name, table, vc.field);
      return nullptr;
    }
    CursorColumn cc;
    cc.name = vc.name.toLower();
    cc.type = vc.typeOverride ? *vc.typeOverride : *f;
    cc.type.name = cc.name;
    cc.table = table.toLower();
    cc.field = (vc.field.isEmpty() ? vc.name : vc.field).toLower();
    cc.key = vc.key;
    // Writes go to the base table alone, so columns of a joined table can be shown and edited in
    // the buffer but are not sent.
    cc.updatable = vc.updatable && view.sendUpdates && cc.table == view.baseTable.toLower();
    c->columns_.append(cc);
  }
  if (!c->load(error)) return nullptr;
  return c;
}

// Opens a view with its columns but no rows, for example to append to it. The parameters are still
// kept in the cursor.
std::unique_ptr<Cursor> Cursor::openViewEmpty(Database& db, const ViewDef& view, ParamSource params,
                                              Buffering buffering, QString* error) {
  ViewDef empty = view;
  empty.filter = QStringLiteral("1 = 0");  // no parameter is read: the rows never come
  auto c = openView(db, empty, std::move(params), buffering, error);
  if (c) {
    // With the real filter put back below, this flag is what keeps a later requery() empty: load()
    // tests it before it looks at the filter.
    c->noData_ = true;
    *c->view_ = view;  // keep the view's own definition for what the cursor reports
  }
  return c;
}

// Opens a whole table, or the part that meets `where`, as an updatable cursor. It builds a view
// over the table's columns so that load() and writeRow() need no separate path for tables.
std::unique_ptr<Cursor> Cursor::openTable(Database& db, const QString& table, Buffering buffering, QString* error,
                                          const QString& where, const QVariantList& binds, const QStringList& order) {
  const TableDef* t = db.tableDef(table);
  if (!t) {
    if (error) *error = QStringLiteral("no table %1").arg(table);
    return nullptr;
  }
  // Key columns come from the first unique tag that has parts. writeRow() matches their old values
  // in its UPDATE and DELETE conditions; without a unique tag the row id stands alone there.
  QStringList keys;
  for (const TagDef& tag : t->tags)
    if (tag.unique() && keys.isEmpty())
      for (const TagPart& p : tag.parts) keys << p.field;
  ViewDef v;
  v.database = t->database;
  v.name = t->name;
  v.baseTable = t->name.toLower();
  v.columns = allColumns(*t, true, keys);
  v.order = order;
  std::unique_ptr<Cursor> c(new Cursor);
  c->db_ = &db;
  c->alias_ = t->name;
  c->view_ = std::make_unique<ViewDef>(v);
  c->buffering_ = buffering;
  c->sql_ = where;  // a table open keeps its own condition here, already in SQL
  c->binds_ = binds;
  for (const ViewColumn& vc : v.columns) {
    CursorColumn cc;
    cc.name = vc.name;
    cc.type = *t->field(vc.field);
    cc.table = t->name;
    cc.field = vc.field;
    cc.key = vc.key;
    cc.updatable = true;
    c->columns_.append(cc);
  }
  if (!c->load(error)) return nullptr;
  return c;
}

// Opens the rows whose field equals the key. The key is normalized and put in storage form just as
// writeRow() does with the values it stores. No order is given, so rows sharing a key come in row
// id order.
std::unique_ptr<Cursor> Cursor::openByKey(Database& db, const QString& table, const QString& keyField,
                                          const QVariant& key, QString* error, Buffering buffering) {
  const TableDef* t = db.tableDef(table);
  const FieldDef* f = t ? t->field(keyField) : nullptr;
  if (!f) {
    if (error) *error = QStringLiteral("no field %1.%2").arg(table, keyField);
    return nullptr;
  }
  return openTable(db, table, buffering, error, Database::quote(f->name) + QStringLiteral(" = ?"),
                   {toStorage(*f, normalize(*f, key))});
}

// Runs ready SQL as a read-only cursor. Columns are matched to the result by position, not by
// name, so `columns` must follow the order of the SELECT list. There is no view, hence no row id
// and no write.
std::unique_ptr<Cursor> Cursor::fromQuery(Database& db, const QString& sql, const QVariantList& binds,
                                          const QList<FieldDef>& columns, QString* error) {
  std::unique_ptr<Cursor> c(new Cursor);
  c->db_ = &db;
  c->sql_ = sql;
  c->binds_ = binds;
  c->readOnly_ = true;
  for (const FieldDef& f : columns) {
    CursorColumn cc;
    cc.name = f.name.toLower();
    cc.type = f;
    c->columns_.append(cc);
  }
  if (!c->load(error)) return nullptr;
  return c;
}

// Shares the packed rows without copying them; `rows` must not be null, since its fields are read
// at once. Reading and moving work on the shared rows, and the first edit unpacks them for this
// cursor alone.
std::unique_ptr<Cursor> Cursor::overPacked(std::shared_ptr<const PackedRows> rows) {
  auto c = inMemory(rows->fields());
  c->packed_ = std::move(rows);
  c->first();
  return c;
}

void Cursor::unpack() const {
  if (!packed_) return;
  // The local pointer keeps the rows alive while packed_ is emptied, so other methods look in
  // rows_ from here on. Row order is unchanged, and cur_ still points at the same row.
  const std::shared_ptr<const PackedRows> from = std::move(packed_);
  packed_.reset();
  rows_.clear();
  rows_.reserve(from->rowCount());
  for (int i = 0; i < from->rowCount(); ++i) {
    Row r;
    r.values = from->rowValues(i);
    r.fetched = r.values;
    rows_.append(std::move(r));
  }
}

// Makes a cursor with columns but no database and no view. Its rows can be appended and edited in
// memory; writable() is false, so save() succeeds only while nothing has changed.
std::unique_ptr<Cursor> Cursor::inMemory(const QList<FieldDef>& columns) {
  std::unique_ptr<Cursor> c(new Cursor);
  c->readOnly_ = true;
  for (const FieldDef& f : columns) {
    CursorColumn cc;
    cc.name = f.name.toLower();
    cc.type = f;
    c->columns_.append(cc);
  }
  return c;
}

bool Cursor::writable() const { return db_ && view_ && !readOnly_; }

QString Cursor::baseTable() const { return view_ ? view_->baseTable : QString(); }

// Reads the rows again, from the tables or the query, and goes to the first. The old rows and
// their edits are dropped before the SELECT runs, so a failed requery() leaves the cursor without
// them.
bool Cursor::load(QString* error) {
  base_ = nullptr;  // a temporary table may have been made again under the same name
  insertMap_.clear();
  cur_ = -1;
  // Without a database there is nothing to read. Rows appended in memory stay, edits included, and
  // only the position goes back to the top.
  if (!db_) {
    // Packed rows (a cursor of its own has nothing to read again) come back as they were.
    if (packed_) rows_.clear();
    first();
    return true;
  }
  packed_.reset();
  rows_.clear();
  QString sql;
  QVariantList binds;
  const bool hasRowid = view_ != nullptr;
  if (view_) {
    const TableDef* base = db_->tableDef(view_->baseTable);
    if (!base) {
      if (error) *error = QStringLiteral("no table %1").arg(view_->baseTable);
      return false;
    }
    // The base table's row id leads the SELECT list. It goes into Row::rowid, which UPDATE and
    // DELETE use to find the row, and it shifts the column values by one in the result.
    QStringList sel{Database::quote(baseTable()) + QStringLiteral(".\"_rowid\"")};
    for (const CursorColumn& c : columns_)
      sel << Database::quote(c.table) + QLatin1Char('.') + Database::quote(c.field);
    sql = QStringLiteral("SELECT %1 FROM %2 AS %3")
              .arg(sel.join(QStringLiteral(", ")), db_->qualified(*base), Database::quote(baseTable()));
    if (view_->join) {
      const TableDef* jt = db_->tableDef(view_->join->table);
      if (!jt) {
        if (error) *error = QStringLiteral("no table %1").arg(view_->join->table);
        return false;
      }
      // A LEFT JOIN keeps base rows without a partner, their joined columns coming back NULL.
      // Several partners repeat the base row under the same row id.
      const QString ja = Database::quote(view_->join->table.toLower());
      sql += QStringLiteral(" LEFT JOIN %1 AS %2 ON %3.%4 = %2.%5")
                 .arg(db_->qualified(*jt), ja, Database::quote(baseTable()),
                      Database::quote(view_->join->localField.toLower()),
                      Database::quote(view_->join->foreignField.toLower()));
    }
    QString where;
    QString err;
    // One source of the condition is used: the no-rows flag first, then a table open's own SQL
    // with its values, and last the translated view filter.
    if (noData_) {
      where = QStringLiteral("1 = 0");
    } else if (!sql_.isEmpty()) {
      where = sql_;
      binds = binds_;
    } else if (!translateFilter(*db_, *view_, params_, &where, &binds, &err)) {
      if (error) *error = err;
      return false;
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    QStringList ord;
    for (const QString& o : view_->order) {
      QString table = baseTable(), field = o.toLower();
      // An order entry may be "table.field", the name of a cursor column, which can stand for a
      // field of another name or table, or else a field of the base table.
      if (o.contains(QLatin1Char('.'))) {
        table = o.section(QLatin1Char('.'), 0, 0).toLower();
        field = o.section(QLatin1Char('.'), 1).toLower();
      } else if (int ci = columnIndex(o); ci >= 0) {
        table = columns_[ci].table;
        field = columns_[ci].field;
      }
      const TableDef* t = db_->tableDef(table);
      const FieldDef* f = t ? t->field(field) : nullptr;
      const QString expr = Database::quote(table) + QLatin1Char('.') + Database::quote(field);
      // Char fields sort by the expression big5Order() makes, other types by the plain field.
      ord << ((f && f->type == FieldType::Char) ? db_->big5Order(expr) : expr);
    }
    ord << Database::quote(baseTable()) + QStringLiteral(".\"_rowid\"");  // stored order breaks ties
    sql += QStringLiteral(" ORDER BY ") + ord.join(QStringLiteral(", "));
  } else {
    sql = sql_;
    binds = binds_;
  }
  QList<QVariantList> fetched;
  if (!db_->select(sql, binds, &fetched)) {
    if (error) *error = db_->lastError();
    return false;
  }
  const int offset = hasRowid ? 1 : 0;
  rows_.reserve(fetched.size());
  for (const QVariantList& raw : fetched) {
    Row r;
    r.values.reserve(columns_.size());
    if (hasRowid) r.rowid = raw.value(0).toLongLong();
    for (int i = 0; i < columns_.size(); ++i) {
      const FieldDef& f = columns_[i].type;
      // A result row shorter than the column list reads as null values at its end.
      const QVariant& s = i + offset < raw.size() ? raw[i + offset] : QVariant();
      // Texts take this short way around the general conversions.
      if (f.type == FieldType::Char && s.metaType().id() == QMetaType::QString) {
        // As fromStorage and normalize would have it: blanks off the end, a narrower column cuts.
        QString t = sp::text::rtrim(s.toString());
        // A Big5 character takes at most two bytes, so a text is measured only when twice its
        // length exceeds the width. At width 20, 10 characters surely fit and 11 have to be
        // checked. Cutting can leave blanks at the end, hence the second trim.
        if (t.size() * 2 > f.width) t = sp::text::rtrim(sp::text::big5Left(t, f.width));
        r.values.append(QVariant(t));
        continue;
      }
      QVariant v = fromStorage(f, s);
      if (f.type == FieldType::Char) v = normalize(f, v);
      r.values.append(std::move(v));
    }
    // `fetched` is the baseline for conflict checks, oldValue() and revert(). The two lists share
    // their data until one of them is changed.
    r.fetched = r.values;
    rows_.append(std::move(r));
  }
  // An order set with setOrder() outlives a reload and is applied on top of the order of the
  // SELECT.
  if (!order_.isEmpty()) sortRows();
  first();
  return true;
}

// Finds a column by name without regard to case, or gives -1. The map is built at the first call,
// so columns must not be changed after that. The name is tried as given first and lower-cased only
// if it has a capital, which spares a new string for names already in lower case.
int Cursor::columnIndex(const QString& name) const {
  if (byName_.isEmpty() && !columns_.isEmpty()) {
    byName_.reserve(columns_.size());
    // Backwards, so that the first column of a name wins.
    for (int i = static_cast<int>(columns_.size()) - 1; i >= 0; --i) byName_[columns_[i].name.toLower()] = i;
  }
  auto it = byName_.constFind(name);
  if (it != byName_.constEnd()) return *it;
  for (QChar c : name)
    if (c.isUpper()) {
      it = byName_.constFind(name.toLower());
      return it != byName_.constEnd() ? *it : -1;
    }
  return -1;
}

QList<FieldDef> Cursor::fieldDefs() const {
  QList<FieldDef> out;
  for (const auto& c : columns_) out << c.type;
  return out;
}

// Packed rows hold no deletions, so their count is direct. Otherwise the rows are counted one by
// one, leaving out the removed ones.
int Cursor::count() const {
  if (packed_) return packed_->rowCount();
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.state != RowState::Deleted; }));
}

// Turns an index into rows_ into a position among the visible rows. With the second of three rows
// removed, index 2 becomes position 1.
int Cursor::visibleIndexOf(int rowIdx) const {
  int n = 0;
  for (int i = 0; i < rowIdx; ++i)
    if (rows_[i].state != RowState::Deleted) ++n;
  return n;
}

// On a row just removed, this is the position the next visible row now has.
int Cursor::position() const { return eof() ? -1 : packed_ ? cur_ : visibleIndexOf(cur_); }

// When no row is visible, the cursor goes past the last one, the same place next() ends at.
bool Cursor::first() {
  for (int i = 0, n = rowsSize(); i < n; ++i)
    if (!deletedAt(i)) return cur_ = i, true;
  cur_ = rowsSize();
  return false;
}

bool Cursor::last() {
  for (int i = rowsSize() - 1; i >= 0; --i)
    if (!deletedAt(i)) return cur_ = i, true;
  cur_ = rowsSize();
  return false;
}

bool Cursor::next() {
  for (int i = std::max(cur_ + 1, 0), n = rowsSize(); i < n; ++i)
    if (!deletedAt(i)) return cur_ = i, true;
  cur_ = rowsSize();
  return false;
}

// From past the end it goes to the last visible row. With no visible row before the current one it
// returns false and does not move.
bool Cursor::prev() {
  const int from = eof() ? rowsSize() - 1 : cur_ - 1;
  for (int i = from; i >= 0; --i)
    if (!deletedAt(i)) return cur_ = i, true;
  return false;  // stays on the first row (bof)
}

// Goes to a visible position counted from 0, the counterpart of position(). A position that is not
// there leaves the cursor past the end.
bool Cursor::go(int position) {
  if (packed_) {
    cur_ = position >= 0 && position < rowsSize() ? position : rowsSize();
    return cur_ == position;
  }
  int n = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].state == RowState::Deleted) continue;
    if (n++ == position) return cur_ = i, true;
  }
  cur_ = static_cast<int>(rows_.size());
  return false;
}

// Record numbers count from 1 and include removed rows, unlike the positions of go(). With the
// second of three rows removed, the third is record 3 but position 1. A refused number leaves the
// cursor where it was.
bool Cursor::goRecno(int recno) {
  if (recno < 1 || recno > rowsSize() || deletedAt(recno - 1)) return false;
  cur_ = recno - 1;
  return true;
}

// An unknown column gives an invalid value, while a known column past the end gives the blank of
// its type. Reading a field of an empty cursor therefore needs no test first.
QVariant Cursor::value(int column) const {
  if (column < 0 || column >= columns_.size()) return {};
  if (eof()) return blankValue(columns_[column].type);
  if (packed_) return packed_->value(cur_, column);
  return rows_[cur_].values[column];
}

QList<QVariant> Cursor::rowValues() const {
  if (eof()) return {};
  return packed_ ? packed_->rowValues(cur_) : rows_[cur_].values;
}

QVariant Cursor::value(const QString& column) const { return value(columnIndex(column)); }
QString Cursor::text(const QString& column) const { return toText(value(column)); }
Decimal Cursor::num(const QString& column) const { return toDecimal(value(column)); }
qlonglong Cursor::integer(const QString& column) const { return value(column).toLongLong(); }
QDate Cursor::date(const QString& column) const { return value(column).toDate(); }
bool Cursor::flag(const QString& column) const { return value(column).toBool(); }

// The value as last loaded or accepted. A new row has no such value and gives blanks, and packed
// rows have no edits, so their present value is the old one.
QVariant Cursor::oldValue(const QString& column) const {
  const int i = columnIndex(column);
  if (i < 0) return {};
  if (packed_) return value(i);
  if (eof() || rows_[cur_].state == RowState::Appended) return blankValue(columns_[i].type);
  return rows_[cur_].fetched[i];
}

// The value is cut to its column before it enters the buffer, which the insert in writeRow()
// relies on. The row counts as modified even if the value is the same; writeRow() compares again
// and sends only real differences. New and removed rows keep their state.
bool Cursor::setValue(int column, const QVariant& v) {
  if (column < 0 || column >= columns_.size() || eof()) return false;
  unpack();
  Row& r = rows_[cur_];
  r.values[column] = normalize(columns_[column].type, v);
  if (r.state == RowState::Unchanged) r.state = RowState::Modified;
  return true;
}

bool Cursor::setValue(const QString& column, const QVariant& v) { return setValue(columnIndex(column), v); }

namespace {
// Compares what a fill map depends on: type, width, decimals and name. Names that share their
// characters are settled by the pointer, without comparing the text.
bool sameColumns(const QList<CursorColumn>& a, const QList<CursorColumn>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const CursorColumn &x = a[i], &y = b[i];
    if (x.type.type != y.type.type || x.type.width != y.type.width || x.type.decimals != y.type.decimals ||
        (x.name.constData() != y.name.constData() && x.name != y.name))
      return false;
  }
  return true;
}
}  // namespace

Cursor::FillMap Cursor::fillMapFrom(const Cursor& from) const {
  // A save fills from cursors of the same view every time: the map of the last one is kept.
  if (!fillFromColumns_.isEmpty() && sameColumns(fillFromColumns_, from.columns_)) return fillMap_;
  // `to` holds the target column for a source column, -1 where the name is missing here. The kept
  // map is checked against the source's columns only, so it holds just as long as this cursor's
  // own columns stay as they were opened.
  FillMap m;
  m.to.reserve(from.columnCount());
  m.asIs.reserve(from.columnCount());
  for (const CursorColumn& c : from.columns_) {
    const int to = columnIndex(c.name);
    m.to << to;
    bool same = false;
    if (to >= 0) {
      const FieldDef &a = c.type, &b = columns_[to].type;
      // True where a value fits without normalize(). A Char of width 10 goes into one of width 20
      // as it is, but not the other way round; a Numeric needs at least as many decimals in the
      // target.
      same = a.type == b.type && (a.type != FieldType::Char || a.width <= b.width) &&
             (a.type != FieldType::Numeric || a.decimals <= b.decimals);
    }
    m.asIs << same;
  }
  fillFromColumns_ = from.columns_;
  fillMap_ = m;
  return m;
}

// Copies a row's values into the current row by a map from fillMapFrom(). The values must be in
// the column order of the cursor that the map was made from; those beyond the map are ignored.
void Cursor::fillFrom(const QList<QVariant>& values, const FillMap& map) {
  if (eof()) return;
  unpack();
  Row& r = rows_[cur_];
  const QVariant* from = values.constData();
  const int* to = map.to.constData();
  const bool* asIs = map.asIs.constData();
  const CursorColumn* cols = columns_.constData();
  const qsizetype count = std::min(values.size(), map.to.size());
  // Equal data pointers mean that append() made this row and nothing has been written to it since,
  // so unfilled columns may be taken from the blank row.
  if (r.values.constData() == blankRow_.constData() && blankRow_.size() == columns_.size()) {
    // A new row still sharing the blank row: made from the values at once, not copied and then
    // overwritten column by column.
    std::vector<qsizetype> source(static_cast<size_t>(columns_.size()), -1);
    for (qsizetype i = 0; i < count; ++i)
      if (to[i] >= 0) source[static_cast<size_t>(to[i])] = i;  // the last of a name wins, as below
    QList<QVariant> made;
    made.reserve(columns_.size());
    const QVariant* blank = blankRow_.constData();
    for (qsizetype c = 0; c < columns_.size(); ++c) {
      const qsizetype i = source[static_cast<size_t>(c)];
      if (i < 0) made.append(blank[c]);
      else made.append(asIs[i] ? from[i] : normalize(cols[c].type, from[i]));
    }
    r.values = std::move(made);
    if (r.state == RowState::Unchanged) r.state = RowState::Modified;
    return;
  }
  // Taking the writable pointer detaches the list from `fetched`, so the baseline is not
  // overwritten along with the values.
  QVariant* into = r.values.data();  // detached once, not at every column
  for (qsizetype i = 0; i < count; ++i) {
    if (to[i] < 0) continue;
    into[to[i]] = asIs[i] ? from[i] : normalize(cols[to[i]].type, from[i]);
  }
  if (r.state == RowState::Unchanged) r.state = RowState::Modified;
}

// Adds a blank row at the end, whatever the sort order, and makes it current. Values and baseline
// share the one blank row until something is set, and fillFrom() recognizes an untouched row by
// that sharing.
void Cursor::append() {
  unpack();
  if (blankRow_.size() != columns_.size()) {
    blankRow_.clear();
    for (const auto& c : columns_) blankRow_.append(blankValue(c.type));
  }
  Row r;
  r.values = blankRow_;
  r.fetched = blankRow_;
  r.state = RowState::Appended;
  rows_.append(std::move(r));
  cur_ = static_cast<int>(rows_.size()) - 1;
}

// Removes the current row, or returns false past the end.
bool Cursor::remove() {
  if (eof()) return false;
  unpack();
  if (rows_[cur_].state == RowState::Appended) {
    rows_.removeAt(cur_);  // never written
    // The following row has slid into this index. If it is itself removed, or there is none, the
    // cursor moves on to a visible row or past the end.
    if (cur_ >= rows_.size() || rows_[cur_].state == RowState::Deleted) next();
    return true;
  }
  // The row and the cursor stay in place: the row id is needed for the DELETE, revert() can still
  // bring the row back, and next() goes on from here.
  rows_[cur_].state = RowState::Deleted;
  return true;
}

RowState Cursor::state() const { return eof() || packed_ ? RowState::Unchanged : rows_[cur_].state; }

RowState Cursor::stateAt(int recno) const {
  return (packed_ || recno < 1 || recno > rows_.size()) ? RowState::Unchanged : rows_[recno - 1].state;
}

bool Cursor::hasChanges() const {
  return !packed_ &&
         std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.state != RowState::Unchanged; });
}

// Undoes the edits of the current row only. A removed row returns with its loaded values; a new
// row disappears, and if it was the last one the cursor goes to the last visible row.
void Cursor::revert() {
  if (packed_ || cur_ < 0 || cur_ >= rows_.size()) return;
  Row& r = rows_[cur_];
  if (r.state == RowState::Appended) {
    rows_.removeAt(cur_);
    if (cur_ >= rows_.size()) last();
    return;
  }
  r.values = r.fetched;
  r.state = RowState::Unchanged;
  r.pendingRowid = 0;
}

void Cursor::revertAll() {
  if (packed_) return first(), void();
  const qlonglong keepRowid = eof() ? -1 : rows_[cur_].rowid;
  // Backwards, so that taking out a new row does not shift the rows still to be visited.
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
    Row& r = rows_[i];
    if (r.state == RowState::Unchanged) continue;
    if (r.state == RowState::Appended) {
      rows_.removeAt(i);
      continue;
    }
    r.values = r.fetched;
    r.state = RowState::Unchanged;
    r.pendingRowid = 0;
  }
  cur_ = -1;
  // Indexes have moved, so the current row is found again by its id. If it is gone, because it was
  // new, the cursor goes to the first row.
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].rowid == keepRowid) cur_ = i;
  if (cur_ < 0 && !rows_.isEmpty()) first();
  if (rows_.isEmpty()) cur_ = 0;
}

bool Cursor::requery(QString* error) { return load(error); }

// Sorts the buffer by the order columns; names that are not columns here are skipped. The sort is
// stable, so rows with equal keys keep their order. Removed rows are sorted along with the others.
void Cursor::sortRows() {
  unpack();
  QList<int> idx;
  for (const QString& o : order_) {
    int i = columnIndex(o.contains(QLatin1Char('.')) ? o.section(QLatin1Char('.'), 1) : o);
    if (i >= 0) idx << i;
  }
  if (idx.isEmpty()) return;
  const Row* current = eof() ? nullptr : &rows_[cur_];
  // Id and values are copied before the sort, because `current` points at a place in the list and
  // another row may be there afterwards. Past this point the pointer serves only to tell that
  // there was a current row.
  const qlonglong curRowid = current ? current->rowid : -1;
  const QList<QVariant> curValues = current ? current->values : QList<QVariant>();
  std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
    for (int i : idx) {
      int c = compareValues(columns_[i].type, a.values[i], b.values[i]);
      if (c != 0) return c < 0;
    }
    return false;
  });
  if (current) {
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i].rowid == curRowid && rows_[i].values == curValues) cur_ = i;
  }
}

// The order is kept and applied again after a reload. An empty list moves nothing now; the rows
// return to their SELECT order at the next requery().
void Cursor::setOrder(const QStringList& columns) {
  order_ = columns;
  sortRows();
}

// Finds the first visible row whose order columns equal the values, using the view's order, or
// else the first column, if none was set. Fewer values than order columns compare only the leading
// ones. Failure leaves the cursor past the end.
bool Cursor::seek(const QVariantList& values, bool soft) {
  unpack();
  QList<int> idx;
  const QStringList ord = order_.isEmpty() && view_ ? view_->order : order_;
  for (const QString& o : ord) {
    int i = columnIndex(o.contains(QLatin1Char('.')) ? o.section(QLatin1Char('.'), 1) : o);
    if (i >= 0) idx << i;
  }
  if (idx.isEmpty() && !columns_.isEmpty()) idx << 0;
  const int n = std::min<int>(static_cast<int>(idx.size()), static_cast<int>(values.size()));
  for (int r = 0; r < rows_.size(); ++r) {
    if (rows_[r].state == RowState::Deleted) continue;
    int cmp = 0;
    for (int k = 0; k < n && cmp == 0; ++k) {
      const CursorColumn& c = columns_[idx[k]];
      cmp = compareValues(c.type, rows_[r].values[idx[k]], normalize(c.type, values[k]));
    }
    // A soft seek also stops at the first row beyond the key: with A1 and A3 stored, A2 lands on
    // A3. This expects the rows to be sorted by the compared columns.
    if (cmp == 0 || (soft && cmp > 0)) {
      cur_ = r;
      return true;
    }
  }
  cur_ = static_cast<int>(rows_.size());
  return false;
}

// Without `fromTop` the search begins with the current row itself, so a caller looking for the
// next match has to call next() first. If nothing matches, the cursor ends past the last row.
bool Cursor::locate(const std::function<bool(const Cursor&)>& pred, bool fromTop) {
  if (fromTop) first();
  while (!eof()) {
    if (pred(*this)) return true;
    next();
  }
  return false;
}

void Cursor::replaceAll(const QString& column, const std::function<QVariant(const Cursor&)>& f,
                        const std::function<bool(const Cursor&)>& pred) {
  // A raw index is enough here: setting values neither adds, removes nor moves rows.
  const int keep = cur_;
  for (first(); !eof(); next())
    if (!pred || pred(*this)) setValue(column, f(*this));
  cur_ = keep;
}

namespace {
// toStorage of a value already cut to its field; texts and numbers, most of a row, without the
// general conversions.
QVariant storedAsIs(const FieldDef& f, const QVariant& v) {
  switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
      if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->isNull() ? QVariant(QStringLiteral("")) : v;
      break;
    case FieldType::Numeric:
      if (v.metaType() == QMetaType::fromType<Decimal>()) {
        // A Numeric is stored as a whole number of its smallest unit: 12.34 with 2 decimals
        // becomes 1234. Values beyond 64 bits throw, and so does the lowest 64-bit number, which
        // PackedRows reserves for NULL.
        const __int128 m = static_cast<const Decimal*>(v.constData())->scaledTo(f.decimals);
        if (m > std::numeric_limits<qlonglong>::max() || m < -std::numeric_limits<qlonglong>::max())
          throw DecimalOverflow();
        return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(m));
      }
      break;
    default: break;
  }
  return toStorage(f, v);
}
}  // namespace

// Sends one row as an INSERT, DELETE or UPDATE according to its state, leaving the state itself
// for accept() to change. Without `forced`, the old key values and, for an UPDATE, the old values
// of the changed fields must still be in the table; with it, the row id alone decides.
bool Cursor::writeRow(Row& r, bool forced, QString* error) {
  if (r.state == RowState::Unchanged) return true;
  // The definition and qualified name are looked up once and kept until the next load().
  if (!base_) {
    base_ = db_->tableDef(baseTable());
    if (!base_) {
      if (error) *error = QStringLiteral("no table %1").arg(baseTable());
      return false;
    }
    baseQualified_ = db_->qualified(*base_);
  }
  const TableDef* base = base_;
  const QString& table = baseQualified_;
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  if (r.state == RowState::Appended) {
    // A size that differs from the field count means the map has not been made since the last
    // load().
    if (insertMap_.size() != base->fields.size()) {
      // Which column fills each field, and the statement, made once per cursor.
      insertMap_.clear();
      QStringList cols, marks;
      for (const FieldDef& f : base->fields) {
        int col = -1;
        for (int i = 0; i < columns_.size(); ++i)
          if (columns_[i].updatable && columns_[i].field == f.name.toLower()) col = i;
        insertMap_.append(col);
        // A nullable field that no column fills is left out of the INSERT, while other unfilled
        // fields get the blank of their type. The loops that bind the values must skip by the same
        // test, or the values would move against their marks.
        if (f.nullable && col < 0) continue;
        cols << Database::quote(f.name);
        marks << QStringLiteral("?");
      }
      insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    const int* map = std::as_const(insertMap_).constData();
    const CursorColumn* cols = columns_.constData();
    const QVariant* values = std::as_const(r.values).constData();
    const QString& sql = insertSql_;
    if (db_->isSqlite()) {
      // Bound straight from the buffer: a row of a wide table is a hundred values.
      std::vector<Database::FieldValue> bound;
      std::vector<QVariant> made;  // values of another type than their field, brought to it
      bound.reserve(static_cast<size_t>(base->fields.size()));
      // `bound` keeps pointers into this vector. Room for all the fields is taken up front,
      // because growing it later would move the values and leave those pointers dangling.
      made.reserve(static_cast<size_t>(base->fields.size()));
      for (int fi = 0; fi < base->fields.size(); ++fi) {
        const FieldDef& f = base->fields[fi];
        const int col = map[fi];
        if (f.nullable && col < 0) continue;
        // A value of the same type and width is bound where it lies in the buffer; others are
        // converted first and kept in `made` until the statement has run.
        if (col >= 0 && cols[col].type.type == f.type && cols[col].type.width == f.width) {
          bound.push_back({&f, &values[col]});
        } else {
          made.push_back(col >= 0 ? normalize(f, values[col]) : blankValue(f));
          bound.push_back({&f, &made.back()});
        }
      }
      if (!db_->execStored(sql, bound.data(), static_cast<qsizetype>(bound.size()))) return fail(db_->lastError());
      // The new id waits in pendingRowid, so the row still counts as new if the transaction is
      // rolled back. accept() makes it the row's id.
      r.pendingRowid = db_->lastInsertRowid();
      return true;
    }
    QVariantList vals;
    vals.reserve(base->fields.size());
    for (int fi = 0; fi < base->fields.size(); ++fi) {
      const FieldDef& f = base->fields[fi];
      const int col = map[fi];
      if (f.nullable && col < 0) continue;
      // Buffered values are already cut and rounded to their columns (setValue and load do it).
      vals << (col >= 0 && cols[col].type.type == f.type && cols[col].type.width == f.width
                   ? storedAsIs(f, values[col])
                   : toStorage(f, col >= 0 ? normalize(f, values[col]) : blankValue(f)));
    }
    // Prepared once like every read with values: one round trip a row.
    QList<QVariantList> made;
    // RETURNING hands back the id with the insert itself, so no second query is needed.
    if (!db_->select(sql + QStringLiteral(" RETURNING \"_rowid\""), vals, &made)) return fail(db_->lastError());
    if (made.isEmpty()) return fail(QStringLiteral("no row id for the new row of %1").arg(base->name));
    r.pendingRowid = made.first().value(0).toLongLong();
    return true;
  }
  QStringList where{QStringLiteral("\"_rowid\" = ?")};
  QVariantList whereBinds{r.rowid};
  // Adds a field's loaded value to the condition. If someone else has changed that field
  // meanwhile, the statement finds no row, and the row count turns this into a conflict.
  auto matchFetched = [&](int i) {
    const FieldDef& f = *base->field(columns_[i].field);
    // Floating-point values are left out, as an exact comparison could fail on a row nobody has
    // touched.
    if (f.type == FieldType::Double) return;
    where << QStringLiteral("%1 = ?").arg(Database::quote(f.name));
    whereBinds << toStorage(f, normalize(f, r.fetched[i]));
  };
  if (!forced)
    for (int i = 0; i < columns_.size(); ++i)
      if (columns_[i].key && columns_[i].table == baseTable()) matchFetched(i);
  if (r.state == RowState::Deleted) {
    if (!db_->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))),
                   whereBinds))
      return fail(db_->lastError());
    // No row affected means that it was changed or removed elsewhere. A forced delete accepts
    // this, as the row is gone either way.
    if (db_->lastRowsAffected() != 1 && !forced) return fail(conflictText(base->name));
    return true;
  }
  if (r.state != RowState::Modified) return true;
  QStringList sets;
  QVariantList setBinds;
  for (int i = 0; i < columns_.size(); ++i) {
    // Only fields that really differ are sent and matched. Two workstations changing different
    // non-key fields of one row can therefore both succeed, while a change to the same field is a
    // conflict for the second.
    if (!columns_[i].updatable || sameValue(columns_[i].type, r.values[i], r.fetched[i])) continue;
    const FieldDef* f = base->field(columns_[i].field);
    if (!f) continue;
    sets << QStringLiteral("%1 = ?").arg(Database::quote(f->name));
    setBinds << toStorage(*f, normalize(*f, r.values[i]));
    // Key columns were already matched before the state was looked at.
    if (!forced && !columns_[i].key) matchFetched(i);
  }
  // A row set back to its old values needs no statement.
  if (sets.isEmpty()) return true;
  // The SET marks come before the WHERE marks, so the values are joined in that order.
  if (!db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                 setBinds + whereBinds))
    return fail(db_->lastError());
  // Unlike a delete, a forced update still fails when the row is no longer there.
  if (db_->lastRowsAffected() != 1) return fail(conflictText(base->name));
  return true;
}

// Writes the current row, or all changed rows with `allRows`. Row states are not touched, so the
// caller has to follow with accept() or a revert. A read-only cursor fails only when it has
// changes.
bool Cursor::write(bool forced, bool allRows, QString* error) {
  if (!hasChanges()) return true;
  if (!writable()) {
    if (error) *error = QStringLiteral("%1 is read-only").arg(alias_);
    return false;
  }
  if (!allRows) {
    if (eof()) return true;
    return writeRow(rows_[cur_], forced, error);
  }
  bool ok = true;
  // Deletions first, so that a key freed by a deleted row can be taken by a new one in the same write.
  for (Row& r : rows_)
    if (r.state == RowState::Deleted && !writeRow(r, forced, error)) ok = false;
  // After a failure nothing more is inserted or updated. Rows already written are undone by the
  // rollback in save().
  for (Row& r : rows_)
    if (ok && r.state != RowState::Deleted && !writeRow(r, forced, error)) ok = false;
  return ok;
}

// Makes the written buffer the new baseline: removed rows leave the list, new rows take their ids,
// and values become the fetched ones. save() calls it only after the commit, since revertAll() can
// no longer undo anything afterwards.
void Cursor::accept() {
  if (packed_) return;
  // -2 marks a current row that was new. It had no id before this call, so it is looked for by
  // index instead.
  const qlonglong keep = eof() ? -1 : (rows_[cur_].state == RowState::Appended ? -2 : rows_[cur_].rowid);
  const int keepIdx = cur_;
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
    Row& r = rows_[i];
    switch (r.state) {
      case RowState::Unchanged: continue;
      case RowState::Deleted: rows_.removeAt(i); continue;
      case RowState::Appended:
        if (r.pendingRowid == 0) continue;  // not written (only the current row was)
        r.rowid = r.pendingRowid;
        r.pendingRowid = 0;
        break;
      default: break;
    }
    r.fetched = r.values;
    r.state = RowState::Unchanged;
  }
  if (keep == -2) cur_ = std::min<int>(keepIdx, static_cast<int>(rows_.size()) - 1);
  else {
    cur_ = -1;
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i].rowid == keep) cur_ = i;
  }
  // The current row was itself removed, or there was none.
  if (cur_ < 0) first();
}

// Writes the changes in one transaction: all rows with table buffering, otherwise the current one.
// If the write or the commit fails, the transaction is rolled back and the edits in the buffer are
// dropped as well, so the user's input has to be entered again.
bool Cursor::save(bool forced, QString* error) {
  // A cursor that cannot be written succeeds if it has nothing to write; otherwise it fails
  // without filling `error`.
  if (!writable()) return !hasChanges();
  if (!db_->begin()) {
    if (error) *error = db_->lastError();
    return false;
  }
  if (!write(forced, buffering_ == Buffering::Table, error)) {
    db_->rollback();
    revertAll();
    return false;
  }
  if (!db_->commit()) {
    if (error) *error = db_->lastError();
    db_->rollback();
    revertAll();
    return false;
  }
  accept();
  return true;
}

// Sums the visible rows into one row per key, in a new in-memory cursor. Groups stand in the order
// they first appear, so the input need not be sorted. Columns that are neither key nor sum keep
// the values of the group's first row.
std::unique_ptr<Cursor> Cursor::totalByKey(const QStringList& keys, const QStringList& sums) const {
  unpack();
  auto out = inMemory(fieldDefs());
  QList<int> k, s;
  for (const QString& n : keys) k << columnIndex(n);
  for (const QString& n : sums) s << columnIndex(n);
  QHash<QString, int> groups;
  for (const Row& r : rows_) {
    if (r.state == RowState::Deleted) continue;
    QString key;
    // The separator keeps "A" with "BC" apart from "AB" with "C". An unknown key name adds the
    // same text for all rows and so splits nothing.
    for (int i : k) key += toText(i >= 0 ? r.values[i] : QVariant()) + QChar(0x1f);
    auto it = groups.find(key);
    if (it == groups.end()) {
      Row copy;
      copy.values = r.values;
      copy.fetched = r.values;
      out->rows_.append(copy);
      groups.insert(key, static_cast<int>(out->rows_.size()) - 1);
      continue;
    }
    Row& g = out->rows_[*it];
    for (int i : s) {
      if (i < 0) continue;
      const FieldDef& f = columns_[i].type;
      // Reals and integers are added in their own type, the rest as Decimal, so that decimal
      // amounts gain no binary rounding error.
      if (f.type == FieldType::Double) g.values[i] = g.values[i].toDouble() + r.values[i].toDouble();
      else if (f.type == FieldType::Integer)
        g.values[i] = QVariant::fromValue<qlonglong>(g.values[i].toLongLong() + r.values[i].toLongLong());
      else g.values[i] = QVariant::fromValue(toDecimal(g.values[i]) + toDecimal(r.values[i]));
    }
    g.fetched = g.values;
  }
  out->first();
  return out;
}

// ---- PackedRows

namespace {

// A value no stored count, day or text reference takes: the column's NULL (or empty date).
constexpr qint64 kNone = std::numeric_limits<qint64>::min();

// A text in the buffer: where it starts and its length, one number.
constexpr int kLengthBits = 24;
// Packs a text's start and length into one number, the length in the low 24 bits: start 5 and
// length 3 give 5 * 16777216 + 3 = 83886083. The length must be below 16777216 or it would run
// into the start.
constexpr qint64 textRef(size_t at, qsizetype length) {
  return (static_cast<qint64>(at) << kLengthBits) | static_cast<qint64>(length);
}
constexpr size_t textAt(qint64 ref) { return static_cast<size_t>(ref >> kLengthBits); }
constexpr qsizetype textLength(qint64 ref) { return static_cast<qsizetype>(ref & ((qint64(1) << kLengthBits) - 1)); }

// A stored date "yyyy-MM-dd" as its day number; kNone for the empty date or anything else.
qint64 dayOf(const char16_t* t, qsizetype n) {
  // The length is tested first, as the dashes are read at fixed places.
  if (n != 10 || t[4] != u'-' || t[7] != u'-') return kNone;
  int v[3] = {0, 0, 0};
  const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < len[p]; ++k) {
      const char16_t c = t[from[p] + k];
      if (c < u'0' || c > u'9') return kNone;
      v[p] = v[p] * 10 + (c - u'0');
    }
  // QDate rejects days that do not exist, such as February 30.
  const QDate d(v[0], v[1], v[2]);
  return d.isValid() ? d.toJulianDay() : kNone;
}

// Appends the column's text to out as UTF-16, its blanks at the end left off when `trim`; its
// length. *ascii: every character is known to be ASCII (one Big5 byte each).
qsizetype appendColumnText(const StoredRow& row, int c, std::vector<char16_t>& out, bool trim, bool* ascii) {
  *ascii = false;
  // The start is remembered as an index, because the vector may move when it grows. Callers that
  // only need the text for a moment cut the buffer back to this point.
  const size_t at = out.size();
  const unsigned char* t = nullptr;
  int n = 0;
  // Without direct access to UTF-8 bytes the row appends its own text. *ascii then stays false,
  // and the caller measures the width in Big5.
  if (!row.utf8(c, &t, &n)) {
    qsizetype len = row.appendText(c, out);
    if (trim)
      while (len > 0 && out[at + static_cast<size_t>(len) - 1] == u' ') --len;
    out.resize(at + static_cast<size_t>(len));
    return len;
  }
  // A blank is one byte in UTF-8: trimmed before the text is decoded.
  if (trim)
    while (n > 0 && t[n - 1] == ' ') --n;
  if (n == 0) return 0;
  // Room grown by doubling, as appendText's.
  if (out.capacity() < at + static_cast<size_t>(n))
    out.reserve(std::max(at + static_cast<size_t>(n), 2 * out.capacity()));
  out.resize(at + static_cast<size_t>(n));
  char16_t* d = out.data() + at;
  int i = 0;
  // Plain ASCII is widened byte by byte. The first other byte gives up this attempt: the part
  // copied so far is cut off and the whole text is decoded.
  while (i < n && t[i] < 0x80) {
    d[i] = t[i];
    ++i;
  }
  if (i == n) return *ascii = true, n;
  out.resize(at);
  const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t), n);
  out.insert(out.end(), s.utf16(), s.utf16() + s.size());
  return s.size();
}

}  // namespace

// A column keeps a single code as long as its rows agree. The first different one fills in the
// earlier rows: for 7, 7, 9 the list becomes 7, 7 and then takes the 9. Rows must be added in
// order from 0 without gaps.
void PackedRows::Column::add(qint64 code, int row) {
  if (codes.empty()) {
    if (row == 0) same = code;
    if (code == same) return;
    codes.assign(static_cast<size_t>(row), same);
  }
  codes.push_back(code);
}

// The column count is taken from fields_, as the parameter has been moved from by then. fields_
// must therefore be declared before columns_ in the class.
PackedRows::PackedRows(QList<FieldDef> fields) : fields_(std::move(fields)), columns_(fields_.size()) {}

PackedRows::~PackedRows() = default;

// Encodes a stored row as one 64-bit code per field: a scaled count, an integer, the bits of a
// real, a day number or a reference into text_. value() reverses this by the same field types, so
// the two switches must be kept in step.
void PackedRows::add(const StoredRow& row) {
  const int n = std::min<int>(row.columnCount(), static_cast<int>(fields_.size()));
  for (int c = 0; c < static_cast<int>(fields_.size()); ++c) {
    const FieldDef& f = fields_[c];
    Column& col = columns_[static_cast<size_t>(c)];
    // A NULL text or date reads as the empty one: read as a text, with no question of its kind.
    const bool textual = f.type == FieldType::Char || f.type == FieldType::Memo || f.type == FieldType::DateTime ||
                         f.type == FieldType::Date;
    // Fields beyond the columns of the stored row are taken as NULL.
    const StoredRow::Kind kind = c >= n ? StoredRow::Kind::Null : textual ? StoredRow::Kind::Text : row.kind(c);
    qint64 code = kNone;
    if (kind != StoredRow::Kind::Null) {
      switch (f.type) {
        case FieldType::Numeric:
          // A count, as the column of a table keeps it; a decimal text is the value itself.
          if (kind == StoredRow::Kind::Text) {
            // text_ serves as scratch space here and is cut back once the number has been read.
            const size_t at = text_.size();
            bool ascii = false;
            const qsizetype len = appendColumnText(row, c, text_, false, &ascii);
            const QString t = QString::fromUtf16(text_.data() + at, len);
            text_.resize(at);
            bool whole = false;
            // With 2 decimals the text "125" is a count and means 1.25. The text "1.25" is not a
            // whole number, so it is scaled and gives the same code, 125.
            code = t.toLongLong(&whole);
            if (!whole) {
              const __int128 m = Decimal::fromString(t).scaledTo(f.decimals);
              // Too large values are held at the limits. The lowest 64-bit number is kept out,
              // since it would read back as NULL.
              code = static_cast<qint64>(
                  std::clamp<__int128>(m, -std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()));
            }
          } else {
            code = row.integer(c);
          }
          break;
        case FieldType::Integer:
        case FieldType::Logical:
          if (kind == StoredRow::Kind::Text) {
            const size_t at = text_.size();
            bool ascii = false;
            const qsizetype len = appendColumnText(row, c, text_, false, &ascii);
            const QVariant v = fromStorage(f, QString::fromUtf16(text_.data() + at, len));
            text_.resize(at);
            code = v.toLongLong();
          } else {
            code = row.integer(c);
            // Nonzero values become 1, so equal logicals have equal codes.
            if (f.type == FieldType::Logical) code = code != 0;
          }
          break;
        case FieldType::Double: {
          const double d = kind == StoredRow::Kind::Real ? row.real(c) : static_cast<double>(row.integer(c));
          // The bits are copied unchanged and copied back in value(), so no precision is lost.
          std::memcpy(&code, &d, sizeof d);
          break;
        }
        case FieldType::Date: {
          const size_t at = text_.size();
          bool ascii = false;
          const qsizetype len = appendColumnText(row, c, text_, false, &ascii);
          code = dayOf(text_.data() + at, len);
          // Text in another form gets a second chance through the general conversion. If that
          // gives no valid date either, the field reads back as an empty date.
          if (code == kNone && len > 0) {
            const QDate d = fromStorage(f, QString::fromUtf16(text_.data() + at, len)).toDate();
            if (d.isValid()) code = d.toJulianDay();
          }
          text_.resize(at);
          break;
        }
        case FieldType::Char:
        case FieldType::Memo:
        case FieldType::DateTime: {
          const size_t at = text_.size();
          bool ascii = false;
          // As a cursor keeps a Char: no blanks at the end, cut to the width in Big5 bytes.
          qsizetype len = appendColumnText(row, c, text_, f.type == FieldType::Char, &ascii);
          if (f.type == FieldType::Char && ascii) {
            // An ASCII character is one byte, so the width can be applied to the length directly.
            // The cut may expose blanks: "AB   CD" at width 5 becomes "AB   " and then "AB".
            if (len > f.width) {
              len = std::max(f.width, 0);
              while (len > 0 && text_[at + static_cast<size_t>(len) - 1] == u' ') --len;
            }
          } else if (f.type == FieldType::Char) {
            // The same test as in load(): at most two bytes a character, so shorter texts need no
            // measuring.
            if (len * 2 > f.width) {
              const QString cut =
                  sp::text::rtrim(sp::text::big5Left(QString::fromUtf16(text_.data() + at, len), f.width));
              text_.resize(at);
              text_.insert(text_.end(), cut.utf16(), cut.utf16() + cut.size());
              len = cut.size();
            }
          }
          // A longer text is cut to what the length bits of a reference can hold, 16777215
          // characters.
          len = std::min<qsizetype>(len, (qsizetype(1) << kLengthBits) - 1);
          text_.resize(at + static_cast<size_t>(len));
          if (len == 0) {
            // Empty texts share one code wherever they occur, so a column of empty texts stays a
            // single value.
            code = textRef(0, 0);
            break;
          }
          // The same text as the row before keeps one copy: a column of one value stays one value.
          const qint64 before = rows_ > 0 ? col.at(rows_ - 1) : kNone;
          // Only the row directly before is compared: A, A, B stores A once, but A, B, A stores it
          // twice.
          if (before != kNone && textLength(before) == len &&
              std::equal(text_.begin() + static_cast<std::ptrdiff_t>(at), text_.end(),
                         text_.begin() + static_cast<std::ptrdiff_t>(textAt(before)))) {
            text_.resize(at);
            code = before;
          } else {
            code = textRef(at, len);
          }
          break;
        }
      }
    } else if (f.type == FieldType::Char || f.type == FieldType::Memo || f.type == FieldType::DateTime) {
      code = textRef(0, 0);  // a NULL text reads as the empty text
    } else if (f.type != FieldType::Numeric && f.type != FieldType::Date) {
      code = 0;  // NULL integers, logicals and reals read as 0
    }
    col.add(code, rows_);
  }
  // Counted after all columns are added, because until then rows_ is the index of the row being
  // built and rows_ - 1 the one before it.
  ++rows_;
}

// Rebuilds a field's value from its code, for instance 125 with 2 decimals as 1.25. Neither index
// is checked here; Cursor::value() tests the column and the end of the rows before it calls.
QVariant PackedRows::value(int row, int column) const {
  const FieldDef& f = fields_[column];
  const qint64 code = columns_[static_cast<size_t>(column)].at(row);
  switch (f.type) {
    case FieldType::Numeric:
      return code == kNone ? blankValue(f) : QVariant::fromValue(Decimal::fromScaled(code, f.decimals));
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(code);
    case FieldType::Logical: return code != 0;
    case FieldType::Double: {
      double d;
      std::memcpy(&d, &code, sizeof d);
      return d;
    }
    case FieldType::Date: return code == kNone ? QDate() : QDate::fromJulianDay(code);
    case FieldType::Char:
    case FieldType::Memo: {
      const qsizetype len = textLength(code);
      if (len == 0) return QString();
      // The characters are copied, so the value does not depend on the packed rows living on.
      return QString(reinterpret_cast<const QChar*>(text_.data() + textAt(code)), len);
    }
    case FieldType::DateTime: {
      const qsizetype len = textLength(code);
      return fromStorage(f, len == 0 ? QString() : QString::fromUtf16(text_.data() + textAt(code), len));
    }
  }
  return {};
}

// Builds the values of a whole row in field order, the layout Cursor::unpack() stores in its
// buffer.
QList<QVariant> PackedRows::rowValues(int row) const {
  QList<QVariant> out;
  out.reserve(fields_.size());
  for (int c = 0; c < static_cast<int>(fields_.size()); ++c) out.append(value(row, c));
  return out;
}

}  // namespace sp::db
