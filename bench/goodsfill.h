#pragma once
// The goods of the goods benches: n goods with Chinese names as a tea shop keeps them, written a
// hundred rows a statement with the indexes made after them (bulkLoad), so that a million are in
// place in reasonable time on either backend, and the server's tables left as its autovacuum keeps
// them (statistics, visibility map).
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <functional>

#include "bench/benchprogram.h"
#include "bench/bulkload.h"
#include "platform/db/database.h"

namespace sp::bench {

// Goods code i, seven digits.
inline QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')); }

// Rows of `columns` into ST's `table`, `row(i)` giving row i; false at the first failure.
inline bool fillRows(db::Database& db, const QString& table, const QStringList& columns, int n,
                     const std::function<QVariantList(int)>& row) {
  constexpr int kBatch = 100;
  QStringList cols;
  for (const QString& c : columns) cols << db::Database::quote(c);
  const QString tuple =
      QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
  const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                           .arg(db.qualified(QStringLiteral("ST"), table), cols.join(QStringLiteral(", ")));
  db.begin();
  for (int start = 0; start < n; start += kBatch) {
    const int count = std::min(kBatch, n - start);
    QVariantList binds;
    for (int i = start; i < start + count; ++i) binds << row(i);
    if (!db.exec(head + QStringList(count, tuple).join(QStringLiteral(", ")), binds)) {
      qWarning("bench: %s", qPrintable(db.lastError()));
      db.rollback();
      return false;
    }
  }
  db.commit();
  return true;
}

// n goods: code, name, spec, unit, main supplier (300 of them) and every twentieth stopped.
inline bool fillGoods(db::Database& db, int n) {
  QRandomGenerator rng(7);
  const bool ok = bulkLoad(db, QStringLiteral("goods"), [&] {
    return fillRows(db, QStringLiteral("goods"), {"goodno", "goodname", "spec", "unit", "supno", "stopmark"}, n,
                    [&](int i) {
                      return QVariantList{goodsCode(i),
                                          benchGoodsName(rng, i),
                                          QStringLiteral("規格%1").arg(i % 50),
                                          QStringLiteral("個"),
                                          QStringLiteral("S%1").arg(i % 300, 3, 10, QLatin1Char('0')),
                                          i % 20 == 0 ? 1 : 0};
                    });
  });
  if (ok && !db.isSqlite())
    db.exec(QStringLiteral("VACUUM ANALYZE %1").arg(db.qualified(QStringLiteral("ST"), QStringLiteral("goods"))));
  return ok;
}

}  // namespace sp::bench
