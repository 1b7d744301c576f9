/*
 * Turns the browser's criteria into one SELECT over the change log and returns its cursor, or an
 * empty in-memory one with the same columns when the table is missing or the query fails.
 * Conditions and bound values grow side by side, so a step that adds a "?" must append its value
 * in the same order. The option lists and run() share one numbering: an option's number is its
 * list position plus one.
 */
#include "admin/changelogquery.h"

#include "frame/data/changelog.h"
#include "platform/db/values.h"

namespace sp::admin {

const QStringList& changeLogActions() {
  // These texts are also compared with cmdname, so rewording one stops its rows from being found.
  static const QStringList a{QStringLiteral("新增"), QStringLiteral("查詢"), QStringLiteral("修改"),
                             QStringLiteral("刪除"), QStringLiteral("存檔"), QStringLiteral("列印"),
                             QStringLiteral("調整"), QStringLiteral("全部")};
  return a;
}

const QStringList& changeLogOrders() {
  static const QStringList o{QStringLiteral("依日期+時間"), QStringLiteral("依電腦名稱+日期+時間"),
                             QStringLiteral("依使用者+日期+時間")};
  return o;
}

QList<db::FieldDef> ChangeLogQuery::columns() { return frame::zqlogTableDef()->fields; }

ChangeLogResult ChangeLogQuery::run(const ChangeLogCriteria& c) const {
  ChangeLogResult r;
  const db::TableDef def = *frame::zqlogTableDef();
  auto empty = [&] { return db::Cursor::inMemory(def.fields); };
  if (!db_.tableExists(def.database, def.name)) {
    // Not reported as an error: ok() stays true here, so a caller has to look at logMissing as
    // well.
    r.logMissing = true;
    r.rows = empty();
    return r;
  }
  auto q = [](const char* name) { return db::Database::quote(QLatin1String(name)); };
  const db::FieldDef& dateField = def.fields.first();

  QStringList cols;
  for (const db::FieldDef& f : def.fields) cols << db::Database::quote(f.name);
  // Dates are stored as yyyy-MM-dd (the empty date as ""), so text comparison is date order.
  QStringList where{q("datadate") + QStringLiteral(" >= ?"), q("datadate") + QStringLiteral(" <= ?")};
  // An empty "from" leaves the start open; an empty "to" keeps only rows whose date is empty.
  QVariantList binds{db::toStorage(dateField, c.from), db::toStorage(dateField, c.to)};

  const QString sysname = c.sysname.trimmed();
  if (!sysname.isEmpty()) {
    // The engine's own substring test: "%" and "_" are plain characters here.
    where << db_.contains(q("sysname"), QStringLiteral("?"));
    binds << sysname;
  }
  auto whole = [&](const char* field, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return;
    where << QStringLiteral("TRIM(%1) = ?").arg(q(field));
    binds << t;
  };
  whole("hostid", c.hostid);
  whole("dbuser", c.dbuser);
  whole("tradeno", c.tradeno);
  whole("osuser", c.osuser);
  if (c.action >= 1 && c.action < kChangeLogAllActions) {
    where << QStringLiteral("TRIM(%1) = ?").arg(q("cmdname"));
    // Action 3 takes index 2, 修改; 0 or 8 never gets here and adds no condition.
    binds << changeLogActions().at(c.action - 1);
  }

  QStringList order;
  if (c.order == 2) order << db_.big5Order(q("hostid"));
  else if (c.order == 3) order << db_.big5Order(q("dbuser"));
  order << q("datadate") << q("starttime") << q("_rowid");  // stored order breaks ties

  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                          .arg(cols.join(QStringLiteral(", ")), db_.qualified(def), where.join(QStringLiteral(" AND ")),
                               order.join(QStringLiteral(", ")));
  QString err;
  // The select list was built from def.fields, so these definitions match it column by column.
  r.rows = db::Cursor::fromQuery(db_, sql, binds, def.fields, &err);
  if (!r.rows) {
    r.error = err.isEmpty() ? db_.lastError() : err;
    r.rows = empty();
  }
  return r;
}

}  // namespace sp::admin
