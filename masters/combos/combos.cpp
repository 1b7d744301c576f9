/*
 * Works out a combo's line costs, total and remark on the form's cursor, and explodes a stored
 * combo into a flat list of rows. The form side changes the caller's cursor in place. The
 * explosion reads the header, copies the combo's own lines, lets walkBreadthFirst append the lines
 * of components that are combos themselves, then sorts. Names and units go on last, so rows
 * dropped by the Final filter need no goods lookup. ComboLines and GoodsLabels live for one call
 * and spare repeated reads of a code.
 */
#include "masters/combos/combos.h"

#include <QHash>
#include <algorithm>

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/combos/combolines.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using combo::blank;
using combo::rowOf;
using db::Decimal;

namespace {

constexpr int kCodeWidth = 20;
constexpr int kBomQtyDecimals = 6;  // bitem.bomqty N(13,6)

struct GoodsLabel {
  QString goodname, unit;
};

// Names and units by component code, each code read once.
class GoodsLabels {
 public:
  explicit GoodsLabels(db::Database& db) : db_(db) {}
  // The reference points into the hash, so use it before asking for another code. error must not
  // be null here.
  const GoodsLabel& of(const QString& code, QString* error) {
    const QString key = text::rtrim(code);
    auto it = cache_.find(key);
    if (it != cache_.end()) return *it;
    GoodsLabel l;
    if (!blank(key)) {
      QString err;
      auto rows = db::Cursor::openByKey(db_, QStringLiteral("goods"), QStringLiteral("goodno"), key, &err);
      if (!rows) *error = err;
      else if (rows->first()) {
        l.goodname = rows->text(QStringLiteral("goodname"));
        l.unit = rows->text(QStringLiteral("unit"));
      }
    }
    // A code without a goods row is stored too, with an empty name and unit, so it is not looked
    // up again.
    return *cache_.insert(key, l);
  }

 private:
  db::Database& db_;
  QHash<QString, GoodsLabel> cache_;
};

}  // namespace

namespace combo {

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

BomRow rowOf(const db::Cursor& c) {
  BomRow r;
  r.prodno = c.text(QStringLiteral("prodno"));
  r.goodno = c.text(QStringLiteral("goodno"));
  r.bomqty = c.num(QStringLiteral("bomqty"));
  r.unitcost = c.num(QStringLiteral("unitcost"));
  r.desc2 = c.text(QStringLiteral("desc2"));
  r.badrate = c.num(QStringLiteral("badrate"));
  r.line_no = c.num(QStringLiteral("line_no"));
  r.bomlevel = static_cast<int>(c.num(QStringLiteral("bomlevel")).toLongLong());
  r.bomfinal = c.text(QStringLiteral("bomfinal"));
  r.mgoodno = c.text(QStringLiteral("mgoodno"));
  r.mbomqty = c.num(QStringLiteral("mbomqty"));
  r.supno = c.text(QStringLiteral("supno"));
  r.lminqty = c.num(QStringLiteral("lminqty"));
  return r;
}

}  // namespace combo

// ---- The combo form's lines ----

ComponentGoods componentGoods(db::Database& db, const QString& goodno, QString* error) {
  ComponentGoods g;
  if (blank(goodno)) return g;
  QString err;
  auto rows = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), goodno, &err);
  if (!rows) {
    if (error) *error = err;
    return g;
  }
  if (!rows->first()) return g;
  g.found = true;
  g.cost = rows->num(QStringLiteral("cost"));
  g.scost = rows->num(QStringLiteral("scost"));
  g.mgoodno = rows->text(QStringLiteral("mgoodno"));
  return g;
}

Decimal filledUnitCost(const ComponentGoods& goods, frame::setting::CostRule costrule) {
  if (!goods.found) return Decimal();
  return costrule == frame::setting::CostRule::MovingAverage ? goods.cost : goods.scost;
}

