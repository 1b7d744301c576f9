#include "masters/goods/scanrules.h"

#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace st = frame::setting;

CompositeLayout CompositeLayout::fromSettings(const frame::Globals& g) {
  CompositeLayout l;
  l.on = st::compositeBarcode(g) == st::CompositeBarcode::On;
  l.goodPos = st::number(st::cbgoodpos, g);
  l.goodLen = st::number(st::cbgoodlen, g);
  l.pricePos = st::number(st::cbpricepos, g);
  l.priceLen = st::number(st::cbpricelen, g);
  l.remPos = st::number(st::cbrempos, g);
  l.remLen = st::number(st::cbremlen, g);
  return l;
}

CompositeParts cutComposite(const QString& code, const CompositeLayout& layout) {
  auto part = [&](int pos, int len) { return pos < 1 || len < 1 ? QString() : text::big5Mid(code, pos, len); };
  return CompositeParts{part(layout.goodPos, layout.goodLen), part(layout.pricePos, layout.priceLen),
                        part(layout.remPos, layout.remLen)};
}

db::Decimal percentFactor(const db::Decimal& percent) {
  return percent.isZero() ? db::Decimal(1) : percent.divided(db::Decimal(100), 8);
}

}  // namespace sp::masters
