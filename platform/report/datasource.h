#pragma once
// The rows a report runs over. A report reads its source front to back, in the
// order the source gives; rows the source hides (deleted rows) are simply not offered.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/report/value.h"

namespace sp::report {

enum class ColumnType { Text, Number, Date, DateTime, Logical, Memo };

struct Column {
  QString name;
  ColumnType type = ColumnType::Text;
  int width = 0;     // characters (bytes) of a text column, digits of a number; 0 when unknown
  int decimals = 0;  // decimals of a number column
};

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual int columnCount() const = 0;
  virtual Column column(int index) const = 0;
  virtual int rowCount() const = 0;
  // Numbers come as sp::db::Decimal (ints and doubles are accepted and converted by the reader).
  virtual QVariant value(int row, int column) const = 0;

  // Case-insensitive, as field names of the tables are; -1 when absent.
  virtual int columnIndex(const QString& name) const;
  QStringList columnNames() const;
};

// Rows held in memory: tests, prepared tables built in code, the chart-data table.
class MemoryDataSource : public DataSource {
 public:
  MemoryDataSource() = default;
  explicit MemoryDataSource(QList<Column> columns);

  void addColumn(const Column& c);
  void addRow(const QVariantList& values);  // missing trailing values are null
  void setValue(int row, int column, const QVariant& v);
  void clearRows() { rows_.clear(); }

  int columnCount() const override { return columns_.size(); }
  Column column(int index) const override { return columns_.value(index); }
  int rowCount() const override { return static_cast<int>(rows_.size()); }
  QVariant value(int row, int column) const override;
  int columnIndex(const QString& name) const override;

 private:
  QList<Column> columns_;
  QHash<QString, int> byName_;
  std::vector<QVariantList> rows_;
};

// A second source reached from the main row by a key column, like goods by goodno.
// Keys compare with trailing blanks removed, as fixed-width codes do.
class Relation {
 public:
  Relation(QString alias, const DataSource* target, QString mainKeyColumn, QString targetKeyColumn);
  const QString& alias() const { return alias_; }
  const DataSource* target() const { return target_; }
  const QString& mainKeyColumn() const { return mainKey_; }
  // Row of the target for the key, or -1 when nothing matches (then its fields read as blanks).
  int find(const QVariant& key) const;
  bool valid() const { return target_ && targetKeyIndex_ >= 0; }

 private:
  QString alias_;
  const DataSource* target_ = nullptr;
  QString mainKey_;
  int targetKeyIndex_ = -1;
  mutable bool indexed_ = false;
  mutable QHash<QString, int> index_;
};

// The blank value a column of the given type shows when its related row is missing.
QVariant blankValue(ColumnType type);

}  // namespace sp::report
