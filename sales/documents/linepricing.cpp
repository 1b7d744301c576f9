/*
 * Works out the price, comparison price, rate, unit cost and units of a sales line from the goods,
 * the customer, earlier sales and the settings. Goods entry runs the price cascade and then the
 * gift rule, while rows added in bulk go through a similar but separate set of rules. Both look up
 * the goods and the customer anew on each call, then share the static helpers for level price and
 * rate. The settings are a snapshot held by the object, so a changed setting counts only after
 * setSettings. Lookups that find nothing give default values, not errors.
 */
#include "sales/documents/linepricing.h"

#include "frame/settings/settingscatalog.h"
#include "masters/customers/specialprice.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::sales {

namespace {

namespace st = frame::setting;

// 105 with two decimals, that is 1.05.
const Decimal kTaxDivisor = Decimal::fromScaled(105, 2);

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// A code bound as its field stores it; nullopt when the table or field is missing.
std::optional<QVariant> bound(db::Database& db, const QString& table, const QString& field, const QString& value) {
  // The hand-written queries below compare columns directly, so the value must first be normalized
  // and converted just as the column stores it.
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  if (!f) return std::nullopt;
  return db::toStorage(*f, db::normalize(*f, value));
}

db::FieldDef numField(const char* name) { return db::N(QLatin1String(name), 14, 4); }

}  // namespace

// The decimals come from the caller; the other values are read from the settings catalog at this
// moment.
PricingSettings PricingSettings::read(int priceDecimals) {
  PricingSettings s;
  s.priceRule = st::priceRule();
  s.dealerPrices = st::dealerPrices() != st::DealerPrices::None;
  s.costRule = st::costRule();
  s.costReplace = st::lineCost() == st::LineCost::Recomputed;
  s.giftKind = st::stored(st::giftkind);
  s.salesArchive = st::salesArchive() == st::SalesArchive::Searched;
  s.calcBaseStandard = st::priceCalcBase() == st::PriceCalcBase::StandardPrice;
  s.priceDecimals = priceDecimals;
  return s;
}

PricedLine PricedLine::fromCursor(const db::Cursor& c) {
  PricedLine l;
  // A column the cursor lacks leaves the member at its default, so a missing number reads as 0 and
  // missing text as empty.
  auto text = [&](const char* f, QString& out) {
    if (c.columnIndex(QLatin1String(f)) >= 0) out = c.text(QLatin1String(f));
  };
  auto num = [&](const char* f, Decimal& out) {
    if (c.columnIndex(QLatin1String(f)) >= 0) out = c.num(QLatin1String(f));
  };
  text("goodno", l.goodno);
  text("salcno", l.salcno);
  text("okind", l.okind);
  num("saleprice", l.saleprice);
  num("saleprice2", l.saleprice2);
  num("discrate", l.discrate);
  num("cost", l.cost);
  text("unit", l.unit);
  text("punit1", l.punit1);
  text("punit2", l.punit2);
  num("pquan1", l.pquan1);
  num("pquan2", l.pquan2);
  return l;
}

// goodno, salcno and okind are not written back: the rules only read them, and they identify the
// line.
void PricedLine::toCursor(db::Cursor& c) const {
  auto text = [&](const char* f, const QString& v) {
    if (c.columnIndex(QLatin1String(f)) >= 0) c.setValue(QLatin1String(f), QVariant(v));
  };
  auto num = [&](const char* f, const Decimal& v) {
    if (c.columnIndex(QLatin1String(f)) >= 0) c.setValue(QLatin1String(f), v);
  };
  num("saleprice", saleprice);
  num("saleprice2", saleprice2);
  num("discrate", discrate);
  num("cost", cost);
  text("unit", unit);
  text("punit1", punit1);
  text("punit2", punit2);
  num("pquan1", pquan1);
  num("pquan2", pquan2);
}

bool PricingGoods::isDiscountKind() const { return kindno.startsWith(QString::fromUtf8(kDiscountKindPrefix)); }

LinePricing::LinePricing(db::Database& db, PricingSettings settings) : db_(db), s_(std::move(settings)) {}

Decimal LinePricing::levelPrice(const PricingGoods& g, int level, const Decimal& outside) {
  // Tested before the level, so unknown goods give 0 even when the caller passes another price as
  // outside.
  if (!g.found) return Decimal(0);
  // Level 0 gives listprice and level 3 gives listprice3, while 11 or -1 gives outside. The test
  // also keeps the index within the eleven entries of the array.
  if (level < 0 || level > 10) return outside;
  return g.listprice[static_cast<size_t>(level)];
}

