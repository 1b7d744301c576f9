/*
 * Reads goods in code order one page at a time, each page starting from a remembered position
 * instead of an offset. The constructor turns the criteria into terms and bound values once;
 * fetch() adds the position to copies of them, so the stored ones never grow. The last code and
 * row id read, with the started and end flags, carry the state from one call to the next.
 */
#include "sales/dialogs/goods/goodshitpages.h"
#include "sales/dialogs/goods/getgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "masters/goods/goodssearch.h"
#include "masters/goods/seekgood.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/bompartdialog.h"
#include "sales/dialogs/goods/goodsquery.h"
#include "sales/dialogs/goods/lookgood2dialog.h"
#include "sales/dialogs/goods/newgoods.h"
#include "sales/dialogs/goods/opgoodadd.h"

namespace sp::sales {

using namespace goodsterms;

using db::Database;

// ---- GoodsHitPages

GoodsHitPages::GoodsHitPages(Database& db, const GoodsQueryCriteria& c) : db_(db) {
  // Without a goods table the terms stay empty, and the first fetch() reports the error.
  if (const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"))) baseTerms(db_, *goods, c, &terms_, &binds_);
}

int GoodsHitPages::fetch(db::Cursor& into, int n, QString* error) {
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return -1;
  }
  const QList<db::FieldDef> fields = GoodsQuery::resultFields(db_);
  // The row id leads the select, so field i is found at raw value i + 1. The last two result
  // fields, ctmgno and sgoodno1, aren't selected.
  QStringList select{goodsColumn(QStringLiteral("_rowid"))};
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) select << goodsColumn(fields[i].name);
  QStringList terms = terms_;
  QVariantList binds = binds_;
  const QString code = goodsColumn(QStringLiteral("goodno"));
  const QString order = db_.big5Order(code);
  // The row id settles equal codes: after "A100" with row id 7, the next page may begin with
  // "A100" at row id 8. The comparison must match the ORDER BY, or rows would be skipped or
  // repeated.
  if (started_) {
    // After the last row read, in the order of the code's index (Big5 bytes on PostgreSQL).
    terms << QStringLiteral("(%1, %2) > (%3, ?)")
                 .arg(db_.isSqlite() ? code : order, goodsColumn(QStringLiteral("_rowid")),
                      db_.isSqlite() ? QStringLiteral("?") : db_.big5Order(QStringLiteral("CAST(? AS TEXT)")));
    binds << lastCode_ << lastRowid_;
  }
  QString sql =
      QStringLiteral("SELECT %1 FROM %2 AS \"goods\"").arg(select.join(QStringLiteral(", ")), db_.qualified(*goods));
  if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY %1, %2%3")
             .arg(db_.isSqlite() ? code : order, goodsColumn(QStringLiteral("_rowid")), db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  // 450 hits come as 200, 200 and 50, the short page marking the end; 400 hits need a third, empty
  // read.
  if (rows.size() < n) atEnd_ = true;
  const int keep = into.recno();
  QList<int> target;
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) target << into.columnIndex(fields[i].name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (qsizetype i = 0; i < target.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(fields[i], raw.value(i + 1)));
    lastRowid_ = raw.value(0).toLongLong();
    lastCode_ = raw.value(1).toString();
  }
  // Appending moves the cursor, so the row that was current is restored; a fresh cursor goes to
  // its first row.
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

}  // namespace sp::sales
