/*
 * Takes the payment for the ordering screen's bill. Keys and boxes pass what the cashier does to
 * the PayModes object, which works on the bill, and refresh() then fills the boxes again from the
 * bill and the modes. Typed text travels the other way when its box is left. Moving the focus is
 * itself an event here, so the moving_ flag marks moves made by the panel, which must not count as
 * touching or leaving a box. Storing the sale and printing receipts are functions handed in from
 * outside, and their keys stay disabled until then.
 */
#include "pos/widgets/paypanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/entrymodes.h"
#include "pos/widgets/focusbox.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

using sp::text::U;

}  // namespace

PayPanel::PayPanel(OrderingScreen& screen) : QFrame(nullptr), screen_(screen) {
  setObjectName(QString::fromLatin1(kName));
  setAccessibleName(QString::fromLatin1(kName));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  OrderingScreen* s = &screen;
  // PayModes knows nothing of the screen: the customer display, the change of customer and the
  // messages of refusal reach it as functions.
  PayModes::Hooks h;
  h.pole = [s](const QString& a, const QString& b) { s->parts().devices->pole(a, b); };
  h.customerChanged = [s](const QString& ctmno) { s->parts().customer->customerChanged(ctmno); };
  h.refused = [](const QString& m) { frame::msgbox(m); };
  modes_ = std::make_unique<PayModes>(screen.bill(), std::move(h));
  build();
  // A hidden panel ignores changes of the bill; open() refreshes everything before it is used
  // again.
  connect(&screen.bill(), &OrderBill::fieldChanged, this, [this](const QString&) {
    if (isVisible()) refresh();
  });
}

PayPanel::~PayPanel() = default;

PayKey* PayPanel::addKey(QWidget* area, const QString& caption, std::function<void()> action) {
  auto* k = new PayKey(caption, area);
  k->setObjectName(QStringLiteral("paykey_") + caption);
  connect(k, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  // The caption is also the key under which other methods look the button up. They use the result
  // without a null check, so a caption changed here must be changed in those lookups too, and no
  // two keys may share one.
  keys_.insert(caption, k);
  return k;
}

// The boxes at the left, the keypad and the keys at the right.
void PayPanel::build() {
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  top->addLayout(boxColumn());
  top->addWidget(keypad(), 1);
}

// A box the panel fills (shown only) or one the cashier touches and types into.
QLineEdit* PayPanel::makeBox(QWidget* parent, const QString& name, const QString& caption, int bytes, bool typed,
                             bool amount) {
  QLineEdit* e = typed ? new FocusBox(parent) : new QLineEdit(parent);
  e->setObjectName(name);
  e->setAccessibleName(caption);
  e->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), bytes));
  if (amount) e->setAlignment(Qt::AlignRight);
  if (!typed) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  return e;
}

forms::Field PayPanel::shownField(const char* caption, const char* name, int bytes, bool amount) {
  QLineEdit* e = makeBox(this, QString::fromLatin1(name), U(caption), bytes, false, amount);
  // Filed under its caption, which is how refresh() finds the box to fill.
  shownBoxes_.insert(U(caption), e);
  return forms::Field::control(e, U(caption));
}

forms::Field PayPanel::payField(QWidget* parent, PayField f, int bytes) {
  // The cast holds because makeBox() is asked for a typed box, and for those it creates a
  // FocusBox.
  auto* e = static_cast<FocusBox*>(
      makeBox(parent, PayModes::fieldName(f), PayModes::modeText(f), bytes, true, PayModes::isAmount(f)));
  fieldBoxes_.insert(int(f), e);
  // Both handlers stay quiet while the panel moves the focus itself; otherwise going back to the
  // input line would count as the cashier leaving the box.
  e->entered = [this, f] {
    if (!moving_) touch(f);
  };
  e->left = [this, f] {
    if (!moving_) leave(f);
  };
  // The keyboard's Enter in a box leaves it for the input line, as the keypad would.
  addEnterKey(e, [this, f] {
    leave(f);
    backToInput();
  });
  return forms::Field::control(e, PayModes::modeText(f));
}

