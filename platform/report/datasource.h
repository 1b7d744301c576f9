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

// The blank value a column of the given type shows when its related row is missing.
QVariant blankValue(ColumnType type);

}  // namespace sp::report

// The memory source and the relation have their own headers; this one brings them.
#include "platform/report/memorydatasource.h"
#include "platform/report/relation.h"
