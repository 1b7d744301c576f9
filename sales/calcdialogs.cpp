/*
 * Runs the calculators opened from a sales line: three-unit quantity, quantity or price by
 * formula, rows of length and pieces, discount, and the pick of an earlier price. Each is
 * registered under a picker name and goes through runModal(), which returns the form's key value.
 * The calculating dialogs keep their numbers in a calculator object: the boxes are copied into it
 * before a try or OK, and its results are written back to read-only boxes. A try leaves the key
 * value alone; OK and cancel set it before release(). The rows dialog and the price pick also
 * write their answer to properties of the caller.
 */
#include "sales/calcdialogs.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/hook.h"
#include "forms/framework/linegrid.h"
#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "sales/bigphoto.h"
#include "sales/ratedialogs.h"
#include "sales/smalldialogs.h"

namespace sp::sales {

using db::Decimal;
using forms::CommandButton;
using forms::EditState;
using forms::FormSet;
namespace st = frame::setting;

namespace {

// Takes the decimals from the variable's text, from the stored setting when that is no whole
// number, and 0 when neither can be read. The result is held to 0 to 4: "3" gives 3, "7" gives 4
// and "-1" gives 0.
int decimalsOf(const QString& variable, st::NumberKey fallback) {
  bool ok = false;
  int d = variable.trimmed().toInt(&ok);
  if (!ok) d = st::stored(fallback).trimmed().toInt(&ok);
  if (!ok) return 0;
  return std::clamp(d, 0, 4);
}

// The position counts from 1 and must not be less. A request too short to reach it yields a null
// character and so Browse, as does any character other than 1 and 3.
EditState stateOfRequest(const QString& request, int pos) {
  const QChar c = pos <= request.size() ? request.at(pos - 1) : QChar();
  if (c == QLatin1Char('1')) return EditState::Add;
  if (c == QLatin1Char('3')) return EditState::Edit;
  return EditState::Browse;
}

void pictureButton(CommandButton* b, const char* icon) {
  const QIcon ic = forms::jpgIcon(QLatin1String(icon));
  // The caption is dropped only once the picture has loaded; without the picture file the button
  // keeps its text.
  if (!ic.isNull()) {
    b->setIcon(ic);
    b->setText(QString());
  }
}

// Try, OK and cancel in the bottom row.
CalcButtons addButtons(FormSet* f, std::function<void()> tryIt, std::function<void()> ok,
                       std::function<void()> cancel) {
  CalcButtons b;
  b.tryButton = new CommandButton(QStringLiteral("試算"), f);
  b.tryButton->setObjectName(QStringLiteral("trybtn"));
  b.tryButton->setToolTip(QStringLiteral("試算"));
  b.okButton = new CommandButton(QStringLiteral("確定"), f);
  b.okButton->setObjectName(QStringLiteral("okbtn"));
  b.okButton->setToolTip(QStringLiteral("確定"));
  pictureButton(b.okButton, "zqsure.bmp");
  b.cancelButton = new CommandButton(QStringLiteral("取消"), f);
  b.cancelButton->setObjectName(QStringLiteral("cancelbtn"));
  b.cancelButton->setToolTip(QStringLiteral("取消"));
  pictureButton(b.cancelButton, "zqquit.bmp");
  // The form is the context object of the connections, so the callbacks, which capture the dialog,
  // are dropped when it is destroyed.
  QObject::connect(b.tryButton, &QPushButton::clicked, f, std::move(tryIt));
  QObject::connect(b.okButton, &QPushButton::clicked, f, std::move(ok));
  QObject::connect(b.cancelButton, &QPushButton::clicked, f, std::move(cancel));
  // The stretch pushes these three to the right; buttons a dialog put into the row before this
  // call stay on its left.
  f->bottomRow()->addStretch(1);
  f->bottomRow()->addWidget(b.tryButton);
  f->bottomRow()->addWidget(b.okButton);
  f->bottomRow()->addWidget(b.cancelButton);
  return b;
}

forms::Label* sign(const char* text, QWidget* parent) {
  auto* l = new forms::Label(QString::fromUtf8(text), parent);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// Does nothing on success, so callers may pass each outcome without testing it. A failure without
// a message also passes silently.
void showFailure(const CalcOutcome& o) {
  if (!o.ok && !o.message.isEmpty()) frame::msgbox(o.message);
}

}  // namespace

// Both are worked out anew at each call, whereas a calculator keeps the decimals it was given when
// its dialog was built.
int quantityDecimals() { return decimalsOf(frame::globals().cqtydec, st::qtydec); }
int unitPriceDecimals() { return decimalsOf(frame::globals().cpridec, st::pricedec); }

// ---- DiscountCalculator

Decimal DiscountCalculator::compute() const {
  // The rate is a percentage of the price to pay, not the part taken off: 19.99 at 85 gives
  // 1699.15 / 100 = 16.9915, which is 16.99 with two price decimals and 17 with none.
  return (saleprice2 * rate).divided(Decimal(100), 12).rounded(priceDecimals);
}

CalcOutcome DiscountCalculator::tryIt() {
  CalcOutcome o;
  const Decimal v = compute();
  // The width is tested on the rounded price, before the result is stored, so a price that is too
  // wide leaves the earlier result standing.
  if (!fitsWidth(v, 14, 4)) {
    o.message = QString::fromUtf8(kPriceTooWide);
    return o;
  }
  result = v;
  o.ok = true;
  o.value = v;
  return o;
}

CalcOutcome DiscountCalculator::ok() {
  // Calculates afresh, so OK needs no try before it. The answer carries both the price and the
  // rate, and stays unset on failure.
  CalcOutcome o = tryIt();
  if (o.ok) o.answer = CalcTexts::discountAnswer({o.value, rate});
  return o;
}

// ---- NumberField

NumberField::NumberField(const QString& caption, int width, int decimals, QWidget* parent)
    : forms::LabeledText(caption, {}, parent), width_(width), decimals_(decimals) {
  // Digits before the point: the width less the point and the decimals; a sign takes one.
  const int whole = std::max(1, width - (decimals > 0 ? decimals + 1 : 0));
  // With width 13 and 2 decimals there are 10 digits before the point, or 9 after a minus sign, so
  // -999999999.99 just fills the 13 characters. Each part may be empty, as otherwise the user
  // could not clear the box or begin with the sign.
  QString re = QStringLiteral("^(-\\d{0,%1}|\\d{0,%2})").arg(whole - 1).arg(whole);
  if (decimals > 0) re += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
  re += QLatin1Char('$');
  box()->setValidator(new QRegularExpressionValidator(QRegularExpression(re), box()));
  box()->setAlignment(Qt::AlignRight);
  box()->setMaxLength(width);
  setNumber(Decimal(0));
}

// setText() passes by the validator, but the maximum length still cuts the text, so the caller
// must hand in a number that fits the box's width.
void NumberField::setNumber(const Decimal& v) { box()->setText(v.rounded(decimals_).toString(decimals_)); }

// Reading a box back gives no more than its decimals: 1.23456 put into a box of 4 decimals returns
// as 1.2346.
Decimal NumberField::number() const { return Decimal::fromString(box()->text()).rounded(decimals_); }

void NumberField::setReadOnlyBox(bool on) {
  box()->setAlwaysClosed(on);
  box()->setReadOnly(on);
}

// ---- getoqty

QuantityDialog::QuantityDialog(FormSet* caller, const QString& request)
    : FormSet(QStringLiteral("getoqty"), QStringLiteral("出貨數量計算"), caller), calc_(request, quantityDecimals()) {
  // The cancel answer stands from the start, so closing the window without OK counts as a cancel.
  // A request the calculator finds not editable is only browsed, whatever state its last character
  // asks for.
  setKeyValue(ThreeUnitCalculator::cancelAnswer());
  setCondFlag(calc_.editable() ? stateOfRequest(request, CalcTexts::kQuantityRequestLength) : EditState::Browse);
}

void QuantityDialog::build() {
  const int qd = quantityDecimals();
  const char* names[3] = {"pqty1", "pqty2", "pqty4"};
  const char* captions[3] = {"大單位數量", "中單位數量", "小單位數量"};
  const Decimal qtys[3] = {calc_.values.pqty1, calc_.values.pqty2, calc_.values.pqty4};
  // The third quantity is pqty4, not a pqty3. readBoxes() relies on this same order of the
  // indexes.
  for (int i = 0; i < 3; ++i) {
    qty_[i] = new NumberField(QString::fromUtf8(captions[i]), 13, qd, this);
    qty_[i]->setObjectName(QLatin1String(names[i]));
    qty_[i]->setNumber(qtys[i]);
  }
  const char* fnames[2] = {"pquan1", "pquan2"};
  const char* fcaptions[2] = {"大單位換算", "中單位換算"};
  const Decimal factors[2] = {calc_.values.pquan1, calc_.values.pquan2};
  // The factors keep 4 decimals whatever the quantity setting is. There are just two, as the small
  // unit is counted as it stands.
  for (int i = 0; i < 2; ++i) {
    factor_[i] = new NumberField(QString::fromUtf8(fcaptions[i]), 10, 4, this);
    factor_[i]->setObjectName(QLatin1String(fnames[i]));
    factor_[i]->setNumber(factors[i]);
  }
  result_ = new NumberField(QStringLiteral("出貨數量"), 13, qd, this);
  result_->setObjectName(QStringLiteral("tradeqty"));
  result_->setReadOnlyBox(true);
  result_->setNumber(calc_.result);
  const char* unames[3] = {"punit1", "punit2", "unit"};
  const char* ucaptions[3] = {"大單位", "中單位", "小單位"};
  forms::LabeledText* units[3];
  for (int i = 0; i < 3; ++i) {
    units[i] = new forms::LabeledText(QStringLiteral("單位"), {}, this);
    units[i]->setObjectName(QLatin1String(unames[i]));
    units[i]->box()->setAccessibleName(QString::fromUtf8(ucaptions[i]));
    units[i]->box()->setText(calc_.units[i].trimmed());
    units[i]->box()->setAlwaysClosed(true);
    units[i]->box()->setReadOnly(true);
    units[i]->box()->setMaximumWidth(60);
  }
  // The rows read as a written sum, for example 2 ｘ 12 ＋ 3 ｘ 4 ＋ 5 ＝ 41. The grid only shows it;
  // the arithmetic is left to calc_.
  QGridLayout* g = fieldGrid();
  g->addWidget(qty_[0], 0, 1);
  g->addWidget(sign("ｘ", this), 0, 2);
  g->addWidget(factor_[0], 0, 3);
  g->addWidget(units[0], 0, 4);
  g->addWidget(sign("＋", this), 1, 0);
  g->addWidget(qty_[1], 1, 1);
  g->addWidget(sign("ｘ", this), 1, 2);
  g->addWidget(factor_[1], 1, 3);
  g->addWidget(units[1], 1, 4);
  g->addWidget(sign("＋", this), 2, 0);
  g->addWidget(qty_[2], 2, 1);
  g->addWidget(units[2], 2, 4);
  g->addWidget(sign("＝", this), 3, 0);
  g->addWidget(result_, 3, 1);
  buttons_ = addButtons(
      this, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
}

// The buttons exist only after build(), hence their state is set here. Cancel is left enabled, as
// a browsed calculation must still be closed; tryIt() and ok() repeat the test for themselves.
void QuantityDialog::created() {
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

// Copies the inputs only. The result box is never read, so a quantity rounded for display cannot
// find its way back into the calculation.
void QuantityDialog::readBoxes() {
  calc_.values.pqty1 = qty_[0]->number();
  calc_.values.pqty2 = qty_[1]->number();
  calc_.values.pqty4 = qty_[2]->number();
  calc_.values.pquan1 = factor_[0]->number();
  calc_.values.pquan2 = factor_[1]->number();
}

void QuantityDialog::tryIt() {
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.tryIt();
  // After a failure the box goes on showing the last good result.
  showFailure(o);
  if (o.ok) result_->setNumber(calc_.result);
}

void QuantityDialog::ok() {
  if (!calc_.editable()) return;
  // The boxes are read again because they may have changed since the last try. On failure the
  // dialog stays open, still holding the cancel answer.
  readBoxes();
  const CalcOutcome o = calc_.ok();
  if (!o.ok) {
    showFailure(o);
    return;
  }
  setKeyValue(o.answer);
  release();
}

void QuantityDialog::cancel() {
  setKeyValue(ThreeUnitCalculator::cancelAnswer());
  release();
}

// ---- getoqtyw, getpricew

FormulaDialog::FormulaDialog(FormSet* caller, FormulaCalculator::Kind kind, const QString& request)
    : FormSet(
          kind == FormulaCalculator::Kind::Quantity ? QStringLiteral("getoqtyw") : QStringLiteral("getpricew"),
          kind == FormulaCalculator::Kind::Quantity ? QStringLiteral("出貨數量計算") : QStringLiteral("單價換算視窗"),
          caller),
      calc_(kind == FormulaCalculator::Kind::Quantity
                ? FormulaCalculator::quantity(request, st::quantityFactors(), quantityDecimals())
                : FormulaCalculator::price(request, st::priceFactors(), quantityDecimals(), unitPriceDecimals())) {
  setKeyValue(FormulaCalculator::cancelAnswer());
  // The state character sits at the end of the request, and quantity and price requests differ in
  // length, so its position depends on the kind.
  const int statePos =
      kind == FormulaCalculator::Kind::Quantity ? CalcTexts::kQuantityRequestLength : CalcTexts::kPriceRequestLength;
  setCondFlag(calc_.editable() ? stateOfRequest(request, statePos) : EditState::Browse);
}

void FormulaDialog::build() {
  const bool price = calc_.kind() == FormulaCalculator::Kind::Price;
  const char* labels[5] = {"nA", "nB", "nC", "nD", "nE"};
  QGridLayout* g = fieldGrid();
  // All five rows are built, even those not shown, so that index i means the same variable in
  // value_, in calc_.boxes and in the grid. The hidden ones are skipped in readBoxes().
  for (int i = 0; i < 5; ++i) {
    const FormulaCalculator::Box& b = calc_.boxes[i];
    auto* name = new forms::TextBox(this);
    name->setObjectName(QStringLiteral("name%1").arg(QLatin1String(labels[i])));
    name->setText(b.name.trimmed());
    // A variable without a name is announced by its letter, so the box does not go nameless for
    // screen readers.
    name->setAccessibleName(b.name.trimmed().isEmpty() ? QLatin1String(labels[i]) : b.name.trimmed());
    name->setAlwaysClosed(true);
    name->setReadOnly(true);
    name->setMaximumWidth(80);
    value_[i] = new NumberField(b.label, b.width, b.decimals, this);
    value_[i]->setObjectName(QStringLiteral("value%1").arg(QLatin1String(labels[i])));
    value_[i]->box()->setAccessibleName(b.label);
    value_[i]->setNumber(b.value);
    // The label "(nA)" stands after the box.
    auto* lay = static_cast<QHBoxLayout*>(value_[i]->layout());
    // Taking the label out and adding it again moves it to the end of the row; it remains a child
    // of the field. The cast above is unchecked and needs LabeledText to keep a horizontal box
    // layout.
    lay->removeWidget(value_[i]->label());
    lay->addWidget(value_[i]->label());
    g->addWidget(name, i, 0);
    g->addWidget(value_[i], i, 1);
    name->setVisible(b.shown);
    value_[i]->setVisible(b.shown);
  }
  formula_ = new forms::TextBox(this);
  formula_->setObjectName(QStringLiteral("formula"));
  formula_->setAccessibleName(QStringLiteral("公式"));
  formula_->setMaxLength(50);
  formula_->setText(calc_.formula.trimmed());
  formula_->setMinimumWidth(320);
  auto* formulaRow = new QWidget(this);
  auto* fl = new QHBoxLayout(formulaRow);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->addWidget(new forms::Label(QStringLiteral("公式"), formulaRow));
  fl->addWidget(formula_, 1);
  fl->addWidget(sign("＝", formulaRow));
  // A price result takes 14 characters with the price decimals, a quantity result 13 with the
  // quantity decimals.
  result_ = new NumberField(QStringLiteral("計算結果"), price ? 14 : 13,
                            price ? unitPriceDecimals() : quantityDecimals(), formulaRow);
  result_->setObjectName(QStringLiteral("result"));
  result_->setReadOnlyBox(true);
  result_->setNumber(calc_.result);
  fl->addWidget(result_);
  g->addWidget(formulaRow, 5, 0, 1, 2);
  // Only the price kind gets these two boxes, which is why readBoxes() and showResults() test the
  // pointers before using them. They take the grid rows after the five variables and the formula.
  if (price) {
    listPrice_ = new NumberField(QStringLiteral("貨品單價"), 14, unitPriceDecimals(), this);
    listPrice_->setObjectName(QStringLiteral("listprice"));
    listPrice_->setNumber(calc_.listPrice);
    converted_ = new NumberField(QStringLiteral("單位單價"), 14, unitPriceDecimals(), this);
    converted_->setObjectName(QStringLiteral("saleprice"));
    converted_->setReadOnlyBox(true);
    converted_->setNumber(calc_.converted);
    g->addWidget(listPrice_, 6, 0, 1, 2);
    g->addWidget(converted_, 7, 0, 1, 2);
  }
  buttons_ = addButtons(
      this, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
}

void FormulaDialog::created() {
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

void FormulaDialog::readBoxes() {
  // A hidden box is not copied, so calc_ keeps the value it already had for that variable.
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
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  // The results are refreshed only on success; after an error in the formula the former ones
  // remain beside the text being corrected.
  if (o.ok) showResults();
}

void FormulaDialog::ok() {
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.ok();
  if (!o.ok) {
    showFailure(o);  // stays open for a correction
    return;
  }
  showResults();
  setKeyValue(o.answer);
  release();
}

void FormulaDialog::cancel() {
  setKeyValue(FormulaCalculator::cancelAnswer());
  release();
}

// ---- getoqtyf

namespace {
// The values are the grid's column numbers and must follow the order of the header labels set in
// RowsDialog::build().
enum RowColumn { ColLength = 0, ColPieces, ColSubtotal, ColOp };

// Typing in the rows grid held to what the row list keeps: numbers of its 10-wide slot with
// 4 decimals, operators of 4 characters.
class RowsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base class makes the editor and this only narrows a line edit; an editor of any other kind
  // is returned untouched. The subtotal needs no case, as showRow() makes its cells not editable.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return w;
    if (index.column() == ColOp) {
      e->setMaxLength(4);
    } else {
      // Both 12345.6789 and -1234.5678 fill the 10 characters: the minus sign costs one digit
      // before the point.
      e->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("^(-\\d{0,4}|\\d{0,5})(\\.\\d{0,4})?$")), e));
      e->setAlignment(Qt::AlignRight);
    }
    return e;
  }
};
}  // namespace

// Gives the calculator its starting numbers from the caller's current line. Without a caller, a
// line cursor or a current record all three count as 0. It is called while the constructor is
// still initialising members, so it works from its parameters.
RowsCalculator RowsDialog::fromCaller(FormSet* caller, const QString& rem1) {
  db::Cursor* line = caller ? caller->cursor(QStringLiteral("opitem_v")) : nullptr;
  const bool on = line && !line->eof();
  auto num = [&](const char* f) { return on ? line->num(QLatin1String(f)) : Decimal(0); };
  return RowsCalculator(rem1, num("pquan1"), num("tradeqty"), num("pqty1"), quantityDecimals());
}

RowsDialog::RowsDialog(FormSet* caller, const QString& rem1)
    : FormSet(QStringLiteral("getoqtyf"), QStringLiteral("運算式計算"), caller),
      caller_(caller),
      calc_(fromCaller(caller, rem1)) {
  setCondFlag(EditState::Edit);
}

void RowsDialog::build() {
  const int qd = quantityDecimals();
  coefficient_ = new NumberField(QStringLiteral("銷貨數量係數"), 11, 5, this);
  coefficient_->setObjectName(QStringLiteral("coefficient"));
  coefficient_->setNumber(calc_.coefficient);
  quantity_ = new NumberField(QStringLiteral("銷貨數量"), 13, qd, this);
  quantity_->setObjectName(QStringLiteral("tradeqty"));
  quantity_->setReadOnlyBox(true);
  quantity_->setNumber(calc_.quantity);
  detail_ = new NumberField(QStringLiteral("明細數量"), 13, qd, this);
  detail_->setObjectName(QStringLiteral("detail"));
  detail_->setReadOnlyBox(true);
  detail_->setNumber(calc_.detail);
  defaultOp_ = new forms::LabeledText(QStringLiteral("運算符號"), {}, this);
  defaultOp_->setObjectName(QStringLiteral("defaultop"));
  defaultOp_->box()->setMaxLength(4);
  defaultOp_->box()->setMaximumWidth(60);
  // Kept up to date on each change and not just in readBoxes(), because rows can be added and
  // their operator cells entered before the first try.
  connect(defaultOp_->box(), &QLineEdit::textChanged, this, [this](const QString& t) { calc_.defaultOp = t.left(4); });
  QGridLayout* g = fieldGrid();
  g->addWidget(coefficient_, 0, 0);
  g->addWidget(defaultOp_, 0, 1);
  g->addWidget(quantity_, 1, 0);
  g->addWidget(detail_, 1, 1);

  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName(QStringLiteral("rowsgrid"));
  grid_->setAccessibleName(QStringLiteral("運算式"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("長度"), QStringLiteral("支數"), QStringLiteral("小計"), QStringLiteral("運算(+/-)")});
  grid_->verticalHeader()->hide();
  grid_->setMinimumSize(460, 220);
  grid_->setItemDelegate(new RowsDelegate(grid_));
  // Focus reaching the grid itself, by key or mouse, gives an empty list its first row. A cell
  // editor is another widget and does not match, so typing does not set this off.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == grid_) enterGrid();
  });
  // Moving down past the last row adds one.
  forms::addCellKey(
      grid_, QKeySequence(Qt::Key_Down),
      [this](const QModelIndex&) { return grid_->currentRow() == calc_.rows.size() - 1; },
      [this](const QModelIndex&) { appendRow(); });
  body()->insertWidget(1, grid_, 1);
  auto* del = new CommandButton(QStringLiteral("刪除一行"), this);
  del->setObjectName(QStringLiteral("deletebtn"));
  del->setToolTip(QStringLiteral("刪除一行"));
  connect(del, &QPushButton::clicked, this, [this] { deleteRow(); });
  bottomRow()->addWidget(del);
  auto* adjust = new CommandButton(QStringLiteral("調整劃面"), this);
  adjust->setObjectName(QStringLiteral("adjustbtn"));
  adjust->setToolTip(QStringLiteral("調整劃面"));
  connect(adjust, &QPushButton::clicked, this, [this] { editHook(); });
  // The adjust picture follows the opener's adjust right.
  if (caller_ && !caller_->allows(forms::RightAdjust)) adjust->hide();
  bottomRow()->addWidget(adjust);
  buttons_ = addButtons(
      this, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });

  // Connected before the first showRows(), so from here on filling the table from code fires these
  // handlers too; filling_ is what makes them ignore it.
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // The row is -1 when the table has no current cell, as after the last row is deleted. Entering
    // an operator cell lets the calculator act on the row first, hence the redraw after it.
    if (filling_ || r < 0 || c != ColOp) return;
    calc_.enterOp(r);
    showRow(r);
  });
  showRows();
}

