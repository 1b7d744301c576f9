#pragma once
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include "sales/documents/exactvalue.h"
#include "sales/documents/formula.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

class ThreeUnitCalculator {
 public:
  // Boxes filled from the 105-character request, quantities rounded to the decimals.
  ThreeUnitCalculator(const QString& request, int qtyDecimals);

  // The boxes, as the dialog shows and edits them.
  LineFactors values;  // large/middle/small quantity and factors 1 and 2
  QString units[3];    // punit1, punit2, unit (read-only)
  db::Decimal result;  // the read-only result box
  QString goodno;      // kept hidden
  bool editable() const { return editable_; }

  db::Decimal compute() const;  // round(large x f1 + middle x f2 + small, qty decimals)
  CalcOutcome tryIt();          // sets `result`
  CalcOutcome ok();             // the 73-character answer (3 and 4 decimals)
  static QString cancelAnswer() { return QStringLiteral(" "); }

 private:
  int qtyDec_;
  bool editable_;
};

}  // namespace sp::sales
