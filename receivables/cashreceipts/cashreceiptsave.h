#pragma once
// Save and delete of a cash receipt, on the receipt form's workspace: the header `cashin_v`, the
// sales lines `cashtra_v`, the cheques `checkin_v` (CK) and the return lines `cashtrb_v`.
//
// Save: the receipt date (empty becomes today), the closing date, the payment total (always the
// sum of the eight boxes), the question when the lines do not add up to it, the customer of
// every line, the clean-up of the lines and the profit block; every question is asked before
// the transaction. Then one transaction over ST and CK takes the number (adding), reads the
// stored version from the tables, writes the header and the three line lists and posts the
// write-off: the stored version taken back, then the current one applied (documents, returns,
// used credit and prepaid balances). A failure rolls back whole: the number goes back and the
// entry stays in the cursors as it was typed.
//
// Delete: the closing date, the confirmation, then the stored receipt taken back and removed
// with its lines and cheques in one transaction.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/decimal.h"
#include "receivables/closingdate.h"

namespace sp::frame {
class Workspace;
}
namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::receivables {

using db::Decimal;

inline constexpr char kMsgTotalsDiffer[] = "Y 沖帳總計不等於沖帳明細,是否存檔";
inline constexpr char kMsgSaveAbandoned[] = "S放棄存檔,請修改沖帳資料!";
inline constexpr char kMsgCustomerMismatch[] = "S 客戶代號與明細銷貨資料不合,請檢查,或重代銷貨資料";
inline constexpr char kMsgFullCost[] = "Y成本是否全額代入";
inline constexpr char kMsgReceiptSaveFailed[] = "S存檔不成功,請重存!";
inline constexpr char kMsgReceiptSaved[] = "Y存檔完成,是否繼續";
inline constexpr char kMsgConfirmReceiptDelete[] = "Y確定刪除本筆資料";
inline constexpr char kMsgNumberExists[] = "S沖帳序號已存在,請重新輸入";
inline constexpr char kMsgNoNumber[] = "S沖帳序號未輸入,請重新輸入";

// The eight payment kinds of a receipt, in the order of its boxes.
QStringList paymentFields();
// 沖帳總計: the sum of the eight boxes of the header's current row.
Decimal paymentTotal(const db::Cursor& header);
// Sets totpay to the sum and, when the profit block is on, amount and profit; what every box
// left runs.
void recomputePayments(db::Cursor& header, bool profitBlock);

// The decimals every amount of the receipt is rounded to (the totals' decimals).
int receiptDecimals();
// cashprofit "1".
bool profitBlockOn();

// Whether the scheme takes its number from a counter ("0", "2" and above) or has it typed.
bool receiptNumberCounted();  // cashnoscheme
// The next number for a receipt dated `date`, peeked (nothing stored); empty when the scheme
// has it typed or the counter cannot be read.
QString peekReceiptNumber(db::Database& db, const QDate& date);

// The sum of each line's value rounded to the receipt decimals.
Decimal lineTotal(db::Cursor& lines, const QString& field);

// The cost of the profit block: over the remaining documents' opitem lines tradeqty x cost,
// less the same over the ticked returns' obitem lines.
bool receiptCost(db::Database& db, const QStringList& documents, const QStringList& returns, Decimal* cost,
                 QString* error);

struct CashReceiptViews {
  QString header = QStringLiteral("cashin_v");
  QString lines = QStringLiteral("cashtra_v");
  QString cheques = QStringLiteral("checkin_v");
  QString returns = QStringLiteral("cashtrb_v");
};

struct ReceiptSaveResult {
  enum class Outcome {
    Saved,    // committed (deleted)
    Refused,  // a check or the user stopped it: nothing written, the entry as typed
    Failed,   // rolled back: nothing written, the entry as typed, the number given back
  };
  Outcome outcome = Outcome::Refused;
  bool ok() const { return outcome == Outcome::Saved; }
  QStringList messages;  // to show, in order
  QString cashino;       // the number stored (or deleted)
  QString error;         // why the transaction failed, for the log
};

// The settings a save or a delete reads: read() at each call, or the values a caller passes.
struct ReceiptSaveSettings {
  QDate closing;               // closingdate: receipts dated on or before it stay as they are
  bool profitBlock = false;    // profitBlockOn()
  bool numberCounted = false;  // receiptNumberCounted()
  int decimals = 0;            // receiptDecimals()
  static ReceiptSaveSettings read();
};

class CashReceiptSave {
 public:
  // A question with a Yes/No answer; true for Yes.
  using Ask = std::function<bool(const QString& question)>;

  explicit CashReceiptSave(frame::Workspace& ws, CashReceiptViews views = {});

  // Save of the header's current receipt: `adding` for a new one, else editing.
  ReceiptSaveResult save(bool adding, const Ask& agrees,
                         const ReceiptSaveSettings& settings = ReceiptSaveSettings::read());
  // Delete of the header's current (stored) receipt; `confirm` asks kMsgConfirmReceiptDelete.
  ReceiptSaveResult remove(const Ask& confirm, const ReceiptSaveSettings& settings = ReceiptSaveSettings::read());

 private:
  frame::Workspace& ws_;
  CashReceiptViews views_;
};

}  // namespace sp::receivables
