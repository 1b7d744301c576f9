#pragma once
// payform: the quick-cash panel of the ordering screen. The bill is settled in cash alone with
// the panel's own keypad; its 確認 is the checkout's quick-cash confirmation (no invoice, no
// slip, the drawer before the save in invprintmode "4").
#include <QFrame>
#include <QString>

#include "platform/db/decimal.h"
#include "pos/widgets/quickcashpad.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace sp::pos {

class CheckoutFlow;
class OrderingScreen;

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
