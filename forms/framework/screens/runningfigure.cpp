/*
 * Animates a small stick figure in a label while the label is visible. Each timer tick advances
 * the frame and paints a new pixmap, and the show and hide events start and stop the timer, so a
 * hidden figure does no work.
 */
#include "forms/framework/screens/runningfigure.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/mail.h"
#include "platform/report/preview.h"

namespace sp::forms {

RunningFigure::RunningFigure(QWidget* parent) : QLabel(parent), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("runboy"));
  setAccessibleName(QStringLiteral("runboy"));
  setFixedSize(32, 32);
  // Eight frames of 90 ms make one full stride last 0.72 seconds.
  timer_->setInterval(90);
  connect(timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % 8;
    draw();
  });
  // Gives the label a picture before the first tick.
  draw();
}

void RunningFigure::showEvent(QShowEvent* e) {
  QLabel::showEvent(e);
  timer_->start();
}

void RunningFigure::hideEvent(QHideEvent* e) {
  timer_->stop();
  QLabel::hideEvent(e);
}

// A stick figure whose arms and legs swing through eight steps.
void RunningFigure::draw() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 64, 160), 2.2, Qt::SolidLine, Qt::RoundCap));
  // Each frame is an eighth of a turn, so the swing runs 0, 0.71, 1, 0.71, 0, -0.71, -1, -0.71 and
  // frame 7 leads smoothly back to 0. Paired limbs use opposite signs and coincide at frames 0 and
  // 4.
  const double swing = std::sin(frame_ * 3.14159265 / 4.0);
  const QPointF hip(16, 19), neck(17, 11);
  p.setBrush(QColor(0, 64, 160));
  p.drawEllipse(QPointF(18, 6), 3, 3);
  p.drawLine(neck, hip);
  p.drawLine(neck + QPointF(0, 1), neck + QPointF(6 * swing, 6));
  p.drawLine(neck + QPointF(0, 1), neck + QPointF(-6 * swing, 6));
  p.drawLine(hip, hip + QPointF(7 * swing, 11));
  p.drawLine(hip, hip + QPointF(-7 * swing, 11));
  // Painting has to end before the pixmap is handed to the label.
  p.end();
  setPixmap(pm);
}

}  // namespace sp::forms
