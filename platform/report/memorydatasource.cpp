/*
 * Keeps a table as rows of variants and finds columns by name without regard to case; columns and
 * rows may be added in any order, as both steps fill gaps with nulls.
 */
#include "platform/report/memorydatasource.h"

namespace sp::report {

MemoryDataSource::MemoryDataSource(QList<Column> columns) {
  for (const Column& c : columns) addColumn(c);
}

void MemoryDataSource::addColumn(const Column& c) {
  // Runs before the append, while size() is still the new column's index. A repeated name then
  // finds the later column.
  byName_.insert(c.name.toLower(), columns_.size());
  columns_.append(c);
  for (QVariantList& r : rows_) r.append(QVariant());
}

void MemoryDataSource::addRow(const QVariantList& values) {
  QVariantList r = values;
  while (r.size() < columns_.size()) r.append(QVariant());
  rows_.push_back(r);
}

void MemoryDataSource::setValue(int row, int column, const QVariant& v) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size()) return;
  rows_[row][column] = v;
}

QVariant MemoryDataSource::value(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size()) return {};
  return rows_[row].at(column);
}

int MemoryDataSource::columnIndex(const QString& name) const { return byName_.value(name.toLower(), -1); }

}  // namespace sp::report
