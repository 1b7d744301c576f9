/*
 * Runs a modal touch pad on which a cashier signs in to a shift, either before ordering starts or
 * as a change during it. The pad types into one display, and the transfer keys move that text into
 * the shift, account and password boxes. confirm() gives the boxes to ShiftRules, which decides
 * and updates the global sign-in state; the window then shows the refusal or closes. The twin
 * chosen by the constructor settles what success means: open the ordering screen, or keep the
 * employee and shift codes for changeShift to return.
 */
#include "pos/widgets/shiftlogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/login.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

namespace {

constexpr int kBoxWidth = 170;  // the boxes on the left, one width

namespace st = frame::setting;

// The shift code's lookup: the shift master's search.
forms::KeyLookup shiftLookup() {
  forms::KeyLookup lk;
  lk.showForm = QStringLiteral("seekpossch");
  lk.showSelect = QStringLiteral("possch");
  lk.showOrder = QStringLiteral("posschn");
  lk.showKey = QStringLiteral("schno");
  return lk;
}

// A borderless touch key drawn on the pad: it never takes the focus from the boxes.
class PadKey : public QPushButton {
 public:
  PadKey(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAccessibleName(caption);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(46, 40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  // Eleven keys a row beside the boxes within 1024 px: narrower than a push button's own hint.
  QSize sizeHint() const override { return {58, 40}; }

 protected:
  // Draws the whole key without the style's own button painting, so the pressed and disabled looks
  // have to be made here: isDown() picks the darker face and isEnabled() the text colour.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 keeps the 1.2 wide outline inside the widget, where it is not clipped.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    const bool down = isDown();
    face.setColorAt(0, down ? QColor(0x9c, 0xb4, 0xd8) : QColor(0xfb, 0xfc, 0xff));
    face.setColorAt(1, down ? QColor(0x6f, 0x8f, 0xc0) : QColor(0xc9, 0xd6, 0xea));
    p.setPen(QPen(QColor(0x4a, 0x5d, 0x7e), 1.2));
    p.setBrush(face);
    p.drawRoundedRect(r, 7, 7);
    p.setPen(isEnabled() ? QColor(0x1d, 0x27, 0x3a) : QColor(0x90, 0x90, 0x90));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text());
  }
};

// The pad's background: a panel drawn behind the keys.
class PadPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x35, 0x4c, 0x72));
    back.setColorAt(1, QColor(0x1c, 0x2a, 0x44));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  }
};

}  // namespace

// The sign-in form takes the machine number from the till's own setting, while the shift change is
// given it by its caller.
ShiftLogin::ShiftLogin(QWidget* parent)
    : FormSet(QString::fromLatin1(kName), QString::fromUtf8(kShiftCaption), parent),
      twin_(ShiftTwin::Login),
      machineText_(st::text(st::tillno)) {}

ShiftLogin::ShiftLogin(forms::FormSet* caller, const QString& machine)
    : FormSet(QString::fromLatin1(kShiftChangeName), QString::fromUtf8(kShiftCaption), caller),
      twin_(ShiftTwin::Change),
      machineText_(machine) {}

// Null until build() has run, because the form builder creates the shift field.
QLineEdit* ShiftLogin::shiftBox() const { return shift_ ? shift_->box() : nullptr; }

// The accessible name does double duty: build() reads it back as the caption of the box's row.
// Read-only boxes also refuse the focus, so tabbing passes over them.
QLineEdit* ShiftLogin::addBox(const QString& objectName, const QString& caption, bool readOnly) {
  auto* e = new QLineEdit(this);
  e->setObjectName(objectName);
  e->setAccessibleName(caption);
  e->setReadOnly(readOnly);
  e->setFixedWidth(kBoxWidth);
  if (readOnly) e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// The shift box and the boxes on the left, the touch pad on the right.
void ShiftLogin::build() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);
  // The boxes and the pad have to exist before the section below, which takes their pointers.
  makeBoxes();
  QWidget* pad = padPanel();
  const auto box = [](QLineEdit* e) { return forms::Row{forms::Field::control(e, e->accessibleName())}; };
  // The pad shares the first row with the shift field and is eight rows tall: the shift row and
  // the seven boxes under it. A row added or removed here needs the same change in tall().
  forms::Section left;
  left.rows = {{forms::Field::key(QStringLiteral("Fgetkey2"), QStringLiteral("班別代號"), QString(), shiftLookup(), 20)
                    .into(&shift_),
                forms::Field::control(pad).tall(8)},
               box(shiftName_),
               box(machine_),
               box(account_),
               box(userName_),
               box(password_),
               box(date_),
               box(time_)};
  forms::FormLayout form;
  form.sections = {left};
  forms::FormBuilder(this).build(form);
  // shift_ is filled through into() while the form is built, so the box can be adjusted only from
  // here on.
  shift_->box()->setMaxLength(10);
  shift_->box()->setFixedWidth(kBoxWidth);
  // The box says it was left once its code check has run.
  connect(shift_->box(), &forms::TextBox::left, this, [this] { showShiftName(); });
}