Decimal LinePricing::taxIncluded(const Decimal& price, int decimals) {
  // The quotient is carried to 12 places so that only the last step rounds to the wanted decimals.
  // A price of 210 becomes 200, and 100 with two decimals becomes 95.24.
  return price.divided(kTaxDivisor, 12).rounded(decimals);
}

Decimal LinePricing::applyRate(const Decimal& base, const Decimal& rate, int decimals) {
  // The rate is a percentage: 200 at 85 gives 170. Multiplying before dividing keeps the product
  // exact until the division.
  return (base * rate).divided(Decimal(100), 12).rounded(decimals);
}

Decimal LinePricing::ownRate(const Decimal& rate) { return rate.isZero() ? Decimal(100) : rate; }

PricingGoods LinePricing::goods(const QString& goodno) const {
  PricingGoods g;
  // Trailing blanks are dropped before both the width test and the lookup. A blank code, an
  // unknown one and a failed query all come back with found false.
  const QString code = text::rtrim(goodno);
  if (blank(code)) return g;
  const db::TableDef* t = db_.tableDef(QStringLiteral("goods"));
  const db::FieldDef* f = t ? t->field(QStringLiteral("goodno")) : nullptr;
  // The whole code: a longer text is never cut down to match a shorter stored code.
  if (!f || text::big5Width(code) > f->width) return g;
  QString err;
  auto rows = db::Cursor::openByKey(db_, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  if (!rows || !rows->first()) return g;
  g.found = true;
  g.goodno = rows->text(QStringLiteral("goodno"));
  g.kindno = rows->text(QStringLiteral("kindno"));
  g.listprice[0] = rows->num(QStringLiteral("listprice"));
  for (int i = 1; i <= 10; ++i) g.listprice[static_cast<size_t>(i)] = rows->num(QStringLiteral("listprice%1").arg(i));
  g.discrate = rows->num(QStringLiteral("discrate"));
  g.scost = rows->num(QStringLiteral("scost"));
  g.cost = rows->num(QStringLiteral("cost"));
  g.unit = rows->text(QStringLiteral("unit"));
  g.punit1 = rows->text(QStringLiteral("punit1"));
  g.punit2 = rows->text(QStringLiteral("punit2"));
  g.pquan1 = rows->num(QStringLiteral("pquan1"));
  g.pquan2 = rows->num(QStringLiteral("pquan2"));
  return g;
}

PricingCustomer LinePricing::customer(const QString& ctmno) const {
  PricingCustomer c;
  const QString code = text::rtrim(ctmno);
  if (blank(code)) return c;
  const db::TableDef* t = db_.tableDef(QStringLiteral("ctm"));
  const db::FieldDef* f = t ? t->field(QStringLiteral("ctmno")) : nullptr;
  // As with goods, a code wider than its field is refused here, so it cannot match a shorter
  // customer code.
  if (!f || text::big5Width(code) > f->width) return c;
  QString err;
  auto rows = db::Cursor::openByKey(db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), code, &err);
  if (!rows || !rows->first()) return c;
  c.found = true;
  // The level is not checked against 0 to 10 here; levelPrice deals with values outside that
  // range.
  c.level = static_cast<int>(rows->num(QStringLiteral("outside")).toLongLong());
  c.taxIncluded = rows->num(QStringLiteral("tax3in")).toLongLong() == 1;
  c.discrate = rows->num(QStringLiteral("discrate"));
  return c;
}

std::optional<Decimal> LinePricing::specialPrice(const QString& goodno, const QString& ctmno) const {
  if (auto p = masters::specialprice(db_, goodno, ctmno)) return p->saleprice;
  return std::nullopt;
}

