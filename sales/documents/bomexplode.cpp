/*
 * Rewrites the buffered lines of a document in two phases. The first gathers whatever can fail:
 * the check of the code, the exploded components, the line keys and the costs. Only then does run
 * remove, renumber and append lines, so an early return leaves the data as it was. CostSource
 * supplies the costs and remembers what it has read for the length of one run or one newCost call.
 * The components method only reads the lines and puts the cursor back, so it can also be called by
 * itself.
 */
#include "sales/documents/bomexplode.h"

#include <QHash>
#include <algorithm>
#include <functional>

#include "frame/settings/settingscatalog.h"
#include "masters/combos/combolines.h"
#include "masters/combos/combos.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "schema/line_keys.h"

namespace sp::sales {

using db::Decimal;
namespace setting = frame::setting;

namespace {

constexpr int kCodeWidth = 20;
constexpr int kQtyDecimals = 3;  // tradeqty N(13,3): every level's quantity is stored so

const QString kGoodno = QStringLiteral("goodno");
const QString kSalcno = QStringLiteral("salcno");
const QString kBommark = QStringLiteral("bommark");
const QString kTradeqty = QStringLiteral("tradeqty");
const QString kCost = QStringLiteral("cost");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }
// Marks the lines an earlier explode has added. They are neither exploded again nor kept by run,
// so a repeated explode does not pile up components.
bool isComponentLine(const db::Cursor& c) { return c.num(kBommark) == Decimal(1); }
// A rate of 0 counts as 1, which also keeps the divisions below from dividing by zero.
Decimal rateOrOne(const Decimal& r) { return r.isZero() ? Decimal(1) : r; }

// A value bound as the field stores it (cut and typed), so blanks compare as stored.
QVariant bound(db::Database& db, const QString& table, const QString& field, const QVariant& v) {
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  // Without a definition of the table or field the value goes through as it came.
  return f ? db::toStorage(*f, db::normalize(*f, v)) : v;
}

// Goods costs and purchase prices read once per code within one confirm.
class CostSource {
 public:
  explicit CostSource(db::Database& db) : db_(db) {}

  // The return value reports only whether the reads worked. An empty *out means the rule leaves
  // costs alone, whereas unknown goods or a missing purchase order line give a real cost of 0. A
  // standard cost of 250 at rate 31.25 gives 8.
  bool cost(const QString& goodno, const QString& salcno, const Decimal& exrate, std::optional<Decimal>* out,
            QString* error) {
    const setting::CostRule rule = setting::costRule();
    *out = std::nullopt;
    if (rule != setting::CostRule::StandardCost && rule != setting::CostRule::MovingAverage &&
        rule != setting::CostRule::PurchasePrice)
      return true;
    const Decimal r = rateOrOne(exrate);
    const int dec = setting::number(setting::pricedec);
    if (rule == setting::CostRule::PurchasePrice) {
      std::optional<Decimal> p;
      // The price found has already been multiplied by the purchase order's own rate, so only the
      // document's rate is left to divide by: 12 at rate 30 is 360, and at a document rate of 32
      // that gives 11.25.
      if (!purchasePrice(goodno, salcno, dec, &p, error)) return false;
      *out = p ? p->divided(r, dec) : Decimal();
      return true;
    }
    const Goods* g = goods(goodno, error);
    if (!g) return false;
    const Decimal base = !g->found ? Decimal() : rule == setting::CostRule::StandardCost ? g->scost : g->cost;
    *out = base.divided(r, dec);
    return true;
  }

 private:
  struct Goods {
    bool found = false;
    Decimal cost, scost;
  };

  // A code that is not in the table is remembered too, with found false, and a blank code is not
  // looked up at all. Null means a failed read, which is not remembered. The pointer leads into
  // the hash and may not survive the next insert, so use it before asking for other goods.
  const Goods* goods(const QString& goodno, QString* error) {
    const QString key = text::rtrim(goodno);
    auto it = goods_.find(key);
    if (it != goods_.end()) return &*it;
    Goods g;
    if (!blank(key)) {
      QString err;
      auto rows = db::Cursor::openByKey(db_, QStringLiteral("goods"), kGoodno, key, &err);
      if (!rows) {
        if (error) *error = err;
        return nullptr;
      }
      if (rows->first()) {
        g.found = true;
        g.cost = rows->num(QStringLiteral("cost"));
        g.scost = rows->num(QStringLiteral("scost"));
      }
    }
    return &*goods_.insert(key, g);
  }

