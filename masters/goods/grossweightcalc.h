#pragma once
#include "masters/goods/grossweight.h"

namespace sp::masters {

// The window's state: the formula box, the result box and its three buttons.
class GrossWeightCalc {
 public:
  explicit GrossWeightCalc(const QString& passed);

  // OK, try and the formula box work only while the goods form adds (1) or edits (3).
  bool editable() const { return state_ == 1 || state_ == 3; }
  QString formula() const { return formula_; }
  void setFormula(const QString& text);  // cut to the box's 50 positions
  db::Decimal result() const { return result_; }
  QString resultText() const { return result_.toString(4); }

  // Try: the trimmed formula's value, to four decimals, goes into the result box. A formula
  // that is no valid arithmetic, or whose value does not fit the box, keeps the result as it
  // was and answers the message to show.
  bool tryFormula(QString* message = nullptr);
  // OK: the last value tried (or the opening value) with the formula as it stands.
  QString okAnswer() const;
  static QString quitAnswer() { return QStringLiteral(" "); }

 private:
  QString formula_;
  int state_ = 2;
  db::Decimal result_;
};

}  // namespace sp::masters
