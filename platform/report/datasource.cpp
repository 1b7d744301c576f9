/*
 * Default lookups for any row source, built on its virtual columnCount and column, plus the typed
 * blank shown when a related row is missing.
 */
#include "platform/report/datasource.h"

namespace sp::report {

int DataSource::columnIndex(const QString& name) const {
  // The first match wins when two names differ only in case.
  for (int i = 0; i < columnCount(); ++i)
    if (column(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList DataSource::columnNames() const {
  QStringList names;
  for (int i = 0; i < columnCount(); ++i) names << column(i).name;
  return names;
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
