/*
 * Shows the current line's undiscounted price, takes a discount rate and answers with the
 * discounted price. The constructor loads the calculator, build() makes the boxes from it, and
 * both buttons copy the typed rate back before computing. A trial changes only the result box; the
 * key value, which the caller receives, changes on OK or cancel.
 */
#include "sales/dialogs/calculators/discountdialog.h"
#include "sales/dialogs/calculators/calcdialogs.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "sales/dialogs/calculators/ratedialogs.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphoto.h"

namespace sp::sales {

using db::Decimal;
using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::Row;
using forms::Section;
namespace st = frame::setting;
using namespace calc;

// ---- getprice

DiscountDialog::DiscountDialog(FormSet* caller, const Decimal& rate)
    : FormSet(QStringLiteral("getprice"), QStringLiteral("輸入折數"), caller) {
  // Without a caller, without an opitem_v cursor or with the cursor at its end, the price is 0,
  // and so is each result computed from it.
  db::Cursor* line = caller ? caller->cursor(QStringLiteral("opitem_v")) : nullptr;
  // Fetched once and kept, so that rounding and the decimals of the price boxes agree while the
  // dialog is open.
  calc_.priceDecimals = unitPriceDecimals();
  calc_.saleprice2 = line && !line->eof() ? line->num(QStringLiteral("saleprice2")) : Decimal(0);
  // The rate box has 4 decimals; rounding here keeps the starting rate equal to what the box can
  // show.
  calc_.rate = rate.rounded(4);
  // Set before the form runs, so that leaving it other than by OK yields the empty text.
  setKeyValue(DiscountCalculator::cancelAnswer());
  setCondFlag(EditState::Edit);
}

void DiscountDialog::build() {
  const int pd = calc_.priceDecimals;
  price2_ = numberBox(this, "saleprice2", QStringLiteral("售        價"), 14, pd, calc_.saleprice2, true);
  rate_ = numberBox(this, "discrate", QStringLiteral("折        數"), 10, 4, calc_.rate);
  result_ = numberBox(this, "saleprice", QStringLiteral("單位售價"), 14, pd, Decimal(0), true);
  FormLayout form;
  form.sections = {Section{
      {}, {{numberCell(price2_)}, {numberCell(rate_).with(Field::note(QStringLiteral("％")))}, {numberCell(result_)}}}};
  form.commands = calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
}

// The rate is the only box here that takes typing. `rate_` is made in build(), which must have run
// by now.
void DiscountDialog::created() { rate_->box()->setFocus(); }

void DiscountDialog::tryIt() {
  calc_.rate = rate_->number();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  // After a failure the result box keeps its earlier figure, which may belong to another rate.
  if (o.ok) result_->setNumber(calc_.result);
}

void DiscountDialog::ok() {
  calc_.rate = rate_->number();
  const CalcOutcome o = calc_.ok();
  // A price that is too wide keeps the dialog open with the key value untouched, so the rate can
  // be corrected.
  if (!o.ok) {
    showFailure(o);
    return;
  }
  result_->setNumber(calc_.result);
  // The answer is stored before the form is released, as runModal() reads the key value once
  // exec() returns.
  setKeyValue(o.answer);
  release();
}

void DiscountDialog::cancel() {
  setKeyValue(DiscountCalculator::cancelAnswer());
  release();
}

}  // namespace sp::sales
