#pragma once
// Rules of the customer master that its screen applies and tests call without a window:
// numbering of new codes by ctmnoscheme (second string, 233), the tax-ID check, the
// duplicate-name warning, the copy from another customer, the payment-kind default, the
// dealer level range, the refusal to delete a customer that documents still name, and the
// sales history list.
#include <QString>
#include <QStringList>
#include <memory>

#include "frame/data/counters.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

inline constexpr char kMsgCustomerCodeExists[] = "此編號已存在檔內";
inline constexpr char kMsgCustomerCodeBlank[] = "S 客戶代號無法為空白";
inline constexpr char kMsgTaxIdWrong[] = "W統一編號有錯";
inline constexpr char kMsgSameName[] = "S 有相同之客戶名稱,客戶代號為 ";
inline constexpr char kMsgCustomerHasDocuments[] = "S 此客戶已有交易資料,不可刪除";
inline constexpr char kMsgDealerLevel[] = "W盤商等級須為0~10!";
inline constexpr char kMsgBrowsingOnly[] = "W此功能須於查詢狀態下才能執行!";
inline constexpr char kDefaultPaymentKind[] = "期票";

class CustomerRules {
 public:
  enum class Scheme {
    Serial5,  // "0" and any value but "1", "2", "3": head + five digits
    Typed,    // "1"
    Group,    // "2": "?" + prefix numbered per prefix in ctmkseq, other text as typed
    Serial6,  // "3": head + six digits
  };

  // db: the connection to use (nullptr: the program's).
  explicit CustomerRules(db::Database* db = nullptr);

  static Scheme scheme();

  // The code New shows: under the serial schemes the counter's next code (nothing stored),
  // else the empty text.
  QString previewCode() const;

  // The code to save. Adding: the serial schemes take the next serial past the stored codes;
  // the group scheme numbers a code typed as "?" + prefix; otherwise the code as typed.
  // Editing: the typed code unchanged. Ok (a number was taken) or Typed with `number`;
  // Refused with the message for the screen to show, also for a blank code;
  // Failed when the engine failed. Run inside the save's transaction, a failed save gives
  // the number back.
  frame::CounterResult codeAtSave(bool adding, const QString& typed) const;

  // A stored customer has this code (trailing blanks ignored).
  bool codeStored(const QString& code, QString* error = nullptr) const;

  // Inside the save's open transaction: holds ctm against the other workstations' writers
  // and answers whether the code is still free.
  enum class CodeCheck { Free, Stored, Failed };
  CodeCheck checkCodeInTransaction(const QString& code) const;

  // A tax ID box left with this text passes: blank, idnocheck (fifth string, 135) not "1",
  // or the first eight characters a uniform business number by chkid "C".
  static bool taxIdAccepted(const QString& text);

  // The code of another customer (code differs from `code`) with exactly this name; empty
  // when there is none or the name is blank.
  QString sameNameCustomer(const QString& name, const QString& code) const;

  // The 30 fields a copy takes from the source customer, in order.
  static const QStringList& copyFields();
  // Copies them from `source`'s current row into `row`'s current row.
  static void copyFrom(db::Cursor& row, const db::Cursor& source);

  // The payment kind saved: "期票" for a blank one.
  static QString paymentKindAtSave(const QString& kind);

  // The dealer level a row may hold: 0 (standard price) to 10 (dealer price 10).
  static bool dealerLevelAccepted(int level) { return level >= 0 && level <= 10; }

  // Sales documents (outp), receipts (cashin) or advance receipts (preout) name the customer.
  // Their later edit or delete posts to the customer, so such a customer is not deleted.
  // true also when the read failed (error set), so that nothing is deleted on a guess.
  bool hasDocuments(const QString& code, QString* error = nullptr) const;

  // The customer's sales lines (opitem) with tradeno, tradedate, ctmno, goodno, saleprice,
  // tradeqty and goods' goodname, unit, spec (empty for missing goods), newest date first.
  std::unique_ptr<db::Cursor> salesHistory(const QString& code, QString* error = nullptr) const;

 private:
  db::Database& db() const;
  db::Database* db_;
};

}  // namespace sp::masters
