#pragma once
// The keypad's entry modes: what a confirmed text does, told apart by the text in the mode box.
// A text is confirmed by the keypad's 確認 ("Enter") or by leaving the input box (the keyboard's
// Enter or Tab, "leaving"); the two differ only where a mode says so. Every mode but the
// quantity panel's two ends back in 新增項目 with the input box emptied.
//
// The rules work on the bill alone; what they need of the screen around it (adding goods, the
// pole display, the boxes beside the customer code, the price right) comes through Hooks, so
// the tests run them without a window.
#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <utility>

#include "pos/rules/orderbill.h"
#include "pos/rules/polelines.h"

namespace sp::pos {

// The entry modes' texts (the entry-mode box).
inline constexpr char kModeAdd[] = "新增項目";
inline constexpr char kModeOrderDisc[] = "輸入折扣%";
inline constexpr char kModeItemDisc[] = "單品折扣%";
inline constexpr char kModeAllow[] = "折讓";
inline constexpr char kModeQty[] = "修改數量";
inline constexpr char kModePrice[] = "修改單價";
inline constexpr char kModeTaxId[] = "修改統編";
inline constexpr char kModeDesk[] = "設定桌號";
inline constexpr char kModeMachine[] = "機號調整";
inline constexpr char kModeCustomer[] = "客戶修改";
inline constexpr char kModeNoInvoice[] = "不列發票";

inline constexpr char kGiftKind[] = "贈品";
inline constexpr char kTreatKind[] = "招待";

// The number a text begins with ("12abc" 12, "-3.5" -3.5); 0 when it begins with none.
Decimal leadingNumber(const QString& text);

// The line kind of an allowance: "折" and the amount with the price decimals ("折5").
QString allowanceKind(const Decimal& amount, int priceDecimals);

class EntryModes {
 public:
  struct Hooks {
    // Adds a typed goods code (false when nothing was added; the add shows its own message).
    std::function<bool(const QString& code)> addGoods;
    // The pole display's two lines.
    std::function<void(const QString& line1, const QString& line2)> pole;
    // A box of the screen that belongs to no field (客戶名稱, 目前未收, 預收, 點數).
    std::function<void(const QString& objectName, const QString& text)> showBox;
    // The price right; shows its own refusal. Absent: granted.
    std::function<bool()> priceRight;
    // After a customer was set: the boxes beside the code and the billing month. Absent: the
    // modes' own showCustomer.
    std::function<void(const QString& ctmno)> customerChanged;
    // The goods name of a code (the grid's cache); absent: read from goods.
    std::function<QString(const QString& goodno)> goodsName;
    // A refusal for the screen to show (with its kind letter); absent: not shown.
    std::function<void(const QString& message)> refused;
  };

  struct Outcome {
    QString mode;            // the mode to go on in
    bool clearInput = true;  // the input box is emptied
  };

  EntryModes(OrderBill& bill, Hooks hooks);

  // Confirms the typed text (trimmed) in the mode. The quantity panel's modes are not handled
  // here (their Enter belongs to the panel); leaving ends them.
  Outcome confirm(const QString& mode, const QString& text, bool keypadEnter);

  // The single rules, each true when it changed the bill.
  bool orderDiscount(const Decimal& percentPaid, bool leaving);
  bool itemDiscount(const Decimal& percentKept, bool leaving);
  bool allowance(const Decimal& amount);
  void setTaxId(const QString& text);
  bool setDesk(const QString& code);
  bool setMachine(const QString& code);
  bool setCustomer(const QString& code);

  // The customer's name, points, open receivable and prepaid balance in their boxes, and the
  // bill's billing month for this customer.
  void showCustomer(const QString& ctmno);

  // Billing month of a bill date for a customer closing on `debtday`, in Taiwan or A.D. years.
  static QString getmonthsec(const QDate& date, int debtday, bool republicYears);

 private:
  bool priceRight() const;
  bool hasCurrentLine() const;
  QString goodsName(const QString& goodno) const;
  void sendPole();  // the current line and the bill total
  void show(const char* box, const QString& text) const;
  void refuse(const QString& message) const;

  OrderBill& bill_;
  Hooks hooks_;
};

}  // namespace sp::pos
