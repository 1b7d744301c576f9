#pragma once
// The small windows of the customer master. Each works in the master's data workspace; the
// four record windows are bound to its current buffered ctm row, so what they change is saved
// or reverted with that row, and they take the master's edit state: open only while it adds
// or edits. Opened by name through the pickers (registerCustomerSatellites):
//   ctmm          the extra page: English names, invoice title, personal data, bank data
//   attention     contacts 2 to 10
//   ctmsusr       the five custom fields
//   ctmpict       four pictures
//   ctmcopy       the code of the customer to copy from (ten characters) or empty
//   lookctmprice  the customer's sales lines (value: the alias of the prepared list)
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::masters {

void registerCustomerSatellites();

// What the customer's small windows share.
namespace ctm_windows {
extern const QString kCtm;
// A customer column by its name ("ctm.ctmname").
QString field(const QString& name);
}  // namespace ctm_windows

}  // namespace sp::masters