QWidget* PayPanel::cardTypes() {
  auto* cards = new QWidget(this);
  cards->setObjectName(QStringLiteral("cardtype"));
  // Three a row, so that the boxes leave the keypad its room.
  auto* cl = new QGridLayout(cards);
  cl->setContentsMargins(0, 0, 0, 0);
  cardType_ = new QButtonGroup(this);
  // Button ids start at 1 and are what is stored in cardtype, so the order of the names decides
  // the stored number: JCB is 3. New kinds belong at the end, or stored bills would show another
  // card.
  int id = 1;
  for (const char* c : {"VISA", "MASTER", "JCB", "大萊", "其它"}) {
    auto* rb = new QRadioButton(U(c), cards);
    rb->setAccessibleName(U(c));
    cl->addWidget(rb, (id - 1) / 3, (id - 1) % 3);
    cardType_->addButton(rb, id++);
  }
  // idClicked comes from a click and not from setChecked(), so refresh() can tick a button without
  // writing to the bill again.
  connect(cardType_, &QButtonGroup::idClicked, this,
          [this](int id) { screen_.bill().setField(QStringLiteral("cardtype"), Decimal(id)); });
  return cards;
}

// The five further payment kinds.
QFrame* PayPanel::otherPayments() {
  auto* other = new QFrame(this);
  other->setObjectName(QStringLiteral("otherpay"));
  other->setAccessibleName(QStringLiteral("otherpay"));
  other->setFrameShape(QFrame::StyledPanel);
  auto* ol = new QVBoxLayout(other);
  ol->setContentsMargins(4, 4, 4, 4);
  forms::Section others;
  for (PayField f : {PayField::Prepay, PayField::Cheque, PayField::Voucher, PayField::PrepaidCard, PayField::Charge})
    others.rows << forms::Row{payField(other, f, 12)};
  ol->addWidget(forms::FormBuilder(other).buildFields({others}));
  return other;
}

QVBoxLayout* PayPanel::boxColumn() {
  QWidget* cards = cardTypes();
  QFrame* other = otherPayments();
  // Kept out of shownBoxes_, because refresh() also has to hide it at times and so handles it
  // separately.
  service_ = makeBox(this, QStringLiteral("svcamount"), U("服務費用"), 12, false, true);
  mode_ = makeBox(this, QStringLiteral("paymode"), U("狀態說明"), 24, false, false);
  shownBoxes_.insert(U("狀態說明"), mode_);
  input_ = makeBox(this, QStringLiteral("payinput"), QStringLiteral("payinput"), 30, false, false);
  // It holds the focus between the keys, read-only: only the panel's keys change it.
  input_->setFocusPolicy(Qt::StrongFocus);

  forms::Section boxes;
  boxes.rows = {
      {shownField("銷貨總計", "amount", 12, true)},
      {shownField("稅　　金", "tax", 12, true)},
      {shownField("應收總計", "tamount", 12, true)},
      {payField(this, PayField::Cash, 12)},
      {payField(this, PayField::Card, 12)},
      {payField(this, PayField::CardNo, 20)},
      {forms::Field::control(cards, U("信用卡別"))},
      {shownField("找零金額", "retcash", 12, true)},
      {shownField("稅別", "paytaxkind", 8)},
      {shownField("客戶代號", "payctmno", 10)},
      {shownField("客戶名稱", "payctmname", 24)},
      {payField(this, PayField::TaxId, 10)},
      {shownField("用餐編號", "payuseno", 8)},
      {shownField("用餐方式", "paysendtype", 8)},
      {forms::Field::control(service_, U("服務費用"))},
      {forms::Field::control(other)},
      {forms::Field::control(mode_, U("狀態說明"))},
      {forms::Field::control(input_)},
  };
  auto* fields = new QVBoxLayout;
  fields->addWidget(forms::FormBuilder(this).buildFields({boxes}));
  fields->addStretch(1);
  return fields;
}

