#pragma once
// pctm "客戶基本資料列印": the customer list by code range, company address, areas, category,
// salesperson and custom fields, in one of three layouts (rpctm, rpctm1, rpctm2) and five
// orders. The selection is a plain function; the screen reads its controls and prints.
#include <array>
#include <memory>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/drivers.h"

namespace sp::masters {

struct CustomerListChoice {
  QString from, to;               // code range, both ends included
  QString address;                // contained in the company address (case-sensitive); blank: all
  QString areas;                  // area codes separated by commas; blank: all
  QString category;               // ctmkname; blank: all
  QString salesno;                // blank: all
  std::array<QString, 5> custom;  // udcname1..5, compared over 20 bytes; blank: all
  int layout = 1;                 // 1 一般, 2 地址, 3 區域別
  int sort = 1;                   // 1 代號, 2 公司地址, 3 發票地址, 4 送貨1, 5 區域別
};

struct CustomerList {
  std::unique_ptr<db::Cursor> rows;  // every ctm field, salesname, idno1; in the chosen order
  QString lcCkname;                  // the category, or "全部"
};

// Whether a customer of area `placeno` is kept by the area list (its code and a comma occur
// in the list followed by a comma; a blank area never).
bool areaListed(const QString& areas, const QString& placeno);

// The prepared table of the print run.
CustomerList selectCustomerList(db::Database& db, const CustomerListChoice& choice);

// rpctm, rpctm1 or rpctm2.
QString customerListLayout(int layout);

// The rights the next print window takes from the screen that opens it (empty: its opener
// is looked for among the active windows; none found: every right).
void setOpenerRights(const QString& rights);
QString takeOpenerRights();
// Starts a print window opened by another screen with that screen's rights.
bool startWithOpenerRights(forms::FormSet* s);

// The customer code range of the customer prints (range1, "客戶代號 從" .. "至"), filled with
// the first and last codes; a right-click on either end opens the customer search.
forms::CodeRangePicker* customerCodeRange(forms::FormSet* form);

// Registers pctm, pctmgood, ctmgood, lookcgdbrs, plabelc and their windows.
void registerCustomerPrintScreens();

// The widths the customer list's choice boxes share.
namespace customer_list {
inline constexpr int kCodeWidth = 10;
inline constexpr int kCustomWidth = 20;
}  // namespace customer_list

}  // namespace sp::masters
