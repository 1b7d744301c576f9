#pragma once
// The number boxes and number columns of a window that show a field's own decimals: every
// text box bound to a numeric field and every grid column over one that takes no decimals
// of its own (no kind, no picture). Each as "object field(decimals)".
#include <QAbstractItemView>
#include <QStringList>
#include <QWidget>

#include "forms/framework/cursormodel.h"
#include "forms/framework/inputs.h"
#include "support/fitcheck.h"

namespace sp::test {

inline QStringList ownDecimalNumbers(QWidget* window) {
  QStringList out;
  for (auto* b : window->findChildren<forms::TextBox*>()) {
    const db::FieldDef* t = b->fieldType();
    if (!t || t->type != db::FieldType::Numeric || b->acceptedDecimals() >= 0) continue;
    out << QStringLiteral("%1 %2(%3)").arg(describe(b), b->binding().field()).arg(t->decimals);
  }
  for (auto* v : window->findChildren<QAbstractItemView*>()) {
    auto* m = qobject_cast<forms::CursorModel*>(v->model());
    if (!m) continue;
    for (int c = 0; c < m->columnCount(); ++c) {
      const forms::GridColumn& gc = m->columns()[c];
      const db::FieldDef* t = m->fieldType(c);
      if (!t || t->type != db::FieldType::Numeric || gc.number != forms::GridNumber::Auto || !gc.picture.isEmpty())
        continue;
      if (m->shownDecimals(c) == 0) continue;  // line numbers
      out << QStringLiteral("%1 [%2] %3(%4)").arg(describe(v), gc.header, gc.field).arg(t->decimals);
    }
  }
  return out;
}

}  // namespace sp::test