// found is reported apart from the price because a last sale at price 0 is a real answer. Without
// it the caller could not tell such a sale from no sale at all.
Decimal LinePricing::lastPriceIn(const QString& table, const QString& goodno, const QString& ctmno, bool* found) const {
  *found = false;
  const db::TableDef* t = db_.tableDef(table);
  if (!t) return Decimal(0);
  // The archive is a linked table that may be defined and still absent; a temporary table of
  // this connection exists while it is defined.
  const bool temp = t->database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0;
  if (!temp && !db_.tableExists(t->database, t->name)) return Decimal(0);
  const auto g = bound(db_, table, QStringLiteral("goodno"), goodno);
  const auto c = bound(db_, table, QStringLiteral("ctmno"), ctmno);
  // The statement names these columns, so a table without one of them counts as having no earlier
  // sale.
  if (!g || !c || !t->field(QStringLiteral("tradedate")) || !t->field(QStringLiteral("saleprice"))) return Decimal(0);
  // Of lines of the same day the one stored last counts.
  const QString sql = QStringLiteral(
                          "SELECT \"saleprice\" FROM %1 WHERE \"goodno\" = ? AND \"ctmno\" = ? "
                          "ORDER BY COALESCE(\"tradedate\", '') DESC, \"_rowid\" DESC LIMIT 1")
                          .arg(db_.qualified(*t));
  QString err;
  auto rows = db::Cursor::fromQuery(db_, sql, {*g, *c}, {numField("saleprice")}, &err);
  if (!rows || !rows->first()) return Decimal(0);
  *found = true;
  return rows->num(QStringLiteral("saleprice"));
}

Decimal LinePricing::lastPrice(const QString& goodno, const QString& ctmno) const {
  bool found = false;
  const Decimal p = lastPriceIn(QStringLiteral("opitem"), goodno, ctmno, &found);
  // A line found in opitem ends the search even when its price is 0; the archive is consulted only
  // when there was no line at all and the setting allows it.
  if (found || !s_.salesArchive) return p;
  return lastPriceIn(QStringLiteral("hopitem"), goodno, ctmno, &found);
}

std::optional<Decimal> LinePricing::unitCost(const PricingGoods& g, const QString& salcno,
                                             const Decimal& exrate) const {
  const int pd = s_.priceDecimals;
  // A rate of 0 counts as 1, which also avoids a division by zero.
  const Decimal e = exrate.isZero() ? Decimal(1) : exrate;
  // Goods costs are divided by the document's exchange rate: a scost of 300 at rate 30 gives 10.
  const Decimal standard = g.found ? g.scost.divided(e, 12).rounded(pd) : Decimal(0);
  const Decimal average = g.found ? g.cost.divided(e, 12).rounded(pd) : Decimal(0);
  if (s_.costRule == st::CostRule::StandardCost) return standard;
  if (s_.costRule == st::CostRule::MovingAverage) return average;
  // Any other cost rule gives no value, which tells the caller to leave the cost as it is.
  if (s_.costRule != st::CostRule::PurchasePrice) return std::nullopt;
  // The purchase price of the goods bought for this customer order (a blank order number too).
  const db::TableDef* t = db_.tableDef(QStringLiteral("pitem"));
  const auto o = bound(db_, QStringLiteral("pitem"), QStringLiteral("salcno"), salcno);
  const auto gn = bound(db_, QStringLiteral("pitem"), QStringLiteral("goodno"), g.found ? g.goodno : QString());
  // The purchase rule falls back to the standard cost here, and again below when no purchase line
  // matches or the query fails.
  if (!t || !o || !gn || !g.found) return standard;
  const QString sql = QStringLiteral(
                          "SELECT \"saleprice\", \"exrate\" FROM %1 WHERE \"salcno\" = ? AND \"goodno\" = ? "
                          "ORDER BY COALESCE(\"datadate\", '') DESC, \"_rowid\" DESC LIMIT 1")
                          .arg(db_.qualified(*t));
  QString err;
  auto rows =
      db::Cursor::fromQuery(db_, sql, {*o, *gn}, {numField("saleprice"), db::N(QStringLiteral("exrate"), 10, 4)}, &err);
  if (!rows || !rows->first()) return standard;
  Decimal rate = rows->num(QStringLiteral("exrate"));
  if (rate.isZero()) rate = Decimal(1);
  // The purchase price is converted with its own rate and rounded, then divided by the document's
  // rate and rounded again. Bought at 10 with rate 32 and sold at rate 4, it gives 320 and then
  // 80.
  const Decimal home = (rows->num(QStringLiteral("saleprice")) * rate).rounded(pd);
  return home.divided(e, 12).rounded(pd);
}

