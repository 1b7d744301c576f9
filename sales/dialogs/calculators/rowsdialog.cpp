/*
 * Lets the user build a quantity from rows of length, pieces and an operator. The calculator's row
 * list is the master copy: grid edits go into calc_, and the affected cells are redrawn from it.
 * Since redrawing raises the same table signals as typing, filling_ marks redraws so that the
 * handlers ignore them. OK and cancel both pass through hand(), which sets the key value and the
 * caller's properties before the dialog is released.
 */
#include "sales/dialogs/calculators/rowsdialog.h"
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
#include "sales/documents/rowscalculator.h"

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

namespace {
// The order must match the header labels and the column numbers that the table signals deliver.
enum RowColumn { ColLength = 0, ColPieces, ColSubtotal, ColOp };

// Typing in the rows grid held to what the row list keeps: numbers of its 10-wide slot with
// 4 decimals, operators of 4 characters.
class RowsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    auto* e = qobject_cast<QLineEdit*>(w);
    // An editor that is not a line edit is passed on without limits.
    if (!e) return w;
    if (index.column() == ColOp) {
      e->setMaxLength(4);
    } else {
      // Both forms fill at most 10 characters: 99999.9999 has five whole digits, while -9999.9999
      // gives one up to the sign.
      e->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("^(-\\d{0,4}|\\d{0,5})(\\.\\d{0,4})?$")), e));
      e->setAlignment(Qt::AlignRight);
    }
    return e;
  }
};
}  // namespace

// Runs in the constructor's initializer list, so it uses only its arguments. Without a caller, a
// line cursor or a current record the three numbers start at zero, and only the row text is kept.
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

  // The grid starts with no rows; showRows() at the end of build() sizes it from the calculator.
  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName(QStringLiteral("rowsgrid"));
  grid_->setAccessibleName(QStringLiteral("運算式"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("長度"), QStringLiteral("支數"), QStringLiteral("小計"), QStringLiteral("運算(+/-)")});
  grid_->verticalHeader()->hide();
  grid_->setMinimumSize(460, 220);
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
  // Kept in step while typing, so calculator calls made from the grid see the current operator
  // before any button runs readBoxes().
  connect(defaultOp_->box(), &QLineEdit::textChanged, this, [this](const QString& t) { calc_.defaultOp = t.left(4); });

  // This signal covers the whole application, so the newly focused widget is compared with the
  // grid. A cell editor is a different widget and does not count as entering it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == grid_) enterGrid();
  });
  // Moving down past the last row adds one.
  forms::addCellKey(
      grid_, QKeySequence(Qt::Key_Down),
      [this](const QModelIndex&) { return grid_->currentRow() == calc_.rows.size() - 1; },
      [this](const QModelIndex&) { appendRow(); });
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
  // Arriving in the operator column lets the calculator update the row before the user types, and
  // the row is then redrawn. Moves caused by a redraw, or to no cell at all, are skipped.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    if (filling_ || r < 0 || c != ColOp) return;
    calc_.enterOp(r);
    showRow(r);
  });
  showRows();
}

void RowsDialog::created() {
  result_ = RowsCalculator::cancelResult();
  // The same five-part shape that hand() builds, marked as not accepted, so a reader can unpack it
  // even if neither button was used.
  setKeyValue(QVariantList{false, QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(0)),
                           QVariant::fromValue(Decimal(0)), QString()});
}

void RowsDialog::showRow(int i) {
  // The former flag is restored at the end, not simply cleared: when showRows() is the caller, the
  // flag must stay set for the rows still to come.
  const bool was = filling_;
  filling_ = true;
  const RowsCalculator::Row& r = calc_.rows[i];
  const int qd = quantityDecimals();
  auto cell = [&](int col, const QString& text, bool editable) {
    auto* item = grid_->item(i, col);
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
  // The subtotal is the calculator's result, so it is shown at the quantity decimals and cannot be
  // edited.
  cell(ColSubtotal, r.subtotal.toString(qd), false);
  cell(ColOp, r.op, true);
  filling_ = was;
}

void RowsDialog::showRows() {
  // Set before the row count changes, because shrinking the table can move the current cell and
  // raise its signal.
  filling_ = true;
  grid_->setRowCount(calc_.rows.size());
  for (int i = 0; i < calc_.rows.size(); ++i) showRow(i);
  filling_ = false;
}

void RowsDialog::cellEdited(int row, int column) {
  // Stops the redraw below from coming back here as a new edit.
  if (filling_ || row < 0 || row >= calc_.rows.size()) return;
  const QString text = grid_->item(row, column) ? grid_->item(row, column)->text() : QString();
  // The number columns hold the row list's slot: 10 wide, 4 decimals.
  const Decimal v = Decimal::fromString(text).rounded(4);
  if (column == ColLength) calc_.setLength(row, v);
  else if (column == ColPieces) calc_.setPieces(row, v);
  else if (column == ColOp) calc_.setOp(row, text);
  // Redraws the whole row, so the subtotal follows the edit and the typed text takes its stored
  // form, such as 2.5 becoming 2.5000.
  showRow(row);
}

void RowsDialog::enterGrid() {
  // An empty list gets its first row on entry, so there is a cell to type in.
  if (calc_.rows.isEmpty()) appendRow();
}

void RowsDialog::appendRow() {
  calc_.addRow();
  showRows();
  // Comes after showRows(), since the new row is not in the table before then.
  grid_->setCurrentCell(calc_.rows.size() - 1, ColLength);
}

void RowsDialog::deleteRow() {
  const int r = grid_->currentRow();
  if (r < 0 || r >= calc_.rows.size()) return;
  calc_.deleteRow(r);
  showRows();
  // The selection stays at the same place or falls back to the new last row: deleting row 2 of
  // rows 0 to 2 selects row 1, and deleting row 0 keeps 0.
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
  // Both result boxes are refreshed whether or not the trial succeeded.
  quantity_->setNumber(calc_.quantity);
  detail_->setNumber(calc_.detail);
}

// The key value's order is accepted, quantity, coefficient, detail, row list. The caller gets the
// same values as properties, but on a refusal only lCmark is written and the others keep what they
// held, so lCmark must be tested first.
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
    // Nothing reaches the caller and the dialog stays open, so the rows can be corrected.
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
  // The button is hidden by the same rule; checking here too covers a call by another way. A
  // missing caller counts as permitted in both.
  if (caller_ && !caller_->allows(forms::RightAdjust)) return;
  QString path = forms::hookFilePath(hookName());
  // Without a resolved path the program folder's own prg directory is tried. The file must already
  // exist, as this method edits but never creates one.
  if (path.isEmpty()) path = frame::programFolder() + QStringLiteral("/prg/") + hookName();
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + path + QStringLiteral("),不存在"));
    return;
  }
  const QString text = QString::fromUtf8(f.readAll());
  // Closed before the editor opens, and needed for the later open, since a QFile that is still
  // open cannot be opened again in another mode.
  f.close();
  const std::optional<QString> edited = masters::AdjustWindow::editText(this, hookName(), text, 0);
  // No value means the edit was abandoned, which differs from an edited text that is empty.
  if (!edited) return;
  frame::msgbox(QStringLiteral("S按確定編譯程式") + path);
  // A true result means the check found an error; leaving here keeps the file on disk as it was,
  // and the edited text is dropped.
  if (forms::checkHookText(this, *edited, hookRootNames())) {
    frame::msgbox(QStringLiteral("W程式") + path + QStringLiteral("編寫錯誤,請修正"));
    return;
  }
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(edited->toUtf8());
}

}  // namespace sp::sales
