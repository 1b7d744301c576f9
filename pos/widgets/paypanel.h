#pragma once
// The payment panel pospay of the ordering screen: the bill's totals, the seven payment boxes
// (cash and card here, the five others in the frame otherpay), the card data, customer, tax
// ID, meal number and dining mode, the mode and input lines, and a touch keypad. The rules
// are PayModes'; the panel shows its state and sends it the keys, the touched and the left
// boxes. 確認 runs the confirm hook (the checkout's confirmation), 取消 the cancel key.
#include <QFrame>
#include <QHash>
#include <functional>
#include <memory>

#include "pos/rules/paymodes.h"
#include "pos/widgets/paykey.h"

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

namespace sp::forms {
struct Field;
}

namespace sp::pos {

class OrderingScreen;

class PayPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pospay";
  explicit PayPanel(OrderingScreen& screen);
  ~PayPanel() override;

  PayModes& modes() { return *modes_; }

  // The confirmation (true when the sale closed: the panel then closes) and the receipt key's
  // prints; the keys stay disabled while these are missing.
  void setConfirm(std::function<bool()> confirm);
  void setReceipts(std::function<void()> receipts);

  // The checkout key's opening: the input line 30 blanks, the tax kind, the boxes refreshed,
  // the tiles hidden and the panel over them. close() hides it at its resting place.
  void open();
  void close();
  // The cancel key: the payment reset, the panel closed, the screen back to adding.
  void cancel();
  // The confirm key.
  void confirm();
  // Quick pay: the TOTAL into the cash box and the confirmation run without showing the
  // panel; a refused sale shows the panel for the cashier to mend (false).
  bool quickPay();

  // The service-charge box (服務費用): shown only with a service goods code set.
  void setServiceCharge(const Decimal& v);

  QLineEdit* box(PayField f) const { return fieldBoxes_.value(int(f)); }
  QLineEdit* inputLine() const { return input_; }
  QLineEdit* modeLine() const { return mode_; }
  QLineEdit* shown(const QString& caption) const { return shownBoxes_.value(caption); }
  PayKey* payKey(const QString& caption) const { return keys_.value(caption); }

  // The box touched (as its focus-in does): the mode set, or the pending number taken.
  void touch(PayField f);

 private:
  void build();
  QLineEdit* makeBox(QWidget* parent, const QString& name, const QString& caption, int bytes, bool typed, bool amount);
  forms::Field shownField(const char* caption, const char* name, int bytes, bool amount = false);
  forms::Field payField(QWidget* parent, PayField f, int bytes);
  QWidget* cardTypes();
  QFrame* otherPayments();
  QVBoxLayout* boxColumn();
  QWidget* keypad();
  void digitKeys(QWidget* keys, QGridLayout* kg);
  QList<PayKey*> serviceKeys();
  static void openSerials(OrderingScreen* s);
  static void openPointsWizard(OrderingScreen* s);
  PayKey* addKey(QWidget* area, const QString& caption, std::function<void()> action);
  void refresh();
  void refreshBox(PayField f);
  void backToInput();
  void leave(PayField f);
  std::optional<PayField> fieldOf(QObject* o) const;

  OrderingScreen& screen_;
  std::unique_ptr<PayModes> modes_;
  std::function<bool()> confirm_;
  std::function<void()> receipts_;
  QHash<int, QLineEdit*> fieldBoxes_;
  QHash<QString, QLineEdit*> shownBoxes_;
  QHash<QString, PayKey*> keys_;
  QButtonGroup* cardType_ = nullptr;
  QLineEdit* input_ = nullptr;
  QLineEdit* mode_ = nullptr;
  QLineEdit* service_ = nullptr;
  bool moving_ = false;  // the panel moves the focus itself: no box is "left"
};

}  // namespace sp::pos
