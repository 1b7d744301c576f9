/*
 * Turns an entered or tapped goods code into bill lines. add() reads the settings, looks the goods
 * up by code and then by barcode, lets rulePrice() settle the price, and appends the main line
 * followed by a combo's side lines. What can refuse the entry (a stop-sale period, unknown goods,
 * line keys running out) is checked before the first append, so a refused entry adds no line. The
 * line cursor is the bill's own, so its position matters: it is restored after the scan for the
 * highest numbers and brought back to the main line before the results are read.
 */
#include "pos/addrule.h"

#include "frame/globals.h"
#include "frame/settingscatalog.h"
#include "masters/combos.h"
#include "masters/specialprice.h"
#include "masters/stopsale.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "schema/line_keys.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

// The number a text begins with ("00150" is 150); 0 when it begins with none.
Decimal leadingNumber(const QString& s) {
  const QString t = s.trimmed();
  // isDigit() also accepts the digits of other scripts, so the test below 128 keeps the count to
  // ASCII ones.
  int n = 0;
  while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
  if (n == 0) return Decimal(0);
  return Decimal::fromString(t.left(n));
}

// A rate of 0 counts as no discount, not as free goods: 85 gives 0.85, 0 gives 1.
Decimal percentFactor(const Decimal& rate) { return rate.isZero() ? Decimal(1) : rate.divided(Decimal(100)); }

// Puts the cursor back on its row when the scope ends, by whichever way it is left. A negative
// position is not restored.
struct KeepRow {
  explicit KeepRow(db::Cursor& c) : c(c), pos(c.position()) {}
  ~KeepRow() {
    if (pos >= 0) c.go(pos);
  }
  db::Cursor& c;
  int pos;
};

}  // namespace

AddSettings AddSettings::read() {
  AddSettings s;
  s.priceRule = st::stored(st::pospricerule).trimmed();
  // Tested against 0 and negated, so another value leaves dealer prices on, while the composite,
  // combo, pole and panel switches need a 1.
  s.dealerPrices = !st::is(st::dlrpriceon, '0');
  s.composite = st::is(st::combarcode, '1');
  if (s.composite) {
    s.goodPos = st::number(st::cbgoodpos);
    s.goodLen = st::number(st::cbgoodlen);
    s.pricePos = st::number(st::cbpricepos);
    s.priceLen = st::number(st::cbpricelen);
    s.remPos = st::number(st::cbrempos);
    s.remLen = st::number(st::cbremlen);
  }
  s.standardCost = st::is(st::costrule, '0');
  s.comboAuto = st::is(st::comboauto, '1');
  s.pole = st::is(st::poledisp, '1');
  s.quantityPanel = st::is(st::qtypanel, '1');
  return s;
}

// A position or length below 1 gives an empty part. With the goods at 1 for 6 bytes and the price
// at 7 for 5, "A0012300150" gives "A00123" and "00150".
CompositeParts cutComposite(const QString& entry, const AddSettings& s) {
  auto part = [&](int pos, int len) { return pos < 1 || len < 1 ? QString() : text::big5Mid(entry, pos, len); };
  return CompositeParts{part(s.goodPos, s.goodLen), part(s.pricePos, s.priceLen), part(s.remPos, s.remLen)};
}

// Level 0 is the standard price and 1 to 10 the dealer prices. A level outside that range takes
// the standard price, which also keeps the index inside the array.
Decimal dealerPrice(const AddGoods& g, int level) {
  if (level < 0 || level > 10) return g.listprice[0];
  return g.listprice[static_cast<size_t>(level)];
}

// Both tests must hold. Such goods keep their negative standard price whatever the rule; only a
// price embedded in the code goes before it.
bool isDiscountGoods(const AddGoods& g) {
  return g.listprice[0].isNegative() && g.kindno.startsWith(QString::fromUtf8(kDiscountKindPrefix));
}

