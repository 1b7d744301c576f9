/*
 * Ties the picker names of the calculators to modal dialogs, supplies the pieces those dialogs
 * build on (request state, button row, number boxes, failure message) and does the discount
 * arithmetic. For the six names registered directly here, a pick builds the dialog on the stack,
 * runs it and returns its key value, so whatever the dialog last stored there is the answer. The
 * discount goes in steps: compute() gives the rounded price, tryIt() accepts it if it fits, ok()
 * adds the answer text. registerCalcDialogs() has to run before a form asks for one of the names.
 */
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
#include "sales/dialogs/calculators/discountdialog.h"
#include "sales/dialogs/calculators/formuladialog.h"
#include "sales/dialogs/calculators/lastpricedialog.h"
#include "sales/dialogs/calculators/numberfield.h"
#include "sales/dialogs/calculators/quantitydialog.h"
#include "sales/dialogs/calculators/ratedialogs.h"
#include "sales/dialogs/calculators/rowsdialog.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphoto.h"
#include "sales/documents/formulacalculator.h"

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

namespace calc {

// `pos` counts from 1: position 105 reads index 104, the last character of a 105-character
// request. A request shorter than `pos` is read as the null character instead of past its end.
EditState stateOfRequest(const QString& request, int pos) {
  const QChar c = pos <= request.size() ? request.at(pos - 1) : QChar();
  const std::optional<EditState> s = forms::editStateOf(c.unicode());
  // An empty optional equals neither state, so `*s` is read only when it holds a value; whatever
  // is not Add or Edit opens as Browse.
  return s == EditState::Add || s == EditState::Edit ? *s : EditState::Browse;
}

// Try, OK and cancel in the button row, filling `made` as they are made.
QList<forms::SideButton> calcCommands(CalcButtons& made, std::function<void()> tryIt, std::function<void()> ok,
                                      std::function<void()> cancel) {
  // The buttons are handed out through the addresses of `made`'s slots, so `made` must live at
  // least until the form is built; the dialogs pass their `buttons_` member, not a local.
  return {
      forms::SideButton(QStringLiteral("trybtn"), QStringLiteral("試算"), QStringLiteral("試算"), {}, std::move(tryIt))
          .into(&made.tryButton),
      forms::SideButton(QStringLiteral("okbtn"), QStringLiteral("確定"), QStringLiteral("確定"), {}, std::move(ok),
                        QStringLiteral("zqsure.bmp"))
          .into(&made.okButton),
      forms::SideButton(QStringLiteral("cancelbtn"), QStringLiteral("取消"), QStringLiteral("取消"), {},
                        std::move(cancel), QStringLiteral("zqquit.bmp"))
          .into(&made.cancelButton)};
}

// A number box in a declared row: its caption takes the column's caption width.
Field numberCell(NumberField* n) { return Field::control(n).captionedBy(n->label()); }

Field sign(const char* text) { return Field::note(QString::fromUtf8(text), QStringLiteral("sign")); }

// With `result` set the box takes no typing, but the dialogs still change its figure through
// setNumber().
NumberField* numberBox(QWidget* parent, const char* name, const QString& caption, int width, int decimals,
                       const Decimal& value, bool result) {
  auto* n = new NumberField(caption, width, decimals, parent);
  n->setObjectName(QLatin1String(name));
  n->setNumber(value);
  if (result) n->setReadOnlyBox(true);
  return n;
}

// Does nothing for a success, so tryIt() of the dialogs can call it unchecked; a failure without a
// message passes silently.
void showFailure(const CalcOutcome& o) {
  if (!o.ok && !o.message.isEmpty()) frame::msgbox(o.message);
}

}  // namespace calc

int quantityDecimals() { return frame::Decimals::fromSettings().qty; }
int unitPriceDecimals() { return frame::Decimals::fromSettings().price; }

// ---- DiscountCalculator

Decimal DiscountCalculator::compute() const {
  // Rounding comes last, on a quotient carried to 12 decimals, so the cents are not rounded twice.
  // With saleprice2 99.99, rate 85 and 2 price decimals: 8499.15, then 84.9915, then 84.99.
  return (saleprice2 * rate).divided(Decimal(100), 12).rounded(priceDecimals);
}

CalcOutcome DiscountCalculator::tryIt() {
  CalcOutcome o;
  const Decimal v = compute();
  // The width is tested before `result` is assigned: a price that is too wide leaves the last
  // accepted one in place and returns with `ok` unset.
  if (!fitsWidth(v, 14, 4)) {
    o.message = QString::fromUtf8(kPriceTooWide);
    return o;
  }
  result = v;
  o.ok = true;
  o.value = v;
  return o;
}

// Computes again instead of reusing `result`, so a rate changed since the last trial counts. The
// answer text carries both price and rate and is filled only on success.
CalcOutcome DiscountCalculator::ok() {
  CalcOutcome o = tryIt();
  if (o.ok) o.answer = CalcTexts::discountAnswer({o.value, rate});
  return o;
}

// ---- registration

namespace {

// Runs dialog W and hands back its key value. The value is taken while `w` still exists; the
// dialog itself is gone when the picker returns.
template <class W, class... Args>
QVariant runModal(Args&&... args) {
  W w(std::forward<Args>(args)...);
  // A form that does not start is not executed, yet its key value is still the answer. A dialog
  // therefore needs its cancel answer in place from the constructor on, as DiscountDialog and
  // FormulaDialog do.
  if (!w.start()) return w.keyValue();
  w.exec();
  return w.keyValue();
}

}  // namespace

void registerCalcDialogs() {
  using forms::PickRequest;
  using forms::registerPicker;
  registerPicker(QStringLiteral("getoqty"),
                 [](const PickRequest& r) { return runModal<QuantityDialog>(r.caller, r.value.toString()); });
  // getoqtyw and getpricew share one dialog class; the kind passed here selects the request
  // layout, the factors and the extra price boxes.
  registerPicker(QStringLiteral("getoqtyw"), [](const PickRequest& r) {
    return runModal<FormulaDialog>(r.caller, FormulaCalculator::Kind::Quantity, r.value.toString());
  });
  registerPicker(QStringLiteral("getpricew"), [](const PickRequest& r) {
    return runModal<FormulaDialog>(r.caller, FormulaCalculator::Kind::Price, r.value.toString());
  });
  registerPicker(QStringLiteral("getoqtyf"),
                 [](const PickRequest& r) { return runModal<RowsDialog>(r.caller, r.value.toString()); });
  registerPicker(QStringLiteral("getprice"), [](const PickRequest& r) {
    // The rate as a number or as text; none starts the box at 0.
    const Decimal rate =
        r.value.typeId() == qMetaTypeId<Decimal>() ? r.value.value<Decimal>() : Decimal::fromString(r.value.toString());
    return runModal<DiscountDialog>(r.caller, rate);
  });
  registerPicker(QStringLiteral("lookprice"), [](const PickRequest& r) { return runModal<LastPriceDialog>(r.caller); });
  registerRateDialogs();
  registerSmallDialogs();
  registerPhotoDialogs();
}

}  // namespace sp::sales
