/*
 * Carries a held order into a bill and remembers its key, so that the bill's save can delete the
 * order.
 */
#include "schema/heldorderlink.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/held_orders.h"

namespace sp::schema {

using db::Database;

bool HeldOrderLink::recall(Database& db, const QString& key, db::Cursor& header, db::Cursor& lines, QString* error) {
  // Header and lines are read completely before the bill is changed, so a failed read leaves both
  // cursors alone.
  const auto held = readHeldOrder(db, key, error);
  if (!held) return false;
  for (auto it = held->header.cbegin(); it != held->header.cend(); ++it) header.setValue(it.key(), it.value());
  while (lines.first()) lines.remove();
  for (const QVariantMap& line : held->lines) {
    lines.append();
    for (auto it = line.cbegin(); it != line.cend(); ++it)
      if (lines.columnIndex(it.key()) >= 0) lines.setValue(it.key(), it.value());
  }
  lines.first();
  header.setValue(QStringLiteral("imaxno"), held->imaxno);
  key_ = held->key;
  return true;
}

// Leaves key_ in place even on success: if the surrounding save rolls back, the link still stands
// for another try. paid() drops it after the commit.
bool HeldOrderLink::pay(Database& db, QString* error) const {
  return key_.isEmpty() || deleteHeldOrder(db, key_, error);
}

}  // namespace sp::schema
