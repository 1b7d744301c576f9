/*
 * Tests whether a customer code lies between two ends, comparing all three in one fixed-width Big5
 * form.
 */
#include "receivables/points/coderange.h"

#include <QMap>
#include <algorithm>
#include <map>

#include "frame/data/changelog.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "pos/rules/pointsformula.h"
#include "schema/balances.h"

namespace sp::receivables {

namespace st = frame::setting;
using Row = QList<QVariant>;

namespace {

constexpr int kCodeWidth = 10;

}  // namespace

CodeRange::CodeRange(const QString& from, const QString& to)
    : from_(text::big5Pad(text::big5Left(from, kCodeWidth), kCodeWidth)),
      to_(text::big5Pad(text::big5Left(to, kCodeWidth), kCodeWidth)) {}

bool CodeRange::contains(const QString& c) const {
  // The code gets the same cut and padding as the ends, so "A1" and "A1" with trailing blanks
  // compare equal. If the first end sorts after the second, no code is contained.
  const QString padded = text::big5Pad(text::big5Left(c, kCodeWidth), kCodeWidth);
  return text::big5Compare(padded, from_) >= 0 && text::big5Compare(padded, to_) <= 0;
}

}  // namespace sp::receivables
