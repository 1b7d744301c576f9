/*
 * Lists the bills of a period that carry a card amount, for one card kind or for all of them. run
 * sets the report variables, then builds one SELECT over outp with the card's name as an extra
 * last column. fillOutput takes that query and its bound values to fill the prepared table.
 */
#include "reports/listings/cardsalesreport.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput CardSalesReport::run(frame::Workspace& ws, const CardSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  // A type outside 1 to 5 becomes 6, meaning all kinds: 3 stays 3 and filters on cardtype, while 0
  // or 9 becomes 6, shows 全部 and adds no filter.
  const int kind = s.cardType >= 1 && s.cardType <= 5 ? s.cardType : 6;
  out.variables.set(QStringLiteral("nCardtype"), report::number(db::Decimal(kind)));
  out.variables.set(QStringLiteral("nCardname"), kind <= 5 ? cardKindNames().at(kind - 1) : QStringLiteral("全部"));
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("cdname"), 10);
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  if (kind <= 5) w.equals(col("o", "cardtype"), kind);
  QString cdname = QStringLiteral("CASE o.%1").arg(q(QStringLiteral("cardtype")));
  // Stored types count from 1 and the list from 0, so type 1 gets the first name.
  for (int i = 0; i < cardKindNames().size(); ++i)
    cdname += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(cardKindNames().at(i));
  cdname += QStringLiteral(" ELSE '' END");
  QStringList cols = outpColumns(outp, "o");
  cols << cdname;
  // The filter text may be empty, so the crdpay test picks its own connector; COALESCE drops null
  // amounts along with zeros.
  QString where = w.where();
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           QStringLiteral("COALESCE(o.%1, 0) <> 0").arg(q(QStringLiteral("crdpay")));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY o.%4, o.\"_rowid\"")
                          .arg(cols.join(QStringLiteral(", ")), st(db, "outp"), where, q(QStringLiteral("tradedate")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

}  // namespace sp::reports
