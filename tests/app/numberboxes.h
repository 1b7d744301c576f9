#pragma once
// The number boxes and number columns of a window over a field whose decimals a setting gives
// (a quantity, a price or cost, an amount, a combo quantity) that show the field's own
// decimals instead: every bound text box and every grid column over such a field that takes
// no kind and no picture. Each as "object field(decimals)".
#include <QAbstractItemView>
#include <QHeaderView>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/search/cursormodel.h"
#include "support/fitcheck.h"

namespace sp::test {

inline bool settingGoverned(const QString& field) {
  static const QSet<QString> plain = {
      // quantities
      "quantity", "scqty", "safeqty", "tradeqty", "stdqty", "totqty", "maxqty",
      // prices and costs
      "listprice", "cost", "scost", "limitprice", "saleprice", "unitcost", "tcost", "inprice",
      // amounts
      "amount", "tax", "tamount", "gamount", "totpay", "cashpay", "chkpay", "preamt", "ttpay", "checkpay", "fprepay",
      "comamt", "tdis", "tpay", "addpoint", "addcash",
      // combo quantities
      "bomqty", "mbomqty"};
  if (plain.contains(field)) return true;
  // The dealer and package prices, numbered.
  for (const char* stem : {"listprice", "gprice"})
    if (field.startsWith(QLatin1String(stem)) && field.mid(int(qstrlen(stem))).toInt() > 0) return true;
  return false;
}

inline QStringList ownDecimalNumbers(QWidget* window) {
  QStringList out;
  for (auto* b : window->findChildren<forms::TextBox*>()) {
    const db::FieldDef* t = b->fieldType();
    if (!t || t->type != db::FieldType::Numeric || b->acceptedDecimals() >= 0) continue;
    if (!settingGoverned(b->binding().field())) continue;
    out << QStringLiteral("%1 %2(%3)").arg(describe(b), b->binding().field()).arg(t->decimals);
  }
  for (auto* v : window->findChildren<QAbstractItemView*>()) {
    auto* m = qobject_cast<forms::CursorModel*>(v->model());
    if (!m || qobject_cast<QHeaderView*>(v)) continue;
    for (int c = 0; c < m->columnCount(); ++c) {
      const forms::GridColumn& gc = m->columns()[c];
      const db::FieldDef* t = m->fieldType(c);
      if (!t || t->type != db::FieldType::Numeric || gc.number != forms::GridNumber::Auto || !gc.picture.isEmpty())
        continue;
      if (!settingGoverned(gc.field)) continue;
      out << QStringLiteral("%1 [%2] %3(%4)").arg(describe(v), gc.header, gc.field).arg(t->decimals);
    }
  }
  return out;
}

}  // namespace sp::test
