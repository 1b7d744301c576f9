/*
 * Lets the user pick from a list of goods: run() gives the columns from list() to the shared hit
 * list and stores the padded code in the caller's lcGoodno.
 */
#include "sales/dialogs/goods/lookgood2dialog.h"

#include "forms/framework/screens/formset.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"

namespace sp::sales {

forms::HitListDef LookGood2Dialog::list() {
  QList<forms::GridColumn> cols;
  cols << forms::GridColumn(QStringLiteral("貨品代號"), QStringLiteral("goodno"), 20)
       << forms::GridColumn(
              QStringLiteral("貨品名稱/規格"),
              [](const db::Cursor& c) {
                // Both parts are trimmed before joining, so trailing blanks of the name don't use
                // up the 40 columns.
                return QVariant(c.text(QStringLiteral("goodname")).trimmed() + QLatin1Char(' ') +
                                c.text(QStringLiteral("spec")).trimmed());
              },
              40)
       << forms::GridColumn(QStringLiteral("單位"), QStringLiteral("unit"), 4)
       << forms::GridColumn(QStringLiteral("目前庫存"), QStringLiteral("quantity"), 13);
  return {QStringLiteral("lookgood2"), QStringLiteral("貨品資料瀏覽視窗"), cols, false};
}

QVariant LookGood2Dialog::run(const forms::PickRequest& request) {
  QString code = forms::HitList::run(list(), request);
  // No choice becomes 20 blanks, which overwrite lcGoodno as well.
  code = code.trimmed().isEmpty() ? QString(20, QLatin1Char(' ')) : text::big5Pad(code, 20);
  setCallerVariable(request.caller, QStringLiteral("lcGoodno"), code);
  return code;
}

}  // namespace sp::sales
