#pragma once
// Desks of the ordering screen: the hold key parks the bill on its desk as a held order, the
// desk board lists the desks with their state, and a recall brings a held order back into the
// bill. The rules run on the bill alone; the screen supplies the few steps around it.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/db/decimal.h"
#include "schema/held_orders.h"

namespace sp::pos {

class OrderBill;

// Hours (four decimals) from the date at the time "hh:mm" to `now`: 0 when no start can be
// made of them (a blank date, an hour or minute out of range).
db::Decimal getusetime(const QString& time, const QDate& date, const QDateTime& now = QDateTime::currentDateTime());

inline constexpr char kMsgHoldFailed[] = "S存檔不成功!請重存!";

class DeskOrders {
 public:
  // What the rules need from the screen around the bill.
  struct Host {
    std::function<void()> newBill;     // New
    std::function<bool()> adding;      // the bill is being added (not a stored bill)
    std::function<QString()> heldKey;  // pttemp
    std::function<void(const QString&)> setHeldKey;
    std::function<void(const QString&)> showUnpaid;  // the 目前未收 box
  };
  DeskOrders(OrderBill& bill, Host host);

  // The hold key: parks the bill on its desk (moving it when it was recalled from another
  // desk). Held, the screen shows the message, forgets the held key and starts a new bill;
  // refused or failed, the bill stays as it is, with the message.
  struct HoldOutcome {
    bool held = false;
    QString message;  // with its kind letter
  };
  HoldOutcome hold();

  // The desk board: suspended desks only when showclsdesk is "1".
  schema::DeskBoard board() const;

  // Brings the held order of the key into the bill. false, nothing changed, when it is no
  // longer held (paid on another counter meanwhile). A stored bill on the screen is never
  // overwritten: the recall starts a new bill first.
  bool recall(const QString& key);

 private:
  OrderBill& bill_;
  Host host_;
};

}  // namespace sp::pos