void ShiftLogin::makeBoxes() {
  shiftName_ = addBox(QStringLiteral("Getkey2"), QStringLiteral("班別名稱"), true);
  machine_ = addBox(QStringLiteral("Fgetkey3"), QStringLiteral("機台號碼"), true);
  machine_->setText(text::rtrim(machineText_));
  account_ = addBox(QStringLiteral("Getkey5"), QStringLiteral("人員帳號"), false);
  account_->setMaxLength(20);
  connect(account_, &QLineEdit::editingFinished, this, [this] { showUserName(); });
  userName_ = addBox(QStringLiteral("Getkey1"), QStringLiteral("人員名稱"), true);
  password_ = addBox(QStringLiteral("Getkey6"), QStringLiteral("登入密碼"), false);
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(20);
  date_ = addBox(QStringLiteral("Getkey3"), QStringLiteral("今天日期"), true);
  // Set once; the clock refreshes the time box alone.
  date_->setText(frame::dateText(frame::globals().xtoday));
  time_ = addBox(QStringLiteral("Getkey4"), QStringLiteral("現在時間"), true);
}

// The touch pad: its display, the letters, the digits and the transfer keys.
QWidget* ShiftLogin::padPanel() {
  auto* pad = new PadPanel(this);
  pad->setObjectName(QStringLiteral("pad"));
  auto* padLayout = new QVBoxLayout(pad);
  padLayout->setContentsMargins(12, 12, 12, 12);
  // Made as a child of the pad and before padKeys(), since addPadKey() finds the keys' parent
  // through display_.
  display_ = new QLineEdit(pad);
  display_->setObjectName(QStringLiteral("Stextbox1"));
  display_->setAccessibleName(QStringLiteral("輸入"));
  display_->setReadOnly(true);
  display_->setMinimumHeight(36);
  QFont big = display_->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  display_->setFont(big);
  padLayout->addWidget(display_);
  keys_ = new QGridLayout;
  keys_->setSpacing(4);
  padLayout->addLayout(keys_, 1);
  padKeys();
  return pad;
}

void ShiftLogin::padKeys() {
  // The 25 letters fill columns 0 to 6, seven a row, so W, X, Y and Z end in columns 0 to 3 of row
  // 3. One more letter would land on column 4, where the backspace key sits.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMOPQRSTUVWXYZ");  // there is no N key
  for (int i = 0; i < letters.size(); ++i) {
    const QString ch(letters[i]);
    addPadKey(ch, i / 7, i % 7, [this, ch] { typeOnPad(ch); });
  }
  // The digits stand in columns 8 to 10 in a calculator's order: "6" has index 5, which gives row
  // 1 and column 10.
  static const char* const kDigits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
  for (int i = 0; i < 9; ++i) {
    const QString d = QString::fromLatin1(kDigits[i]);
    addPadKey(d, i / 3, 8 + i % 3, [this, d] { typeOnPad(d); });
  }
  addPadKey(QStringLiteral("0"), 3, 8, [this] { typeOnPad(QStringLiteral("0")); });
  addPadKey(
      QStringLiteral("00"), 3, 9, [this] { typeOnPad(QStringLiteral("00")); }, 2);
  addPadKey(QStringLiteral("倒退"), 3, 4, [this] { backspace(); });
  addPadKey(
      QStringLiteral("清除"), 3, 5, [this] { clearPad(); }, 2);
  addPadKey(
      QStringLiteral("班別"), 4, 0, [this] { takeShift(); }, 2);
  addPadKey(
      QStringLiteral("帳號"), 4, 2, [this] { takeAccount(); }, 2);
  addPadKey(
      QStringLiteral("密碼"), 4, 4, [this] { takePassword(); }, 3);
  addPadKey(
      QStringLiteral("確定"), 4, 8, [this] { confirm(); }, 2)
      ->setObjectName(QStringLiteral("okbtn"));
  addPadKey(QStringLiteral("取消"), 4, 10, [this] { cancel(); })->setObjectName(QStringLiteral("quitbtn"));
  // Column 7 holds no key; its minimum width keeps a gap between the letters and the digits.
  keys_->setColumnMinimumWidth(7, 14);
}

// Returns the key so that the caller can replace the object name made from the caption, as the two
// closing keys do. The span counts grid columns.
QPushButton* ShiftLogin::addPadKey(const QString& caption, int row, int col, std::function<void()> fn, int span) {
  auto* k = new PadKey(caption, display_->parentWidget());
  k->setObjectName(QStringLiteral("key") + caption);
  keys_->addWidget(k, row, col, 1, span);
  connect(k, &QPushButton::clicked, this, std::move(fn));
  return k;
}

// Searches the buttons of the whole window by accessible name and gives the first match, or null
// when no button has that caption.
QPushButton* ShiftLogin::padKey(const QString& caption) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->accessibleName() == caption) return b;
  return nullptr;
}

