/*
 * Offers a report form with a single period input, which buildSelection() creates and selection()
 * and prepare() then read.
 */
#pragma once
#include <QDate>
#include "reports/statistics/cardweek.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class CardTypeScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "ptotcard";
  explicit CardTypeScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  CardSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;

 private:
  // Null until buildSelection() sets it, so period() returns null before then.
  forms::RangePicker* period_ = nullptr;
};

}  // namespace sp::reports
