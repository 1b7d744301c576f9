// What the ordering screen's adds and the sales barcode panel share of a scan: the composite
// barcode's layout read from the settings, its cut, and the percent rates.
#include "masters/goods/scanrules.h"

#include <gtest/gtest.h>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"

namespace sp::masters {
namespace {

namespace st = frame::setting;
using db::Decimal;

TEST(CompositeBarcode, LayoutIsReadFromItsSettingsAndCutsByBig5Bytes) {
  frame::Globals g;
  frame::fillFlagStrings(g);
  EXPECT_FALSE(CompositeLayout::fromSettings(g).on);  // string 5 reads "0" where never written
  st::put(st::combarcode, '1', g);
  st::put(st::cbgoodpos, 2, g);
  st::put(st::cbgoodlen, 6, g);
  st::put(st::cbpricepos, 8, g);
  st::put(st::cbpricelen, 5, g);
  st::put(st::cbrempos, 13, g);
  st::put(st::cbremlen, 1, g);
  const CompositeLayout l = CompositeLayout::fromSettings(g);
  EXPECT_TRUE(l.on);
  EXPECT_EQ(l.goodPos, 2);
  EXPECT_EQ(l.priceLen, 5);
  EXPECT_EQ(l.remLen, 1);

  const CompositeParts p = cutComposite(QStringLiteral("2470835001509"), l);
  EXPECT_EQ(p.goods, QStringLiteral("470835"));
  EXPECT_EQ(p.price, QStringLiteral("00150"));
  EXPECT_EQ(p.remark, QStringLiteral("9"));
  // Places count Big5 bytes: a two-byte character is one part or none, never half of one.
  const CompositeParts wide = cutComposite(QString::fromUtf8("2紅茶3500159"), {true, 2, 4, 6, 5, 0, 1});
  EXPECT_EQ(wide.goods, QString::fromUtf8("紅茶"));
  EXPECT_EQ(wide.price, QStringLiteral("35001"));
  EXPECT_TRUE(wide.remark.isEmpty());  // start 0: no remark
  // A code shorter than the layout gives what there is.
  const CompositeParts shortCode = cutComposite(QStringLiteral("24708"), l);
  EXPECT_EQ(shortCode.goods, QStringLiteral("4708"));
  EXPECT_TRUE(shortCode.price.isEmpty());
}

TEST(PercentFactor, ZeroChargesTheWholePrice) {
  EXPECT_EQ(percentFactor(Decimal(0)), Decimal(1));
  EXPECT_EQ(percentFactor(Decimal(85)), Decimal::fromString(QStringLiteral("0.85")));
  EXPECT_EQ(percentFactor(Decimal(120)), Decimal::fromString(QStringLiteral("1.2")));
  EXPECT_EQ(percentFactor(Decimal::fromString(QStringLiteral("33.3333"))),
            Decimal::fromString(QStringLiteral("0.333333")));
}

}  // namespace
}  // namespace sp::masters
