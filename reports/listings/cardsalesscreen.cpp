/*
 * Builds the selection for the card sales listing, a period and a card kind, and hands it to
 * CardSalesReport::run when the report is prepared.
 */
#include "reports/listings/cardsalesscreen.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/listings/cardsalesreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput CardSalesScreen::prepare() { return CardSalesReport::run(ws(), selection()); }

CardSalesScreen::CardSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("信用卡刷卡明細表"), AmountDecimals::Amtdec, kMessage},
                   parent) {}

void CardSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  // The options keep the order of cardKindNames, which the report indexes by the number less one;
  // 全部 follows the names.
  QStringList options = cardKindNames();
  options << QStringLiteral("全部");
  kind_ = optionGroup(this, QStringLiteral("Opkey1"), options);
  addRow({cell(kind_, QStringLiteral("卡\u3000\u3000別"))});
}

// Value 1 filters on the first card kind, so an untouched screen does not report all cards.
void CardSalesScreen::fillDefaults() { kind_->setValue(1); }

CardSalesSelection CardSalesScreen::selection() const {
  // Values are matched by position and must follow the member order of CardSalesSelection.
  return {period_->beginValue().toDate(), period_->endValue().toDate(), kind_->value(), openEnds(period_)};
}

}  // namespace sp::reports
