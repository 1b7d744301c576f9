#pragma once
// A cursor holds the rows of a view, a table or a query in memory, with a snapshot of the
// values fetched and a state per row, so that a screen edits freely and writes back once.
// Writing finds each row by its hidden row id; an unforced write also requires the key and
// every changed column to still hold the fetched values, so a change made meanwhile by
// another workstation is never overwritten silently.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/decimal.h"
#include "platform/db/packedrows.h"
#include "platform/db/schema.h"

namespace sp::db {

class Database;
class StoredRow;

// Supplies view parameters by name: "pkeyvalue", "outp_v.tradeno", "_xdtgmark".
using ParamSource = std::function<std::optional<QVariant>(const QString& name)>;

enum class Buffering { Row, Table };
enum class RowState { Unchanged, Modified, Appended, Deleted };

struct CursorColumn {
  QString name;
  FieldDef type;  // the column's type (the field's, or the view's override)
  QString table;  // source table, empty for computed columns
  QString field;  // source field
  bool key = false;
  bool updatable = false;
};

class Cursor {
 public:
  // Opens a view of the registry; its parameters are read from params at every requery.
  static std::unique_ptr<Cursor> openView(Database& db, const ViewDef& view, ParamSource params, Buffering buffering,
                                          QString* error);
  // Opens a view with no rows, ready for new ones: a screen that only adds (the ordering screen's
  // bills) never reads every stored row, also not at a requery.
  static std::unique_ptr<Cursor> openViewEmpty(Database& db, const ViewDef& view, ParamSource params,
                                               Buffering buffering, QString* error);
  // Opens a table: every field, every row (or those of `where`, bound to `binds`), in `order` or stored order.
  static std::unique_ptr<Cursor> openTable(Database& db, const QString& table, Buffering buffering, QString* error,
                                           const QString& where = {}, const QVariantList& binds = {},
                                           const QStringList& order = {});
  // Opens the rows of a table whose keyField equals key (cut and typed to the field), in stored order.
  static std::unique_ptr<Cursor> openByKey(Database& db, const QString& table, const QString& keyField,
                                           const QVariant& key, QString* error, Buffering buffering = Buffering::Row);
  // A read-only cursor over any SELECT; columns typed by `columns` (by position).
  static std::unique_ptr<Cursor> fromQuery(Database& db, const QString& sql, const QVariantList& binds,
                                           const QList<FieldDef>& columns, QString* error);
  // A cursor of its own, with no table behind it.
  static std::unique_ptr<Cursor> inMemory(const QList<FieldDef>& columns);
  // A read-only cursor over packed rows, which it shares: a change to the cursor (a value set,
  // a row added, an order) makes its rows its own first, and the packed rows stay as they are.
  static std::unique_ptr<Cursor> overPacked(std::shared_ptr<const PackedRows> rows);

  ~Cursor();

  QString alias() const { return alias_; }
  void setAlias(const QString& a) { alias_ = a; }
  const ViewDef* view() const { return view_.get(); }
  bool writable() const;
  Buffering buffering() const { return buffering_; }
  void setBuffering(Buffering b) { buffering_ = b; }

  int columnCount() const { return static_cast<int>(columns_.size()); }
  int columnIndex(const QString& name) const;
  const CursorColumn& column(int i) const { return columns_[i]; }
  const QList<CursorColumn>& columns() const { return columns_; }
  QList<FieldDef> fieldDefs() const;

  // Navigation over the rows not deleted. Positions are 0-based; -1 is past either end.
  int count() const;
  bool isEmpty() const { return count() == 0; }
  int position() const;  // 0-based among visible rows, -1 at eof
  bool eof() const { return cur_ < 0 || cur_ >= rowsSize(); }
  bool first();
  bool last();
  bool next();  // false and eof past the last row
  bool prev();
  bool go(int position);
  // Record number, stable while rows are deleted: the row's place in the buffer (1-based), 0 at eof.
  int recno() const { return eof() ? 0 : cur_ + 1; }
  bool goRecno(int recno);

  // Values of the current row (blank of the column's type at eof).
  QVariant value(int column) const;
  QVariant value(const QString& column) const;
  QString text(const QString& column) const;
  Decimal num(const QString& column) const;
  qlonglong integer(const QString& column) const;
  QDate date(const QString& column) const;
  bool flag(const QString& column) const;
  // Every value of the current row, in column order (shared with the buffer, not copied); empty at eof.
  QList<QVariant> rowValues() const;
  // The value as fetched, before this cursor's changes.
  QVariant oldValue(const QString& column) const;
  // Sets a column of the current row, cut and rounded to its type. false at eof or for an unknown column.
  bool setValue(const QString& column, const QVariant& v);
  bool setValue(int column, const QVariant& v);
  bool setValue(const QString& column, const Decimal& v) { return setValue(column, QVariant::fromValue(v)); }
  bool setValue(const QString& column, const char* v) { return setValue(column, QVariant(QString::fromUtf8(v))); }
  bool setValue(const QString& column, int v) { return setValue(column, QVariant(v)); }

