#pragma once
// The checkout's save of the bill on the ordering screen: one transaction that takes every
// number the bill needs (bill, cash receipt, advance receipt, invoice numbers), writes the bill
// and its lines, posts stock, the cash receipt, the customer balances and points, and deletes the
// held order the bill was recalled from. Nothing is taken or written unless all of it is: a failed
// save leaves the bill on the screen exactly as it was and every counter where it stood, so
// confirming again stores the bill once.
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <utility>

#include "invoice/invoicenumbers.h"
#include "platform/db/decimal.h"
#include "schema/doc_totals.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::pos {

class OrderBill;
using db::Decimal;

inline constexpr char kMsgNumberStored[] = "此編號已存在檔內";
inline constexpr char kMsgNonCashOver[] = "S 非現金付款金額大於應收總計,請檢查";
inline constexpr char kMsgPrepayOver[] = "S 預收金額大於預收餘額,請檢查";
inline constexpr const char* kCheckoutClerk = schema::kBillSource;
inline constexpr char kReceiptRemark[] = "前台收銀轉帳";
inline constexpr char kAdvanceRemark[] = "前台點數轉單";

// The record bar's text for a save that failed, with one digit per slot.
QString saveFailedText(const QString& slotCodes);

struct SavePlan {
  bool takeBillNumber = true;  // take by billnoscheme; false (or a typed scheme): the number typed on the bill
  int invoicePages = 0;        // 0 none, 1 standard invoice, n ticket pages
  // The pages are the invoice printer's ticket: its paper decides the range (rfixmark), not the
  // bill's tax kind.
  bool ticket = false;
  QString heldKey;  // pttemp: the held order the bill was recalled from
  // The points formula: (addpoint, addcash) of the bill when pointmode is "1"; absent gives 0, 0.
  std::function<std::pair<Decimal, Decimal>(const OrderBill&)> points;
  QTime now;                   // tradetime stamped; invalid: the clock
  invoice::NumberTaker taker;  // the machine and user the invoice numbers are logged with
};

struct SaveResult {
  bool ok = false;
  QString slotCodes;           // one digit per write: 1 written, 0 failed ("slots" is a Qt keyword)
  QString message;             // to show when not ok: a refusal, or the failure text with the slots
  QString tradeno;             // the bill number stored
  QStringList invoiceNumbers;  // one per page, in page order (the last one is the bill's recpno)
  QString cashino, advanceno;  // the receipts' numbers (advanceno blank without cash points)
  QString error;               // why a write failed, for the log
};

class CheckoutSave {
 public:
  explicit CheckoutSave(db::Database& db);
  ~CheckoutSave();
  // Stores the bill. On success the bill's header shows what was stored (number, invoice, stamps);
  // on failure it is left untouched.
  SaveResult save(OrderBill& bill, const SavePlan& plan);

 private:
  db::Cursor* table(int which, QString* error);

  db::Database& db_;
  // Empty buffers of the tables the save appends to, opened once: every save leaves them empty.
  std::unique_ptr<db::Cursor> tables_[6];
};

}  // namespace sp::pos
