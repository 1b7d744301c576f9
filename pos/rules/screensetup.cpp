/*
 * Answers two questions of the ordering screen: which master records are missing when it opens,
 * and how a taste option is captioned. Nothing here stops the screen; the caller gets texts.
 */
#include "pos/rules/screensetup.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "pos/rules/newbill.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

// A table that does not open counts as a missing row.
bool exists(db::Database& db, const char* table, const char* key, const QString& value) {
  QString err;
  auto c = db::Cursor::openByKey(db, QLatin1String(table), QLatin1String(key), value, &err);
  return c && c->first();
}

}  // namespace

// A blank salesperson or till is passed over without a warning.
QStringList openingWarnings(db::Database& db, const TillSession& session) {
  QStringList out;
  const QString sales = NewBill(db).openingSalesperson(session);
  if (!sales.isEmpty() && !exists(db, "sales", "salesno", sales)) out << QString::fromUtf8(kMsgNoSalesperson);
  const QString till = session.tillNo;
  if (!till.isEmpty() && !exists(db, "stock", "stno", till)) out << QString::fromUtf8(kMsgNoMachine);
  // Also a blank or all-zero code is looked for: the discount key needs a goods row.
  if (!exists(db, "goods", "goodno", st::text(st::discgoodno))) out << QString::fromUtf8(kMsgNoDiscountGoods);
  return out;
}

// A price of 5 with no decimals adds a second line "5"; zero adds none.
QString tasteCaption(const QString& caption, const db::Decimal& price, int priceDecimals) {
  if (price.isZero()) return caption;
  return caption + QLatin1Char('\n') + price.toString(priceDecimals).trimmed();
}

}  // namespace sp::pos
