/*
 * Builds a flavour text, a price note and a surcharge total from touched options. touch() adds to
 * all three as it goes, reset() empties them, and confirm() derives the result without changing
 * the pad.
 */
#include "pos/widgets/flavourpad.h"

#include "platform/text/big5.h"

namespace sp::pos {

QString pricedCaption(const QString& name, const Decimal& price, int priceDecimals) {
  if (price.isZero()) return name;
  return name + QChar(13) + price.toString(priceDecimals).trimmed();
}

QString appendEntry(const QString& text, const QString& entry) { return text.trimmed() + entry + QLatin1Char('/'); }

// Touching Hot and then Ice gives "Hot/Ice/", which is returned as "Hot/Ice".
QString closeEntries(const QString& text) {
  const QString t = text.trimmed();
  return t.size() > 1 ? t.left(t.size() - 1) : t;
}

// An invalid or null value counts as 0; types other than Decimal and the two integer types are
// read through their text.
Decimal decimalOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return Decimal(v.toLongLong());
  return Decimal::fromString(v.toString());
}

// ---- FlavourPad

FlavourPad::FlavourPad(QList<FlavourOption> options, const Decimal& unitPrice, const QString& currentRem,
                       int priceDecimals)
    : options_(std::move(options)), unitPrice_(unitPrice), current_(currentRem), dec_(priceDecimals) {}

QString FlavourPad::caption(int n) const {
  if (n < 1 || n > options_.size()) return {};
  const FlavourOption& o = options_[n - 1];
  return pricedCaption(o.name, o.surcharge, dec_);
}

// An unpriced option leaves the note alone.
bool FlavourPad::touch(int n) {
  if (n < 1 || n > options_.size()) return false;
  const FlavourOption& o = options_[n - 1];
  surcharge_ += o.surcharge;
  flavour_ = appendEntry(flavour_, o.name.trimmed());
  if (!o.surcharge.isZero()) note_ = appendEntry(note_, caption(n));
  return true;
}

void FlavourPad::reset() {
  flavour_.clear();
  note_.clear();
  surcharge_ = Decimal();
}

// The closing "/" goes before the cut to width, so it takes up no room. A unit price of 50 with a
// surcharge of 5 touched twice gives 60.
FlavourPad::Result FlavourPad::confirm() const {
  Result r;
  r.confirmed = true;
  r.rem = text::big5Left(closeEntries(flavour_), kRemWidth);
  r.rem2 = text::big5Left(closeEntries(note_), kRem2Width);
  r.price = surcharge_ + unitPrice_;
  return r;
}

}  // namespace sp::pos
