/*
 * Turns one entry into lines on the bill and reports what the screen should show. add() drives it:
 * it finds the goods, first by the pieces of a composite barcode if that is on, then by the whole
 * code and then by barcode, gathers the inputs for rulePrice, reads the combo's side lines and
 * checks that the line keys suffice. Until then no line is written, so an early return leaves the
 * bill's lines as they were. Then the lines are appended, the pad may run and the totals are
 * taken. The lookups share statements_, which keeps their SQL between adds.
 */
#include "pos/rules/addrule.h"

#include "frame/settings/settingscatalog.h"
#include "masters/combos/combos.h"
#include "masters/customers/specialprice.h"
#include "masters/stoplist/stopsale.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "schema/line_keys.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

// The number a text begins with ("00150" is 150); 0 when it begins with none.
Decimal leadingNumber(const QString& s) {
  const QString t = s.trimmed();
  int n = 0;
  while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
  // Text that does not start with a digit, such as "A15", gives 0, which rulePrice later replaces
  // with the standard price.
  if (n == 0) return Decimal(0);
  // The scan stops at the first character that is not an ASCII digit, so "12.5" gives 12.
  return Decimal::fromString(t.left(n));
}

// The first stored row of a table whose key field holds `key`, only the columns asked for,
// each read as a cursor of the table reads it. nullopt when there is none or the read failed.
std::optional<QVariantList> firstRow(db::Database& db, QHash<QString, QString>& statements, const QString& table,
                                     const QString& keyField, const QString& key, const QStringList& columns,
                                     QString* error) {
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* kf = t ? t->field(keyField) : nullptr;
  // An unknown table and an unknown field both end here with kf null; past this check t is known
  // to be set as well.
  if (!kf) {
    if (error) *error = QStringLiteral("no field %1.%2").arg(table, keyField);
    return std::nullopt;
  }
  // Column names become part of the SQL text, so they are taken from the table's definition and
  // quoted, while the key is bound to the question mark.
  QList<const db::FieldDef*> fields;
  fields.reserve(columns.size());
  for (const QString& c : columns) {
    const db::FieldDef* f = t->field(c);
    if (!f) {
      if (error) *error = QStringLiteral("no field %1.%2").arg(table, c);
      return std::nullopt;
    }
    fields << f;
  }
  // The column list belongs to the cache key: two lookups by the same field with different columns
  // need different SQL.
  const QString name = table + QLatin1Char('.') + keyField + QLatin1Char(':') + columns.join(QLatin1Char(','));
  auto it = statements.find(name);
  if (it == statements.end()) {
    QStringList sel;
    for (const db::FieldDef* f : fields) sel << db::Database::quote(f->name);
    // If several rows share the key, the order by _rowid with a limit of one picks the one with
    // the lowest _rowid.
    it = statements.insert(
        name, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY \"_rowid\"%4")
                  .arg(sel.join(QStringLiteral(", ")), db.qualified(*t), db::Database::quote(kf->name), db.limit(1)));
  }
  QList<QVariantList> rows;
  // The key goes through the field's own normalize and toStorage, so that it is compared in the
  // form the column stores.
  if (!db.select(*it, {db::toStorage(*kf, db::normalize(*kf, key))}, &rows)) {
    if (error) *error = db.lastError();
    return std::nullopt;
  }
  // Finding no row is not an error: error stays untouched, and add() relies on that to tell an
  // unknown code from a failed read.
  if (rows.isEmpty()) return std::nullopt;
  QVariantList out;
  out.reserve(fields.size());
  for (int i = 0; i < fields.size(); ++i) {
    QVariant v = db::fromStorage(*fields[i], rows.first().value(i));
    if (fields[i]->type == db::FieldType::Char) v = db::normalize(*fields[i], v);
    out << v;
  }
  return out;
}

