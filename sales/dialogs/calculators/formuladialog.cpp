/*
 * Lets the user fill in up to five named factors and a formula, and answers with the computed
 * quantity or, in the price form, a converted price. The calculator is built from the request text
 * and holds the state; build() lays out boxes from it, readBoxes() copies typing back, and
 * showResults() displays what it computed. Try and OK both go through that cycle, but only OK
 * stores an answer and closes. A calculator that is not editable leaves the window for viewing,
 * with cancel as its one working button.
 */
#include "sales/dialogs/calculators/formuladialog.h"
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
using namespace calc;

// ---- getoqtyw, getpricew

FormulaDialog::FormulaDialog(FormSet* caller, FormulaCalculator::Kind kind, const QString& request)
    : FormSet(
          kind == FormulaCalculator::Kind::Quantity ? QStringLiteral("getoqtyw") : QStringLiteral("getpricew"),
          kind == FormulaCalculator::Kind::Quantity ? QStringLiteral("出貨數量計算") : QStringLiteral("單價換算視窗"),
          caller),
      calc_(kind == FormulaCalculator::Kind::Quantity
                ? FormulaCalculator::quantity(request, st::quantityFactors(), quantityDecimals())
                : FormulaCalculator::price(request, st::priceFactors(), quantityDecimals(), unitPriceDecimals())) {
  // Stands as the answer unless ok() replaces it, so a form closed in another way counts as
  // cancelled.
  setKeyValue(FormulaCalculator::cancelAnswer());
  // The edit state is the last character of the request, so its 1-based position equals the
  // request length: 105 for a quantity, 94 for a price.
  const int statePos =
      kind == FormulaCalculator::Kind::Quantity ? CalcTexts::kQuantityRequestLength : CalcTexts::kPriceRequestLength;
  // A calculator that is not editable forces Browse, whatever state the request asks for.
  setCondFlag(calc_.editable() ? stateOfRequest(request, statePos) : EditState::Browse);
}

void FormulaDialog::build() {
  const bool price = calc_.kind() == FormulaCalculator::Kind::Price;
  const int resultDecimals = price ? unitPriceDecimals() : quantityDecimals();
  const char* labels[5] = {"nA", "nB", "nC", "nD", "nE"};
  FormLayout form;
  form.sections = {Section{}};
  QList<Row>& rows = form.sections[0].rows;
  // Filled by the builder through the addresses given to into(), so the entries can be used only
  // after build(form) below.
  std::array<forms::TextBox*, 5> names{};
  for (int i = 0; i < 5; ++i) {
    const FormulaCalculator::Box& b = calc_.boxes[i];
    // Made without an object name because the name is composed on the next line, for example
    // "valuenA" for the first box.
    value_[i] = numberBox(this, "", b.label, b.width, b.decimals, b.value);
    value_[i]->setObjectName(QStringLiteral("value%1").arg(QLatin1String(labels[i])));
    value_[i]->box()->setAccessibleName(b.label);
    // The label "(nA)" stands after the box.
    auto* lay = static_cast<QHBoxLayout*>(value_[i]->layout());
    // removeWidget() only takes the label out of the layout, it remains a child of the box; adding
    // it again puts it last, behind the input.
    lay->removeWidget(value_[i]->label());
    lay->addWidget(value_[i]->label());
    // A factor with a blank name is captioned by its letter label, such as "nA".
    const QString name = b.name.trimmed();
    // All five rows are declared, hidden ones included, because the loop after the build sets the
    // text of each name box without a check.
    rows << Row{Field::box(QStringLiteral("name%1").arg(QLatin1String(labels[i])),
                           name.isEmpty() ? QLatin1String(labels[i]) : name, {}, 10)
                    .shownOnly()
                    .shownWhen(b.shown)
                    .into(&names[i])
                    .with(Field::control(value_[i]).shownWhen(b.shown))};
  }
  result_ = numberBox(this, "result", QStringLiteral("計算結果"), price ? 14 : 13, resultDecimals, calc_.result, true);
  rows << Row{Field::box(QStringLiteral("formula"), QStringLiteral("公式"), {}, 50)
                  .labelled(QStringLiteral("公式"))
                  .maxLength(50)
                  .into(&formula_)
                  .with(sign("＝"))
                  .with(Field::control(result_))};
  // In the quantity form `listPrice_` and `converted_` stay null; readBoxes() and showResults()
  // tell the two forms apart by that.
  if (price) {
    listPrice_ = numberBox(this, "listprice", QStringLiteral("貨品單價"), 14, unitPriceDecimals(), calc_.listPrice);
    converted_ =
        numberBox(this, "saleprice", QStringLiteral("單位單價"), 14, unitPriceDecimals(), calc_.converted, true);
    rows << Row{numberCell(listPrice_)} << Row{numberCell(converted_)};
  }
  form.commands = calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
  // The texts can be set only now, as the builder has just made these boxes. Names are display
  // only; the formula stays open to editing.
  for (int i = 0; i < 5; ++i) {
    names[i]->setText(calc_.boxes[i].name.trimmed());
    names[i]->setReadOnly(true);
  }
  formula_->setText(calc_.formula.trimmed());
}

// Cancel is left alone, so a form opened for viewing can still be closed.
void FormulaDialog::created() {
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

// Must run before each calculation, since the boxes do not write to the calculator themselves. A
// hidden factor is skipped and keeps the value the calculator was built with.
void FormulaDialog::readBoxes() {
  for (int i = 0; i < 5; ++i)
    if (calc_.boxes[i].shown) calc_.setValue(i, value_[i]->number());
  calc_.formula = formula_->text();
  if (listPrice_) calc_.listPrice = listPrice_->number();
}

void FormulaDialog::showResults() {
  result_->setNumber(calc_.result);
  if (converted_) converted_->setNumber(calc_.converted);
}

void FormulaDialog::tryIt() {
  // Repeats the check behind the disabled button, because the method is public and can be called
  // without it.
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  // On failure the boxes keep the figures of the last successful calculation.
  if (o.ok) showResults();
}

void FormulaDialog::ok() {
  if (!calc_.editable()) return;
  // Reads the boxes again, so an edit made after the last trial, or without one, is in the answer.
  readBoxes();
  const CalcOutcome o = calc_.ok();
  if (!o.ok) {
    showFailure(o);  // stays open for a correction
    return;
  }
  showResults();
  // Stored before release(), so the value is in place when the caller reads it after the modal
  // run.
  setKeyValue(o.answer);
  release();
}

// Discards what was typed; the boxes are not read and the key value returns to the cancel answer.
void FormulaDialog::cancel() {
  setKeyValue(FormulaCalculator::cancelAnswer());
  release();
}

}  // namespace sp::sales