// The digits with 倒退, 清除 and 輸入 in a calculator's places, the payment and service keys
// four a row under them, 確認 and 取消 at the foot.
QWidget* PayPanel::keypad() {
  auto* keys = new QWidget(this);
  auto* kg = new QGridLayout(keys);
  kg->setContentsMargins(0, 0, 0, 0);
  kg->setSpacing(3);
  digitKeys(keys, kg);
  int k = 0;
  // The keys are created as children of the panel and move to the keypad here, below the four rows
  // of digits.
  for (PayKey* key : serviceKeys()) {
    key->setParent(keys);
    kg->addWidget(key, 4 + k / 4, k % 4);
    ++k;
  }
  // The division rounds up to the first free row: thirteen keys fill rows 4 to 7, the last one
  // alone in row 7, so the two closing keys go to row 8.
  const int last = 4 + (k + 3) / 4;
  kg->addWidget(addKey(keys, U("確認"), [this] { confirm(); }), last, 0, 1, 2);
  kg->addWidget(addKey(keys, U("取消"), [this] { cancel(); }), last, 2, 1, 2);
  // Neither key has anything to call yet; setConfirm() and setReceipts() switch them on.
  keys_.value(U("確認"))->setEnabled(false);
  keys_.value(U("收據列印"))->setEnabled(false);
  return keys;
}

void PayPanel::digitKeys(QWidget* keys, QGridLayout* kg) {
  // In reading order of a three-column grid: index 9, the 0, lands in row 3, column 0. Column 3 is
  // left free for the editing keys.
  const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00", "000"};
  for (int i = 0; i < 12; ++i) {
    const QString d = QString::fromLatin1(digits[i]);
    kg->addWidget(addKey(keys, d,
                         [this, d] {
                           // The digits are collected in the modes object, not in the box:
                           // refresh() copies the result into the input line, and the cursor is
                           // then put at its end.
                           modes_->key(d);
                           refresh();
                           input_->setFocus();
                           input_->end(false);
                         }),
                  i / 3, i % 3);
  }
  kg->addWidget(addKey(keys, U("倒退"),
                       [this] {
                         modes_->backspace();
                         refresh();
                         input_->setFocus();
                         input_->end(false);
                       }),
                0, 3);
  kg->addWidget(addKey(keys, U("清除"),
                       [this] {
                         modes_->clear();
                         refresh();
                       }),
                1, 3);
  // Spans rows 2 and 3, beside the last two rows of digits.
  kg->addWidget(addKey(keys, U("輸入"),
                       [this] {
                         modes_->enter();
                         refresh();
                         backToInput();
                       }),
                2, 3, 2, 1);
}

QList<PayKey*> PayPanel::serviceKeys() {
  // These keys do by touch what entering a box does by focus: the modes object takes the field,
  // and the focus goes back to the input line for the digits.
  const auto fieldKey = [this](const char* caption, PayField f) {
    return addKey(this, U(caption), [this, f] {
      modes_->press(f);
      refresh();
      backToInput();
    });
  };
  OrderingScreen* s = &screen_;
  return {
      fieldKey("現金", PayField::Cash),
      fieldKey("刷卡", PayField::Card),
      fieldKey("卡號", PayField::CardNo),
      fieldKey("統編", PayField::TaxId),
      fieldKey("客戶", PayField::Customer),
      addKey(this, U("選擇用餐"),
             [this, s] {
               s->parts().customer->dineMode();
               refresh();
             }),
      addKey(this, U("取用餐號"),
             [this] {
               modes_->nextMealNumber();
               refresh();
               backToInput();
             }),
      addKey(this, U("不列發票"), [s] { s->setEntryMode(U(kModeNoInvoice)); }),
      addKey(this, U("發票序號"), [s] { openSerials(s); }),
      addKey(this, U("收據列印"),
             [this] {
               if (receipts_) receipts_();
             }),
      addKey(this, U("錢櫃"), [s] { s->parts().devices->openDrawer(); }),
      addKey(this, U("螢幕鍵盤"),
             [this] {
               // The focus is moved with the handlers silenced and touch() is called by hand, so
               // the cash field is taken once, even when its box already had the focus and no
               // focus event would come.
               moving_ = true;
               box(PayField::Cash)->setFocus();
               moving_ = false;
               touch(PayField::Cash);
               startOnScreenKeyboard();
             }),
      addKey(this, U("點數精靈"), [s] { openPointsWizard(s); }),
  };
}

void PayPanel::openSerials(OrderingScreen* s) {
  forms::PickRequest r;
  r.caller = s;
  // The serial window is opened for the machine number stored on this bill.
  r.value = s->bill().text(QStringLiteral("machno"));
  forms::openWindow(QStringLiteral("recpseqset"), r);
}

