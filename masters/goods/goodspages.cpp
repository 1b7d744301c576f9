#include "masters/goods/goodspages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

GoodsPages::GoodsPages(Database& db, const QString& start) : db_(db), start_(text::rtrim(start)) {}

QList<db::FieldDef> GoodsPages::fields(const Database& db) {
  QList<db::FieldDef> out;
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"));
  for (const char* name : {"goodno", "goodname", "spec", "unit", "quantity", "udcname1", "udcname2"})
    if (const db::FieldDef* f = goods ? goods->field(QLatin1String(name)) : nullptr) out << *f;
  return out;
}

int GoodsPages::fetch(db::Cursor& into, int n, QString* error) {
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return -1;
  }
  const QList<db::FieldDef> f = fields(db_);
  QStringList cols{QStringLiteral("\"_rowid\"")};
  for (const db::FieldDef& d : f) cols << Database::quote(d.name);
  const QString code = Database::quote(QStringLiteral("goodno"));
  // Big5 order from the start code: a range of the code's index (on PostgreSQL the goods' index
  // of the codes' Big5 bytes), whatever the codes hold.
  QString where = QStringLiteral("\"stopmark\" = 0 AND ") + db_.fromKey(code, QStringLiteral("?"));
  // Never a null text: a null bound value compares as unknown and lists nothing.
  auto text = [](const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; };
  QVariantList binds{text(started_ ? lastCode_ : start_)};
  if (started_) {
    // From the last row read on, without it and the rows of the same code read before it.
    where += QStringLiteral(" AND NOT (%1 = ? AND \"_rowid\" <= ?)").arg(code);
    binds << text(lastCode_) << lastRowid_;
  }
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, \"_rowid\"%5")
          .arg(cols.join(QStringLiteral(", ")), db_.qualified(*goods), where, db_.big5Order(code), db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  if (rows.size() < n) atEnd_ = true;
  const int keep = into.recno();
  QList<int> target;
  for (const db::FieldDef& d : f) target << into.columnIndex(d.name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (int i = 0; i < f.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(f[i], raw.value(i + 1)));
    lastRowid_ = raw.value(0).toLongLong();
    lastCode_ = text::rtrim(raw.value(1).toString());
  }
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

}  // namespace sp::masters
