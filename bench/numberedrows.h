#pragma once
// Rows made by SQL from a sequence of numbers, a million in one statement: the sequence
// 0 .. count - 1 as the 64-bit integer `i`, on either backend.
#include <QString>

#include "platform/db/database.h"

namespace sp::bench {

// INSERT INTO `table` (`columns`) SELECT `values` (expressions over i) for each number.
inline QString insertNumbered(const db::Database& db, const QString& table, const QString& columns,
                              const QString& values, qint64 count) {
  if (db.isSqlite())
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
               "INSERT INTO %2 (%3) SELECT %4 FROM n")
        .arg(count)
        .arg(table, columns, values);
  return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(CAST(0 AS BIGINT), %4) AS n(i)")
      .arg(table, columns, values)
      .arg(count - 1);
}

// `head` and the number of the expression in `digits` digits, zero-padded ("C0000042").
inline QString numberedCode(const db::Database& db, const char* head, const QString& number, int digits = 7) {
  return db.isSqlite()
             ? QStringLiteral("'%1' || substr('%2' || (%3), -%4)")
                   .arg(QLatin1String(head), QString(digits, QLatin1Char('0')), number)
                   .arg(digits)
             : QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), %3, '0')").arg(QLatin1String(head), number).arg(digits);
}

}  // namespace sp::bench
