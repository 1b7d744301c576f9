#include "masters/goods/goodssearch.h"

#include <algorithm>

#include "masters/goods/customfields.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

BoxEnabling goodsSearchEnabling(int box, const QString& text) {
  BoxEnabling e;
  e.fill(true);
  if (blank(text) || box < 0 || box >= kGoodsSearchBoxes) return e;
  if (box == kBoxCode) {
    e.fill(false);
    e[kBoxCode] = true;
  } else {
    e[kBoxCode] = false;
  }
  return e;
}

int goodsSearchColumns() {
  int columns = 1;
  for (int k = 1; k <= kPickCustomFields; ++k)
    if (customFieldShown(k)) columns = std::max(columns, k <= 8 ? 2 : 3);
  return columns;
}

GoodsSearchOk goodsSearchOk(const GoodsSearchCriteria& c) {
  GoodsSearchOk ok;
  if (!blank(c.goodno)) {
    ok.step = GoodsSearchOk::Step::Code;
    ok.goodno = text::big5Pad(c.goodno, 20);
    return ok;
  }
  using Op = GoodsCondition::Op;
  auto& t = ok.conditions;
  if (!blank(c.name))
    t.append({QStringLiteral("goodname"), Op::Like, QLatin1Char('%') + c.name.trimmed() + QLatin1Char('%')});
  if (!blank(c.spec))
    t.append({QStringLiteral("spec"), Op::Like, QLatin1Char('%') + c.spec.trimmed() + QLatin1Char('%')});
  if (!blank(c.supno)) t.append({QStringLiteral("supno"), Op::Equals, db::keyText(c.supno, 10)});
  if (!blank(c.sgoodno)) t.append({QStringLiteral("sgoodno"), Op::Equals, db::keyText(c.sgoodno, 30)});
  if (!blank(c.gbarcode)) t.append({QStringLiteral("gbarcode"), Op::Equals, db::keyText(c.gbarcode, 25)});
  if (!blank(c.kindno)) t.append({QStringLiteral("kindno"), Op::Equals, db::keyText(c.kindno, 25)});
  for (int k = 1; k <= kPickCustomFields; ++k) {
    const QString& v = c.custom[k - 1];
    if (!blank(v) && customFieldShown(k)) t.append({customFieldName(k), Op::StartsWith, db::keyText(v, 20)});
  }
  if (t.isEmpty()) {
    ok.step = GoodsSearchOk::Step::NoCriteria;
    ok.message = QString::fromUtf8(kMsgSearchNoCriteria);
  } else {
    ok.step = GoodsSearchOk::Step::Search;
  }
  return ok;
}

GoodsSearchHits goodsSearchHits(int count, const QString& onlyGoodno) {
  GoodsSearchHits h;
  if (count <= 0) {
    h.goodno = goodsSearchQuit();
    h.message = QString::fromUtf8(kMsgSearchNoHit);
  } else if (count == 1) {
    h.goodno = text::big5Pad(onlyGoodno, 20);
  } else {
    h.openList = true;
  }
  return h;
}

QString lookgoodAnswer(bool chosen, const QString& goodno) {
  return chosen ? text::big5Pad(goodno, 20) : QString(10, QLatin1Char(' '));
}

QString goodsSearchQuit() { return QString(20, QLatin1Char(' ')); }

}  // namespace sp::masters
