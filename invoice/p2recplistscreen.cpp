/*
 * Lets the user choose a period and a number range, then prints the duplicate bills found in them.
 * build() creates the two range pickers and the print panel, and created() fills in the starting
 * values, so the controls must exist by then. The panel's run handler leads to output(), which
 * refreshes the shared number formats, reads the criteria off the controls, builds the rows and
 * hands them to the printing.
 */
#include "invoice/p2recplistscreen.h"

#include <QHBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/recplistoutput.h"
#include "platform/db/cursor.h"

namespace sp::invoice {

using namespace sp::forms;

// camopic is read from the globals at the time of the call, so the caller must have set it before.
void duplicateListVariables(report::Variables& v, const DuplicateListCriteria& c) {
  v.set(QStringLiteral("dFrom"), c.from);
  v.set(QStringLiteral("dTo"), c.to);
  v.set(QStringLiteral("camopic"), frame::globals().camopic);
}

P2RecpListScreen::P2RecpListScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("二聯式發票免稅明細表"), parent) {}

void P2RecpListScreen::build() {
  dates_ = new RangePicker(this);
  dates_->setObjectName(QStringLiteral("pchoice_x1"));
  dates_->setCaption(QStringLiteral("銷售期間 從"));
  dates_->beginBox()->setType(recpListDateType());
  dates_->endBox()->setType(recpListDateType());
  dates_->beginFill.dispValue = 0;
  dates_->endFill.dispValue = 0;
  numbers_ = new RangePicker(this);
  numbers_->setObjectName(QStringLiteral("pchoice_x2"));
  numbers_->setCaption(QStringLiteral("發票號碼 從"));
  numbers_->beginFill.dispValue = 0;
  numbers_->endFill.dispValue = 0;
  for (RangeBox* b : {numbers_->beginBox(), numbers_->endBox()}) {
    // Ten characters fit a number of two track letters and eight digits.
    b->setMaxLength(10);
    b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 10 + 14);
  }
  FormLayout form;
  form.sections = {Section{{}, {{Field::control(dates_)}, {Field::control(numbers_)}}}};
  FormBuilder(this).build(form);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

void P2RecpListScreen::created() {
  setCondFlag(EditState::Edit);
  // The program's own date is preferred; the system clock is used only when that date is not
  // valid.
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  dates_->beginBox()->setRangeValue(QVariant(QDate()));
  dates_->endBox()->setRangeValue(today);
  const auto stored = storedRecpnoRange(database());
  numbers_->beginBox()->setText(stored.first);
  numbers_->endBox()->setText(stored.second);
}

// A blank or non-numeric setting gives 0 decimals, since toInt returns 0 for text it cannot read.
DuplicateListCriteria P2RecpListScreen::criteria() const {
  namespace st = frame::setting;
  // The amount decimals of the setting itself, whatever the alternative decimals say.
  return {dates_->beginValue().toDate(), dates_->endValue().toDate(), numbers_->beginBox()->text(),
          numbers_->endBox()->text(), st::stored(st::amtdec).trimmed().toInt()};
}

bool P2RecpListScreen::output(const PrintRun& run) {
  if (!checkPendingFields()) return false;
  frame::Globals& g = frame::globals();
  namespace st = frame::setting;
  // These are set again at each run, and in this order: camopic is worked out from camodec, and
  // duplicateListVariables reads camopic further down.
  g.cqtydec = st::stored(st::qtydec);
  g.cpridec = st::stored(st::pricedec);
  g.camodec = st::stored(st::amtdec);
  g.camopic = frame::getimk(14, g.camodec);
  const DuplicateListCriteria c = criteria();
  DuplicateListResult r = buildDuplicateList(database(), c);
  // A failed read is logged with the engine's text while the user sees a general message. An empty
  // list is a separate case below, shown with its own message.
  if (!r.error.isEmpty()) {
    qWarning("p2recplist: %s", qPrintable(r.error));
    frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
    return false;
  }
  if (!r.ok()) {
    frame::msgbox(r.message);
    return false;
  }
  report::Variables v;
  duplicateListVariables(v, c);
  return printRecpList(this, *r.rows, QStringLiteral("rp2recplist"), v, run);
}

}  // namespace sp::invoice
