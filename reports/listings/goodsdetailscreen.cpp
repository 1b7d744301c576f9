/*
 * Lets the user choose a period, a goods category, a brand and a model for the goods detail
 * listing. buildSelection creates the controls, fillDefaults loads the category list, and
 * selection() copies the current entries out for the report.
 */
#include "reports/listings/goodsdetailscreen.h"
#include "reports/listings/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/controls/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesquery;

// ---- pdayogk

GoodsDetailScreen::GoodsDetailScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("貨品銷貨明細列印"), AmountDecimals::ByMode, kMessage},
                   parent) {}

void GoodsDetailScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  // The period is tied to the dates of the bills in outp, while the report filters on the
  // tradedate of the lines in opitem.
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  kind_ = comboBox(this, "Combo1");
  addRow({cell(kind_, QStringLiteral("貨品類別"))});
  brand_ = new LabeledText(QStringLiteral("廠        牌"), {}, this);
  brand_->setObjectName(QStringLiteral("Getkey1"));
  // Room for about 40 average characters, the width to which the report cuts brand and model.
  brand_->box()->setMinimumWidth(cw * 40);
  addRow({cell(brand_)});
  model_ = new LabeledText(QStringLiteral("型        號"), {}, this);
  model_->setObjectName(QStringLiteral("Getkey2"));
  model_->box()->setMinimumWidth(cw * 40);
  addRow({cell(model_)});
}

void GoodsDetailScreen::fillDefaults() {
  kind_->setItems(listItems(ws().db(), "kind", "kindno"));
  kind_->setCurrentIndex(0);
}

GoodsDetailSelection GoodsDetailScreen::selection() const {
  GoodsDetailSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  // The texts go over as typed: the report cuts them to width, and a blank one adds no condition.
  s.kind = kind_->currentText();
  s.brand = brand_->box()->text();
  s.model = model_->box()->text();
  s.period = openEnds(period_);
  return s;
}

}  // namespace sp::reports
