/*
 * Decides whether a goods code is stopped on a day, and tidies the buffered list before it is
 * saved. The test reads the first endsales row of the code and passes its dates through stopsOn(),
 * which also treats blank dates. The save step edits rows in the cursor only; writing them is left
 * to the caller.
 */
#include "masters/stoplist/stopsale.h"

#include "frame/procedures/format.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {
// A blank date is earlier than every date.
bool notAfter(const QDate& a, const QDate& b) {
  if (!a.isValid()) return true;
  if (!b.isValid()) return false;
  return a <= b;
}
}  // namespace

bool stopsOn(int gmark, const QDate& besdate, const QDate& eesdate, const QDate& day) {
  return gmark == 0 && notAfter(besdate, day) && notAfter(day, eesdate);
}

StopSale stopsale(db::Database& db, const QString& goodno, const QDate& day) {
  StopSale s;
  // A blank code would otherwise be looked up as a key and could match a blank row.
  if (text::rtrim(goodno).isEmpty()) return s;
  auto rows = db::Cursor::openByKey(db, QStringLiteral("endsales"), QStringLiteral("goodno"), goodno, &s.error);
  // No row and a failed read both leave `stopped` false; only `error` tells them apart.
  if (!rows || !rows->first()) return s;
  s.besdate = rows->date(QStringLiteral("besdate"));
  s.eesdate = rows->date(QStringLiteral("eesdate"));
  s.stopped = stopsOn(static_cast<int>(rows->integer(QStringLiteral("gmark"))), s.besdate, s.eesdate, day);
  if (s.stopped) s.message = stopSaleMessage(s.besdate, s.eesdate);
  return s;
}

QString stopSaleMessage(const QDate& besdate, const QDate& eesdate) {
  return QStringLiteral("S 此商品目前於") + frame::dateText(besdate) + QStringLiteral("~") + frame::dateText(eesdate) +
         QStringLiteral("停賣狀態,請選擇其它商品");
}

void prepareStopListSave(db::Cursor& list, const QDate& today) {
  const int keep = list.position();
  for (bool more = list.first(); more; more = list.next()) {
    list.setValue(QStringLiteral("datadate"), QVariant(today));
    if (list.integer(QStringLiteral("gmark")) == 1) {
      list.setValue(QStringLiteral("besdate"), QVariant(QDate()));
      list.setValue(QStringLiteral("eesdate"), QVariant(QDate()));
    }
  }
  // Removing moves the cursor to the next row, so walk from the top again after each.
  while (list.locate(
      [](const db::Cursor& c) { return text::rtrim(c.text(QStringLiteral("goodno"))).trimmed().isEmpty(); }))
    list.remove();
  // Removals may leave fewer rows than `keep`: from position 5, with 4 rows left, go(3) is tried.
  // An emptied list falls to first().
  if (keep >= 0 && !list.go(qMin(keep, list.count() - 1))) list.first();
}

QString stopListFileName(const QDate& day, frame::DateMode mode) {
  const int year = frame::dateYear(day, mode);
  // The double modulo keeps a negative year in 0 to 99; 2010 gives "10".
  auto two = [](int v) { return QString::number(((v % 100) + 100) % 100).rightJustified(2, QLatin1Char('0')); };
  return QStringLiteral("ES") + two(year) + two(day.month()) + two(day.day()) + QStringLiteral(".DBF");
}

bool isStopListPath(const QString& path) { return path.contains(QLatin1String("ES"), Qt::CaseSensitive); }

}  // namespace sp::masters
