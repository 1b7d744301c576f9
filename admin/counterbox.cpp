/*
 * Maps each kind of counter box to its table and field, checks typed text against the shape that
 * kind allows, and reads or writes the stored value. reload() fills shown_, which leave() takes as
 * the measure of change, so a box should be loaded before it is left. A changed value passes the
 * shape check first, then the write, then a fresh read.
 */
#include "admin/counterbox.h"

#include <optional>

#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::admin {

using namespace sp::frame;

namespace {

// Accepts ASCII digits only, so full-width digits fail; empty text passes, which is why callers
// deal with blanks and length themselves.
bool allDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

CounterBoxField counterBoxField(CounterBoxKind kind) {
  switch (kind) {
    case CounterBoxKind::MealNumber: return {"seqno", "usesno", true};
    case CounterBoxKind::SalesBill: return {"seqno", "outseqno", false};
    case CounterBoxKind::CustomerCode: return {"baseqno", "ctmseqno", false};
    case CounterBoxKind::SupplierCode: return {"baseqno", "supseqno", false};
    case CounterBoxKind::GoodsCode: return {"baseqno", "goodseqno", false};
    case CounterBoxKind::InvoiceSetting: return {"seqno", "recpseqno", false};
  }
  return {"seqno", "outseqno", false};
}

namespace {
constexpr int kMealDigits = 13;  // seqno.usesno
constexpr int kSerialDigits = 5;
constexpr int kLongSerialDigits = 6;  // customer codes "流水6碼"
}  // namespace

bool counterShapeOk(CounterBoxKind kind, const QString& value) {
  const QString v = text::rtrim(value);
  if (v.trimmed().isEmpty()) return true;
  if (counterBoxField(kind).number) {
    const QString d = v.trimmed();
    return allDigits(d) && d.size() <= kMealDigits;
  }
  // The first character is the head and may be anything: "A00001" has 5 serial digits and fits
  // every text kind, "A000001" has 6 and fits customer codes only.
  const int serial = v.size() - 1;
  const bool lengthOk =
      serial == kSerialDigits || (kind == CounterBoxKind::CustomerCode && serial == kLongSerialDigits);
  return lengthOk && allDigits(v.mid(1));
}

bool CounterBox::reload() {
  const CounterBoxField f = counterBoxField(kind_);
  QString error;
  const std::optional<QString> v = oneRowValue(QLatin1String(f.table), QLatin1String(f.field), db_, &error);
  if (!v) {
    qWarning("counter box %s.%s: %s", f.table, f.field, qUtf8Printable(error));
    return false;
  }
  shown_ = *v;
  return true;
}

CounterBox::Leave CounterBox::leave(const QString& typed) {
  const CounterBoxField f = counterBoxField(kind_);
  // Text kinds keep leading blanks, since a blank there would count as the head character.
  const QString t = f.number ? typed.trimmed() : text::rtrim(typed);
  const QString was = f.number ? shown_.trimmed() : text::rtrim(shown_);
  if (t == was) return Leave::Unchanged;
  // Clearing a filled box passes this check, so the blank is written.
  if (!counterShapeOk(kind_, t)) {
    msgbox(QString::fromUtf8(f.number ? kMsgCounterNumber : kMsgCounterShape));
    return Leave::Refused;
  }
  QString error;
  if (!setOneRowValue(QLatin1String(f.table), QLatin1String(f.field), t, db_, &error)) {
    qWarning("counter box %s.%s: %s", f.table, f.field, qUtf8Printable(error));
    const db::Database* on = db_ ? db_ : frame::database();
    msgbox(on ? on->withReason(QString::fromUtf8(kMsgCounterNotSaved)) : QString::fromUtf8(kMsgCounterNotSaved));
    return Leave::Failed;
  }
  // If the value cannot be read back, the written text stands in, so leaving the box again
  // unchanged does not write twice.
  if (!reload()) shown_ = t;
  return Leave::Written;
}

}  // namespace sp::admin
