#pragma once
// The windows of the line calculators and price dialogs of the sales document form. Each is a
// modal form set in its caller's workspace, without a close box; the rules are those of
// formula.h and calctexts.h, these classes only show them.
//
// Opened by name through the picker registry; what each takes and answers:
//   getoqty   value: the 105-character quantity request  -> the 73-character answer, or " "
//   getoqtyw  value: the 105-character quantity request  -> the 73-character answer, or " N"
//   getoqtyf  value: the line's `rem1` (reads pquan1, tradeqty, pqty1 of the caller's current
//             opitem_v line) -> QVariantList{accepted, quantity, coefficient, detail, row list};
//             the same five go into the caller's lCmark, lnTradeqty, lnPquan1, lnPqty1, lcRm
//   getprice  value: the line's `discrate` (optional; reads saleprice2 of the current line)
//             -> the 25-character answer, or the empty text
//   getpricew value: the 94-character price request      -> the 74-character answer, or " N"
//   lookprice the caller's selected cursor (the earlier-prices list) -> the chosen `saleprice`,
//             or -0.0009; the same value goes into the caller's nSaleprice
#include <QString>
#include <QVariant>

#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// Every dialog of this folder's line and document calculators (the calculators, the price,
// rate and small dialogs, bigphoto and showphoto).
void registerCalcDialogs();

// The quantity and price decimals of the settings (frame::Decimals).
int quantityDecimals();
int unitPriceDecimals();

// The answer of lookprice when the list was left without a choice.
inline const db::Decimal kNoPriceChosen = db::Decimal::fromScaled(-9, 4);  // -0.0009
// A computed price too wide for the line's price field.
inline constexpr char kPriceTooWide[] = "W計算結果超過欄位長度,請修改!";

// The discount-rate dialog's rule: round(saleprice2 x rate x 0.01, price decimals).
struct DiscountCalculator {
  db::Decimal saleprice2;  // "售        價"
  db::Decimal rate;        // "折        數"
  db::Decimal result;      // "單位售價"
  int priceDecimals = 0;

  db::Decimal compute() const;
  CalcOutcome tryIt();
  CalcOutcome ok();  // the 25-character answer
  static QString cancelAnswer() { return QString(); }
};

// A number box: a caption, typing held to the slot's width and decimals, the value shown with
// its decimals.
class NumberField : public forms::LabeledText {
  Q_OBJECT
 public:
  NumberField(const QString& caption, int width, int decimals, QWidget* parent = nullptr);
  void setNumber(const db::Decimal& v);
  db::Decimal number() const;
  void setReadOnlyBox(bool on);  // a result box: shows, never takes typing
  int width() const { return width_; }
  int decimals() const { return decimals_; }

 private:
  int width_, decimals_;
};

// The buttons every calculator carries: try, OK and cancel.
struct CalcButtons {
  forms::CommandButton* tryButton = nullptr;
  forms::CommandButton* okButton = nullptr;
  forms::CommandButton* cancelButton = nullptr;
};

// `getoqty` "出貨數量計算": large x factor 1 + middle x factor 2 + small.
class QuantityDialog : public forms::FormSet {
  Q_OBJECT
 public:
  QuantityDialog(forms::FormSet* caller, const QString& request);
  QString answer() const { return keyValue().toString(); }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  void readBoxes();
  ThreeUnitCalculator calc_;
  NumberField* qty_[3] = {};     // pqty1, pqty2, pqty4
  NumberField* factor_[2] = {};  // pquan1, pquan2
  NumberField* result_ = nullptr;
  CalcButtons buttons_;
};

// `getoqtyw` "出貨數量計算" and `getpricew` "單價換算視窗": a stored formula over five named
// factors; the price form multiplies its value by a list price.
class FormulaDialog : public forms::FormSet {
  Q_OBJECT
 public:
  FormulaDialog(forms::FormSet* caller, FormulaCalculator::Kind kind, const QString& request);
  QString answer() const { return keyValue().toString(); }
  const FormulaCalculator& calculator() const { return calc_; }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  void readBoxes();
  void showResults();
  FormulaCalculator calc_;
  NumberField* value_[5] = {};
  forms::TextBox* formula_ = nullptr;
  NumberField* result_ = nullptr;
  NumberField* listPrice_ = nullptr;  // price form only
  NumberField* converted_ = nullptr;
  CalcButtons buttons_;
};

// `getoqtyf` "運算式計算": rows of length and pieces joined by their operators, times a
// coefficient; the rows stay with the line.
class RowsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  RowsDialog(forms::FormSet* caller, const QString& rem1);
  const RowsCalculator& calculator() const { return calc_; }
  const RowsCalculator::Result& result() const { return result_; }
  QTableWidget* rowsGrid() const { return grid_; }
  void tryIt();
  void ok();
  void cancel();
  // The grid as a user works it: entering it, moving down past the last row, deleting.
  void enterGrid();
  void appendRow();
  void deleteRow();

 protected:
  void build() override;
  void created() override;

 private:
  static RowsCalculator fromCaller(forms::FormSet* caller, const QString& rem1);
  void showRows();
  void showRow(int i);
  void cellEdited(int row, int column);
  void readBoxes();
  void hand(const RowsCalculator::Result& r);
  void editHook();
  forms::FormSet* caller_;
  RowsCalculator calc_;
  RowsCalculator::Result result_;
  QTableWidget* grid_ = nullptr;
  NumberField* coefficient_ = nullptr;
  NumberField* quantity_ = nullptr;
  NumberField* detail_ = nullptr;
  forms::LabeledText* defaultOp_ = nullptr;
  CalcButtons buttons_;
  bool filling_ = false;
};

// `getprice` "輸入折數": the undiscounted price times a rate.
class DiscountDialog : public forms::FormSet {
  Q_OBJECT
 public:
  DiscountDialog(forms::FormSet* caller, const db::Decimal& rate);
  QString answer() const { return keyValue().toString(); }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  DiscountCalculator calc_;
  NumberField* price2_ = nullptr;
  NumberField* rate_ = nullptr;
  NumberField* result_ = nullptr;
  CalcButtons buttons_;
};

// `lookprice` "最近銷貨售價": the earlier sales prices the form prepared, one picked.
class LastPriceDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit LastPriceDialog(forms::FormSet* caller);
  forms::PickGrid* grid() const { return grid_; }
  db::Decimal answer() const { return answer_; }
  void pick();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  forms::FormSet* caller_;
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
  db::Decimal answer_ = kNoPriceChosen;
};

}  // namespace sp::sales
