/*
 * Runs one single-box rate dialog whose name, texts, starting rate and cancel answer all come from
 * its RateDialogDef. The box opens with the starting rate selected; ok() encodes the number as
 * text and cancel() returns the kind's own cancel text.
 */
#include "sales/dialogs/calculators/ratedialog.h"
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"
#include "sales/dialogs/calculators/ratetexts.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;

// The definition is fetched separately for the base class, because def_ is not yet constructed
// when the base needs its name and caption.
RateDialog::RateDialog(forms::FormSet* caller, RateKind kind)
    : FormSet(rateDialogDef(kind).name, rateDialogDef(kind).caption, caller), def_(rateDialogDef(kind)) {
  setKeyValue(def_.cancelAnswer);
  setCondFlag(forms::EditState::Edit);
}

void RateDialog::build() {
  // The mask "99999.99".
  box_ = new NumberField(def_.label, 8, 2, this);
  box_->setObjectName(QStringLiteral("rate"));
  box_->setNumber(def_.start);
  forms::FormLayout form;
  form.sections = {forms::Section{
      {}, {{forms::Field::control(box_).captionedBy(box_->label()).with(forms::Field::note(QStringLiteral("％")))}}}};
  form.commands = {{QStringLiteral("okbtn"),
                    QStringLiteral("確定"),
                    QStringLiteral("確定"),
                    {},
                    [this] { ok(); },
                    QStringLiteral("zqsure.bmp")},
                   {QStringLiteral("cancelbtn"),
                    QStringLiteral("取消"),
                    QStringLiteral("取消"),
                    {},
                    [this] { cancel(); },
                    QStringLiteral("zqquit.bmp")}};
  forms::FormBuilder(this).build(form);
}

void RateDialog::created() {
  box_->box()->setFocus();
  // With the whole starting rate selected, the first key typed replaces it.
  box_->box()->selectAll();
}

void RateDialog::ok() {
  // An untouched box is accepted with its starting rate; for the tax kind that is 5.00.
  setKeyValue(RateTexts::answer(box_->number()));
  release();
}

void RateDialog::cancel() {
  setKeyValue(def_.cancelAnswer);
  release();
}

}  // namespace sp::sales