void fillComboLine(db::Cursor& lines, db::Database& db) {
  if (lines.eof()) return;
  // Zero means not filled in, so a unit cost typed as 0 is replaced as well.
  const bool needCost = lines.num(QStringLiteral("unitcost")).isZero();
  const bool needMaterial = blank(lines.text(QStringLiteral("mgoodno")));
  // With both values present the goods row is not read at all.
  if (!needCost && !needMaterial) return;
  const ComponentGoods g = componentGoods(db, lines.text(QStringLiteral("goodno")));
  if (needCost) lines.setValue(QStringLiteral("unitcost"), filledUnitCost(g, frame::setting::costRule()));
  // For an unknown code the material stays blank, while the unit cost above is simply set to 0
  // again.
  if (needMaterial && g.found) lines.setValue(QStringLiteral("mgoodno"), QVariant(g.mgoodno));
}

bool rollsUpCost(ComboCell cell) { return cell == ComboCell::Quantity || cell == ComboCell::UnitCost; }

Decimal comboCost(const QList<CostLine>& lines, int priceDecimals) {
  Decimal sum;
  // Rounding per line makes the total match the sum of rounded line amounts: with 2 decimals,
  // three lines of 1 x 0.333 give 0.33 each and 0.99 in all, where rounding only the sum would
  // give 1.00.
  for (const CostLine& l : lines) sum += (l.bomqty * l.unitcost).rounded(priceDecimals);
  return sum;
}

Decimal comboCost(db::Cursor& lines, int priceDecimals) {
  QList<CostLine> cost;
  // The pass below moves the caller's cursor, so its row is noted here and restored afterwards; a
  // negative position is not restored.
  const int keep = lines.position();
  for (bool more = lines.first(); more; more = lines.next())
    cost << CostLine{lines.num(QStringLiteral("bomqty")), lines.num(QStringLiteral("unitcost"))};
  if (keep >= 0) lines.go(keep);
  return comboCost(cost, priceDecimals);
}

QString comboRemark(const QStringList& codes, const QString& separator, const QStringList& names) {
  QString out;
  for (int i = 0; i < codes.size(); ++i) {
    const QString part = names.isEmpty() ? text::big5Pad(codes[i].trimmed(), kCodeWidth) : names.value(i).trimmed();
    out += part + separator;
  }
  // Every part was added with a separator behind it, so one whole separator comes off: names Tea
  // and Cup with "/" build "Tea/Cup/" and end as "Tea/Cup". The qMin covers an empty list, where
  // nothing was added.
  out.chop(qMin(separator.size(), out.size()));
  return out;
}

// Blank lines go first, so that they neither receive the header's code nor leave an empty part in
// the remark. The search is repeated after each removal until it finds none.
bool prepareComboSave(db::Cursor& lines, const QString& prodno, db::Database& db, QString* remark, bool bindName) {
  while (lines.locate([](const db::Cursor& c) { return blank(c.text(QStringLiteral("goodno"))); })) lines.remove();
  QStringList codes, names;
  QString err;
  GoodsLabels labels(db);
  for (bool more = lines.first(); more; more = lines.next()) {
    lines.setValue(QStringLiteral("prodno"), QVariant(prodno));
    codes << lines.text(QStringLiteral("goodno"));
    if (bindName) names << labels.of(codes.last(), &err).goodname;
  }
  lines.first();
  const QString sep = QString(frame::setting::flag(frame::setting::bomremsep));
  // A separator of spaces alone also counts as blank. The lines are already cleaned and stamped
  // with prodno by now, so false concerns the remark only.
  if (blank(sep)) return false;
  if (remark) *remark = comboRemark(codes, sep, names);
  return true;
}

// ---- Explosion ----

bool walkBreadthFirst(ComboLines& stored, QList<BomRow>& w, int deepest, int qtyDecimals, bool* truncated,
                      QString* error) {
  // First in, first out: rows appended during the walk are walked too.
  for (int i = 0; i < w.size(); ++i) {
    bool final = true;
    // A row at the deepest level is not looked up and ends as final even if its goods has lines.
    // This limit also ends the walk when a combo contains itself.
    if (w[i].bomlevel < deepest) {
      const QList<BomRow>* children = stored.of(w[i].goodno, error);
      if (!children) return false;
      if (!children->isEmpty()) {
        final = false;
        const int level = w[i].bomlevel + 1;
        // Copied out before the appends, because growing the list may move its rows in memory.
        const Decimal parentQty = w[i].bomqty;
        const int origin = w[i].origin;
        // Each child is taken by value, so the changes below do not reach the cached lines, which
        // may serve again under another parent.
        for (BomRow child : *children) {
          // The break leaves only this loop. The outer walk goes on through the rows already
          // present, and a row whose lines were cut off still counts as not final.
          if (w.size() >= kMaxBomRows) {
            if (truncated) *truncated = true;
            break;
          }
          child.bomlevel = level;
          child.bomfinal.clear();
          // The parent's quantity is already multiplied through from the top: a top line of 2 with
          // a child of 1.5 gives 3, and that child's own line of 0.5 gives 1.5.
          child.bomqty = (child.bomqty * parentQty).rounded(qtyDecimals);
          child.origin = origin;
          w << child;
        }
      }
    }
    w[i].bomfinal = final ? QStringLiteral("*") : QString();
  }
  return true;
}

