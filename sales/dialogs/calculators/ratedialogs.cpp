/*
 * Defines the three rate dialogs as data and registers each as a picker under its form set name,
 * so that a request by name opens the matching RateDialog and gets its key value back.
 */
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"
#include "sales/dialogs/calculators/ratedialog.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;

RateDialogDef rateDialogDef(RateKind kind) {
  switch (kind) {
    case RateKind::Discount:
      return {QStringLiteral("getdiscount"), QStringLiteral("請輸入折數"), QStringLiteral("折數"), Decimal(0),
              QStringLiteral("N")};
    case RateKind::PriceRate:
      return {QStringLiteral("getdiscrate"), QStringLiteral("請輸入折數"), QStringLiteral("折數"), Decimal(100),
              QStringLiteral(" ")};
    // The tax kind is returned after the switch, so the function has a value on every path.
    case RateKind::TaxRate: break;
  }
  return {QStringLiteral("getotax"), QStringLiteral("請輸入稅率"), QStringLiteral("稅率"), Decimal(5),
          QStringLiteral(" ")};
}

void registerRateDialogs() {
  for (RateKind kind : {RateKind::Discount, RateKind::PriceRate, RateKind::TaxRate}) {
    // The kind is captured by value, because the handler runs long after the loop variable is
    // gone. If start() refuses, no window is run and the key value is returned as it stands.
    forms::registerPicker(rateDialogDef(kind).name, [kind](const forms::PickRequest& r) {
      RateDialog w(r.caller, kind);
      if (w.start()) w.exec();
      return w.keyValue();
    });
  }
}

}  // namespace sp::sales
