/*
 * Prepares the working table for adding goods in bulk to a sales document and opens the picker
 * over it. The table is created from field definitions turned into text, and its alias is what the
 * opener, the picker and the returned value share. An empty alias means that there was no opener
 * or that the table could not be created.
 */
#include "sales/dialogs/goods/opgoodadd.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"

namespace sp::sales {

using db::Database;

QList<db::FieldDef> salesBulkWorkFields(const Database& db) {
  return masters::bulkWorkFields(db) << db::N(QStringLiteral("pkno"), 5, 0);
}

QString openSalesBulkGoods(forms::FormSet* opener) {
  if (!opener) return {};
  const QString file = frame::tempfile(QStringLiteral("F"));
  QStringList defs;
  for (const db::FieldDef& f : salesBulkWorkFields(opener->database()))
    defs << f.name + QLatin1Char(' ') + f.typeText() + (f.nullable ? QStringLiteral(" null") : QString());
  QString err;
  if (!frame::createdbf(file, defs, opener->ws(), &err)) {
    qWarning("opgoodadd: %s", qPrintable(err));
    return {};
  }
  const QString alias = frame::tableStem(file);
  // The alias is put into the opener's variable before the picker opens, as the picker's loads
  // append to the table named there.
  setCallerVariable(opener, QStringLiteral("cOldaliasy"), alias);
  forms::openPicker(QStringLiteral("opgoodadd"), forms::PickRequest{opener, alias, 5, 20, {file}});
  opener->select(alias);
  return alias;
}

}  // namespace sp::sales