// The order is a contract with AddRule::read, which takes the values by position: 0 to 2 the
// texts, 3 to 13 the eleven prices, 14 discrate, 15 cost, 16 scost, 17 cobmk and 18 pgmark. A
// column put in the middle shifts those after it, so change both places together.
const QStringList& goodsColumns() {
  static const QStringList columns = [] {
    QStringList c{QStringLiteral("goodno"), QStringLiteral("goodname"), QStringLiteral("kindno"),
                  QStringLiteral("listprice")};
    for (int i = 1; i <= 10; ++i) c << QStringLiteral("listprice%1").arg(i);
    c << QStringLiteral("discrate") << QStringLiteral("cost") << QStringLiteral("scost") << QStringLiteral("cobmk")
      << QStringLiteral("pgmark");
    return c;
  }();
  return columns;
}

// Puts the cursor back on its row when the scope ends. A negative position is not restored; the
// cursor then stays where the walk left it.
struct KeepRow {
  explicit KeepRow(db::Cursor& c) : c(c), pos(c.position()) {}
  ~KeepRow() {
    if (pos >= 0) c.go(pos);
  }
  db::Cursor& c;
  int pos;
};

}  // namespace

// Takes a snapshot, so that one add works with the same values from start to end. The date and the
// rights come from the session, the rest from the settings; one of the two rights is enough for
// panelRight.
AddSettings AddSettings::read(const TillSession& session) {
  AddSettings s;
  s.workDate = session.workDate;
  s.panelRight = session.mayChangeQuantity() || session.mayChangePrice();
  s.priceRule = st::posPriceRule();
  s.dealerPrices = st::dealerPrices() != st::DealerPrices::None;
  s.composite = masters::CompositeLayout::fromSettings();
  s.standardCost = st::costRule() == st::CostRule::StandardCost;
  s.comboAuto = st::comboSides() == st::ComboSides::Automatic;
  s.pole = st::poleDisplay() == st::PoleDisplay::Com;
  s.quantityPanel = st::quantityPanel() == st::QuantityPanel::OnAdd;
  return s;
}

// Level 3 reads listprice[3]; level -1 or 11 falls back to listprice[0], which keeps the index
// inside the array of eleven.
Decimal dealerPrice(const AddGoods& g, int level) {
  if (level < 0 || level > 10) return g.listprice[0];
  return g.listprice[static_cast<size_t>(level)];
}

// Both conditions must hold: goods at -50 in another category, or goods of this category priced at
// 0, go by the rule like other goods.
bool isDiscountGoods(const AddGoods& g) {
  return g.listprice[0].isNegative() && g.kindno.startsWith(QString::fromUtf8(kDiscountKindPrefix));
}

// The first source that applies wins: the embedded price, then the standard price of discount
// goods, then the rule. in.goods must point to a goods row, since it is read at once.
Decimal rulePrice(const PriceInputs& in) {
  const AddGoods& g = *in.goods;
  const Decimal standard = g.listprice[0];
  Decimal price;
  if (in.embedded) {
    price = *in.embedded;
  } else if (isDiscountGoods(g)) {
    price = standard;
  } else {
    using Rule = st::PosPriceRule;
    switch (in.rule) {
      case Rule::DealerPrice: price = dealerPrice(g, in.customer.level); break;
      case Rule::GoodsDiscount:
        price = (dealerPrice(g, in.customer.level) * masters::percentFactor(g.discrate)).rounded(in.priceDecimals);
        break;
      case Rule::CustomerDiscount:
        // A dealer price of 80 and a factor of 0.9 give 72. The product is rounded because the
        // factor can bring in more decimals than prices carry.
        price = (dealerPrice(g, in.customer.level) * in.customer.factor).rounded(in.priceDecimals);
        break;
      case Rule::CustomerPriceList: price = in.special.value_or(Decimal(0)); break;
      case Rule::StandardPrice:
      case Rule::Other: price = standard; break;
    }
  }
  // If listprice[4] is 0, a level 4 customer pays listprice[0]; a missing special price, set to 0
  // above, ends there too. A negative price is not zero and passes unchanged.
  return price.isZero() ? standard : price;
}

// Keeps a reference, so the bill must outlive the rule.
AddRule::AddRule(OrderBill& bill) : bill_(bill) {}