// The customer, the TOTAL and the total quantity of the bill.
void PayPanel::openPointsWizard(OrderingScreen* s) {
  forms::PickRequest r;
  r.caller = s;
  r.value = s->bill().text(QStringLiteral("ctmno"));
  r.extra = {QVariant::fromValue(s->bill().totals().total), QVariant::fromValue(s->bill().totals().qty)};
  forms::openWindow(QStringLiteral("getwzpoint"), r);
}

void PayPanel::setConfirm(std::function<bool()> confirm) {
  confirm_ = std::move(confirm);
  // An empty function disables the key again. The function's answer decides whether the panel
  // closes, so it should return true just when the sale has gone through.
  keys_.value(U("確認"))->setEnabled(bool(confirm_));
}

void PayPanel::setReceipts(std::function<void()> receipts) {
  receipts_ = std::move(receipts);
  keys_.value(U("收據列印"))->setEnabled(bool(receipts_));
}

void PayPanel::setServiceCharge(const Decimal& v) {
  modes_->setServiceCharge(v);
  refresh();
}

// Focus alone does not protect a box: one that is focused but unmodified is still brought up to
// date. Typed text is kept until leave() has dealt with it, even when the bill signals changes
// meanwhile.
void PayPanel::refreshBox(PayField f) {
  QLineEdit* e = box(f);
  if (!e || (e->hasFocus() && e->isModified())) return;  // the cashier is typing into it
  const OrderBill& b = screen_.bill();
  e->setText(PayModes::isAmount(f) ? b.num(PayModes::fieldName(f)).toString(b.decimals().amount)
                                   : b.text(PayModes::fieldName(f)).trimmed());
  e->setModified(false);
}

void PayPanel::refresh() {
  const OrderBill& b = screen_.bill();
  const int d = b.decimals().amount;
  for (auto it = fieldBoxes_.cbegin(); it != fieldBoxes_.cend(); ++it) refreshBox(PayField(it.key()));
  // A caption without a box is passed over silently.
  const auto show = [this](const char* caption, const QString& text) {
    if (QLineEdit* e = shownBoxes_.value(U(caption))) e->setText(text);
  };
  show("銷貨總計", b.num(QStringLiteral("amount")).toString(d));
  show("稅　　金", b.num(QStringLiteral("tax")).toString(d));
  show("應收總計", b.num(QStringLiteral("tamount")).toString(d));
  show("找零金額", b.num(QStringLiteral("retcash")).toString(d));
  show("稅別", b.taxKind());
  const QString ctmno = db::keyText(b.text(QStringLiteral("ctmno")));
  // The code on show tells whether the customer has changed, so the name is not looked up at every
  // key press. An empty code always passes, which clears a name left from the previous bill.
  if (shownBoxes_.value(U("客戶代號"))->text() != ctmno || ctmno.isEmpty()) {
    show("客戶代號", ctmno);
    const frame::LookupRow ctm = frame::getrow(QStringLiteral("ctm"), {QStringLiteral("ctmno")}, {ctmno});
    show("客戶名稱", ctm.found ? ctm.text(QStringLiteral("ctmname")).trimmed() : QString());
  }
  show("用餐編號", b.text(QStringLiteral("useno")).trimmed());
  show("用餐方式", b.text(QStringLiteral("sendtype")).trimmed());
  service_->setText(modes_->serviceCharge().toString(d));
  // The service charge appears only where the settings name a goods code for it.
  const bool svc = !st::text(st::svcgoodno).trimmed().isEmpty();
  service_->setVisible(svc);
  service_->parentWidget()->setVisible(svc);  // with its caption
  const int type = int(b.num(QStringLiteral("cardtype")).toLongLong());
  if (QAbstractButton* rb = cardType_->button(type)) {
    rb->setChecked(true);
  } else if (QAbstractButton* on = cardType_->checkedButton()) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
    // moment. This clears the choice when the bill holds a number without a button, such as 0.
    cardType_->setExclusive(false);
    on->setChecked(false);
    cardType_->setExclusive(true);
  }
  mode_->setText(modes_->mode());
  input_->setText(modes_->input());
}

void PayPanel::backToInput() {
  // The box that loses the focus here must not run through leave(), which would refresh the panel
  // and come back to this method when called from the Enter key.
  moving_ = true;
  input_->setFocus();
  input_->end(false);
  moving_ = false;
}