  // How a row of another cursor fills this one: for each column of `from`, the column of the same
  // name here (-1: none), and whether `from` already keeps its values cut to that column (same
  // type, no wider, no more decimals), so that they are taken as they stand.
  struct FillMap {
    QList<int> to;
    QList<bool> asIs;
  };
  FillMap fillMapFrom(const Cursor& from) const;
  // Sets the current row's columns from a row of that cursor (its rowValues()), cut as setValue cuts.
  void fillFrom(const QList<QVariant>& values, const FillMap& map);

  void append();  // a new row of blanks, made current
  bool remove();  // marks the current row deleted; a deleted appended row is never written
  RowState state() const;
  RowState stateAt(int recno) const;
  bool hasChanges() const;
  void revert();  // the current row back to its fetched values (an appended row goes)
  void revertAll();

  // Re-runs the query (views read their parameters again); buffered changes are discarded.
  bool requery(QString* error = nullptr);

  // Order of the rows, by columns (text in Big5 byte order, blanks ignored at the end); stable.
  void setOrder(const QStringList& columns);
  QStringList order() const { return order_; }
  // Seek on the order columns: exact (equal values; fewer values than columns compare a prefix)
  // or soft (first row at or after the values). Leaves the cursor on the row found, else at eof.
  bool seek(const QVariantList& values, bool soft = false);
  // First row from the current one (or from the top) for which pred holds.
  bool locate(const std::function<bool(const Cursor&)>& pred, bool fromTop = true);
  // Replaces every visible row where pred holds: setValue(column, f(cursor)).
  void replaceAll(const QString& column, const std::function<QVariant(const Cursor&)>& f,
                  const std::function<bool(const Cursor&)>& pred = {});

  // Writes the buffered changes (every row, or the current row only) in the open transaction of db.
  // The buffer is kept as it is until accept() (after commit) or revertAll() (after rollback).
  bool write(bool forced, bool allRows, QString* error = nullptr);
  void accept();
  // Writes and commits in a transaction of its own; on failure rolls back and reverts.
  bool save(bool forced = false, QString* error = nullptr);

  // Total by key: one row per distinct key (in order of first appearance), the sum columns added up,
  // the other columns taken from the group's first row.
  std::unique_ptr<Cursor> totalByKey(const QStringList& keys, const QStringList& sums) const;

  Database* database() const { return db_; }
  // The packed rows the cursor still reads from; null once its rows are its own.
  const std::shared_ptr<const PackedRows>& packedRows() const { return packed_; }

 private:
  struct Row {
    QList<QVariant> values;
    QList<QVariant> fetched;
    qlonglong rowid = 0;
    qlonglong pendingRowid = 0;
    RowState state = RowState::Unchanged;
  };
  Cursor() = default;
  bool load(QString* error);
  bool writeRow(Row& r, bool forced, QString* error);
  QString baseTable() const;
  int visibleIndexOf(int rowIdx) const;
  void sortRows();
  int rowsSize() const { return packed_ ? packed_->rowCount() : static_cast<int>(rows_.size()); }
  bool deletedAt(int i) const { return !packed_ && rows_[i].state == RowState::Deleted; }
  // The packed rows made into rows of the cursor's own, before anything reads rows_ or changes them.
  void unpack() const;

  Database* db_ = nullptr;
  QString alias_;
  std::unique_ptr<ViewDef> view_;  // the query this cursor runs (a table open is a view over it)
  ParamSource params_;
  QString sql_;  // fromQuery
  QVariantList binds_;
  bool readOnly_ = false;
  bool noData_ = false;  // opened empty: every requery stays empty
  Buffering buffering_ = Buffering::Row;
  QList<CursorColumn> columns_;
  // Column by lower-case name, made at the first lookup: screens and saves look columns up by
  // name many times a row. The columns never change after the open.
  mutable QHash<QString, int> byName_;
  // The columns of the cursor last filled from and their map (fillMapFrom).
  mutable QList<CursorColumn> fillFromColumns_;
  mutable FillMap fillMap_;
  // Filled from packed_ at the first call that needs rows of its own (unpack()).
  mutable QList<Row> rows_;
  mutable std::shared_ptr<const PackedRows> packed_;
  int cur_ = -1;
  QStringList order_;
  QList<int> insertMap_;  // for each field of the base table, the column that fills it (-1: blank)
  QString insertSql_;
  QList<QVariant> blankRow_;
  const TableDef* base_ = nullptr;  // the written table, found at the first write
  QString baseQualified_;
};

// Translates a view filter of the mini-language into SQL for db, appending the bound parameter values.
// Returns false with an error naming a parameter that params does not supply.
bool translateFilter(const Database& db, const ViewDef& view, const ParamSource& params, QString* sql,
                     QVariantList* binds, QString* error);

}  // namespace sp::db
