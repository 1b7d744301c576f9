/*
 * Finds or adds a customer from what the cashier types and writes the result to the screen's bill.
 * Typing marks a box as pending_; leaving it, pressing Enter in it or using a key that needs the
 * answer runs the lookup through rules_, which may refill the boxes. In this panel the bill is
 * changed by confirm() and addNew(), which set the customer, then take the dining option and
 * address from the panel, and close through finish(), which blanks the boxes. The keys take no
 * focus, so pressing one does not by itself count as leaving a box.
 */
#include "pos/widgets/customerpanelwidget.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/lookups.h"
#include "frame/menus/shell.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/text/big5.h"
#include "pos/orderingscreen.h"
#include "pos/widgets/focusbox.h"

namespace sp::pos {

namespace {

// Sends the focus on to the code box: the last stop of the panel's tab order.
class FocusWrap : public QWidget {
 public:
  FocusWrap(QWidget* target, QWidget* parent) : QWidget(parent), target_(target) {
    // A visible one-pixel widget stays in the tab chain, where a hidden one would be skipped; a
    // click does not focus it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(1, 1);
  }

 protected:
  void focusInEvent(QFocusEvent*) override {
    if (target_) target_->setFocus(Qt::TabFocusReason);
  }

 private:
  QWidget* target_;
};

// A box that looks the customer up when left: it tells the panel, with the reason.
class LookupBox : public forms::TextBox {
 public:
  using forms::TextBox::TextBox;
  // Empty for the address box, which starts no lookup.
  std::function<void(Qt::FocusReason)> left;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    if (left) left(e->reason());
    forms::TextBox::focusOutEvent(e);
  }
};

}  // namespace

CustomerPanelWidget::CustomerPanelWidget(OrderingScreen& screen)
    : QFrame(screen.panelParent()), screen_(screen), rules_(screen.database()) {
  setObjectName(QStringLiteral("ctmsfmt"));
  setAccessibleName(QStringLiteral("客戶資料"));
  setFrameShape(QFrame::Box);
  setLineWidth(2);
  setAutoFillBackground(true);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(8, 8, 8, 8);

  lay->addWidget(customerBoxes());
  lay->addWidget(diningModes());
  QWidget* wrap = nullptr;
  lay->addLayout(keyRow(&wrap));

  QWidget* order[] = {code_, name_, contact_, tel_, mobile_, address_, wrap};
  // Six links for the seven stops. All of them must exist by now, which is why the builders run
  // first.
  for (int i = 0; i + 1 < int(std::size(order)); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  resize(sizeHint().expandedTo(QSize(460, 0)));
  screen_.addPanel(this);
}

// The customer's code and its five boxes, in the panel's own grid.
QWidget* CustomerPanelWidget::customerBoxes() {
  code_ = new forms::KeyBox(false, this);
  code_->lookup = forms::KeyLookup::customer();
  code_->setObjectName(QStringLiteral("Fgetkey1"));
  code_->setAccessibleName(QStringLiteral("客戶代號"));
  code_->setMaxLength(10);
  code_->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), 12));
  // A code not on file stands: 新增 takes it.
  code_->lookup.exitCond = true;
  name_ = addBox(QStringLiteral("客戶名稱"), 50, 1);
  contact_ = addBox(QStringLiteral("聯絡人"), 30, 2);
  tel_ = addBox(QStringLiteral("電話"), 20, 3);
  mobile_ = addBox(QStringLiteral("手機"), 20, 4);
  address_ = addBox(QStringLiteral("送貨地址"), 80, 5);
  using forms::Field;
  forms::Section boxes;
  boxes.rows = {
      {Field::control(code_, QStringLiteral("客戶代號"))},  {Field::control(name_, QStringLiteral("客戶名稱"))},
      {Field::control(contact_, QStringLiteral("聯絡人"))}, {Field::control(tel_, QStringLiteral("電　　話"))},
      {Field::control(mobile_, QStringLiteral("手　機"))},  {Field::control(address_, QStringLiteral("送貨地址"))},
  };
  return forms::FormBuilder(static_cast<QWidget*>(this)).buildFields({boxes});
}

forms::OptionGroup* CustomerPanelWidget::diningModes() {
  dining_ = new forms::OptionGroup({diningText(1), diningText(2), diningText(3), diningText(4)}, {}, this);
  dining_->setObjectName(QStringLiteral("Optiongroup1"));
  dining_->setTitle(QStringLiteral("用餐方式"));
  dining_->setAccessibleName(QStringLiteral("用餐方式"));
  dining_->setValue(0);  // none chosen until the cashier chooses
  for (int n = 1; n <= 4; ++n) {
    // A tap here leaves the focus in the box being typed into, so it does not start a lookup.
    dining_->button(n)->setFocusPolicy(Qt::NoFocus);
    dining_->button(n)->setMinimumHeight(34);
  }
  return dining_;
}

