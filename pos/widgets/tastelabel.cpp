/*
 * Turns a left press on the label into the touched signal, at the press and not the release; other
 * buttons go to the base label.
 */
#include "pos/widgets/tastelabel.h"

#include <QMouseEvent>

namespace sp::pos {

TasteLabel::TasteLabel(QWidget* parent) : forms::Label(QString(), parent) {
  setWordWrap(true);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setMinimumSize(48, 34);
}

void TasteLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    emit touched();
    e->accept();
    return;
  }
  forms::Label::mousePressEvent(e);
}

}  // namespace sp::pos
