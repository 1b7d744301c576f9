/*
 * Holds the rules of the taste and package pad apart from its window. Each touch adds to a running
 * surcharge, remark, price note and goods code, and confirm() turns these into the result. The
 * line passed in is never altered, which is what lets cancel() hand it back unchanged.
 */
#include "pos/widgets/packagepad.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "forms/framework/controls/buttons.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

QList<PackageSlot> readPackages(db::Database& db, const QString& goodno, int priceDecimals) {
  QList<PackageSlot> out;
  // The list is filled with empty slots first, so every early return still has one slot per key
  // and callers may index it without a check.
  for (int n = 0; n < kPackageKeys; ++n) out << PackageSlot{};
  if (goodno.trimmed().isEmpty()) return out;
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("gpprice"), QStringLiteral("goodno"), goodno, &err);
  if (!c) {
    qWarning("gpprice: %s", qPrintable(err));
    return out;
  }
  if (!c->first()) return out;
  for (int n = 1; n <= kPackageKeys; ++n) {
    PackageSlot& s = out[n - 1];
    s.name = text::rtrim(c->text(QStringLiteral("gpname%1").arg(n)));
    s.code = text::rtrim(c->text(QStringLiteral("goodno%1").arg(n)));
    // Rounded here, before any adding up, so that the total agrees with the prices shown on the
    // keys.
    s.price = c->num(QStringLiteral("gprice%1").arg(n)).rounded(priceDecimals);
    s.priceText = s.price.toString(priceDecimals).rightJustified(14, QLatin1Char(' '));
  }
  return out;
}

PackagePad::PackagePad(QList<FlavourOption> flavours, QList<PackageSlot> packages, Line line, int priceDecimals)
    : flavours_(std::move(flavours)),
      packages_(std::move(packages)),
      line_(std::move(line)),
      dec_(priceDecimals),
      goodno_(line_.goodno) {}

QString PackagePad::flavourCaption(int n) const {
  if (n < 1 || n > flavours_.size()) return {};
  return pricedCaption(flavours_[n - 1].name, flavours_[n - 1].surcharge, dec_);
}

bool PackagePad::touchFlavour(int n) {
  if (n < 1 || n > flavours_.size()) return false;
  const FlavourOption& o = flavours_[n - 1];
  added_ += o.surcharge;
  remark_ = appendEntry(remark_, o.name.trimmed());
  if (!o.surcharge.isZero()) note_ = appendEntry(note_, flavourCaption(n));
  return true;
}

bool PackagePad::touchPackage(int n) {
  if (n < 1 || n > packages_.size() || packages_[n - 1].isEmpty()) return false;
  const PackageSlot& p = packages_[n - 1];
  added_ += p.price;
  packageChosen_ = true;
  // Prices of several packages add up, but the goods code is replaced: after two packages with
  // codes, the last one touched decides the goods.
  if (!p.code.trimmed().isEmpty()) goodno_ = p.code;
  else if (!p.name.trimmed().isEmpty()) remark_ = appendEntry(remark_, p.name.trimmed());
  return true;
}

void PackagePad::reset() {
  remark_.clear();
  note_.clear();
  added_ = Decimal();
  packageChosen_ = false;
}

// With a line price of 50, a surcharge of 10 gives 60. Touching a package of 80 then gives 90: the
// line's 50 drops out and the earlier surcharge stays.
Decimal PackagePad::price() const { return (packageChosen_ ? Decimal() : line_.price) + added_; }

PackagePad::Result PackagePad::confirm() const {
  Result r;
  r.confirmed = true;
  // The entries are closed before the cut, so the closing counts towards the width as well.
  r.rem = text::big5Left(closeEntries(remark_), kRemWidth);
  r.rem2 = text::big5Left(closeEntries(note_), kRem2Width);
  r.goodno = goodno_;
  r.price = price();
  return r;
}

PackagePad::Result PackagePad::cancel() const {
  // confirmed keeps its default of false, which tells the caller that nothing was chosen.
  Result r;
  r.rem = line_.rem;
  r.rem2 = line_.rem2;
  r.goodno = line_.goodno;
  r.price = line_.price;
  return r;
}

}  // namespace sp::pos
