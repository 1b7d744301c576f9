#pragma once
// The quantity and price panel (qtyset) of the ordering screen: the current line's quantity and
// unit price, changed within the user's quantity and price rights, then the lines renumbered
// and the totals recomputed. QtyPanel holds the rules over the bill; QtySetPanel is the hidden
// panel of the screen that the keypad types into.
#include <QFrame>
#include <optional>

#include "pos/rules/bill.h"

class QLineEdit;
class QPushButton;

namespace sp::pos {

class OrderingScreen;

class QtyPanel {
 public:
  struct Values {
    Decimal qty, price, total, lineNo;
    QString lineText;  // "name  X qty"
  };

  // Quantity right _xnqtymark and price right _xnpricemark (both held with login off).
  static bool quantityRight();
  static bool priceRight();

  static Decimal total(const Decimal& qty, const Decimal& price, const Decimals& d);
  // The line box: the name cut to 12 bytes, two blanks, "X " and the quantity written with the
  // unit-price decimals.
  static QString lineText(const QString& goodName, const Decimal& qty, const Decimals& d);
  // The current line's values; none without a current line.
  static std::optional<Values> load(OrderBill& bill, const QString& goodName);
  // What a box holds after 確定 takes the typed number: the box's own value (rounded) when
  // nothing but 0 was typed and the box is not 0, else the typed number.
  static Decimal take(const QString& typed, const Decimal& box, int decimals);
  // 確定: the line numbered lineNo takes the quantity and price, the lines are numbered 1..n
  // and the totals recomputed, the line staying current. Without such a line nothing is
  // written and the first line becomes current (false).
  static bool apply(OrderBill& bill, const Decimal& lineNo, const Decimal& qty, const Decimal& price);
  // 取消: the same renumbering and totals without writing the line.
  static bool settle(OrderBill& bill, const Decimal& lineNo);
  static void renumber(OrderBill& bill);
};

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
