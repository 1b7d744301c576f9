#pragma once
// The receivable re-check: over ranges of sales document and return numbers, the settled
// amounts of every document are rebuilt from the receipt lines stored for it (moneypay,
// discount, and from them unpay and clsmark as a write-off leaves them) and every return is
// set off exactly when a stored receipt line ticks it. Reading and writing happen in one write
// transaction that holds the documents and returns against other writers, so a receipt or a
// checkout saved meanwhile waits for the run and then posts onto the rebuilt values.
#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace sp::db {
class Database;
}

namespace sp::receivables {

struct RecheckRanges {
  QString salesFrom, salesTo;      // sales document numbers; a blank end is open
  QString returnsFrom, returnsTo;  // sales return numbers
};

struct RecheckResult {
  bool ok = false;
  QString code;                             // "11": documents written, returns written ("0" for a part that failed)
  QString error;                            // the engine's error, for the log
  db::Failure failure = db::Failure::None;  // why it failed, told beside the message
  db::Backend backend = db::Backend::SQLite;
  // "S存檔完畢!" or "S存檔不成功!請重存!(" + code + ")", with the reason of the failure.
  QString message() const;
};

// The status line of each number as it is checked (shown without waiting).
using RecheckStatus = std::function<void(const QString& line)>;

RecheckResult recheckReceivables(db::Database& db, const RecheckRanges& ranges, const RecheckStatus& status = {});

}  // namespace sp::receivables
