#pragma once
#include <QList>
#include <QVariant>
#include <vector>

#include "platform/db/schema.h"

namespace sp::db {

class StoredRow;

// The rows of a query kept as they are stored, column by column: numbers as their counts, dates
// as day numbers, texts in one buffer of the whole table, and a column that holds one value in
// every row so far as that value once. A value is made only when it is read, as a table of these
// fields filled by the same query would give it back. A report of a million bills keeps its rows in a fraction of what
// a cursor's rows take, and reads only the columns its layout prints. Never changed once filled.
class PackedRows {
 public:
  explicit PackedRows(QList<FieldDef> fields);
  ~PackedRows();
  // Adds a row of a select (its columns by position), each value cut and typed to its field.
  void add(const StoredRow& row);
  int rowCount() const { return rows_; }
  int columnCount() const { return static_cast<int>(fields_.size()); }
  const QList<FieldDef>& fields() const { return fields_; }
  QVariant value(int row, int column) const;
  QList<QVariant> rowValues(int row) const;

 private:
  // One code a row (a count, a day, a text's place and length ...); none at all while every row
  // so far holds `same`.
  struct Column {
    std::vector<qint64> codes;
    qint64 same = 0;
    void add(qint64 code, int row);
    qint64 at(int row) const { return codes.empty() ? same : codes[static_cast<size_t>(row)]; }
  };
  QList<FieldDef> fields_;
  std::vector<Column> columns_;
  std::vector<char16_t> text_;  // every text, one after another
  int rows_ = 0;
};

}  // namespace sp::db
