#pragma once
// The window part both pads share (the flavour pad outprem, FlavourPadWindow, and the taste and
// package price pad outprem3, PackagePadWindow).
#include <QList>
#include <QString>

#include "forms/framework/screens/formset.h"
#include "pos/widgets/flavourpad.h"

class QGridLayout;
class QLineEdit;

namespace sp::forms {
class CommandButton;
}

namespace sp::pos {

// The window part both pads share: the 26 flavour keys Scmdbtn3 .. Scmdbtn28 whose captions the
// hook sets, the surcharges pprice1 .. pprice26 it may set, the three text boxes, and the keys
// 重置, 調整, 確定 and 取消. Modal, no close box: it ends through 確定 or 取消.
class PadWindow : public forms::FormSet {
  Q_OBJECT
 public:
  PadWindow(const QString& caption, forms::FormSet* caller);

  forms::CommandButton* flavourKey(int n) const;  // 1-based
  QLineEdit* currentBox() const { return current_; }
  QLineEdit* flavourBox() const { return flavour_; }
  QLineEdit* noteBox() const { return note_; }

  // The options as the hook left them (bare captions and surcharges).
  QList<FlavourOption> hookOptions() const;

  // 調整: the hook file in the text window, checked against this pad before it is stored.
  void adjust();

 protected:
  void build() override;
  // The keys' tooltips become their bare captions and priced keys show the surcharge below.
  void prepareFlavourKeys(int priceDecimals);
  // The place of the pad's own boxes and keys (rows after the flavour keys).
  QGridLayout* extraArea() const { return extra_; }
  virtual void flavourTouched(int n) = 0;
  virtual void resetTouched() = 0;
  virtual void confirmTouched() = 0;
  virtual void cancelTouched() = 0;
  QLineEdit* makeBox(const QString& objectName, const QString& caption, int width);

 private:
  QList<forms::CommandButton*> keys_;
  QLineEdit *current_ = nullptr, *flavour_ = nullptr, *note_ = nullptr;
  QGridLayout* extra_ = nullptr;
};

}  // namespace sp::pos
