/*
 * Shows one customer's sales lines in a grid and closes on a pick or a quit. The constructor keeps
 * only the name of a workspace cursor, and build ties the grid to that name. The caller must
 * therefore have put the cursor there before the window is built, and may discard it only after
 * the window has closed.
 */
#include "masters/customers/customersaleswindow.h"
#include "masters/customers/customercopydialog.h"
#include "masters/customers/customerrowwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerrules.h"
#include "masters/footbuttons.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

CustomerSalesWindow::CustomerSalesWindow(FormSet* caller, const QString& alias)
    : FormSet(QStringLiteral("lookctmprice"), QStringLiteral("客戶銷貨記錄查詢視窗"), caller), alias_(alias) {}

void CustomerSalesWindow::build() {
  grid_ = new PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  using frame::Figure;
  const int ad = frame::Decimals::fromSettings().amount;
  const QList<GridColumn> cols = {
      {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 12},
      {QStringLiteral("銷貨單號"), QStringLiteral("tradeno"), 10},
      {QStringLiteral("貨品代號"), QStringLiteral("goodno"), 14},
      {QStringLiteral("貨品名稱"), QStringLiteral("goodname"), 24},
      GridColumn(QStringLiteral("售    價"), QStringLiteral("saleprice"), 12).as(Figure::Price),
      GridColumn(QStringLiteral("數        量"), QStringLiteral("tradeqty"), 12).as(Figure::Quantity),
      {QStringLiteral("單位"), QStringLiteral("unit"), 4},
      GridColumn(
          QStringLiteral("總      價"),
          [ad](const db::Cursor& c) {
            // The total is worked out per row and rounded once, after multiplying: 12.34 times 3
            // is 37.02, shown as 37 when ad is 0.
            return QVariant::fromValue(
                (c.num(QStringLiteral("saleprice")) * c.num(QStringLiteral("tradeqty"))).rounded(ad));
          },
          14)
          .as(Figure::Amount),
  };
  const QString alias = alias_;
  // The source looks the cursor up by name when asked and holds no pointer to it.
  grid_->setSource([this, alias] { return cursor(alias); }, cols);
  // Pick and quit both close without setting an answer here, so the list only informs.
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  grid_->setMinimumHeight(300);
  body()->insertWidget(0, grid_, 1);
}

}  // namespace sp::masters
