/*
 * Converts a tax kind to its number and back; neither way fails, so an empty text becomes 3 and
 * returns as 零稅.
 */
#include "pos/rules/bill.h"

namespace sp::pos {

int taxmarkOf(const QString& taxKind) {
  const QString k = taxKind.trimmed();
  if (k == QString::fromUtf8(kTriplicate)) return 1;
  if (k == QString::fromUtf8(kDuplicate)) return 2;
  return 3;
}

QString taxKindOf(int taxmark) {
  switch (taxmark) {
    case 1: return QString::fromUtf8(kTriplicate);
    case 2: return QString::fromUtf8(kDuplicate);
    default: return QString::fromUtf8(kZeroRated);
  }
}

}  // namespace sp::pos
