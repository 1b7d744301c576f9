/*
 * Draws the fixed-size main page of an ordering program and turns clicks on it into opened
 * screens. The pictures are painted by hand and transparent buttons laid over them take the
 * clicks, so painted and clickable rectangles must agree. The list from frontZones drives the
 * workflow picture, its buttons and the choice of what to open; buttons refer to it by index. A
 * click goes through activateZone to decideZone, which weighs login, rights and shift, and then to
 * the screen registry.
 */
#include "frame/menus/frontmenu.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QSysInfo>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "frame/menus/menu.h"
#include "frame/menus/shell.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/about.h"

namespace sp::frame {

namespace {

constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 640;
constexpr int kBandHeight = 72;
constexpr int kSideWidth = 240;
// The area right of the side panel and below the band: 760 by 568 pixels at (240, 72). The
// workflow boxes are placed relative to its corner; the rightmost ends at 588 + 160 = 748.
const QRect kContent(kSideWidth, kBandHeight, kPageWidth - kSideWidth, kPageHeight - kBandHeight);

// Empty until setHookCompiler is called, so the caller tests it before use.
HookCompiler& hookCompiler() {
  static HookCompiler c;
  return c;
}

FrontZone zone(const char* screen, int pad, int entry, const char* label, QRect rect, bool ordering = false) {
  FrontZone z;
  z.screen = QString::fromLatin1(screen);
  z.pair = {pad, entry};
  z.label = QString::fromUtf8(label);
  z.rect = rect;
  z.ordering = ordering;
  // The caption comes from the menu entry of the same screen, so picture and menu show the same
  // words. A screen without an entry shows its label twice.
  const MenuEntry* e = menuEntryForScreen(z.screen);
  z.caption = e ? e->caption : z.label;
  return z;
}

bool loginOn() { return setting::loginMode() == setting::LoginMode::Passwords; }

// Allowed when the rights string begins with "1", or when the cell holds none.
bool zoneAllowed(const MenuPair& p) {
  // Only the first character decides here: "0111111111" is refused although later positions are
  // set.
  const QString r = globals().rights(p.pad, p.entry);
  return r.isEmpty() || r.startsWith(QLatin1Char('1'));
}

// A missing setting and one of another type both give an empty string, which the caller treats as
// having no address.
QString textSetting(const char* name) {
  const auto v = globals().variable(QLatin1String(name));
  return v && v->type == StoredValue::Type::Text ? v->text.trimmed() : QString();
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // Runs backwards from the tip, so its angle is the way back along the shaft. The two edges of
  // the head leave the tip 25 degrees to either side of it, which puts the base about 10 pixels
  // behind the tip and 9 pixels wide.
  const QLineF l(to, from);
  const qreal a = l.angle();
  QLineF w1 = QLineF::fromPolar(11, a + 25).translated(to);
  QLineF w2 = QLineF::fromPolar(11, a - 25).translated(to);
  QPainterPath head;
  head.moveTo(to);
  head.lineTo(w1.p2());
  head.lineTo(w2.p2());
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(head);
}

// The welcome picture of the main panel: a shop front with an awning and a counter.
class MainPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(252, 248, 238));
    sky.setColorAt(1, QColor(238, 228, 210));
    p.fillRect(rect(), sky);