AddGoods AddRule::read(const QString& field, const QString& key, QString* error) const {
  AddGoods g;
  // Only trailing blanks are dropped; a leading blank stays part of the key. A blank key returns
  // found as false without a query and without an error.
  const QString k = text::rtrim(key);
  if (k.trimmed().isEmpty()) return g;
  db::Database& db = bill_.db();
  const db::TableDef* t = db.tableDef(QStringLiteral("goods"));
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  // The whole code: a longer text is never cut down to match a shorter stored code.
  if (!f || text::big5Width(k) > f->width) return g;
  const std::optional<QVariantList> row =
      firstRow(db, statements_, QStringLiteral("goods"), field, k, goodsColumns(), error);
  if (!row) return g;
  const QVariantList& v = *row;
  g.found = true;
  g.goodno = db::toText(v[0]);
  g.goodname = db::toText(v[1]);
  g.kindno = db::toText(v[2]);
  for (int i = 0; i <= 10; ++i) g.listprice[static_cast<size_t>(i)] = db::toDecimal(v[3 + i]);
  g.discrate = db::toDecimal(v[14]);
  g.cost = db::toDecimal(v[15]);
  g.scost = db::toDecimal(v[16]);
  g.cobmk = static_cast<int>(db::toDecimal(v[17]).toLongLong());
  g.pgmark = static_cast<int>(db::toDecimal(v[18]).toLongLong());
  return g;
}

AddGoods AddRule::findByCode(const QString& code, QString* error) const {
  return read(QStringLiteral("goodno"), code, error);
}

AddGoods AddRule::findByBarcode(const QString& barcode, QString* error) const {
  return read(QStringLiteral("gbarcode"), barcode, error);
}

// No customer, no row or a failed read gives the defaults, level 0 and factor 1. With dealerPrices
// off the level stays 0, but the customer's factor still applies.
CustomerTerms AddRule::customerTerms(const QString& ctmno, bool dealerPrices, QString* error) const {
  CustomerTerms c;
  const QString code = text::rtrim(ctmno);
  if (code.trimmed().isEmpty()) return c;
  static const QStringList columns{QStringLiteral("outside"), QStringLiteral("discrate")};
  const std::optional<QVariantList> row =
      firstRow(bill_.db(), statements_, QStringLiteral("ctm"), QStringLiteral("ctmno"), code, columns, error);
  if (!row) return c;
  c.level = dealerPrices ? static_cast<int>(db::toDecimal(row->at(0)).toLongLong()) : 0;
  c.factor = masters::percentFactor(db::toDecimal(row->at(1)));
  return c;
}

