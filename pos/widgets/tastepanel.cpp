/*
 * Works out a line's remark, price note and unit price after a touch, returning a changed copy and
 * leaving the given line alone.
 */
#include "pos/widgets/tastepanel.h"

#include "platform/text/big5.h"
#include "pos/widgets/flavourpad.h"

namespace sp::pos {

TastePanel::TastePanel(QList<TasteOption> options, int priceDecimals)
    : options_(std::move(options)), dec_(priceDecimals) {}

QString TastePanel::caption(int n) const {
  if (n < 1 || n > options_.size()) return {};
  return pricedCaption(options_[n - 1].name, options_[n - 1].price, dec_);
}

TastePanel::Line TastePanel::touch(const Line& line, int n) const {
  // An unknown option number gives the line back unchanged; option 1 is options_[0].
  if (n < 1 || n > options_.size()) return line;
  const TasteOption& o = options_[n - 1];
  Line out = line;
  const QString name = o.name.trimmed();
  // A blank name adds nothing here, yet its price still counts below.
  if (!name.isEmpty()) out.rem = text::big5Left(appendEntry(line.rem, name), kRemWidth);
  if (!o.price.isZero()) {
    const QString c = caption(n).trimmed().remove(QChar(13));
    out.rem2 = text::big5Left(appendEntry(line.rem2, c), kRem2Width);
    out.price = line.price + o.price;
  }
  return out;
}

}  // namespace sp::pos
