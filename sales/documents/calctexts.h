#pragma once
// The fixed-width texts the sales document form and its line calculators exchange,
// and the row list a line keeps in `rem1` (read again by the document print). One
// codec for every side, so a slot means the same thing to writer and reader.
//
// A number stands right-aligned in its slot, blanks on the left, rounded half away
// from zero to the slot's decimals ("." only with decimals, "-" before the digits).
// It is read back as the numeric value of the slice: leading blanks skipped, the
// longest number at the start taken, anything unreadable or blank is 0. Positions
// below are 1-based, counted in characters.
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"

namespace sp::sales {

// The five factor fields of a sales line; nA `pquan1`, nB `pquan2`, nC `pqty1`,
// nD `pqty2`, nE `pqty4`.
struct LineFactors {
  db::Decimal pqty1, pqty2, pqty4, pquan1, pquan2;

  std::array<db::Decimal, 5> inFactorOrder() const { return {pquan1, pquan2, pqty1, pqty2, pqty4}; }
  static LineFactors fromFactorOrder(const std::array<db::Decimal, 5>& f) { return {f[2], f[3], f[4], f[0], f[1]}; }
  bool operator==(const LineFactors&) const = default;
};

enum Factor { nA = 0, nB, nC, nD, nE };

// Decimals of the five factors (nA..nE); the three-unit layout uses quantity decimals
// for the quantities and 4 for the factors.
using FactorDecimals = std::array<int, 5>;
FactorDecimals factorDecimals(const frame::setting::FactorBlock& block);

// ---- the form's choice of calculator ------------------------------------------------

inline constexpr char kPriceFormulaBarsQtyCalc[] = "S使用單價相乘式,不可同時使用數量計算輔助視窗!";

// The quantity cell's calculator by `qtycalc`: "0" `getoqty`, "2" `getoqtyf`, any other
// value `getoqtyw`. With `pricecalc` "1" the first two are refused (the message above);
// the rows calculator still opens.
enum class QuantityCalculator { ThreeUnit, Formula, Rows };
struct QuantityCalculatorChoice {
  std::optional<QuantityCalculator> calculator;  // nullopt: refused
  QString refusal;                               // the message when refused
};
QuantityCalculatorChoice chooseQuantityCalculator(frame::setting::QuantityCalc qtycalc,
                                                  frame::setting::PriceCalc pricecalc);
QuantityCalculatorChoice chooseQuantityCalculator(const frame::Globals& g = frame::globals());

// The unit-price cell's calculator by `pricecalc`: "0" `getprice`, any other `getpricew`.
enum class PriceCalculator { Discount, Formula };
PriceCalculator choosePriceCalculator(frame::setting::PriceCalc pricecalc);
PriceCalculator choosePriceCalculator(const frame::Globals& g = frame::globals());

class CalcTexts {
 public:
  static constexpr int kQuantityRequestLength = 105;
  static constexpr int kQuantityAnswerLength = 73;
  static constexpr int kPriceRequestLength = 94;
  static constexpr int kPriceAnswerLength = 74;
  static constexpr int kDiscountAnswerLength = 25;
  static constexpr int kRowLength = 25;

  // A number in its slot. When the decimals do not fit the slot, fewer are written
  // (the value rounded further). A whole part too wide for the slot fills it with "*"
  // (read back as 0) so the later slots stay in place: callers check the width of
  // computed values first (fitsWidth); line field values always fit their slots.
  static QString slot(const db::Decimal& value, int width, int decimals);
  // A text left-aligned, blank-filled or cut to the width.
  static QString field(const QString& text, int width);
  // The value of characters pos..pos+width-1 (1-based); beyond the text reads blank.
  static db::Decimal number(const QString& text, int pos, int width);
  static QString slice(const QString& text, int pos, int width);
  // The numeric value of a text as the slices read it.
  static db::Decimal value(const QString& text);

  // ---- quantity request, 105 characters -------------------------------------------
  struct QuantityRequest {
    QString goodno;
    LineFactors factors;
    QString punit1, punit2, unit;        // three-unit layout only
    db::Decimal tradeqty;                // three-unit layout only
    QChar editState = QLatin1Char('1');  // `pcondflag`: "1" adding, "3" editing
  };
  // `getoqty`: quantities with the quantity decimals, factors with 4.
  static QString threeUnitRequest(const QuantityRequest& r, int qtyDecimals);
  // `getoqtyw`: each factor with its own decimals; units and quantity blank.
  static QString formulaRequest(const QuantityRequest& r, const FactorDecimals& dec);
  // Either layout; the blank slots of the formula layout read as blank texts and 0.
  static QuantityRequest readQuantityRequest(const QString& text);

  // ---- quantity answer, 73 characters ---------------------------------------------
  struct QuantityAnswer {
    db::Decimal quantity;
    LineFactors factors;
  };
  // `getoqty`: 3 decimals for quantities, 4 for factors, whatever the settings.
  static QString threeUnitAnswer(const QuantityAnswer& a);
  // `getoqtyw`: the quantity with the quantity decimals, each factor with its own.
  static QString formulaAnswer(const QuantityAnswer& a, int qtyDecimals, const FactorDecimals& dec);
  // nullopt unless the text begins with "Y" (the cancels " " and " N" change nothing).
  static std::optional<QuantityAnswer> readQuantityAnswer(const QString& text);

  // ---- price request, 94 characters (`getpricew`) ------------------------------------
  struct PriceRequest {
    QString goodno;
    LineFactors factors;
    db::Decimal listPrice;
    QChar editState = QLatin1Char('1');
  };
  static QString priceRequest(const PriceRequest& r, const FactorDecimals& dec, int priceDecimals);
  static PriceRequest readPriceRequest(const QString& text);

  // ---- price answer, 74 characters -----------------------------------------------
  struct PriceAnswer {
    db::Decimal price;
    LineFactors factors;
  };
  static QString priceAnswer(const PriceAnswer& a, int priceDecimals, const FactorDecimals& dec);
  static std::optional<PriceAnswer> readPriceAnswer(const QString& text);

  // ---- discount answer of `getprice`, 25 characters; cancel is the empty text --------
  struct DiscountAnswer {
    db::Decimal price;  // already rounded to the price decimals
    db::Decimal rate;   // `discrate`, percent
  };
  static QString discountAnswer(const DiscountAnswer& a);
  static std::optional<DiscountAnswer> readDiscountAnswer(const QString& text);

  // ---- the row list of `rem1` --------------------------------------------------------
  // "#", then per row length (10, 4 decimals), pieces (10, 4 decimals), operator (4,
  // left-aligned) and "#": 1 + 25 x n characters, empty for no rows.
  struct Row {
    db::Decimal length;
    db::Decimal pieces;
    QString op;  // without its blanks when read
    bool operator==(const Row&) const = default;
  };
  static QString rowList(const QList<Row>& rows);
  // Each stretch between one "#" and the next is a row; text before the first "#" or
  // after the last is ignored; fewer than two "#" hold no rows.
  static QList<Row> readRowList(const QString& text);
};

}  // namespace sp::sales