  // The purchase order line of the order number and goods with the latest date: its price times
  // its rate (0 counts as 1), rounded; nullopt when there is none.
  bool purchasePrice(const QString& goodno, const QString& salcno, int dec, std::optional<Decimal>* out,
                     QString* error) {
    // The separator keeps pairs apart that would otherwise run together, such as order A with
    // goods BC and order AB with goods C.
    const QString key = text::rtrim(salcno) + QLatin1Char('\x1f') + text::rtrim(goodno);
    auto it = prices_.find(key);
    // An empty price is a hit as well: a pair without an order line is searched for once.
    if (it != prices_.end()) {
      *out = *it;
      return true;
    }
    const QString table = QStringLiteral("pitem");
    const QString where = db::Database::quote(kSalcno) + QStringLiteral(" = ? AND ") + db::Database::quote(kGoodno) +
                          QStringLiteral(" = ?");
    QString err;
    // Sorted by datadate so that last() below lands on the latest line.
    auto rows = db::Cursor::openTable(db_, table, db::Buffering::Row, &err, where,
                                      {bound(db_, table, kSalcno, salcno), bound(db_, table, kGoodno, goodno)},
                                      {QStringLiteral("datadate")});
    if (!rows) {
      if (error) *error = err;
      return false;
    }
    std::optional<Decimal> p;
    if (rows->last())
      p = (rows->num(QStringLiteral("saleprice")) * rateOrOne(rows->num(QStringLiteral("exrate")))).rounded(dec);
    prices_.insert(key, p);
    *out = p;
    return true;
  }

  db::Database& db_;
  QHash<QString, Goods> goods_;
  QHash<QString, std::optional<Decimal>> prices_;
};

}  // namespace

QString bomMethodCaption(BomMethod m) {
  return m == BomMethod::LastLevel ? QStringLiteral("尾階") : QStringLiteral("單階");
}

QString bomTotallingCaption(BomTotalling t) {
  return t == BomTotalling::ByGoods ? QStringLiteral("加總") : QStringLiteral("不加總");
}

BomExplode::BomExplode(db::Database& db) : db_(db) {}

// Returns false for a failed read and for a walk that was cut short; tooDeep tells the two apart,
// and *out is empty in both cases.
bool BomExplode::components(db::Cursor& lines, const BomExplodeRequest& request, int levels, QList<BomComponent>* out,
                            QString* error, bool* tooDeep) {
  out->clear();
  const QString code = db::keyText(request.goodno, kCodeWidth);
  // The document lines start the walk at level 1; their order numbers go down with them.
  QList<masters::BomRow> walk;
  // Holds one order number for each seed. A row's origin is the index into this list, which is how
  // a component several levels down gets back the order number of its document line.
  QStringList orders;
  const int keep = lines.position();
  for (bool more = lines.first(); more; more = lines.next()) {
    if (isComponentLine(lines)) continue;
    if (!blank(code) && text::rtrim(lines.text(kGoodno)) != code) continue;
    masters::BomRow seed;
    seed.goodno = lines.text(kGoodno);
    seed.bomqty = lines.num(kTradeqty).rounded(kQtyDecimals);
    seed.bomlevel = 1;
    seed.origin = static_cast<int>(orders.size());
    orders << lines.text(kSalcno);
    walk << seed;
  }
  if (keep >= 0) lines.go(keep);

  // Components L levels below the document line: a row at level L + 1 is not exploded further.
  const int L = request.method == BomMethod::SingleLevel ? 1 : qMax(1, levels);
  masters::ComboLines stored(db_);
  bool truncated = false;
  if (!masters::walkBreadthFirst(stored, walk, L + 1, kQtyDecimals, &truncated, error)) return false;
  if (tooDeep) *tooDeep = truncated;
  // A walk that was cut short is refused whole, since its rows would give incomplete quantities.
  if (truncated) return false;

  for (const masters::BomRow& r : walk) {
    if (r.bomlevel < 2 || r.bomfinal != QLatin1String("*")) continue;  // document lines and combos passed through
    out->append({text::rtrim(r.goodno), r.bomqty, orders.value(r.origin)});
  }
  const auto byCode = [](const BomComponent& a, const BomComponent& b) {
    return text::big5Compare(a.goodno, b.goodno) < 0;
  };
  // Besides ordering the result, the sort puts equal codes side by side, which the totalling below
  // relies on. Being stable, it keeps lines of the same goods in the order of the walk.
  std::stable_sort(out->begin(), out->end(), byCode);
  if (request.totalling == BomTotalling::ByGoods) {
    // Each component is compared only with the last merged one: A 2, A 3, B 1 become A 5, B 1. A
    // total can come from several orders, so it carries no order number.
    QList<BomComponent> merged;
    for (const BomComponent& c : *out) {
      if (!merged.isEmpty() && merged.last().goodno == c.goodno) merged.last().qty += c.qty;
      else merged.append({c.goodno, c.qty, QString()});
    }
    *out = merged;
  }
  return true;
}

