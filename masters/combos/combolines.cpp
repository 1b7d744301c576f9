/*
 * Reads a code's bitem rows on first request and answers later requests from a hash keyed by the
 * right-trimmed code.
 */
#include "masters/combos/combolines.h"

#include <QHash>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

using combo::blank;
using combo::rowOf;

struct ComboLines::Cache {
  QHash<QString, QList<BomRow>> lines;
};

ComboLines::ComboLines(db::Database& db) : db_(db), cache_(std::make_unique<Cache>()) {}
// Defined after Cache is complete, since unique_ptr cannot delete an incomplete type.
ComboLines::~ComboLines() = default;

const QList<BomRow>* ComboLines::of(const QString& prodno, QString* error) {
  const QString key = text::rtrim(prodno);
  auto it = cache_->lines.find(key);
  if (it != cache_->lines.end()) return &*it;
  QList<BomRow> lines;
  if (!blank(key)) {
    QString err;
    auto rows = db::Cursor::openByKey(db_, QStringLiteral("bitem"), QStringLiteral("prodno"), key, &err);
    // A failed read returns before the insert, so the next call for that code reads again.
    if (!rows) {
      if (error) *error = err;
      return nullptr;
    }
    for (bool more = rows->first(); more; more = rows->next()) lines << rowOf(*rows);
  }
  return &*cache_->lines.insert(key, lines);
}

}  // namespace sp::masters
