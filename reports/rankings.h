#pragma once
// The sales rankings of the statistics pad: pctmtot "客戶銷售排名表" ranks customers by the
// net amount of their bills (returns subtracted when rptreturns is "0", with or without tax by
// rptaxmode), psaltot "員工銷售排名列印" ranks employees by the amount of the bill lines sold
// under their code (always without tax). Both keep the first N ranks (0 all) and print either
// the ranking table or a chart of it.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

// The chart options: 1 to 11 the chart kinds of the template, 12 the ranking table.
inline constexpr int kNoChart = 12;

struct RankingSelection {
  QDate from, to;    // an invalid "from": from the first day on file
  QString fromCode;  // blank: from the lowest
  QString toCode;
  int ranks = 0;  // the first N ranks; 0 all, a negative number none
  int chart = kNoChart;
  OpenEnds period{}, codes{};
};

// One row per customer with bills (or returns) in the ranges: the columns of the customer's
// first bill, tamount the net amount, tax the rank, ctmname and ctmkname of ctm (empty when
// the customer is not on file); in rank order. With a chart: the chart table instead.
class Pctmtot {
 public:
  static constexpr char kLayout[] = "rpctmtot";
  static constexpr char kChartLayout[] = "rpctmtoo";
  static ReportOutput run(frame::Workspace& ws, const RankingSelection& s);
};

// One row per employee code of the bills whose lines fall in the period: the columns of the
// employee's first line, the bill's salesno and taxmark, saleprice the amount; stored in rank
// order, related to sales by salesno. With a chart: the chart table instead.
class Psaltot {
 public:
  static constexpr char kLayout[] = "rpsaltot";
  static constexpr char kChartLayout[] = "rpsaltoo";
  static ReportOutput run(frame::Workspace& ws, const RankingSelection& s);
};

// The panel both share: a code range, a period, the number of ranks and the chart option.
class RankingScreen : public ReportScreen {
  Q_OBJECT
 public:
  forms::CodeRangePicker* codeRange() const { return codes_; }
  forms::RangePicker* period() const { return period_; }
  forms::LabeledText* ranksBox() const { return ranks_; }
  forms::OptionGroup* chartOption() const { return chart_; }
  RankingSelection selection() const;

 protected:
  struct Captions {
    QString codes, period, chartTitle;
    forms::KeyLookup lookup;
    bool customerSearch = false;  // right-click on a code box: the customer search
    bool codesFirst = false;
  };
  RankingScreen(ReportScreenInfo info, Captions captions, QWidget* parent);
  void buildSelection() override;
  void fillDefaults() override;

 private:
  Captions captions_;
  forms::CodeRangePicker* codes_ = nullptr;
  forms::RangePicker* period_ = nullptr;
  forms::LabeledText* ranks_ = nullptr;
  forms::OptionGroup* chart_ = nullptr;
};

class CustomerRankingScreen : public RankingScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pctmtot";
  explicit CustomerRankingScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return Pctmtot::run(ws(), selection()); }
};

class EmployeeRankingScreen : public RankingScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "psaltot";
  explicit EmployeeRankingScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return Psaltot::run(ws(), selection()); }
};

void registerRankingReports();

}  // namespace sp::reports
