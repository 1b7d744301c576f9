#pragma once
// pterp "貨品時段別統計報表": the point-of-sale lines of a goods range and a period totalled per
// goods and per time slot of the bill time, in five meal periods or in the 24 hours of the day,
// ordered by slot or by goods.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct TimeSlotSelection {
  enum Mode { Meals = 1, Hours = 2 };
  enum Order { BySlot = 1, ByGoods = 2 };
  int mode = Meals;
  int order = BySlot;
  QString fromGoods;  // blank: from the lowest
  QString toGoods;
  QDate from, to;  // bill dates; an invalid "from": from the first day on file
  OpenEnds goods{}, period{};
};

// One time slot: its number, name and range as printed, and the bill times it takes (as text,
// both ends included). The late-night period takes two spans under one number.
struct TimeSlot {
  QString tline, tname, ttime, first, last;
};
QList<TimeSlot> timeSlots(int mode);

// One row per goods code and slot: tgno, tgname (the goods name cut to 40 characters, empty when
// the code is not on file), tline, tname, ttime, tqty and tprice (quantity × price × the bill's
// rate, 0 as 1, rounded to amtdec per line) summed over the lines whose bill time lies in the
// slot. Bill times without their leading zero ("8:00") count as "08:00"; a time in no slot is
// left out.
class Pterp {
 public:
  static constexpr char kLayout[] = "rpterp";
  static ReportOutput run(frame::Workspace& ws, const TimeSlotSelection& s);
};

class TimeSlotScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pterp";
  explicit TimeSlotScreen(QWidget* parent = nullptr);
  forms::OptionGroup* modeGroup() const { return mode_; }
  forms::OptionGroup* orderGroup() const { return order_; }
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  TimeSlotSelection selection() const;
  ReportOutput prepare() override { return Pterp::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::OptionGroup* mode_ = nullptr;
  forms::OptionGroup* order_ = nullptr;
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

void registerTimeSlotReports();

}  // namespace sp::reports
