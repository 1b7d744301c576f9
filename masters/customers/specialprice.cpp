/*
 * Finds a customer's price line for a goods item and copies it into a plain value that outlives
 * the cursor. A missing table or key field, a failed read and no match all give nullopt, so a
 * caller can't tell them apart.
 */
#include "masters/customers/specialprice.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::masters {

std::optional<SpecialPrice> specialprice(db::Database& db, const QString& goodno, const QString& ctmno) {
  // The field definitions are needed to bring both codes into their stored form before the query
  // compares them.
  const db::TableDef* t = db.tableDef(QStringLiteral("cgitem"));
  if (!t) return std::nullopt;
  const db::FieldDef* g = t->field(QStringLiteral("goodno"));
  const db::FieldDef* c = t->field(QStringLiteral("ctmno"));
  if (!g || !c) return std::nullopt;
  QString err;
  // No order: the table's stored order, so that of two lines of the same goods the first wins.
  auto rows = db::Cursor::openTable(
      db, t->name, db::Buffering::Row, &err,
      db::Database::quote(g->name) + QStringLiteral(" = ? AND ") + db::Database::quote(c->name) +
          QStringLiteral(" = ?"),
      {db::toStorage(*g, db::normalize(*g, goodno)), db::toStorage(*c, db::normalize(*c, ctmno))});
  if (!rows || !rows->first()) return std::nullopt;
  SpecialPrice p;
  // Reads from the row that first() reached; the cursor isn't moved again, so all values come from
  // one line.
  auto s = [&](const char* f) { return rows->text(QLatin1String(f)); };
  p.ctmno = s("ctmno");
  p.goodno = s("goodno");
  p.ctmgno = s("ctmgno");
  p.curtype = s("curtype");
  p.remark = s("remark");
  p.ctmgname = s("ctmgname");
  p.ctmgspec = s("ctmgspec");
  p.supno = s("supno");
  p.curtype2 = s("curtype2");
  p.smarkno = s("smarkno");
  p.saleprice = rows->num(QStringLiteral("saleprice"));
  p.limitprice = rows->num(QStringLiteral("limitprice"));
  p.inprice = rows->num(QStringLiteral("inprice"));
  p.maxqty = rows->num(QStringLiteral("maxqty"));
  p.edate = rows->date(QStringLiteral("edate"));
  return p;
}

}  // namespace sp::masters
