/*
 * Adds the rank limit, the two ordering boxes and the chart choice to the goods, period and
 * employee ranges of the base screen. buildSelection() creates the controls, fillDefaults() sets
 * their starting values and selection() reads them into the structure that the report runs on, so
 * both of these need the controls to exist.
 */
#include "reports/statistics/goodsrankscreen.h"
#include "reports/statistics/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/goodslinesscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace goodslines;

GoodsRankScreen::GoodsRankScreen(QWidget* parent)
    : GoodsLinesScreen({QLatin1String(kName), QStringLiteral("貨品銷售排名列印"), AmountDecimals::ByMode, kMessage},
                       QStringLiteral("員工代號"), parent) {}

// The base call comes first so that the shared ranges stand above the rows added here.
void GoodsRankScreen::buildSelection() {
  GoodsLinesScreen::buildSelection();
  const int cw = fontMetrics().averageCharWidth();
  ranks_ = new LabeledText(QStringLiteral("顯示名次"), {}, this);
  ranks_->setObjectName(QStringLiteral("Getkey1"));
  ranks_->box()->setAccessibleName(QStringLiteral("顯示名次"));
  // Limits typing to whole numbers of up to five digits, with a minus sign allowed. A lone "-" can
  // still stand in the box while typing; selection() reads it as 0.
  ranks_->box()->setValidator(new QIntValidator(-99999, 99999, ranks_->box()));
  ranks_->box()->setMaximumWidth(cw * 10);
  addRow({cell(ranks_)});

  byQty_ = new CheckBox(QStringLiteral("依數量排名次"), {}, this);
  byQty_->setObjectName(QStringLiteral("Chkbox1"));
  byQty_->setAccessibleName(QStringLiteral("依數量排名次"));
  addRow({cell(byQty_)});
  byCode_ = new CheckBox(QStringLiteral("依貨號排列"), {}, this);
  byCode_->setObjectName(QStringLiteral("Chkbox2"));
  byCode_->setAccessibleName(QStringLiteral("依貨號排列"));
  addRow({cell(byCode_)});

  chart_ = new OptionGroup(report::chartKindCaptions(), {}, this);
  chart_->setObjectName(QStringLiteral("Opkey1"));
  chart_->setAccessibleName(QStringLiteral("圖表選擇"));
  chart_->arrange(6);
  addRow({cell(chart_)});
}

// With these values a run prints every rank by amount, in rank order, as a table: 0 sets no limit
// and 12 is no chart kind.
void GoodsRankScreen::fillDefaults() {
  ranks_->box()->setText(QStringLiteral("0"));
  byQty_->setChecked(false);
  byCode_->setChecked(false);
  chart_->setValue(12);
}

GoodsRankSelection GoodsRankScreen::selection() const {
  GoodsRankSelection s;
  // Assigns only the base part of s, so a field added to GoodsLineSelection comes along without a
  // change here.
  static_cast<GoodsLineSelection&>(s) = lineSelection();
  s.ranks = ranks_->box()->text().trimmed().toInt();  // an empty box reads 0: every rank
  s.byQuantity = byQty_->isChecked();
  s.byCode = byCode_->isChecked();
  s.chart = chart_->value();
  return s;
}

}  // namespace sp::reports