    // Centred in the panel: at a width of 760 it spans x 150 to 610 and y 120 to 420.
    const QRectF shop(width() / 2.0 - 230, 120, 460, 300);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    // The wall starts 40 pixels below the top and the awning reaches 50, so the awning must be
    // painted later to cover the wall's upper edge.
    p.drawRoundedRect(shop.adjusted(0, 40, 0, 0), 6, 6);
    paintAwning(p, shop);
    paintWindowsAndDoor(p, shop);
    paintSign(p, shop);
    // Ground line.
    p.setPen(QPen(QColor(160, 140, 110), 3));
    p.drawLine(QPointF(30, shop.bottom()), QPointF(width() - 30, shop.bottom()));
    paintTexts(p, shop);
  }

 private:
  static void paintAwning(QPainter& p, const QRectF& shop) {
    const int stripes = 9;
    const qreal sw = shop.width() / stripes;
    // With an odd number of stripes both outer ones have an even index and are red.
    for (int i = 0; i < stripes; ++i) {
      QPainterPath s;
      const qreal x = shop.left() + i * sw;
      s.moveTo(x, shop.top());
      s.lineTo(x + sw, shop.top());
      s.lineTo(x + sw, shop.top() + 50);
      // The control point lies 20 pixels below the ends, and a quadratic curve goes half that way,
      // so each scallop hangs 10 pixels lower in the middle.
      s.quadTo(x + sw / 2, shop.top() + 70, x, shop.top() + 50);
      s.closeSubpath();
      p.setBrush(i % 2 ? QColor(255, 250, 240) : QColor(192, 57, 43));
      p.drawPath(s);
    }
  }

  static void paintWindowsAndDoor(QPainter& p, const QRectF& shop) {
    p.setBrush(QColor(170, 205, 230));
    p.drawRoundedRect(QRectF(shop.left() + 30, shop.top() + 95, 130, 110), 4, 4);
    // The right window starts 160 pixels before the edge and is 130 wide, which leaves the same
    // margin of 30 as on the left.
    p.drawRoundedRect(QRectF(shop.right() - 160, shop.top() + 95, 130, 110), 4, 4);
    p.setBrush(QColor(120, 72, 40));
    // The height is what remains below the offset of 110, so the door stands exactly on the ground
    // line.
    p.drawRoundedRect(QRectF(shop.center().x() - 45, shop.top() + 110, 90, shop.height() - 110), 4, 4);
    p.setBrush(QColor(240, 200, 90));
    p.drawEllipse(QPointF(shop.center().x() + 28, shop.top() + 210), 5, 5);
  }

  // Steam over a bowl on the sign.
  static void paintSign(QPainter& p, const QRectF& shop) {
    p.setBrush(QColor(192, 57, 43));
    p.drawEllipse(QPointF(shop.center().x(), shop.top() + 80), 24, 12);
    p.setPen(QPen(QColor(140, 140, 140), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = -1; i <= 1; ++i) {
      QPainterPath steam;
      const qreal x = shop.center().x() + i * 12;
      steam.moveTo(x, shop.top() + 66);
      steam.cubicTo(x - 5, shop.top() + 58, x + 5, shop.top() + 52, x, shop.top() + 44);
      p.drawPath(steam);
    }
  }

  void paintTexts(QPainter& p, const QRectF& shop) const {
    // Each text starts again from the widget's own font, so the sizes do not multiply.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(120, 30, 25));
    p.drawText(QRectF(0, 30, width(), 60), Qt::AlignCenter, QStringLiteral("歡迎使用門市點餐管理系統"));
    QFont s = font();
    s.setPointSizeF(s.pointSizeF() * 1.1);
    p.setFont(s);
    p.setPen(QColor(90, 80, 70));
    p.drawText(QRectF(0, shop.bottom() + 20, width(), 40), Qt::AlignCenter,
               QStringLiteral("請由上方主選單選擇功能,或按「工作流程」進入作業流程圖"));
  }
};

