#pragma once
#include <QtGlobal>
#include <vector>

namespace sp::db {

// One row of a query as it streams (Database::selectEach), each column as stored: read in place,
// without a value being made of it.
class StoredRow {
 public:
  enum class Kind { Null, Integer, Real, Text };
  virtual ~StoredRow() = default;
  virtual int columnCount() const = 0;
  virtual Kind kind(int column) const = 0;
  virtual qint64 integer(int column) const = 0;  // of an integer (a real is rounded)
  virtual double real(int column) const = 0;
  // Appends the text of the column (any kind, as the engine spells it) as UTF-16; its length.
  virtual qsizetype appendText(int column, std::vector<char16_t>& out) const = 0;
  // The column's text as the engine keeps it in UTF-8, read in place (valid until the next row;
  // null for NULL); false where the engine has none to hand, and appendText gives it.
  virtual bool utf8(int /*column*/, const unsigned char** /*text*/, int* /*bytes*/) const { return false; }
};

}  // namespace sp::db