// Gives nothing for widgets that are not payment boxes, the input line among them.
std::optional<PayField> PayPanel::fieldOf(QObject* o) const {
  for (auto it = fieldBoxes_.cbegin(); it != fieldBoxes_.cend(); ++it)
    if (it.value() == o) return PayField(it.key());
  return std::nullopt;
}

void PayPanel::touch(PayField f) {
  // The modes object decides where typing goes on: true sends the focus back to the input line,
  // false leaves it in the box.
  if (modes_->touch(f)) backToInput();
  refresh();
}

void PayPanel::leave(PayField f) {
  QLineEdit* e = box(f);
  if (e->isModified()) {
    // Cleared before anything is stored: the bill's change signal leads to refreshBox(), which
    // would otherwise skip this box as still being typed into. It also keeps a second leave() from
    // storing the same text again.
    e->setModified(false);
    if (PayModes::isAmount(f)) {
      const std::optional<Decimal> v = Decimal::parse(e->text().trimmed());
      // Text that is no number is dropped, and the refresh below puts the bill's amount back into
      // the box.
      if (v) modes_->typed(f, *v);
    } else {
      // The tax ID is cut to a width of 10, the card number and other texts to 20.
      screen_.bill().setField(PayModes::fieldName(f),
                              text::big5Left(e->text().trimmed(), f == PayField::TaxId ? 10 : 20));
    }
  }
  // Called for an amount box even when nothing was typed into it.
  if (PayModes::isAmount(f)) modes_->left();
  refresh();
}

void PayPanel::open() {
  // The line is opened before the refresh below, so the boxes show the state of the new payment.
  modes_->openLine();
  // Checked at each opening, so the keys follow the windows and devices present at that time.
  keys_.value(U("點數精靈"))->setEnabled(forms::hasWindow(QStringLiteral("getwzpoint")));
  keys_.value(U("發票序號"))->setEnabled(forms::hasWindow(QStringLiteral("recpseqset")));
  keys_.value(U("錢櫃"))->setEnabled(screen_.parts().devices->installed());
  keys_.value(U("選擇用餐"))->setEnabled(screen_.parts().customer->installed());
  screen_.showTiles(false);
  screen_.showOverCatalogue(this);
  refresh();
  // The focus comes last, once the panel has been put on the screen.
  backToInput();
}

void PayPanel::close() {
  hide();
  // Put back in its usual place while hidden, since open() lays it over the catalogue.
  move(screen_.panelPlace());
  screen_.showTiles(true);
}

// Undoes the payment and returns the screen to adding lines. The modes are cancelled while the
// panel still stands, then the tiles come back, the input is cleared and the entry mode is set,
// and the focus goes to the screen's input last, so that none of the earlier steps can take it
// away.
void PayPanel::cancel() {
  moving_ = true;  // no box is left on the way out
  modes_->cancel();
  close();
  screen_.clearInput();
  screen_.setEntryMode(QString::fromUtf8(kModeAdd));
  // The quantity panel is found by object name among the direct children of the panels' parent;
  // when it is not there, this step is skipped.
  if (QWidget* qty = screen_.panelParent()->findChild<QWidget*>(QStringLiteral("qtyset"), Qt::FindDirectChildrenOnly)) {
    qty->hide();
    qty->move(screen_.panelPlace());
  }
  screen_.parts().quantityPanel->reload();
  screen_.focusInput();
  moving_ = false;
}

void PayPanel::confirm() {
  if (!confirm_) return;
  // A box being typed into counts as left before the sale is checked.
  if (QWidget* w = focusWidget())
    if (const std::optional<PayField> f = fieldOf(w)) leave(*f);
  // A refusal leaves the panel open with its entries, so the cashier can correct them and confirm
  // again.
  if (confirm_()) close();
}

// Pays the whole amount due in cash without showing the panel: with 250 due, cashpay becomes 250
// and the change is worked out from that. True means the sale was confirmed. If it is refused, or
// no confirm function is set, the panel opens so that the payment can be finished by hand, and the
// result is false.
bool PayPanel::quickPay() {
  OrderBill& b = screen_.bill();
  b.setField(QStringLiteral("cashpay"), b.num(QStringLiteral("tamount")));
  modes_->change();
  if (confirm_ && confirm_()) return true;
  open();
  return false;
}

}  // namespace sp::pos
