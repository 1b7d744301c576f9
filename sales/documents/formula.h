#pragma once
// Stored quantity and price formulas, and the rows expression of the rows calculator,
// are arithmetic only: decimal numbers, the factor names nA to nE (any letter case),
// + - * /, unary minus and parentheses. Nothing in them runs, and no function is known:
// a site formula is outside text. Unlike the report language, a division by zero is an
// error here, not 0, and values are exact fractions until the one rounding at the end,
// so 1/3*3 is 1.
//
// The calculators' rules live here as well, without a window:
//   ThreeUnitCalculator  `getoqty`   large x factor 1 + middle x factor 2 + small
//   FormulaCalculator    `getoqtyw`  formula over five named factors (quantity)
//                        `getpricew` the same formula block shape, times a list price
//   RowsCalculator       `getoqtyf`  rows of length x pieces joined by their operators
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

// The message of every formula fault (also a result that does not fit its line field).
inline constexpr char kFormulaError[] = "W自訂公式錯誤,請修改!";
// A row of the rows calculator outside its slot in the row list (10 wide, 4 decimals).
inline constexpr char kRowTooWide[] = "W長度及支數最大為99999.9999,請修改!";

// An exact fraction. Arithmetic that would leave 128 bits fails (nullopt) rather than
// lose digits: such a value fits no line field anyway.
class ExactValue {
 public:
  ExactValue() = default;
  static ExactValue of(const db::Decimal& d);

  std::optional<ExactValue> plus(const ExactValue& o) const;
  std::optional<ExactValue> minus(const ExactValue& o) const;
  std::optional<ExactValue> times(const ExactValue& o) const;
  std::optional<ExactValue> dividedBy(const ExactValue& o) const;  // nullopt on 0
  ExactValue negated() const;
  std::optional<ExactValue> times(const db::Decimal& d) const { return times(of(d)); }

  // Half away from zero; nullopt when the scaled value leaves 128 bits.
  std::optional<db::Decimal> rounded(int decimals) const;
  bool isZero() const { return num_ == 0; }

 private:
  static std::optional<ExactValue> make(__int128 num, __int128 den);
  __int128 num_ = 0;
  __int128 den_ = 1;
};

class Formula {
 public:
  // The factor values in the order nA, nB, nC, nD, nE.
  using Factors = std::array<db::Decimal, 5>;

  // The formula text without surrounding blanks, with the names nA..nE. nullopt is a
  // formula error: empty text, anything but the arithmetic above, an unknown name, a
  // division by zero, or a value beyond 128 bits.
  static std::optional<ExactValue> evaluate(const QString& text, const Factors& factors);
  // The same language with no names (the rows expression).
  static std::optional<ExactValue> evaluate(const QString& text);
};

// True when `value` written with `decimals` decimals takes at most `width` characters
// (sign and point included), as a numeric line field of that width holds it.
bool fitsWidth(const db::Decimal& value, int width, int decimals);

// Outcome of try / OK of a calculator: ok, or the message to show (the dialog stays open).
struct CalcOutcome {
  bool ok = false;
  QString message;        // empty when ok
  db::Decimal value;      // the result box (quantity, or formula value for prices)
  db::Decimal converted;  // `getpricew`: the converted price box
  db::Decimal detail;     // `getoqtyf`: the detail quantity box
  QString answer;         // OK only: the text handed back to the form
};

// ---- `getoqty` --------------------------------------------------------------------
class ThreeUnitCalculator {
 public:
  // Boxes filled from the 105-character request, quantities rounded to the decimals.
  ThreeUnitCalculator(const QString& request, int qtyDecimals);

  // The boxes, as the dialog shows and edits them.
  LineFactors values;  // large/middle/small quantity and factors 1 and 2
  QString units[3];    // punit1, punit2, unit (read-only)
  db::Decimal result;  // the read-only result box
  QString goodno;      // kept hidden
  bool editable() const { return editable_; }

  db::Decimal compute() const;  // round(large x f1 + middle x f2 + small, qty decimals)
  CalcOutcome tryIt();          // sets `result`
  CalcOutcome ok();             // the 73-character answer (3 and 4 decimals)
  static QString cancelAnswer() { return QStringLiteral(" "); }

 private:
  int qtyDec_;
  bool editable_;
};

// ---- `getoqtyw` and `getpricew` -----------------------------------------------------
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

// ---- `getoqtyf` ---------------------------------------------------------------------
class RowsCalculator {
 public:
  struct Row {
    db::Decimal length;
    db::Decimal pieces;
    QString op;  // up to four characters
    db::Decimal subtotal;
  };
  // What the dialog hands back; the form takes these when accepted.
  struct Result {
    bool accepted = false;
    db::Decimal quantity;     // `tradeqty`
    db::Decimal coefficient;  // `pquan1`
    db::Decimal detail;       // `pqty1`
    QString rowList;          // `rem1`
  };

  // Opens on the line's `rem1`, `pquan1`, `tradeqty` and `pqty1`.
  RowsCalculator(const QString& rem1, const db::Decimal& pquan1, const db::Decimal& tradeqty, const db::Decimal& pqty1,
                 int qtyDecimals);

  db::Decimal coefficient;  // "銷貨數量係數"
  db::Decimal quantity;     // "銷貨數量"
  db::Decimal detail;       // "明細數量"
  QString defaultOp;        // "運算符號", at most four characters
  QList<Row> rows;

  // Grid: entering an empty grid or moving past the last row adds a blank row.
  void addRow();
  void deleteRow(int i);
  // Leaving a length or pieces cell: the subtotal follows.
  void setLength(int i, const db::Decimal& v);
  void setPieces(int i, const db::Decimal& v);
  void setOp(int i, const QString& op);  // cut to four characters
  // Entering an operator cell: a blank one takes the default operator.
  void enterOp(int i);

  // The rows joined: each subtotal 10 wide with 4 decimals, then its operator cell.
  QString expression() const;
  // Value of the rows expression, 0 when it does not evaluate.
  ExactValue value() const;

  CalcOutcome tryIt();  // fills "銷貨數量" and "明細數量"
  // Drops rows of length 0 and answers. Refused (nothing dropped) when a row does not
  // fit its slot, or the quantity or the detail quantity does not fit its line field.
  CalcOutcome ok(Result* result);
  static Result cancelResult() { return {}; }

 private:
  db::Decimal subtotalOf(const Row& r) const;
  db::Decimal detailOf(const QList<Row>& rows) const;
  int qtyDec_;
};

}  // namespace sp::sales