// The workflow picture: master data and goods settings lead into ordering, which feeds the reports.
class WorkflowPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, width(), height());
    bg.setColorAt(0, QColor(244, 248, 252));
    bg.setColorAt(1, QColor(226, 236, 246));
    p.fillRect(rect(), bg);

    const auto& zones = frontZones();
    // Points into the static zone list. Without an ordering zone the arrows are left out and the
    // boxes are still painted.
    const FrontZone* order = nullptr;
    for (const FrontZone& z : zones)
      if (z.ordering) order = &z;
    paintHeadings(p);
    if (order) paintArrows(p, zones, *order);
    // Painted after the arrows, so that boxes cover any line that touches them.
    paintZones(p, zones);
  }

 private:
  void paintHeadings(QPainter& p) const {
    QFont head = font();
    head.setBold(true);
    head.setPointSizeF(head.pointSizeF() * 1.15);
    p.setFont(head);
    p.setPen(QColor(40, 60, 90));
    // The first two headings start at the x of their columns. The third is centred over the
    // ordering box: 376 + 85 = 386 + 75 = 461.
    p.drawText(QRect(16, 8, 160, 26), Qt::AlignCenter, QStringLiteral("基本資料"));
    p.drawText(QRect(196, 8, 160, 26), Qt::AlignCenter, QStringLiteral("商品設定"));
    p.drawText(QRect(376, 8, 170, 26), Qt::AlignCenter, QStringLiteral("交易處理"));
    p.drawText(QRect(578, 8, 170, 26), Qt::AlignCenter, QStringLiteral("統計報表"));
  }

  // The master data and the goods settings feed one line into the ordering; the first
  // column's lines run through the gaps of the second.
  static void paintArrows(QPainter& p, const QList<FrontZone>& zones, const FrontZone& order) {
    const QColor arrow(120, 140, 170);
    const QRectF o = order.rect;
    // The vertical line runs midway between the second column, which ends at 196 + 160 = 356, and
    // the ordering box, which starts at 386. Moving either column means moving this number.
    const qreal lane = 371;
    // Starting from the ordering box's own centre makes the vertical line reach the arrow even if
    // all feeding boxes lie above or below it.
    qreal top = o.center().y(), bottom = o.center().y();
    p.setPen(QPen(arrow, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (const FrontZone& z : zones) {
      // Compares addresses, so `order` must be an element of this same list and not a copy. Boxes
      // whose centre lies right of the ordering box's left edge are skipped; they get their arrows
      // in the second loop.
      if (&z == &order || z.rect.center().x() > o.left()) continue;
      const qreal y = z.rect.center().y();
      // The first column's lines run at y 77, 189, 302 and 415. The second column's boxes cover
      // 116 to 180, 226 to 290 and 336 to 400, so the lines pass between them. Moving a box in
      // either column can break this.
      p.drawLine(QPointF(z.rect.right() + 2, y), QPointF(lane, y));
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    p.drawLine(QPointF(lane, top), QPointF(lane, bottom));
    drawArrow(p, QPointF(lane, o.center().y()), QPointF(o.left() - 3, o.center().y()), arrow);
    for (const FrontZone& z : zones) {
      if (&z == &order || z.rect.center().x() < o.left()) continue;
      // The starting points are spread by a quarter of the distance to each report box. The lowest
      // report is about 233 pixels below the centre and so starts 58 below it, still within the
      // box's half height of 65.
      drawArrow(p, QPointF(o.right() + 2, o.center().y() + (z.rect.center().y() - o.center().y()) * 0.25),
                QPointF(z.rect.left() - 4, z.rect.center().y()), arrow);
    }
  }

  void paintZones(QPainter& p, const QList<FrontZone>& zones) const {
    const ScreenRegistry& screens = ScreenRegistry::instance();
    QFont label = font();
    label.setBold(true);
    label.setPointSizeF(label.pointSizeF() * 1.1);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    // Availability is asked from the registry at paint time, so a change of screens shows after
    // the next repaint.
    for (const FrontZone& z : zones) paintZone(p, z, screens.exists(z.screen), label, small);
  }

  static void paintZone(QPainter& p, const FrontZone& z, bool available, const QFont& label, const QFont& small) {
    QColor fill = z.ordering ? QColor(192, 57, 43) : QColor(255, 255, 255);
    QColor text = z.ordering ? QColor(255, 255, 255) : QColor(30, 50, 80);
    QColor border = z.ordering ? QColor(140, 30, 20) : QColor(90, 120, 160);
    // Grey replaces the colours of the ordering box too; an unavailable ordering box keeps only
    // its larger text.
    if (!available) {
      fill = QColor(232, 232, 232);
      text = QColor(150, 150, 150);
      border = QColor(190, 190, 190);
    }
    p.setPen(QPen(border, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(z.rect).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.setPen(text);
    p.setFont(label);
    // The upper half holds the label, aligned to its bottom, and the lower half the caption,
    // aligned to its top, so both meet in the middle. For a height of 64 the halves run from 4 to
    // 36 and from 32 to 60.
    const QRect top = z.rect.adjusted(4, 4, -4, -z.rect.height() / 2 + 4);
    const QRect bottom = z.rect.adjusted(4, z.rect.height() / 2, -4, -4);
    if (z.ordering) {
      QFont big = label;
      big.setPointSizeF(big.pointSizeF() * 1.5);
      p.setFont(big);
    }
    p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, z.label);
    // Set again for each box, because the label or its enlarged copy was the last font used.
    p.setFont(small);
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, z.caption);
  }
};

QIcon drawnSwitchIcon(bool workflow) {
  QPixmap pm(28, 28);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (workflow) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(41, 98, 155));
    p.drawRoundedRect(2, 3, 10, 8, 2, 2);
    p.drawRoundedRect(16, 3, 10, 8, 2, 2);
    p.drawRoundedRect(9, 17, 10, 8, 2, 2);
    p.setPen(QPen(QColor(41, 98, 155), 2));
    p.drawLine(7, 11, 12, 17);
    p.drawLine(21, 11, 16, 17);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 57, 43));
    QPolygonF roof({QPointF(14, 2), QPointF(26, 13), QPointF(2, 13)});
    p.drawPolygon(roof);
    p.drawRect(6, 13, 16, 12);
    p.setBrush(Qt::white);
    p.drawRect(12, 17, 5, 8);
  }
  return QIcon(pm);
}

