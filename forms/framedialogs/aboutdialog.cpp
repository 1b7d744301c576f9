/*
 * Shows the product name, two version texts and, where the installation sets them, links to the
 * maker's web site and mail address. The constructor collects the rows in one Section, lets
 * FormBuilder turn them into a grid and puts the close button below. paintEvent draws the
 * background and the emblem by hand in fixed coordinates, so the dialog's size, the layout's left
 * margin and the drawing have to change together. Following a link ends in the frame functions,
 * which do the opening.
 */
#include "forms/framedialogs/aboutdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/settings/globals.h"
#include "frame/startup/about.h"

namespace sp::forms {

namespace {

// Plain UTF-8 bytes, so it has to be read with QString::fromUtf8; a Latin-1 conversion would
// garble the Chinese characters.
constexpr char kProductName[] = "Morvane門市點餐管理系統";

// A link the mouse or the keyboard (Tab to it, Enter) follows.
QLabel* linkLabel(const QString& text, const QString& tip, QWidget* parent) {
  auto* l =
      new QLabel(QStringLiteral("<a href=\"#\" style=\"color: #0b3d91;\">%1</a>").arg(text.toHtmlEscaped()), parent);
  l->setTextFormat(Qt::RichText);
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  l->setToolTip(tip);
  return l;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1String(kName));
  // Titled by the product it names.
  setWindowTitle(QStringLiteral("關於") + QString::fromUtf8(kProductName));
  // Copies the title, so it has to follow setWindowTitle.
  setAccessibleName(windowTitle());
  // CustomizeWindowHint switches off the default title bar buttons, which leaves the title and the
  // close button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setAutoFillBackground(false);
  // The emblem's band is 150 wide and the layout starts at 170, which leaves 320 of the 520 for
  // the fields after the right margin of 30.
  setFixedSize(520, 330);
  setStyleSheet(
      QStringLiteral("QLabel#caption { color: #1d2a44; }"
                     "QPushButton#closebtn { background: #1d2a44; color: white; border-radius: 14px;"
                     " padding: 6px 18px; }"));

  auto* program = new QLabel(frame::packageVersion(), this);
  program->setObjectName(QStringLiteral("programVersion"));
  Section about;
  about.rows = {{Field::control(new QLabel(QString::fromUtf8(kProductName), this), QStringLiteral("軟體名稱"))},
                {Field::control(new QLabel(QStringLiteral("Ver ") + frame::globals().xverno, this),
                                QStringLiteral("版        序"))},
                {Field::control(program, QStringLiteral("程式版本"))}};
  // The maker's links are settings of the installation: a link not set is not offered.
  if (const QString web = frame::makerWebAddress(); !web.isEmpty()) {
    QLabel* l = linkLabel(web, QStringLiteral("點此可連結MorvaneERP全球資訊網"), this);
    l->setObjectName(QStringLiteral("weblink"));
    // The dialog is the context object, so the connection ends with it. The "#" passed by the
    // signal is ignored.
    connect(l, &QLabel::linkActivated, this, [this] { openWebSite(); });
    about.rows << Row{Field::control(l, QStringLiteral("Morvane網站"))};
  }
  if (const QString mail = frame::makerMailAddress(); !mail.isEmpty()) {
    QLabel* l = linkLabel(mail, QStringLiteral("點此可以E-mail連絡Morvane"), this);
    l->setObjectName(QStringLiteral("maillink"));
    connect(l, &QLabel::linkActivated, this, [this] { mailUs(); });
    about.rows << Row{Field::control(l, QStringLiteral("與我們聯絡"))};
  }

  FormBuilder builder(static_cast<QWidget*>(this));
  // Comes after the link rows are added, since the section is handed over as it stands at this
  // call.
  QWidget* grid = builder.buildFields({about});
  // The cast is unchecked and relies on buildFields returning a widget laid out by a QGridLayout.
  static_cast<QGridLayout*>(grid->layout())->setVerticalSpacing(10);
  auto* layout = new QVBoxLayout(this);
  // The emblem takes the left band (paintEvent).
  layout->setContentsMargins(170, 40, 30, 20);
  layout->addWidget(grid);
  layout->addStretch();
  // Filled through into(&close) while the commands are built; it can be used only after that call.
  CommandButton* close = nullptr;
  layout->addWidget(builder.buildCommands(
      {SideButton(QStringLiteral("closebtn"), QStringLiteral("關閉"), QStringLiteral("關閉"), {}, [this] {
         accept();
       }).into(&close)}));
  // The round button's padding is its style's: as wide as that asks.
  close->setFixedWidth(close->sizeHint().width());
}

// Paints from back to front: background, red band, plate, bowl, steam and name. Each later shape
// covers the earlier ones, so the order matters.
void AboutDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bg(0, 0, width(), height());
  bg.setColorAt(0, QColor(250, 246, 236));
  bg.setColorAt(1, QColor(226, 232, 244));
  p.fillRect(rect(), bg);
  // The emblem on the left: a plate with a steaming bowl.
  const QRectF left(0, 0, 150, height());
  QLinearGradient band(left.topLeft(), left.bottomLeft());
  band.setColorAt(0, QColor(192, 57, 43));
  band.setColorAt(1, QColor(120, 30, 25));
  p.fillRect(left, band);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  // Centred in the band: with a radius of 48 the plate spans x 27 to 123 and y 72 to 168.
  p.drawEllipse(QPointF(75, 120), 48, 48);
  p.setBrush(QColor(192, 57, 43));
  QPainterPath bowl;
  bowl.moveTo(45, 115);
  // The circle's centre is (75, 115). Qt counts angles counter-clockwise, so the sweep from 180
  // degrees runs from (45, 115) through the bottom to (105, 115), and closing the path draws the
  // flat rim.
  bowl.arcTo(QRectF(45, 85, 60, 60), 180, 180);
  bowl.closeSubpath();
  p.drawPath(bowl);
  p.setPen(QPen(QColor(192, 57, 43), 3, Qt::SolidLine, Qt::RoundCap));
  // Three wisps at x = 60, 75 and 90, even about the bowl's centre. Each rises from 108, just
  // above the rim at 115, to 86, and its two control points bend it left and then right.
  for (int i = 0; i < 3; ++i) {
    QPainterPath steam;
    const qreal x = 60 + i * 15;
    steam.moveTo(x, 108);
    steam.cubicTo(x - 6, 100, x + 6, 94, x, 86);
    p.drawPath(steam);
  }
  p.setPen(Qt::white);
  QFont f = font();
  f.setBold(true);
  // Scales the dialog's own font, so 10 points become 12 and the name follows the user's font
  // size.
  f.setPointSizeF(f.pointSizeF() * 1.2);
  p.setFont(f);
  // Starts at y 185, below the plate's lower edge at 168, and is centred over the width of the
  // band.
  p.drawText(QRectF(0, 185, 150, 30), Qt::AlignCenter, QStringLiteral("Morvane"));
}

void AboutDialog::openWebSite() { frame::openMakerWebSite(); }

void AboutDialog::mailUs() { frame::mailMaker(); }

}  // namespace sp::forms
