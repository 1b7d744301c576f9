/*
 * Computes the money figures of sales documents with decimal arithmetic, rounding at each stage.
 * applyDocumentTotals reads the cursors, lets documentTotals do the sums and writes the results
 * back; the other functions work on plain values.
 */
#include "schema/doc_totals.h"

#include "platform/db/cursor.h"

namespace sp::schema {

namespace {
const Decimal kTaxRate = Decimal::fromScaled(5, 2);      // 0.05
const Decimal kTaxFactor = Decimal::fromScaled(105, 2);  // 1.05
const Decimal kPercent = Decimal::fromScaled(1, 2);      // 0.01
}  // namespace

Decimal lineAmount(const Decimal& tradeqty, const Decimal& saleprice, int decimals) {
  return (tradeqty * saleprice).rounded(decimals);
}

// Only kTriplicate adds tax on top: 1000 gives 50. Other marks give zero.
Decimal salesTax(int taxmark, const Decimal& amount, int decimals) {
  if (taxmark != kTriplicate) return Decimal();
  return (amount * kTaxRate).rounded(decimals);
}

DocTotals documentTotals(int taxmark, const QList<TotalsLine>& lines, const TotalsOptions& o) {
  DocTotals t;
  for (const TotalsLine& l : lines) {
    // Each line is rounded before it is added: two lines of 1 x 0.333 at two decimals total 0.66,
    // not 0.67.
    t.amount += o.gamountMode ? l.gamount : lineAmount(l.tradeqty, l.saleprice, o.decimals);
    t.totqty += l.tradeqty.rounded(o.qtyDecimals);
  }
  t.amount = t.amount.rounded(o.decimals);
  // A typed tax of zero counts as not typed, so the computed tax applies.
  t.tax = (o.taxEdit && !o.typedTax.isZero()) ? o.typedTax : salesTax(taxmark, t.amount, o.decimals);
  t.tamount = t.amount + t.tax;
  return t;
}

DocTotals applyDocumentTotals(db::Cursor& header, db::Cursor& lines, TotalsOptions options) {
  const int keep = lines.position();
  QList<TotalsLine> list;
  for (bool more = lines.first(); more; more = lines.next()) {
    TotalsLine l{lines.num(QStringLiteral("tradeqty")), lines.num(QStringLiteral("saleprice")),
                 lines.num(QStringLiteral("gamount"))};
    if (options.gamountMode) {
      // The line's stored gamount is replaced by quantity times price before it is summed.
      l.gamount = lineAmount(l.tradeqty, l.saleprice, options.decimals);
      lines.setValue(QStringLiteral("gamount"), l.gamount);
    }
    list << l;
  }
  // Puts the caller's current line back after the scan.
  if (keep >= 0) lines.go(keep);
  // Must be read before the header's tax is overwritten below; whatever the caller put in typedTax
  // is ignored.
  options.typedTax = header.num(QStringLiteral("tax"));
  const DocTotals t =
      documentTotals(static_cast<int>(header.num(QStringLiteral("taxmark")).toLongLong()), list, options);
  header.setValue(QStringLiteral("amount"), t.amount);
  header.setValue(QStringLiteral("tax"), t.tax);
  header.setValue(QStringLiteral("tamount"), t.tamount);
  if (header.columnIndex(QStringLiteral("totqty")) >= 0) header.setValue(QStringLiteral("totqty"), t.totqty);
  return t;
}

// discrate is a percentage to pay: 250 at 90 gives 225.
Decimal discountedPrice(const Decimal& saleprice2, const Decimal& discrate, int priceDecimals) {
  return (saleprice2 * discrate * kPercent).rounded(priceDecimals);
}

// A negative result is what remains unpaid; debtamt counts as a payment.
Decimal changeDue(const Payments& p, const Decimal& tamount) {
  return p.cashpay + p.crdpay + p.prepay + p.ckpay + p.billpay + p.pcardpay + p.debtamt - tamount;
}

QString checkoutRemark(const Decimal& change, const Decimal& cardAmount, int decimals) {
  QString s = QStringLiteral("前檯");
  if (!change.rounded(decimals).isZero()) s += QStringLiteral("收銀找零:") + change.toString(decimals);
  if (!cardAmount.rounded(decimals).isZero()) s += QStringLiteral("刷卡金額:") + cardAmount.toString(decimals);
  return s;
}

// For kDuplicate the tax is taken out first: 1050 becomes 1000, and a comrate of 3 gives 30.
Decimal commission(int taxmark, const Decimal& amount, const Decimal& comrate, int decimals) {
  const Decimal base = taxmark == kDuplicate ? amount.divided(kTaxFactor, decimals) : amount;
  return (base * comrate * kPercent).rounded(decimals);
}

}  // namespace sp::schema