void RowsDialog::created() {
  // Prepares the answer of a dialog closed without a button. The five values stand in the order
  // hand() uses: accepted, quantity, coefficient, detail, row list. The caller's properties are
  // not touched yet.
  result_ = RowsCalculator::cancelResult();
  setKeyValue(QVariantList{false, QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(0)),
                           QVariant::fromValue(Decimal(0)), QString()});
}

void RowsDialog::showRow(int i) {
  // The former flag is put back instead of a plain false, so a call from showRows() does not end
  // that method's guard after the first row.
  const bool was = filling_;
  filling_ = true;
  const RowsCalculator::Row& r = calc_.rows[i];
  const int qd = quantityDecimals();
  auto cell = [&](int col, const QString& text, bool editable) {
    auto* item = grid_->item(i, col);
    // Items are created at the first showing of a cell and reused later. Setting their text, flags
    // or alignment can raise cellChanged, which would lead back through cellEdited() without the
    // flag.
    if (!item) {
      item = new QTableWidgetItem;
      grid_->setItem(i, col, item);
    }
    item->setText(text);
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable) fl |= Qt::ItemIsEditable;
    item->setFlags(fl);
    if (col != ColOp) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  // Length and pieces show the 4 decimals they are kept with; the subtotal follows the quantity
  // setting and is closed to typing because it is derived.
  cell(ColLength, r.length.toString(4), true);
  cell(ColPieces, r.pieces.toString(4), true);
  cell(ColSubtotal, r.subtotal.toString(qd), false);
  cell(ColOp, r.op, true);
  filling_ = was;
}

