#pragma once
// drinktype: the taste panel of the ordering screen. Twenty options whose names (the captions
// of Slabel1 .. Slabel20) and prices (pprice1 .. pprice20) the screen's hook sets; a touch adds
// the option's name to the current line's remark and, for a priced option, its caption to the
// price note and its price to the unit price. Beside them the six shortcuts that press the main
// window's keys of the same captions.
#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "pos/widgets/tastepanel.h"

class QGridLayout;
class QPushButton;

namespace sp::pos {

class OrderingScreen;
class TasteLabel;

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
