/*
 * Runs the calculator windows of the sales document: quantities from units, formulas or rows of
 * lengths and pieces, and prices from a discount, a formula or an earlier sale. In the calculators
 * the boxes are copied into calc_, calc_ does the arithmetic, and its outcome is shown or made the
 * answer; LastPriceDialog reads a list instead. A window holds a cancel answer before the user can
 * act, and ok() replaces it before release(), because runModal() reads the key value after exec()
 * ends. RowsDialog and LastPriceDialog also write their answer into properties of the caller.
 */
#include "sales/dialogs/calcdialogs.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "forms/framework/formlayout.h"
#include "forms/framework/hook.h"
#include "forms/framework/linegrid.h"
#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "forms/framework/support.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "sales/dialogs/bigphoto.h"
#include "sales/dialogs/ratedialogs.h"
#include "sales/dialogs/smalldialogs.h"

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

namespace {

// pos counts from 1, so the letter stands at pos - 1, and a request shorter than pos gives a null
// character. Only Add and Edit pass through; anything else becomes Browse, so a malformed request
// cannot open the window for editing.
EditState stateOfRequest(const QString& request, int pos) {
  const QChar c = pos <= request.size() ? request.at(pos - 1) : QChar();
  const std::optional<EditState> s = forms::editStateOf(c.unicode());
  return s == EditState::Add || s == EditState::Edit ? *s : EditState::Browse;
}

// Try, OK and cancel in the button row, filling `made` as they are made.
QList<forms::SideButton> calcCommands(CalcButtons& made, std::function<void()> tryIt, std::function<void()> ok,
                                      std::function<void()> cancel) {
  // The button pointers in `made` are filled when the form is built, not here. `made` must
  // therefore outlive this call, which is why the dialogs keep it as a member and touch the
  // buttons only after build().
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

// The value is rounded to the box's decimals on the way in. With `result` set the box is closed to
// typing and serves only to show a figure.
NumberField* numberBox(QWidget* parent, const char* name, const QString& caption, int width, int decimals,
                       const Decimal& value, bool result = false) {
  auto* n = new NumberField(caption, width, decimals, parent);
  n->setObjectName(QLatin1String(name));
  n->setNumber(value);
  if (result) n->setReadOnlyBox(true);
  return n;
}

// An outcome that failed without a message is passed over silently; callers still have to test ok
// themselves.
void showFailure(const CalcOutcome& o) {
  if (!o.ok && !o.message.isEmpty()) frame::msgbox(o.message);
}

}  // namespace

int quantityDecimals() { return frame::Decimals::fromSettings().qty; }
int unitPriceDecimals() { return frame::Decimals::fromSettings().price; }

// ---- DiscountCalculator

Decimal DiscountCalculator::compute() const {
  // The rate is a percentage. A price of 99.99 at rate 85 gives 8499.15 / 100 = 84.9915, which is
  // 84.99 with 2 price decimals. The division keeps 12 decimals so that the rounding to the
  // price's decimals comes last.
  return (saleprice2 * rate).divided(Decimal(100), 12).rounded(priceDecimals);
}

CalcOutcome DiscountCalculator::tryIt() {
  CalcOutcome o;
  const Decimal v = compute();
  // A price that does not fit leaves `result` at the last good value, and the outcome carries the
  // message with ok still false.
  if (!fitsWidth(v, 14, 4)) {
    o.message = QString::fromUtf8(kPriceTooWide);
    return o;
  }
  result = v;
  o.ok = true;
  o.value = v;
  return o;
}

// Goes through tryIt() again, so the answer comes from the present rate and a price refused there
// never reaches it.
CalcOutcome DiscountCalculator::ok() {
  CalcOutcome o = tryIt();
  if (o.ok) o.answer = CalcTexts::discountAnswer({o.value, rate});
  return o;
}

// ---- NumberField

NumberField::NumberField(const QString& caption, int width, int decimals, QWidget* parent)
    : forms::LabeledText(caption, {}, parent), width_(width), decimals_(decimals) {
  box()->setNumberPicture(frame::getimk(width, QString::number(decimals)), true);
  box()->setAlignment(Qt::AlignRight);
  box()->setFixedWidth(forms::FormBuilder::boxWidth(box()->fontMetrics(), width));
  // Placed in a declared row, the box takes the focus in the row's order.
  setFocusPolicy(Qt::StrongFocus);
  // The field itself takes no typing: focus given to it passes to the box inside, which lets the
  // row's tab order work on the whole field.
  setFocusProxy(box());
  setNumber(Decimal(0));
}

// Digits beyond decimals_ are lost here, not just hidden: 1.23456 in a box of 4 decimals becomes
// 1.2346. Give the field enough decimals for any value that will be read back for a calculation.
void NumberField::setNumber(const Decimal& v) { box()->setText(v.rounded(decimals_).toString(decimals_)); }

Decimal NumberField::number() const { return box()->number(); }

void NumberField::setReadOnlyBox(bool on) {
  box()->setAlwaysClosed(on);
  box()->setReadOnly(on);
}

// ---- getoqty

QuantityDialog::QuantityDialog(FormSet* caller, const QString& request)
    : FormSet(QStringLiteral("getoqty"), QStringLiteral("出貨數量計算"), caller), calc_(request, quantityDecimals()) {
  // The cancel answer stands until ok() replaces it, so closing the window in another way counts
  // as leaving it.
  setKeyValue(ThreeUnitCalculator::cancelAnswer());
  // The state letter is the last character of a full request, at kQuantityRequestLength. A
  // calculator that is not editable forces Browse whatever the letter says.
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
  std::array<forms::TextBox*, 3> units{};
  // Only notes where the text box pointer should go; units[i] stays null until the form is built,
  // so the texts are set after that.
  auto unit = [&](int i, const QString& accessible) {
    return Field::text(QLatin1String(unitNames[i]), QStringLiteral("單位"), {}, 6)
        .named(accessible)
        .shownOnly()
        .into(&units[i]);
  };
  // An empty note that fills a grid column. The small unit has no factor, and without the two
  // fillers its unit box would slide left under the factors.
  const Field none = Field::note({});
  FormLayout form;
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
  // Done here because the buttons exist only once build() has run. tryIt() and ok() test
  // editable() too, so calling them directly does nothing in a closed window.
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

// The calculator sees only what is copied here, so this must come before calc_.tryIt() or
// calc_.ok(); otherwise they would work with the figures of the previous attempt.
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
  showFailure(o);
  // After a failure the result box keeps the last figure that worked.
  if (o.ok) result_->setNumber(calc_.result);
}

void QuantityDialog::ok() {
  if (!calc_.editable()) return;
  readBoxes();
  const CalcOutcome o = calc_.ok();
  // A refused calculation leaves the window open with the typed figures, so that they can be
  // corrected.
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
  // The two kinds of request have different lengths, so the state letter is looked for at a
  // different position in each.
  const int statePos =
      kind == FormulaCalculator::Kind::Quantity ? CalcTexts::kQuantityRequestLength : CalcTexts::kPriceRequestLength;
  setCondFlag(calc_.editable() ? stateOfRequest(request, statePos) : EditState::Browse);
}

void FormulaDialog::build() {
  const bool price = calc_.kind() == FormulaCalculator::Kind::Price;
  const int resultDecimals = price ? unitPriceDecimals() : quantityDecimals();
  const char* labels[5] = {"nA", "nB", "nC", "nD", "nE"};
  FormLayout form;
  form.sections = {Section{}};
  // A reference into form.sections: adding another section while the rows are being filled could
  // move the list and leave it dangling.
  QList<Row>& rows = form.sections[0].rows;
  std::array<forms::TextBox*, 5> names{};
  for (int i = 0; i < 5; ++i) {
    const FormulaCalculator::Box& b = calc_.boxes[i];
    value_[i] = numberBox(this, "", b.label, b.width, b.decimals, b.value);
    value_[i]->setObjectName(QStringLiteral("value%1").arg(QLatin1String(labels[i])));
    value_[i]->box()->setAccessibleName(b.label);
    // The label "(nA)" stands after the box.
    auto* lay = static_cast<QHBoxLayout*>(value_[i]->layout());
    lay->removeWidget(value_[i]->label());
    lay->addWidget(value_[i]->label());
    const QString name = b.name.trimmed();
    // A box without a name of its own uses its letter label, such as nA, as the accessible name.
    // The name and the value share b.shown, so they appear or vanish together.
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
  // These boxes exist only in the price window. For quantities both pointers stay null, which
  // readBoxes() and showResults() test before using them.
  if (price) {
    listPrice_ = numberBox(this, "listprice", QStringLiteral("貨品單價"), 14, unitPriceDecimals(), calc_.listPrice);
    converted_ =
        numberBox(this, "saleprice", QStringLiteral("單位單價"), 14, unitPriceDecimals(), calc_.converted, true);
    rows << Row{numberCell(listPrice_)} << Row{numberCell(converted_)};
  }
  form.commands = calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
  for (int i = 0; i < 5; ++i) {
    names[i]->setText(calc_.boxes[i].name.trimmed());
    names[i]->setReadOnly(true);
  }
  formula_->setText(calc_.formula.trimmed());
}

void FormulaDialog::created() {
  buttons_.tryButton->setEnabled(calc_.editable());
  buttons_.okButton->setEnabled(calc_.editable());
}

void FormulaDialog::readBoxes() {
  // Hidden boxes are skipped, so the calculator keeps the values it was given for them in the
  // request.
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
  // Shown from the same calculation that made the answer, since the user may have changed a box
  // after the last try.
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
// The order must match the header captions set in RowsDialog::build(), because these numbers are
// used directly as grid columns.
enum RowColumn { ColLength = 0, ColPieces, ColSubtotal, ColOp };

// Typing in the rows grid held to what the row list keeps: numbers of its 10-wide slot with
// 4 decimals, operators of 4 characters.
class RowsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    auto* e = qobject_cast<QLineEdit*>(w);
    // An editor that is not a line edit is handed back as it came, without limits on its typing.
    if (!e) return w;
    if (index.column() == ColOp) {
      e->setMaxLength(4);
    } else {
      // Five places stand before the point, and a minus sign uses one of them: 12345.6789 and
      // -1234.5678 both fill the 10 characters, while -12345 is refused. Empty text and a lone
      // minus pass, so a number can be typed from its first character. The editor owns the
      // validator, which goes away with it.
      e->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("^(-\\d{0,4}|\\d{0,5})(\\.\\d{0,4})?$")), e));
      e->setAlignment(Qt::AlignRight);
    }
    return e;
  }
};
}  // namespace

