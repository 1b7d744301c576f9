#pragma once
// The colour-and-size statement: a customer's month lines spread over up to eight size columns
// keyed by the third segment of the goods code, one row per document and item-and-colour.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/db/cursor.h"

namespace sp::frame {
struct Globals;
}

namespace sp::receivables {

// The size slots of the settings: eight codes and the names shown for them.
struct SizeTable {
  std::array<QString, 8> codes, names;
  static SizeTable fromSettings(const frame::Globals& g);
  // getsize: the name of the first slot whose code is `code` (trailing blanks ignored), else empty.
  QString name(const QString& code) const;
};

struct GoodsCodeParts {
  QString itemno, size, color, citemno;
};
// Splits a goods code at its first and second "-": item, second segment, third segment.
GoodsCodeParts splitGoodsCode(const QString& goodno);

struct ColourStatement {
  std::unique_ptr<db::Cursor> rows;  // the totalled work table
  std::array<QString, 8> columns;    // the column codes, in ascending order; unfilled ones blank
};

// The work table's fields, in order.
QList<db::FieldDef> colourStatementFields();

// Builds the table from the statement's detail (sales lines, then return lines).
ColourStatement buildColourStatement(db::Cursor& detail);

}  // namespace sp::receivables
