/*
 * Turns one stored advance receipt into a printable report. The prepare step copies the receipt's
 * rows into an in-memory cursor and derives the named values from the first row, looking up
 * customer and account names by code. After that, run sends the copy to the output chosen in the
 * print panel, while renderTo writes the same layout to a file. Both need the cursor that prepare
 * fills, and a caller checks the error text before printing.
 */
#include "receivables/advances/advanceprintout.h"
#include "receivables/advances/preoutprint.h"

#include <QBoxLayout>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/value.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// Named value and preout field, as the layout is told them.
const std::pair<const char*, const char*> kFields[] = {
    {"lcCashino", "cashino"}, {"ldDatadate", "datadate"}, {"lcCtmno", "ctmno"},       {"lcCurtype", "curtype"},
    {"lnCashpay", "cashpay"}, {"lnChkpay", "chkpay"},     {"lnPreamt", "preamt"},     {"lcSalcno", "salcno"},
    {"lcCheckno", "checkno"}, {"lnAmount", "amount"},     {"ldCashdate", "cashdate"}, {"lcPaybank", "paybank"},
    {"lcAccno", "accno"},     {"lcRem", "rem"},
};

// Gives an empty string for a blank code, an undefined table, a failed open or a code not on file,
// so a missing name prints blank instead of stopping the report.
QString nameOf(db::Database& db, const char* table, const char* key, const QString& value, const char* field) {
  if (db::keyText(value).isEmpty() || !db.tableDef(QLatin1String(table))) return {};
  auto c = db::Cursor::openByKey(db, QLatin1String(table), QLatin1String(key), db::keyText(value), nullptr);
  return c && c->first() ? c->text(QLatin1String(field)) : QString();
}

}  // namespace

AdvancePrintout AdvancePrintout::prepare(db::Database& db, const QString& cashino) {
  AdvancePrintout p;
  QString err;
  auto stored =
      db::Cursor::openByKey(db, QStringLiteral("preout"), QStringLiteral("cashino"), db::keyText(cashino), &err);
  if (!stored) {
    p.error = err;
    // Even after a failed read the caller gets a cursor with the table's columns but no rows, so
    // rows is not null and the steps below run unchanged.
    const db::TableDef* t = db.tableDef(QStringLiteral("preout"));
    p.rows = db::Cursor::inMemory(t ? t->fields : QList<db::FieldDef>{});
  } else {
    // A copy: the print never holds the stored rows.
    p.rows = db::Cursor::inMemory(stored->fieldDefs());
    for (bool more = stored->first(); more; more = stored->next()) {
      p.rows->append();
      for (const db::FieldDef& f : stored->fieldDefs()) p.rows->setValue(f.name, stored->value(f.name));
    }
  }
  p.rows->setAlias(QStringLiteral("ppreout_w"));
  // Stands on the first row, from which the values below are read; with no row they take typed
  // defaults.
  const bool any = p.rows->first();
  for (const auto& [name, field] : kFields) {
    const QString f = QLatin1String(field);
    QVariant v;
    // The second letter of the name picks the default: lnAmount gives the number 0, ldCashdate an
    // empty date, lcRem an empty string.
    if (any) v = p.rows->value(f);
    else if (name[1] == 'n') v = report::number(db::Decimal(0));
    else if (name[1] == 'd') v = QDate();
    else v = QString();
    if (name[1] == 'n') v = report::number(report::toDecimal(v));
    p.variables.set(QLatin1String(name), v);
  }
  const QString ctmno = any ? p.rows->text(QStringLiteral("ctmno")) : QString();
  p.variables.set(QStringLiteral("lcCtmname"), nameOf(db, "ctm", "ctmno", ctmno, "ctmname"));
  p.variables.set(QStringLiteral("lcAttention"), nameOf(db, "ctm", "ctmno", ctmno, "attention"));
  const QString accno = any ? p.rows->text(QStringLiteral("accno")) : QString();
  p.variables.set(QStringLiteral("lcAccname"), nameOf(db, "account", "accno", accno, "accname"));
  // The layout's decimals come from the settings themselves, whatever the form's own.
  p.variables.set(QStringLiteral("cqtydec"), st::number(st::qtydec));
  p.variables.set(QStringLiteral("cpridec"), st::number(st::pricedec));
  p.variables.set(QStringLiteral("camodec"), st::number(st::amtdec));
  p.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  return p;
}

// Starts from -1 each time on its own copy, because an earlier run may have left its page count in
// the member.
report::ReportResult AdvancePrintout::run(const PrintRun& run, QWidget* parent) {
  frame::ReportCall call;
  call.table = rows.get();
  call.variables = variables;
  call.printerName = run.printer;
  call.parent = parent;
  call.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));  // counted first
  const report::ReportResult r = frame::xreport2(call, run.mode, QLatin1String(kLayout), run.firstPage, run.lastPage,
                                                 run.mode == PrintExport ? run.exportProgram : QString());
  // Hands the page total back to the member; call holds a copy, which ends with this method.
  variables.set(QStringLiteral("nTotpage"), call.variables.get(QStringLiteral("nTotpage")));
  return r;
}

report::ReportResult AdvancePrintout::renderTo(const QString& file, report::OutputMode mode) {
  frame::CursorDataSource data(*rows);
  // Works on a copy, so the fixed page total of 1 does not reach the member.
  report::Variables vars = variables;
  vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  report::ReportRequest req = frame::reportRequest(QLatin1String(kLayout), data, rows->alias(), &vars);
  req.mode = mode;
  req.outputFile = file;
  return report::runReport(req);
}

}  // namespace sp::receivables
