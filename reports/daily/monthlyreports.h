#pragma once
// pmonthsales "每月銷售月報表": the point-of-sale bills of a period and a shift range totalled
// per day, one row per date that has bills.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

struct MonthSelection {
  QDate from, to;     // an invalid "from": from the first day on file
  QString fromShift;  // blank: from the lowest
  QString toShift;
  OpenEnds period{}, shifts{};
};

inline const QStringList kDaySums = {QStringLiteral("amount"), QStringLiteral("crdpay"), QStringLiteral("cashpay"),
                                     QStringLiteral("tamount")};

void registerMonthlyReports();

}  // namespace sp::reports
