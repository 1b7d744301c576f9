/*
 * Draws a push button entirely by itself, with face, border and text colours following the enabled
 * and pressed states.
 */
#include "pos/widgets/paykey.h"

#include <QPainter>

namespace sp::pos {

PayKey::PayKey(const QString& caption, QWidget* parent) : QPushButton(parent) {
  setText(caption);
  setAccessibleName(caption);
  // Without focus of its own, a touched key leaves the focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PayKey::sizeHint() const {
  const QFontMetrics fm(font());
  // A caption 30 pixels wide gets the minimum of 56, one of 60 gets 76.
  return {std::max(56, fm.horizontalAdvance(text()) + 16), 40};
}

void PayKey::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset keeps the 1.5 wide border inside the widget, where it is not clipped.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor face = isEnabled() ? QColor(0xe8, 0xee, 0xf6) : QColor(0xe0, 0xe0, 0xe0);
  if (isDown()) face = face.darker(120);
  p.setPen(QPen(isEnabled() ? QColor(0x40, 0x60, 0x90) : QColor(0xa0, 0xa0, 0xa0), 1.5));
  p.setBrush(face);
  p.drawRoundedRect(r, 6, 6);
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x90, 0x90, 0x90));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace sp::pos
