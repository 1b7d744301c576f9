#pragma once
// The data-check panel chkall ("資料檢核處理") of 系統維護, and the receivable re-check window
// chkcashin ("客戶應收沖帳檢核", hook chkqty) it opens: two number ranges and OK, which rebuilds
// the settled amounts of the sales documents and the marks of the returns in the ranges.
#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formset.h"

namespace sp::receivables {

// chkall and chkcashin as screens, and the return pick list seekoutback when none is registered.
void registerDataCheck();

// The pieces its classes share.
namespace checkparts {
void noCloseBox(QWidget* w);
}  // namespace checkparts

}  // namespace sp::receivables
