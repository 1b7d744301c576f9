/*
 * Keeps the company's identity texts and shows the product's name, versions and contact links. The
 * list from companyTitleFields drives the title screen: its names lead through variableOf to
 * strings in globals(), its order pairs line edits with values by index, and its widths limit the
 * text when read, typed and saved. Confirming sends the texts to saveCompanyTitle, which fills the
 * variables and then saves the settings. The About box reads its two addresses from settings both
 * when it is built and again when a link is followed. registerTitleScreens offers both dialogs by
 * name.
 */
#include "frame/about.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settings.h"
#include "frame/shell.h"
#include "platform/report/mail.h"
#include "platform/text/big5.h"

namespace sp::frame {

namespace {

// Gives a pointer into the live settings, so writing through it changes them at once. An unknown
// name gives null, which the callers don't test for: a name added to companyTitleFields needs its
// line here too.
QString* variableOf(const QString& name) {
  Globals& g = globals();
  if (name == QLatin1String("_xtitle")) return &g.xtitle;
  if (name == QLatin1String("_xaddress")) return &g.xaddress;
  if (name == QLatin1String("_xetitle")) return &g.xetitle;
  if (name == QLatin1String("_xeaddress1")) return &g.xeaddress1;
  if (name == QLatin1String("_xeaddress2")) return &g.xeaddress2;
  if (name == QLatin1String("_xtel")) return &g.xtel;
  if (name == QLatin1String("_xfax")) return &g.xfax;
  if (name == QLatin1String("_xmail")) return &g.xmail;
  if (name == QLatin1String("_xip")) return &g.xip;
  return nullptr;
}

// Keeps a line edit within a width of Big5 bytes while the user types.
void limitBig5(QLineEdit* e, int width) {
  // textEdited reports only the user's own changes, so the setText below doesn't call this again.
  // A Chinese character takes two bytes in Big5: a width of 30 holds 15 of them, or 30 Latin
  // letters.
  QObject::connect(e, &QLineEdit::textEdited, e, [e, width](const QString& t) {
    if (text::big5Width(t) <= width) return;
    // setText puts the cursor at the end, so its place is kept and set again. Typing in the middle
    // of a full field thus pushes characters off the end while the cursor stays where the user
    // works.
    const int pos = e->cursorPosition();
    e->setText(text::big5Left(t, width));
    // The position counts characters, not Big5 bytes, and may lie past the end of the shortened
    // text.
    e->setCursorPosition(std::min(pos, int(e->text().size())));
  });
}

// A setting that is missing, isn't text or holds only blanks comes back empty, which the About box
// treats as not set.
QString textSetting(const char* name) {
  const auto v = globals().variable(QLatin1String(name));
  return v && v->type == StoredValue::Type::Text ? v->text.trimmed() : QString();
}

}  // namespace

// The order is a contract: companyTitleValues, the dialog's line edits and saveCompanyTitle match
// their items by position alone.
const QList<TitleField>& companyTitleFields() {
  static const QList<TitleField> fields = {
      {QStringLiteral("_xtitle"), QStringLiteral("公司名稱"), 60},
      {QStringLiteral("_xaddress"), QStringLiteral("公司地址"), 70},
      {QStringLiteral("_xetitle"), QStringLiteral("英文名稱"), 70},
      {QStringLiteral("_xeaddress1"), QStringLiteral("英文地址"), 70},
      {QStringLiteral("_xeaddress2"), QString(), 70},
      {QStringLiteral("_xtel"), QStringLiteral("公司電話"), 30},
      {QStringLiteral("_xfax"), QStringLiteral("傳真"), 30},
      {QStringLiteral("_xmail"), QStringLiteral("電子信箱"), 70},
      {QStringLiteral("_xip"), QStringLiteral("公司網址"), 70},
  };
  return fields;
}

QStringList companyTitleValues() {
  QStringList out;
  // The values may still end in the blanks that saveCompanyTitle adds; the dialog trims them for
  // editing.
  for (const TitleField& f : companyTitleFields()) out << text::big5Left(*variableOf(f.variable), f.width);
  return out;
}

bool saveCompanyTitle(const QStringList& values) {
  const auto& fields = companyTitleFields();
  // Stops at the shorter list, so variables without a value keep what they had. Each text is
  // filled with blanks to its width: "ABC" in a field of 30 gets 27 of them. The variables change
  // before the file is written.
  for (int i = 0; i < fields.size() && i < values.size(); ++i)
    *variableOf(fields[i].variable) = text::big5Pad(values[i], fields[i].width);
  return saveSettings();
}

// Works on a copy. Both the filling at the end and the blanks between words go, so "AB CD  " gives
// "ABCD"; a full-width blank is another character and stays.
QString compactTitle() {
  QString t = globals().xtitle;
  t.remove(QLatin1Char(' '));
  return t;
}

CompanyTitleDialog::CompanyTitleDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("settitle"));
  setWindowTitle(QStringLiteral("公司抬頭設定"));
  setAccessibleName(QStringLiteral("公司抬頭設定"));
  // CustomizeWindowHint switches off the default window decorations, leaving just the title and
  // the close button named here.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);

  auto* form = new QFormLayout;
  const QStringList values = companyTitleValues();
  const auto& defs = companyTitleFields();
  for (int i = 0; i < defs.size(); ++i) {
    // Without the trimming, a 20-byte name in a field of 60 would carry 40 blanks. They count
    // towards the limit, so anything typed at the end would be cut off at once.
    auto* e = new QLineEdit(text::rtrim(values[i]), this);
    // The second English address line has no caption of its own.
    e->setAccessibleName(defs[i].caption.isEmpty() ? QStringLiteral("英文地址2") : defs[i].caption);
    e->setObjectName(defs[i].variable);
    limitBig5(e, defs[i].width);
    // Room for the field's bytes at the average character width, counting at most 70 of them: with
    // 7 pixels a character, a width of 30 gives 210 pixels.
    e->setMinimumWidth(qMin(defs[i].width, 70) * e->fontMetrics().averageCharWidth() / 2 * 2);
    form->addRow(defs[i].caption, e);
    // Kept in the order of companyTitleFields, which confirm() relies on when it collects the
    // texts.
    fields_ << e;
  }
  auto* ok = new QPushButton(QStringLiteral("確  定"), this);
  ok->setAccessibleName(QStringLiteral("確  定"));
  auto* cancel = new QPushButton(QStringLiteral("放  棄"), this);
  cancel->setAccessibleName(QStringLiteral("放  棄"));
  connect(ok, &QPushButton::clicked, this, &CompanyTitleDialog::confirm);
  // Giving up needs no undoing, since nothing reaches the variables before confirm().
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

