/*
 * Turns, mirrors and fits a picture into a frame by drawing on new images, with no state kept
 * between calls. render() first applies rotateFlip() and then the fit, so the fit works on the
 * turned proportions.
 */
#include "sales/dialogs/goods/photodisplay.h"
#include "sales/dialogs/goods/bigphoto.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTransform>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/goodsrecord.h"
#include "sales/dialogs/document/smalldialogs.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::FormSet;

QImage PhotoDisplay::rotateFlip(const QImage& picture, int code) {
  if (picture.isNull()) return picture;
  if (code < 0 || code > kMaxCode) code = 0;
  QImage out = picture;
  const int quarter = code % 4;
  // The remainder by 4 gives the quarter turns and codes from 4 up add the mirror: code 6 turns by
  // 180 degrees, then mirrors.
  if (quarter != 0) out = out.transformed(QTransform().rotate(90.0 * quarter));
  if (code >= 4) out = out.mirrored(true, false);
  return out;
}

QImage PhotoDisplay::render(const QImage& picture, const QSize& frame, int fit, int code, const QColor& background) {
  QImage canvas(frame, QImage::Format_ARGB32);
  canvas.fill(background);
  if (picture.isNull() || frame.isEmpty()) return canvas;
  const QImage turned = rotateFlip(picture, code).convertToFormat(QImage::Format_ARGB32);
  QPainter p(&canvas);
  switch (fit) {
    case Actual: p.drawImage(QPoint(0, 0), turned); break;
    case Fill: p.drawImage(QPoint(0, 0), turned.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)); break;
    // Any fit other than Actual and Fill is treated as Keep. An 800 x 400 picture in a 320 x 240
    // frame becomes 320 x 160 and is drawn at (0, 40).
    default: {
      const QImage s = turned.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      p.drawImage(QPoint((frame.width() - s.width()) / 2, (frame.height() - s.height()) / 2), s);
      break;
    }
  }
  return canvas;
}

}  // namespace sp::sales
