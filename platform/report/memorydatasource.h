#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/report/datasource.h"

namespace sp::report {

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

}  // namespace sp::report