void CompanyTitleDialog::confirm() {
  QStringList values;
  for (QLineEdit* e : fields_) values << e->text();
  // A failed save has said so; the screen stays open so that nothing is lost.
  if (!saveCompanyTitle(values)) return;
  msgbox(QStringLiteral("S更新完成"));
  accept();
}

QString makerWebAddress() { return textSetting(kMakerWebSetting); }
QString makerMailAddress() { return textSetting(kMakerMailSetting); }

namespace {

// A link the mouse or the keyboard (Tab to it, Enter) follows.
QLabel* linkLabel(const QString& text, const QString& tip, QWidget* parent) {
  // An unset address still gets a link; following it brings up the failure message of its handler.
  const QString shown = text.isEmpty() ? QStringLiteral("(未設定)") : text;
  // The target "#" is only a filler: the label doesn't open links itself but signals
  // linkActivated, and the handler looks up the address. The text is escaped because the label
  // reads it as rich text, where "&" or "<" would count as markup.
  auto* l =
      new QLabel(QStringLiteral("<a href=\"#\" style=\"color: #0b3d91;\">%1</a>").arg(shown.toHtmlEscaped()), parent);
  l->setTextFormat(Qt::RichText);
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  l->setToolTip(tip);
  return l;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("versview"));
  setWindowTitle(QStringLiteral("關於MorvaneERP管理系統"));
  setAccessibleName(QStringLiteral("關於MorvaneERP管理系統"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  setModal(true);
  // paintEvent() fills the whole box itself.
  setAutoFillBackground(false);
  // The size is fixed because paintEvent() draws the emblem at fixed coordinates.
  setFixedSize(520, 330);

  // Adds one line to the grid, with the caption also serving as the value's accessible name.
  auto row = [this](QGridLayout* g, int r, const QString& caption, QWidget* value) {
    auto* c = new QLabel(caption, this);
    c->setStyleSheet(QStringLiteral("color: #1d2a44; font-weight: bold;"));
    g->addWidget(c, r, 0);
    value->setAccessibleName(caption);
    g->addWidget(value, r, 1);
  };
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(18);
  grid->setVerticalSpacing(10);
  row(grid, 0, QStringLiteral("軟體名稱"), new QLabel(QStringLiteral("Morvane門市點餐管理系統"), this));
  row(grid, 1, QStringLiteral("版        序"), new QLabel(QStringLiteral("Ver ") + globals().xverno, this));
  auto* program = new QLabel(packageVersion(), this);
  program->setObjectName(QStringLiteral("programVersion"));
  row(grid, 2, QStringLiteral("程式版本"), program);
  QLabel* web = linkLabel(makerWebAddress(), QStringLiteral("點此可連結MorvaneERP全球資訊網"), this);
  // The link's own target is ignored, since openWebSite() reads the setting.
  connect(web, &QLabel::linkActivated, this, [this] { openWebSite(); });
  row(grid, 3, QStringLiteral("Morvane網站"), web);
  QLabel* mail = linkLabel(makerMailAddress(), QStringLiteral("點此可以email連絡Morvane"), this);
  connect(mail, &QLabel::linkActivated, this, [this] { mailUs(); });
  row(grid, 4, QStringLiteral("與我們聯絡"), mail);

  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("關閉"));
  close->setAccessibleName(QStringLiteral("關閉"));
  close->setToolTip(QStringLiteral("關閉"));
  close->setToolButtonStyle(Qt::ToolButtonTextOnly);
  close->setStyleSheet(
      QStringLiteral("QToolButton { background: #1d2a44; color: white; border-radius: 14px; padding: 6px 18px; }"));
  connect(close, &QToolButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  // The left margin of 170 keeps the text 20 pixels clear of the painted band, which is 150 wide.
  layout->setContentsMargins(170, 40, 30, 20);
  layout->addLayout(grid);
  layout->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);
}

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
  p.drawEllipse(QPointF(75, 120), 48, 48);
  p.setBrush(QColor(192, 57, 43));
  QPainterPath bowl;
  bowl.moveTo(45, 115);
  // Qt counts angles counterclockwise from three o'clock, so starting at 180 and sweeping 180 runs
  // from (45, 115) through the bottom to (105, 115). That is the lower half of the circle, and
  // closing the path draws the rim.
  bowl.arcTo(QRectF(45, 85, 60, 60), 180, 180);
  bowl.closeSubpath();
  p.drawPath(bowl);
  p.setPen(QPen(QColor(192, 57, 43), 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    QPainterPath steam;
    // The three wisps stand at 60, 75 and 90, evenly about the plate's centre at 75; each bends
    // left, then right, on its way up.
    const qreal x = 60 + i * 15;
    steam.moveTo(x, 108);
    steam.cubicTo(x - 6, 100, x + 6, 94, x, 86);
    p.drawPath(steam);
  }
  p.setPen(Qt::white);
  QFont f = font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  p.setFont(f);
  p.drawText(QRectF(0, 185, 150, 30), Qt::AlignCenter, QStringLiteral("Morvane"));
}

void AboutDialog::openWebSite() {
  const QString address = makerWebAddress();
  // An empty address skips the attempt and shows the same message as a failed one. fromUserInput
  // lets the setting leave out the scheme.
  if (address.isEmpty() || !openUrl(QUrl::fromUserInput(address)))
    msgbox(QStringLiteral("W網路無法連接或網路未設定完成,請洽硬體管理人員"));
}

void AboutDialog::mailUs() {
  // The current folder is noted before mailing and put back afterwards, whatever the mail call
  // does to it, so relative paths keep their meaning.
  const QString cwd = QDir::currentPath();
  const QString address = makerMailAddress();
  bool ok = false;
  if (!address.isEmpty()) {
    report::MailMessage m;
    m.to = address;
    ok = report::zqmail(m).ok;
  }
  QDir::setCurrent(cwd);
  if (!ok) msgbox(QStringLiteral("W電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
}

void registerTitleScreens() {
  ScreenRegistry& r = ScreenRegistry::instance();
  // Each opening builds a new dialog, so the title screen starts from the variables as they are
  // then. It has no parent, so whoever calls the function must take care of it.
  r.registerScreen(
      QStringLiteral("settitle"), [](const ScreenArgs&) -> QWidget* { return new CompanyTitleDialog; },
      ScreenMode::Modal);
  r.registerScreen(
      QStringLiteral("versview"), [](const ScreenArgs&) -> QWidget* { return new AboutDialog; }, ScreenMode::Modal);
}

}  // namespace sp::frame
