#pragma once
// The small line and document dialogs of the sales document form, each in the form's workspace
// writing its buffered cursors directly (nothing is stored before the form saves):
// Opened by name; the request's value is the first argument, its extras the others in order:
//   gattention   "聯絡人資料"  (edit state, customer code); edits outp_v.attention
//   editrem      "詳細備註"    (edit state, remark, document number); answers the box's text
//   opitemrem    "銷貨明細備註欄位輸入視窗" (edit state); edits the current line
//   getshipdate  "預交期輸入視窗"  no arguments; edits the current line's shipdate, always open
// An edit state is 1 adding or 3 editing (a number or its digit); any other value browses.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

namespace sp::db {
class Database;
}

namespace sp::sales {

// The customer's contacts 2 to 10 (`attention2` .. `attention10`), shown under "1" .. "9".
struct CustomerContacts {
  bool found = false;
  std::array<QString, 9> others;
  static CustomerContacts read(db::Database& db, const QString& ctmno);
};

// What "聯絡人2" becomes when it is left: "#1" .. "#9" at its start take the contact shown under
// that digit (blank for a customer not found); nullopt leaves the text as typed.
std::optional<QString> contactShortcut(const QString& text, const CustomerContacts& contacts);

// An edit state handed in as an argument; `otherwise` when there is none.
forms::EditState editStateArgument(const QVariant& v, forms::EditState otherwise);

void registerSmallDialogs();

// The one button of these dialogs, a picture when the jpg folder has it.
QList<forms::SideButton> pictureButton(const char* name, const QString& caption, const char* icon,
                                       std::function<void()> fn);

}  // namespace sp::sales
