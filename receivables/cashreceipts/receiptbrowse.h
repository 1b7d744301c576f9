#pragma once
#include "forms/framework/search/seekwindow.h"
#include "masters/sortablebrowse.h"
#include "receivables/cashreceipts/lookcashin.h"

namespace sp::forms {
class PagedQuery;
class SortedPages;
}  // namespace sp::forms

namespace sp::receivables {

// lookcashibrs over a list of every receipt (receiptBrowseList's columns). Sorting by the date
// follows the date's displayed text, which the list carries as `datetext`.
class ReceiptBrowse : public masters::SortableBrowse {
  Q_OBJECT
 public:
  ReceiptBrowse(std::unique_ptr<db::Cursor> list, forms::FormSet* opener);
  // Over every receipt, read a page at a time (receiptBrowsePages).
  ReceiptBrowse(std::unique_ptr<forms::SortedPages> pages, forms::FormSet* opener);
  static masters::BrowseSpec spec();
  // The browse rows: the list's columns and the date as shown.
  static std::unique_ptr<db::Cursor> rowsOf(const db::Cursor& list);
  // Opens modally over the opener's cursor named by its cTfileBrs (else every receipt, a page at a time);
  // a pick sets the opener's cCashino, quit leaves it. Answers cCashino afterwards.
  static QString run(forms::FormSet* opener);

 private:
  // pages by reference: the rows are made from it before it moves.
  ReceiptBrowse(std::unique_ptr<db::Cursor> list, std::unique_ptr<forms::SortedPages>&& pages, forms::FormSet* opener);
  forms::FormSet* opener_;
};

}  // namespace sp::receivables
