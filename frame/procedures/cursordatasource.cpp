#include "frame/procedures/cursordatasource.h"

namespace sp::frame {

namespace {

report::ColumnType columnType(db::FieldType t) {
  switch (t) {
    case db::FieldType::Numeric:
    case db::FieldType::Integer:
    case db::FieldType::Double: return report::ColumnType::Number;
    case db::FieldType::Date: return report::ColumnType::Date;
    case db::FieldType::DateTime: return report::ColumnType::DateTime;
    case db::FieldType::Logical: return report::ColumnType::Logical;
    case db::FieldType::Memo: return report::ColumnType::Memo;
    case db::FieldType::Char: return report::ColumnType::Text;
  }
  return report::ColumnType::Text;
}

}  // namespace

CursorDataSource::CursorDataSource(const db::Cursor& cursor) {
  for (const db::CursorColumn& c : cursor.columns())
    columns_.append({c.name, columnType(c.type.type), c.type.width, c.type.decimals});
  if (cursor.packedRows()) {
    packed_ = cursor.packedRows();
    return;
  }
  // The cursor's own position is left alone: walk a copy of its visible rows by position.
  auto& cur = const_cast<db::Cursor&>(cursor);
  const int keep = cur.recno();
  // The rows' values are shared with the cursor, not copied: a snapshot all the same, as a
  // change to the cursor afterwards copies its own row first.
  for (bool ok = cur.first(); ok; ok = cur.next()) rows_.push_back(cur.rowValues());
  if (keep > 0) cur.goRecno(keep);
  else cur.last(), cur.next();
}

QVariant CursorDataSource::value(int row, int column) const {
  if (row < 0 || row >= rowCount()) return {};
  if (packed_) return column >= 0 && column < packed_->columnCount() ? packed_->value(row, column) : QVariant();
  return rows_[row].value(column);
}

}  // namespace sp::frame