QList<AddRule::ComboSide> AddRule::comboSides(const QString& prodno, bool standardCost, QString* error) const {
  QList<ComboSide> out;
  db::Database& db = bill_.db();
  const db::TableDef* bom = db.tableDef(QStringLiteral("bom"));
  const db::TableDef* bitem = db.tableDef(QStringLiteral("bitem"));
  const db::TableDef* goods = db.tableDef(QStringLiteral("goods"));
  const db::FieldDef* headKey = bom ? bom->field(QStringLiteral("prodno")) : nullptr;
  const db::FieldDef* lineKey = bitem ? bitem->field(QStringLiteral("prodno")) : nullptr;
  const db::FieldDef* part = bitem ? bitem->field(QStringLiteral("goodno")) : nullptr;
  const db::FieldDef* qty = bitem ? bitem->field(QStringLiteral("bomqty")) : nullptr;
  const db::FieldDef* cost =
      goods ? goods->field(standardCost ? QStringLiteral("scost") : QStringLiteral("cost")) : nullptr;
  // All five definitions are needed below, to build the SQL or to convert the values.
  if (!headKey || !lineKey || !part || !qty || !cost) {
    if (error) *error = QStringLiteral("no combo tables");
    return out;
  }
  const QString code = db::keyText(prodno, 20);
  if (code.trimmed().isEmpty()) return out;
  // The lines with the cost of their goods in one read; no header, no lines (as the explosion).
  const QString name = standardCost ? QStringLiteral("combo:scost") : QStringLiteral("combo:cost");
  // The cost column's name is part of the SQL text and cannot be bound, so scost and cost each
  // keep a statement of their own.
  auto it = statements_.find(name);
  if (it == statements_.end()) {
    it = statements_.insert(
        name,
        QStringLiteral("SELECT b.\"goodno\", b.\"bomqty\", (SELECT g.%1 FROM %2 AS g WHERE g.\"goodno\" = b.\"goodno\" "
                       "ORDER BY g.\"_rowid\"%3) FROM %4 AS b WHERE b.\"prodno\" = ? AND EXISTS (SELECT 1 FROM %5 AS h "
                       "WHERE h.\"prodno\" = ?) ORDER BY b.\"line_no\", b.\"_rowid\"")
            .arg(db::Database::quote(cost->name), db.qualified(*goods), db.limit(1), db.qualified(*bitem),
                 db.qualified(*bom)));
  }
  QList<QVariantList> rows;
  // Both question marks take the same code, in the order of the text: first for the bitem lines,
  // then for the bom header.
  if (!db.select(*it,
                 {db::toStorage(*lineKey, db::normalize(*lineKey, code)),
                  db::toStorage(*headKey, db::normalize(*headKey, code))},
                 &rows)) {
    if (error) *error = db.lastError();
    return out;
  }
  for (const QVariantList& r : rows) {
    ComboSide side;
    side.goodno = db::toText(db::normalize(*part, db::fromStorage(*part, r.value(0))));
    side.bomqty = db::toDecimal(db::fromStorage(*qty, r.value(1)));
    // Goods not on file (or a blank code) cost nothing.
    if (!side.goodno.trimmed().isEmpty()) side.cost = db::toDecimal(db::fromStorage(*cost, r.value(2)));
    out << side;
  }
  return out;
}

