#pragma once
// The taste panel's rule (drinktype, TastePanelWidget): twenty options whose names and prices
// the ordering screen's hook sets; a touch adds the option's name to the current line's remark
// and, for a priced option, its caption to the price note and its price to the unit price.
#include <QList>
#include <QString>

#include "platform/db/decimal.h"

namespace sp::pos {

using db::Decimal;

inline constexpr int kTasteOptions = 20;

struct TasteOption {
  QString name;  // the hook's caption (the label's tooltip)
  Decimal price;
};

class TastePanel {
 public:
  struct Line {
    QString rem, rem2;  // remark (40 bytes) and price note (100 bytes)
    Decimal price;      // saleprice
  };

  TastePanel(QList<TasteOption> options, int priceDecimals);
  const QList<TasteOption>& options() const { return options_; }
  // The label's caption: the name, and the price below it (a carriage return) when not 0.
  QString caption(int n) const;
  // Option n (1-based) on a line: a named option appends its name and "/" to the remark; a
  // priced one appends its caption (name straight into the price) and "/" to the price note and
  // adds its price, unrounded. Texts are cut to their fields; the price is added all the same.
  Line touch(const Line& line, int n) const;

 private:
  QList<TasteOption> options_;
  int dec_ = 0;
};

}  // namespace sp::pos
