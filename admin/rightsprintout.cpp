/*
 * Gathers the user's data and a detached copy of the rights rows, then hands both to the report.
 * The source is either the users form's open views, which may hold edits not saved yet, or a fresh
 * read of the stored tables; both ways end in the same variable names and the alias pusermark_w,
 * so the layout need not know which was used. Prepare comes first, since the two output methods
 * dereference the rows without a test.
 */
#include "admin/rightsprintout.h"

#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/report/value.h"

namespace sp::admin {

namespace {

const QString kAccount = QStringLiteral("logno");

// Report variable and user field, in the order the layout is told them.
const std::pair<const char*, const char*> kUserVariables[] = {
    {"cLogno", "logno"},       {"cLogname", "logname"},   {"cDeptno", "deptno"},     {"cAddress", "address"},
    {"cTel", "tel"},           {"cLogname2", "logname2"}, {"cLogname3", "logname3"}, {"cLogname4", "logname4"},
    {"cLogname5", "logname5"}, {"cRem", "rem"},
};

}  // namespace

report::Variables RightsPrintout::userVariables(const db::Cursor& user) {
  report::Variables v;
  for (const auto& [name, field] : kUserVariables) {
    const QString f = QLatin1String(field);
    // A column the cursor lacks, or a cursor at eof, gives an empty text; the variable is still
    // set, so the layout finds every name in the list.
    v.set(QLatin1String(name), user.columnIndex(f) >= 0 && !user.eof() ? user.text(f) : QString());
  }
  return v;
}

std::unique_ptr<db::Cursor> RightsPrintout::copyRights(db::Database& db, const db::Cursor& rights) {
  // The table layout decides the columns, so the copy has them even where the view leaves some
  // out; those map to -1 below and are not filled.
  const db::TableDef* layout = db.tableDef(QStringLiteral("psuseritem"));
  auto out = db::Cursor::inMemory(layout ? layout->fields : rights.fieldDefs());
  out->setAlias(QStringLiteral("pusermark_w"));
  QList<int> from;
  for (int i = 0; i < out->columnCount(); ++i) from << rights.columnIndex(out->column(i).name);
  // Walking the rows moves the cursor's current row although the parameter is const; the record
  // number kept here puts the row back afterwards, so a grid on the view does not stay moved.
  auto& src = const_cast<db::Cursor&>(rights);
  const int keep = src.recno();
  for (bool ok = src.first(); ok; ok = src.next()) {
    out->append();
    for (int i = 0; i < from.size(); ++i)
      if (from[i] >= 0) out->setValue(i, src.value(from[i]));
  }
  if (keep == 0 || !src.goRecno(keep)) src.go(-1);
  out->setOrder({QStringLiteral("funno")});
  out->first();
  return out;
}

RightsPrintout RightsPrintout::prepare(db::Database& db, const frame::Workspace* usersForm, const QString& account) {
  RightsPrintout p;
  const QString wanted = account.trimmed();
  db::Cursor* shownUser = usersForm ? usersForm->cursor(QLatin1String(kUsers)) : nullptr;
  db::Cursor* shownRights = usersForm ? usersForm->cursor(QLatin1String(kRights)) : nullptr;
  // Both views must be open and stand on the wanted account; with another user current, the view's
  // rights rows would be printed under the wrong name.
  if (shownUser && shownRights && !shownUser->eof() && db::sameKey(shownUser->text(kAccount), wanted, 20)) {
    p.variables = userVariables(*shownUser);
    p.rows = copyRights(db, *shownRights);
  } else {
    QString err;
    auto user = db::Cursor::openByKey(db, QStringLiteral("psusermark"), kAccount, wanted, &err);
    if (user) {
      user->first();
      p.variables = userVariables(*user);
    } else {
      // A failed read still leaves blank variables here and an empty row set below, so rows is
      // never null; callers tell the failure by the error text.
      p.error = err;
      p.variables = userVariables(*db::Cursor::inMemory({}));
    }
    auto rights = db::Cursor::openByKey(db, QStringLiteral("psuseritem"), kAccount, wanted, &err);
    if (rights) {
      p.rows = copyRights(db, *rights);
    } else {
      p.error = err;
      const db::TableDef* layout = db.tableDef(QStringLiteral("psuseritem"));
      p.rows = db::Cursor::inMemory(layout ? layout->fields : QList<db::FieldDef>{});
      p.rows->setAlias(QStringLiteral("pusermark_w"));
    }
  }
  // The account asked for, also for a user not stored yet.
  if (p.variables.get(QStringLiteral("cLogno")).toString().isEmpty()) p.variables.set(QStringLiteral("cLogno"), wanted);
  p.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  return p;
}

report::ReportResult RightsPrintout::run(const forms::PrintRun& run, QWidget* parent) {
  frame::ReportCall call;
  call.table = rows.get();
  call.variables = variables;
  call.printerName = run.printer;
  call.parent = parent;
  // The driver counts the pages before the output (a run to a scratch file).
  call.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  const report::ReportResult r = frame::xreport2(call, run.mode, QLatin1String(kLayout), run.firstPage, run.lastPage,
                                                 run.mode == forms::PrintExport ? run.exportProgram : QString());
  // The call worked on its own copy of the variables, so the page total is fetched back from it.
  variables.set(QStringLiteral("nTotpage"), call.variables.get(QStringLiteral("nTotpage")));
  return r;
}

report::ReportResult RightsPrintout::renderTo(const QString& file, report::OutputMode mode) {
  frame::CursorDataSource data(*rows);
  report::Variables vars = variables;
  // Set on a local copy: the total is fixed at 1 here, and the member keeps its own value.
  vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  report::ReportRequest req = frame::reportRequest(QLatin1String(kLayout), data, rows->alias(), &vars);
  req.mode = mode;
  req.outputFile = file;
  return report::runReport(req);
}

}  // namespace sp::admin
