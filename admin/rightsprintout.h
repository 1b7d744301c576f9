#pragma once
// The rights printout of one user: the user's names and contact data as report variables and
// a copy of the user's rights rows, every column in funno order, as the printed table, handed
// with the layout rpumark to xreport2. The password is never given to the report.
#include <QString>
#include <memory>

#include "forms/framework/screens/printpanel.h"
#include "frame/data/workspace.h"
#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/drivers.h"

namespace sp::admin {

class RightsPrintout {
 public:
  static constexpr char kLayout[] = "rpumark";
  static constexpr char kUsers[] = "psusermark_v";
  static constexpr char kRights[] = "psuseritem_v";

  std::unique_ptr<db::Cursor> rows;  // the rights rows, alias "pusermark_w"
  report::Variables variables;       // cLogno ... cRem, nTotpage
  QString error;                     // why the rows could not be read (logged, not shown)

  // The variables of a user row (its current row; blank texts at eof).
  static report::Variables userVariables(const db::Cursor& user);
  // A copy of the visible rows of a rights cursor with every column of the rights-row layout,
  // ordered by funno.
  static std::unique_ptr<db::Cursor> copyRights(db::Database& db, const db::Cursor& rights);

  // The user of `account` as the users form shows it: its open views when their current user is
  // that account, else the stored user and rights rows.
  static RightsPrintout prepare(db::Database& db, const frame::Workspace* usersForm, const QString& account);

  // One output of the print panel: xreport2(mode, rpumark, pages, export program).
  report::ReportResult run(const forms::PrintRun& run, QWidget* parent);
  // The same report into a file (text, PDF ...).
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
};

}  // namespace sp::admin