QPixmap drawnGlobe() {
  QPixmap pm(22, 22);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(255, 230, 180), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(2, 2, 18, 18);
  p.drawEllipse(7, 2, 8, 18);
  p.drawLine(2, 11, 20, 11);
  return pm;
}

// A transparent button over a part of the picture.
QPushButton* clickZone(QWidget* parent, const QRect& r, const QString& caption) {
  auto* b = new QPushButton(parent);
  b->setGeometry(r);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setAccessibleName(caption);
  b->setToolTip(caption);
  // Reachable with the Tab key, while a mouse click does not move the focus here.
  b->setFocusPolicy(Qt::TabFocus);
  b->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; border: none; }"
                     "QPushButton:hover { border: 2px solid rgba(255, 170, 0, 200); border-radius: 10px; }"
                     "QPushButton:focus { border: 2px dotted rgba(30, 60, 120, 160); border-radius: 10px; }"));
  return b;
}

// Places a caption at y and its box 22 pixels lower, 48 pixels in all; the callers step by 58.
// Both belong to the parent, and only the box is returned because its text changes later.
QLineEdit* infoField(QWidget* parent, const QString& caption, int y) {
  auto* l = new QLabel(caption, parent);
  l->setGeometry(18, y, kSideWidth - 36, 20);
  l->setStyleSheet(QStringLiteral("color: #f3e9dc; font-weight: bold;"));
  auto* e = new QLineEdit(parent);
  e->setGeometry(18, y + 22, kSideWidth - 36, 26);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAccessibleName(caption);
  e->setStyleSheet(QStringLiteral("QLineEdit { background: #fffaf2; border: 1px solid #caa; border-radius: 4px; }"));
  l->setBuddy(e);
  return e;
}

// QLabel has no click signal, so this one runs a function when a mouse button is released over it.
// The function must not be empty, because it is called without a test.
class ClickableLabel : public QLabel {
 public:
  ClickableLabel(QWidget* parent, std::function<void()> f) : QLabel(parent), f_(std::move(f)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent*) override { f_(); }

 private:
  std::function<void()> f_;
};

}  // namespace

