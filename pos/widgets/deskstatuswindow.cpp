/*
 * Shows a snapshot of the desk states in a modal grid and answers one held key or NOSHOW.
 * boardCursor() copies the rows into an in-memory cursor that the grid, details() and takeBack()
 * share, so both methods position it before they read. The answer travels in the form's key value:
 * the constructor presets NOSHOW, takeBack() may replace it, and run() reads it once exec() has
 * returned.
 */
#include "pos/widgets/deskstatuswindow.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "pos/rules/deskorders.h"
#include "pos/rules/orderbill.h"
#include "pos/widgets/deskitemwindow.h"
#include "pos/widgets/deskwindows.h"

namespace sp::pos {

using forms::GridColumn;

namespace {

const QString kNoShow = QString::fromLatin1(forms::kNoShow);

std::unique_ptr<db::Cursor> boardCursor(const QList<schema::DeskState>& rows) {
  auto c = db::Cursor::inMemory({db::C(QStringLiteral("deskno"), 10), db::C(QStringLiteral("deskname"), 20),
                                 db::C(QStringLiteral("desknote1"), 100), db::C(QStringLiteral("desknote2"), 100),
                                 db::C(QStringLiteral("usestatus"), 10), db::C(QStringLiteral("tradetime"), 5),
                                 db::D(QStringLiteral("tradedate")), db::C(QStringLiteral("tradeno"), 20)});
  for (const schema::DeskState& s : rows) {
    c->append();
    c->setValue(QStringLiteral("deskno"), s.deskno);
    c->setValue(QStringLiteral("deskname"), s.deskname);
    c->setValue(QStringLiteral("desknote1"), s.desknote1);
    c->setValue(QStringLiteral("desknote2"), s.desknote2);
    c->setValue(QStringLiteral("usestatus"), s.usestatus);
    c->setValue(QStringLiteral("tradetime"), s.tradetime);
    // An invalid date is stored as a null value, not as an invalid QDate wrapped in a variant.
    c->setValue(QStringLiteral("tradedate"), s.tradedate.isValid() ? QVariant(s.tradedate) : QVariant());
    c->setValue(QStringLiteral("tradeno"), s.tradeno);
  }
  c->first();
  return c;
}

}  // namespace

DeskStatusWindow::DeskStatusWindow(const QList<schema::DeskState>& rows, forms::FormSet* caller)
    : FormSet(QStringLiteral("lookdeskstatus"), QStringLiteral("桌況資料瀏覽視窗"), caller), board_(boardCursor(rows)) {
  setModal(true);
  // Preset so that a way out which sets no key still answers NOSHOW.
  setKeyValue(kNoShow);
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  // Picking a row and quitting end alike, without a key; an order is handed back through
  // takeBack() alone.
  auto close = [this] {
    setKeyValue(kNoShow);
    release();
  };
  grid_->onPick = close;
  grid_->onQuit = close;
  const QList<GridColumn> columns{
      {QStringLiteral("桌號"), QStringLiteral("deskno"), 10},
      {QStringLiteral("桌名"), QStringLiteral("deskname"), 16},
      {QStringLiteral("點餐時間"), QStringLiteral("tradetime"), 8},
      GridColumn(
          QStringLiteral("經過時間"),
          [](const db::Cursor& r) {
            // Worked out from the row's time and date when the grid evaluates the column; the
            // cursor has no field for it.
            return QVariant::fromValue(
                getusetime(r.text(QStringLiteral("tradetime")), r.date(QStringLiteral("tradedate"))));
          },
          10)
          .withDecimals(2),
      {QStringLiteral("使用狀況"), QStringLiteral("usestatus"), 8},
      {QStringLiteral("區域位置"), QStringLiteral("desknote1"), 14},
      {QStringLiteral("備註"), QStringLiteral("desknote2"), 14},
      GridColumn(
          QStringLiteral("查看"), [](const db::Cursor&) { return QVariant(QString()); }, 6),
      GridColumn(
          QStringLiteral("取回"), [](const db::Cursor&) { return QVariant(QString()); }, 6),
  };
  grid_->setSource([this] { return board_.get(); }, columns);
  QTableView* view = grid_->grid();
  // The buttons capture their row number, which stays right because the snapshot is neither sorted
  // nor changed here. Object names count from 1: row 0 gets detail1 and takeback1.
  for (int r = 0; r < board_->count(); ++r) {
    auto* detail = new QPushButton(QStringLiteral("明細"), view);
    detail->setAccessibleName(QStringLiteral("明細"));
    detail->setObjectName(QStringLiteral("detail%1").arg(r + 1));
    connect(detail, &QPushButton::clicked, this, [this, r] { details(r); });
    // Columns 7 and 8 are the positions of 查看 and 取回 in the list above; moving a column means
    // changing these indexes and the dead columns too.
    view->setIndexWidget(grid_->model()->index(r, 7), detail);
    auto* take = new QPushButton(QStringLiteral("取回"), view);
    take->setAccessibleName(QStringLiteral("取回"));
    take->setObjectName(QStringLiteral("takeback%1").arg(r + 1));
    connect(take, &QPushButton::clicked, this, [this, r] { takeBack(r); });
    view->setIndexWidget(grid_->model()->index(r, 8), take);
  }
  // 桌號 and 點餐時間 do nothing on a double-click, nor does Enter anywhere: 明細 and 取回 choose.
  deadColumns(grid_, {0, 2, 7, 8});
  // The action has no handler: it takes Enter while the table itself has the focus, so the key
  // picks nothing.
  auto* enter = new QAction(view);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetShortcut);
  view->addAction(enter);
  // The column widths add up to 92 characters. At 7 pixels a character that gives 60 + 644 + 9 x
  // 12 = 812; at 10 it gives 1088, which is cut to 1000.
  int width = 60;
  for (const GridColumn& c : columns) width += c.width * fontMetrics().averageCharWidth() + 12;
  resize(std::min(width, 1000), 460);
}

DeskStatusWindow::~DeskStatusWindow() = default;

void DeskStatusWindow::details(int row) {
  if (!board_->go(row)) return;
  DeskItemWindow::run(board_->text(QStringLiteral("tradeno")), this);
  // Puts the cursor back on the row, whatever moved it while the lines were shown.
  board_->go(row);
}

// Closes the window in either case. Only a desk whose trimmed status is 用餐中 yields its tradeno;
// another status, or a row that does not exist, yields NOSHOW.
void DeskStatusWindow::takeBack(int row) {
  QString answer = kNoShow;
  if (board_->go(row) && board_->text(QStringLiteral("usestatus")).trimmed() == QStringLiteral("用餐中"))
    answer = board_->text(QStringLiteral("tradeno"));
  setKeyValue(answer);
  release();
}

QString DeskStatusWindow::run(const QList<schema::DeskState>& rows, forms::FormSet* caller) {
  DeskStatusWindow w(rows, caller);
  if (!w.start()) return kNoShow;
  w.exec();
  return w.answer();
}

}  // namespace sp::pos
