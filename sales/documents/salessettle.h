#pragma once
// Settling the receivable of the sales document on screen ("結帳"): by the cash-only dialog
// getmoney, the receipt form cashin, or the eight-kind dialog getmoney2 (collectmode "0", "1",
// "2"). The direct settles post one cash receipt with one write-off line through the receipt
// postings (relative write-off, used credit, prepaid balances), in one transaction that reads
// the open amount again, so that what another workstation did meanwhile is kept; the document's
// remark and card number go by an unforced write of its row.
#include <QDate>
#include <QString>
#include <optional>

#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::forms {
class FormSet;
}

namespace sp::sales {

using db::Decimal;

inline constexpr char kMsgSettleBrowseOnly[] = "S 此功能在查詢狀態下才可以使用";
inline constexpr char kMsgSettleNeedsSerial[] = "S 此功能收款單單號需選擇自動流水號";
inline constexpr char kMsgSettleNothingOpen[] = "S 此筆應收帳款已沖完!!";
inline constexpr char kMsgSettleNoRight[] = "S 使用權限不足,不可使用此功能";
inline constexpr char kMsgSettleFailed[] = "S存檔不成功!";
inline constexpr char kMsgSettleStillOpen[] = "s此筆應收帳未沖完!";
inline constexpr char kMsgSettleDone[] = "s此筆收帳沖完!";
inline constexpr char kMsgPrepayOverBalance[] = "S 預收金額大於預收餘額,請檢查";
inline constexpr char kMsgNonCashOverOpen[] = "S 非現金付款金額大於應收總計,請檢查";
inline constexpr char kMsgNoReceiptForm[] = "S 收款單作業尚未安裝,無法開啟";

inline constexpr char kChangeNote[] = " 前台找零:";
inline constexpr char kCardNote[] = " 卡號:";

// What a settle dialog hands over, as typed.
struct SettlePayment {
  Decimal cash, transfer, cheque, allowance, prepay, returns, other1, other2;
  QString cardNo;
  Decimal total() const { return cash + transfer + cheque + allowance + prepay + returns + other1 + other2; }
  Decimal nonCash() const { return total() - cash; }
};

// How a settle ended.
struct SettleResult {
  enum class Status { Posted, Refused, Failed };
  Status status = Status::Failed;
  QString message;  // with its kind letter, for msgbox
  QString error;    // the engine's, for the log
  QString cashino;  // the receipt stored
  Decimal applied;  // the receipt's total
  Decimal change;   // cash handed back
  Decimal open;     // what stays open after the posting
  bool posted() const { return status == Status::Posted; }
};

class SalesSettle {
 public:
  // collectmode: 現金收款 "0", 收款單 "1", 八種收款 "2"; anything else (Other) settles nothing.
  using Mode = frame::setting::CollectMode;
  static Mode modeOf(const QString& collectmode);
  static Mode modeFromSettings();

  // amountDecimals: the form's amount decimals.
  SalesSettle(db::Database& db, int amountDecimals);

  // The opening checks every mode makes; the message (with its letter) or empty when it may go on.
  static QString openingRefusal(bool browsing, frame::setting::ReceiptNumbering cashnoscheme);
  // Mode "1": the right to open the receipt form (pad 4, entry 2) when logins are on.
  static QString receiptFormRefusal();

  static Decimal openAmount(const Decimal& tamount, const Decimal& moneypay, const Decimal& discount);
  // Change shown in the dialogs: what is paid above the open amount, else 0.
  static Decimal changeOf(const Decimal& paid, const Decimal& open);
  // "Y" exactly when amount + tax equals moneypay + discount.
  static QString settledMark(const Decimal& amount, const Decimal& tax, const Decimal& moneypay,
                             const Decimal& discount);
  // A card number as kept: its last four characters, the rest "*"; trailing blanks dropped.
  static QString maskedCard(const QString& typed);
  // The remark with a note added to its trimmed text, cut to the field's 50 Big5 bytes.
  static QString withNote(const QString& remark, const QString& note);
  // An amount as the notes and answers show it: fixed decimals, no padding.
  static QString amountText(const Decimal& v, int decimals);

  // getmoney2's refusals: prepayment above the balance, or the other kinds together above the
  // open amount. Empty when the payment may be taken.
  static QString eightKindsRefusal(const SettlePayment& p, const Decimal& open, const Decimal& prepaidBalance);

  // The customer's prepaid balance in a currency (cprepay), 0 when there is no row.
  Decimal prepaidBalance(const QString& ctmno, const QString& curtype, QString* error = nullptr) const;

  // Posts a direct settle of the document in the current row of `document` (an outp_v row,
  // or any cursor over outp): "0" takes only the cash (applied up to the open amount, the rest is
  // change), "2" every kind. The receipt number is taken inside the transaction; remark and
  // crdno are written to the row unforced; the rest of the row moves in the database only, so
  // the caller reads the row again afterwards. On failure the row is reverted.
  SettleResult post(Mode mode, db::Cursor& document, const SettlePayment& payment, const QDate& today);

 private:
  db::Database& db_;
  int dec_;
};

// The whole "結帳" of the sales document form on its current outp_v row: the checks, the mode's
// dialog or the receipt form, the posting, the messages, and the form back to browsing on its
// document.
void settleDocument(forms::FormSet* output);

// Registers getmoney and getmoney2, and the document search windows (outpsfmt, lookoutp,
// lookoutpbrs), by name.
void registerSettleDialogs();

}  // namespace sp::sales
