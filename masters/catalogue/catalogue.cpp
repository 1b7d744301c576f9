/*
 * Turns a place on a catalogue page into its slot number, field name and caption, and reads every
 * posgset row into a CatalogPage in display order. catalogPages fills each page's goods by walking
 * the slot numbers through catalogSlotField, then sorts with catalogPageBefore.
 */
#include "masters/catalogue/catalogue.h"

#include <algorithm>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

// Row 2, column 3 gives (2 - 1) * 5 + 3 = 8, and row 6, column 5 gives 30. Slots start at 1, which
// leaves 0 free to mean "no slot".
int catalogSlot(int row, int column) {
  if (row < 1 || row > kCatalogRows || column < 1 || column > kCatalogColumns) return 0;
  return (row - 1) * kCatalogColumns + column;
}

QString catalogSlotField(int slot) {
  if (slot < 1 || slot > kCatalogSlots) return {};
  return QStringLiteral("goodno%1").arg(slot);
}

QString catalogSlotCaption(int row, int column) { return QStringLiteral("[%1-%2]商品").arg(row).arg(column); }

bool catalogPageBefore(const CatalogPage& a, const CatalogPage& b) {
  if (const int c = text::big5Compare(a.tindex, b.tindex)) return c < 0;
  return text::big5Compare(a.thno, b.thno) < 0;
}

QList<CatalogPage> catalogPages(db::Database& db, QString* error) {
  QString err;
  auto pages = db::Cursor::openTable(db, QStringLiteral("posgset"), db::Buffering::Row, &err, {}, {},
                                     {QStringLiteral("tindex"), QStringLiteral("thno")});
  if (!pages) {
    if (error) *error = err;
    return {};
  }
  QList<CatalogPage> out;
  for (bool more = pages->first(); more; more = pages->next()) {
    CatalogPage p;
    p.thno = pages->text(QStringLiteral("thno"));
    p.thname = pages->text(QStringLiteral("thname"));
    p.tindex = pages->text(QStringLiteral("tindex"));
    // Appended in slot order, so slot n ends up at goods[n - 1].
    for (int n = 1; n <= kCatalogSlots; ++n) p.goods << pages->text(catalogSlotField(n));
    out << p;
  }
  // The engine orders text in Big5 bytes already; the stable sort settles blanks at the end
  // the same way on every backend.
  std::stable_sort(out.begin(), out.end(), catalogPageBefore);
  return out;
}

}  // namespace sp::masters
