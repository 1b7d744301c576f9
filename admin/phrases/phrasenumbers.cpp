/*
 * Hands out phrase numbers from the counter in the group's current row. All numbering goes through
 * take(), which raises the counter as it gives the number, and the changes stay in the two cursors
 * for the caller to save.
 */
#include "admin/phrases/phrasenumbers.h"

#include <algorithm>

#include "platform/db/cursor.h"

namespace sp::admin {

namespace {
const QString kImaxno = QStringLiteral("imaxno");
const QString kPkno = QStringLiteral("pkno");
}  // namespace

int PhraseNumbers::take(db::Cursor& group) {
  // A negative counter is treated as 0, so the first number is 1.
  const int next = static_cast<int>(std::max<qlonglong>(group.integer(kImaxno), 0)) + 1;
  group.setValue(kImaxno, next);
  return next;
}

bool PhraseNumbers::numberCurrent(db::Cursor& group, db::Cursor& phrases) {
  if (group.eof() || phrases.eof() || phrases.integer(kPkno) != 0) return false;
  phrases.setValue(kPkno, take(group));
  return true;
}

void PhraseNumbers::renumberCurrent(db::Cursor& group, db::Cursor& phrases) {
  if (group.eof() || phrases.eof()) return;
  phrases.setValue(kPkno, take(group));
}

int PhraseNumbers::numberRest(db::Cursor& group, db::Cursor& phrases) {
  if (group.eof()) return 0;
  // The walk moves the phrase cursor, so its record is remembered and made current again.
  const int keep = phrases.recno();
  int n = 0;
  for (bool ok = phrases.first(); ok; ok = phrases.next())
    if (numberCurrent(group, phrases)) ++n;
  if (keep == 0 || !phrases.goRecno(keep)) phrases.first();
  return n;
}

}  // namespace sp::admin
