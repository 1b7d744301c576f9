#pragma once
#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/report/datasource.h"

namespace sp::frame {

// The rows of a cursor as a report source, in the cursor's order (a snapshot taken when made).
// Packed rows are read where they are, each value made as the report reads it.
class CursorDataSource : public report::DataSource {
 public:
  explicit CursorDataSource(const db::Cursor& cursor);
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  report::Column column(int index) const override { return columns_.value(index); }
  int rowCount() const override { return packed_ ? packed_->rowCount() : static_cast<int>(rows_.size()); }
  QVariant value(int row, int column) const override;

 private:
  QList<report::Column> columns_;
  std::vector<QVariantList> rows_;
  std::shared_ptr<const db::PackedRows> packed_;
};

}  // namespace sp::frame
