#pragma once
// The query of the change-log browser pstlog: the rows of syszqlog of a period, narrowed by
// the function name (anywhere inside it) and by whole values of computer, user, document
// number, operating-system user and kind of action, in one of three orders. Only reads the
// log; every typed text reaches the database as a bound value.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace sp::admin {

// The options of "異  動  別": the seven actions the record bars log, then 全部 (every row).
const QStringList& changeLogActions();
inline constexpr int kChangeLogAllActions = 8;
// The options of "排列方式".
const QStringList& changeLogOrders();

struct ChangeLogCriteria {
  QDate from, to;   // both included; an empty date stands before every other date
  QString sysname;  // found anywhere inside sysname (case-sensitive)
  // Each compared with the whole field, blanks at both ends removed (case-sensitive).
  QString hostid, dbuser, tradeno, osuser;
  int action = kChangeLogAllActions;  // 1..8 of changeLogActions(); any other number counts as 全部
  int order = 1;                      // 1..3 of changeLogOrders()
};

struct ChangeLogResult {
  std::unique_ptr<db::Cursor> rows;  // the log's ten columns, sorted; never null
  bool logMissing = false;           // syszqlog does not exist (the log was never switched on)
  QString error;                     // the query failed (rows is then empty)
  bool ok() const { return error.isEmpty(); }
};

class ChangeLogQuery {
 public:
  explicit ChangeLogQuery(db::Database& db) : db_(db) {}
  // The filter texts are trimmed here.
  ChangeLogResult run(const ChangeLogCriteria& criteria) const;
  // The columns of the result, those of the log in its order.
  static QList<db::FieldDef> columns();

 private:
  db::Database& db_;
};

}  // namespace sp::admin
