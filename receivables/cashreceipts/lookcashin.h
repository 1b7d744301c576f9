#pragma once
// The lists that hand a cash receipt's number back: the pick list seekcashin ("收款沖帳查詢")
// of the number fields, the search result list lookcashin ("收款沖帳瀏覽視窗") and the browse
// of every receipt lookcashibrs ("應收沖帳資料瀏覽") with its sort choice and quick find.
#include "forms/framework/search/seekwindow.h"
#include "masters/sortablebrowse.h"

namespace sp::forms {
class PagedQuery;
class SortedPages;
}  // namespace sp::forms

namespace sp::receivables {

forms::SeekList seekCashinList();

// The pieces its classes share.
namespace receiptlist {
// totpay in the amount picture.
forms::GridColumn amountColumn(const char* header);
}  // namespace receiptlist

}  // namespace sp::receivables
