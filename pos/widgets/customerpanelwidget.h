#pragma once
// ctmsfmt, the ordering screen's customer panel: the cashier finds the bill's customer by code,
// telephone, mobile, contact or name, or adds one on the spot, chooses the dining option and
// the delivery address, and attaches it all to the bill. A touch panel inside the screen (not
// the back office's customer search of the same name), resting hidden at the panel place.
#include <QFrame>
#include <QString>

#include "pos/rules/customerpanel.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace sp::forms {
class KeyBox;
class OptionGroup;
class TextBox;
}  // namespace sp::forms

namespace sp::pos {

class OrderingScreen;

class CustomerPanelWidget : public QFrame {
  Q_OBJECT
 public:
  explicit CustomerPanelWidget(OrderingScreen& screen);

  // Shows the panel at its place with the focus in the code box.
  void open();
  void fill();     // 代入
  void confirm();  // 確定
  void addNew();   // 新增
  void reset();    // 重置
  void cancel();   // 取消

  CustomerEntry entry() const;
  void setEntry(const CustomerEntry& e);
  int diningOption() const;  // 0: none chosen
  forms::KeyBox* codeBox() const { return code_; }
  forms::OptionGroup* dining() const { return dining_; }
  QPushButton* key(const QString& caption) const;

 private:
  QWidget* customerBoxes();
  forms::OptionGroup* diningModes();
  QHBoxLayout* keyRow(QWidget** wrap);
  forms::TextBox* addBox(const QString& accessibleName, int width, int row);
  QPushButton* addKey(const QString& caption, int col, void (CustomerPanelWidget::*action)());
  // Leaving a box typed into: fills the panel when it finds a customer.
  void leave(QLineEdit* box);
  void leavePending();
  // Fills the boxes from a customer found by the boxes; false (after "S 查無此客戶" and a
  // reset) when nothing is found and `quiet` is false.
  bool lookUpAndFill(bool quiet);
  // After 確定 and 新增: the bill's dining mode and address, then the panel goes away.
  void attachDiningAndAddress();
  void finish();
  void refreshNameBox();

  OrderingScreen& screen_;
  CustomerPanel rules_;
  forms::KeyBox* code_ = nullptr;
  forms::TextBox *name_ = nullptr, *contact_ = nullptr, *tel_ = nullptr, *mobile_ = nullptr, *address_ = nullptr;
  forms::OptionGroup* dining_ = nullptr;
  QLineEdit* pending_ = nullptr;  // typed into and not left yet
};

}  // namespace sp::pos
