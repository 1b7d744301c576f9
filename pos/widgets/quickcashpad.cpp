/*
 * Holds the text typed on the cash keypad and turns it into an amount; enter() and cashFocused()
 * both hand their text to take(), which applies the cash limit.
 */
#include "pos/widgets/quickcashpad.h"

#include "platform/devices/devicebytes.h"
#include "platform/text/literals.h"

namespace sp::pos {

namespace {

using sp::text::U;

}  // namespace

void QuickCashPad::digit(QChar d) {
  const QString t = display_.trimmed();
  // Blanks do not count: 25 blanks trim to nothing, so a first 5 leaves just "5".
  if (t.size() >= kDisplayWidth) return;
  display_ = t + d;
}

void QuickCashPad::clear() { display_ = QString(kDisplayWidth, QLatin1Char(' ')); }

std::optional<Decimal> QuickCashPad::take(const QString& text, QString* refusal) {
  const std::optional<Decimal> v = Decimal::parse(text);
  if (!v) return std::nullopt;
  // The limit itself passes; 10000000000 is refused. Text that does not parse gives none and
  // leaves *refusal untouched.
  if (*v > kCashLimit || *v < -kCashLimit) {
    if (refusal) *refusal = U(kAmountTooLarge);
    return std::nullopt;
  }
  return v;
}

std::optional<Decimal> QuickCashPad::enter(QString* refusal) {
  const QString t = display_.trimmed();
  clear();
  const std::optional<Decimal> v = take(t, refusal);
  if (!v || v->isZero()) return std::nullopt;
  return v;
}

std::optional<Decimal> QuickCashPad::cashFocused(QString* refusal) {
  // Copied before clear() wipes it; a blank start returns earlier and keeps the display.
  const QString t = display_.left(10).trimmed();
  if (t.isEmpty()) return std::nullopt;
  clear();
  return take(t, refusal);
}

PoleLines QuickCashPad::pole(const Decimal& total, const Decimal& cash, const Decimal& change, int amountDecimals) {
  PoleLines p;
  p.line1 = devices::labelled(U("應收總計:"), total.toString(amountDecimals), devices::kPoleWidth);
  p.line2 = devices::labelled(U("收款:"), cash.toString(amountDecimals), 15) +
            devices::labelled(U("找零:"), change.toString(amountDecimals), 15);
  return p;
}

}  // namespace sp::pos
