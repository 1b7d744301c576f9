#pragma once
#include <stdexcept>

namespace sp::db {

// A result that does not fit the 128-bit mantissa at its scale. Never a wrapped value:
// the caller tells the user (screens: "S 金額超過允許範圍,請重新輸入").
class DecimalOverflow : public std::overflow_error {
 public:
  DecimalOverflow() : std::overflow_error("decimal overflow") {}
};

}  // namespace sp::db
