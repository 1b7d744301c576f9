#pragma once
// ppreout: the print of one advance receipt "預收單列印" with the layout rppreout. The receipt's
// row as a one-row table, and its values with the customer's name and contact and the collecting
// account's name as named values (empty names for codes no longer on file).
#include <QString>
#include <memory>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/drivers.h"

namespace sp::receivables {

// ppreout with its adjust window scr_ppreout, and the form's adjust window scr_preout.
void registerPreoutPrint();

}  // namespace sp::receivables
