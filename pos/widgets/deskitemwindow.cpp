/*
 * Shows the lines of one held order in a modal grid, for looking only: picking a row and quitting
 * both just close the window. run() opens a cursor on the order's lines and hands it to the
 * window, which owns it while the grid borrows it. Goods names are looked up by code when the name
 * column's text is asked for, and kept for the window's life.
 */
#include "pos/widgets/deskitemwindow.h"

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
#include "pos/widgets/deskwindows.h"

namespace sp::pos {

using forms::GridColumn;

DeskItemWindow::DeskItemWindow(std::unique_ptr<db::Cursor> lines, forms::FormSet* caller)
    : FormSet(QStringLiteral("lookdeskitem"), QStringLiteral("點餐明細瀏覽視窗"), caller), lines_(std::move(lines)) {
  setModal(true);
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  // Read once, so that the columns keep the same decimal places while the window is open.
  const Decimals d = Decimals::fromSettings();
  const QList<GridColumn> columns{
      GridColumn(
          QStringLiteral("項次"),
          [](const db::Cursor& r) {
            const db::Decimal n = r.num(QStringLiteral("line_no"));
            // A whole number is shown without decimals: 3.00 gives 3, while 2.5 is not equal to
            // its whole part 2 and keeps its fraction.
            return QVariant(n == db::Decimal(n.toLongLong()) ? QString::number(n.toLongLong()) : n.toString());
          },
          5),
      GridColumn(
          QStringLiteral("點餐名稱"),
          [this](const db::Cursor& r) {
            return QVariant(goodsName(r.text(QStringLiteral("goodno"))) +
                            text::rtrim(r.text(QStringLiteral("rem"))).trimmed());
          },
          30),
      GridColumn(
          QStringLiteral("數量"),
          [d](const db::Cursor& r) { return QVariant(r.num(QStringLiteral("tradeqty")).toString(d.qty)); }, 8),
      {QStringLiteral("附"), QStringLiteral("okind"), 8},
      GridColumn(
          QStringLiteral("單價"),
          [d](const db::Cursor& r) { return QVariant(r.num(QStringLiteral("saleprice")).toString(d.price)); }, 10),
      GridColumn(
          QStringLiteral("總計"),
          [d](const db::Cursor& r) {
            // Worked out from the stored quantity and price, not from the rounded texts in the
            // columns beside it.
            return QVariant(
                BillTotals::lineAmount(r.num(QStringLiteral("tradeqty")), r.num(QStringLiteral("saleprice")), d.amount)
                    .toString(d.amount));
          },
          10),
  };
  grid_->setSource([this] { return lines_.get(); }, columns);
  // 數量 and 總計 do nothing on a double-click; Enter closes only on 項次 (the pick grid's rule).
  deadColumns(grid_, {2, 5});
  resize(640, 400);
}

// Here db::Cursor is a complete type, which deleting lines_ needs.
DeskItemWindow::~DeskItemWindow() = default;

QString DeskItemWindow::goodsName(const QString& code) const {
  const QString k = text::rtrim(code);
  auto it = names_.constFind(k);
  if (it != names_.constEnd()) return *it;
  db::Database& d = database();
  const QVariant v = d.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(db::Database::quote(QStringLiteral("goodname")),
                                       d.qualified(QStringLiteral("ST"), QStringLiteral("goods")),
                                       db::Database::quote(QStringLiteral("goodno"))),
                              {k});
  const QString name = text::rtrim(v.toString()).trimmed();
  // A code that gives no name is kept as blank, so it is not asked for again.
  names_.insert(k, name);
  return name;
}

std::unique_ptr<db::Cursor> DeskItemWindow::heldLines(db::Database& db, const QString& key) {
  QString err;
  const QString k = text::rtrim(key);
  // The condition 1 = 0 matches no row: a blank key gives an open but empty cursor, not the lines
  // whose tradeno is blank. A null result means the table could not be opened.
  auto c = k.isEmpty()
               ? db::Cursor::openTable(db, QStringLiteral("topitem"), db::Buffering::Row, &err, QStringLiteral("1 = 0"))
               : db::Cursor::openTable(db, QStringLiteral("topitem"), db::Buffering::Row, &err,
                                       QStringLiteral("%1 = ?").arg(db::Database::quote(QStringLiteral("tradeno"))),
                                       {k}, {QStringLiteral("line_no")});
  if (!c) qWarning("lookdeskitem: %s", qPrintable(err));
  return c;
}

void DeskItemWindow::run(const QString& key, forms::FormSet* caller) {
  if (!caller) return;
  auto lines = heldLines(caller->database(), key);
  if (!lines) return;
  // exec() returns when the window closes, so the window can live on the stack.
  DeskItemWindow w(std::move(lines), caller);
  if (!w.start()) return;
  w.exec();
}

}  // namespace sp::pos
