#pragma once
// pdatesales1 "員工銷售日報表": the point-of-sale bills totalled per employee (the bill's
// salesno), with each employee's number of bills and of sales lines. The setting empsaletime,
// read when the screen opens, chooses the bills of one day or those from a start date and
// time to an end date and time.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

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

void registerEmpDailyReports();

// The pieces its classes share.
namespace empdaily {
QString q(const QString& name);
QString isoOrEmpty(const QDate& d);
// A time text against a bound, as texts with trailing blanks ignored (Big5 order).
QString timeCompare(const db::Database& db, const QString& column, const char* op);
}  // namespace empdaily

}  // namespace sp::reports
