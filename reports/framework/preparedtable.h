#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>
#include "reports/framework/selection.h"

#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/expression.h"

namespace sp::reports {

// The prepared table of one run: the rows of its statements in the order they give them, kept
// packed in memory (db::PackedRows) and read back whole as a cursor of its own. A relation reads
// the rows of the codes named, handed to its one statement as a bound list.
class PreparedTable {
 public:
  explicit PreparedTable(db::Database& db);
  ~PreparedTable();
  PreparedTable(const PreparedTable&) = delete;
  PreparedTable& operator=(const PreparedTable&) = delete;

  const QString& name() const { return name_; }
  const QString& error() const { return error_; }
  const QList<db::FieldDef>& fields() const { return fields_; }

  bool create(const QList<db::FieldDef>& fields);
  // Adds the rows of `select` (its columns by position, typed by the table's fields).
  bool fill(const QString& select, const QVariantList& binds);
  // Every row in the order added, as a cursor of its own (alias: the table's name).
  std::unique_ptr<db::Cursor> read();
  // The rows of a registry table whose key is named by the prepared rows (for a relation). With
  // `only`, the columns named there (lower case) and the key: the rest are never read.
  std::unique_ptr<db::Cursor> related(const QString& table, const QString& key, const QString& preparedKey,
                                      const QSet<QString>& only = {});
  void drop();

 private:
  db::Database& db_;
  QString name_;
  QString error_;
  QList<db::FieldDef> fields_;
  std::shared_ptr<db::PackedRows> rows_;
};

}  // namespace sp::reports