// Seeds the calculator from the current line of the caller's opitem_v cursor. Without a caller,
// without that cursor, or past its last line, the three figures start at 0 and only the row text
// in rem1 is used.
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
  coefficient_ = numberBox(this, "coefficient", QStringLiteral("銷貨數量係數"), 11, 5, calc_.coefficient);
  quantity_ = numberBox(this, "tradeqty", QStringLiteral("銷貨數量"), 13, qd, calc_.quantity, true);
  detail_ = numberBox(this, "detail", QStringLiteral("明細數量"), 13, qd, calc_.detail, true);

  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName(QStringLiteral("rowsgrid"));
  grid_->setAccessibleName(QStringLiteral("運算式"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("長度"), QStringLiteral("支數"), QStringLiteral("小計"), QStringLiteral("運算(+/-)")});
  grid_->verticalHeader()->hide();
  grid_->setMinimumSize(460, 220);
  // The grid does not take ownership of a delegate, so the grid is passed as its parent to have it
  // deleted.
  grid_->setItemDelegate(new RowsDelegate(grid_));

  FormLayout form;
  form.sections = {Section{
      {},
      {{numberCell(coefficient_),
        Field::text(QStringLiteral("defaultop"), QStringLiteral("運算符號"), {}, 6).maxLength(4).into(&defaultOp_)},
       {numberCell(quantity_), numberCell(detail_)},
       {Field::control(grid_).spans(2)}}}};
  form.commands = {{QStringLiteral("deletebtn"),
                    QStringLiteral("刪除一行"),
                    QStringLiteral("刪除一行"),
                    {},
                    [this] { deleteRow(); }},
                   // The adjust picture follows the opener's adjust right.
                   forms::SideButton(QStringLiteral("adjustbtn"), QStringLiteral("調整劃面"),
                                     QStringLiteral("調整劃面"), {}, [this] { editHook(); })
                       .shownWhen(!caller_ || caller_->allows(forms::RightAdjust))};
  form.commands << calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
  // Copied at each change of the text, because a row may be added before readBoxes() next runs.
  connect(defaultOp_->box(), &QLineEdit::textChanged, this, [this](const QString& t) { calc_.defaultOp = t.left(4); });

  // The signal comes from the whole application, so focus moving elsewhere is ignored. With `this`
  // as the context the connection ends with the dialog.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == grid_) enterGrid();
  });
  // Moving down past the last row adds one.
  forms::addCellKey(
      grid_, QKeySequence(Qt::Key_Down),
      [this](const QModelIndex&) { return grid_->currentRow() == calc_.rows.size() - 1; },
      [this](const QModelIndex&) { appendRow(); });
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // Moves of the current cell caused by refilling the grid are not the user entering the
    // operator column, so they must not reach enterOp().
    if (filling_ || r < 0 || c != ColOp) return;
    calc_.enterOp(r);
    showRow(r);
  });
  showRows();
}

