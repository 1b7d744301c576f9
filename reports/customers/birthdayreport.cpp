/*
 * Selects the customers born in a given month into an output table and counts the printed pages
 * ahead of the real output. run() sets the layout variables, fills the table from one statement,
 * attaches the departments as a lookup and then has countPages() run the layout over the result.
 * The order matters: the count needs rows and lookup in place, and its result goes into nTotpage
 * afterwards.
 */
#include "reports/customers/birthdayreport.h"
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
#include "reports/customers/periodreceipts.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace birthdays;

// "05" gives 5 and "12x" gives 12; a text that starts with no digit leaves n at 0.
int BirthdayReport::monthNumber(const QString& month) {
  // VAL(): the leading digits after any blanks.
  const QString t = month.trimmed();
  int n = 0, i = 0;
  // Stopping after four digits keeps n at 9999 or less, so it cannot overflow.
  for (; i < t.size() && t[i].isDigit() && i < 4; ++i) n = n * 10 + t[i].digitValue();
  return n;
}

namespace {

void setBirthdayVariables(ReportOutput& out, const BirthdaySelection& s, const QString& from, const QString& to) {
  out.variables.set(QStringLiteral("cBctmno"), from);
  out.variables.set(QStringLiteral("cEctmno"), to);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cMonthb"), s.month);
  out.variables.set(QStringLiteral("ckindno"), text::rtrim(s.category));
  out.variables.set(QStringLiteral("cDeptno"), text::rtrim(s.dept));
  // Other values of sex are reported as 3, in step with run(), which then adds no condition on
  // sex.
  out.variables.set(QStringLiteral("nSextype"), report::number(db::Decimal(s.sex == 1 || s.sex == 2 ? s.sex : 3)));
}

}  // namespace

ReportOutput BirthdayReport::run(frame::Workspace& ws, const BirthdaySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  const QString from = s.fromCtm.trimmed().isEmpty() ? QString(10, QLatin1Char(' ')) : text::big5Pad(s.fromCtm, 10);
  const QString to = text::big5Pad(s.toCtm, 10);
  setBirthdayVariables(out, s, from, to);
  Database& db = ws.db();
  const QList<db::FieldDef> ctm = tableFields(db, QStringLiteral("ctm"));
  PreparedTable t(db);
  if (!createOutput(out, t, ctm)) return out;
  const QString c = QStringLiteral("c.");
  Selection w(db);
  w.codeRange(c + q(QStringLiteral("ctmno")), from, to, s.customers);
  w.dateRange(c + q(QStringLiteral("datadate")), s.from, s.to, s.dates);
  // An empty birth date counts as month 0.
  const QString birth = c + q(QStringLiteral("birthdate"));
  // Birth dates are texts with the month at characters 6 and 7: 1980-05-17 yields 05, cast to 5,
  // and is compared as a number with monthNumber().
  w.equals(
      QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = '' THEN 0 ELSE CAST(SUBSTR(%1, 6, 2) AS INTEGER) END)").arg(birth),
      monthNumber(s.month));
  // Stored texts carry no trailing blanks, so an equal trimmed value is an equal text.
  if (!text::rtrim(s.category).isEmpty()) w.equals(c + q(QStringLiteral("ctmkname")), text::rtrim(s.category));
  if (!text::rtrim(s.dept).isEmpty()) w.equals(c + q(QStringLiteral("deptno")), text::rtrim(s.dept));
  if (s.sex == 1 || s.sex == 2) {
    const db::FieldDef* sex = db.tableDef(QStringLiteral("ctm"))->field(QStringLiteral("sex"));
    w.equals(c + q(QStringLiteral("sex")), storedCount(s.sex, sex ? sex->decimals : 0));
  }
  QStringList cols;
  for (const db::FieldDef& f : ctm) cols << c + q(f.name);
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 c%3 ORDER BY %4, c.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("ctm")), w.where(),
               db.big5Order(c + q(QStringLiteral("ctmno"))));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // Without rows the lookup and the page count are skipped and nTotpage stays unset.
  if (out.rows->isEmpty()) return out;
  if (db.tableExists(QStringLiteral("GA"), QStringLiteral("dept"))) {
    if (!out.relate(t, QStringLiteral("dept"), QStringLiteral("dept"), QStringLiteral("deptno"))) {
      out.rows.reset();
      return out;
    }
  } else {
    // GA kept by a linked program may lack the table: the names stay empty.
    auto l = std::make_unique<ReportOutput::Lookup>();
    l->alias = QStringLiteral("dept");
    l->mainKey = l->key = QStringLiteral("deptno");
    l->rows = db::Cursor::inMemory(tableFields(db, QStringLiteral("dept")));
    // The source refers to the cursor held in the same Lookup, so rows must be set first and kept
    // as long as the source.
    l->source = std::make_unique<frame::CursorDataSource>(*l->rows);
    out.lookups.push_back(std::move(l));
  }
  QString error;
  const int pages = countPages(out, &error);
  // The error text, not a count of 0, tells failure; the rows are dropped with it.
  if (!error.isEmpty()) {
    out.error = error;
    out.rows.reset();
    return out;
  }
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(pages)));
  // Counting ran over this same cursor, so it is put back on the first row for the output.
  out.rows->first();
  return out;
}

}  // namespace sp::reports
