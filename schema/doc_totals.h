#pragma once
// Totals of a sales document (outp and its opitem lines): amount, 5% sales tax of a triplicate
// invoice, total, quantity total, line discount, change, the checkout remark and commission.
// Every amount is rounded to the decimals the caller passes (the total decimals, or the
// document currency's decimals when lines keep their own amounts).
#include <QList>
#include <QString>

#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
}

namespace sp::schema {

using db::Decimal;

// outp.taxmark
enum TaxMark { kTriplicate = 1, kDuplicate = 2, kZeroRated = 3 };

// outp.tkname of a bill the ordering screen's checkout stored; back-office documents leave it
// blank, and this tells the two apart in one table.
inline constexpr char kBillSource[] = "前台收銀";

struct TotalsLine {
  Decimal tradeqty;
  Decimal saleprice;
  Decimal gamount;  // the line's own amount, summed instead in gamount mode
};

struct TotalsOptions {
  int decimals = 0;          // amount decimals
  int qtyDecimals = 3;       // quantity decimals (totqty)
  bool gamountMode = false;  // amtdecmode 2: the header adds up the lines' gamount
  bool taxEdit = false;      // taxedit: a typed tax other than 0 is kept
  Decimal typedTax;          // the tax on the screen
};

struct DocTotals {
  Decimal amount, tax, tamount, totqty;
};

// tradeqty x saleprice rounded.
Decimal lineAmount(const Decimal& tradeqty, const Decimal& saleprice, int decimals);
// amount x 5% rounded for a triplicate invoice; 0 for the other kinds.
Decimal salesTax(int taxmark, const Decimal& amount, int decimals);
DocTotals documentTotals(int taxmark, const QList<TotalsLine>& lines, const TotalsOptions& options);

// Reads the visible lines (tradeqty, saleprice, gamount) and writes amount, tax, tamount and
// totqty on the header's current row; in gamount mode each line's gamount is first set to its
// rounded amount. The typed tax is the header's tax.
DocTotals applyDocumentTotals(db::Cursor& header, db::Cursor& lines, TotalsOptions options);

// saleprice = saleprice2 x discrate / 100, rounded to the price decimals.
Decimal discountedPrice(const Decimal& saleprice2, const Decimal& discrate, int priceDecimals);

// outp.retcash: the seven payments (cash, card, prepaid, cheque, voucher, prepaid card, on account)
// added up, less the total.
struct Payments {
  Decimal cashpay, crdpay, prepay, ckpay, billpay, pcardpay, debtamt;
};
Decimal changeDue(const Payments& p, const Decimal& tamount);

// outp.remark of a checkout bill: "前檯", the change and the card amount when not 0.
QString checkoutRemark(const Decimal& change, const Decimal& cardAmount, int decimals);

// outp.comamt: amount x comrate / 100 rounded; a duplicate-invoice amount is first taken out of
// tax (/ 1.05, rounded).
Decimal commission(int taxmark, const Decimal& amount, const Decimal& comrate, int decimals);

}  // namespace sp::schema