// Gives the cancel answer in the same five-part shape that hand() uses: accepted, quantity,
// coefficient, detail, row text. The caller's properties are not touched until hand() runs.
void RowsDialog::created() {
  result_ = RowsCalculator::cancelResult();
  setKeyValue(QVariantList{false, QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(0)),
                           QVariant::fromValue(Decimal(0)), QString()});
}

void RowsDialog::showRow(int i) {
  // The earlier value is put back instead of false. showRows() calls this in a loop with the flag
  // already set, and clearing it after the first row would send the filling of the later rows into
  // cellEdited().
  const bool was = filling_;
  filling_ = true;
  const RowsCalculator::Row& r = calc_.rows[i];
  const int qd = quantityDecimals();
  auto cell = [&](int col, const QString& text, bool editable) {
    auto* item = grid_->item(i, col);
    // A cell gets its item the first time it is shown; later calls reuse it. Both setItem() and
    // setText() make the grid report a change, which is why filling_ is set above.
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
  cell(ColLength, r.length.toString(4), true);
  cell(ColPieces, r.pieces.toString(4), true);
  // The subtotal is worked out by the calculator, so its cell can be selected but not typed in.
  cell(ColSubtotal, r.subtotal.toString(qd), false);
  cell(ColOp, r.op, true);
  filling_ = was;
}

void RowsDialog::showRows() {
  // Shrinking the grid can move the current cell, so the flag is set before the row count changes.
  filling_ = true;
  grid_->setRowCount(calc_.rows.size());
  for (int i = 0; i < calc_.rows.size(); ++i) showRow(i);
  filling_ = false;
}

// Passes a typed cell to the calculator, which owns the rows; the grid only mirrors them. The
// guard drops changes made by showRow() itself, which would otherwise call back here without end.
void RowsDialog::cellEdited(int row, int column) {
  if (filling_ || row < 0 || row >= calc_.rows.size()) return;
  const QString text = grid_->item(row, column) ? grid_->item(row, column)->text() : QString();
  // The number columns hold the row list's slot: 10 wide, 4 decimals.
  const Decimal v = Decimal::fromString(text).rounded(4);
  if (column == ColLength) calc_.setLength(row, v);
  else if (column == ColPieces) calc_.setPieces(row, v);
  else if (column == ColOp) calc_.setOp(row, text);
  // Redrawn from the calculator, so a typed 3 appears as 3.0000 and the subtotal beside it
  // follows.
  showRow(row);
}

// Gives the user a row to type in on first reaching an empty grid.
void RowsDialog::enterGrid() {
  if (calc_.rows.isEmpty()) appendRow();
}

void RowsDialog::appendRow() {
  calc_.addRow();
  // The grid must have the new row before the current cell can be set to it.
  showRows();
  grid_->setCurrentCell(calc_.rows.size() - 1, ColLength);
}

void RowsDialog::deleteRow() {
  const int r = grid_->currentRow();
  if (r < 0 || r >= calc_.rows.size()) return;
  calc_.deleteRow(r);
  showRows();
  // The cursor stays at the same position, or goes to the new last row if the last one was
  // deleted: removing row 2 of rows 0 to 2 leaves two rows, and min(2, 1) selects row 1.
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
  // Unlike the other calculators, both figures are shown whatever the outcome, as the calculator
  // holds them after the attempt.
  quantity_->setNumber(calc_.quantity);
  detail_->setNumber(calc_.detail);
}

// Hands one result out in three ways: result_, the key value and the caller's properties. After a
// cancel only lCmark is written, as false; the other properties keep what they held, so the caller
// must look at lCmark before using them.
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
  // r is used only after a successful outcome; on failure the window stays open and nothing is
  // handed to the caller.
  const CalcOutcome o = calc_.ok(&r);
  if (!o.ok) {
    showFailure(o);
    return;
  }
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
  // The button is hidden without this right, but the test is repeated here for calls that do not
  // come from the button.
  if (caller_ && !caller_->allows(forms::RightAdjust)) return;
  QString path = forms::hookFilePath(hookName());
  // Used when no hook file is found by name; the path also appears in the message if that file is
  // absent as well.
  if (path.isEmpty()) path = frame::programFolder() + QStringLiteral("/prg/") + hookName();
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + path + QStringLiteral("),不存在"));
    return;
  }
  const QString text = QString::fromUtf8(f.readAll());
  // Closed here because the same QFile is opened again for writing below, and an open file cannot
  // be reopened.
  f.close();
  const std::optional<QString> edited = masters::AdjustWindow::editText(this, hookName(), text, 0);
  // No text comes back when the editing is abandoned, and the file stays as it was.
  if (!edited) return;
  frame::msgbox(QStringLiteral("S按確定編譯程式") + path);
  // A true result means the text has errors. The file is opened with Truncate only after this
  // check, because opening it that way already discards the old contents.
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
  calc_.priceDecimals = unitPriceDecimals();
  // The undiscounted price comes from the caller's current line, or is 0 when there is no line to
  // read.
  calc_.saleprice2 = line && !line->eof() ? line->num(QStringLiteral("saleprice2")) : Decimal(0);
  // Rounded to the 4 decimals of the rate box, so the calculator starts with the same rate the box
  // shows.
  calc_.rate = rate.rounded(4);
  setKeyValue(DiscountCalculator::cancelAnswer());
  setCondFlag(EditState::Edit);
}

