#pragma once
// What the ordering screen's adds and the sales documents' barcode panel share of a scanned code:
// where a composite barcode carries its goods code, price and remark, and the percent rates
// their prices are charged at.
#include <QString>

#include "frame/settings/globals.h"
#include "platform/db/decimal.h"

namespace sp::masters {

// The composite barcode's places (`combarcode` "1", then `cbgoodpos` .. `cbremlen`).
struct CompositeLayout {
  bool on = false;
  int goodPos = 0, goodLen = 0, pricePos = 0, priceLen = 0, remPos = 0, remLen = 0;
  static CompositeLayout fromSettings(const frame::Globals& g = frame::globals());
};

struct CompositeParts {
  QString goods, price, remark;
};

// Each part the Big5 bytes at its start (from 1) for its length; a start or length of 0 gives an
// empty part.
CompositeParts cutComposite(const QString& code, const CompositeLayout& layout);

// A rate in percent as a factor: 0 counts as 1 (no rate charges the whole price).
db::Decimal percentFactor(const db::Decimal& percent);

}  // namespace sp::masters
