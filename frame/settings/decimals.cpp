/*
 * Reads the decimal settings into one set of digit counts, then turns a kind's count into its
 * input picture. fromSettings clamps each setting, of picks the count for a kind, and picture
 * hands width and count to getimk. The counts are a snapshot, so a changed setting shows only
 * after another fromSettings.
 */
#include "frame/settings/decimals.h"

#include <algorithm>

#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"

namespace sp::frame {

Decimals Decimals::fromSettings(const Globals& g) {
  namespace st = setting;
  const auto read = [&](st::NumberKey key, int most) { return std::clamp(st::number(key, g), 0, most); };
  Decimals d;
  d.qty = read(st::qtydec, 4);
  d.price = read(st::pricedec, 4);
  d.standardAmount = read(st::amtdec, 4);
  const st::AmountDecimals mode = st::amountDecimals(g);
  d.amount = mode == st::AmountDecimals::Standard ? d.standardAmount : read(st::altdec, 4);
  // Under PerCurrency with amtdec 2 and altdec 0, amount becomes 0 while documentAmount stays 2.
  const bool documentsAmtdec = mode == st::AmountDecimals::Standard || mode == st::AmountDecimals::PerCurrency;
  d.documentAmount = documentsAmtdec ? d.standardAmount : read(st::altdec, 4);
  d.combo = read(st::bomdec, 6);
  return d;
}

int Decimals::of(Figure kind) const {
  switch (kind) {
    case Figure::Quantity: return qty;
    case Figure::Price: return price;
    case Figure::Amount: return amount;
    case Figure::StandardAmount: return standardAmount;
    case Figure::DocumentAmount: return documentAmount;
    case Figure::Combo: return combo;
  }
  return 0;
}

int pictureWidth(Figure kind) { return kind == Figure::Quantity || kind == Figure::Combo ? 13 : 14; }

QString picture(Figure kind, const Decimals& d) { return getimk(pictureWidth(kind), QString::number(d.of(kind))); }

}  // namespace sp::frame
