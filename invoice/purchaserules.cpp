/*
 * Checks a purchased invoice-number record, converts its month texts and finds its serial and
 * company name. parsePurchaseMonth() is the one reader of month texts, used by both
 * checkPurchase() and defaultEndMonth(), so these two agree on what a month is. The functions keep
 * no state of their own; the database or workspace comes from the caller. Refusals are returned as
 * message texts, with an empty string for a pass.
 */
#include "invoice/purchaserules.h"

#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::invoice {

namespace st = frame::setting;

namespace {

// Compares with '0' to '9' because QChar::isDigit() would also accept digits of other scripts,
// such as full-width ones.
bool eightDigits(const QString& s) {
  if (s.size() != 8) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The row's message, empty when it passes.
QString checkRange(const PurchaseRange& r) {
  if (r.track.trimmed().isEmpty()) return QString::fromUtf8(kMsgTrackMissing);
  const QString first = r.first.trimmed(), end = r.end.trimmed(), current = r.current.trimmed();
  if (!eightDigits(first) || !eightDigits(end)) return QString::fromUtf8(kMsgNumberNotEightDigits);
  if (current.isEmpty()) return {};
  if (!eightDigits(current)) return QString::fromUtf8(kMsgCurrentOutOfRange);
  // The counter holds the last number issued: first - 1 before the first take.
  const qlonglong n = current.toLongLong(), lo = first.toLongLong() - 1, hi = end.toLongLong();
  // For the range 10000001 to 10000050 the current number may be 10000000 (none issued yet) up to
  // 10000050 (all issued); 10000051 is refused.
  if (n < lo || n > hi) return QString::fromUtf8(kMsgCurrentOutOfRange);
  return {};
}

}  // namespace

// The last two characters are the month and the rest is the year: "11305" gives 113 and 5, while
// "1113" gives 11 and 13 and is refused. The outputs are written only on success, and either
// pointer may be null.
bool parsePurchaseMonth(const QString& text, int* year, int* month) {
  const QString s = text.trimmed();
  if (s.size() < 3) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  // toInt() gives 0 for a number too large for int, so an overlong year falls to the y < 1 test
  // below.
  const int y = s.left(s.size() - 2).toInt(), m = s.right(2).toInt();
  if (y < 1 || m < 1 || m > 12) return false;
  if (year) *year = y;
  if (month) *month = m;
  return true;
}

QString purchaseMonthText(const QDate& date) {
  if (!date.isValid()) return {};
  // The zero before a one-digit month is needed for reading back: March 2024 is "11303", whereas
  // "1133" would be parsed as year 11, month 33.
  return QString::number(date.year() - 1911) + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

QString purchaseMonthHint(const QDate& today) {
  // The first month of today's two-month period: the month a per-period filer starts with.
  const QDate d = today.isValid() ? today : QDate::currentDate();
  // An even month steps back by one and an odd one stays: for 2024-08-20 the hint shows 113年7月 and
  // 11307. The step never crosses a year, since January is odd.
  const QDate first(d.year(), d.month() % 2 == 0 ? d.month() - 1 : d.month(), 1);
  return QStringLiteral("(例如：%1年%2月，請輸入 %3)")
      .arg(first.year() - 1911)
      .arg(first.month())
      .arg(purchaseMonthText(first));
}

QString checkPurchase(const PurchaseInput& in) {
  // Compared as the stored texts, so that both blank rows pass as before.
  if (in.triplicate.end < in.triplicate.first || (!in.merged && in.duplicate.end < in.duplicate.first))
    return QString::fromUtf8(kMsgEndBelowFirst);
  QString m = checkRange(in.triplicate);
  // The duplicate row is examined only when the triplicate row passed, so the user gets one
  // message at a time.
  if (m.isEmpty() && !in.merged) m = checkRange(in.duplicate);
  if (!m.isEmpty()) return m;
  int y1 = 0, m1 = 0, y2 = 0, m2 = 0;
  // The end month is the first month or the one after it, within one year: 11303 to 11304 passes,
  // 11312 to 11401 does not. A per-period filer must also start in an odd month, so 11302 to 11303
  // is refused for it but passes for others.
  if (!parsePurchaseMonth(in.firstMonth, &y1, &m1) || !parsePurchaseMonth(in.endMonth, &y2, &m2) || y1 != y2 ||
      (m2 != m1 && m2 != m1 + 1) || (in.perPeriod && m1 % 2 == 0))
    return QString::fromUtf8(kMsgMonthsWrong);
  return {};
}

QString defaultEndMonth(const QString& firstMonth, bool perPeriod) {
  int y = 0, m = 0;
  if (!parsePurchaseMonth(firstMonth, &y, &m)) return {};
  if (perPeriod) {
    if (m == 12) return {};
    ++m;
  }
  return QString::number(y) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
}

bool purchaseSerialCounted() { return st::purchaseSerial() == st::PurchaseSerial::Counted; }

frame::CounterResult purchaseSerial(frame::CounterMode mode, db::Database* db) {
  frame::CounterOptions o;
  o.db = db;
  o.pastStored = frame::StoredNumbers{QStringLiteral("recpseq"), QStringLiteral("tradeno")};
  return frame::takeOneRow(QStringLiteral("seqno"), QStringLiteral("recpseqno"), st::stored(st::recpsethead), 5, mode,
                           o);
}

// On failure *stored is left untouched, so test the return value before reading it. stored must
// not be null; error may be.
bool purchaseSerialStored(db::Database& db, const QString& serial, bool* stored, QString* error) {
  const db::TableDef* t = db.tableDef(QStringLiteral("recpseq"));
  if (!t) {
    if (error) *error = QStringLiteral("no table recpseq");
    return false;
  }
  QList<QVariantList> rows;
  if (!db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3")
                     .arg(db.qualified(*t), db::Database::quote(QStringLiteral("tradeno")), db.limit(1)),
                 {text::rtrim(serial)}, &rows)) {
    if (error) *error = db.lastError();
    return false;
  }
  *stored = !rows.isEmpty();
  return true;
}

QString getnotna(frame::Workspace& ws, const QString& code, const QString& table, const QString& keyField,
                 const QString& nameField) {
  if (code.trimmed().isEmpty()) return {};
  const QString before = ws.selectedAlias();
  db::Cursor* c = ws.cursor(table);
  // This answer also stands when the workspace has no cursor for the table, so the caller cannot
  // tell that from a missing row.
  QString answer = QStringLiteral("1");
  if (c) {
    ws.select(table);
    const QString want = db::keyText(code);
    // A seek works only when the cursor is ordered by exactly the key field; under another order
    // the rows are searched one by one. Either way the cursor moves, and its former row is not
    // restored.
    const bool found = c->order() == QStringList{keyField}
                           ? c->seek({want})
                           : c->locate([&](const db::Cursor& r) { return text::rtrim(r.text(keyField)) == want; });
    if (found) answer = c->text(nameField);
  }
  // With no alias selected before, there is nothing to go back to and the looked-up table stays
  // selected.
  if (!before.isEmpty()) ws.select(before);
  return answer;
}

}  // namespace sp::invoice
