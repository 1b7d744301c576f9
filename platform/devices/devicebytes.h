#pragma once
// The bytes the till's devices take: the two-line customer pole display and the cash
// drawer's ESC/POS pulse. Texts are Big5; widths count bytes, a Chinese character two.
#include <QByteArray>
#include <QList>
#include <QString>

namespace sp::devices {

inline constexpr int kPoleWidth = 30;

// One pole line as sent: trimmed, then cut (never inside a character) or padded with
// blanks to exactly `width` bytes of Big5.
QByteArray poleLine(const QString& text, int width = kPoleWidth);
// The display's reset (1B 40) followed by both lines, 60 bytes of text, no separator.
QByteArray poleBytes(const QString& line1, const QString& line2);

// A label and a value right-aligned so that the value ends at byte `width`; when the value
// does not fit no blanks are put in (the line is cut where it is sent).
QString labelled(const QString& label, const QString& value, int width);

// The drawer's pulse and the key tail 0A 05 01, as two outputs: the longer pulse
// 1B 70 30 32 FA (the invoice printer's mode) or 1B 70 00 19 FA.
QList<QByteArray> drawerOutputs(bool longPulse);
QByteArray drawerPulse(bool longPulse);
QByteArray drawerTail();

}  // namespace sp::devices