void RowsDialog::showRows() {
  filling_ = true;
  // The rows must exist before showRow() can put items into them. Shrinking the table can move the
  // current cell, so the flag is already set here.
  grid_->setRowCount(calc_.rows.size());
  for (int i = 0; i < calc_.rows.size(); ++i) showRow(i);
  filling_ = false;
}

void RowsDialog::cellEdited(int row, int column) {
  // Changes made by showRow() itself end here, as does a row the calculator does not have.
  if (filling_ || row < 0 || row >= calc_.rows.size()) return;
  const QString text = grid_->item(row, column) ? grid_->item(row, column)->text() : QString();
  // The number columns hold the row list's slot: 10 wide, 4 decimals.
  const Decimal v = Decimal::fromString(text).rounded(4);
  if (column == ColLength) calc_.setLength(row, v);
  else if (column == ColPieces) calc_.setPieces(row, v);
  else if (column == ColOp) calc_.setOp(row, text);
  // Writes the row back as the calculator now holds it: the typed number rounded to 4 decimals,
  // and the subtotal beside it.
  showRow(row);
}

void RowsDialog::enterGrid() {
  if (calc_.rows.isEmpty()) appendRow();
}

// Also reached by the Down key on the last row. With no rows at all that key's test still holds,
// as the current row is -1 and so is 0 - 1.
void RowsDialog::appendRow() {
  calc_.addRow();
  showRows();
  // Only possible after showRows(), which has made the new table row.
  grid_->setCurrentCell(calc_.rows.size() - 1, ColLength);
}

