#pragma once
// pmonthsales "每月銷售月報表": the point-of-sale bills of a period and a shift range totalled
// per day, one row per date that has bills.
#include <QDate>

#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct MonthSelection {
  QDate from, to;     // an invalid "from": from the first day on file
  QString fromShift;  // blank: from the lowest
  QString toShift;
  OpenEnds period{}, shifts{};
};

inline const QStringList kDaySums = {QStringLiteral("amount"), QStringLiteral("crdpay"), QStringLiteral("cashpay"),
                                     QStringLiteral("tamount")};

// One row per date: every column of the day's first bill, the four sums over the day's bills.
class Pmonthsales {
 public:
  static constexpr char kLayout[] = "rpmonthsales";
  static ReportOutput run(frame::Workspace& ws, const MonthSelection& s);
};

class MonthSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pmonthsales";
  explicit MonthSalesScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  forms::RangePicker* period() const { return period_; }
  MonthSelection selection() const;
  ReportOutput prepare() override { return Pmonthsales::run(ws(), selection()); }

 protected:
  void buildSelection() override;

 private:
  forms::CodeRangePicker* shifts_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

void registerMonthlyReports();

}  // namespace sp::reports