const QList<FrontZone>& frontZones() {
  // Column x positions and box sizes of the workflow picture.
  constexpr int w = 160, h = 64;
  // Built once, at the first call, so the captions are fixed from then on. The position in the
  // list is also the index of the button in zoneButtons_ and the argument of activateZone. One
  // entry carries the ordering flag, and the arrows are drawn around it.
  static const QList<FrontZone> zones = {
      zone("ctm", 1, 1, "客戶資料", QRect(16, 46, w, h)),
      zone("bom", 2, 4, "組合套餐", QRect(196, 116, w, h)),
      zone("goods", 1, 4, "商品資料", QRect(16, 384, w, h)),
      zone("sales", 1, 3, "員工資料", QRect(16, 158, w, h)),
      zone("possch", 1, 2, "班別資料", QRect(16, 271, w, h)),
      zone("ctmgood", 2, 1, "特價商品", QRect(196, 226, w, h)),
      zone("endsales", 2, 2, "停售商品", QRect(196, 336, w, h)),
      zone("output3", 3, 1, "點餐作業", QRect(386, 190, 150, 130), true),
      zone("pdateclass", 3, 2, "交班日報", QRect(588, 40, w, 58)),
      zone("pdatesales", 3, 3, "銷售日報", QRect(588, 124, w, 58)),
      zone("pmonthsales", 3, 9, "每月銷貨", QRect(588, 460, w, 58)),
      zone("psales", 3, 5, "人員銷售", QRect(588, 292, w, 58)),
      zone("pcard", 3, 6, "刷卡銷售", QRect(588, 376, w, 58)),
      zone("pclasssales", 3, 4, "班別銷售", QRect(588, 208, w, 58)),
  };
  return zones;
}

ZoneDecision decideZone(const FrontZone& z) {
  ZoneDecision d;
  if (!loginOn()) {
    d.action = ZoneAction::OpenScreen;
    d.screen = z.screen;  // without a pair: every right
    return d;
  }
  // Rights come before the shift, so a user without the right is refused and not sent to the shift
  // login first.
  if (!zoneAllowed(z.pair)) {
    d.action = ZoneAction::Denied;
    return d;
  }
  // While no shift is chosen, the ordering box leads to the shift login instead. Nothing here
  // continues to the ordering afterwards; once xschno is set, the next click on the box gets past
  // this test.
  if (z.ordering && globals().xschno == QLatin1String(kNoShift)) {
    d.action = ZoneAction::OpenShiftLogin;
    d.screen = QLatin1String(kShiftLoginScreen);
    return d;
  }
  d.action = ZoneAction::OpenScreen;
  d.screen = z.screen;
  d.args = z.pair;
  return d;
}

// "mainmenu" gives prg/Scr_mainmenu below the program folder; no extension is added.
QString hookProgramPath(const QString& screenName) {
  return QDir(programFolder()).filePath(QStringLiteral("prg/Scr_") + screenName);
}

void setHookCompiler(HookCompiler compiler) { hookCompiler() = std::move(compiler); }

// The order matters: showWorkflow needs both panels from buildPictures, and refreshInfo needs the
// fields from buildSidePanel.
FrontMenu::FrontMenu(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mainmenu"));
  setAccessibleName(QStringLiteral("主畫面"));
  setFixedSize(kPageWidth, kPageHeight);
  buildSidePanel();
  buildSwitchPanel();
  buildBandZones();
  buildPictures();
  showWorkflow(false);
  refreshInfo();
}

// Side panel: version, user, login time, computer, company, web address.
void FrontMenu::buildSidePanel() {
  auto* versionCaption = new QLabel(QStringLiteral("版        序:"), this);
  versionCaption->setGeometry(18, kBandHeight + 14, 90, 22);
  versionCaption->setStyleSheet(QStringLiteral("color: #f3e9dc; font-weight: bold;"));
  auto* version = new QLabel(QStringLiteral("Ver ") + globals().xverno, this);
  version->setGeometry(108, kBandHeight + 14, kSideWidth - 120, 22);
  version->setStyleSheet(QStringLiteral("color: white;"));
  version->setAccessibleName(QStringLiteral("版        序"));

  user_ = infoField(this, QStringLiteral("登入帳號"), kBandHeight + 46);
  loginTime_ = infoField(this, QStringLiteral("登入時間"), kBandHeight + 104);
  computer_ = infoField(this, QStringLiteral("電腦名稱"), kBandHeight + 162);

  company_ = new QLabel(this);
  company_->setGeometry(18, kBandHeight + 226, kSideWidth - 36, 44);
  company_->setWordWrap(true);
  company_->setAlignment(Qt::AlignCenter);
  company_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 15pt;"));
  company_->setAccessibleName(QStringLiteral("公司名稱"));
  buildWebAddress();
}

