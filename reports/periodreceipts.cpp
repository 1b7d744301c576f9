/*
 * Lists the cashin receipts of a period and a customer range with each customer's name, and
 * supplies the screen that asks for them. The screen's selection() feeds run(), which sets the
 * heading variables, copies the joined rows into a prepared table and then relates that table to
 * ctm and currency. The separate-sheets box changes the layout and the lChk variable, not the rows
 * read.
 */
#include "reports/periodreceipts.h"

#include "frame/menus/screens.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {
QString q(const QString& name) { return Database::quote(name); }
}  // namespace

ReportOutput Pdayci::run(frame::Workspace& ws, const PeriodReceiptSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(s.separate ? kLayout : kLayout2);
  out.variables.set(QStringLiteral("lcBdayno"), s.from);
  out.variables.set(QStringLiteral("lcEdayno"), s.to);
  out.variables.set(QStringLiteral("lcBctmno"), s.fromCtm);
  out.variables.set(QStringLiteral("lcEctmno"), s.toCtm);
  out.variables.set(QStringLiteral("lChk"), s.separate);
  Database& db = ws.db();
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  // The fourth argument puts a literal %1 back into the text, so nameOf stays a template for the
  // code to compare with. Here nameOf.arg("?") ends in "m.ctmno = ?" with one bind. COALESCE turns
  // a missing customer into an empty name.
  const QString nameOf =
      QStringLiteral("COALESCE((SELECT m.%1 FROM %2 m WHERE m.%3 = %4 ORDER BY m.\"_rowid\"%5), '')")
          .arg(q(QStringLiteral("ctmname")), ctm, q(QStringLiteral("ctmno")), QStringLiteral("%1"), db.limit(1));

  // The heading's name: only a customer whose code is exactly the "from" code.
  QString name;
  // A blank "from" code means an open start, so no lookup is made and the heading's name stays
  // empty.
  const QString fromCode = s.fromCtm.trimmed();
  if (!fromCode.isEmpty()) {
    const QVariant v = db.scalar(QStringLiteral("SELECT %1").arg(nameOf.arg(QStringLiteral("?"))), {fromCode});
    name = text::rtrim(v.toString());
  }
  out.variables.set(QStringLiteral("lcCtmname"), name);

  const QList<db::FieldDef> cashin = tableFields(db, QStringLiteral("cashin"));
  QList<db::FieldDef> fields = cashin;
  const db::FieldDef* ctmname = db.tableDef(QStringLiteral("ctm"))->field(QStringLiteral("ctmname"));
  // The added column is as wide as ctmname in ctm, or 50 when ctm defines no such field.
  fields << db::C(QStringLiteral("ctmname"), ctmname ? ctmname->width : 50);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // The select list keeps the order of fields: the columns of cashin first, ctmname last. A column
  // added to one must be added to the other at the same place.
  QStringList cols;
  for (const db::FieldDef& f : cashin) cols << QStringLiteral("c.") + q(f.name);
  cols << QStringLiteral("COALESCE(m.%1, '')").arg(q(QStringLiteral("ctmname")));
  // The name of each code's first customer row, found once for the table, not again every receipt.
  const QString names =
      QStringLiteral(
          " LEFT JOIN (SELECT x.%1 AS k, MIN(x.\"_rowid\") AS f FROM %2 x GROUP BY x.%1) mf ON mf.k = c.%1 "
          "LEFT JOIN %2 m ON m.\"_rowid\" = mf.f")
          .arg(q(QStringLiteral("ctmno")), ctm);
  Selection w(db);
  w.dateRange(QStringLiteral("c.") + q(QStringLiteral("datadate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("c.") + q(QStringLiteral("ctmno")), s.fromCtm, s.toCtm, s.customers);
  // The names come by LEFT JOIN, so a receipt whose customer is not on file stays in the list. The
  // last sort key, _rowid, gives receipts of the same customer and date a fixed order.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 c%3%4 ORDER BY %5, c.%6, c.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("cashin")), names,
               w.where(), db.big5Order(QStringLiteral("c.") + q(QStringLiteral("ctmno"))),
               q(QStringLiteral("datadate")));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // An empty result goes back as it is, with no relations set up.
  if (out.rows->isEmpty()) return out;
  // If either relation fails the rows are dropped, so the output is not printed without its
  // related data. The currency relation is tried only after the ctm one succeeds.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout) ||
      !out.relate(t, QStringLiteral("currency"), QStringLiteral("currency"), QStringLiteral("curtype")))
    out.rows.reset();
  return out;
}

PeriodReceiptsScreen::PeriodReceiptsScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("客戶期間收款明細表"), AmountDecimals::ByMode,
                    QStringLiteral("S無資料")},
                   parent) {}

void PeriodReceiptsScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("查詢期間"));
  // The period is filled from the datadate values of cashin, the same column run() filters on.
  fillFromTable(period_, QStringLiteral("datadate"), QStringLiteral("cashin"));
  addRow({cell(period_)});

  // seekctm over ctm by ctmno
  customers_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"), KeyLookup::customer());
  customerSearchOnRightClick(customers_, this);
  addRow({cell(customers_)});

  separate_ = new CheckBox(QStringLiteral("分張列印"), {}, this);
  separate_->setObjectName(QStringLiteral("Check1"));
  separate_->setAccessibleName(QStringLiteral("分張列印"));
  addRow({cell(separate_)});
}

// Unchecked selects kLayout2, the single list.
void PeriodReceiptsScreen::fillDefaults() { separate_->setChecked(false); }

PeriodReceiptSelection PeriodReceiptsScreen::selection() const {
  PeriodReceiptSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.separate = separate_->isChecked();
  s.period = openEnds(period_);
  s.customers = openEnds(customers_);
  return s;
}

void registerPeriodReceiptReports() {
  registerReportScreen<PeriodReceiptsScreen>(QLatin1String(PeriodReceiptsScreen::kName));
}

}  // namespace sp::reports
