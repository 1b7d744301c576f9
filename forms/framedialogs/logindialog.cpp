#include "forms/framedialogs/logindialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/menus/shell.h"
#include "frame/messages/msgbox.h"
#include "frame/startup/about.h"
#include "frame/startup/login.h"

namespace sp::forms {

namespace {

// The small pictures beside the buttons, drawn here.
QIcon drawnIcon(bool enter) {
  QPixmap pm(40, 40);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (enter) {
    p.setBrush(QColor(46, 139, 87));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 32, 32);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(12, 21), QPoint(18, 27), QPoint(29, 13)}));
  } else {
    p.setBrush(QColor(178, 34, 34));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 32, 32);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(13, 13, 27, 27);
    p.drawLine(27, 13, 13, 27);
  }
  return QIcon(pm);
}

QIcon keyboardIcon() {
  QPixmap pm(40, 28);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(235, 235, 235));
  p.drawRoundedRect(1, 1, 38, 26, 4, 4);
  p.setBrush(QColor(90, 90, 90));
  p.setPen(Qt::NoPen);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 7; ++c) p.drawRect(5 + c * 4 + (r == 1 ? 2 : 0), 5 + r * 6, 3, 4);
  p.drawRect(10, 22, 20, 3);
  return QIcon(pm);
}

// A picture button that takes no focus: the mouse's way to the same step.
QToolButton* pictureButton(QWidget* parent, const QIcon& icon, QSize size, const QString& caption) {
  auto* b = new QToolButton(parent);
  b->setIcon(icon);
  b->setIconSize(size);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAccessibleName(caption);
  b->setToolTip(caption);
  return b;
}

}  // namespace

LoginDialog::LoginDialog(db::Database& database, QWidget* parent) : QDialog(parent), db_(database) {
  setObjectName(QLatin1String(kName));
  setWindowTitle(frame::loginCaption(QDateTime::currentDateTime()));
  setAccessibleName(QStringLiteral("系統登入處理"));
  // Centred, no maximise or minimise, not closable from the title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* title = new QLineEdit(frame::compactTitle(), this);
  title->setReadOnly(true);
  title->setAccessibleName(QStringLiteral("公司名稱"));
  title->setAlignment(Qt::AlignCenter);
  QFont tf = title->font();
  tf.setPointSizeF(tf.pointSizeF() * 1.4);
  tf.setBold(true);
  title->setFont(tf);
  title->setFocusPolicy(Qt::NoFocus);

  account_ = new QLineEdit(this);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  for (QLineEdit* e : {account_, password_}) e->setFixedWidth(FormBuilder::boxWidth(e->fontMetrics(), 20));
  QToolButton* keyboard = pictureButton(this, keyboardIcon(), QSize(40, 28), QStringLiteral("呼叫螢幕鍵盤"));
  auto* enterBtn = new QPushButton(QStringLiteral("進入系統"), this);
  enterBtn->setAccessibleName(enterBtn->text());
  enterBtn->setDefault(true);
  auto* abandonBtn = new QPushButton(QStringLiteral("放棄登入"), this);
  abandonBtn->setAccessibleName(abandonBtn->text());
  abandonBtn->setAutoDefault(false);
  QToolButton* enterPic = pictureButton(this, drawnIcon(true), QSize(40, 40), enterBtn->text());
  QToolButton* abandonPic = pictureButton(this, drawnIcon(false), QSize(40, 40), abandonBtn->text());

  Section fields;
  fields.rows = {{Field::control(account_, QStringLiteral("使用識別碼")), Field::control(keyboard).tall(2)},
                 {Field::control(password_, QStringLiteral("使用者密碼"))}};
  Section buttons;
  buttons.rows = {
      {Field::control(enterPic), Field::control(enterBtn), Field::control(abandonPic), Field::control(abandonBtn)}};
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addSpacing(8);
  layout->addWidget(FormBuilder(static_cast<QWidget*>(this)).buildFields({fields}), 0, Qt::AlignHCenter);
  layout->addSpacing(8);
  layout->addWidget(FormBuilder(static_cast<QWidget*>(this)).buildFields({buttons}), 0, Qt::AlignHCenter);
  setMinimumWidth(520);

  connect(enterBtn, &QPushButton::clicked, this, &LoginDialog::enter);
  connect(enterPic, &QToolButton::clicked, this, &LoginDialog::enter);
  connect(abandonBtn, &QPushButton::clicked, this, &LoginDialog::abandon);
  connect(abandonPic, &QToolButton::clicked, this, &LoginDialog::abandon);
  connect(keyboard, &QToolButton::clicked, this, [this] {
    account_->setFocus();
    frame::startOnScreenKeyboard();
    account_->setFocus();
  });
  connect(account_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
  account_->setFocus();
}

void LoginDialog::enter() {
  const frame::SignInResult r = frame::signIn(db_, account_->text(), password_->text());
  if (r.ok()) {
    closing_ = true;
    accept();
    return;
  }
  frame::msgbox(r.message);
  account_->setFocus();
}

void LoginDialog::abandon() {
  closing_ = true;
  QDialog::reject();
}

void LoginDialog::reject() {
  // Only "放棄登入" abandons the login.
}

void LoginDialog::closeEvent(QCloseEvent* e) {
  if (closing_) e->accept();
  else e->ignore();
}

bool runLoginDialog(db::Database& db, QWidget* parent) {
  LoginDialog d(db, parent);
  return d.exec() == QDialog::Accepted;
}

}  // namespace sp::forms
