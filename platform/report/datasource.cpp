#include "platform/report/datasource.h"

#include "platform/text/big5.h"

namespace sp::report {

int DataSource::columnIndex(const QString& name) const {
  for (int i = 0; i < columnCount(); ++i)
    if (column(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList DataSource::columnNames() const {
  QStringList names;
  for (int i = 0; i < columnCount(); ++i) names << column(i).name;
  return names;
}

MemoryDataSource::MemoryDataSource(QList<Column> columns) {
  for (const Column& c : columns) addColumn(c);
}

void MemoryDataSource::addColumn(const Column& c) {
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

Relation::Relation(QString alias, const DataSource* target, QString mainKeyColumn, QString targetKeyColumn)
    : alias_(std::move(alias)), target_(target), mainKey_(std::move(mainKeyColumn)) {
  if (target_) targetKeyIndex_ = target_->columnIndex(targetKeyColumn);
}

int Relation::find(const QVariant& key) const {
  if (!valid()) return -1;
  if (!indexed_) {
    for (int r = target_->rowCount() - 1; r >= 0; --r)  // the first row of a key wins
      index_.insert(sp::text::rtrim(toText(target_->value(r, targetKeyIndex_), DateStyle::Iso)), r);
    indexed_ = true;
  }
  return index_.value(sp::text::rtrim(toText(key, DateStyle::Iso)), -1);
}

QVariant blankValue(ColumnType type) {
  switch (type) {
    case ColumnType::Number: return number(Decimal());
    case ColumnType::Date: return QVariant(QDate());
    case ColumnType::DateTime: return QVariant(QDateTime());
    case ColumnType::Logical: return QVariant(false);
    default: return QVariant(QString());
  }
}

}  // namespace sp::report
