#pragma once
// A print after the checkout: the report output's result, and the fault the screen shows when
// the output did not show its own (the bill or its layout could not be read).
#include <QString>

#include "platform/report/drivers.h"

namespace sp::pos {

struct PrintOutcome : report::ReportResult {
  QString notice;  // with its kind letter; empty when nothing is left to show
};

}  // namespace sp::pos
