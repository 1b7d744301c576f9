/*
 * Shows the rows of a cursor in a read-only grid with a confirm and a quit button, and hands the
 * chosen row's key to the form set around it. The constructor starts with an empty model;
 * setSource swaps in one fed by the caller's cursor. Enter, the confirm button and a double-click
 * lead to onPick or else pick(), the other button to onQuit or else quit(). Both built-in steps
 * store a mark and a key value in the form set and then release it.
 */
#include "forms/framework/search/pickgrid.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

PickGrid::PickGrid(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Showgrid1"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  auto* lay = new QVBoxLayout(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid1"));
  model_ = new CursorModel({}, this);
  model_->editable = [](int) { return false; };
  // Asks grid_ for the current row at each call, so the function still works once setSource has
  // copied it to another model.
  model_->background = [this](int row) {
    return grid_->currentIndex().isValid() && grid_->currentIndex().row() == row ? QColor(128, 255, 255)
                                                                                 : QColor(255, 255, 255);
  };
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Enter picks on the key column (or with no current cell); elsewhere it does nothing.
  auto* enter = new QAction(grid_);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetShortcut);
  grid_->addAction(enter);
  connect(enter, &QAction::triggered, this, [this] {
    if (grid_->currentIndex().column() == 0 || !grid_->currentIndex().isValid()) onPick ? onPick() : pick();
  });
  lay->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  ok_ = new CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  // Picture buttons; the caption stays their accessible name.
  for (auto [b, icon] : {std::pair{ok_, "zqsure.bmp"}, std::pair{quit_, "zqquit.bmp"}}) {
    const QIcon ic = jpgIcon(QLatin1String(icon));
    // Without the picture the button keeps its caption as visible text.
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  lay->addLayout(buttons);
  // Tested at each click, so onPick and onQuit can be set after construction. Either one replaces
  // the built-in step whole: nothing else here then releases the form set.
  connect(ok_, &QPushButton::clicked, this, [this] { onPick ? onPick() : pick(); });
  connect(quit_, &QPushButton::clicked, this, [this] { onQuit ? onQuit() : quit(); });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
    if (onDoubleClick && onDoubleClick(idx)) return;
    // The current cell goes to the key column of the clicked row.
    if (idx.column() != 0) grid_->setCurrentIndex(model_->index(idx.row(), 0));
    onPick ? onPick() : pick();
  });
  // Repaint the current-row colour whenever the current cell moves.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { grid_->viewport()->update(); });
  widenWindowToColumns(grid_);
}

void PickGrid::setSource(std::function<db::Cursor*()> source, const QList<GridColumn>& columns) {
  // The old model must live until its two functions are copied and the view has taken the new one;
  // only then is it deleted.
  auto* m = new CursorModel(std::move(source), this);
  m->editable = model_->editable;
  m->background = model_->background;
  m->setColumns(columns);
  grid_->setModel(m);
  delete model_;
  model_ = m;
  // setModel gives the view a new selection model, so the constructor's connection no longer
  // reports moves of the current cell.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { grid_->viewport()->update(); });
  fitGridColumns(*grid_, *model_, false);
  QStringList heads;
  for (const GridColumn& c : columns) heads << c.header.trimmed();
  grid_->setAccessibleName(heads.join(QLatin1Char(' ')));
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

QSize PickGrid::sizeHint() const {
  QSize s = QFrame::sizeHint();
  const QMargins m = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins());
  // The columns' need is held to the screen room less 40, and the layout's own hint wins when
  // wider: columns needing 1500 in a room of 1280 ask for 1240.
  const int need = gridColumnsWidth(*grid_) + m.left() + m.right();
  // Room for the window's own margins and frame beside it.
  s.setWidth(std::max(s.width(), std::min(need, FormSet::screenRoom(this).width() - 40)));
  return s;
}

void PickGrid::pick() {
  FormSet* f = FormSet::of(this);
  if (!f) return;
  // With no current cell the first row is taken.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  QVariant key = model_->value(row, 0);
  // The key as the column holds it: a code with its full width.
  db::Cursor* c = model_->cursor();
  QString text = db::toText(key);
  if (c && !model_->columns().isEmpty()) {
    const int ci = c->columnIndex(model_->columns().first().field);
    // A key "A01" from a character column of width 10 goes back padded to ten. A column of another
    // type, or one the cursor does not have, gives its plain text.
    if (ci >= 0 && c->column(ci).type.type == db::FieldType::Char) text = text::big5Pad(text, c->column(ci).type.width);
  }
  f->showMark = true;
  f->setKeyValue(text);
  f->release();
}

void PickGrid::quit() {
  FormSet* f = FormSet::of(this);
  if (!f) return;
  f->showMark = false;
  f->setKeyValue(QString::fromLatin1(kNoShow));
  f->release();
}

}  // namespace sp::forms
