#pragma once
// Finding a cash receipt: the rules behind the search dialog and the browse list, and the
// registration of the receipt windows (the pick list seekcashin, the search dialog cashinsfmt,
// its result list lookcashin, the browse lookcashibrs, the print pcashi with its adjust
// windows, the data-check panel chkall and the receivable re-check chkcashin).
//
// The search and browse windows answer through the opener's ten-character cCashino: a
// receipt number, ten blanks when nothing was chosen, or "NOSHOW" and four blanks when the
// search was abandoned.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/db/cursor.h"

namespace sp::forms {
class FormSet;
class PagedQuery;
class SortedPages;
}  // namespace sp::forms

namespace sp::receivables {

inline constexpr int kCashinoWidth = 10;
QString cashinoText(const QString& typed);  // padded or cut to ten
QString abandonedAnswer();                  // "NOSHOW    "
bool isAbandoned(const QString& cCashino);  // begins with "NOSHOW"

// The search of cashinsfmt: receipts dated from..to (both included) whose customer is on file,
// only those of `ctmno` when it is not blank; cashino, datadate, ctmno, ctmname, totpay, by
// date, then number.
std::unique_ptr<db::Cursor> searchReceipts(db::Database& db, const QDate& from, const QDate& to, const QString& ctmno,
                                           QString* error = nullptr);
// The same list read a page at a time (in the page order of cashin).
std::unique_ptr<forms::PagedQuery> receiptSearchPages(db::Database& db, const QDate& from, const QDate& to,
                                                      const QString& ctmno, QString* error = nullptr);

// The list the browse window shows: every receipt with every field of cashin and the names
// ctmname, casename, deptname and salesname by their codes (empty when the code is missing).
std::unique_ptr<db::Cursor> receiptBrowseList(db::Database& db, QString* error = nullptr);
// The same list with the date as shown (`datetext`) read a page at a time, in the order of each of
// the browse's sorts, the names looked up for the rows of each page.
std::unique_ptr<forms::SortedPages> receiptBrowsePages(db::Database& db, QString* error = nullptr);

// The answer of a window to its opener: cCashino set on the opener.
void setCashino(forms::FormSet* opener, const QString& value);
QString cashinoOf(const forms::FormSet* opener);

void registerCashSearch();

}  // namespace sp::receivables
