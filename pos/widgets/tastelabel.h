#pragma once
// A taste option's label on the taste panel (TastePanelWidget).
#include "forms/framework/inputs/inputs.h"

namespace sp::pos {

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

}  // namespace sp::pos
