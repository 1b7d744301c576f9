#pragma once
// The decimals numbers are shown and typed with, as the settings give them, and the input
// picture of each kind: one reading for every form's number boxes and columns.
#include <QString>

#include "frame/settings/globals.h"

namespace sp::frame {

// The numbers whose decimals the settings give: quantities (`qtydec`), unit prices and costs
// (`pricedec`), amounts (`amtdec`, or `altdec` when `amtdecmode` is not "0"), amounts that
// always take `amtdec`, the totals of sales documents and their receipts (`amtdec` when
// `amtdecmode` is "0" or "2", else `altdec`), and combo quantities (`bomdec`).
enum class Figure { Quantity, Price, Amount, StandardAmount, DocumentAmount, Combo };

// The decimals of each kind as the settings hold them now. A blank or non-digit setting
// counts 0; a digit past the setting's range counts its largest (4, combo quantities 6).
struct Decimals {
  int qty = 0, price = 0, amount = 0, standardAmount = 0, documentAmount = 0, combo = 0;
  static Decimals fromSettings(const Globals& g = globals());
  int of(Figure kind) const;
};
// The width of a kind's input picture: 13 for quantities, 14 for prices and amounts.
int pictureWidth(Figure kind);
// The input picture of a kind with these decimals (getimk): "9999999999.99".
QString picture(Figure kind, const Decimals& d);

}  // namespace sp::frame
