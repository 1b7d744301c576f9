/*
 * Supplies the fixed lists and the code tables behind the choices made for a company, and finds
 * the name of a code. The two fixed lists are built on first use and then shared, while codeList()
 * goes to the database on each call. nameOf() searches its result, and both pass codes through
 * keyText() so that they compare alike.
 */
#include "invoice/companyrules.h"

#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::invoice {

namespace {

struct ListDef {
  const char *table, *code, *name;
};
const ListDef kAreas{"taxarea", "areano", "areaname"};
const ListDef kKinds{"busitype", "busitypeno", "busitypena"};
const ListDef kPays{"tpay", "tpayno", "tpayname"};

}  // namespace

// The position from 1 is the stored code, so udfchkrecno is 5. A new entry has to go at the end.
const QStringList& CompanyRules::checkDigitMethods() {
  static const QStringList m = {QStringLiteral("1.由左最高起依* 1 3 7 9 之數 2.累加 3.以9-累加值之個位數"),
                                QStringLiteral("A=數字8碼 B=A/13取商 A-B*13取個位"),
                                QStringLiteral("檢查碼使用方式請參考使用說明"),
                                QStringLiteral("3x6+4x5+7x10+8x9/100餘"), QStringLiteral("自訂函數udfchkrecno")};
  return m;
}

const QStringList& CompanyRules::printFormats() {
  static const QStringList f = {QStringLiteral("八行"),
                                QStringLiteral("N行"),
                                QStringLiteral("八行(不套表)"),
                                QStringLiteral("六行"),
                                QStringLiteral("六行[不套表]"),
                                QStringLiteral("20行不套表"),
                                QStringLiteral("5行"),
                                QStringLiteral("A4"),
                                QStringLiteral("二聯式發票列印機"),
                                QStringLiteral("三聯140X75"),
                                QStringLiteral("二聯式發票機(報表)")};
  return f;
}

CodeList CompanyRules::codeList(db::Database& d, const QString& table) {
  CodeList out;
  const ListDef* def = nullptr;
  for (const ListDef* l : {&kAreas, &kKinds, &kPays})
    if (table == QLatin1String(l->table)) def = l;
  const db::TableDef* t = def ? d.tableDef(table) : nullptr;
  // An unknown name and a missing table both end here; a failed query below likewise gives an
  // empty list.
  if (!t) return out;
  QList<QVariantList> rows;
  if (!d.select(QStringLiteral("SELECT \"%1\", \"%2\" FROM %3 ORDER BY \"%1\"")
                    .arg(QLatin1String(def->code), QLatin1String(def->name), d.qualified(*t)),
                {}, &rows))
    return out;
  for (const QVariantList& r : rows)
    out.append({db::keyText(db::toText(r.value(0))), db::toText(r.value(1)).trimmed()});
  return out;
}

QString CompanyRules::nameOf(const CodeList& list, const QString& code) {
  const QString c = db::keyText(code);
  // Without this an empty code would match a row whose code is empty.
  if (c.isEmpty()) return {};
  for (const auto& [k, n] : list)
    if (k == c) return n;
  return {};
}

}  // namespace sp::invoice