// An embedded price wins over discount goods, and those over the rule. Only the rules that
// multiply (2 and 3) round: a level price of 120 with a factor of 0.85 gives 102. An unknown rule
// takes the standard price.
Decimal rulePrice(const PriceInputs& in) {
  const AddGoods& g = *in.goods;
  const Decimal standard = g.listprice[0];
  Decimal price;
  if (in.embedded) {
    price = *in.embedded;
  } else if (isDiscountGoods(g)) {
    price = standard;
  } else {
    const QString& r = in.rule;
    if (r == QLatin1String("1")) price = dealerPrice(g, in.customer.level);
    else if (r == QLatin1String("2"))
      price = (dealerPrice(g, in.customer.level) * percentFactor(g.discrate)).rounded(in.priceDecimals);
    else if (r == QLatin1String("3"))
      price = (dealerPrice(g, in.customer.level) * in.customer.factor).rounded(in.priceDecimals);
    else if (r == QLatin1String("4")) price = in.special.value_or(Decimal(0));
    else price = standard;
  }
  // Zero means that no price was found: an embedded 00000, an unfilled dealer level and a missing
  // special price all end at the standard price.
  return price.isZero() ? standard : price;
}

AddRule::AddRule(OrderBill& bill) : bill_(bill) {}

// The result has found false for a blank key, an unknown field, a key too wide for it, a failed
// open or no matching row, so callers test found before using the rest.
AddGoods AddRule::read(const QString& field, const QString& key, QString* error) const {
  AddGoods g;
  const QString k = text::rtrim(key);
  if (k.trimmed().isEmpty()) return g;
  db::Database& db = bill_.db();
  const db::TableDef* t = db.tableDef(QStringLiteral("goods"));
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  // The whole code: a longer text is never cut down to match a shorter stored code.
  if (!f || text::big5Width(k) > f->width) return g;
  auto rows = db::Cursor::openByKey(db, QStringLiteral("goods"), field, k, error);
  if (!rows || !rows->first()) return g;
  g.found = true;
  g.goodno = rows->text(QStringLiteral("goodno"));
  g.goodname = rows->text(QStringLiteral("goodname"));
  g.kindno = rows->text(QStringLiteral("kindno"));
  g.listprice[0] = rows->num(QStringLiteral("listprice"));
  // Fields listprice1 to listprice10 go to slots 1 to 10, so that a customer's level is the index
  // itself.
  for (int i = 1; i <= 10; ++i) g.listprice[static_cast<size_t>(i)] = rows->num(QStringLiteral("listprice%1").arg(i));
  g.discrate = rows->num(QStringLiteral("discrate"));
  g.cost = rows->num(QStringLiteral("cost"));
  g.scost = rows->num(QStringLiteral("scost"));
  g.cobmk = static_cast<int>(rows->num(QStringLiteral("cobmk")).toLongLong());
  g.pgmark = static_cast<int>(rows->num(QStringLiteral("pgmark")).toLongLong());
  return g;
}

AddGoods AddRule::findByCode(const QString& code, QString* error) const {
  return read(QStringLiteral("goodno"), code, error);
}

AddGoods AddRule::findByBarcode(const QString& barcode, QString* error) const {
  return read(QStringLiteral("gbarcode"), barcode, error);
}

// A blank or unknown customer gets the default terms. With dealer prices off the level is 0, but
// the customer's discount factor is still read, so rule 3 then discounts the standard price.
CustomerTerms AddRule::customerTerms(const QString& ctmno, bool dealerPrices, QString* error) const {
  CustomerTerms c;
  const QString code = text::rtrim(ctmno);
  if (code.trimmed().isEmpty()) return c;
  auto rows = db::Cursor::openByKey(bill_.db(), QStringLiteral("ctm"), QStringLiteral("ctmno"), code, error);
  if (!rows || !rows->first()) return c;
  c.level = dealerPrices ? static_cast<int>(rows->num(QStringLiteral("outside")).toLongLong()) : 0;
  c.factor = percentFactor(rows->num(QStringLiteral("discrate")));
  return c;
}

