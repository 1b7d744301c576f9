/*
 * Shows two number ranges, one of sales documents and one of returns, and runs the receivable
 * re-check over them. build() lays out the pickers and buttons, created() opens the inputs and
 * fills the ranges, and run() passes what the boxes hold to recheckReceivables and reports the
 * outcome. The database work is done in that call; the window keeps nothing between runs except
 * its boxes.
 */
#include "receivables/checks/recheckwindow.h"
#include "receivables/checks/chkall.h"

#include <QBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/checks/recheck.h"
#include "receivables/customerrange.h"

namespace sp::receivables {

using sp::text::F;
using sp::text::U;
using namespace checkparts;

using sp::text::F;
using sp::text::U;

namespace {

// Both ranges use tradeno as their key, so picker, table and tag are what set them apart. The end
// box's accessible name adds 至 to the caption: the sales range gives 銷貨單號 從 至.
void rangeOf(forms::CodeRangePicker* r, const char* caption, const char* picker, const char* table, const char* tag) {
  forms::KeyLookup lk;
  lk.showForm = F(picker);
  lk.showSelect = F(table);
  lk.showOrder = F(tag);
  lk.showKey = F("tradeno");
  r->setLookup(lk);
  r->setCaption(U(caption));
  r->beginDispValue = 1;
  r->endDispValue = 2;
  r->endBox()->setAccessibleName(U(caption) + U(" 至"));
  for (forms::KeyBox* b : {static_cast<forms::KeyBox*>(r->beginBox()), static_cast<forms::KeyBox*>(r->endBox())}) {
    b->setMaxLength(10);
    b->setMinimumWidth(forms::FormBuilder::boxWidth(b->fontMetrics(), 10));
  }
}

}  // namespace

// ---- chkcashin

RecheckWindow::RecheckWindow(QWidget* parent) : FormSet(F("chkqty"), U("客戶應收沖帳檢核"), parent) { setModal(true); }

void RecheckWindow::build() {
  sales_ = new forms::CodeRangePicker(this);
  sales_->setObjectName(F("pchoice_w1"));
  rangeOf(sales_, "銷貨單號 從", "seekoutp", "outp", "outpn");
  returns_ = new forms::CodeRangePicker(this);
  returns_->setObjectName(F("pchoice_w2"));
  rangeOf(returns_, "銷退單號 從", "seekoutback", "outback", "outbn");
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{rangeCell(sales_)}, {rangeCell(returns_)}}}};
  forms::FormBuilder(this).build(form);
  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow(), "Command1", "Command2");
  connect(ok_, &QPushButton::clicked, this, [this] { run(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
  noCloseBox(this);
}

void RecheckWindow::created() {
  setCondFlag(forms::EditState::Edit);
  sales_->fill();
  returns_->fill();
}

// A pending field that fails its check ends the run before the ranges are read, so nothing is
// written.
bool RecheckWindow::run() {
  if (!checkPendingFields()) return false;
  const RecheckRanges r{sales_->beginValue(), sales_->endValue(), returns_->beginValue(), returns_->endValue()};
  RecheckResult res;
  {
    // The inner block ends the status scope before the result message is shown.
    const frame::ScopedStatus note;
    res = recheckReceivables(database(), r, [](const QString& line) { frame::msgbox(U("C") + line); });
  }
  // The log gets the engine's own error, the user the text of message().
  if (!res.ok) qWarning("chkcashin: %s", qPrintable(res.error));
  frame::msgbox(res.message());
  return res.ok;
}

}  // namespace sp::receivables
