#pragma once
// The sales slip rpoutfmtpos of a stored bill: its lines padded to whole pages of ten (a
// "***以下空白***" row, then blank rows), related to goods by goodno, and the named values the
// layout reads. Printed without asking for a page range.
#include <QString>
#include <memory>

#include "platform/db/cursor.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"
#include "pos/rules/printoutcome.h"

class QWidget;

namespace sp::db {
class Database;
}

namespace sp::pos {

inline constexpr char kSlipLayout[] = "rpoutfmtpos";
inline constexpr char kSlipBlankMark[] = "***以下空白***";
inline constexpr int kSlipPageLines = 10;

struct SalesSlip {
  std::unique_ptr<db::Cursor> lines;  // the bill's lines with the padding
  std::unique_ptr<db::Cursor> goods;  // the goods the lines name
  report::Variables values;           // cTradeno ... nTotpquan1; nTotpage counted at the print
  QString error;                      // the bill was not found or a table did not open
};

SalesSlip gatherSalesSlip(db::Database& db, const QString& tradeno);

// Counts its pages into nTotpage and prints every page to the layout's printer; a failure
// (no such bill, no layout, no printer) is returned; the report output shows its own, the
// rest is the notice.
PrintOutcome printSalesSlip(db::Database& db, const QString& tradeno, QWidget* parent = nullptr);

}  // namespace sp::pos
