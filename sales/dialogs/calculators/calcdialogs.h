#pragma once
// The windows of the line calculators and price dialogs of the sales document form. Each is a
// modal form set in its caller's workspace, without a close box; the rules are those of
// formula.h and calctexts.h, these classes only show them.
//
// Opened by name through the picker registry; what each takes and answers:
//   getoqty   value: the 105-character quantity request  -> the 73-character answer, or " "
//   getoqtyw  value: the 105-character quantity request  -> the 73-character answer, or " N"
//   getoqtyf  value: the line's `rem1` (reads pquan1, tradeqty, pqty1 of the caller's current
//             opitem_v line) -> QVariantList{accepted, quantity, coefficient, detail, row list};
//             the same five go into the caller's lCmark, lnTradeqty, lnPquan1, lnPqty1, lcRm
//   getprice  value: the line's `discrate` (optional; reads saleprice2 of the current line)
//             -> the 25-character answer, or the empty text
//   getpricew value: the 94-character price request      -> the 74-character answer, or " N"
//   lookprice the caller's selected cursor (the earlier-prices list) -> the chosen `saleprice`,
//             or -0.0009; the same value goes into the caller's nSaleprice
#include <QString>
#include <QVariant>
#include "sales/dialogs/calculators/numberfield.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// Every dialog of this folder's line and document calculators (the calculators, the price,
// rate and small dialogs, bigphoto and showphoto).
void registerCalcDialogs();

// The quantity and price decimals of the settings (frame::Decimals).
int quantityDecimals();
int unitPriceDecimals();

// The answer of lookprice when the list was left without a choice.
inline const db::Decimal kNoPriceChosen = db::Decimal::fromScaled(-9, 4);  // -0.0009
// A computed price too wide for the line's price field.
inline constexpr char kPriceTooWide[] = "W計算結果超過欄位長度,請修改!";

// The discount-rate dialog's rule: round(saleprice2 x rate x 0.01, price decimals).
struct DiscountCalculator {
  db::Decimal saleprice2;  // "售        價"
  db::Decimal rate;        // "折        數"
  db::Decimal result;      // "單位售價"
  int priceDecimals = 0;

  db::Decimal compute() const;
  CalcOutcome tryIt();
  CalcOutcome ok();  // the 25-character answer
  static QString cancelAnswer() { return QString(); }
};

// The buttons every calculator carries: try, OK and cancel.
struct CalcButtons {
  forms::CommandButton* tryButton = nullptr;
  forms::CommandButton* okButton = nullptr;
  forms::CommandButton* cancelButton = nullptr;
};

// What the calculator dialogs share: the request's edit state, the button row, number boxes.
namespace calc {
forms::EditState stateOfRequest(const QString& request, int pos);
// Try, OK and cancel in the button row, filling `made` as they are made.
QList<forms::SideButton> calcCommands(CalcButtons& made, std::function<void()> tryIt, std::function<void()> ok,
                                      std::function<void()> cancel);
// A number box in a declared row: its caption takes the column's caption width.
forms::Field numberCell(NumberField* n);
forms::Field sign(const char* text);
NumberField* numberBox(QWidget* parent, const char* name, const QString& caption, int width, int decimals,
                       const db::Decimal& value, bool result = false);
void showFailure(const CalcOutcome& o);
}  // namespace calc

}  // namespace sp::sales
