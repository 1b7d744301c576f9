/*
 * Copies an order, quotation, receipt or export invoice into the open sales document through the
 * header and line cursors that the class holds by reference. An import first gathers the source
 * rows into a plain list, then sets header values, fills in the customer, swaps the document's
 * lines for the gathered ones and finally works out costs and totals line by line. That order
 * matters: the customer fill, the pricing and the totals read back what earlier steps put in the
 * header. Outcomes travel in the result object, where a message or error explains an early return
 * and separate marks tell whether the document changed and whether lines came in.
 */
#include "sales/documents/salesimports.h"
#include "sales/documents/imports.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/documents/invoicetables.h"
#include "sales/documents/linepricing.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

namespace sp::sales {

namespace st = frame::setting;
using sp::text::F;
using namespace importparts;

namespace st = frame::setting;
using sp::text::F;

namespace {

// Rows of the data groups the user may see (the check the order and quotation lists make).
bool inDataGroup(const QString& dtgno) {
  // The filter applies only while xdtgmark is 1; with any other value each row passes and the list
  // isn't looked at.
  const frame::Globals& g = frame::globals();
  if (g.xdtgmark != 1) return true;
  return g.xdtglist.contains(dtgno.trimmed());
}

}  // namespace

namespace {

constexpr int kRemarkWidth = 50;

// Rounds first, then pads on the left to 14 characters so that the stock and safety figures of the
// warning line up at the right.
QString qtyText(const Decimal& v, int decimals) {
  return v.rounded(decimals).toString(decimals).rightJustified(14, QLatin1Char(' '));
}

}  // namespace

// ---- the imports

struct SalesImports::SourceLine {
  // One shape for the rows of all four sources, so replaceLines needs no knowledge of their
  // tables. A field the source lacks keeps its default: salcno and lineNo are filled only for
  // export invoices, shipdate for orders and invoices, and a receipt brings just the goods number
  // and quantity.
  QString goodno, ctmno, salcno, rem, rem1;
  std::array<QString, 6> gnote;  // gnote1 .. gnote5, gnote15
  Decimal tradeqty, saleprice, lineNo;
  QDate shipdate;
  bool hasNotes = false;  // order and quotation lines carry ctmno, remarks and notes
};

SalesImports::SalesImports(db::Database& db, db::Cursor& header, db::Cursor& lines, ImportSettings settings,
                           MoneyLookups lookups)
    : db_(db), header_(header), lines_(lines), s_(std::move(settings)), lookups_(std::move(lookups)) {}

// Looks at the first line only: a blank goods number there counts as no lines. The cursor goes
// back to the row it was on, so a caller can ask in the middle of an edit.
bool SalesImports::hasLines() const {
  db::Cursor& l = lines_;
  const int keep = l.position();
  const bool any = l.first() && !blank(l.text(F("goodno")));
  if (keep >= 0) l.go(keep);
  return any;
}

// False means the table could not be opened. A number with no usable rows gives true with an empty
// list, which the caller must test itself.
bool SalesImports::collect(ImportKind kind, const QString& number, QList<SourceLine>* out, QString* error) const {
  out->clear();
  const char* table = kind == ImportKind::Order ? "sitem" : kind == ImportKind::Quotation ? "qitem" : "ipitem";
  const char* key = kind == ImportKind::Order ? "salcno" : kind == ImportKind::Quotation ? "quotno" : "tradeno";
  auto c = db::Cursor::openByKey(db_, F(table), F(key), paddedNumber(number), error);
  if (!c) return false;
  for (bool more = c->first(); more; more = c->next()) {
    if (kind != ImportKind::Receipt && !inDataGroup(c->text(F("dtgno")))) continue;
    SourceLine s;
    s.goodno = c->text(F("goodno"));
    s.tradeqty = c->num(F("tradeqty"));
    if (kind == ImportKind::Order) {
      // Only the open part of an order line is taken: 10 ordered with 4 shipped imports 6, while
      // 10 ordered with 10 or more shipped is skipped.
      const Decimal shipped = c->num(F("shipqty"));
      if (!(s.tradeqty > shipped)) continue;  // nothing left to ship
      s.tradeqty = s.tradeqty - shipped;
      s.shipdate = c->date(F("shipdate"));
    }
    if (kind != ImportKind::Receipt) {
      s.hasNotes = true;
      s.saleprice = c->num(F("saleprice"));
      s.ctmno = c->text(F("ctmno"));
      s.rem = c->text(F("rem"));
      s.rem1 = c->text(F("rem1"));
      for (int i = 0; i < 5; ++i) s.gnote[i] = c->text(QStringLiteral("gnote%1").arg(i + 1));
      s.gnote[5] = c->text(F("gnote15"));
    }
    out->append(s);
  }
  return true;
}

// The number is written to the header before the lookup, so it stays there even when the customer
// isn't filled; customerFound then keeps its default. The other inputs are the header's current
// values, so callers set currency, address and remarks from the source first. With salesPerson
// false the header's salesno is left as it is, which keeps the one taken from an order or
// quotation.
void SalesImports::fillCustomer(const QString& ctmno, bool salesPerson, ImportResult& r) {
  put(header_, F("ctmno"), QVariant(ctmno));
  CustomerFillInput in;
  in.ctmno = header_.text(F("ctmno"));
  in.tradedate = header_.date(F("tradedate"));
  in.addresss = header_.text(F("addresss"));
  in.remark = header_.text(F("remark"));
  in.rem = header_.text(F("rem"));
  in.monthsec = header_.text(F("monthsec"));
  in.taxmark = static_cast<int>(header_.num(F("taxmark")).toLongLong());
  in.curtype = header_.text(F("curtype"));
  const CustomerFill f = CustomerFiller(db_).fill(in);
  if (f.outcome != CustomerFill::Outcome::Filled) return;
  r.customerFound = true;
  r.customer = f;
  // Only what the boxes show, the delivery address and the billing month; terms stay.
  put(header_, F("addresss"), QVariant(f.addresss));
  put(header_, F("monthsec"), QVariant(f.monthsec));
  put(header_, F("attention"), QVariant(f.attention));
  if (salesPerson) put(header_, F("salesno"), QVariant(f.salesno));
}

// Empty when the stock left after this line is at least the safety stock. With 10 in stock and a
// safety stock of 7, selling 3 leaves 7 and gives no warning, while selling 4 leaves 6 and does.
// Goods that are blank or not found count as zero for both figures, so any positive quantity
// warns.
QString SalesImports::safetyWarning(const QString& goodno, const Decimal& qty) const {
  Decimal stock, safe;
  if (!blank(goodno)) {
    QString err;
    auto g = db::Cursor::openByKey(db_, F("goods"), F("goodno"), text::rtrim(goodno), &err);
    if (g && g->first()) {
      stock = g->num(F("quantity"));
      safe = g->num(F("safeqty"));
    }
  }
  if (!(stock - qty < safe)) return {};
  const int d = s_.money.qtyDecimals;
  return QStringLiteral("S目前庫存:") + qtyText(stock, d) + QStringLiteral("\n\n低於安全庫存:") + qtyText(safe, d);
}

// Works on the line the cursor stands on and uses the header's exchange rate, so both must be in
// place before the call. When the rule yields no cost the field isn't touched.
void SalesImports::costLine(const QString& salcno) {
  PricingSettings ps;
  ps.costRule = s_.costRule;
  ps.priceDecimals = s_.money.priceDecimals;
  ps.salesArchive = s_.salesArchive;
  const LinePricing pricing(db_, ps);
  const PricingGoods g = pricing.goods(lines_.text(F("goodno")));
  if (auto cost = pricing.unitCost(g, salcno, header_.num(F("exrate")))) put(lines_, F("cost"), *cost);
}

// Existing lines are removed, not merged. ImportKind::None stands for an export invoice here, the
// one source whose rows bring their own line number and order number.
bool SalesImports::replaceLines(const QList<SourceLine>& src, ImportKind kind, const QString& number,
                                QString* message) {
  const int imaxno = static_cast<int>(header_.integer(F("imaxno")));
  const int n = static_cast<int>(src.size());
  // The check comes before the removal, so a refusal leaves the old lines whole. New keys carry on
  // from imaxno and don't reuse those of the removed lines: with imaxno 12 and 3 rows the keys are
  // 13, 14 and 15, the check is given 14, the key before the last, and imaxno ends at 15.
  if (n > 0 && !schema::nextLineKey(imaxno + n - 1, message)) return false;
  while (lines_.first()) lines_.remove();
  const QString tradeno = header_.text(F("tradeno"));
  const QDate tradedate = header_.date(F("tradedate"));
  static const char* const kNotes[] = {"gnote1", "gnote2", "gnote3", "gnote4", "gnote5", "gnote15"};
  for (int i = 0; i < n; ++i) {
    const SourceLine& s = src[i];
    lines_.append();
    put(lines_, F("tradeno"), QVariant(tradeno));
    put(lines_, F("tradedate"), QVariant(tradedate));
    put(lines_, F("goodno"), QVariant(s.goodno));
    put(lines_, F("tradeqty"), s.tradeqty);
    put(lines_, F("saleprice"), s.saleprice);
    put(lines_, F("pkno"), QVariant(imaxno + 1 + i));
    if (kind == ImportKind::None) {  // an export invoice keeps its own line numbers
      put(lines_, F("line_no"), s.lineNo);
      put(lines_, F("salcno"), QVariant(s.salcno));
    } else {
      put(lines_, F("line_no"), QVariant(i + 1));
      if (kind == ImportKind::Order) put(lines_, F("salcno"), QVariant(paddedNumber(number)));
    }
    if (s.shipdate.isValid()) put(lines_, F("shipdate"), QVariant(s.shipdate));
    if (s.hasNotes) {
      put(lines_, F("ctmno"), QVariant(s.ctmno));
      put(lines_, F("rem"), QVariant(s.rem));
      put(lines_, F("rem1"), QVariant(s.rem1));
      for (int k = 0; k < 6; ++k) put(lines_, F(kNotes[k]), QVariant(s.gnote[k]));
    }
    // The mark is read from the goods record for each line; goods that can't be found get 0.
    if (s_.comboMarks) {
      QString err;
      auto g = db::Cursor::openByKey(db_, F("goods"), F("goodno"), text::rtrim(s.goodno), &err);
      put(lines_, F("cobmk"), QVariant(g && g->first() ? static_cast<int>(g->integer(F("cobmk"))) : 0));
    }
  }
  header_.setValue(F("imaxno"), imaxno + n);
  return true;
}

// Until the source's lines are collected, the keys checked and its header opened, nothing in the
// document is touched, so each early return leaves the entry as it was. A source header without a
// row doesn't stop the import: the lines still come in and the header values are kept.
ImportResult SalesImports::importDocument(ImportKind kind, const QString& number) {
  ImportResult r;
  if (kind == ImportKind::None || blank(number)) return r;
  QList<SourceLine> src;
  if (!collect(kind, number, &src, &r.error)) return r;
  if (src.isEmpty()) {
    r.message = QString::fromUtf8(kind == ImportKind::Order       ? kMsgNoOrderLines
                                  : kind == ImportKind::Quotation ? kMsgNoQuotationLines
                                                                  : kMsgNoReceiptLines);
    return r;
  }
  // The keys are checked before anything changes.
  {
    QString msg;
    const int imaxno = static_cast<int>(header_.integer(F("imaxno")));
    if (!schema::nextLineKey(imaxno + static_cast<int>(src.size()) - 1, &msg)) {
      r.message = msg;
      return r;
    }
  }

  // Header values of the source.
  const char* table = kind == ImportKind::Order ? "salc" : kind == ImportKind::Quotation ? "quot" : "inp";
  const char* key = kind == ImportKind::Order ? "salcno" : kind == ImportKind::Quotation ? "quotno" : "tradeno";
  auto h = db::Cursor::openByKey(db_, F(table), F(key), paddedNumber(number), &r.error);
  if (!h) return r;
  if (h->first()) {
    header_.setValue(F("curtype"), QVariant(h->text(F("curtype"))));
    header_.setValue(F("exrate"), h->num(F("exrate")));
    if (kind != ImportKind::Receipt) {
      header_.setValue(F("salesno"), QVariant(h->text(F("salesno"))));
      // Payment terms and remark are joined by two spaces, then cut to the width of 50 by Big5
      // measure, in which a Chinese character takes two bytes; a plain character count could let
      // through too much.
      const QString remark = h->text(F("payment")).trimmed() + QStringLiteral("  ") + h->text(F("rem")).trimmed();
      header_.setValue(F("remark"), QVariant(text::big5Left(remark, kRemarkWidth)));
    }
    if (kind != ImportKind::Quotation) put(header_, F("deptno"), QVariant(h->text(F("deptno"))));
    // A blank remark in the source doesn't wipe one already typed.
    if (!blank(h->text(F("rem")))) header_.setValue(F("rem"), QVariant(h->text(F("rem")).trimmed()));
    if (kind == ImportKind::Order) {
      header_.setValue(F("addresss"), QVariant(h->text(F("addresss"))));
      header_.setValue(F("taxmark"), h->num(F("taxmark")));
      header_.setValue(F("udfkey1"), QVariant(h->text(F("udfkey1"))));
      header_.setValue(F("udfkey2"), QVariant(h->text(F("udfkey2"))));
    }
  }
  // A receipt has no customer to offer, so the one already in the header is filled in again;
  // orders and quotations take the customer of their first collected line.
  fillCustomer(kind == ImportKind::Receipt ? header_.text(F("ctmno")) : src.first().ctmno, false, r);

  QString msg;
  replaceLines(src, kind, number, &msg);  // the keys were checked above
  r.changed = true;
  r.imported = true;

  // Cost and (from a receipt) price each line, in order; warn of stock below safety stock.
  PricingSettings ps;
  ps.priceRule = s_.priceRule;
  ps.dealerPrices = s_.dealerPrices;
  ps.costRule = s_.costRule;
  ps.costReplace = true;
  ps.salesArchive = s_.salesArchive;
  ps.priceDecimals = s_.money.priceDecimals;
  const LinePricing pricing(db_, ps);
  // Read after the customer fill and the source's rate, so prices follow the customer and exchange
  // rate the document now has.
  const PricingHeader ph{header_.text(F("ctmno")), header_.num(F("exrate")), header_.num(F("discrate"))};
  const QString costOrder = paddedNumber(number);
  for (bool more = lines_.first(); more; more = lines_.next()) {
    costLine(costOrder);
    if (kind == ImportKind::Receipt) {
      BulkRow row;
      row.goodno = lines_.text(F("goodno"));
      // Only the price: the cost was set by the rule above.
      PricingSettings priceOnly = ps;
      priceOnly.costRule = st::CostRule::Other;
      LinePricing(db_, priceOnly).bulkPrice(row, ph);
      put(lines_, F("saleprice"), row.saleprice);
      put(lines_, F("saleprice2"), row.saleprice2);
      put(lines_, F("discrate"), row.discrate);
    }
    if (s_.safetyWarning) {
      const QString w = safetyWarning(lines_.text(F("goodno")), lines_.num(F("tradeqty")));
      if (!w.isEmpty()) r.warnings << w;
    }
  }
  // Must follow the loop, since a receipt's lines get their prices only there.
  DocumentMoney(header_, lines_, s_.money, lookups_).applySubtotal();
  lines_.first();
  return r;
}

// Unlike importDocument, this changes the header before the lines are read.
ImportResult SalesImports::importInvoice(const InvoiceTables& tables, const QString& number) {
  ImportResult r;
  std::optional<InvoiceHeader> inv;
  if (!tables.header(number, &inv, &r.error)) return r;
  if (!inv || blank(number)) {
    r.message = QString::fromUtf8(kMsgNoData);
    r.focusInvoice = true;
    return r;
  }
  header_.setValue(F("curtype"), QVariant(inv->curtype));
  header_.setValue(F("exrate"), inv->exrate);
  fillCustomer(inv->ctmno, true, r);
  // Set ahead of the line checks: an invoice without lines, or one whose keys are refused, returns
  // with changed true and imported not set, the new header values in place and the old lines still
  // there.
  r.changed = true;

  QList<InvoiceLine> lines;
  if (!tables.lines(number, &lines, &r.error)) return r;
  if (lines.isEmpty()) {
    r.message = QString::fromUtf8(kMsgNoInvoiceLines);
    return r;
  }
  QList<SourceLine> src;
  for (const InvoiceLine& l : lines) {
    SourceLine s;
    s.goodno = l.goodno;
    s.salcno = l.salcno;
    s.lineNo = l.lineNo;
    s.tradeqty = l.tradeqty;
    s.saleprice = l.saleprice;
    s.shipdate = l.shipdate;
    src.append(s);
  }
  if (!replaceLines(src, ImportKind::None, number, &r.message)) return r;
  r.imported = true;
  DocumentMoney money(header_, lines_, s_.money, lookups_);
  // Taken after the invoice's currency is in the header, as the line amounts are worked out to
  // that currency's decimals.
  const int d = money.currencyDecimals();
  Decimal amount;
  for (bool more = lines_.first(); more; more = lines_.next()) {
    // Each invoice line is costed against its own order number, whereas importDocument passes the
    // one source number for all lines.
    costLine(lines_.text(F("salcno")));
    const Decimal g = schema::lineAmount(lines_.num(F("tradeqty")), lines_.num(F("saleprice")), d);
    put(lines_, F("gamount"), g);
    // The header amount is the sum of the line amounts as already worked out to the currency's
    // decimals, so it agrees with the lines shown.
    amount += g;
  }
  header_.setValue(F("amount"), amount);
  lines_.first();
  return r;
}

}  // namespace sp::sales