void FrontMenu::buildWebAddress() {
  auto* globe = new ClickableLabel(this, [this] { openWebAddress(); });
  globe->setPixmap(drawnGlobe());
  globe->setGeometry(18, kBandHeight + 278, 22, 22);
  globe->setCursor(Qt::PointingHandCursor);
  globe->setToolTip(QStringLiteral("點此可連結資訊網"));
  globe->setAccessibleName(QStringLiteral("點此可連結資訊網"));
  web_ = new ClickableLabel(this, [this] { openWebAddress(); });
  web_->setGeometry(46, kBandHeight + 278, kSideWidth - 64, 22);
  web_->setCursor(Qt::PointingHandCursor);
  web_->setToolTip(QStringLiteral("點此可連結資訊網"));
  web_->setAccessibleName(QStringLiteral("公司網址"));
  web_->setStyleSheet(QStringLiteral("color: #ffe6b4; text-decoration: underline;"));
}

// The two buttons that switch between the welcome picture and the workflow.
void FrontMenu::buildSwitchPanel() {
  auto switchButton = [this](const QString& caption, bool workflow, int y) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setIcon(drawnSwitchIcon(workflow));
    b->setIconSize(QSize(28, 28));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setGeometry(28, y, kSideWidth - 56, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral(
        "QToolButton { background: #fff6e8; color: #5a1e14; border: 1px solid #d9b38c; border-radius: 8px;"
        " font-weight: bold; font-size: 12pt; }"
        "QToolButton:hover { background: #ffe2b8; }"));
    // `workflow` is captured by value, because the parameter is gone by the time the button is
    // clicked.
    connect(b, &QToolButton::clicked, this, [this, workflow] { showWorkflow(workflow); });
    return b;
  };
  switchButton(QStringLiteral("工作流程"), true, kBandHeight + 330);
  switchButton(QStringLiteral("回主畫面"), false, kBandHeight + 380);
}

// The exit zone at the foot of the side panel, the news and adjust pictures in the top band.
void FrontMenu::buildBandZones() {
  // The same rectangle as exitRect in paintEvent: 184 by 52 pixels at (28, 560). The picture and
  // its button have to be moved together, and so do the news badge and the gear.
  exit_ = clickZone(this, QRect(28, kPageHeight - 80, kSideWidth - 56, 52), QStringLiteral("結束系統"));
  connect(exit_, &QPushButton::clicked, this, [] { endRun(); });
  QAbstractButton* news = clickZone(this, QRect(kPageWidth - 196, 18, 110, 36), QStringLiteral("最新消息"));
  connect(news, &QPushButton::clicked, this, &FrontMenu::openNewsPage);
  // Centred on (948, 36), the point paintEvent moves to before it draws the gear.
  QAbstractButton* adjust = clickZone(this, QRect(kPageWidth - 72, 16, 40, 40), QStringLiteral("調整劃面"));
  adjust->setToolTip(QStringLiteral("調整劃面"));
  connect(adjust, &QPushButton::clicked, this, &FrontMenu::adjustHookProgram);
}

// The two pictures of the content area, with a zone button over each box of the workflow.
void FrontMenu::buildPictures() {
  mainPanel_ = new MainPanel(this);
  mainPanel_->setGeometry(kContent);
  mainPanel_->setAccessibleName(QStringLiteral("回主畫面"));
  workflowPanel_ = new WorkflowPanel(this);
  workflowPanel_->setGeometry(kContent);
  workflowPanel_->setAccessibleName(QStringLiteral("工作流程"));
  const auto& zones = frontZones();
  for (int i = 0; i < zones.size(); ++i) {
    // The buttons are children of the workflow panel, so their rectangles need no offset and they
    // disappear when the panel is hidden.
    QPushButton* b = clickZone(workflowPanel_, zones[i].rect, zones[i].caption);
    b->setObjectName(zones[i].screen);
    connect(b, &QPushButton::clicked, this, [this, i] { activateZone(i); });
    zoneButtons_ << b;
  }
  // Connected after the buttons exist, since the slot indexes zoneButtons_ by zone. The direct
  // call that follows sets the state at the start.
  connect(&ScreenRegistry::instance(), &ScreenRegistry::openScreensChanged, this, &FrontMenu::showAvailability);
  showAvailability();
}