AddRule::Result AddRule::add(const QString& entry, bool fromTile, const Hooks& hooks) {
  Result r;
  const QString code = entry.trimmed();
  if (code.isEmpty()) return r;
  const AddSettings s = AddSettings::read();
  db::Database& db = bill_.db();
  const frame::Globals& glob = frame::globals();
  // Stop-sale periods run by the working date, special prices end by the system date.
  const QDate today = glob.xtoday.isValid() ? glob.xtoday : QDate::currentDate();
  const QDate systemDay = QDate::currentDate();

  if (fromTile) {
    const masters::StopSale stop = masters::stopsale(db, code, today);
    if (stop.stopped) {
      r.message = stop.message;
      return r;
    }
  }

  // The highest line number and the highest key on the bill, from the lines in hand.
  db::Cursor& lines = bill_.lines();
  Decimal maxLine;
  qlonglong maxKey = 0;
  {
    // The block ends before anything is appended, so the scan leaves the cursor where it stood.
    KeepRow keep(lines);
    for (int i = 0; i < lines.count(); ++i) {
      lines.go(i);
      maxLine = std::max(maxLine, lines.num(QStringLiteral("line_no")));
      maxKey = std::max(maxKey, lines.num(QStringLiteral("pkno")).toLongLong());
    }
  }

  // Shared by the customer and goods lookups; its text is shown only when no goods are found.
  QString err;
  const CustomerTerms customer = customerTerms(bill_.text(QStringLiteral("ctmno")), s.dealerPrices, &err);

  AddGoods g;
  std::optional<Decimal> embedded;
  QString rem;
  // The goods part is tried first, as a code and then as a barcode. When neither matches, embedded
  // stays empty and the whole entry is looked up below as an ordinary code.
  if (s.composite) {
    const CompositeParts parts = cutComposite(code, s);
    g = findByCode(parts.goods, &err);
    if (!g.found) g = findByBarcode(parts.goods, &err);
    if (g.found) {
      // Set even when the part holds no number: the 0 then leads rulePrice() to the standard
      // price, and no special price is looked up.
      embedded = leadingNumber(parts.price);
      rem = parts.remark;
    }
  }
  if (!g.found) g = findByCode(code, &err);
  if (!g.found) g = findByBarcode(code, &err);
  if (!g.found) {
    r.message = err.isEmpty() ? QString::fromUtf8(kMsgNoSuchGoods) : QStringLiteral("S") + err;
    return r;
  }

  const Decimals d = bill_.decimals();
  PriceInputs in;
  in.goods = &g;
  in.customer = customer;
  in.embedded = embedded;
  in.rule = s.priceRule;
  in.priceDecimals = d.price;
  if (!embedded && !isDiscountGoods(g) && s.priceRule == QLatin1String("4")) {
    // A special price without a valid end date stays in force, and one ending today still counts.
    // Otherwise in.special stays empty and the standard price applies.
    if (auto sp = masters::specialprice(db, g.goodno, bill_.text(QStringLiteral("ctmno"))))
      if (!sp->edate.isValid() || sp->edate >= systemDay) in.special = sp->saleprice;
  }
  const Decimal price = rulePrice(in);
  const Decimal cost = s.standardCost ? g.scost : g.cost;

  // The combo's side lines are read before anything is appended, so that a bill whose keys
  // would run out takes none of the lines.
  struct Side {
    QString goodno;
    Decimal qty, cost;
  };
  QList<Side> sides;
  if (s.comboAuto && g.cobmk == 1) {
    const masters::BomExplosion x = masters::bomexplode(db, g.goodno, masters::BomType::Single, 1);
    for (const masters::BomRow& b : x.rows) {
      const masters::ComponentGoods c = masters::componentGoods(db, b.goodno);
      // A component whose goods are not found still gets its side line, at cost 0.
      sides.append({b.goodno, b.bomqty.rounded(3), c.found ? (s.standardCost ? c.scost : c.cost) : Decimal(0)});
    }
  }

  // Starts from the higher of the bill's counter and the keys on its lines, so that a new key
  // repeats neither.
  qlonglong key = std::max<qlonglong>(bill_.num(QStringLiteral("imaxno")).toLongLong(), maxKey);
  QString keyMessage;
  // Covers the last key of the whole lot: with key 40 and two side lines, 42 is passed here and
  // the lines take 41, 42 and 43.
  if (!schema::nextLineKey(static_cast<int>(key + sides.size()), &keyMessage)) {
    r.message = keyMessage;
    return r;
  }

  r.goods = g;
  r.price = price;
  // The setValue() calls below name no row, so they rely on the cursor standing on the appended
  // line.
  r.row = bill_.appendLine();
  ++key;
  lines.setValue(QStringLiteral("line_no"), maxLine + Decimal(1));
  lines.setValue(QStringLiteral("pkno"), QVariant(key));
  lines.setValue(QStringLiteral("goodno"), QVariant(g.goodno));
  lines.setValue(QStringLiteral("tradeqty"), Decimal(1));
  lines.setValue(QStringLiteral("saleprice"), price);
  lines.setValue(QStringLiteral("saleprice2"), price);
  lines.setValue(QStringLiteral("rem"), QVariant(rem));
  lines.setValue(QStringLiteral("cost"), cost);
  // Moved on with each line, so that the next add starts above this key.
  bill_.setField(QStringLiteral("imaxno"), QVariant(key));
  bill_.lineEdited(r.row);

  if (fromTile && g.pgmark == 1 && hooks.packagePad) {
    // The hook is given no row, so the new line is made the current one before it runs.
    bill_.setCurrentRow(r.row);
    hooks.packagePad();
  }

  for (const Side& side : sides) {
    const int row = bill_.appendLine();
    ++key;
    lines.setValue(QStringLiteral("line_no"), Decimal(key));
    lines.setValue(QStringLiteral("pkno"), QVariant(key));
    lines.setValue(QStringLiteral("goodno"), QVariant(side.goodno));
    lines.setValue(QStringLiteral("tradeqty"), side.qty);
    // Side lines carry quantity and cost only; the combo's price stays on the main line.
    lines.setValue(QStringLiteral("saleprice"), Decimal(0));
    lines.setValue(QStringLiteral("saleprice2"), Decimal(0));
    lines.setValue(QStringLiteral("cost"), side.cost);
    lines.setValue(QStringLiteral("okind"), QVariant(QString::fromUtf8(kSideLineKind)));
    bill_.setField(QStringLiteral("imaxno"), QVariant(key));
    bill_.lineEdited(row);
    r.sideRows << row;
  }

  const Totals totals = bill_.billtotals();
  // Appending side lines moved on from the main line, and the reads below need the cursor back on
  // it.
  bill_.setCurrentRow(r.row);
  lines.go(r.row);
  r.added = true;

  // The main line as it stands now (the package pad may have changed its goods and price).
  const QString lineGoods = lines.text(QStringLiteral("goodno"));
  const QString name = text::rtrim(lineGoods) == text::rtrim(g.goodno) ? g.goodname : findByCode(lineGoods).goodname;
  r.lineNo = lines.num(QStringLiteral("line_no"));
  r.qty = lines.num(QStringLiteral("tradeqty"));
  if (fromTile) {
    r.showLastLine = true;
    // Twelve Big5 bytes hold six Chinese characters or twelve ASCII ones.
    r.lastName = text::big5Left(name.trimmed(), 12);
  }
  if (s.pole) {
    // Uses the line's present price rather than the one worked out above, which the pad may have
    // replaced.
    const Decimal amount = BillTotals::lineAmount(r.qty, lines.num(QStringLiteral("saleprice")), d.amount);
    r.pole = poleLines(name, r.qty, amount, totals.total, d);
  }
  if (fromTile && s.quantityPanel) {
    // The panel changes the quantity or the price: either right opens it.
    if (st::is(st::loginmode, '1') && glob.xnqtymark == 0 && glob.xnpricemark == 0)
      r.panelMessage = QString::fromUtf8(kMsgNoEditRight);
    else
      r.openQuantityPanel = true;
  }
  return r;
}

}  // namespace sp::pos
