#pragma once
// lookctmbrs, "客戶基本資料瀏覽": every customer in one read-only grid, sorted by one of six
// fields, a quick find by the nearest value of the sort field, and the chosen code handed
// back to the customer master. Only the sort column is marked, by colour; the current row
// is not.
#include "masters/sortablebrowse.h"

namespace sp::masters {

// "付款方式": "貨到" for paytype 1, else "月結"; payday as a whole number; "期票".
QString customerPayTerms(int paytype, int payday);

class CustomerBrowse : public SortableBrowse {
  Q_OBJECT
 public:
  CustomerBrowse(std::unique_ptr<db::Cursor> snapshot, forms::FormSet* caller);
  static BrowseSpec spec();

  // Opens the browse over every stored customer; the chosen code padded to 10, or `ctmno`
  // as it was when the browse was quit.
  static QString run(forms::FormSet* caller, const QString& ctmno);
};

// The picker lookctmbrs: the caller's cCtmno in, its value after the browse out.
void registerCustomerBrowse();

}  // namespace sp::masters
