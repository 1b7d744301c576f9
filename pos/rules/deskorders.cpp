/*
 * Parks the bill as a held order and brings a held order back into it. Holding reads the header
 * row and the lines into plain maps and hands them to schema::holdOrder. Recalling goes the other
 * way: the link writes into the bill's own cursors, then the fields are set again through the
 * bill, the number is peeked and the totals are refreshed. The held key runs through the host:
 * recall hands it over as its last step, and a later hold reads it back as the order being moved.
 */
#include "pos/rules/deskorders.h"

#include <QVariantMap>

#include "frame/data/counters.h"
#include "frame/procedures/receivable.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

namespace {

QVariantMap rowOf(const db::Cursor& c) {
  QVariantMap m;
  for (int i = 0; i < c.columnCount(); ++i) m.insert(c.column(i).name, c.value(i));
  return m;
}

}  // namespace

db::Decimal getusetime(const QString& time, const QDate& date, const QDateTime& now) {
  if (!date.isValid() || time.size() < 5) return db::Decimal(0);
  bool okH = false, okM = false;
  // Hours come from characters 0-1 and minutes from 3-4; the trim lets " 9:05" count as 09:05,
  // while the four characters of "9:05" have already given 0.
  const int h = time.mid(0, 2).trimmed().toInt(&okH);
  const int m = time.mid(3, 2).trimmed().toInt(&okM);
  const QTime t(h, m);
  if (!okH || !okM || !t.isValid()) return db::Decimal(0);
  const qint64 secs = QDateTime(date, t).secsTo(now);
  // secs / 3600 in units of 1/10000, rounded half away from zero.
  const qint64 n = secs * 10000;
  // Integer division cuts toward zero, so half the divisor goes in first with the sign of n: 100
  // seconds give (1000000 + 1800) / 3600 = 278, that is 0.0278. A start later than `now` gives
  // negative hours.
  const qint64 q = (n >= 0 ? n + 1800 : n - 1800) / 3600;
  return db::Decimal::fromScaled(q, 4);
}

DeskOrders::DeskOrders(OrderBill& bill, Host host) : bill_(bill), host_(std::move(host)) {}

DeskOrders::HoldOutcome DeskOrders::hold() {
  db::Cursor& h = bill_.header();
  db::Cursor& l = bill_.lines();
  if (h.eof()) return {};
  QVariantMap header = rowOf(h);
  // The 稅別 box is bound to no field: the held order keeps it as taxmark for the recall.
  header.insert(QStringLiteral("taxmark"), taxmarkOf(bill_.taxKind()));
  QList<QVariantMap> lines;
  // Reading the lines moves the cursor the bill works on, so its row is put back afterwards.
  const int keep = l.position();
  for (bool more = l.first(); more; more = l.next()) lines << rowOf(l);
  if (keep >= 0) l.go(keep);
  const QString moving = host_.heldKey ? db::keyText(host_.heldKey()) : QString();
  const schema::HoldResult r = schema::holdOrder(bill_.db(), header, lines, moving);
  if (!r.ok) {
    // A message is a refusal meant for the cashier and goes out as it is; a bare error goes to the
    // log and the cashier gets the general text.
    if (!r.message.isEmpty()) return {false, r.message};
    qWarning("hold: %s", qPrintable(r.error));
    return {false, bill_.db().withReason(QString::fromUtf8(kMsgHoldFailed))};
  }
  return {true, r.message};
}

schema::DeskBoard DeskOrders::board() const {
  namespace st = frame::setting;
  return schema::deskBoard(bill_.db(), st::pausedDesks() == st::PausedDesks::Listed);
}

bool DeskOrders::recall(const QString& key) {
  QString err;
  // Read before newBill runs, so a key that is no longer held leaves the bill on the screen alone.
  const auto held = schema::readHeldOrder(bill_.db(), key, &err);
  if (!held) {
    if (!err.isEmpty()) qWarning("recall %s: %s", qPrintable(key), qPrintable(err));
    return false;
  }
  if (host_.adding && !host_.adding() && host_.newBill) host_.newBill();
  schema::HeldOrderLink link;
  if (!link.recall(bill_.db(), key, bill_.header(), bill_.lines(), &err)) return false;

  // The boxes follow the fields the recall wrote.
  for (const QString& f : schema::heldHeaderFields()) bill_.setField(f, bill_.field(f));
  bill_.setField(QStringLiteral("imaxno"), bill_.field(QStringLiteral("imaxno")));
  const int taxmark = static_cast<int>(bill_.header().num(QStringLiteral("taxmark")).toLongLong());
  // A taxmark outside 1 to 3 leaves the tax kind as it stands.
  if (taxmark >= 1 && taxmark <= 3) bill_.setTaxKind(taxKindOf(taxmark));

  // The bill number as it would be on the held order's date; a typed number stays.
  const frame::CounterResult n = frame::nextNumber(frame::NumberKind::Bill, frame::CounterMode::Peek,
                                                   bill_.header().date(QStringLiteral("tradedate")), &bill_.db());
  if (n.ok()) bill_.setField(QStringLiteral("tradeno"), n.number);

  if (host_.showUnpaid) {
    bool ok = false;
    // A failed read empties the box; a 0 there would read as nothing owed.
    const db::Decimal unpaid = frame::getunpay(bill_.text(QStringLiteral("ctmno")), bill_.db(), &ok);
    host_.showUnpaid(ok ? unpaid.toString(bill_.decimals().amount) : QString());
  }
  bill_.linesReplaced();
  bill_.recount();  // the held amount, tax and TOTAL stay
  // Set last, so a recall that returned false has handed over no key for the next hold to move.
  if (host_.setHeldKey) host_.setHeldKey(link.key());
  return true;
}

}  // namespace sp::pos
