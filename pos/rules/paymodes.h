#pragma once
// The payment panel's rules: the keypad's input line, the mode line naming the field the next
// Enter fills (paymode), the seven payment amounts with the change worked out after every one,
// the pole display's payment lines, the customer look-up, the cancel key's reset and the
// service charge. The panel widget only shows this state and forwards its keys here, so the
// tests drive every case without a window.
#include <QString>
#include <functional>
#include <optional>

#include "pos/rules/orderbill.h"
#include "pos/rules/polelines.h"

namespace sp::pos {

// Mode texts (also the boxes' captions).
inline constexpr char kModeCash[] = "收現金額";
inline constexpr char kModeCard[] = "刷卡金額";
inline constexpr char kModeCardNo[] = "信用卡號";
inline constexpr char kModePayTaxId[] = "統一編號";
inline constexpr char kModePayCustomer[] = "客戶修改";
inline constexpr char kModePrepay[] = "預收金額";
inline constexpr char kModeCheque[] = "收票金額";
inline constexpr char kModeVoucher[] = "禮券金額";
inline constexpr char kModePrepaidCard[] = "預付卡額";
inline constexpr char kModeCharge[] = "簽帳金額";

// An amount that an N(14,4) field cannot hold (more than nine integer digits).
inline constexpr char kMsgAmountTooWide[] = "S 金額超過九位整數,請重新輸入";

enum class PayField { Cash, Card, CardNo, TaxId, Customer, Prepay, Cheque, Voucher, PrepaidCard, Charge };

class PayModes {
 public:
  struct Hooks {
    // The pole display's two lines; called only when poledisp is "1".
    std::function<void(const QString& line1, const QString& line2)> pole;
    // The bill's customer changed: the boxes beside the code and the billing month. Absent:
    // the entry modes' own showCustomer.
    std::function<void(const QString& ctmno)> customerChanged;
    // The meal-number counter's next value; absent: getusesno. 0 when none was taken.
    std::function<qlonglong()> nextMealNumber;
    // A refusal for the panel to show (with its kind letter); absent: not shown.
    std::function<void(const QString& message)> refused;
  };

  PayModes(OrderBill& bill, Hooks hooks = {});

  // The payment fields in the order of the change rule.
  static const QStringList& paymentFields();
  static QString modeText(PayField f);
  static QString fieldName(PayField f);  // empty for the customer
  static std::optional<PayField> fieldOfMode(const QString& mode);
  static bool isAmount(PayField f);
  // N(14,4): at most nine integer digits.
  static bool fits(const Decimal& amount);

  // The input line (shown as it is; the keys work on its trimmed text) and the mode line.
  QString input() const { return input_; }
  QString mode() const { return mode_; }
  void openLine();  // 30 blanks, as every opening of the panel leaves it

  // Keypad: "7" .. "0", "00", "000" appended; backspace; clear empties both lines.
  void key(const QString& digits);
  void backspace();
  void clear();

  // A field's box touched: with an empty input line only the mode is set (false: the box
  // keeps the focus); otherwise the value is taken at once (true) and the payment sent.
  bool touch(PayField f);
  // A field's key pressed: as touching, but an amount takes the key's (Enter's) rule and
  // nothing is sent to the pole display.
  void press(PayField f);
  // Enter: fills the mode's field; nothing with an empty mode line.
  void enter();
  // A payment box left (also after typing into it): the change and the payment display.
  void left();
  // A value typed into a payment box with a keyboard; false (after the message) when it does
  // not fit, the field keeping its value.
  bool typed(PayField f, const Decimal& amount);

  // The change rule: the seven payments as they stand minus the TOTAL, into retcash.
  Decimal paid() const;
  Decimal change();
  // The two lines of the payment display.
  PoleLines paymentLines() const;
  void sendPayment();

  // The cancel key's reset of the bill: cash, card, change and the service charge to 0, the
  // card and meal numbers emptied, the service lines deleted and the totals recomputed, the
  // pole showing the TOTAL. The other payments, the card type, the tax ID and the customer stay.
  void cancel();

  // The next meal number into useno; the input and mode lines emptied.
  void nextMealNumber();

  // The service-charge box.
  Decimal serviceCharge() const { return service_; }
  void setServiceCharge(const Decimal& v) { service_ = v; }

  // The service charge of an amount at a rate in percent, rounded to the amount decimals.
  static Decimal serviceCharge(const Decimal& amount, const Decimal& rate, int amountDecimals);
  // Whether the settings ask for a service line (svcgoodno set and svcrate not 0).
  static bool serviceOn();
  // The checkout key's service line: goods svcgoodno, quantity 1, the charge as price, the
  // next line number and key, the totals recomputed. Returns the charge (0 and no line when
  // the settings ask for none, or when the bill has run out of line keys, with *message).
  static Decimal addServiceLine(OrderBill& bill, QString* message);
  // Deletes every line of the service goods and recomputes the totals; false when none.
  static bool removeServiceLines(OrderBill& bill);

 private:
  bool take(PayField f, bool viaEnter);  // false when the amount was refused
  bool takeAmount(PayField f, bool zeroChanges);
  void done();  // input and mode emptied
  void pole(const QString& a, const QString& b) const;
  void refuse(const QString& message) const;

  OrderBill& bill_;
  Hooks hooks_;
  QString input_, mode_;
  Decimal service_;
};

}  // namespace sp::pos
