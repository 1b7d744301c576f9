/*
 * Builds the small SQL pieces that the card and weekday reports share and registers both of their
 * screens.
 */
#include "reports/statistics/cardweek.h"

#include <algorithm>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/cardtypescreen.h"
#include "reports/statistics/weekdayscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace cardweek;

namespace cardweek {

QString q(const QString& name) { return Database::quote(name); }

// Adds the outer quotes but doubles none inside, so the text must not contain an apostrophe.
QString literal(const char* utf8) { return QLatin1Char('\'') + QString::fromUtf8(utf8) + QLatin1Char('\''); }

QString weekdaySql(const Database& db, const QString& date) {
  // strftime counts Sunday as 0: Sunday gives (0 + 6) % 7 = 6 and Monday (1 + 6) % 7 = 0.
  if (db.isSqlite()) return QStringLiteral("((CAST(strftime('%w', NULLIF(%1, '')) AS INTEGER) + 6) % 7)").arg(date);
  // ISODOW runs from 1 Monday to 7 Sunday; NULLIF spares the cast an empty string, which would
  // fail.
  return QStringLiteral("(CAST(EXTRACT(ISODOW FROM CAST(NULLIF(%1, '') AS date)) AS INTEGER) - 1)").arg(date);
}

}  // namespace cardweek

QString cardTypeName(int cardtype) {
  // The upper bound is the length of kCardNames; type 3 reads index 2, JCB.
  return cardtype >= 1 && cardtype <= 5 ? QString::fromUtf8(kCardNames[cardtype - 1]) : QString();
}

void registerCardWeekReports() {
  registerReportScreen<CardTypeScreen>(QLatin1String(CardTypeScreen::kName));
  registerReportScreen<WeekdayScreen>(QLatin1String(WeekdayScreen::kName), frame::ScreenMode::Modal);
}

}  // namespace sp::reports
