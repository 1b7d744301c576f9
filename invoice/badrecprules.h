#pragma once
// The register of voided invoice numbers: the number's form and the bill that carries a number.
#include <QString>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::invoice {

inline constexpr char kMsgBadRecpForm[] = "W發票號碼格式不正確,請檢查";

// The bill shown for a voided number: the first in bill-number order that carries it.
struct BadRecpBill {
  QString tradeno, idno;
  db::Decimal tamount;
  bool found = false;
};

class BadRecpRules {
 public:
  // Trimmed and upper-cased, as the register stores it.
  static QString normalise(const QString& recpno);
  // Two capital letters and eight digits (after normalise).
  static bool wellFormed(const QString& recpno);
  // A row of the register already holds the number (trailing blanks aside).
  static bool stored(db::Database& d, const QString& recpno);
  static BadRecpBill billFor(db::Database& d, const QString& recpno);
};

}  // namespace sp::invoice