// 代入 .. 取消, the on-screen keyboard and the wrap back to the code box (*wrap).
QHBoxLayout* CustomerPanelWidget::keyRow(QWidget** wrapOut) {
  auto* keys = new QHBoxLayout;
  int col = 0;
  for (auto [caption, action] :
       {std::pair{"代入", &CustomerPanelWidget::fill}, std::pair{"確定", &CustomerPanelWidget::confirm},
        std::pair{"新增", &CustomerPanelWidget::addNew}, std::pair{"重置", &CustomerPanelWidget::reset},
        std::pair{"取消", &CustomerPanelWidget::cancel}})
    keys->addWidget(addKey(QString::fromUtf8(caption), col++, action));
  auto* osk = new QPushButton(this);
  osk->setObjectName(QStringLiteral("Command6"));
  const QIcon icon = forms::jpgIcon(QStringLiteral("osk.bmp"));
  if (icon.isNull()) osk->setText(QStringLiteral("鍵盤"));
  else osk->setIcon(icon);
  osk->setToolTip(QStringLiteral("呼叫螢幕鍵盤"));
  osk->setAccessibleName(QStringLiteral("呼叫螢幕鍵盤"));
  osk->setFocusPolicy(Qt::NoFocus);
  osk->setMinimumHeight(40);
  connect(osk, &QPushButton::clicked, this, [this] {
    // Taking the focus from another box typed into counts as leaving it, so its lookup may run
    // before the keyboard starts.
    mobile_->setFocus(Qt::OtherFocusReason);
    frame::startOnScreenKeyboard();
  });
  keys->addWidget(osk);
  auto* wrap = new FocusWrap(code_, this);
  wrap->setObjectName(QStringLiteral("Command7"));
  wrap->setAccessibleName(QStringLiteral("回到客戶代號"));
  keys->addWidget(wrap);
  *wrapOut = wrap;
  return keys;
}

forms::TextBox* CustomerPanelWidget::addBox(const QString& accessibleName, int width, int row) {
  auto* b = new LookupBox(this);
  b->setObjectName(QStringLiteral("Getkey%1").arg(row));
  b->setAccessibleName(accessibleName);
  b->setMaxLength(width);
  // The address accepts 80 characters but is drawn 60 wide, so a long one scrolls.
  b->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), std::min(width, 60)));
  if (row <= 4) {
    // The four boxes that look the customer up when left, or on Enter before moving on.
    b->left = [this, b](Qt::FocusReason reason) {
      // Switching windows or opening a popup is not leaving: pending_ stays set and the lookup
      // waits. A box merely passed through with Tab is not pending_ and reads nothing.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && b == pending_) leave(b);
    };
    addEnterKey(b, [this, b] {
      // leave() clears pending_, so the focus-out that follows does not look up again. A customer
      // found moves the focus to the code box; the step to the next box is then skipped by the
      // hasFocus() test.
      if (b == pending_) leave(b);
      if (b->hasFocus()) focusNextChild();
    });
    // textEdited comes from typing, not from setText(), so boxes filled by setEntry() are not
    // marked.
    connect(b, &QLineEdit::textEdited, this, [this, b] { pending_ = b; });
  }
  return b;
}

QPushButton* CustomerPanelWidget::addKey(const QString& caption, int col, void (CustomerPanelWidget::*action)()) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QStringLiteral("Command%1").arg(col + 1));
  b->setAccessibleName(caption);
  b->setFocusPolicy(Qt::NoFocus);
  b->setMinimumHeight(40);
  connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
  return b;
}

QPushButton* CustomerPanelWidget::key(const QString& caption) const {
  // Matched by accessible name, since a key with an icon may show no text.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->accessibleName() == caption) return b;
  return nullptr;
}

CustomerEntry CustomerPanelWidget::entry() const {
  // Each box as wide as the field it fills.
  return {text::big5Left(code_->text(), 10), text::big5Left(name_->text(), 50),   text::big5Left(contact_->text(), 30),
          text::big5Left(tel_->text(), 20),  text::big5Left(mobile_->text(), 20), text::big5Left(address_->text(), 80)};
}

void CustomerPanelWidget::setEntry(const CustomerEntry& e) {
  code_->setText(e.code);
  code_->refreshFromData();  // the code shown counts as accepted
  name_->setText(e.name);
  contact_->setText(e.contact);
  tel_->setText(e.tel);
  mobile_->setText(e.mobile);
  address_->setText(e.address);
  // What the boxes held before is gone, so a lookup still due for it is dropped.
  pending_ = nullptr;
}

int CustomerPanelWidget::diningOption() const { return dining_->value(); }

void CustomerPanelWidget::open() {
  screen_.showPanel(this);
  code_->setFocus(Qt::OtherFocusReason);
}

void CustomerPanelWidget::leave(QLineEdit* box) {
  // Cleared first, because a successful lookup moves the focus, and that focus-out would otherwise
  // call leave() again.
  pending_ = nullptr;
  // Hiding the panel also takes the focus from its box; a hidden panel must not look up or refill.
  if (!isVisible() || box->text().trimmed().isEmpty()) return;
  // The search gets the whole entry, not just this box.
  lookUpAndFill(true);
}

void CustomerPanelWidget::leavePending() {
  if (pending_) leave(pending_);
}