void FrontMenu::showAvailability() {
  const auto& zs = frontZones();
  for (int i = 0; i < zs.size(); ++i) {
    // The ordering zone needs the shift login too while login is on and no shift is chosen.
    bool ok = ScreenRegistry::instance().exists(zs[i].screen);
    zoneButtons_[i]->setEnabled(ok);
  }
  // The boxes are painted by the panel and not by the buttons, so their grey state needs a repaint
  // of its own.
  workflowPanel_->update();
}

void FrontMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Top band.
  QLinearGradient band(0, 0, kPageWidth, 0);
  band.setColorAt(0, QColor(120, 30, 25));
  band.setColorAt(0.6, QColor(192, 57, 43));
  band.setColorAt(1, QColor(230, 126, 34));
  p.fillRect(QRect(0, 0, kPageWidth, kBandHeight), band);
  QFont title = font();
  title.setPointSizeF(title.pointSizeF() * 2.0);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(24, 0, 600, kBandHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("門市點餐管理系統"));
  // News badge and adjust gear.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 244, 214));
  p.drawRoundedRect(QRectF(kPageWidth - 196, 18, 110, 36), 18, 18);
  p.setPen(QColor(150, 40, 25));
  QFont nf = font();
  nf.setBold(true);
  p.setFont(nf);
  p.drawText(QRect(kPageWidth - 196, 18, 110, 36), Qt::AlignCenter, QStringLiteral("最新消息"));
  p.save();
  p.translate(kPageWidth - 52, 36);
  p.setBrush(QColor(255, 244, 214));
  p.setPen(Qt::NoPen);
  // Eight teeth turned by 45 degrees each make a full circle. Each reaches from 16 to 8 pixels off
  // the centre, and the disc of radius 11 drawn next covers their inner ends.
  for (int i = 0; i < 8; ++i) {
    p.drawRect(QRectF(-3, -16, 6, 8));
    p.rotate(45);
  }
  p.drawEllipse(QPointF(0, 0), 11, 11);
  p.setBrush(QColor(192, 57, 43));
  p.drawEllipse(QPointF(0, 0), 4.5, 4.5);
  // Undoes the move to the gear's centre; without it the side panel and the exit picture would be
  // drawn out of place.
  p.restore();

  // Side panel.
  QLinearGradient side(0, kBandHeight, 0, kPageHeight);
  side.setColorAt(0, QColor(92, 38, 30));
  side.setColorAt(1, QColor(60, 24, 20));
  p.fillRect(QRect(0, kBandHeight, kSideWidth, kPageHeight - kBandHeight), side);
  // Exit zone picture.
  const QRectF exitRect(28, kPageHeight - 80, kSideWidth - 56, 52);
  p.setPen(QPen(QColor(255, 210, 170), 1.5));
  p.setBrush(QColor(150, 40, 25));
  p.drawRoundedRect(exitRect, 10, 10);
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  const QPointF c(exitRect.left() + 30, exitRect.center().y());
  // Angles count in sixteenths of a degree, anticlockwise from three o'clock. The arc starts at
  // 120 and sweeps 300 degrees to end at 60, which leaves a gap at the top for the stroke of the
  // power sign.
  p.drawArc(QRectF(c.x() - 11, c.y() - 11, 22, 22), 120 * 16, 300 * 16);
  p.drawLine(c + QPointF(0, -13), c + QPointF(0, -2));
  QFont ef = font();
  ef.setBold(true);
  ef.setPointSizeF(ef.pointSizeF() * 1.2);
  p.setFont(ef);
  p.setPen(Qt::white);
  p.drawText(exitRect.adjusted(40, 0, 0, 0), Qt::AlignCenter, QStringLiteral("結束系統"));
}