void RowsDialog::deleteRow() {
  const int r = grid_->currentRow();
  if (r < 0 || r >= calc_.rows.size()) return;
  calc_.deleteRow(r);
  showRows();
  // The cursor stays at the same position or moves up to the new last row: of three rows, deleting
  // index 2 leaves two and selects 1, while deleting index 0 selects 0 again. An emptied list has
  // no cell to select.
  if (!calc_.rows.isEmpty()) grid_->setCurrentCell(std::min(r, int(calc_.rows.size()) - 1), ColLength);
}

void RowsDialog::readBoxes() {
  // A cell being typed in was left (and written) when the button took the focus.
  calc_.coefficient = coefficient_->number();
  calc_.defaultOp = defaultOp_->box()->text().left(4);
}

void RowsDialog::tryIt() {
  readBoxes();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  quantity_->setNumber(calc_.quantity);
  detail_->setNumber(calc_.detail);
}

// Hands the outcome over in two ways, as key value and as properties of the caller. After a cancel
// only lCmark is written, so the caller must look at it first: the other four may still hold the
// values of an earlier run.
void RowsDialog::hand(const RowsCalculator::Result& r) {
  result_ = r;
  setKeyValue(QVariantList{r.accepted, QVariant::fromValue(r.quantity), QVariant::fromValue(r.coefficient),
                           QVariant::fromValue(r.detail), r.rowList});
  if (caller_) {
    caller_->setProp(QStringLiteral("lCmark"), r.accepted);
    if (r.accepted) {
      caller_->setProp(QStringLiteral("lnTradeqty"), QVariant::fromValue(r.quantity));
      caller_->setProp(QStringLiteral("lnPquan1"), QVariant::fromValue(r.coefficient));
      caller_->setProp(QStringLiteral("lnPqty1"), QVariant::fromValue(r.detail));
      caller_->setProp(QStringLiteral("lcRm"), r.rowList);
    }
  }
}

