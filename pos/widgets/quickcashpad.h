#pragma once
// The quick-cash panel's keypad (QuickCashPanel): its display and what its keys make of it.
#include <QString>
#include <optional>

#include "platform/db/decimal.h"
#include "pos/rules/polelines.h"

namespace sp::pos {

using db::Decimal;

// The cash field holds N(14,4): ten whole digits.
inline const Decimal kCashLimit = Decimal::fromString(QStringLiteral("9999999999.9999"));

// The keypad's display and what its keys make of it.
class QuickCashPad {
 public:
  static constexpr int kDisplayWidth = 25;

  QString display() const { return display_; }
  void setDisplay(const QString& text) { display_ = text; }
  // A digit appended to the trimmed text (nothing once the display is full).
  void digit(QChar d);
  // 25 blanks.
  void clear();
  // The enter key: the display's number as the cash when it is not 0; the display is cleared
  // in every case. A number beyond the cash field (N(14,4)) is refused with *refusal.
  std::optional<Decimal> enter(QString* refusal = nullptr);
  // The cash box took the focus: the first ten characters, trimmed, when not blank (a 0
  // included); the display is cleared then.
  std::optional<Decimal> cashFocused(QString* refusal = nullptr);

  // The pole lines while the cash changes: "應收總計:" and the total ending at byte 30;
  // "收款:" and the cash in 15, "找零:" and the change in 15.
  static PoleLines pole(const Decimal& total, const Decimal& cash, const Decimal& change, int amountDecimals);

 private:
  std::optional<Decimal> take(const QString& text, QString* refusal);
  QString display_ = QString(kDisplayWidth, QLatin1Char(' '));
};

inline constexpr char kAmountTooLarge[] = "S 金額超過允許範圍,請重新輸入";

}  // namespace sp::pos
