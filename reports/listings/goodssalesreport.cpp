/*
 * Lists the sales lines of a period with their bill, shift, goods and staff names, limited by code
 * ranges and sorted by one of four keys. run puts the chosen limits into report variables,
 * describes the output fields, collects the filters and builds one query joining lines to bills
 * and name tables. The same limits feed both the variables and the filters, so the two agree.
 */
#include "reports/listings/goodssalesreport.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput GoodsSalesReport::run(frame::Workspace& ws, const GoodsSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  setCodes(out, "cBsalesno", "cEsalesno", s.fromStaff, s.toStaff);
  setCodes(out, "cBgoodno", "cEgoodno", s.fromGoods, s.toGoods);
  // The number picks the sort key as keys[order - 1]: 1 date, 2 staff, 3 shift, 4 goods, so 3
  // reads keys[2]. Anything else, such as 0 or 7, becomes 1, and the variable gets the corrected
  // number.
  const int order = s.order >= 1 && s.order <= 4 ? s.order : 1;
  out.variables.set(QStringLiteral("nOpkey1"), report::number(db::Decimal(order)));
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields;
  // The field order must match cols below: price and quantity, the bill's columns, then the four
  // master columns.
  fields << fieldOf(db, "opitem", "saleprice", db::N(QStringLiteral("saleprice"), 14, 4))
         << fieldOf(db, "opitem", "tradeqty", db::N(QStringLiteral("tradeqty"), 13, 3));
  fields << outp;
  fields << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20))
         << fieldOf(db, "goods", "goodno", db::C(QStringLiteral("goodno"), 20))
         << fieldOf(db, "goods", "goodname", db::C(QStringLiteral("goodname"), 98))
         << fieldOf(db, "sales", "salesname", db::C(QStringLiteral("salesname"), 10));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  w.codeRange(col("o", "salesno"), s.fromStaff, s.toStaff, s.staff);
  // The goods range tests the code on the line, so a line whose goods are not on file can still
  // pass it.
  w.codeRange(col("i", "goodno"), s.fromGoods, s.toGoods, s.goods);
  QStringList cols{col("i", "saleprice"), col("i", "tradeqty")};
  cols << outpColumns(outp, "o");
  // Here goodno comes from the goods master instead, so such a line shows an empty code and sorts
  // under it in goods order.
  cols << nameOf("p", "schname") << nameOf("g", "goodno") << nameOf("g", "goodname") << nameOf("s", "salesname");
  // Equal keys keep the bills' date and number, then the lines' stored order.
  const QString keys[] = {col("o", "tradedate"), db.big5Order(col("o", "salesno")), db.big5Order(col("o", "schno")),
                          db.big5Order(nameOf("g", "goodno"))};
  // The inner join drops a line whose bill is not on file.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 i JOIN %3 o ON o.%4 = i.%4%5%6%7%8 ORDER BY %9, o.%10, %11, i.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), st(db, "opitem"), st(db, "outp"), q(QStringLiteral("tradeno")),
               firstRowJoin(db, "possch", "p", "schno", col("o", "schno")),
               firstRowJoin(db, "goods", "g", "goodno", col("i", "goodno")),
               firstRowJoin(db, "sales", "s", "salesno", col("o", "salesno")), w.where(), keys[order - 1],
               q(QStringLiteral("tradedate")), db.big5Order(col("o", "tradeno")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

}  // namespace sp::reports
