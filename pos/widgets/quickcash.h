#pragma once
// payform: the quick-cash panel of the ordering screen. The bill is settled in cash alone with
// the panel's own keypad; its 確認 is the checkout's quick-cash confirmation (no invoice, no
// slip, the drawer before the save in invprintmode "4").
#include <QFrame>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"
#include "pos/rules/polelines.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace sp::pos {

using db::Decimal;

class CheckoutFlow;
class OrderingScreen;

// The keypad's display and what its keys make of it.
class QuickCashPad {
 public:
  static constexpr int kDisplayWidth = 25;

  QString display() const { return display_; }
  void setDisplay(const QString& text) { display_ = text; }
  // A digit appended to the trimmed text (nothing once the display is full).
  void digit(QChar d);
  // 25 blanks.
  void clear();
  // The enter key: the display's number as the cash when it is not 0; the display is cleared
  // in every case. A number beyond the cash field (N(14,4)) is refused with *refusal.
  std::optional<Decimal> enter(QString* refusal = nullptr);
  // The cash box took the focus: the first ten characters, trimmed, when not blank (a 0
  // included); the display is cleared then.
  std::optional<Decimal> cashFocused(QString* refusal = nullptr);

  // The pole lines while the cash changes: "應收總計:" and the total ending at byte 30;
  // "收款:" and the cash in 15, "找零:" and the change in 15.
  static PoleLines pole(const Decimal& total, const Decimal& cash, const Decimal& change, int amountDecimals);

 private:
  std::optional<Decimal> take(const QString& text, QString* refusal);
  QString display_ = QString(kDisplayWidth, QLatin1Char(' '));
};

inline constexpr char kAmountTooLarge[] = "S 金額超過允許範圍,請重新輸入";

class QuickCashPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "payform";
  QuickCashPanel(OrderingScreen& screen, CheckoutFlow& flow);

  // Before the panel opens or the exact-cash key pays: cash alone, nothing typed yet.
  void prepare();
  void focusDisplay();
  QuickCashPad& pad() { return pad_; }

 private:
  void makeBoxes();
  void makeKeys();
  void connectCash();
  QPushButton* key(const QString& objectName, const QString& caption, int row, int col, std::function<void()> fn);
  void setCash(const Decimal& cash);
  void cashTyped();
  void showFields();
  void showDisplay();

  OrderingScreen& screen_;
  CheckoutFlow& flow_;
  QuickCashPad pad_;
  QLineEdit* total_ = nullptr;    // Getkey3
  QLineEdit* cash_ = nullptr;     // Getkey4
  QLineEdit* change_ = nullptr;   // Getkey6
  QLineEdit* display_ = nullptr;  // Stextbox1
  QGridLayout* keys_ = nullptr;   // the keypad under the boxes
};

}  // namespace sp::pos