bool BomExplode::newCost(const QString& goodno, const QString& salcno, const Decimal& exrate,
                         std::optional<Decimal>* cost, QString* error) {
  // The source is new for each call, so the cost reflects the tables as they are now.
  CostSource source(db_);
  return source.cost(goodno, salcno, exrate, cost, error);
}

BomExplodeResult BomExplode::run(db::Cursor& header, db::Cursor& lines, const BomExplodeRequest& request) {
  BomExplodeResult res;
  const QString code = db::keyText(request.goodno, kCodeWidth);
  if (!blank(code) && !lines.locate([&code](const db::Cursor& c) { return text::rtrim(c.text(kGoodno)) == code; })) {
    res.message = QString::fromUtf8(kMsgBomNoSuchLine);
    lines.first();
    return res;
  }

  QList<BomComponent> comps;
  bool tooDeep = false;
  if (!components(lines, request, masters::bomLevels(), &comps, &res.error, &tooDeep)) {
    if (tooDeep) res.message = QString::fromUtf8(kMsgBomTooDeep);
    return res;
  }
  const int imaxno = static_cast<int>(header.integer(QStringLiteral("imaxno")));
  const int n = static_cast<int>(comps.size());
  // Testing the last key needed covers all the others: with imaxno 10 and 4 components, asking for
  // the key after 13 shows whether 11 to 14 can be given.
  if (n > 0 && !schema::nextLineKey(imaxno + n - 1, &res.message)) return res;

  // Every cost is found before anything changes, so a failed read leaves the lines as they were.
  struct Kept {
    std::optional<Decimal> cost;
  };
  // Entry k belongs to the k-th line that stays. The rewriting pass picks costs by that position,
  // so both passes must visit the lines in the same order.
  QList<Kept> kept;
  QList<int> dropped;
  CostSource costs(db_);
  for (bool more = lines.first(); more; more = lines.next()) {
    if (isComponentLine(lines) || blank(lines.text(kGoodno))) {
      dropped << lines.recno();
      continue;
    }
    std::optional<Decimal> c;
    if (!costs.cost(lines.text(kGoodno), lines.text(kSalcno), request.exrate, &c, &res.error)) return res;
    kept.append({c});
  }
  QList<std::optional<Decimal>> compCosts;
  for (const BomComponent& comp : comps) {
    std::optional<Decimal> c;
    if (!costs.cost(comp.goodno, comp.salcno, request.exrate, &c, &res.error)) return res;
    compCosts << c;
  }

  const bool replaceAll = setting::lineCost() == setting::LineCost::Recomputed;
  // Works on the row the cursor stands on. Unless costs are recomputed, a line cost of 12 stays
  // and only a cost of 0 is filled in.
  const auto recost = [&](const std::optional<Decimal>& c) {
    if (c && (replaceAll || lines.num(kCost).isZero())) lines.setValue(kCost, *c);
  };
  // From the bottom up: removing an appended row closes up the record numbers after it.
  std::sort(dropped.begin(), dropped.end(), std::greater<int>());
  for (int recno : dropped)
    if (lines.goRecno(recno)) lines.remove();
  // What is left are the kept lines, in their order.
  int lineNo = 0;
  // lineNo is the index into kept before it is raised and the new line number after, so the cost
  // has to be set first.
  for (bool more = lines.first(); more && lineNo < kept.size(); more = lines.next()) {
    recost(kept[lineNo].cost);
    lines.setValue(QStringLiteral("line_no"), ++lineNo);
  }
  for (int i = 0; i < n; ++i) {
    lines.append();
    lines.setValue(kGoodno, QVariant(comps[i].goodno));
    lines.setValue(kTradeqty, comps[i].qty);
    // The mark lets the next explode recognise this line and replace it.
    lines.setValue(kBommark, 1);
    lines.setValue(kSalcno, QVariant(comps[i].salcno));
    lines.setValue(QStringLiteral("pkno"), imaxno + 1 + i);
    lines.setValue(QStringLiteral("line_no"), ++lineNo);
    recost(compCosts[i]);
  }
  // Must match the keys just given: from imaxno 10, three components take 11 to 13 and the header
  // gets 13, so later lines do not reuse them.
  header.setValue(QStringLiteral("imaxno"), imaxno + n);
  lines.first();
  res.done = true;
  res.added = n;
  return res;
}

}  // namespace sp::sales
