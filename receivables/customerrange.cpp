/*
 * Builds the customer code range shared by receivable windows and wraps range pickers as form
 * cells captioned by their first label.
 */
#include "receivables/customerrange.h"

#include "forms/framework/screens/formset.h"
#include "reports/framework/reportscreen.h"

namespace sp::receivables {

using namespace sp::forms;

CodeRangePicker* customerRange(FormSet* form, const QString& objectName) {
  auto* r = new CodeRangePicker(form);
  r->setObjectName(objectName);
  r->setCaption(QStringLiteral("客戶代號 從"));
  r->label2()->setCaption(QStringLiteral("至"));
  r->setLookup(KeyLookup::customer());
  r->beginDispValue = 1;
  r->endDispValue = 2;
  r->endBox()->setAccessibleName(QStringLiteral("至"));
  // The width for ten characters comes from the form's font, so both boxes match.
  const int width = FormBuilder::boxWidth(form->fontMetrics(), 10);
  for (BareKeyField* b : {r->beginBox(), r->endBox()}) b->setMinimumWidth(width);
  reports::customerSearchOnRightClick(r, form, true);
  return r;
}

// Only label1 moves to the caption column; the 至 label stays with the picker.
Field rangeCell(CodeRangePicker* range) { return Field::control(range).captionedBy(range->label1()); }
Field rangeCell(RangePicker* range) { return Field::control(range).captionedBy(range->label1()); }

}  // namespace sp::receivables
