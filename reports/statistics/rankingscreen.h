#pragma once
#include <QDate>
#include "reports/statistics/rankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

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

}  // namespace sp::reports
