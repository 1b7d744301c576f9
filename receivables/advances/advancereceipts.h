#pragma once
// Advance receipts (preout): their numbers (the receipt date as eight digits and a two-digit
// serial, from preoseqno), the cheque questions, and the save and delete that carry the money
// into the customer's prepaid balances, the customer order and the cheque register of CK, all
// in one transaction.
//
// The number is taken inside the save's transaction, past the highest number already stored for
// the date; a full serial refuses the save with the counter's message and nothing is written; a
// save that fails gives its number back. A cheque register row of a cash receipt (cashino other
// than "0000") is never taken over nor deleted here; the receipt's own "0000" row follows a changed
// cheque number, and a delete removes only that row.
#include <QDate>
#include <QString>
#include <optional>

#include "frame/data/counters.h"
#include "platform/db/decimal.h"
#include "receivables/closingdate.h"

namespace sp::db {
class Database;
}

namespace sp::receivables {

using db::Decimal;

// What a cheque of an advance receipt carries as its cashino in checkin.
inline constexpr char kAdvanceCheque[] = "0000";

inline constexpr char kMsgAdvanceNoCustomer[] = "S 客戶代號無法為空白";
inline constexpr char kMsgAdvanceSaveFailed[] = "S存檔不成功,請重存!";
inline constexpr char kMsgAdvanceDateEmpty[] = "X收款日期未輸入";
inline constexpr char kMsgChequeExists[] = "Y此支票號碼已存在,確認嗎?";
inline constexpr char kMsgChequeOtherCustomer[] = "Y此支票號碼的客戶名稱與預收款的客戶不同,確認嗎?";
inline constexpr char kMsgAdvanceSavedGoOn[] = "Y存檔完成,是否繼續";
inline constexpr char kMsgAdvanceConfirmDelete[] = "Y確定刪除本筆資料";

// One advance receipt as the form holds it.
struct AdvanceRecord {
  QString cashino;
  QDate datadate;
  QString ctmno, curtype;
  Decimal exrate, cashpay, chkpay;
  QString salcno, otradeno, titleno, checkno;
  Decimal amount;  // face amount of the cheque
  QDate cashdate;
  bool outplace = false;
  QString paybank, accno, rem;

  Decimal preamt() const { return cashpay + chkpay; }
};

// The stored receipt of that number (the first, should the number be stored twice).
std::optional<AdvanceRecord> loadAdvanceRecord(db::Database& db, const QString& cashino, QString* error = nullptr);

// The next number for the date without storing anything (an empty date counts as today), and
// without a message: a full serial is refused by the save.
frame::CounterResult peekAdvanceNumber(db::Database& db, const QDate& date);

// A rate that is not 0 stays; 0 takes the currency's.
Decimal keptRate(const Decimal& rate, const Decimal& currencyRate);

// A cheque in the register of CK.
struct ChequeOnFile {
  QString cashino, ctmno, paybank, accno;
  Decimal amount;
  QDate cashdate;
  bool outplace = false;
  bool ofCashReceipt() const;  // cashino other than "0000"
};
std::optional<ChequeOnFile> findCheque(db::Database& db, const QString& checkno, QString* error = nullptr);

// The questions leaving 支票號碼 asks, in order: none when the number is blank or not registered.
QStringList chequeQuestions(const std::optional<ChequeOnFile>& cheque, const QString& ctmno);

struct AdvanceResult {
  enum class Outcome { Saved, Refused, Failed };
  Outcome outcome = Outcome::Failed;
  QString cashino;  // the number stored (or deleted)
  QDate datadate;   // the date stored
  QString message;  // Refused / Failed: what to show, after the transaction has ended
  QString error;    // Failed: the engine's error
  bool ok() const { return outcome == Outcome::Saved; }
};

class AdvanceReceipts {
 public:
  // decimals: the total decimals the home-currency balance is rounded to.
  AdvanceReceipts(db::Database& db, int decimals);
  // The total decimals of the settings.
  static int settingsDecimals();

  // Saves a new receipt (adding: its number is taken here) or the stored one of r.cashino.
  // An empty date becomes `today` (an invalid today: the working date).
  AdvanceResult save(const AdvanceRecord& r, bool adding, const QDate& today = {});
  // Deletes the stored receipt of that number with everything it had posted.
  AdvanceResult remove(const QString& cashino);

 private:
  bool writeCheque(const AdvanceRecord& r, const std::optional<AdvanceRecord>& stored, QString* error);
  bool dropOwnCheque(const QString& checkno, const QString& cashino, QString* error);
  db::Database& db_;
  int decimals_;
};

}  // namespace sp::receivables
