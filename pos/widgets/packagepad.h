#pragma once
// outprem3: the taste and package price pad "包裝價目選擇視窗". It rebuilds one order line's
// flavour remark, price note and unit price from the 26 flavour keys of the shared hook file
// (form name outprem) and the ten package keys of the goods' package price list gpprice; a
// package with a goods code of its own switches the line to that goods.
//
// The price: until a package key is touched the line keeps its own price plus the surcharges
// touched (nothing chosen keeps the price); once a package is chosen the price is the sum of the
// packages and surcharges touched.
#include <QList>
#include <QString>
#include <memory>

#include "pos/widgets/flavourpad.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

inline constexpr int kPackageKeys = 10;
inline constexpr char kPackagePadName[] = "outprem3";

// One package key, from slot n of the goods' gpprice row.
struct PackageSlot {
  QString name;       // gpname<n>, without trailing blanks
  QString code;       // goodno<n>; blank: the package has no goods of its own
  Decimal price;      // gprice<n> rounded to the price decimals
  QString priceText;  // the price 14 wide, right-aligned (the key's tooltip); empty without a row
  bool isEmpty() const { return name.trimmed().isEmpty() && code.trimmed().isEmpty() && price.isZero(); }
};

// Slots 1 .. 10 of the gpprice row of the goods (exact code); ten empty slots when there is none.
QList<PackageSlot> readPackages(db::Database& db, const QString& goodno, int priceDecimals);

class PackagePad {
 public:
  // What the caller presets from the line (cRem, cRem2, cOldgoodno, lnNewprice).
  struct Line {
    QString rem, rem2, goodno;
    Decimal price;
  };
  struct Result {
    bool confirmed = false;  // lChk
    QString rem;             // cRem, cut to kRemWidth
    QString rem2;            // cRem2, cut to kRem2Width
    QString goodno;          // cOldgoodno
    Decimal price;           // lnNewprice
  };

  PackagePad(QList<FlavourOption> flavours, QList<PackageSlot> packages, Line line, int priceDecimals);

  const QList<FlavourOption>& flavours() const { return flavours_; }
  const QList<PackageSlot>& packages() const { return packages_; }
  QString flavourCaption(int n) const;

  // Flavour n: its surcharge, its name and, when priced, its caption (line break kept) into the
  // price note. False when there is no such key.
  bool touchFlavour(int n);
  // Package n: its price; its goods code becomes the line's, or else its name goes into the
  // remark. An empty slot does nothing (false).
  bool touchPackage(int n);
  // 重置: remark and price note empty, nothing chosen of the price; a goods code taken from a
  // package stays chosen.
  void reset();
  Result confirm() const;
  // 取消: the line as it was.
  Result cancel() const;

  QString current() const { return line_.rem; }  // 目前口味
  QString remark() const { return remark_; }     // 現在口味
  QString priceNote() const { return note_; }    // 價格說明
  Decimal price() const;                         // the unit price 確定 hands back
  QString goodno() const { return goodno_; }
  bool packageChosen() const { return packageChosen_; }

 private:
  QList<FlavourOption> flavours_;
  QList<PackageSlot> packages_;
  Line line_;
  int dec_ = 0;
  QString remark_, note_, goodno_;
  Decimal added_;
  bool packageChosen_ = false;
};

}  // namespace sp::pos
