/*
 * Takes a scanned text through resolve to a goods code, then either raises the quantity of a line
 * or appends a line with the figures from price. The settings are held as a snapshot in the panel,
 * so a setting changed later does not reach it until a new panel is made. A successful scan leaves
 * its goods and batch in setLast, and lastLineQuantity and correctQuantity find the line again by
 * these two values. Both cursors belong to the caller, and a search or an append moves the lines
 * cursor.
 */
#include "sales/documents/barcodepanel.h"

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/specialprice.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "schema/line_keys.h"

namespace sp::sales {

namespace {

namespace st = frame::setting;

using sp::text::F;
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// One scan is cut at both widths because a batch number may be longer than a goods code: a plain
// text of 28 characters keeps all 28 for the batch search and the first 25 for the goods lookups.
constexpr int kGoodsTextWidth = 25;  // goods and barcode lookups
constexpr int kBatchTextWidth = 30;  // batch numbers

}  // namespace

BarcodeSettings BarcodeSettings::read() {
  BarcodeSettings s;
  s.composite = masters::CompositeLayout::fromSettings();
  s.batchScan = st::batchScan() == st::BatchScan::ByBatchNumber;
  s.countOne = st::batchScanQuantity() == st::BatchScanQuantity::AddOne;
  s.priceRule = st::priceRule();
  s.dealerPrices = st::dealerPrices() != st::DealerPrices::None;
  // Only MovingAverage turns this off, so under PurchasePrice too a new line takes scost.
  s.standardCost = st::costRule() != st::CostRule::MovingAverage;
  s.salesArchive = st::salesArchive() == st::SalesArchive::Searched;
  s.money = MoneyRules::fromSettings();
  // The program's own date goes before the computer's clock, which is used only when xtoday is not
  // valid.
  s.today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  return s;
}

// The database and both cursors are kept as references and must outlive the panel; settings and
// lookups become its own.
BarcodePanel::BarcodePanel(db::Database& db, db::Cursor& header, db::Cursor& lines, BarcodeSettings settings,
                           MoneyLookups lookups)
    : db_(db), header_(header), lines_(lines), s_(std::move(settings)), lookups_(std::move(lookups)) {}

LinePricing BarcodePanel::pricing() const {
  PricingSettings ps;
  ps.priceRule = s_.priceRule;
  ps.dealerPrices = s_.dealerPrices;
  ps.salesArchive = s_.salesArchive;
  ps.priceDecimals = s_.money.priceDecimals;
  return LinePricing(db_, ps);
}

void BarcodePanel::setLast(const QString& goodno, const QString& lotno) {
  lastGoodno_ = goodno;
  lastLotno_ = lotno;
}

// The goods code goes before the barcode: a text that is the code of one goods and the barcode of
// another gives the first. An empty result means neither was found, which lets resolve go on to
// its next reading of the scan.
QString BarcodePanel::goodsByCodeOrBarcode(const QString& text) const {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  const PricingGoods g = pricing().goods(t);
  if (g.found) return g.goodno;
  const db::TableDef* goods = db_.tableDef(F("goods"));
  const db::FieldDef* bc = goods ? goods->field(F("gbarcode")) : nullptr;
  // A text wider than the barcode field cannot equal a stored barcode, so it is not searched for.
  if (!bc || text::big5Width(t) > bc->width) return {};
  QString err;
  auto c = db::Cursor::openByKey(db_, F("goods"), F("gbarcode"), t, &err);
  if (c && c->first()) return c->text(F("goodno"));
  return {};
}

// Tries the readings from the most specific to the plainest. A composite cut counts only when its
// goods part is known; otherwise the same scan goes on to the batch search and then to the plain
// lookup.
BarcodePanel::Resolved BarcodePanel::resolve(const QString& text25, const QString& text30) const {
  Resolved r;
  const QString item = text25.trimmed();
  if (s_.composite.on) {
    const masters::CompositeParts parts = masters::cutComposite(item, s_.composite);
    const QString code = goodsByCodeOrBarcode(parts.goods);
    if (!code.isEmpty()) {
      r.goodno = code;
      r.composite = true;
      const QString digits = parts.price.trimmed();
      bool ok = false;
      // The price part is read as a whole number, so 00150 gives 150. A part that is no number
      // gives 0, which price later replaces with the list price.
      const qlonglong whole = digits.toLongLong(&ok);
      r.barcodePrice = ok ? Decimal(whole) : Decimal(0);
      r.remark = parts.remark;
      return r;
    }
  }
  if (s_.batchScan) {
    const db::TableDef* t = db_.tableDef(F("bgoods"));
    // Without the batch table the scan falls through to the goods lookup.
    if (t && db_.tableExists(t->database, t->name)) {
      QString err;
      auto rows = db::Cursor::openTable(db_, F("bgoods"), db::Buffering::Row, &err, F("\"lotno\" = ?"),
                                        {text::rtrim(text::big5Left(text30, kBatchTextWidth))}, {});
      if (rows && !rows->isEmpty()) {
        rows->setOrder({F("quantity")});
        rows->last();  // the largest stock of the batch
        // Of equal quantities the first stored one counts.
        const Decimal top = rows->num(F("quantity"));
        // With quantities sorted 2, 7, 7 the last row gives 7, and this pass from the front stops
        // at the second row.
        for (bool more = rows->first(); more; more = rows->next())
          if (rows->num(F("quantity")) == top) break;
        r.goodno = rows->text(F("goodno"));
        r.lotno = rows->text(F("lotno"));
        r.batchQty = top;
        r.batch = true;
        return r;
      }
    }
  }
  const QString code = goodsByCodeOrBarcode(item);
  // An unknown text is handed on as typed; scan looks it up in the master and answers NoGoods.
  r.goodno = code.isEmpty() ? item : code;
  return r;
}

// The order of the branches is the precedence: a price carried by the barcode beats every rule,
// and a negative list price of a discount goods beats the price rule. The standard price stays the
// list price even where a level price is charged.
BarcodePrice BarcodePanel::price(const PricingGoods& g, const QString& ctmno,
                                 const std::optional<Decimal>& barcodePrice) const {
  const LinePricing lp = pricing();
  const int pd = s_.money.priceDecimals;
  const PricingCustomer c = lp.customer(ctmno);
  const int level = s_.dealerPrices ? c.level : 0;
  const Decimal list = g.listprice[0];
  // Levels above 10 have no level price: they take the standard price.
  const Decimal levelPrice = LinePricing::levelPrice(g, level, list);
  BarcodePrice p;
  p.standard = list;
  p.percent = Decimal(100);
  const st::PriceRule r = s_.priceRule;
  if (barcodePrice) {
    p.price = *barcodePrice;
  } else if (list.isNegative() && g.isDiscountKind()) {
    p.price = list;
  } else if (r == st::PriceRule::StandardPrice) {
    p.price = levelPrice;
  } else if (r == st::PriceRule::LastPrice) {
    p.price = lp.lastPrice(g.goodno, ctmno);
  } else if (r == st::PriceRule::CustomerRate || r == st::PriceRule::GoodsRate) {
    const Decimal factor = masters::percentFactor(r == st::PriceRule::CustomerRate ? c.discrate : g.discrate);
    // A factor of 0.85 on a level price of 120 gives a price of 102 and a percent of 85.
    p.price = (levelPrice * factor).rounded(pd);
    p.percent = factor * Decimal(100);
  } else if (r == st::PriceRule::DocumentRate) {
    p.percent = header_.num(F("discrate"));
    p.price = LinePricing::applyRate(levelPrice, p.percent, pd);
  } else if (r == st::PriceRule::SpecialPrice) {
    const auto sp = masters::specialprice(db_, g.goodno, ctmno);
    // A special price without a valid end date does not expire, and one that ends today still
    // holds. An expired or absent one gives 0 and so ends as the list price.
    p.price = sp && (!sp->edate.isValid() || sp->edate >= s_.today) ? sp->saleprice : Decimal(0);
  } else {
    p.price = list;
  }
  if (p.price.isZero()) p.price = list;
  return p;
}

// On success the lines cursor stands on the match, and callers write to that row directly. With
// byLot false the batch is ignored.
bool BarcodePanel::findLine(const QString& goodno, const QString& lotno, bool byLot) {
  const QString g = text::rtrim(goodno);
  const QString l = text::rtrim(lotno);
  return lines_.locate([&](const db::Cursor& c) {
    return text::rtrim(c.text(F("goodno"))) == g && (!byLot || text::rtrim(c.text(F("lotno"))) == l);
  });
}

ScanResult BarcodePanel::scan(const QString& scanned) {
  ScanResult res;
  const QString ctmno = text::big5Left(header_.text(F("ctmno")), 10);
  if (blank(ctmno)) {
    res.outcome = ScanResult::Outcome::NoCustomer;
    res.message = QString::fromUtf8(kMsgBarcodeNoCustomer);
    return res;
  }
  const QString text25 = text::big5Left(scanned, kGoodsTextWidth);
  const QString text30 = text::big5Left(scanned, kBatchTextWidth);
  if (blank(text30)) return res;

  DocumentMoney money(header_, lines_, s_.money, lookups_);
  const LinePricing lp = pricing();
  const Resolved found = resolve(text25, text30);
  // This lookup is needed even after resolve, which may return a text no goods has.
  const PricingGoods g = lp.goods(found.goodno);
  if (!g.found) {
    res.outcome = ScanResult::Outcome::NoGoods;
    res.message = QString::fromUtf8(kMsgBarcodeNoGoods);
    money.applySubtotal();
    return res;
  }
  // A scan that names no batch counts one also where scans take the batch's stock: taking a
  // stock of 0 would wipe the quantity of the line it lands on.
  const bool batchQty = !s_.countOne && found.batch;
  const Decimal scanQty = batchQty ? found.batchQty : Decimal(1);
  res.goodno = g.goodno;
  res.lotno = found.lotno;

  // While composite barcodes are switched on every scan gets its own line, since two labels of the
  // same goods can carry different prices and remarks.
  if (!s_.composite.on && findLine(g.goodno, found.lotno, found.batch)) {
    // Batch stock replaces the quantity: a batch of 40 scanned twice stays at 40, while a counting
    // scan makes 41 of it.
    const Decimal qty = batchQty ? scanQty : lines_.num(F("tradeqty")) + Decimal(1);
    lines_.setValue(F("tradeqty"), qty);
    res.outcome = ScanResult::Outcome::Counted;
  } else {
    const int imaxno = static_cast<int>(header_.integer(F("imaxno")));
    // The key is drawn before anything is written, so running out of keys leaves header and lines
    // as they were.
    const auto key = schema::nextLineKey(imaxno, &res.message);
    if (!key) {
      res.outcome = ScanResult::Outcome::KeysExhausted;
      return res;
    }
    BarcodePrice p = price(g, ctmno, found.composite ? std::optional<Decimal>(found.barcodePrice) : std::nullopt);
    const int pd = s_.money.priceDecimals;
    // Both figures are converted, so the percent derived from them below compares like with like.
    if (lp.customer(ctmno).taxIncluded) {
      p.price = LinePricing::taxIncluded(p.price, pd);
      p.standard = LinePricing::taxIncluded(p.standard, pd);
    }
    const Decimal rate = homeRate(header_.num(F("exrate")));
    // At a rate of 30 and two price decimals, a cost of 100 becomes 3.333333333333 and then 3.33.
    const Decimal cost = (s_.standardCost ? g.scost : g.cost).divided(rate, 12).rounded(pd);
    Decimal lineNo(1);
    if (lines_.last() && !lines_.num(F("line_no")).isZero()) lineNo = lines_.num(F("line_no")) + Decimal(1);
    Decimal percent = p.percent;
    // A percent still at 100 is derived from the prices: 80 against a standard of 100 gives 80. A
    // zero standard price keeps 100 and avoids a division by zero.
    if (percent == Decimal(100) && !p.standard.isZero()) percent = p.price.divided(p.standard, 12) * Decimal(100);
    header_.setValue(F("imaxno"), *key);
    lines_.append();
    lines_.setValue(F("tradeno"), QVariant(header_.text(F("tradeno"))));
    lines_.setValue(F("goodno"), QVariant(g.goodno));
    lines_.setValue(F("tradeqty"), scanQty);
    lines_.setValue(F("pkno"), QVariant(*key));
    lines_.setValue(F("line_no"), lineNo);
    lines_.setValue(F("saleprice"), p.price);
    lines_.setValue(F("saleprice2"), p.standard);
    lines_.setValue(F("discrate"), percent);
    lines_.setValue(F("cost"), cost);
    lines_.setValue(F("rem"), QVariant(found.composite ? found.remark : QString()));
    lines_.setValue(F("lotno"), QVariant(found.lotno));
    res.outcome = ScanResult::Outcome::Added;
  }
  // The row is noted first so that the cursor can return to it whatever the subtotal does with the
  // lines.
  const int at = lines_.position();
  setLast(res.goodno, res.lotno);
  money.applySubtotal();
  if (at >= 0) lines_.go(at);
  return res;
}

std::optional<Decimal> BarcodePanel::lastLineQuantity() {
  // The batch takes part in the search only if the last scan had one; otherwise the goods code
  // alone decides.
  const bool byLot = s_.batchScan && !blank(lastLotno_);
  if (blank(lastGoodno_) || !findLine(lastGoodno_, lastLotno_, byLot)) return std::nullopt;
  return lines_.num(F("tradeqty"));
}

// The quantity replaces the old one and is not added to it. Goods no longer in the master end the
// call before any line is touched.
bool BarcodePanel::correctQuantity(const Decimal& qty) {
  if (!pricing().goods(lastGoodno_).found) return false;
  const bool byLot = s_.batchScan && !blank(lastLotno_);
  if (findLine(lastGoodno_, lastLotno_, byLot)) lines_.setValue(F("tradeqty"), qty);
  const int at = lines_.position();
  DocumentMoney(header_, lines_, s_.money, lookups_).applySubtotal();
  if (at >= 0) lines_.go(at);
  return true;
}

}  // namespace sp::sales
