/*
 * Sets up the program's main window: its caption, its drawn icon, its painted background and its
 * place on the display. setUp gives the window its working look and restorePlain takes it away
 * again, both switching the background through the picture flag that Desk reads when it paints.
 * Closing is governed separately by closable_.
 */
#include "frame/menus/mainwindow.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>

#include "frame/settings/globals.h"
#include "frame/startup/about.h"
#include "platform/ui/placement.h"

namespace sp::frame {

namespace {

// The background picture behind the front menu: warm wood-coloured boards with the
// system's name written faintly across them.
class Desk : public QWidget {
 public:
  using QWidget::QWidget;
  // Read only while painting, so a change shows at the next repaint.
  bool picture = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!picture) {
      p.fillRect(rect(), palette().window());
      return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(246, 236, 220));
    g.setColorAt(1, QColor(222, 204, 180));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(200, 180, 150, 90), 1));
    for (int y = 0; y < height(); y += 36) p.drawLine(0, y, width(), y);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(160, 120, 90, 60));
    // The negative offsets keep the text 24 pixels from the right edge and 16 from the bottom.
    p.drawText(rect().adjusted(0, 0, -24, -16), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("門市點餐管理系統"));
  }
};

}  // namespace

QString mainCaption(const QString& lead) {
  return lead + QStringLiteral(" 公司名稱:") + compactTitle() + QStringLiteral("   軟體版本:V") + globals().xverno;
}

// Gives no rectangle when the area is 1024 wide or less, which tells placeMainWindow to fill the
// area instead. For an area of 1920 by 1040 at 0,0 the centre is 959,519 and the window's top left
// corner lands at 448,160.
std::optional<QRect> mainWindowGeometry(const QRect& available) {
  if (available.width() <= 1024) return std::nullopt;
  QRect r(0, 0, 1024, 720);
  r.moveCenter(available.center());
  return r;
}

void placeMainWindow(QWidget* window, bool show) {
  if (!window) return;
  if (const auto g = mainWindowGeometry(ui::availableArea(window))) {
    window->setGeometry(*g);
    if (show) window->showNormal();
  } else if (show) {
    ui::showMaximized(window);
  } else {
    // Without show the window takes the whole area but its visibility is left alone.
    window->setGeometry(ui::availableArea(window));
  }
}

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    // The shapes are drawn in a 32-unit square and scaled to each size: 16 gives a factor of 0.5,
    // 48 gives 1.5.
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 57, 43));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(Qt::white);
    QPainterPath bowl;
    bowl.moveTo(6, 15);
    // Starts at the left end, 6,15, and sweeps 180 degrees through the bottom to 26,15; closing
    // the path draws the flat rim.
    bowl.arcTo(QRectF(6, 5, 20, 20), 180, 180);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(12, 6));
    p.drawLine(QPointF(20, 12), QPointF(20, 6));
    icon.addPixmap(pm);
  }
  return icon;
}

MainWindow::MainWindow() {
  setObjectName(QStringLiteral("screen"));
  desk_ = new Desk(this);
  desk_->setAccessibleName(QStringLiteral("主視窗"));
  setCentralWidget(desk_);
}

void MainWindow::setUp() {
  setWindowTitle(mainCaption(QString::fromUtf8(kEarlyCaptionLead)));
  setAccessibleName(QString::fromUtf8(kCaptionLead));
  setWindowIcon(programIcon());
  // The cast holds because the constructor always stores a Desk in desk_.
  static_cast<Desk*>(desk_)->picture = true;
  // No close box; maximise stays.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint);
  // Comes after the flags, because setWindowFlags hides a window that is already visible.
  placeMainWindow(this);
}

void MainWindow::restorePlain() {
  if (QMenuBar* bar = menuBar()) bar->clear();
  setWindowTitle(QString());
  setWindowIcon(QIcon());
  static_cast<Desk*>(desk_)->picture = false;
  desk_->update();
}

// An ignored close event keeps the window open, also when close() is called from code, until
// closable_ is true.
void MainWindow::closeEvent(QCloseEvent* e) {
  if (closable_) e->accept();
  else e->ignore();
}

}  // namespace sp::frame
