#pragma once
// Uniform-invoice numbers from the purchased ranges of `recpseq` (TAX): the take under the
// table's lock, the peek, the current number for display, the range a bill takes from, the
// checks the checkout makes before a take, and the issuer's check digit.
//
// A take reads the record, tests its end and writes the counter while it holds `recpseq`
// against every other workstation (Database::withFileLock). Called with no transaction open it
// runs in a short transaction of its own, and a busy lock asks the lock handler (Retry/Cancel)
// with nothing held. Called inside the caller's open save it runs there: the record stays locked
// until the caller commits, a rollback undoes counter and log together, it never asks, and a
// lock that cannot be had fails the take (and so the caller's save).
//
// Numbers stay inside the range: the next number is the counter plus one, but never below the
// first number; a number already in the log `recplog` or on a stored bill (`outp.recpno`) is
// skipped, so a counter set back by hand gives nothing twice. Every number issued goes into
// `recplog` in the counter's transaction.
#include <QDate>
#include <QString>

#include "invoice/numbertaker.h"

namespace sp::db {
class Database;
}

namespace sp::invoice {

// The range of a purchase record: 1 triplicate (rphead3, init3, final3, nowcount3), 2 duplicate.
enum class RangeKind { Triplicate = 1, Duplicate = 2 };

enum class TakeStatus {
  Ok,             // number holds the number issued (peek: the number the next take would give)
  UsedUp,         // the range has no number left; nothing written
  NoRecord,       // no purchase record has the serial
  NotSetUp,       // the range's track is not two capital letters, or its numbers not eight digits
  LockCancelled,  // the user gave up waiting for the lock
  Failed,         // the engine failed (or the lock timed out inside an open transaction); see detail
};

struct TakeResult {
  TakeStatus status = TakeStatus::Failed;
  QString number;       // track + eight digits
  bool closed = false;  // this take issued the last number and closed the record
  QString detail;       // Failed: the engine's error
  bool ok() const { return status == TakeStatus::Ok; }
};

// One purchase record as stored (texts right-trimmed); found false when no row has the serial
// (every text blank, the marks 0).
struct PurchaseRecord {
  bool found = false;
  QString tradeno, titleno, brecpmoth, erecpmoth, rphead3, rphead2, init3, init2, final3, final2, nowcount3, nowcount2,
      machno;
  int rfixmark = 0, clsmark = 0;
};

// Messages of the checks before a take.
inline constexpr char kMsgSetupWrong02[] = "S 發票資料設定有誤,請重新確認02";
inline constexpr char kMsgSetupWrong03[] = "S 發票資料設定有誤,請重新確認03";
inline constexpr char kMsgUsedUp[] = "S發票號碼已用完,請輸入另一組新的號碼";
inline constexpr char kMsgWrongMonth[] = "S 發票購買序號不屬於此銷貨月份,請檢查";

// What the checkout gets from a take for one bill.
struct BillNumber {
  bool ok = false;
  QString number;   // empty for a zero-rated bill with separate ranges (printed without a number)
  QString message;  // the refusal to show (with its kind letter); empty when ok or cancelled
  TakeStatus status = TakeStatus::Failed;
  QString detail;  // Failed: the engine's error
};

class InvoiceNumbers {
 public:
  // nullptr: the program's connection. The numbers taken are logged with `taker`.
  explicit InvoiceNumbers(db::Database* db = nullptr, NumberTaker taker = {});

  // The first record whose serial equals `serial` (trailing blanks ignored); read without a lock.
  PurchaseRecord record(const QString& serial) const;

  // Takes the next number of the range. `bill` is the bill whose save takes it (logged with it).
  TakeResult take(const QString& serial, RangeKind kind, const QString& bill = {});
  // The number the next take would give; nothing locked or written.
  TakeResult peek(const QString& serial, RangeKind kind) const;
  // The last number issued of the range serving a bill of tax kind `taxmark` (1 triplicate,
  // 2 duplicate, 3 zero-rated): track and counter; empty when no record has the serial.
  QString current(const QString& serial, int taxmark) const;

  // The range a bill of tax kind `taxmark` takes from: triplicate for kind 1 or rfixmark 1,
  // duplicate for kind 2; none (false) for a zero-rated bill with separate ranges.
  static bool rangeFor(int taxmark, int rfixmark, RangeKind* kind);
  // The checks before a take: the record set up, its ranges not used up, the bill's month one of
  // the record's two. Empty when the take may go ahead, else the message.
  static QString checkBeforeTake(const PurchaseRecord& record, const QDate& billDate);
  // The month a bill belongs to: the Taiwan year without leading zeros and the two-digit month
  // (11305), whatever the date setting says.
  static QString invoiceMonth(const QDate& date);
  // The issuer's check digit of a ten-character number by method `chkrpno`: 1 letter groups and
  // weights, 2 and 3 the modulus 13 and 11 rules; empty for any other method (and under method 1
  // for a number that is not two capitals and eight digits).
  static QString checkDigit(const QString& number, int method);

  // The checkout's take for one bill: the checks, the range by tax kind, the take.
  BillNumber takeForBill(const QString& serial, int taxmark, const QDate& billDate, const QString& bill = {});

 private:
  db::Database& db() const;
  db::Database* db_;
  NumberTaker taker_;
};

// The routines under their own names. getrecp(table, counter field, track field, mode, unused,
// kind, serial): mode "1" takes (logged with NumberTaker::now()), "0" peeks; only ("recpseq", "nowcount3", "rphead3",
// 1) and
// ("recpseq", "nowcount2", "rphead2", 2) are accepted. "NODATA" for every refusal.
QString getrecp(const QString& table, const QString& counterField, const QString& trackField, const QString& mode,
                const QString& unused, int kind, const QString& serial, db::Database* db = nullptr);
// The current number of the range serving a bill of tax kind `taxmark`; empty without a record.
QString getnowrecp(const QString& serial, int taxmark, db::Database* db = nullptr);

}  // namespace sp::invoice