void DiscountDialog::build() {
  const int pd = calc_.priceDecimals;
  price2_ = numberBox(this, "saleprice2", QStringLiteral("售        價"), 14, pd, calc_.saleprice2, true);
  rate_ = numberBox(this, "discrate", QStringLiteral("折        數"), 10, 4, calc_.rate);
  // Starts at 0, as nothing has been calculated until the user tries or confirms.
  result_ = numberBox(this, "saleprice", QStringLiteral("單位售價"), 14, pd, Decimal(0), true);
  FormLayout form;
  form.sections = {Section{
      {}, {{numberCell(price2_)}, {numberCell(rate_).with(Field::note(QStringLiteral("％")))}, {numberCell(result_)}}}};
  form.commands = calcCommands(
      buttons_, [this] { tryIt(); }, [this] { ok(); }, [this] { cancel(); });
  FormBuilder(this).build(form);
}

void DiscountDialog::created() { rate_->box()->setFocus(); }

void DiscountDialog::tryIt() {
  // Only the rate is read back; the price box is closed, so calc_.saleprice2 cannot have changed.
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
  scrPrg = QStringLiteral("Scr_stdforms");
  // Stands for leaving without a choice until pick() sets a price.
  setKeyValue(QVariant::fromValue(kNoPriceChosen));
}

