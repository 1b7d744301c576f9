/*
 * Encodes an accepted rate as fixed-width text.
 */
#include "sales/dialogs/calculators/ratetexts.h"
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;

// A rate of 5 gives Y, four spaces and 5.00: 1 + 8 = 9 characters, the length in kAnswerLength.
QString RateTexts::answer(const Decimal& rate) { return QStringLiteral("Y") + CalcTexts::slot(rate, 8, 2); }

}  // namespace sp::sales
