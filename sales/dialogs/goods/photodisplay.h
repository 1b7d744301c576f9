#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include "sales/dialogs/goods/bigphoto.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

class QButtonGroup;
class QLabel;
class QSpinBox;

namespace sp::sales {

// How a picture stands in its frame, and its rotate-and-flip codes.
class PhotoDisplay {
 public:
  // 1 "實際" own size, clipped at the frame (from its top left); 2 "裁切" scaled into the frame
  // keeping its proportions (centred); 3 "填滿" stretched over the frame.
  enum Fit { Actual = 1, Keep = 2, Fill = 3 };
  static constexpr int kMaxCode = 7;

  // 0 none; 1, 2, 3 rotated 90, 180, 270 degrees clockwise; 4 mirrored left to right;
  // 5, 6, 7 rotated as 1, 2, 3 and then mirrored left to right. Codes out of 0..7 count as 0.
  static QImage rotateFlip(const QImage& picture, int code);
  // The frame as shown: the background, the picture turned by the code and fitted.
  static QImage render(const QImage& picture, const QSize& frame, int fit, int code, const QColor& background);
};

}  // namespace sp::sales
