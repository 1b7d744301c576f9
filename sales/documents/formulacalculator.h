#pragma once
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include "sales/documents/exactvalue.h"
#include "sales/documents/formula.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

class FormulaCalculator {
 public:
  enum class Kind { Quantity, Price };
  struct Box {
    QString name;       // the factor's four characters, as stored
    QString label;      // "(nA)" .. "(nE)"
    int decimals = 0;   // of its mask and of its slot in the texts
    int width = 0;      // 10 for nA and nB, 13 for the others
    bool shown = true;  // a blank name hides the box; its value is then 1
    db::Decimal value;
  };

  // `getoqtyw`: the 105-character request and the quantity factors block.
  static FormulaCalculator quantity(const QString& request, const frame::setting::FactorBlock& block, int qtyDecimals);
  // `getpricew`: the 94-character request and the price factors block.
  static FormulaCalculator price(const QString& request, const frame::setting::FactorBlock& block, int qtyDecimals,
                                 int priceDecimals);

  Kind kind() const { return kind_; }
  bool editable() const { return editable_; }
  std::array<Box, 5> boxes;  // nA .. nE
  QString formula;           // the box "公式": the stored fifty characters, not written back
  db::Decimal listPrice;     // `getpricew` only (editable)
  db::Decimal result;        // the result box
  db::Decimal converted;     // `getpricew`: the converted price box

  // Sets a box as its mask holds it (rounded to the box's decimals).
  void setValue(int factor, const db::Decimal& v);
  Formula::Factors factors() const;

  CalcOutcome tryIt();  // fills the result boxes, or the formula error (boxes unchanged)
  CalcOutcome ok();     // the answer text, or the formula error (the dialog stays open)
  static QString cancelAnswer() { return QStringLiteral(" N"); }

 private:
  CalcOutcome compute() const;
  Kind kind_ = Kind::Quantity;
  int qtyDec_ = 0;
  int priceDec_ = 0;
  bool editable_ = false;
};

}  // namespace sp::sales
