#pragma once
// The daily reports of the point-of-sale bills: pdateclass "每日交班日報表", the bills of one
// day totalled per shift with each shift's bill count, and pdatesales "每日銷售日報表", the bills
// of one day one by one in bill-number order. Both select a day and a shift range.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/framework/selection.h"

namespace sp::reports {

struct DailySelection {
  QDate date;
  QString fromShift;  // blank: from the lowest
  QString toShift;
  OpenEnds shifts{};  // the screen's own filling left alone: bills of any shift, blank included
};

// The columns outp's bills are summed over per shift (billpay: the gift vouchers the shift took).
inline const QStringList kShiftSums = {QStringLiteral("amount"),  QStringLiteral("crdpay"),  QStringLiteral("cashpay"),
                                       QStringLiteral("debtamt"), QStringLiteral("tamount"), QStringLiteral("retcash"),
                                       QStringLiteral("billpay")};

void registerDailyReports();

// The pieces its classes share.
namespace daily {
inline const QString kMessage = QStringLiteral("S此期間內沒有資料");
QString q(const QString& name);
// The day and shift range of both reports, as bound conditions on outp's columns.
Selection dailyWhere(db::Database& db, const DailySelection& s, const QString& prefix);
// No bill in a typed shift range, while the day has bills outside it: say so.
void explainEmpty(db::Database& db, ReportOutput& out, const DailySelection& s);
// The cash the drawer keeps of what was handed over: the change went back.
QString cashKept(const QString& cash, const QString& change);
void setDailyVariables(ReportOutput& out, const DailySelection& s);
}  // namespace daily

}  // namespace sp::reports
