#pragma once
// The customer code range of the receivable windows: "客戶代號 從 … 至" over the customers, the
// ends filled with the lowest and the highest code on file, a right-click on either opening the
// customer search with what the box holds.
#include <QString>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formlayout.h"

namespace sp::receivables {

forms::CodeRangePicker* customerRange(forms::FormSet* form, const QString& objectName);

// A range picker as a declared cell: its leading caption in the caption column, so that its
// boxes line up with the fields below it.
forms::Field rangeCell(forms::CodeRangePicker* range);
forms::Field rangeCell(forms::RangePicker* range);

}  // namespace sp::receivables
