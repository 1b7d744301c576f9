#pragma once
// The card and weekday analyses of the point-of-sale bills: ptotcard "信用卡別刷卡統計表", the
// card bills of a period counted and their card amounts totalled per card type, and pweek
// "星期別營業比較分析表", the sales of a goods range compared by weekday, Monday to Sunday.
#include <QDate>

#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct CardSelection {
  QDate from, to;  // an invalid "from": from the first day on file
  OpenEnds period{};
};

// The printed name of a card type: VISA, MASTER, JCB, 大萊, 其它 for 1 to 5, blank otherwise.
QString cardTypeName(int cardtype);

// One row per card type among the bills of the period that carry a card number, by card type:
// every column of the type's first bill, crdpay summed, cdname its name and a the bill count.
// Nothing is converted or rounded: crdpay is summed as stored.
class Ptotcard {
 public:
  static constexpr char kLayout[] = "rptotcard";
  static ReportOutput run(frame::Workspace& ws, const CardSelection& s);
};

struct WeekSelection {
  QString fromGood;  // blank: from the lowest
  QString toGood;
  QDate from, to;  // an invalid "from": no lower bound
  OpenEnds goods{}, period{};
};

// Seven rows, Monday to Sunday: weekname (一 … 日), amount the lines of the goods range on
// bills of that weekday valued at quantity × price × rate (0 as 1) rounded to amtdec, scount
// the distinct bills, dateitem the distinct days of the month in date order, "3,10,17" (whole
// entries within 60 characters; empty when the weekday had no bill).
class Pweek {
 public:
  static constexpr char kLayout[] = "rpweek";
  static constexpr int kDateItemWidth = 60;
  static ReportOutput run(frame::Workspace& ws, const WeekSelection& s);
};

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
  forms::RangePicker* period_ = nullptr;
};

class WeekdayScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pweek";
  explicit WeekdayScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  WeekSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

void registerCardWeekReports();

}  // namespace sp::reports
