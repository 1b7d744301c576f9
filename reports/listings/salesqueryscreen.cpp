/*
 * Builds the selection form of the sales detail query and reads it back as a SalesQuerySelection.
 * buildSelection creates the controls, fillDefaults loads the category list into one of them, and
 * selection() collects the values when the report is prepared. The right-click menu adds an entry
 * that opens the goods detail screen with this screen's menu position.
 */
#include "reports/listings/salesqueryscreen.h"
#include "reports/listings/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/controls/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/listings/goodsdetailscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesquery;

// ---- pdayoa

SalesQueryScreen::SalesQueryScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("銷貨明細查詢表"), AmountDecimals::ByMode, kMessage}, parent) {
}

void SalesQueryScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});

  customers_ = codeRange(
      QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"),
      seekLookup(QStringLiteral("seekctm"), QStringLiteral("ctm"), QStringLiteral("ctmn"), QStringLiteral("ctmno")),
      16);
  customerSearchOnRightClick(customers_, this);
  addRow({cell(customers_)});

  KeyLookup goods = goodsLookup();
  goods.exitCond = true;  // a code not on file may bound the range
  goods_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("貨品代號"), goods, 16);
  searchOnRightClick(goods_, this, QStringLiteral("goodsfmt"),
                     QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢貨品資料"));
  addRow({cell(goods_)});

  staff_ = codeRange(QStringLiteral("Pchoice_w3"), QStringLiteral("員工代號"), salesLookup(), 16);
  addRow({cell(staff_)});

  totals_ = new CheckBox(QStringLiteral("總計表"), {}, this);
  totals_->setObjectName(QStringLiteral("Chkbox1"));
  // The line list alone uses the goods range, so the control hides while the box is ticked.
  // toggled fires on a change only; the range starts out visible, matching an unticked box.
  connect(totals_, &QCheckBox::toggled, this, [this](bool on) { goods_->setVisible(!on); });
  category_ = comboBox(this, "Combo1");
  addRow({cell(totals_)});
  addRow({cell(category_, QStringLiteral("客戶類別"))});
}

void SalesQueryScreen::fillDefaults() {
  // Needs the combo box made by buildSelection. listItems puts a blank first, so index 0 selects
  // no category and the report keeps every customer.
  category_->setItems(listItems(ws().db(), "ctmkind", "ctmkname", "line_no"));
  category_->setCurrentIndex(0);
}

// Values and open ends travel side by side, as the query conditions take both. A hidden goods
// range is still read here; the report ignores it when totals is set.
SalesQuerySelection SalesQueryScreen::selection() const {
  SalesQuerySelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.fromSales = staff_->beginValue();
  s.toSales = staff_->endValue();
  s.totals = totals_->isChecked();
  s.category = category_->currentText();
  s.period = openEnds(period_);
  s.customers = openEnds(customers_);
  s.goods = openEnds(goods_);
  s.sales = openEnds(staff_);
  return s;
}

// Makes a new menu on each call, which contextMenuEvent deletes after use. The added action bears
// the form id of the screen it opens as its object name, so it can be found by that name.
QMenu* SalesQueryScreen::contextMenu() {
  QMenu* m = buildContextMenu();
  m->addSeparator();
  QAction* a = m->addAction(QStringLiteral("貨品銷貨明細列印"));
  a->setObjectName(QLatin1String(GoodsDetailScreen::kName));
  connect(a, &QAction::triggered, this, [this] { openGoodsDetail(); });
  return m;
}

void SalesQueryScreen::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* m = contextMenu();
  // exec blocks until the menu closes, and a chosen action has been triggered by then, so the menu
  // is no longer needed when it is deleted.
  m->exec(e->globalPos());
  delete m;
}

QWidget* SalesQueryScreen::openGoodsDetail() {
  auto& r = frame::ScreenRegistry::instance();
  // When raise succeeds, the function returns the screen from the registry and passes no menu
  // pair.
  if (r.raise(QLatin1String(GoodsDetailScreen::kName))) return r.openScreen(QLatin1String(GoodsDetailScreen::kName));
  bool padOk = false, barOk = false;
  const int pad = menuCol().toInt(&padOk), bar = menuRow().toInt(&barOk);
  // Both texts must be numbers and the row must not be 0. Column "3" and row "12" give the pair 3,
  // 12; row "0" or an empty text gives no pair. Column 0 is accepted.
  const frame::ScreenArgs args =
      padOk && barOk && bar != 0 ? frame::ScreenArgs(frame::MenuPair{pad, bar}) : std::nullopt;
  return r.open(QLatin1String(GoodsDetailScreen::kName), args);
}

}  // namespace sp::reports