bool CustomerPanelWidget::lookUpAndFill(bool quiet) {
  QString err;
  const std::optional<FoundCustomer> c = rules_.find(entry(), CustomerPanel::Match::Stored, &err);
  // A failed read is logged and then handled like a customer not found.
  if (!err.isEmpty()) qWarning("ctmsfmt: %s", qPrintable(err));
  if (!c) {
    // Leaving a box keeps what was typed (a new customer is typed box by box); the key says so.
    if (!quiet) {
      frame::msgbox(QString::fromUtf8(kMsgNoCustomer));
      reset();
    }
    return false;
  }
  // Overwrites everything typed, the delivery address included, with the stored values.
  setEntry({c->ctmno, c->ctmname, c->attention, c->tel1, c->mobtel, c->addresss});
  // Option 3 is preset for a customer found; the cashier can still choose another before
  // confirm().
  dining_->setValue(3);
  code_->setFocus(Qt::OtherFocusReason);
  return true;
}

void CustomerPanelWidget::fill() {
  pending_ = nullptr;
  lookUpAndFill(false);
}

void CustomerPanelWidget::confirm() {
  // Run first, so that the boxes hold the stored customer, if the pending text finds one, before
  // they are read.
  leavePending();
  QString err;
  const std::optional<FoundCustomer> c = rules_.find(entry(), CustomerPanel::Match::Trimmed, &err);
  if (!err.isEmpty()) qWarning("ctmsfmt: %s", qPrintable(err));
  if (!c) {
    frame::msgbox(QString::fromUtf8(kMsgNoCustomer));
    reset();
    return;
  }
  OrderBill& bill = screen_.bill();
  bill.setField(QStringLiteral("ctmno"), c->ctmno);
  bill.setField(QStringLiteral("idno"), c->idno);
  screen_.parts().customer->customerChanged(c->ctmno);
  // Must come before finish(), which blanks the address box this reads.
  attachDiningAndAddress();
  finish();
}

void CustomerPanelWidget::addNew() {
  // If the pending text belongs to a stored customer, the boxes now hold that customer, and add()
  // gets those values.
  leavePending();
  const CustomerEntry e = entry();
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  QString err;
  const CustomerPanel::AddResult r = rules_.add(e, today, &err);
  if (r == CustomerPanel::AddResult::Failed) qWarning("ctmsfmt: %s", qPrintable(err));
  frame::msgbox(CustomerPanel::message(r));
  if (r == CustomerPanel::AddResult::BlankCode || r == CustomerPanel::AddResult::Exists) {
    code_->setFocus(Qt::OtherFocusReason);
    return;  // the panel stays with what was typed
  }
  // Only a customer really added goes on the bill; after Failed the panel closes with the bill as
  // it was.
  if (r == CustomerPanel::AddResult::Added) {
    const QString code = text::rtrim(e.code);
    screen_.bill().setField(QStringLiteral("ctmno"), code);
    screen_.parts().customer->customerChanged(code);
    attachDiningAndAddress();
  }
  finish();
}

void CustomerPanelWidget::attachDiningAndAddress() {
  OrderBill& bill = screen_.bill();
  bill.setField(QStringLiteral("sendtype"), diningText(diningOption()));
  bill.setField(QStringLiteral("addresss"), entry().address.trimmed());
}

void CustomerPanelWidget::reset() {
  setEntry({});
  for (QWidget* w : {static_cast<QWidget*>(code_), static_cast<QWidget*>(name_), static_cast<QWidget*>(contact_),
                     static_cast<QWidget*>(tel_), static_cast<QWidget*>(mobile_), static_cast<QWidget*>(address_)})
    w->setEnabled(true);
  if (isVisible()) code_->setFocus(Qt::OtherFocusReason);
}

void CustomerPanelWidget::finish() {
  screen_.refresh();
  reset();
  // reset() has just put the focus in the code box; hiding the panel and then calling focusInput()
  // brings it back to the screen.
  hide();
  screen_.clearInput();
  screen_.focusInput();
  screen_.setEntryMode(QString::fromUtf8(kModeAdd));
  refreshNameBox();
}

void CustomerPanelWidget::cancel() {
  // Hidden first: the box losing the focus then finds the panel invisible and starts no lookup.
  // The bill keeps the customer it had.
  hide();
  setEntry({});
  screen_.clearInput();
  screen_.focusInput();
  screen_.setEntryMode(QString::fromUtf8(kModeAdd));
  refreshNameBox();
}

void CustomerPanelWidget::refreshNameBox() {
  // Read from the bill, not the panel, so after cancel() the box shows the customer the bill
  // already had, or nothing for a blank code.
  const QString code = screen_.bill().text(QStringLiteral("ctmno"));
  screen_.setBoxText(QStringLiteral("Getkey4"),
                     code.trimmed().isEmpty() ? QString()
                                              : frame::getname(code, QStringLiteral("ctm"), QStringLiteral("ctmno"),
                                                               QStringLiteral("ctmname"), QString(), screen_.ws())
                                                    .toString()
                                                    .trimmed());
}

}  // namespace sp::pos