void RowsDialog::ok() {
  readBoxes();
  RowsCalculator::Result r;
  const CalcOutcome o = calc_.ok(&r);
  if (!o.ok) {
    showFailure(o);
    return;
  }
  // The rows and both totals are shown as the accepted calculation left them; on failure none of
  // this happens and the caller is told nothing.
  showRows();
  quantity_->setNumber(r.quantity);
  detail_->setNumber(r.detail);
  hand(r);
  release();
}

void RowsDialog::cancel() {
  hand(RowsCalculator::cancelResult());
  release();
}

void RowsDialog::editHook() {
  // The right is tested here too, although the button is hidden without it, so the method does not
  // depend on how it is reached.
  if (caller_ && !caller_->allows(forms::RightAdjust)) return;
  QString path = forms::hookFilePath(hookName());
  // When no path is found for the hook, the prg folder under the program folder is tried.
  if (path.isEmpty()) path = frame::programFolder() + QStringLiteral("/prg/") + hookName();
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + path + QStringLiteral("),不存在"));
    return;
  }
  const QString text = QString::fromUtf8(f.readAll());
  // Closed before the editor opens; the same QFile is opened again for writing at the end.
  f.close();
  const std::optional<QString> edited = masters::AdjustWindow::editText(this, hookName(), text, 0);
  // No value means the editor was left without a text to keep, and the file stays as it is.
  if (!edited) return;
  frame::msgbox(QStringLiteral("S按確定編譯程式") + path);
  // A true result reports an error in the text. The check comes before the file is opened with
  // Truncate, so a faulty text never replaces the working one.
  if (forms::checkHookText(this, *edited, hookRootNames())) {
    frame::msgbox(QStringLiteral("W程式") + path + QStringLiteral("編寫錯誤,請修正"));
    return;
  }
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(edited->toUtf8());
}