void FrontMenu::showWorkflow(bool workflow) {
  workflowPanel_->setVisible(workflow);
  mainPanel_->setVisible(!workflow);
}

// Asks whether the panel would be visible if this page were, so the answer is right even before
// the page itself is shown.
bool FrontMenu::workflowShown() const { return workflowPanel_->isVisibleTo(this); }

// Copies the globals into the fields at the moment of the call. The page does not follow later
// changes by itself, so this has to be called again after a user signs in or the company data
// changes.
void FrontMenu::refreshInfo() {
  const Globals& g = globals();
  user_->setText(g.xnowuser);
  loginTime_->setText(g.xlogin_time);
  // A host name with a "#" is cut there: "POS1 # x" shows as "POS1".
  computer_->setText(QSysInfo::machineHostName().section(QLatin1Char('#'), 0, 0).trimmed());
  company_->setText(compactTitle());
  web_->setText(g.xip.trimmed());
}

void FrontMenu::activateZone(int index) {
  const auto& zones = frontZones();
  if (index < 0 || index >= zones.size()) return;
  const ZoneDecision d = decideZone(zones[index]);
  if (d.action == ZoneAction::Denied) {
    msgbox(QString::fromUtf8(kRightsDenied));
    return;
  }
  ScreenRegistry& screens = ScreenRegistry::instance();
  // A screen that is open already comes to the front: screens of the shared workspace
  // cannot be opened twice.
  if (screens.raise(d.screen)) return;
  // Opens the screen that decideZone named, which may be the shift login and not the zone's own.
  // The arguments carry the rights cell when login is on and stay at their default otherwise.
  screens.open(d.screen, d.args);
}

void FrontMenu::openWebAddress() {
  const QString address = globals().xip.trimmed();
  // fromUserInput completes an address typed without a scheme, such as a bare host name. An empty
  // address gives the same message without an attempt to open it.
  if (address.isEmpty() || !openUrl(QUrl::fromUserInput(address))) msgbox(QString::fromUtf8(kNetworkFailed));
}

void FrontMenu::openNewsPage() {
  const QString address = textSetting(kNewsPageSetting);
  if (address.isEmpty() || !openUrl(QUrl::fromUserInput(address))) msgbox(QString::fromUtf8(kNetworkFailed));
}

void FrontMenu::adjustHookProgram() {
  const QString path = hookProgramPath(QStringLiteral("mainmenu"));
  // The staff see the file's name; where it lies only when they must open it themselves.
  const QString shown = QFileInfo(path).fileName();
  if (!QFile::exists(path)) {
    if (msgbox(QStringLiteral("Y欄位名稱及程式調整檔(") + shown + QStringLiteral(")不存在,是否建立?")) != kMsgYes)
      return;
    QFile f(path);
    // The folder has to exist before the file can be opened, so mkpath stands first in the
    // condition. Opening for writing is enough to create an empty file, which closes at the end of
    // this block.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !f.open(QIODevice::WriteOnly)) {
      msgbox(QStringLiteral("W欄位名稱及程式調整檔(") + shown + QStringLiteral(")無法建立"));
      return;
    }
  }
  if (!openUrl(QUrl::fromLocalFile(path))) {
    // Nothing was edited, so nothing is wrong with the program: the user is told where it lies.
    msgbox(QString::fromUtf8(kNoEditor) + QDir::toNativeSeparators(path));
    return;
  }
  // The editor runs on its own; this message waits until the user has finished.
  msgbox(QStringLiteral("S按確定編譯程式") + shown);
  QString err;
  // Without a registered compiler nothing is compiled and no message appears.
  if (hookCompiler() && !hookCompiler()(path, &err))
    msgbox(QStringLiteral("W程式") + shown + QStringLiteral("編寫錯誤,請修正"));
}

FrontMenu* fmenu(QWidget* host) {
  auto* f = new FrontMenu(host);
  f->move(0, 0);
  // Also keeps the page under windows that the host opened before it.
  f->lower();  // behind every other window of the host
  f->show();
  return f;
}

}  // namespace sp::frame