QString bomTypeCaption(BomType type) {
  switch (type) {
    case BomType::Single: return QStringLiteral("單階");
    case BomType::Multi: return QStringLiteral("多階");
    case BomType::Final: return QStringLiteral("尾階");
  }
  return {};
}

int bomLevels() { return frame::setting::number(frame::setting::bomlevels); }

BomExplosion bomexplode(db::Database& db, const QString& prodno, BomType type) {
  return bomexplode(db, prodno, type, bomLevels());
}

BomExplosion bomexplode(db::Database& db, const QString& prodno, BomType type, int levels) {
  BomExplosion x;
  const int K = qMax(1, levels);
  const QString code = db::keyText(prodno, kCodeWidth);
  if (!blank(code)) {
    // A failed read leaves found false, error set and message empty, so callers test error before
    // found.
    auto head = db::Cursor::openByKey(db, QStringLiteral("bom"), QStringLiteral("prodno"), code, &x.error);
    if (!head) return x;
    if (head->first()) {
      x.found = true;
      x.header.prodno = head->text(QStringLiteral("prodno"));
      x.header.datadate = head->date(QStringLiteral("datadate"));
      x.header.stdqty = head->num(QStringLiteral("stdqty"));
      x.header.tcost = head->num(QStringLiteral("tcost"));
      x.header.rem = head->text(QStringLiteral("rem"));
    }
  }
  if (!x.found) {
    x.message = QString::fromUtf8(kMsgBomNoHeader);
    return x;
  }
  GoodsLabels labels(db);
  const GoodsLabel& own = labels.of(code, &x.error);
  x.header.goodname = own.goodname;
  x.header.unit = own.unit;

  ComboLines stored(db);
  const QList<BomRow>* top = stored.of(code, &x.error);
  if (!top) return x;
  // A copy, since the walk appends to w and changes its rows while the cache must keep the stored
  // lines.
  QList<BomRow> w = *top;
  // Equal line numbers keep their stored order. Only the combo's own lines are sorted this way;
  // deeper lines are appended in stored order.
  std::stable_sort(w.begin(), w.end(), [](const BomRow& a, const BomRow& b) { return a.line_no < b.line_no; });

  if (type != BomType::Single) {
    // The walk counts levels from 1 whatever bitem holds. Single skips this and keeps the stored
    // level and final mark.
    for (BomRow& r : w) {
      r.bomlevel = 1;
      r.bomfinal.clear();
    }
    if (!walkBreadthFirst(stored, w, K, kBomQtyDecimals, &x.truncated, &x.error)) return x;
    // An appended row's prodno is the code of the combo it was read from, so this groups rows by
    // parent within a level. Stability keeps the walk's order inside a group.
    std::stable_sort(w.begin(), w.end(), [](const BomRow& a, const BomRow& b) {
      if (a.bomlevel != b.bomlevel) return a.bomlevel < b.bomlevel;
      return text::big5Compare(a.prodno, b.prodno) < 0;
    });
    if (type == BomType::Final)
      w.erase(std::remove_if(w.begin(), w.end(), [](const BomRow& r) { return r.bomfinal != QLatin1String("*"); }),
              w.end());
  }
  for (BomRow& r : w) {
    const GoodsLabel& l = labels.of(r.goodno, &x.error);
    r.goodname = l.goodname;
    r.unit = l.unit;
  }
  x.rows = w;
  return x;
}

}  // namespace sp::masters