// ---- getprice

DiscountDialog::DiscountDialog(FormSet* caller, const Decimal& rate)
    : FormSet(QStringLiteral("getprice"), QStringLiteral("輸入折數"), caller) {
  db::Cursor* line = caller ? caller->cursor(QStringLiteral("opitem_v")) : nullptr;
  // Must be set before build(), which takes the decimals of both price boxes from it.
  calc_.priceDecimals = unitPriceDecimals();
  // Without a current line the price is 0, and so is the result at any rate.
  calc_.saleprice2 = line && !line->eof() ? line->num(QStringLiteral("saleprice2")) : Decimal(0);
  calc_.rate = rate.rounded(4);
  setKeyValue(DiscountCalculator::cancelAnswer());
  setCondFlag(EditState::Edit);
}

void DiscountDialog::build() {
  const int pd = calc_.priceDecimals;
  price2_ = new NumberField(QStringLiteral("售        價"), 14, pd, this);
  price2_->setObjectName(QStringLiteral("saleprice2"));
  price2_->setReadOnlyBox(true);
  price2_->setNumber(calc_.saleprice2);
  rate_ = new NumberField(QStringLiteral("折        數"), 10, 4, this);
  rate_->setObjectName(QStringLiteral("discrate"));
  rate_->setNumber(calc_.rate);
  // The percent sign is added to the field's own layout, so it stands right behind the box and
  // moves with it.
  rate_->layout()->addWidget(new forms::Label(QStringLiteral("％"), rate_));
  result_ = new NumberField(QStringLiteral("單位售價"), 14, pd, this);
  result_->setObjectName(QStringLiteral("saleprice"));
  result_->setReadOnlyBox(true);
  addField(price2_);
  addField(rate_);
  addField(result_);
  buttons_ = addButtons(
      this, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
}

void DiscountDialog::created() { rate_->box()->setFocus(); }

void DiscountDialog::tryIt() {
  // The rate is the only input; the price stays as the constructor read it, and its box is never
  // read back.
  calc_.rate = rate_->number();
  const CalcOutcome o = calc_.tryIt();
  showFailure(o);
  if (o.ok) result_->setNumber(calc_.result);
}

void DiscountDialog::ok() {
  calc_.rate = rate_->number();
  const CalcOutcome o = calc_.ok();
  if (!o.ok) {
    showFailure(o);
    return;
  }
  result_->setNumber(calc_.result);
  setKeyValue(o.answer);
  release();
}

void DiscountDialog::cancel() {
  setKeyValue(DiscountCalculator::cancelAnswer());
  release();
}

// ---- lookprice

LastPriceDialog::LastPriceDialog(FormSet* caller)
    : FormSet(QStringLiteral("lookprice"), QStringLiteral("最近銷貨售價"), caller),
      caller_(caller),
      alias_(caller ? caller->selectedAlias() : QString()) {
  // The alias is the one selected in the caller at opening time, kept by name, so a later change
  // of selection there does not switch the list.
  scrPrg = QStringLiteral("Scr_stdforms");
  setKeyValue(QVariant::fromValue(kNoPriceChosen));
}

void LastPriceDialog::build() {
  grid_ = new forms::PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const int pd = unitPriceDecimals();
  const int qd = quantityDecimals();
  // The returned function keeps only the pointer to the field name. That holds because the names
  // passed are string literals, which outlive the grid.
  auto num = [](const char* f, int dec) {
    return [f, dec](const db::Cursor& c) { return QVariant(c.num(QLatin1String(f)).toString(dec)); };
  };
  const QList<forms::GridColumn> cols{
      {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 10},
      {QStringLiteral("銷貨單號"), QStringLiteral("tradeno"), 10},
      {QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
      {QStringLiteral("客戶名稱"), QStringLiteral("ctmname"), 20},
      {QStringLiteral("售    價"), num("saleprice", pd), 14},
      {QStringLiteral("數        量"), num("tradeqty", qd), 13},
  };
  const QString alias = alias_;
  // The cursor is looked up by alias at each request, not held as a pointer; without an alias the
  // grid has no source.
  grid_->setSource([this, alias] { return alias.isEmpty() ? nullptr : cursor(alias); }, cols);
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] { cancel(); };
  grid_->setMinimumSize(640, 260);
  body()->insertWidget(0, grid_, 1);
}

void LastPriceDialog::created() {
  // The first row is made current so that a pick works at once; an empty list is left without one.
  if (grid_->model()->rowCount() > 0) grid_->grid()->setCurrentIndex(grid_->model()->index(0, 0));
}

void LastPriceDialog::pick() {
  db::Cursor* list = alias_.isEmpty() ? nullptr : cursor(alias_);
  // Without a current cell the first row is meant. The grid's row number is used directly as the
  // record position, so the grid must show the cursor's records in their own order.
  const int row = grid_->grid()->currentIndex().isValid() ? grid_->grid()->currentIndex().row() : 0;
  // An empty list has no price to take: the same as leaving it.
  if (!list || list->isEmpty() || row < 0 || row >= list->count()) {
    cancel();
    return;
  }
  // The price comes from the record and not from the cell, so it keeps decimals the grid does not
  // show. The cursor stays on the picked record.
  list->go(row);
  answer_ = list->num(QStringLiteral("saleprice"));
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

void LastPriceDialog::cancel() {
  answer_ = kNoPriceChosen;
  // Unlike the rows dialog, a cancel overwrites the caller's property too, so the caller has to
  // compare it with kNoPriceChosen before using it as a price.
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

// ---- registration

namespace {

template <class W, class... Args>
QVariant runModal(Args&&... args) {
  // The form lives on the stack for the length of the call, so its key value is taken before it is
  // destroyed. If start() refuses, the value the form holds by then is the answer and no window is
  // run.
  W w(std::forward<Args>(args)...);
  if (!w.start()) return w.keyValue();
  w.exec();
  return w.keyValue();
}

}  // namespace

// This one call also registers the rate, small and photo dialogs. getoqtyw and getpricew share one
// class and differ only in the kind passed; lookprice ignores the request's value.
void registerCalcDialogs() {
  using forms::PickRequest;
  using forms::registerPicker;
  registerPicker(QStringLiteral("getoqty"),
                 [](const PickRequest& r) { return runModal<QuantityDialog>(r.caller, r.value.toString()); });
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
