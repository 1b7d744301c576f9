#pragma once
// The lists that hand a cash receipt's number back: the pick list seekcashin ("收款沖帳查詢")
// of the number fields, the search result list lookcashin ("收款沖帳瀏覽視窗") and the browse
// of every receipt lookcashibrs ("應收沖帳資料瀏覽") with its sort choice and quick find.
#include "forms/framework/seekwindow.h"
#include "masters/sortablebrowse.h"

namespace sp::forms {
class PagedQuery;
class SortedPages;
}  // namespace sp::forms

namespace sp::receivables {

forms::SeekList seekCashinList();

// lookcashin over the opener's current cursor (the search result). A pick sets the opener's
// cCashino to the row's number; quit leaves it.
class ReceiptHitList : public forms::FormSet {
  Q_OBJECT
 public:
  explicit ReceiptHitList(forms::FormSet* opener);
  forms::PickGrid* grid() const { return grid_; }
  // Opens modally; answers the opener's cCashino afterwards. With `pages`, the opener's cursor
  // holds the pages read so far and the list reads on from them as it scrolls.
  static QString run(forms::FormSet* opener, forms::PagedQuery* pages = nullptr);

 private:
  void pick();
  forms::FormSet* opener_;
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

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
