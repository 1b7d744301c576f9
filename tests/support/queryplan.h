#pragma once
// The plan the engine makes for a statement, one line a step: SQLite's EXPLAIN QUERY PLAN, or
// PostgreSQL's EXPLAIN with the values written into the statement (it explains no parameters).
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/database.h"

namespace sp::test {

inline QString queryPlan(db::Database& d, QString sql, QVariantList binds) {
  if (!d.isSqlite()) {
    for (const QVariant& v : binds) {
      const qsizetype at = sql.indexOf(QLatin1Char('?'));
      if (at < 0) break;
      QString lit = v.toString();
      if (v.typeId() == QMetaType::QString)
        lit = QLatin1Char('\'') + lit.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
      sql.replace(at, 1, lit);
    }
    binds.clear();
  }
  QList<QVariantList> rows;
  if (!d.select((d.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql, binds,
                &rows))
    return QStringLiteral("EXPLAIN failed: ") + d.lastError();
  QStringList lines;
  for (const QVariantList& r : rows) lines << r.value(d.isSqlite() ? 3 : 0).toString();
  return lines.join(QLatin1Char('\n'));
}

// The read of a side table of stray codes: along its own order, nothing sorted, each code looked
// up once more in the customers through their index.
inline void expectStrayCodesRead(const QString& plan, bool pg, const std::string& what) {
  EXPECT_FALSE(plan.contains(pg ? "Sort" : "TEMP B-TREE")) << what;
  EXPECT_TRUE(plan.contains(
      QRegularExpression(pg ? "Index (Only )?Scan using ctm_\\w+ on ctm x" : "SEARCH x USING (COVERING )?INDEX ctm_")))
      << what;
}

}  // namespace sp::test
