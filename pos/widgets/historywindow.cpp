/*
 * Shows a customer's past sales in a modal, read-only grid. build() hands a CustomerHistory for
 * the code to a HistoryModel, which pages the lines in as the view scrolls. Nothing is chosen
 * here: the buttons, Enter and double-clicks merely release the form, and run() answers an empty
 * string.
 */
#include "pos/widgets/historywindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/linegrid.h"
#include "frame/procedures/format.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::pos {

HistoryWindow::HistoryWindow(forms::FormSet* caller, const QString& ctmno)
    : FormSet(QString::fromLatin1(kName), QStringLiteral("客戶歷史銷售瀏覽視窗"), caller),
      caller_(caller),
      code_(ctmno) {
  setModal(true);
}

void HistoryWindow::build() {
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Showgrid1"));
  grid_->setAccessibleName(QStringLiteral("客戶歷史銷售"));
  // The model reads its first page while being constructed, so the row count below is already
  // meaningful. The window is its parent and deletes it.
  model_ = new HistoryModel(std::make_unique<CustomerHistory>(database(), code_), Decimals::fromSettings(), this);
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  // Widths in characters, one per model column and in the same order; a new column needs an entry
  // here. Each is measured in digits of the grid's font plus 16 pixels.
  const int widths[] = {10, 10, 10, 10, 20, 14, 9, 9, 10};
  for (int i = 0; i < HistoryModel::kColumns; ++i)
    grid_->setColumnWidth(i, grid_->fontMetrics().horizontalAdvance(QString(widths[i], QLatin1Char('0'))) + 16);
  // Enter on the first column (or with no row) closes the window.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
    forms::addCellKey(
        grid_, key, [](const QModelIndex& cell) { return !cell.isValid() || cell.column() == 0; },
        [this](const QModelIndex&) { release(); });
  body()->addWidget(grid_, 1);
  // Every way out closes the window; the subtotal column alone takes no double-click.
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // kColumns - 1 is 8, the subtotal.
    if (i.column() != HistoryModel::kColumns - 1) release();
  });
  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  bottomRow()->addStretch(1);
  for (forms::CommandButton* b : {ok_, quit_}) {
    b->setAccessibleName(b->caption());
    bottomRow()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] { release(); });
  }
  // Starts on the first column, where Enter closes the window straight away. An empty history has
  // no current cell, and Enter closes then too.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));

  int width = 40;
  // Sums the real column widths plus 40, up to 1000 pixels; beyond that the grid has to scroll
  // sideways.
  for (int i = 0; i < HistoryModel::kColumns; ++i) width += grid_->columnWidth(i);
  resize(std::min(width, 1000), 420);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  // this-> is needed because the local width hides the method, and the local may exceed the 1000
  // the window was resized to.
  move(area.center() - QPoint(this->width() / 2, height() / 2));
  grid_->setFocus();
}

QVariant HistoryWindow::run(const forms::PickRequest& request) {
  HistoryWindow w(request.caller, request.value.toString());
  // A form that does not start gives the same empty answer.
  if (w.start()) w.exec();
  return QString();
}

}  // namespace sp::pos
