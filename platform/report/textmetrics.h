#pragma once
#include <QString>
#include <QStringList>

#include "platform/report/layout.h"

namespace sp::report {

// Text measuring shared by the engine and the exports (millimetres).
class TextMetrics {
 public:
  static double width(const FontSpec& font, const QString& text);
  static double lineHeight(const FontSpec& font);
  // Cuts `text` to fit `width` on one line.
  static QString fit(const FontSpec& font, const QString& text, double width);
  // Breaks text into lines of at most `width` (CR, LF and CR LF break too).
  static QStringList wrap(const FontSpec& font, const QString& text, double width);
};

}  // namespace sp::report
