/*
 * Lets the user edit the list of customer labels before printing. The grid shows a cursor found by
 * its alias, and the delegate sends each finished edit to typeCell(), which applies the code and
 * address rules and writes to that cursor. A right-click on an address opens a picker whose text
 * is added to it. The two buttons both close the dialog, and only the flag passed by the caller
 * tells them apart.
 */
#include "masters/customers/plabbrocdialog.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/pctm.h"
#include "masters/masternames.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {

// Counted in Big5 bytes, so it holds 30 Chinese characters.
constexpr int kAddressWidth = 60;
// The values are column positions and must follow the order given to setColumns() in the
// constructor.
enum EditorColumn { CodeCol, NameCol, CopiesCol, AddressCol, ContactCol };

// The editor's cells go through the dialog, which applies the code and address rules.
class LabelDelegate : public QStyledItemDelegate {
 public:
  LabelDelegate(PlabbrocDialog* dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  // The model argument is ignored, because typeCell() does the writing itself. The text comes from
  // the editor's "text" property; an editor without one would give an empty string.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const QString text = editor->property("text").toString();
    dialog_->typeCell(index.row(), index.column(), text);
  }

 private:
  PlabbrocDialog* dialog_;
};

}  // namespace

PlabbrocDialog::PlabbrocDialog(FormSet* caller, const QString& alias, bool* quitted)
    : FormSet(QStringLiteral("plabbroc"), QStringLiteral("客戶標籤列印"), caller), alias_(alias), quitted_(quitted) {
  grid_ = new LineGrid(alias, this);
  grid_->setObjectName(QStringLiteral("xbrowse1"));
  grid_->setAccessibleName(QStringLiteral("客戶標籤列印"));
  grid_->setColumns({{QStringLiteral("客 戶 代 號"), QStringLiteral("ctmno"), 12},
                     {QStringLiteral("  客       戶       名       稱"), QStringLiteral("ctmname"), 30},
                     {QStringLiteral("列印次數"), QStringLiteral("credit"), 8},
                     {QStringLiteral(" 地             址"), QStringLiteral("addressc"), 40},
                     {QStringLiteral("連絡人"), QStringLiteral("attention"), 14}});
  // A Qt view does not take ownership of its delegate, so the grid is also made its parent.
  grid_->grid()->setItemDelegate(new LabelDelegate(this, grid_->grid()));
  grid_->grid()->setMinimumSize(760, 300);
  if (auto* m = grid_->model())
    m->setHeaderData(AddressCol, Qt::Horizontal,
                     QStringLiteral("#1公司地址 #2發票地址 #3送貨地址1 #4貨送地址2 #5送貨地址3"), Qt::ToolTipRole);
  grid_->grid()->setToolTip(QStringLiteral("#1公司地址 #2發票地址 #3送貨地址1 #4貨送地址2 #5送貨地址3"));
  // Qt emits customContextMenuRequested only under this policy.
  grid_->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const QModelIndex i = grid_->grid()->indexAt(p);
    if (i.isValid() && i.column() == AddressCol) addressPad(i.row());
  });
  body()->addWidget(grid_);
  ok_ = new CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  ok_->setAccessibleName(QStringLiteral("確定"));
  quit_ = new CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  quit_->setAccessibleName(QStringLiteral("放棄"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  bottomRow()->addWidget(quit_);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Writes a cell that is still being edited before the dialog closes; otherwise its text would
    // be missing from the labels.
    grid_->grid()->commitCurrent();
    release();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    // Set only on this path, so the caller must start the flag at false. The pointer may be null,
    // and if given must outlive the dialog. Edits already written to the cursor are not undone.
    if (quitted_) *quitted_ = true;
    release();
  });
  setCondFlag(EditState::Edit);  // the list's inputs are open
  // An empty list gets one blank row, so that there is a cell to type in.
  if (db::Cursor* c = cursor(alias_); c && c->isEmpty()) c->append();
}

bool PlabbrocDialog::typeCell(int row, int column, const QString& typed) {
  db::Cursor* c = cursor(alias_);
  if (!c || !c->go(row)) return false;
  QString value = typed;
  if (column == CodeCol) value = value.toUpper();
  const QModelIndex idx = grid_->model()->index(row, column);
  if (!grid_->model()->setData(idx, value, Qt::EditRole)) return false;
  // A shortcut such as "#2" is first stored as typed and then replaced by the address that
  // labelAddress() finds for the row's customer, so the customer code has to be entered before it.
  if (column == AddressCol && value.trimmed().startsWith(QLatin1Char('#'))) {
    // Returns to the edited row in case setData() moved the cursor, as the code must come from
    // that row.
    c->go(row);
    const QString addr = labelAddress(database(), c->text(QStringLiteral("ctmno")), value);
    c->setValue(QStringLiteral("addressc"), QVariant(text::big5Left(addr, kAddressWidth)));
  }
  c->go(row);
  // The address was written to the cursor and not through the model, so the grid has to be told to
  // repaint.
  grid_->grid()->viewport()->update();
  return true;
}

void PlabbrocDialog::addressPad(int row) {
  db::Cursor* c = cursor(alias_);
  if (!c || !c->go(row) || !hasPicker(QStringLiteral("getaddr"))) return;
  const auto answer = openPicker(QStringLiteral("getaddr"), {this, QString(), 5, 20, {}});
  if (!answer || isNoShow(*answer)) return;
  const QString add = answer->toString();
  if (add.trimmed().isEmpty()) return;
  // The picker may have moved the cursor while it was open, so the row is selected again before
  // writing.
  c->go(row);
  // The picked text goes after the present address and the whole is cut to 60 bytes: with 56 bytes
  // in place, only 4 of the new ones fit.
  c->setValue(QStringLiteral("addressc"),
              QVariant(text::big5Left(c->text(QStringLiteral("addressc")).trimmed() + add, kAddressWidth)));
  grid_->grid()->viewport()->update();
}

}  // namespace sp::masters
