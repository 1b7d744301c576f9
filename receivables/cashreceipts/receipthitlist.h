#pragma once
#include "forms/framework/search/seekwindow.h"
#include "masters/sortablebrowse.h"
#include "receivables/cashreceipts/lookcashin.h"

namespace sp::forms {
class PagedQuery;
class SortedPages;
}  // namespace sp::forms

namespace sp::receivables {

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

}  // namespace sp::receivables
