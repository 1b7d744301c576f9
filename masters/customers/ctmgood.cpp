/*
 * Apart from one name lookup, works on a buffered list of price lines through a cursor the caller
 * passes in: drops blank lines, stamps the customer code, fills lines from saved ones or from
 * goods codes, and carries a date down. Nothing is kept between calls. The cursor's current line
 * is shared with the caller and gets moved here, so its position from before a call cannot be
 * relied on afterwards.
 */
#include "masters/customers/ctmgood.h"

#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/bulkgoodsselection.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

bool blankGoods(const db::Cursor& c) { return c.text(QStringLiteral("goodno")).trimmed().isEmpty(); }

// Searches again after each removal instead of stepping on, and ends once nothing matches. A
// predicate that is true for every line therefore empties the list.
void removeWhere(db::Cursor& c, const std::function<bool(const db::Cursor&)>& pred) {
  while (c.locate(pred, true)) c.remove();
}

}  // namespace

void prepareSpecialPriceSave(db::Cursor& lines, const QString& ctmno) {
  removeWhere(lines, blankGoods);
  for (bool ok = lines.first(); ok; ok = lines.next())
    if (lines.text(QStringLiteral("ctmno")) != text::rtrim(ctmno))
      lines.setValue(QStringLiteral("ctmno"), QVariant(ctmno));
  lines.first();
}

void copySpecialPrices(db::Database& db, db::Cursor& lines, const QString& from) {
  QString err;
  // Read as saved, in stored order.
  auto src = db::Cursor::openByKey(db, QStringLiteral("cgitem"), QStringLiteral("ctmno"), from, &err);
  removeWhere(lines, [](const db::Cursor&) { return true; });
  for (bool ok = src && src->first(); ok; ok = src->next()) {
    lines.append();
    // Columns are paired by name, so a cgitem column the lines do not have is skipped and the
    // column order may differ.
    for (int i = 0; i < src->columnCount(); ++i) {
      const int ci = lines.columnIndex(src->column(i).name);
      if (ci >= 0) lines.setValue(ci, src->value(i));
    }
  }
  lines.first();
}

int bulkAddBlankLines(const QString& stored) { return BulkGoodsSelection::addLines(stored); }

void appendBulkGoods(db::Database& db, db::Cursor& lines, const QStringList& goodsCodes, int blanks) {
  removeWhere(lines, blankGoods);
  appendGoodsLines(db, lines, goodsCodes,
                   {{QStringLiteral("saleprice"), QStringLiteral("listprice")},
                    {QStringLiteral("limitprice"), QStringLiteral("limitprice")},
                    {QStringLiteral("supno"), QStringLiteral("supno")}},
                   blanks);
}

bool carryEndDate(db::Cursor& lines, int position) {
  if (position <= 0 || !lines.go(position)) return false;
  if (lines.date(QStringLiteral("edate")).isValid()) return false;
  lines.go(position - 1);
  const QDate above = lines.date(QStringLiteral("edate"));
  lines.go(position);
  if (!above.isValid()) return false;
  lines.setValue(QStringLiteral("edate"), QVariant(above));
  return true;
}

QString customerName(db::Database& db, const QString& ctmno) {
  if (ctmno.trimmed().isEmpty()) return {};
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
  return c && c->first() ? c->text(QStringLiteral("ctmname")) : QString();
}

}  // namespace sp::masters
