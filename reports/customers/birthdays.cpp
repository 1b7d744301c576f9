/*
 * Holds helpers shared by the birthday report and its screen, one to count a report's pages and
 * one to load a drop-down list, and registers the screen.
 */
#include "reports/customers/birthdays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/customers/birthdayscreen.h"
#include "reports/customers/periodreceipts.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace birthdays;

namespace birthdays {

QString q(const QString& name) { return Database::quote(name); }

// Runs the report in Count mode over out.rows itself, not a copy, so the caller repositions the
// cursor afterwards.
int countPages(ReportOutput& out, QString* error) {
  frame::CursorDataSource data(*out.rows);
  report::ReportRequest req = outputRequest(out, data);
  req.mode = report::OutputMode::Count;
  const report::ReportResult r = report::runReport(req);
  if (!r.ok) {
    *error = r.message.isEmpty() ? QStringLiteral("報表格式 %1 無法產生").arg(out.layout) : r.message;
    return 0;
  }
  return r.lastPage;
}

void adoptList(FormSet* form, const QString& alias, const QString& sql, const QList<db::FieldDef>& columns) {
  QString err;
  auto c = db::Cursor::fromQuery(form->database(), sql, {}, columns, &err);
  if (!c) {
    qWarning("pbirth: %s: %s", qPrintable(alias), qPrintable(err));
    // When the query fails, a warning is logged and the list still gets one blank row, so the
    // choice for all remains.
    c = db::Cursor::inMemory(columns);
    c->append();
  }
  form->ws().adopt(std::move(c), alias);
  form->ownAlias(alias);
}

}  // namespace birthdays

void registerBirthdayReports() { registerReportScreen<BirthdayScreen>(QLatin1String(BirthdayScreen::kName)); }

}  // namespace sp::reports
