#pragma once
// The three one-rate dialogs of the sales document: `getdiscount` (a discount line), `getdiscrate`
// (a rate on every unit price) and `getotax` (the tax rate). Each shows one box and answers "Y"
// and the rate, 8 wide with 2 decimals; the cancels differ: "N", " " and " ". The form does the
// arithmetic with the answer.
#include <QString>
#include <optional>

#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/dialogs/calculators/numberfield.h"

namespace sp::sales {

class NumberField;

enum class RateKind { Discount, PriceRate, TaxRate };

struct RateDialogDef {
  QString name;     // the form set: getdiscount, getdiscrate, getotax
  QString caption;  // "請輸入折數", "請輸入稅率"
  QString label;    // "折數", "稅率"
  db::Decimal start;
  QString cancelAnswer;
};
RateDialogDef rateDialogDef(RateKind kind);

void registerRateDialogs();

}  // namespace sp::sales
