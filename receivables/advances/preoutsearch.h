#pragma once
// The search and browse windows of the advance receipt form: the receipt search preoutsfmt with
// its hit list lookpreout, the browse list lookpreoutbrs, and the customer order search salcsfmt
// with its hit list looksalc. Answers go through the caller's ten-character variables cCashino and
// cSalcno: a number, ten blanks when nothing was chosen, "NOSHOW" and four blanks when the search
// was abandoned. Typed criteria are bound as values, never pasted into the query.
#include <QDate>
#include <QString>
#include <memory>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db
namespace sp::forms {
class FormSet;
class PagedQuery;
class SortedPages;
struct HitListDef;
}  // namespace sp::forms

namespace sp::masters {
class BrowseWindow;
}  // namespace sp::masters

namespace sp::receivables {

// The criteria of the receipt search once OK was pressed.
struct ReceiptCriteria {
  QDate from, to;
  QString salcno;  // when not blank the customer is not asked for
  QString ctmno;
};
// The receipts that fit, every field of preout with the customer's ctmname and attention (empty
// for a customer not on file), in number order.
std::unique_ptr<db::Cursor> findReceipts(db::Database& db, const ReceiptCriteria& c, QString* error = nullptr);
// The same list read a page at a time (in the page order of preout).
std::unique_ptr<forms::PagedQuery> receiptPages(db::Database& db, const ReceiptCriteria& c, QString* error = nullptr);
// Every receipt, as the browse list shows them.
std::unique_ptr<db::Cursor> allReceipts(db::Database& db, QString* error = nullptr);
// The same list read a page at a time, in the order of each of the fields `sorts` (then the
// number); dates in their shown text's order when `shownDates`, else in the calendar's.
std::unique_ptr<forms::SortedPages> receiptBrowsePages(db::Database& db, const QStringList& sorts, bool shownDates,
                                                       QString* error = nullptr);

struct OrderCriteria {
  QDate from, to;
  QString ctmno;
  QString ctmpo;  // the customer's own order number: its first ten characters
};
// The orders that fit, with the customer's name; orders of customers not on file are left out;
// in date order. The data-group filter applies when it is on.
std::unique_ptr<db::Cursor> findOrders(db::Database& db, const OrderCriteria& c, QString* error = nullptr);
// The same list read a page at a time (in the page order of salc).
std::unique_ptr<forms::PagedQuery> orderPages(db::Database& db, const OrderCriteria& c, QString* error = nullptr);

// The hit lists over those lists: lookpreout ("預收款單據流覽") and looksalc ("客戶訂單瀏覽").
forms::HitListDef lookpreout();
forms::HitListDef looksalc();

// Declares cCashino and cSalcno on a form that opens these windows.
void declareSearchVariables(forms::FormSet* caller);
// Open the windows modally and answer the caller's variable as it stands afterwards.
QString searchReceipt(forms::FormSet* caller);
QString browseReceipts(forms::FormSet* caller);
// The browse window over every receipt, read a page at a time: lookpreoutbrs, or with `seek` the
// receipt-number pick window seekpreout. Null when the tables are not there.
std::unique_ptr<masters::BrowseWindow> receiptBrowser(forms::FormSet* caller, bool seek);
QString searchOrder(forms::FormSet* caller);

void registerPreoutSearches();

}  // namespace sp::receivables
