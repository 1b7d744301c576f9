#pragma once
// The quantity and price panel (qtyset) of the ordering screen: the current line's quantity and
// unit price, changed within the user's quantity and price rights, then the lines renumbered
// and the totals recomputed. QtyPanel (pos/rules/qtypanel.h) holds the rules over the bill;
// QtySetPanel is the hidden panel of the screen that the keypad types into.
#include <QFrame>
#include <optional>

#include "pos/rules/orderbill.h"
#include "pos/rules/qtypanel.h"

class QLineEdit;
class QPushButton;

namespace sp::pos {

class OrderingScreen;

class QtySetPanel : public QFrame {
  Q_OBJECT
 public:
  explicit QtySetPanel(OrderingScreen& screen);

  // The quantity-panel key: refuses a user with neither right, else loads the current line and
  // shows the panel with the focus on the quantity (the price without the quantity right).
  void open();
  // Loads the current line's quantity and price into the boxes, shown or hidden as it is.
  void reload();
  // The keypad's 確認 in 修改數量 / 修改單價.
  void keypadEnter();
  // Hidden without writing anything (the grid took the focus).
  void closeWithoutApplying();
  void ok();
  void cancel();

  QLineEdit* keypadBox() const { return input_; }  // 輸入:
  QLineEdit* quantityBox() const { return qty_; }
  QLineEdit* priceBox() const { return price_; }
  QLineEdit* totalBox() const { return total_; }
  QPushButton* okKey() const { return ok_; }

 private:
  QLineEdit* makeBox(const char* name, const QString& caption, int bytes, bool typed);
  void makeBoxes();
  QWidget* makeKeys();
  void connectBoxes();
  void load(const QtyPanel::Values& v);
  void focusBox(QLineEdit* box);
  void refreshTotal();
  void finish();  // bell, 輸入: emptied, 新增項目, focus to the input box
  Decimal number(QLineEdit* box) const;
  QString goodName() const;

  OrderingScreen& screen_;
  QLineEdit *line_, *lineNo_, *qty_, *price_, *total_, *input_;
  QPushButton *ok_, *cancel_;
  bool qtyRight_ = true, priceRight_ = true;
};

}  // namespace sp::pos
