/*
 * Settles the code of a goods item from the numbering setting. A new item can be shown a peeked
 * number first. Saving then calls goodsCodeAtSave, which either takes a number from the counters
 * or falls through to one shared check of the typed text.
 */
#include "masters/goods/goodscode.h"

#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::masters {

using frame::CounterMode;
using frame::CounterResult;
using frame::CounterStatus;

GoodsNoScheme goodsNoScheme() {
  using Numbering = frame::setting::GoodsNumbering;
  switch (frame::setting::goodsNumbering()) {
    case Numbering::Typed: return GoodsNoScheme::Typed;
    case Numbering::Group: return GoodsNoScheme::Group;
    case Numbering::Serial:
    case Numbering::Other: break;  // a blank counts as a fresh install's serial
  }
  return GoodsNoScheme::Serial;
}

QString previewGoodsCode(db::Database* db) {
  if (goodsNoScheme() != GoodsNoScheme::Serial) return {};
  const CounterResult r = frame::nextNumber(frame::NumberKind::GoodsCode, CounterMode::Peek, {}, db);
  return r.ok() ? r.number : QString();
}

CounterResult goodsCodeAtSave(bool adding, const QString& typed, db::Database* db) {
  CounterResult r;
  if (adding) {
    switch (goodsNoScheme()) {
      case GoodsNoScheme::Serial: return frame::nextNumber(frame::NumberKind::GoodsCode, CounterMode::Take, {}, db);
      case GoodsNoScheme::Group:
        r = frame::groupserial(frame::CodeGroup::Goods, typed, db);
        // Typed from groupserial means the text asked for no number, so it goes on to the blank
        // check below. Any other status, failures included, returns as it came.
        if (r.status != CounterStatus::Typed) return r;
        break;
      case GoodsNoScheme::Typed: break;
    }
  }
  r.status = CounterStatus::Typed;
  r.number = text::rtrim(typed);
  if (r.number.trimmed().isEmpty()) {
    r.status = CounterStatus::Refused;
    r.number.clear();
    r.detail = QString::fromUtf8(kMsgGoodsCodeBlank);
    const db::Database* d = db ? db : frame::database();
    // Inside an open transaction no box appears: the text travels back in detail with shown left
    // unset, so the caller still has to present it.
    if (!d || !d->inTransaction()) {
      frame::msgbox(r.detail);
      r.shown = true;
    }
  }
  return r;
}

}  // namespace sp::masters
