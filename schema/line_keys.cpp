/*
 * Numbers document lines from the header's imaxno and checks the numbers before a save.
 * assignLineKeys takes each key from nextLineKey, and both checks share one limit and message.
 */
#include "schema/line_keys.h"

#include "platform/db/cursor.h"

namespace sp::schema {

QString lineKeyLimitMessage() {
  return QStringLiteral("S 單據明細序號已達上限%1,不能再新增明細,請另開新單據").arg(kLineKeyLimit - 1);
}

std::optional<int> nextLineKey(int imaxno, QString* message) {
  // A negative imaxno counts as 0, so the first key is 1. From 99998 the next key is 99999; from
  // 99999 it would be 100000 and is refused.
  const int next = std::max(imaxno, 0) + 1;
  if (next >= kLineKeyLimit) {
    if (message) *message = lineKeyLimitMessage();
    return std::nullopt;
  }
  return next;
}

bool assignLineKeys(db::Cursor& header, db::Cursor& lines, QString* message) {
  const int keep = lines.position();
  int imaxno = static_cast<int>(header.integer(QStringLiteral("imaxno")));
  bool ok = true;
  int row = 0;
  for (bool more = lines.first(); more; more = lines.next()) {
    ++row;
    // Done before keyed lines are skipped, so they get a missing line_no too. row counts every
    // visible line, keyed or not.
    if (lines.num(QStringLiteral("line_no")).isZero()) lines.setValue(QStringLiteral("line_no"), row);
    if (lines.integer(QStringLiteral("pkno")) != 0) continue;
    const auto key = nextLineKey(imaxno, message);
    if (!key) {
      ok = false;
      break;
    }
    imaxno = *key;
    lines.setValue(QStringLiteral("pkno"), imaxno);
    // Raised with each key, not after the loop, so the header still matches the keys given when
    // the loop stops early.
    header.setValue(QStringLiteral("imaxno"), imaxno);
  }
  if (keep >= 0) lines.go(keep);
  return ok;
}

bool checkLineKeys(db::Cursor& lines, QString* message) {
  const int keep = lines.position();
  bool ok = true;
  for (bool more = lines.first(); more && ok; more = lines.next()) {
    const qlonglong key = lines.integer(QStringLiteral("pkno"));
    if (key >= kLineKeyLimit) {
      if (message) *message = lineKeyLimitMessage();
      ok = false;
    } else if (key <= 0) {
      if (message) *message = QStringLiteral("S 明細序號未編定,不能存檔");
      ok = false;
    }
  }
  if (keep >= 0) lines.go(keep);
  return ok;
}

}  // namespace sp::schema
