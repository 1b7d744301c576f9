/*
 * Describes the pick list seekcashin as data for the seek window and supplies the amount column
 * that other receipt lists reuse.
 */
#include "receivables/cashreceipts/lookcashin.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/controls/support.h"
#include "forms/framework/search/pagedquery.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/cashreceipts/cashsearch.h"

namespace sp::receivables {

using namespace receiptlist;

namespace {

using sp::text::F;
using sp::text::U;

}  // namespace

namespace receiptlist {
// Width and number format are fixed here, so totpay looks alike in the pick list and the browse;
// only the heading varies.
forms::GridColumn amountColumn(const char* header) {
  return forms::GridColumn(U(header), F("totpay"), 14).shown(forms::GridNumber::Amount);
}
}  // namespace receiptlist

// The values are matched by position, so their order must follow forms::SeekList.
forms::SeekList seekCashinList() {
  return {F("seekcashin"),
          U("收款沖帳查詢"),
          F("cashin_sv"),
          {{U("沖款單號"), F("cashino"), 10},
           {U("沖帳日期"), F("datadate"), 10},
           {U("客戶代號"), F("ctmno"), 10},
           {U("客  戶  名  稱"), F("ctmname"), 24},
           amountColumn("沖抵帳款額")},
          false};
}

}  // namespace sp::receivables
