#pragma once
// badrecp "發票作廢作業處理": the register of voided invoice numbers, one row per number with the
// void date and a note. It works in the shared workspace over the table itself, in number order,
// and shows, read-only, the bill that carries the number. Its windows: the pick window
// seekbadrecp, the search dialog badrecpsfmt and the adjust window scr_badrecp.
#include <QString>

#include "forms/framework/screens.h"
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

class BadRecpScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "badrecp";  // its name in the screen registry
  explicit BadRecpScreen(QWidget* parent = nullptr);
  forms::KeyField* numberField() const { return number_; }
  void showNumber(const QString& recpno);
  void search();

 protected:
  bool setup() override;
  void build() override;

 private:
  void save();
  void showBill();
  forms::KeyField* number_ = nullptr;
  forms::LabeledText *date_ = nullptr, *tradeno_ = nullptr, *amount_ = nullptr, *idno_ = nullptr;
};

// The screen, its pick window and search dialog, by name.
void registerBadRecp();

}  // namespace sp::invoice
