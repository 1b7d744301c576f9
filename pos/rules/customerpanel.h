#pragma once
// The customer panel of the ordering screen as rules: finding the customer from what the
// cashier typed, the figures a change of the bill's customer shows (name, open receivable,
// points, prepaid balance, closing day), and adding a customer on the spot.
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

using db::Decimal;

inline constexpr char kMsgNoCustomer[] = "S 查無此客戶";
inline constexpr char kMsgCustomerExists[] = "S 此客戶編號已存在,請檢查後再新增";
inline constexpr char kMsgCustomerNotAdded[] = "S轉入失敗,請重存!";
inline constexpr char kMsgCustomerAdded[] = "S新增客戶基本資料成功";

// The panel's six boxes as typed.
struct CustomerEntry {
  QString code, name, contact, tel, mobile, address;
};

// What the panel takes from a customer it found.
struct FoundCustomer {
  QString ctmno, ctmname, attention, tel1, mobtel, addresss, idno;
};

// The dining options 1 .. 4 and the text the bill's sendtype keeps ("" for none).
QString diningText(int option);

// What the header shows for the bill's customer.
struct CustomerFigures {
  bool found = false;
  QString name, idno;
  Decimal unpaid;   // getunpay
  Decimal points;   // pointqty
  Decimal prepaid;  // cprepay in the home currency, 0 without a row
  int debtday = 0;
};

class CustomerPanel {
 public:
  explicit CustomerPanel(db::Database& db) : db_(db) {}

  // The box that decides a look-up: the first holding more than blanks of code, telephone,
  // mobile, contact, name.
  enum class Field { None, Code, Tel, Mobile, Contact, Name };
  static Field decidingField(const CustomerEntry& e);

  // Filling the boxes compares the stored values as they are; attaching compares them
  // trimmed (a stored value with leading blanks still matches).
  enum class Match { Stored, Trimmed };
  // The first customer in the order of the compared field (the telephone: of tel1) whose
  // field equals the deciding box; nullopt when nothing decides or nothing matches.
  std::optional<FoundCustomer> find(const CustomerEntry& e, Match m, QString* error = nullptr) const;

  // The customer's figures; found false (all blank) when there is no such customer.
  CustomerFigures figures(const QString& ctmno) const;

  enum class AddResult { Added, BlankCode, Exists, Failed };
  // Adds the customer of the boxes (duplicate invoice, dated `today`). The code is checked and
  // the row written in one transaction holding ctm, so two tills adding one code at once
  // cannot both store it.
  AddResult add(const CustomerEntry& e, const QDate& today, QString* error = nullptr) const;
  static QString message(AddResult r);

 private:
  db::Database& db_;
};

}  // namespace sp::pos
