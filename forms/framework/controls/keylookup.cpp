/*
 * Answers two separate questions for a key field: whether a code names a row of its table, and
 * whether the field may then be left. lookupKey reads an open cursor, which it may move, or runs a
 * query; keyVerdict is a plain rule on flags without side effects.
 */
#include "forms/framework/controls/keylookup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

bool lookupKey(frame::Workspace& ws, const KeyLookup& lk, const QString& value, KeyMatch match, bool indexSearch) {
  db::Database& d = ws.db();
  const db::TableDef* t = d.tableDef(lk.showSelect.trimmed());
  const db::FieldDef* key = t ? t->field(lk.showKey.trimmed()) : nullptr;
  // An unknown table or field counts as not found, so keyVerdict then refuses the code unless
  // exitCond is set or a main key is being added.
  if (!key) {
    qWarning("key lookup: no field %s.%s", qPrintable(lk.showSelect), qPrintable(lk.showKey));
    return false;
  }
  const QString v = text::rtrim(db::normalize(*key, value).toString());
  if (indexSearch) {
    // This branch compares whole keys and does not look at match. When the table is not open, or
    // its cursor lacks the key column, the query below answers instead.
    if (db::Cursor* c = ws.cursor(lk.showSelect); c && c->columnIndex(key->name) >= 0) {
      const int col = c->columnIndex(key->name);
      const int keep = c->recno();
      const bool editing = c->state() != db::RowState::Unchanged;
      const bool found =
          c->locate([&](const db::Cursor& cur) { return db::compareValues(*key, cur.value(col), v) == 0; });
      // A row being edited stays current: the screen's controls write into it.
      if (!found || editing) {
        // locate has moved the cursor, so the noted row is made current again; 0 means there was
        // none to go back to.
        if (keep == 0 || !c->goRecno(keep)) c->go(-1);
      }
      return found;
    }
  }
  const QString k = db::Database::quote(key->name);
  QString where;
  QVariantList binds;
  if (match == KeyMatch::Prefix) {
    where = d.startsWith(k, QStringLiteral("?"));
    binds = {v, v};  // the value appears twice in the test
  } else {
    where = k + QStringLiteral(" = ?");
    binds = {v};
  }
  const QVariant one =
      d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2%3").arg(d.qualified(*t), where, d.limit(1)), binds);
  return one.isValid() && !one.isNull();
}

KeyVerdict keyVerdict(EditState state, bool blank, bool mainKey, bool found, bool exitCond) {
  if (state == EditState::Cancel || blank) return KeyVerdict::Accept;
  const bool adding = state == EditState::Add;
  // While adding, a main key on file gives AlreadyExists and a missing one Accept, even with
  // exitCond false; while editing, the same two lookups give Accept and NotInTable.
  if (found) return mainKey && adding ? KeyVerdict::AlreadyExists : KeyVerdict::Accept;
  if (mainKey && adding) return KeyVerdict::Accept;
  return exitCond ? KeyVerdict::Accept : KeyVerdict::NotInTable;
}

// ---- KeyBox

}  // namespace sp::forms
