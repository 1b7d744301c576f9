#pragma once
// The card and weekday analyses of the point-of-sale bills: ptotcard "信用卡別刷卡統計表", the
// card bills of a period counted and their card amounts totalled per card type, and pweek
// "星期別營業比較分析表", the sales of a goods range compared by weekday, Monday to Sunday.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

struct CardSelection {
  QDate from, to;  // an invalid "from": from the first day on file
  OpenEnds period{};
};

// The printed name of a card type: VISA, MASTER, JCB, 大萊, 其它 for 1 to 5, blank otherwise.
QString cardTypeName(int cardtype);

struct WeekSelection {
  QString fromGood;  // blank: from the lowest
  QString toGood;
  QDate from, to;  // an invalid "from": no lower bound
  OpenEnds goods{}, period{};
};

void registerCardWeekReports();

// The pieces its classes share.
namespace cardweek {
QString q(const QString& name);
inline const char* const kCardNames[] = {"VISA", "MASTER", "JCB", "大萊", "其它"};
inline const char* const kWeekNames[] = {"一", "二", "三", "四", "五", "六", "日"};
// Constant texts of our own into the statement (never a selection value).
QString literal(const char* utf8);
// The weekday of a stored date, 0 Monday to 6 Sunday; NULL for the empty date.
QString weekdaySql(const db::Database& db, const QString& date);
}  // namespace cardweek

}  // namespace sp::reports
