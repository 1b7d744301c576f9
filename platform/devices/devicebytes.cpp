#include "platform/devices/devicebytes.h"

#include "platform/text/big5.h"

namespace sp::devices {

QByteArray poleLine(const QString& text, int width) {
  QByteArray b = text::toBig5(text::big5Pad(text.trimmed(), width));
  // A character Big5 lacks may encode to another width than it was counted; the display
  // still gets exactly its width.
  if (b.size() > width) b.truncate(width);
  while (b.size() < width) b.append(' ');
  return b;
}

QByteArray poleBytes(const QString& line1, const QString& line2) {
  return QByteArray("\x1b\x40", 2) + poleLine(line1) + poleLine(line2);
}

QString labelled(const QString& label, const QString& value, int width) {
  const int room = width - text::big5Width(label) - text::big5Width(value);
  return label + QString(std::max(0, room), QLatin1Char(' ')) + value;
}

QByteArray drawerPulse(bool longPulse) {
  return longPulse ? QByteArray("\x1b\x70\x30\x32\xfa", 5) : QByteArray("\x1b\x70\x00\x19\xfa", 5);
}

QByteArray drawerTail() { return QByteArray("\x0a\x05\x01", 3); }

QList<QByteArray> drawerOutputs(bool longPulse) { return {drawerPulse(longPulse), drawerTail()}; }

}  // namespace sp::devices
