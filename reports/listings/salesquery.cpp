/*
 * Supplies the shared parts of the sales query reports: column lookups, a condition on the
 * customer's category and the contents of drop-down lists, and registers both screens.
 */
#include "reports/listings/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/controls/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/framework/selection.h"
#include "reports/listings/goodsdetailscreen.h"
#include "reports/listings/salesqueryscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesquery;

namespace salesquery {

QString q(const QString& name) { return Database::quote(name); }

QString q(const char* name) { return Database::quote(QLatin1String(name)); }

// Null for an unknown table or field, so a caller that dereferences the result relies on the
// column being defined.
const db::FieldDef* fieldOf(Database& db, const char* table, const char* field) {
  const db::TableDef* t = db.tableDef(QLatin1String(table));
  return t ? t->field(QLatin1String(field)) : nullptr;
}

void categoryTerm(Database& db, Selection& w, const QString& ctmnoExpr, const QString& category) {
  // Only a truly empty category means no condition; the caller trims first, or blanks would be
  // matched as a category.
  if (category.isEmpty()) return;
  // The subquery runs for the customer of each row and yields one category at most. COALESCE makes
  // a customer who is not on file an empty string, which equals no category given here.
  w.equals(QStringLiteral("COALESCE((SELECT c.%1 FROM %2 c WHERE c.%3 = %4 ORDER BY c.\"_rowid\"%5), '')")
               .arg(q("ctmkname"), db.qualified(QStringLiteral("ST"), QStringLiteral("ctm")), q("ctmno"), ctmnoExpr,
                    db.limit(1)),
           category);
}

QStringList listItems(Database& db, const char* table, const char* column, const char* order) {
  QStringList items{QString()};
  QList<QVariantList> rows;
  // The order column is not grouped, so its lowest value stands for the group.
  const QString by = order ? QStringLiteral("MIN(t.%1), ").arg(q(order)) : QString();
  const QString sql = QStringLiteral("SELECT t.%1 FROM %2 t GROUP BY t.%1 ORDER BY %3MIN(t.\"_rowid\")")
                          .arg(q(column), db.qualified(QStringLiteral("ST"), QLatin1String(table)), by);
  // A failed query is logged and leaves a list with just the blank entry, which still works as a
  // choice.
  if (!db.select(sql, {}, &rows)) {
    qWarning("%s: %s", table, qPrintable(db.lastError()));
    return items;
  }
  for (const QVariantList& r : rows) {
    const QString v = text::rtrim(r.value(0).toString());
    // Grouping works on the stored text, so values that differ only in trailing blanks arrive as
    // separate rows; the test after trimming merges them. Stored "A", "A  " and a blank give the
    // list "", "A".
    if (!v.trimmed().isEmpty() && !items.contains(v)) items << v;
  }
  return items;
}

ComboBox* comboBox(FormSet* form, const char* name) {
  auto* combo = new ComboBox({}, form);
  combo->setObjectName(QLatin1String(name));
  combo->setMinimumWidth(form->fontMetrics().averageCharWidth() * 24);
  return combo;
}

}  // namespace salesquery

void registerSalesQueryReports() {
  registerReportScreen<SalesQueryScreen>(QLatin1String(SalesQueryScreen::kName));
  registerReportScreen<GoodsDetailScreen>(QLatin1String(GoodsDetailScreen::kName));
}

}  // namespace sp::reports
