#pragma once
// pdatesales1 "員工銷售日報表": the point-of-sale bills totalled per employee (the bill's
// salesno), with each employee's number of bills and of sales lines. The setting empsaletime,
// read when the screen opens, chooses the bills of one day or those from a start date and
// time to an end date and time.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct EmpDailySelection {
  bool timeMode = false;  // empsaletime "1"
  QDate date;             // the day; in time mode the start date (invalid: from the first day)
  QDate endDate;          // time mode only
  QString startTime;      // time mode only, as typed (HH:MM or H:MM)
  QString endTime;
  QString fromSales;  // blank: from the lowest
  QString toSales;
  OpenEnds sales{};
};

// The columns summed per employee.
inline const QStringList kEmployeeSums = {QStringLiteral("amount"), QStringLiteral("crdpay"), QStringLiteral("cashpay"),
                                          QStringLiteral("tamount"), QStringLiteral("retcash")};

// One row per employee code with bills in the selection, by code: every column of the
// employee's first bill, the sums, salesname (empty when the code is not in sales), a the
// number of bills and b the number of their lines, a bill without lines counting one.
class Pdatesales1 {
 public:
  static constexpr char kLayout[] = "rpdatesales1";
  static ReportOutput run(frame::Workspace& ws, const EmpDailySelection& s);
  // A typed time as it is compared: "8:00" -> "08:00", "8" -> "08", "" -> "00"; a
  // five-character text stays as it is.
  static QString normalTime(const QString& typed);
};

class EmpDailyScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdatesales1";
  explicit EmpDailyScreen(QWidget* parent = nullptr);
  bool timeMode() const { return timeMode_; }
  forms::LabeledText* dateBox() const { return date_; }
  forms::TextBox* startTimeBox() const { return startTime_; }
  forms::Label* toLabel() const { return to_; }
  forms::TextBox* endDateBox() const { return endDate_; }
  forms::TextBox* endTimeBox() const { return endTime_; }
  forms::CodeRangePicker* salesRange() const { return sales_; }
  EmpDailySelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  bool timeMode_ = false;
  forms::LabeledText* date_ = nullptr;
  forms::TextBox* startTime_ = nullptr;
  forms::Label* to_ = nullptr;
  forms::TextBox* endDate_ = nullptr;
  forms::TextBox* endTime_ = nullptr;
  forms::CodeRangePicker* sales_ = nullptr;
};

void registerEmpDailyReports();

}  // namespace sp::reports
