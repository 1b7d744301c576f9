/*
 * Common selection screen for rankings by code: a code range, a period, a rank limit and a chart
 * choice. The Captions given to the constructor decide the texts, the order of the two ranges and
 * whether the codes get the customer search, so the layout code has no need to know which ranking
 * it serves. buildSelection() must run before fillDefaults() and selection(), which use the
 * controls without checking them.
 */
#include "reports/statistics/rankingscreen.h"
#include "reports/statistics/rankings.h"

#include <sqlite3.h>
#include <QGridLayout>
#include <QIntValidator>
#include <QRadioButton>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace rankings;

// ---- screens

RankingScreen::RankingScreen(ReportScreenInfo info, Captions captions, QWidget* parent)
    : ReportScreen(std::move(info), parent), captions_(std::move(captions)) {}

void RankingScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  // codeRange() here is the screen's own accessor.
  codes_ = ReportScreen::codeRange(QStringLiteral("Pchoice_w1"), captions_.codes, captions_.lookup);
  // The right click has one use per screen: the customer search, or else, on the end box, copying
  // the first code to the second to select a single code.
  if (captions_.customerSearch) customerSearchOnRightClick(codes_, this, true);
  else codes_->endBox()->onRightClick = [this](const QPoint&) { codes_->copyBeginToEnd(); };

  period_ = dateRange(QStringLiteral("Pchoice_x1"), captions_.period);
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));

  // The two rows swap with codesFirst. The casts give both branches of each choice the same
  // pointer type, which the two different range classes lack.
  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(codes_) : period_)});
  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(period_) : codes_)});

  ranks_ = new LabeledText(QStringLiteral("顯示名次"), {}, this);
  ranks_->setObjectName(QStringLiteral("Getkey1"));
  ranks_->box()->setAccessibleName(QStringLiteral("顯示名次"));
  // A whole number only: the box cannot hold anything the run would misread.
  ranks_->box()->setValidator(new QIntValidator(-99999, 99999, ranks_->box()));
  ranks_->box()->setMaximumWidth(cw * 10);
  addRow({cell(ranks_)});

  chart_ = new OptionGroup(report::chartKindCaptions(), {}, this);
  chart_->setObjectName(QStringLiteral("Opkey1"));
  chart_->setTitle(captions_.chartTitle);
  // A group without a title still needs a name for screen readers, so a fixed caption stands in.
  chart_->setAccessibleName(captions_.chartTitle.isEmpty() ? QStringLiteral("圖表選擇") : captions_.chartTitle);
  chart_->arrange(4);
  addRow({cell(chart_)});
}

void RankingScreen::fillDefaults() {
  ranks_->box()->setText(QStringLiteral("0"));
  chart_->setValue(kNoChart);
}

// Takes the values as shown; a period end that is no date becomes an invalid QDate. The open-end
// state of both ranges travels beside the values.
RankingSelection RankingScreen::selection() const {
  RankingSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCode = codes_->beginValue();
  s.toCode = codes_->endValue();
  // An empty box reads as 0, which means no limit, so clearing it prints every rank.
  s.ranks = ranks_->box()->text().trimmed().toInt();
  s.chart = chart_->value();
  s.period = openEnds(period_);
  s.codes = openEnds(codes_);
  return s;
}

}  // namespace sp::reports
