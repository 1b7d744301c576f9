/*
 * Collects the rows of a report's statements in memory and hands them out as cursors. create
 * starts an empty store, fill appends the rows of a select to it, and read wraps that same store
 * in a cursor without copying it. related takes its codes from the stored rows, so it has to
 * follow the fills whose codes it should cover. A statement that fails leaves the database's text
 * in error_.
 */
#include "reports/framework/preparedtable.h"

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace sp::reports {

namespace setting = frame::setting;

// ---- PreparedTable

PreparedTable::PreparedTable(db::Database& db) : db_(db) {
  name_ = QStringLiteral("_rp") + frame::tempfile(QStringLiteral("C")).toLower();
  registerAmountFunction(db_);
}

PreparedTable::~PreparedTable() { drop(); }

bool PreparedTable::create(const QList<db::FieldDef>& fields) {
  fields_ = fields;
  rows_ = std::make_shared<db::PackedRows>(fields);
  return true;
}

bool PreparedTable::fill(const QString& select, const QVariantList& binds) {
  // A use count above 1 means a cursor from read still holds the store, so the new rows go into a
  // copy.
  if (!rows_) create(fields_);
  // Rows already handed out stay as they were read.
  if (rows_.use_count() > 1) rows_ = std::make_shared<db::PackedRows>(*rows_);
  if (db_.selectEach(select, binds, [this](const db::StoredRow& r) {
        rows_->add(r);
        return true;
      }))
    return true;
  error_ = db_.lastError();
  return false;
}

std::unique_ptr<db::Cursor> PreparedTable::read() {
  if (!rows_) create(fields_);
  auto c = db::Cursor::overPacked(rows_);
  c->setAlias(name_);
  return c;
}

std::unique_ptr<db::Cursor> PreparedTable::related(const QString& table, const QString& key, const QString& preparedKey,
                                                   const QSet<QString>& only) {
  const db::TableDef* def = db_.tableDef(table);
  int keyColumn = -1;
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(preparedKey, Qt::CaseInsensitive) == 0) keyColumn = i;
  if (!def || keyColumn < 0) {
    error_ = (def ? preparedKey : table) + QStringLiteral(": no such table or column");
    return nullptr;
  }
  QStringList cols;
  QList<db::FieldDef> fields;
  for (const db::FieldDef& f : def->fields) {
    // The key column stays in whatever `only` says, because the relation is matched on it.
    if (!only.isEmpty() && f.name.compare(key, Qt::CaseInsensitive) != 0 && !only.contains(f.name.toLower())) continue;
    cols << QStringLiteral("r.") + db::Database::quote(f.name);
    fields << f;
  }
  // The codes the rows name, each once.
  QStringList codes;
  QSet<QString> seen;
  // After drop there is no store: the list stays empty and the result is a cursor without rows,
  // not an error.
  for (int r = 0; r < (rows_ ? rows_->rowCount() : 0); ++r) {
    const QString code = rows_->value(r, keyColumn).toString();
    // A repeated code would join its registry row again: A1, A1, B2 must go out as A1, B2.
    if (!seen.contains(code)) seen.insert(code), codes << code;
  }
  // From the codes into the table by its key: the table is never read whole for a few codes.
  auto read = [&](const QString& sql, const QVariantList& binds) -> std::unique_ptr<db::Cursor> {
    auto rows = std::make_shared<db::PackedRows>(fields);
    if (!db_.selectEach(sql, binds, [&rows](const db::StoredRow& r) {
          rows->add(r);
          return true;
        })) {
      error_ = db_.lastError();
      return nullptr;
    }
    auto c = db::Cursor::overPacked(std::move(rows));
    c->setAlias(table);
    return c;
  };
  // The codes handed over as one bound JSON array: no statement text made of them, no table made
  // for them.
  QJsonArray list;
  for (const QString& c : codes) list.append(c.isNull() ? QStringLiteral("") : c);
  // Both forms name the source s with a column value, so one statement text serves both engines.
  const QString from = db_.isSqlite() ? QStringLiteral("json_each(?) s")
                                      : QStringLiteral("json_array_elements_text(CAST(? AS json)) s(value)");
  // SQLite keeps the left side of a CROSS JOIN as the outer loop, so the few codes drive the
  // look-up in r.
  return read(QStringLiteral("SELECT %1 FROM %2 CROSS JOIN %3 r WHERE r.%4 = s.value ORDER BY r.\"_rowid\"")
                  .arg(cols.join(QStringLiteral(", ")), from, db_.qualified(*def), db::Database::quote(key)),
              {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

// Cursors already handed out keep their own share of the rows and stay readable.
void PreparedTable::drop() { rows_.reset(); }

}  // namespace sp::reports
