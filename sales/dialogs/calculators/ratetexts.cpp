#include "sales/dialogs/calculators/ratetexts.h"
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;

QString RateTexts::answer(const Decimal& rate) { return QStringLiteral("Y") + CalcTexts::slot(rate, 8, 2); }

}  // namespace sp::sales