void LastPriceDialog::build() {
  grid_ = new forms::PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const int pd = unitPriceDecimals();
  const int qd = quantityDecimals();
  const QList<forms::GridColumn> cols{
      {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 10},
      {QStringLiteral("銷貨單號"), QStringLiteral("tradeno"), 10},
      {QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
      {QStringLiteral("客戶名稱"), QStringLiteral("ctmname"), 20},
      forms::GridColumn(QStringLiteral("售    價"), QStringLiteral("saleprice"), 14).withDecimals(pd),
      forms::GridColumn(QStringLiteral("數        量"), QStringLiteral("tradeqty"), 13).withDecimals(qd),
  };
  const QString alias = alias_;
  // The cursor is looked up by alias on each request, so the grid holds no pointer to it. Without
  // an alias the source is null and the list stays empty.
  grid_->setSource([this, alias] { return alias.isEmpty() ? nullptr : cursor(alias); }, cols);
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] { cancel(); };
  grid_->setMinimumSize(640, 260);
  FormLayout form;
  form.sections = {Section{{}, {{Field::control(grid_)}}}};
  FormBuilder(this).build(form);
}

void LastPriceDialog::created() {
  // Puts the cursor on the first line at once, so a price can be picked without moving first.
  if (grid_->model()->rowCount() > 0) grid_->grid()->setCurrentIndex(grid_->model()->index(0, 0));
}

void LastPriceDialog::pick() {
  db::Cursor* list = alias_.isEmpty() ? nullptr : cursor(alias_);
  // With no current cell the first line is taken.
  const int row = grid_->grid()->currentIndex().isValid() ? grid_->grid()->currentIndex().row() : 0;
  // An empty list has no price to take: the same as leaving it.
  if (!list || list->isEmpty() || row < 0 || row >= list->count()) {
    cancel();
    return;
  }
  // The price is read from the cursor's current record, so the cursor has to be moved to the
  // picked line first. It stays there after the window closes.
  list->go(row);
  answer_ = list->num(QStringLiteral("saleprice"));
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

void LastPriceDialog::cancel() {
  answer_ = kNoPriceChosen;
  // The caller's property is overwritten on leaving too, so that a price from an earlier use of
  // the window is not mistaken for a new choice.
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

// ---- registration

namespace {

// Builds the window on the stack and reads its answer before it is destroyed. If start() refuses,
// the window is not run and the key value set so far is the answer.
template <class W, class... Args>
QVariant runModal(Args&&... args) {
  W w(std::forward<Args>(args)...);
  if (!w.start()) return w.keyValue();
  w.exec();
  return w.keyValue();
}

}  // namespace

// One call registers the calculators here together with the rate, small and photo dialogs, so
// those need no separate registration.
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