void LinePricing::lineDefaults(PricedLine& line, const PricingHeader& h) const {
  const PricingGoods g = goods(line.goodno);
  if (const auto cost = unitCost(g, line.salcno, h.exrate)) {
    // Without costReplace only a cost of 0 is filled in, so a cost already on the line survives
    // repeated runs.
    if (s_.costReplace || line.cost.isZero()) line.cost = *cost;
  }
  Decimal p2;
  if (g.found) {
    const PricingCustomer c = customer(h.ctmno);
    // With dealer prices on, a level outside 0 to 10 gives 0 here, not the standard price.
    p2 = s_.dealerPrices ? levelPrice(g, c.level, Decimal(0)) : g.listprice[0];
    if (c.taxIncluded) p2 = taxIncluded(p2, s_.priceDecimals);
  }
  // Goods not found leave p2 at 0, so the field simply stays 0.
  if (line.saleprice2.isZero()) line.saleprice2 = p2;
  auto fillText = [](QString& field, const QString& value) {
    if (blank(field)) field = value;
  };
  fillText(line.punit1, g.punit1);
  fillText(line.punit2, g.punit2);
  fillText(line.unit, g.unit);
  if (line.pquan1.isZero()) line.pquan1 = g.pquan1;
  if (line.pquan2.isZero()) line.pquan2 = g.pquan2;
}

bool LinePricing::priceCascade(PricedLine& line, const PricingHeader& h) const {
  // A price already on the line is never replaced by the cascade. Because 0 means not yet priced,
  // a line whose price came out as 0 is priced again at the next call.
  if (!line.saleprice.isZero()) return false;
  const st::PriceRule r = s_.priceRule;
  const int pd = s_.priceDecimals;
  const PricingGoods g = goods(line.goodno);
  const PricingCustomer c = customer(h.ctmno);
  const Decimal standard = g.found ? g.listprice[0] : Decimal(0);

  if (r == st::PriceRule::LastPrice) {
    // With no earlier sale this writes 0 and still returns true.
    line.saleprice = lastPrice(line.goodno, h.ctmno);
    return true;
  }
  if (r == st::PriceRule::SpecialPrice) {
    // The fallback is the plain listprice: neither the customer's level nor the tax division
    // applies under this rule.
    const Decimal p = specialPrice(line.goodno, h.ctmno).value_or(standard);
    line.saleprice = p;
    line.saleprice2 = p;
    return true;
  }

  // The base: the standard price, or the customer's level price; tax-included customers get
  // it divided, except rule "0" without dealer prices, which keeps it as stored otherwise.
  Decimal base = s_.dealerPrices ? levelPrice(g, c.level, Decimal(0)) : standard;
  if (c.taxIncluded) base = taxIncluded(base, pd);

  if (r == st::PriceRule::StandardPrice) {
    line.saleprice = base;
    return true;
  }
  if (r == st::PriceRule::DealerPrice) {
    // Returns with the line untouched, as does an unknown rule further down.
    if (!s_.dealerPrices) return false;
    line.saleprice = base;
    line.saleprice2 = base;
    return true;
  }
  Decimal rate;
  // ownRate turns a customer or goods rate of 0 into 100, whereas a document rate of 0 is used as
  // it is and makes the price 0.
  if (r == st::PriceRule::CustomerRate) rate = ownRate(c.discrate);
  else if (r == st::PriceRule::GoodsRate) rate = ownRate(g.discrate);
  else if (r == st::PriceRule::DocumentRate) rate = h.discrate;
  else return false;
  // Discount goods keep their negative price whatever the rate (not under the document rate).
  const bool discount = r != st::PriceRule::DocumentRate && base.isNegative() && g.isDiscountKind();
  // With base 200 and rate 85 the line gets saleprice 170, saleprice2 200 and discrate 85. For
  // discount goods with base -50 the price stays -50, though the rate is still recorded below.
  line.saleprice = discount ? base.rounded(pd) : applyRate(base, rate, pd);
  line.saleprice2 = base;
  line.discrate = rate;
  return true;
}

bool LinePricing::giftRule(PricedLine& line) const {
  // Both codes are padded to four Big5 bytes so that a shorter code compares equal to its
  // blank-filled form. A blank setting or the no-gift code switches the rule off.
  const QString gift = text::big5Pad(s_.giftKind, 4);
  if (blank(gift) || gift == QLatin1String(kNoGiftKind)) return false;
  if (text::big5Pad(text::big5Left(line.okind, 4), 4) != gift) return false;
  // Only saleprice is cleared; saleprice2, the rate and the cost keep what the line had.
  line.saleprice = Decimal(0);
  return true;
}

