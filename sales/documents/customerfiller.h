#pragma once
// What a sales document takes from its customer when the customer code is entered: the payment
// terms and their dates, the billing month, the delivery address and its "#1"-"#3" shortcuts,
// remark and memo, salesperson and department, the tax kind and the prepaid balance. A plain
// rules class: the form hands over what the document holds and writes back what it answers.
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::sales {

using db::Decimal;

inline constexpr char kMsgNoSuchCustomer[] = "此資料不在檔內";
inline constexpr char kMsgTaxKindDiffers[] = "Y 客戶預設稅別與目前單據不一致,是否重設?";

// The document as it stands when the customer code is left.
struct CustomerFillInput {
  QString ctmno;
  QDate tradedate;   // empty: the working date stands in for it
  QString addresss;  // delivery address
  QString remark;
  QString rem;       // memo
  QString monthsec;  // billing month, four blanks (or empty) when none
  int taxmark = 0;   // the document's tax kind
  QString curtype;   // the document's currency
  // The form's switches.
  int paddremark = 0;       // 1 remark, 2 memo take the customer's memo when blank
  bool pshowunpay = false;  // the "未收" box shows the open receivable
};

// What the document takes. Fields the fill leaves alone hold the input's values.
struct CustomerFill {
  enum class Outcome {
    Blank,    // no code: accepted, nothing filled
    Refused,  // no such customer: kMsgNoSuchCustomer, nothing filled
    Filled,
  };
  Outcome outcome = Outcome::Blank;

  QDate paymdate;      // expected collection
  QString payment;     // "月結 30天"
  QString pcashdate;   // expected cashing, as pcashdateText()
  QString addressTip;  // the delivery address's tooltip: "#1..", "#2..", "#3.." a line each
  // Shown beside the code.
  QString ctmname, tel1, tel2, mobtel, deptname;
  QString attention;  // the document's contact
  QString salesno;
  QString deptno;  // two characters
  QString addresss, remark, rem, monthsec;
  int taxmark = 0;
  // taxdefault "3" with the customer's tax kind non-zero and different from the document's:
  // ask kMsgTaxKindDiffers; Yes sets taxmark to customerTaxmark, No keeps it.
  bool askTaxKind = false;
  int customerTaxmark = 0;
  std::optional<Decimal> unpay;    // pshowunpay: the customer's open receivable
  std::optional<Decimal> fprepay;  // prepayon: the prepaid balance in the document's currency
  QString error;                   // a table that could not be read (then Refused)
};

class CustomerFiller {
 public:
  explicit CustomerFiller(db::Database& db);

  // Leaving the customer code while adding or editing.
  CustomerFill fill(const CustomerFillInput& in) const;

  // Leaving the delivery address: "#1", "#2" or "#3" at its start gives the customer's first,
  // second or third address (empty for a code no customer has); anything else stays as typed.
  QString deliveryAddress(const QString& typed, const QString& ctmno) const;

  // pcashdate is a ten-character text: the date as yyyy-MM-dd, blank for none.
  static QString pcashdateText(const QDate& d);
  static QDate pcashdateFrom(const QString& text);

 private:
  db::Database& db_;
};

}  // namespace sp::sales
