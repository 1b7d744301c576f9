#pragma once
// Where a receipt job goes (pos/rules/receipts.h): the report runtime's printer output, or a
// test's stand-in.
#include <QString>

#include "pos/rules/receipts.h"

namespace sp::pos {

// Where a job goes; print() runs on the printer's worker thread and returns the fault, empty
// when printed.
class ReceiptSink {
 public:
  virtual ~ReceiptSink() = default;
  virtual QString print(const ReceiptJob& job) = 0;
};

}  // namespace sp::pos