void LinePricing::goodsEntered(PricedLine& line, const PricingHeader& h) const {
  // The order matters: the cascade fills a price of 0, so a gift line zeroed first would be priced
  // again. Run last, the gift rule also clears a price that the line already had.
  priceCascade(line, h);
  giftRule(line);
}

void LinePricing::bulkPrice(BulkRow& row, const PricingHeader& h) const {
  const PricingGoods g = goods(row.goodno);
  // Only these two rules set a cost in bulk; under the others the row keeps the one it arrived
  // with. Neither uses an order number, so an empty one is passed.
  if (s_.costRule == st::CostRule::StandardCost || s_.costRule == st::CostRule::MovingAverage) {
    if (const auto cost = unitCost(g, QString(), h.exrate))
      if (s_.costReplace || row.cost.isZero()) row.cost = *cost;
  }
  const st::PriceRule r = s_.priceRule;
  const int pd = s_.priceDecimals;
  const PricingCustomer c = customer(h.ctmno);
  const Decimal standard = g.found ? g.listprice[0] : Decimal(0);
  // Here a level outside 0 to 10 falls back to the standard price, unlike goods entry, where it
  // gives 0.
  const Decimal base = s_.dealerPrices ? levelPrice(g, c.level, standard) : standard;
  // A row's existing price is overwritten, since there is no test for 0 as in the cascade. Rules
  // with no branch below, DealerPrice among them, leave the three price fields as they arrived.
  if (r == st::PriceRule::StandardPrice) {
    row.saleprice = base;
  } else if (r == st::PriceRule::LastPrice) {
    row.saleprice = lastPrice(row.goodno, h.ctmno);
  } else if (r == st::PriceRule::CustomerRate || r == st::PriceRule::GoodsRate || r == st::PriceRule::DocumentRate) {
    const Decimal rate = r == st::PriceRule::CustomerRate ? ownRate(c.discrate)
                         : r == st::PriceRule::GoodsRate  ? ownRate(g.discrate)
                                                          : h.discrate;
    row.saleprice = applyRate(base, rate, pd);
    row.saleprice2 = base;
    row.discrate = rate;
  } else if (r == st::PriceRule::SpecialPrice) {
    // Without a special price the row takes the base, which may be the customer's level price, and
    // not always listprice as in the cascade.
    const Decimal p = specialPrice(row.goodno, h.ctmno).value_or(base);
    row.saleprice = p;
    row.saleprice2 = p;
  }
}

int LinePricing::bulkPriceTicked(db::Cursor& work, const PricingHeader& h) const {
  // The loop moves the cursor, so the caller's row is remembered here and restored at the end if
  // there was one.
  const int keep = work.position();
  int priced = 0;
  for (bool more = work.first(); more; more = work.next()) {
    if (work.num(QStringLiteral("chktype")).isZero()) continue;
    BulkRow row;
    row.goodno = work.text(QStringLiteral("goodno"));
    row.cost = work.num(QStringLiteral("cost"));
    row.saleprice = work.num(QStringLiteral("saleprice"));
    row.saleprice2 = work.num(QStringLiteral("saleprice2"));
    row.discrate = work.num(QStringLiteral("discrate"));
    bulkPrice(row, h);
    // All four values are written back even if the rules left some unchanged, and the row counts
    // as priced either way.
    work.setValue(QStringLiteral("cost"), row.cost);
    work.setValue(QStringLiteral("saleprice"), row.saleprice);
    work.setValue(QStringLiteral("saleprice2"), row.saleprice2);
    work.setValue(QStringLiteral("discrate"), row.discrate);
    ++priced;
  }
  if (keep >= 0) work.go(keep);
  return priced;
}

Decimal LinePricing::multiplicationBase(const QString& goodno, const QString& ctmno) const {
  const PricingGoods g = goods(goodno);
  if (!g.found) return Decimal(0);
  // This setting skips the customer lookup. Otherwise the customer's level decides, and a level
  // outside 0 to 10 gives listprice again.
  if (s_.calcBaseStandard) return g.listprice[0];
  return levelPrice(g, customer(ctmno).level, g.listprice[0]);
}

}  // namespace sp::sales
