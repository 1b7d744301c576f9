#pragma once
// drinktype: the taste panel of the ordering screen. Twenty options whose names (the captions
// of Slabel1 .. Slabel20) and prices (pprice1 .. pprice20) the screen's hook sets; a touch adds
// the option's name to the current line's remark and, for a priced option, its caption to the
// price note and its price to the unit price. Beside them the six shortcuts that press the main
// window's keys of the same captions.
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QString>
#include <memory>

#include "forms/framework/inputs.h"
#include "platform/db/decimal.h"

class QGridLayout;
class QPushButton;

namespace sp::pos {

using db::Decimal;
class OrderingScreen;

inline constexpr int kTasteOptions = 20;

struct TasteOption {
  QString name;  // the hook's caption (the label's tooltip)
  Decimal price;
};

class TastePanel {
 public:
  struct Line {
    QString rem, rem2;  // remark (40 bytes) and price note (100 bytes)
    Decimal price;      // saleprice
  };

  TastePanel(QList<TasteOption> options, int priceDecimals);
  const QList<TasteOption>& options() const { return options_; }
  // The label's caption: the name, and the price below it (a carriage return) when not 0.
  QString caption(int n) const;
  // Option n (1-based) on a line: a named option appends its name and "/" to the remark; a
  // priced one appends its caption (name straight into the price) and "/" to the price note and
  // adds its price, unrounded. Texts are cut to their fields; the price is added all the same.
  Line touch(const Line& line, int n) const;

 private:
  QList<TasteOption> options_;
  int dec_ = 0;
};

// A taste option's label: a touch area that wraps its caption.
class TasteLabel : public forms::Label {
  Q_OBJECT
 public:
  explicit TasteLabel(QWidget* parent = nullptr);
 signals:
  void touched();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TastePanelWidget : public QFrame {
  Q_OBJECT
 public:
  static constexpr char kName[] = "drinktype";
  explicit TastePanelWidget(OrderingScreen& screen);

  TasteLabel* option(int n) const;  // 1-based
  QPushButton* shortcut(const QString& caption) const;
  const TastePanel* rules() const { return rules_.get(); }

  // After the screen's hook: tooltips, captions with their prices, the shortcuts' states.
  void prepare();
  // Option n on the current line, with the totals and the quantity panel.
  void touch(int n);
  // The beverage-shop style puts the panel at the main window's treat key.
  void place();

 private:
  QGridLayout* optionGrid();
  QGridLayout* shortcutKeys();
  void press(const QString& caption);
  void hideQuantityPanel();
  void followKey(QPushButton* mine, const QString& caption);

  OrderingScreen& screen_;
  QList<TasteLabel*> options_;
  QList<QPushButton*> shortcuts_;
  QHash<QObject*, QPushButton*> mirrors_;  // main key -> its shortcut
  std::unique_ptr<TastePanel> rules_;
  bool floating_ = false;
  QGridLayout* grid_ = nullptr;
  bool anyOption_ = false;  // some option named: the panel is shown
};

}  // namespace sp::pos
