#pragma once
// New (newbtn) of the ordering screen: every default of a new bill, as a plain rules class the
// screen applies and the tests call without a window. The bill number is only peeked; the
// confirmation takes its own.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "platform/db/decimal.h"
#include "pos/rules/tillsession.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

class OrderBill;
using db::Decimal;

// What the bill shows of its customer: the open receivable, the prepaid balance in the home
// currency and the billing month.
struct CustomerFigures {
  bool found = false;  // the code is a customer
  Decimal unpaid;      // 目前未收
  Decimal prepaid;     // 預收 (0 without a cprepay row of the home currency)
  QString monthsec;    // blank when the customer is not there
};

struct NewBillDefaults {
  QDate tradedate;
  QString tradetime;  // hh:mm
  QString stno, machno;
  QString schno;  // blank while no shift is chosen
  QString salesno;
  QString ctmno;
  QString tradeno;                 // the peeked number; blank when typed
  bool typedNumber = false;        // the cashier types the bill number
  std::optional<QString> taxKind;  // nullopt: the box keeps its text
  CustomerFigures customer;
};

class NewBill {
 public:
  explicit NewBill(db::Database& db);

  // Every default for a bill started at `now` on the session's working date and machine.
  NewBillDefaults defaults(const TillSession& session, const QTime& now) const;
  // Writes the defaults into the bill's new header row (machno last) and its tax kind.
  static void apply(OrderBill& bill, const NewBillDefaults& d);

  // The cashier: with login on and a user signed in, the user's salesperson code from
  // psusermark (blank when the user has none); otherwise the user code.
  QString cashier(const TillSession& session) const;
  // The salesperson the opening checks: as cashier(), but the user code stays when the user
  // has no salesperson code.
  QString openingSalesperson(const TillSession& session) const;
  // The number the next bill would take, by billnoscheme; blank (typed true) when typed.
  QString peekBillNumber(const QDate& day, bool* typed) const;
  // The tax kind by taxdefault; nullopt keeps the box as it is.
  std::optional<QString> taxKind() const;
  CustomerFigures customer(const QString& ctmno, const QDate& day) const;

  // The billing month (YYMM) of a bill dated `date` for a customer closing on `debtday`.
  static QString getmonthsec(const QDate& date, int debtday);

 private:
  QString userSalesno(const QString& user, bool* found) const;
  db::Database& db_;
};

}  // namespace sp::pos
