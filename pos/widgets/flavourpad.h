#pragma once
// outprem: the flavour pad "包裝價目選擇視窗". The cashier builds a line's flavour text from 26
// option keys, each with a surcharge; "確定" hands back the text, the price note of the priced
// options and the line's price plus the surcharges. The options' captions and surcharges
// (pprice1 .. pprice26) come from the hook file prg/Scr_outprem, which the taste and package
// pad (outprem3) shares: both windows carry the form name outprem.
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/decimal.h"

namespace sp::pos {

using db::Decimal;

inline constexpr int kFlavourKeys = 26;
inline constexpr int kRemWidth = 40;    // opitem.rem, Big5 bytes
inline constexpr int kRem2Width = 100;  // opitem.rem2
inline constexpr char kPadForm[] = "outprem";
inline constexpr char kFlavourPadName[] = "outprem";
inline constexpr char kPadCaption[] = "包裝價目選擇視窗";

// A key's caption: the name, and on a second line (a carriage return) the price with the price
// decimals when it is not 0.
QString pricedCaption(const QString& name, const Decimal& price, int priceDecimals);
// The pads' texts grow by entries, each followed by "/": the trimmed text, the entry, "/".
QString appendEntry(const QString& text, const QString& entry);
// What a pad hands back of such a text: trimmed and without its closing "/" when longer than
// one character (a lone "/" stays).
QString closeEntries(const QString& text);
// A number a hook or a screen property holds (a Decimal, or a number in any other form).
Decimal decimalOf(const QVariant& v);

// One flavour key: its bare name (the hook's caption) and its surcharge.
struct FlavourOption {
  QString name;
  Decimal surcharge;
};

class FlavourPad {
 public:
  struct Result {
    bool confirmed = false;  // lChk
    QString rem;             // cRem, cut to kRemWidth
    QString rem2;            // cRem2, cut to kRem2Width
    Decimal price;           // lnNewprice
  };

  FlavourPad(QList<FlavourOption> options, const Decimal& unitPrice, const QString& currentRem, int priceDecimals);

  const QList<FlavourOption>& options() const { return options_; }
  // The option's key caption (name, and the surcharge below it).
  QString caption(int n) const;

  // Option n (1-based) touched: its surcharge, its name into the flavour text and, when priced,
  // its caption into the price note. A touch again counts again. False when there is no option n.
  bool touch(int n);
  // 重置: the texts empty, the surcharges 0; the unit price stays.
  void reset();
  Result confirm() const;

  QString current() const { return current_; }      // 目前口味
  QString flavour() const { return flavour_; }      // 現在口味
  QString priceNote() const { return note_; }       // 價格說明
  Decimal surcharge() const { return surcharge_; }  // 附加價格
  Decimal unitPrice() const { return unitPrice_; }  // 單品價格

 private:
  QList<FlavourOption> options_;
  Decimal unitPrice_;
  QString current_;
  int dec_ = 0;
  QString flavour_, note_;
  Decimal surcharge_;
};

}  // namespace sp::pos