void ShiftLogin::created() {
  setCondFlag(forms::EditState::Edit);
  // The time shows from the first tick on.
  clock_ = new QTimer(this);
  // The box shows only hours and minutes, but a tick each second lets a new minute appear without
  // a long delay.
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this,
          [this] { time_->setText(QTime::currentTime().toString(QStringLiteral("hh:mm"))); });
  clock_->start();
  focusDisplay();
}

void ShiftLogin::focusDisplay() {
  display_->setFocus();
  display_->setCursorPosition(display_->text().size());
}

void ShiftLogin::typeOnPad(const QString& chars) {
  display_->setText(display_->text().trimmed() + chars);
  focusDisplay();
}

void ShiftLogin::backspace() {
  // chopped() must not be asked for more characters than there are, so an empty display chops 0.
  // Otherwise the last character goes: "A12" becomes "A1".
  display_->setText(display_->text().trimmed().chopped(display_->text().trimmed().isEmpty() ? 0 : 1));
  focusDisplay();
}

void ShiftLogin::clearPad() {
  display_->clear();
  focusDisplay();
}

// The code is looked up before it reaches the shift box, so an unknown one leaves the box and the
// shift name as they were. The pad is cleared in both cases.
void ShiftLogin::takeShift() {
  const QString code = display_->text().trimmed();
  const auto name = ShiftRules(database()).shiftName(code);
  if (!name) {
    frame::msgbox(QString::fromUtf8(kMsgShiftUnknown));
  } else {
    shift_->box()->setText(code);
    // Taken from the table: the box's own check has nothing left to refuse.
    shift_->box()->runLeaveCheck();
    shiftName_->setText(*name);
  }
  clearPad();
}

void ShiftLogin::takePassword() {
  password_->setText(display_->text().trimmed());
  clearPad();
}

// setText() does not emit editingFinished, so the name lookup connected to the account box has to
// be called by hand.
void ShiftLogin::takeAccount() {
  account_->setText(display_->text().trimmed());
  showUserName();
  clearPad();
}

// A code without a shift empties the name, unlike showUserName(), which keeps the old one.
void ShiftLogin::showShiftName() {
  shiftName_->setText(ShiftRules(database()).shiftName(shift_->box()->text()).value_or(QString()));
}

void ShiftLogin::showUserName() {
  // Unchanged when the account names no user or no employee.
  if (const auto name = ShiftRules(database()).employeeName(account_->text())) userName_->setText(*name);
}

void ShiftLogin::confirm() {
  // A shift code typed and not yet checked is checked now.
  if (!checkPendingFields()) return;
  const ShiftOutcome r =
      ShiftRules(database()).confirm(twin_, shift_->box()->text(), account_->text(), password_->text());
  // A refusal leaves the window open with the boxes as typed, so the cashier can correct them and
  // confirm again.
  if (!r.ok) {
    if (!r.message.isEmpty()) frame::msgbox(r.message);
    if (r.focusAccount) account_->setFocus();
    return;
  }
  if (twin_ == ShiftTwin::Change) {
    // Stored before the window is released, because changeShift() reads it as soon as exec()
    // returns.
    handedBack_ = std::make_pair(r.salesno, r.schno);
  } else if (r.openOrdering) {
    frame::ScreenRegistry& screens = frame::ScreenRegistry::instance();
    const QString ordering = QString::fromLatin1(OrderingScreen::kName);
    // An ordering screen already open is brought forward; a second one is opened only when raise()
    // finds none. The pair 3, 1 is the same right ShiftRules checks before it sets openOrdering.
    if (!screens.raise(ordering)) screens.open(ordering, frame::MenuPair{3, 1});
  }
  release();
}

void ShiftLogin::cancel() {
  // Cancelling the sign-in leaves the till with no shift. Cancelling a shift change keeps the
  // current one, as the bill in progress goes on under it.
  if (twin_ == ShiftTwin::Login) frame::globals().xschno = QString::fromLatin1(frame::kNoShift);
  handedBack_.reset();
  release();
}

// ---- opening

std::optional<std::pair<QString, QString>> changeShift(forms::FormSet* caller, const QString& machine) {
  // The window lives on the stack, so the result is copied out before it is destroyed. A window
  // that fails to start gives nullopt, just as a cancelled one does.
  ShiftLogin w(caller, machine);
  if (!w.start()) return std::nullopt;
  w.exec();
  return w.handedBack();
}

void registerShiftLogin() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(ShiftLogin::kName),
      [](const frame::ScreenArgs&) -> QWidget* {
        auto* w = new ShiftLogin(frame::ScreenRegistry::instance().host());
        if (w->start()) return w;
        // No one else has taken the window yet when start() fails, so it is deleted here and null
        // reports that nothing opened.
        delete w;
        return nullptr;
      },
      frame::ScreenMode::Modal);
  forms::registerPicker(QString::fromLatin1(kShiftChangeName), [](const forms::PickRequest& r) -> QVariant {
    const auto back = changeShift(r.caller, r.value.toString());
    if (!back) return QString::fromLatin1(forms::kNoShow);
    // The order matters to whoever unpacks the list: the employee code first, then the shift code.
    return QStringList{back->first, back->second};
  });
}

}  // namespace sp::pos
