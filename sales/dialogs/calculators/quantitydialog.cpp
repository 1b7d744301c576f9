/*
 * Lets the user work out a shipped quantity from large, middle and small units. The request text
 * is parsed into calc_, build() fills the boxes from it, and readBoxes() carries the typed numbers
 * back before each calculation. tryIt() only shows a result, while ok() turns the outcome into the
 * key value and closes. A request that the calculator finds not editable opens for browsing, with
 * both calculating paths shut.
 */
#include "sales/dialogs/calculators/quantitydialog.h"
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
#include "sales/documents/threeunitcalculator.h"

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

// ---- getoqty

QuantityDialog::QuantityDialog(FormSet* caller, const QString& request)
    : FormSet(QStringLiteral("getoqty"), QStringLiteral("出貨數量計算"), caller), calc_(request, quantityDecimals()) {
  // The cancel answer stands from the start, so only a successful ok() can replace it.
  setKeyValue(ThreeUnitCalculator::cancelAnswer());
  // calc_ is already built from the request here; its editable() decides first, and the request's
  // own state counts only when editing is possible.
  setCondFlag(calc_.editable() ? stateOfRequest(request, CalcTexts::kQuantityRequestLength) : EditState::Browse);
}

void QuantityDialog::build() {
  const int qd = quantityDecimals();
  qty_[0] = numberBox(this, "pqty1", QStringLiteral("大單位數量"), 13, qd, calc_.values.pqty1);
  qty_[1] = numberBox(this, "pqty2", QStringLiteral("中單位數量"), 13, qd, calc_.values.pqty2);
  qty_[2] = numberBox(this, "pqty4", QStringLiteral("小單位數量"), 13, qd, calc_.values.pqty4);
  factor_[0] = numberBox(this, "pquan1", QStringLiteral("大單位換算"), 10, 4, calc_.values.pquan1);
  factor_[1] = numberBox(this, "pquan2", QStringLiteral("中單位換算"), 10, 4, calc_.values.pquan2);
  result_ = numberBox(this, "tradeqty", QStringLiteral("出貨數量"), 13, qd, calc_.result, true);
  const char* unitNames[3] = {"punit1", "punit2", "unit"};
  // The builder stores the created text boxes through pointers into this local array, so the
  // entries may be used only after build() has run, and the array must outlive that call.
  std::array<forms::TextBox*, 3> units{};
  auto unit = [&](int i, const QString& accessible) {
    return Field::text(QLatin1String(unitNames[i]), QStringLiteral("單位"), {}, 6)
        .named(accessible)
        .shownOnly()
        .into(&units[i]);
  };
  const Field none = Field::note({});
  FormLayout form;
  // The rows read as one sum: 2 ｘ 12, ＋ 3 ｘ 4, ＋ 5, ＝ 41. The empty notes fill the places of a
  // missing sign or factor, so that quantities and units stay in their columns.
  form.sections = {
      Section{{},
              {{none, numberCell(qty_[0]), sign("ｘ"), numberCell(factor_[0]), unit(0, QStringLiteral("大單位"))},
               {sign("＋"), numberCell(qty_[1]), sign("ｘ"), numberCell(factor_[1]), unit(1, QStringLiteral("中單位"))},
               {sign("＋"), numberCell(qty_[2]), none, none, unit(2, QStringLiteral("小單位"))},
               {sign("＝"), numberCell(result_)}}}};
  form.commands = calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
  for (int i = 0; i < 3; ++i) {
    units[i]->setText(calc_.units[i].trimmed());
    units[i]->setReadOnly(true);
  }
}

void QuantityDialog::created() {
  // The buttons exist only once build() has run the form builder, so they are switched here and
  // not in the constructor.
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

void QuantityDialog::readBoxes() {
  calc_.values.pqty1 = qty_[0]->number();
  calc_.values.pqty2 = qty_[1]->number();
  calc_.values.pqty4 = qty_[2]->number();
  calc_.values.pquan1 = factor_[0]->number();
  calc_.values.pquan2 = factor_[1]->number();
}

void QuantityDialog::tryIt() {
  // Repeats the button state, because this method is public and can be called without the button.
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  // After a failed trial the box keeps the last good result.
  if (o.ok) result_->setNumber(calc_.result);
}

void QuantityDialog::ok() {
  if (!calc_.editable()) return;
  // The boxes are read again, so OK needs no trial first and never relies on the displayed result.
  readBoxes();
  const CalcOutcome o = calc_.ok();
  if (!o.ok) {
    showFailure(o);
    // The dialog stays open with the key value unchanged, so the user can correct the entry.
    return;
  }
  setKeyValue(o.answer);
  release();
}

void QuantityDialog::cancel() {
  setKeyValue(ThreeUnitCalculator::cancelAnswer());
  release();
}

}  // namespace sp::sales
