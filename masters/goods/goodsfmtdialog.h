#pragma once
// goodsfmt, "貨品資料查詢選擇": the goods code itself, or criteria (name, spec, supplier, maker's
// item number, barcode, category, the shown custom fields C1 .. C15) searched over goods; one
// hit is the answer, several open lookgood. The answer is the caller's cGoodno.
#include <QString>
#include <functional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/goodssearch.h"

namespace sp::masters {

// The terms as SQL over goods, every typed value bound: name and spec as typed patterns ("%" and
// "_" the only wildcards, case-sensitive), the equalities, the custom fields' prefixes.
QString goodsConditionSql(const db::Database& db, const QList<GoodsCondition>& conditions, QVariantList* binds);

struct GoodsSearchResult {
  QString goodno;   // what cGoodno gets
  QString message;  // "W查無此資料" when nothing matched
  int hits = 0;     // the hits of the first page read (0, 1, or more); -1 when the search could not run
};
// The goods meeting every term, whole rows in code order, read a page at a time into a cursor of
// the workspace: the code of the only hit, or openList over the cursor (then selected) when there
// are several, which reads on as its grid scrolls; the cursor is closed whatever way it ends.
GoodsSearchResult searchGoods(frame::Workspace& ws, const QList<GoodsCondition>& conditions,
                              const std::function<QString()>& openList);

}  // namespace sp::masters
