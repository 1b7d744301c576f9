#pragma once
// Table and view definitions: what a table holds (fields, tags, keys) and what a
// view shows (columns, join, filter, order, parameters, write-back). The database
// builders fill the Registry with these; the engine creates tables and runs views
// from them, so no SQL schema text is written by hand per backend.
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace sp::db {

enum class FieldType {
  Char,      // C(n): text of n Big5 bytes, stored right-trimmed
  Numeric,   // N(w,d): exact decimal, rounded half away from zero to d decimals when stored
  Integer,   // I: 32-bit integer
  Date,      // D: date; the empty date sorts before every date
  DateTime,  // T: date and time
  Logical,   // L: true or false
  Memo,      // M: text of any length
  Double,    // B: floating number, for the few fields that are no money or quantity
};

struct FieldDef {
  QString name;
  FieldType type = FieldType::Char;
  int width = 0;     // C and N: width as written in the table's definition
  int decimals = 0;  // N: decimals
  bool nullable = false;

  // "C(10)", "N(14,4)", "N(1)", "D", "I", "M", "L", "T", "B"
  QString typeText() const;
  // Parses "field01 C(20) null", "amo N(6,0)", "rem M"; nullopt when unreadable.
  static std::optional<FieldDef> parse(const QString& definition);
};

// Field makers for the table definitions.
FieldDef C(const QString& name, int width);
FieldDef N(const QString& name, int width, int decimals = 0);
FieldDef I(const QString& name);
FieldDef D(const QString& name);
FieldDef T(const QString& name);
FieldDef L(const QString& name);
FieldDef M(const QString& name);
FieldDef B(const QString& name);

enum class TagKind { Regular, Primary, Candidate };

// One piece of a tag expression: a field, STR(field,w,d) or DTOS(field).
struct TagPart {
  enum Kind { Plain, Str, Dtos, Upper } kind = Plain;
  QString field;
  int width = 0;
  int decimals = 0;
};

struct TagDef {
  QString name;
  QString expression;  // as written: "tradeno+STR(pkno,5,0)"
  TagKind kind = TagKind::Regular;
  bool filterDeleted = false;  // keys ignore rows marked deleted (always true for primary/candidate)
  QList<TagPart> parts;        // parsed from expression
  bool unique() const { return kind != TagKind::Regular; }
  // Parses an expression of fields joined by "+", with STR(f,w,d), DTOS(f) and UPPER(f).
  static std::optional<QList<TagPart>> parseExpression(const QString& expression);
};

// An index that is no tag: reads the screens make by a key the table's tags do not serve. A Big5
// one serves reading in Big5 byte order of its fields and then stored order (on PostgreSQL an
// index over each text field's Big5 bytes and the row id; on SQLite the text columns sort in
// Big5 already). sqliteToo false: SQLite has a tag for it already.
//
// A piece index (pieces true) serves "contains" searches of one text field: it holds every piece of
// one and of two characters of each row's text, so that a search reads the rows holding the typed
// pieces instead of every row (on SQLite a table <table>_<name> kept in step by triggers, on
// PostgreSQL a GIN index over the pieces). See pieceCandidates() in pattern.h.
struct IndexDef {
  QString name;
  QStringList fields;
  bool big5 = false;
  bool sqliteToo = true;
  bool pieces = false;
};

struct TableDef;

// The codes of one field of a table's rows that no row of a master table holds (a customer's
// code no customer has), each with how many rows hold it: a side table <table>__strays_<field>
// (code c, count n) kept in step by triggers on both tables, made and filled with the table's
// indexes. The codes compare as the master's lookup does (Big5 order, trailing blanks ignored, on
// SQLite; the very text on PostgreSQL); a null code is no stray. Both tables are of one database.
struct StrayCodes {
  QString field;        // of the rows' table
  QString master;       // the master table
  QString masterField;  // its code
  QString table;        // the side table
};

// The key a tag gives one row, as its expression reads: text at the field's full width,
// STR(f,w,d) right-aligned in w characters and rounded half away from zero (w "*" when it does
// not fit), DTOS eight digits (eight blanks for the empty date), UPPER the text in capitals.
QString tagKey(const TableDef& table, const TagDef& tag, const std::function<QVariant(const QString& field)>& value);

struct TableDef {
  QString database;  // "ST", "TAX", "CK", "GA", "CS" or "TEMP"
  QString name;      // lower case
  QList<FieldDef> fields;
  QList<TagDef> tags;
  QList<IndexDef> indexes;  // beside the tags

  int fieldIndex(const QString& field) const;  // -1 when missing; case-insensitive
  const FieldDef* field(const QString& name) const;
  const TagDef* tag(const QString& name) const;

  // Orders a list reads a page at a time (hit lists, document search lists): each a few fields, text in
  // Big5 order, then stored order, served by its index <table>__<f1>_<f2>...
  QList<QStringList> pageOrders;
  TableDef& addPageOrder(const QStringList& fields);
  // Orders of a date as shown (the date field, then the number): where dates are shown month
  // or day first, an index <table>__<date>_md_<number> (or _dm_) over shownDateText, made for
  // the form in use (shownDates()) only.
  QList<QStringList> shownDateOrders;
  TableDef& addShownDateOrder(const QString& date, const QString& number);
  QList<StrayCodes> strayCodes;
  TableDef& addStrayCodes(const QString& field, const QString& master, const QString& masterField);
  const StrayCodes* strays(const QString& field) const;  // nullptr when the field has none
  // The indexes the page orders need, by name: on SQLite a text column collates in Big5 order and
  // the row id ends every index, so a tag of the same fields already serves.
  QList<std::pair<QString, QStringList>> pageOrderIndexes(bool sqlite) const;

  TableDef& add(const FieldDef& f) {
    fields.append(f);
    index_.reset();
    return *this;
  }
  // Adds a tag; the expression must parse (it names fields of this table).
  TableDef& addTag(const QString& name, const QString& expression, TagKind kind = TagKind::Regular,
                   bool filterDeleted = false);
  // A page order of one field (the search dialogs' hit lists).
  TableDef& addListOrder(const QString& field);
  // Adds an index that is no tag over fields joined by "+" (fields of this table).
  TableDef& addIndex(const QString& name, const QString& fields, bool big5 = false, bool sqliteToo = true);
  // Adds a piece index of one text field.
  TableDef& addPieceIndex(const QString& name, const QString& field);
  const IndexDef* pieceIndex(const QString& field) const;  // nullptr when the field has none

 private:
  // Lower-case field name -> position, built on first lookup. Definitions sit in the shared
  // registry and are read from every connection's thread, so the first build is guarded; a copy
  // starts unbuilt.
  class FieldIndex {
   public:
    FieldIndex() = default;
    FieldIndex(const FieldIndex&) {}
    FieldIndex& operator=(const FieldIndex&) {
      reset();
      return *this;
    }
    void reset() { built_.store(-1, std::memory_order_release); }
    int find(const QList<FieldDef>& fields, const QString& name) const;

   private:
    mutable std::mutex mutex_;
    mutable std::atomic<qsizetype> built_{-1};  // the field count the map was built for
    mutable QHash<QString, int> map_;
  };
  FieldIndex index_;
};

enum class ViewKind { Edit, Seek, Combo, FullEdit };  // _v, _sv, _cv, _uv

struct ViewColumn {
  QString name;   // output column name ("rgoodno_a" when a field is taken twice)
  QString table;  // source table (the base table or the joined table)
  QString field;  // source field
  bool key = false;
  bool updatable = false;
  std::optional<FieldDef> typeOverride;  // a column shown narrower than its field ("C(5)" on C(20))
};

struct ViewJoin {
  QString table;         // left outer join on a code
  QString localField;    // field of the base table
  QString foreignField;  // field of the joined table
};

// A view query. The filter is portable SQL over "table.field" names with
// parameters written ?name (?pkeyvalue, ?outp_v.tradeno, ?_xdtgmark) and these macros:
//   STARTS(a, b)    a begins with b (the shorter-operand equality; an empty b passes all)
//   FROMKEY(a, b)   a at or after b in Big5 byte order, shorter-operand rule
//   CONTAINS(a, b)  b occurs in a, case-sensitive
//   DATAGROUP(f)    the data-group filter on field f (?_xdtgmark, ?_xdtglist)
struct ViewDef {
  QString database = QStringLiteral("ST");
  QString name;  // lower case, with its suffix
  ViewKind kind = ViewKind::Edit;
  QString baseTable;
  std::optional<ViewJoin> join;
  QList<ViewColumn> columns;
  QString filter;
  QStringList order;  // "table.field" or column names, in sort order
  bool sendUpdates = true;
  // A parameter nobody supplies (its cursor is not open) gives no rows instead of an error:
  // for line views over a header cursor that no screen defines.
  bool noRowsWithoutParameters = false;
  QStringList updateTables;  // "st!outp"; documentation of the stored property
  // The fifteen stored view properties; all but sendUpdates and updateTables are the same for every view.
  int updateType = 1, whereType = 3, useMemoSize = 255, fetchSize = 100, maxRecords = -1, batchUpdateCount = 1;
  bool fetchMemo = true, prepared = false, compareMemo = true, fetchAsNeeded = false, shareConnection = false,
       allowSimultaneousFetch = false;
  QString comment;

  int columnIndex(const QString& column) const;
  QStringList parameters() const;  // the ?names of the filter, in order of first use
  QStringList keyColumns() const;
};

// Every view column of one table: every field, in table order.
QList<ViewColumn> allColumns(const TableDef& table, bool updatable, const QStringList& keys = {});

// The form dates are shown in, where a list sorts by their text: only a form that does not begin
// with the year orders otherwise than the calendar.
enum class ShownDates { Calendar, MonthFirst, DayFirst };
// The program's form (the frame sets it from its settings); shown-date indexes are made for it.
void setShownDates(ShownDates form);
ShownDates shownDates();
// The text of a stored date ("yyyy-mm-dd", or empty) as `form` shows it ("mm/dd/yyyy",
// "dd/mm/yyyy", empty), an SQL expression over `stored`; Calendar: `stored` itself.
QString shownDateText(const QString& stored, ShownDates form);
// The name suffix of a form's shown-date indexes ("md", "dm").
QString shownDatesTag(ShownDates form);

}  // namespace sp::db

// The registry of definitions has its own header; this one brings it.
#include "platform/db/registry.h"