// A blank entry returns an empty result. After a successful add the bill's current row and the
// lines cursor stand on the main line, not on the last side line.
AddRule::Result AddRule::add(const QString& entry, bool fromTile, const Hooks& hooks, const AddSettings& s) {
  Result r;
  const QString code = entry.trimmed();
  if (code.isEmpty()) return r;
  db::Database& db = bill_.db();
  // Stop-sale periods run by the working date, special prices end by the system date.
  const QDate today = s.workDate.isValid() ? s.workDate : QDate::currentDate();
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
    // The inner block puts the cursor back before the bill is used again below.
    KeepRow keep(lines);
    for (int i = 0; i < lines.count(); ++i) {
      lines.go(i);
      // The two maxima are taken separately because they may stand on different rows.
      maxLine = std::max(maxLine, lines.num(QStringLiteral("line_no")));
      maxKey = std::max(maxKey, lines.num(QStringLiteral("pkno")).toLongLong());
    }
  }

  // Filled only by a read that failed, so an empty err with no goods found means that the code is
  // unknown.
  QString err;
  const CustomerTerms customer = customerTerms(bill_.text(QStringLiteral("ctmno")), s.dealerPrices, &err);

  AddGoods g;
  std::optional<Decimal> embedded;
  QString rem;
  if (s.composite.on) {
    const masters::CompositeParts parts = masters::cutComposite(code, s.composite);
    g = findByCode(parts.goods, &err);
    if (!g.found) g = findByBarcode(parts.goods, &err);
    // Price and remark count only if the cut code is found; otherwise the whole entry is tried
    // below as a plain code and priced by the rule.
    if (g.found) {
      embedded = leadingNumber(parts.price);
      rem = parts.remark;
    }
  }
  if (!g.found) g = findByCode(code, &err);
  if (!g.found) g = findByBarcode(code, &err);
  if (!g.found) {
    // A read that failed is told in the system's words; its statement goes to the log.
    if (!err.isEmpty()) qWarning("add %s: %s", qPrintable(code), qPrintable(err));
    r.message = err.isEmpty() ? QString::fromUtf8(kMsgNoSuchGoods) : bill_.db().failureText();
    return r;
  }

  const Decimals d = bill_.decimals();
  PriceInputs in;
  in.goods = &g;
  in.customer = customer;
  in.embedded = embedded;
  in.rule = s.priceRule;
  in.priceDecimals = d.price;
  // The special price is read only where rulePrice would use it, which saves a query in the other
  // cases.
  if (!embedded && !isDiscountGoods(g) && s.priceRule == st::PosPriceRule::CustomerPriceList) {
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
    // A bomqty of 0.3333 goes on the bill as 0.333.
    for (const ComboSide& c : comboSides(g.goodno, s.standardCost, &err))
      sides.append({c.goodno, c.bomqty.rounded(3), c.cost});
  }

  // The higher of the bill's counter and the keys in hand: with imaxno 7 and a highest pkno of 5
  // the new line gets 8, so the key of a line since removed is not given out again.
  qlonglong key = std::max<qlonglong>(bill_.num(QStringLiteral("imaxno")).toLongLong(), maxKey);
  QString keyMessage;
  // With key 7 and two side lines the keys 8, 9 and 10 are needed; passing 9 asks about the last
  // of them.
  if (!schema::nextLineKey(static_cast<int>(key + sides.size()), &keyMessage)) {
    r.message = keyMessage;
    return r;
  }

  r.goods = g;
  r.price = price;
  // The setValue calls below write to the cursor's current row, so they must follow appendLine
  // with no cursor move in between.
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
  // Stored with the line, so that the next add counts on from here.
  bill_.setField(QStringLiteral("imaxno"), QVariant(key));
  bill_.lineEdited(r.row);

  // The row is made current first because the pad works on the current line. Its answer is
  // ignored. The side lines were read earlier, so they stay those of the goods first entered, even
  // if the pad changes the main line.
  if (fromTile && g.pgmark == 1 && hooks.packagePad) {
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
    // The side lines carry a zero price, so the meal's price stands on the main line alone, while
    // their cost is still recorded.
    lines.setValue(QStringLiteral("saleprice"), Decimal(0));
    lines.setValue(QStringLiteral("saleprice2"), Decimal(0));
    lines.setValue(QStringLiteral("cost"), side.cost);
    lines.setValue(QStringLiteral("okind"), QVariant(QString::fromUtf8(kSideLineKind)));
    bill_.setField(QStringLiteral("imaxno"), QVariant(key));
    bill_.lineEdited(row);
    r.sideRows << row;
  }

  // Taken after the last side line, so that the totals count the side lines too.
  const Totals totals = bill_.billtotals();
  bill_.setCurrentRow(r.row);
  // The cursor may still be on the last side line; the reads below need the main line.
  lines.go(r.row);
  r.added = true;

  // The main line as it stands now (the package pad may have changed its goods and price).
  const QString lineGoods = lines.text(QStringLiteral("goodno"));
  // The name is looked up again only if the goods code on the line has changed.
  const QString name = text::rtrim(lineGoods) == text::rtrim(g.goodno) ? g.goodname : findByCode(lineGoods).goodname;
  r.lineNo = lines.num(QStringLiteral("line_no"));
  r.qty = lines.num(QStringLiteral("tradeqty"));
  if (fromTile) {
    r.showLastLine = true;
    // Twelve bytes in Big5 hold six Chinese characters or twelve ASCII letters.
    r.lastName = text::big5Left(name.trimmed(), 12);
  }
  if (s.pole) {
    // The amount is that of the main line, while the total passed next to it covers the whole
    // bill.
    const Decimal amount = BillTotals::lineAmount(r.qty, lines.num(QStringLiteral("saleprice")), d.amount);
    r.pole = poleLines(name, r.qty, amount, totals.total, d);
  }
  if (fromTile && s.quantityPanel) {
    // The panel changes the quantity or the price: either right opens it.
    if (!s.panelRight) r.panelMessage = QString::fromUtf8(kMsgNoEditRight);
    else r.openQuantityPanel = true;
  }
  return r;
}

}  // namespace sp::pos
