/*
 * Shows the rows of a cursor that the caller names by alias, in a grid whose columns depend on the
 * kind. The window runs no query itself: build() hands the grid a source callback and the column
 * list. Picking a row and quitting both just release the form, so no choice goes back to the
 * caller.
 */
#include "masters/goods/goodslistwindow.h"
#include "masters/goods/goodscodeprompt.h"
#include "masters/goods/goodsrowwindow.h"
#include "masters/goods/memowindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/goods/goodsrecord.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using namespace satellites;
namespace st = frame::setting;

GoodsListWindow::GoodsListWindow(Kind kind, FormSet* caller, const QString& alias)
    : FormSet(kind == Kind::Stock ? QStringLiteral("looksqty") : QStringLiteral("looksqprice"),
              kind == Kind::Stock ? QStringLiteral("分倉庫存查詢") : QStringLiteral("廠商詢價價格"), caller),
      kind_(kind),
      alias_(alias) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void GoodsListWindow::build() {
  grid_ = new PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  QList<GridColumn> cols;
  // The second text of each column is a field name, so the cursor behind the alias has to carry
  // these fields: two for stock, seven for quotations.
  if (kind_ == Kind::Stock) {
    cols = {{QStringLiteral("庫別代號"), QStringLiteral("stno"), 10},
            GridColumn(QStringLiteral("分倉庫存"), QStringLiteral("quantity"), 14).as(frame::Figure::Quantity)};
  } else {
    cols = {{QStringLiteral("廠商代號"), QStringLiteral("supno"), 10},
            {QStringLiteral("廠商名稱"), QStringLiteral("supname"), 20},
            {QStringLiteral("原廠貨號"), QStringLiteral("sgoodno"), 14},
            {QStringLiteral("報價日期"), QStringLiteral("datadate"), 10},
            {QStringLiteral("單位"), QStringLiteral("unit"), 4},
            {QStringLiteral("幣別"), QStringLiteral("curtype"), 4},
            GridColumn(QStringLiteral("單    價"), QStringLiteral("saleprice"), 14).as(frame::Figure::Price)};
  }
  const QString alias = alias_;
  // The callback looks the cursor up by its alias whenever the grid asks, instead of holding a
  // pointer to it. The alias is captured by value as a copy of its own.
  grid_->setSource([this, alias] { return cursor(alias); }, cols);
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  // Two stock columns fit a narrow window, while the seven quotation columns need about twice the
  // width.
  grid_->setMinimumSize(kind_ == Kind::Stock ? 300 : 640, 260);
  body()->insertWidget(0, grid_, 1);
}

}  // namespace sp::masters
