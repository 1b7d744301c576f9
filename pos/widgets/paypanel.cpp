#include "pos/widgets/paypanel.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "forms/framework/goodstile.h"
#include "forms/framework/pickers.h"
#include "frame/lookups.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/entrymodes.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

using sp::text::U;

constexpr int kTiles = 30;

}  // namespace

PayKey::PayKey(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  setAccessibleName(caption);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PayKey::sizeHint() const {
  const QFontMetrics fm(font());
  return {std::max(56, fm.horizontalAdvance(text()) + 16), 40};
}

void PayKey::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor face = isEnabled() ? QColor(0xe8, 0xee, 0xf6) : QColor(0xe0, 0xe0, 0xe0);
  if (isDown()) face = face.darker(120);
  p.setPen(QPen(isEnabled() ? QColor(0x40, 0x60, 0x90) : QColor(0xa0, 0xa0, 0xa0), 1.5));
  p.setBrush(face);
  p.drawRoundedRect(r, 6, 6);
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x90, 0x90, 0x90));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

PayPanel::PayPanel(OrderingScreen& screen) : QFrame(nullptr), screen_(screen) {
  setObjectName(QString::fromLatin1(kName));
  setAccessibleName(QString::fromLatin1(kName));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  OrderingScreen* s = &screen;
  PayModes::Hooks h;
  h.pole = [s](const QString& a, const QString& b) {
    if (s->services().pole) s->services().pole(a, b);
  };
  h.customerChanged = [s](const QString& ctmno) {
    if (s->services().customerChanged) s->services().customerChanged(ctmno);
  };
  modes_ = std::make_unique<PayModes>(screen.bill(), std::move(h));
  build();
  connect(&screen.bill(), &OrderBill::fieldChanged, this, [this](const QString&) {
    if (isVisible()) refresh();
  });
}

PayPanel::~PayPanel() = default;

PayKey* PayPanel::addKey(QWidget* area, const QString& caption, std::function<void()> action) {
  auto* k = new PayKey(caption, area);
  k->setObjectName(QStringLiteral("paykey_") + caption);
  connect(k, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  keys_.insert(caption, k);
  return k;
}

void PayPanel::build() {
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 6);
  auto* boxes = new QGridLayout;
  boxes->setVerticalSpacing(2);
  top->addLayout(boxes, 3);

  int row = 0;
  const auto addBox = [&](const QString& caption, QGridLayout* g, int r, int c, bool typed) {
    auto* l = new QLabel(caption, this);
    l->setAccessibleName(caption + QStringLiteral(":"));
    auto* e = new QLineEdit(this);
    e->setAccessibleName(caption);
    e->setReadOnly(!typed);
    if (!typed) e->setFocusPolicy(Qt::NoFocus);
    if (typed) e->installEventFilter(this);
    g->addWidget(l, r, c, Qt::AlignRight);
    g->addWidget(e, r, c + 1);
    return std::make_pair(l, e);
  };
  const auto shownBox = [&](const char* caption, const char* name) {
    QLineEdit* e = addBox(U(caption), boxes, row++, 0, false).second;
    e->setObjectName(QString::fromLatin1(name));
    shownBoxes_.insert(U(caption), e);
    return e;
  };
  const auto fieldBox = [&](PayField f, QGridLayout* g, int r, int c) {
    QLineEdit* e = addBox(PayModes::modeText(f), g, r, c, true).second;
    e->setObjectName(PayModes::fieldName(f));
    if (PayModes::isAmount(f)) e->setAlignment(Qt::AlignRight);
    fieldBoxes_.insert(int(f), e);
    return e;
  };

  shownBox("銷貨總計", "amount")->setAlignment(Qt::AlignRight);
  shownBox("稅　　金", "tax")->setAlignment(Qt::AlignRight);
  shownBox("應收總計", "tamount")->setAlignment(Qt::AlignRight);
  fieldBox(PayField::Cash, boxes, row++, 0);
  fieldBox(PayField::Card, boxes, row++, 0);
  fieldBox(PayField::CardNo, boxes, row++, 0);

  auto* cardLabel = new QLabel(U("信用卡別"), this);
  cardLabel->setAccessibleName(U("信用卡別:"));
  auto* cards = new QWidget(this);
  cards->setObjectName(QStringLiteral("cardtype"));
  auto* cl = new QHBoxLayout(cards);
  cl->setContentsMargins(0, 0, 0, 0);
  cardType_ = new QButtonGroup(this);
  int id = 1;
  for (const char* c : {"VISA", "MASTER", "JCB", "大萊", "其它"}) {
    auto* rb = new QRadioButton(U(c), cards);
    rb->setAccessibleName(U(c));
    cardType_->addButton(rb, id++);
    cl->addWidget(rb);
  }
  connect(cardType_, &QButtonGroup::idClicked, this,
          [this](int id) { screen_.bill().setField(QStringLiteral("cardtype"), Decimal(id)); });
  boxes->addWidget(cardLabel, row, 0, Qt::AlignRight);
  boxes->addWidget(cards, row++, 1);

  shownBox("找零金額", "retcash")->setAlignment(Qt::AlignRight);
  shownBox("稅別", "paytaxkind");
  shownBox("客戶代號", "payctmno");
  shownBox("客戶名稱", "payctmname");
  fieldBox(PayField::TaxId, boxes, row++, 0);
  shownBox("用餐編號", "payuseno");
  shownBox("用餐方式", "paysendtype");
  auto [sl, se] = addBox(U("服務費用"), boxes, row++, 0, false);
  serviceLabel_ = sl;
  service_ = se;
  service_->setObjectName(QStringLiteral("svcamount"));
  service_->setAlignment(Qt::AlignRight);

  // The five further payment kinds.
  auto* other = new QFrame(this);
  other->setObjectName(QStringLiteral("otherpay"));
  other->setAccessibleName(QStringLiteral("otherpay"));
  other->setFrameShape(QFrame::StyledPanel);
  auto* og = new QGridLayout(other);
  og->setContentsMargins(4, 4, 4, 4);
  int orow = 0;
  for (PayField f : {PayField::Prepay, PayField::Cheque, PayField::Voucher, PayField::PrepaidCard, PayField::Charge}) {
    QLineEdit* e = new QLineEdit(other);
    e->setObjectName(PayModes::fieldName(f));
    e->setAccessibleName(PayModes::modeText(f));
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    auto* l = new QLabel(PayModes::modeText(f), other);
    l->setAccessibleName(PayModes::modeText(f) + QStringLiteral(":"));
    og->addWidget(l, orow, 0, Qt::AlignRight);
    og->addWidget(e, orow++, 1);
    fieldBoxes_.insert(int(f), e);
  }
  boxes->addWidget(other, row++, 0, 1, 2);

  mode_ = shownBox("狀態說明", "paymode");
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("payinput"));
  input_->setAccessibleName(QStringLiteral("payinput"));
  input_->setReadOnly(true);  // only the panel's keys change it
  boxes->addWidget(input_, row++, 0, 1, 2);

  // The keypad and the keys.
  auto* keys = new QWidget(this);
  auto* kg = new QGridLayout(keys);
  kg->setContentsMargins(0, 0, 0, 0);
  kg->setSpacing(3);
  top->addWidget(keys, 2);
  const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00", "000"};
  for (int i = 0; i < 12; ++i) {
    const QString d = QString::fromLatin1(digits[i]);
    kg->addWidget(addKey(keys, d,
                         [this, d] {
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
  kg->addWidget(addKey(keys, U("輸入"),
                       [this] {
                         modes_->enter();
                         refresh();
                         backToInput();
                       }),
                2, 3, 2, 1);

  const auto fieldKey = [this](const char* caption, PayField f) {
    return addKey(this, U(caption), [this, f] {
      modes_->press(f);
      refresh();
      backToInput();
    });
  };
  OrderingScreen* s = &screen_;
  QList<PayKey*> more = {
      fieldKey("現金", PayField::Cash),
      fieldKey("刷卡", PayField::Card),
      fieldKey("卡號", PayField::CardNo),
      fieldKey("統編", PayField::TaxId),
      fieldKey("客戶", PayField::Customer),
      addKey(this, U("選擇用餐"),
             [this, s] {
               if (s->services().dineMode) s->services().dineMode();
               refresh();
             }),
      addKey(this, U("取用餐號"),
             [this] {
               modes_->nextMealNumber();
               refresh();
               backToInput();
             }),
      addKey(this, U("不列發票"), [s] { s->setEntryMode(U(kModeNoInvoice)); }),
      addKey(this, U("發票序號"),
             [s] {
               forms::PickRequest r;
               r.caller = s;
               r.value = s->bill().text(QStringLiteral("machno"));
               forms::openWindow(QStringLiteral("recpseqset"), r);
             }),
      addKey(this, U("收據列印"),
             [this] {
               if (receipts_) receipts_();
             }),
      addKey(this, U("錢櫃"),
             [s] {
               if (s->services().openDrawer) s->services().openDrawer();
             }),
      addKey(this, U("螢幕鍵盤"),
             [this] {
               moving_ = true;
               box(PayField::Cash)->setFocus();
               moving_ = false;
               touch(PayField::Cash);
               startOnScreenKeyboard();
             }),
      addKey(this, U("點數精靈"),
             [s] {
               // The customer, the TOTAL and the total quantity of the bill.
               forms::PickRequest r;
               r.caller = s;
               r.value = s->bill().text(QStringLiteral("ctmno"));
               r.extra = {QVariant::fromValue(s->bill().totals().total), QVariant::fromValue(s->bill().totals().qty)};
               forms::openWindow(QStringLiteral("getwzpoint"), r);
             }),
  };
  int k = 0;
  for (PayKey* key : more) {
    key->setParent(keys);
    kg->addWidget(key, 4 + k / 4, k % 4);
    ++k;
  }
  const int last = 4 + (k + 3) / 4;
  kg->addWidget(addKey(keys, U("確認"), [this] { confirm(); }), last, 0, 1, 2);
  kg->addWidget(addKey(keys, U("取消"), [this] { cancel(); }), last, 2, 1, 2);
  keys_.value(U("確認"))->setEnabled(false);
  keys_.value(U("收據列印"))->setEnabled(false);
}

void PayPanel::setConfirm(std::function<bool()> confirm) {
  confirm_ = std::move(confirm);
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
  const auto show = [this](const char* caption, const QString& text) {
    if (QLineEdit* e = shownBoxes_.value(U(caption))) e->setText(text);
  };
  show("銷貨總計", b.num(QStringLiteral("amount")).toString(d));
  show("稅　　金", b.num(QStringLiteral("tax")).toString(d));
  show("應收總計", b.num(QStringLiteral("tamount")).toString(d));
  show("找零金額", b.num(QStringLiteral("retcash")).toString(d));
  show("稅別", b.taxKind());
  const QString ctmno = b.text(QStringLiteral("ctmno")).trimmed();
  if (shownBoxes_.value(U("客戶代號"))->text() != ctmno || ctmno.isEmpty()) {
    show("客戶代號", ctmno);
    const frame::LookupRow ctm = frame::getrow(QStringLiteral("ctm"), {QStringLiteral("ctmno")}, {ctmno});
    show("客戶名稱", ctm.found ? ctm.text(QStringLiteral("ctmname")).trimmed() : QString());
  }
  show("用餐編號", b.text(QStringLiteral("useno")).trimmed());
  show("用餐方式", b.text(QStringLiteral("sendtype")).trimmed());
  service_->setText(modes_->serviceCharge().toString(d));
  const bool svc = !st::text(st::svcgoodno).trimmed().isEmpty();
  service_->setVisible(svc);
  serviceLabel_->setVisible(svc);
  const int type = int(b.num(QStringLiteral("cardtype")).toLongLong());
  if (QAbstractButton* rb = cardType_->button(type)) {
    rb->setChecked(true);
  } else if (QAbstractButton* on = cardType_->checkedButton()) {
    cardType_->setExclusive(false);
    on->setChecked(false);
    cardType_->setExclusive(true);
  }
  mode_->setText(modes_->mode());
  input_->setText(modes_->input());
}

void PayPanel::backToInput() {
  moving_ = true;
  input_->setFocus();
  input_->end(false);
  moving_ = false;
}

std::optional<PayField> PayPanel::fieldOf(QObject* o) const {
  for (auto it = fieldBoxes_.cbegin(); it != fieldBoxes_.cend(); ++it)
    if (it.value() == o) return PayField(it.key());
  return std::nullopt;
}

void PayPanel::touch(PayField f) {
  if (modes_->touch(f)) backToInput();
  refresh();
}

void PayPanel::leave(PayField f) {
  QLineEdit* e = box(f);
  if (e->isModified()) {
    e->setModified(false);
    if (PayModes::isAmount(f)) {
      const std::optional<Decimal> v = Decimal::parse(e->text().trimmed());
      if (v) modes_->typed(f, *v);
    } else {
      screen_.bill().setField(PayModes::fieldName(f),
                              text::big5Left(e->text().trimmed(), f == PayField::TaxId ? 10 : 20));
    }
  }
  if (PayModes::isAmount(f)) modes_->left();
  refresh();
}

bool PayPanel::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      // The keyboard's Enter in a box leaves it for the input line, as the keypad would.
      if (const std::optional<PayField> f = fieldOf(o)) {
        leave(*f);
        backToInput();
        return true;
      }
    }
  }
  if (!moving_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
    if (const std::optional<PayField> f = fieldOf(o)) {
      if (e->type() == QEvent::FocusIn) touch(*f);
      else leave(*f);
    }
  }
  return QFrame::eventFilter(o, e);
}

void PayPanel::open() {
  modes_->openLine();
  keys_.value(U("點數精靈"))->setEnabled(forms::hasWindow(QStringLiteral("getwzpoint")));
  keys_.value(U("發票序號"))->setEnabled(forms::hasWindow(QStringLiteral("recpseqset")));
  keys_.value(U("錢櫃"))->setEnabled(bool(screen_.services().openDrawer));
  keys_.value(U("選擇用餐"))->setEnabled(bool(screen_.services().dineMode));
  for (int n = 1; n <= kTiles; ++n)
    if (forms::GoodsTile* t = screen_.tile(n)) t->hide();
  screen_.showOverCatalogue(this);
  refresh();
  backToInput();
}

void PayPanel::close() {
  hide();
  move(screen_.panelPlace());
  for (int n = 1; n <= kTiles; ++n)
    if (forms::GoodsTile* t = screen_.tile(n)) t->show();
}

void PayPanel::cancel() {
  moving_ = true;  // no box is left on the way out
  modes_->cancel();
  close();
  screen_.clearInput();
  screen_.setEntryMode(QString::fromUtf8(kModeAdd));
  if (QWidget* qty = screen_.panelParent()->findChild<QWidget*>(QStringLiteral("qtyset"), Qt::FindDirectChildrenOnly)) {
    qty->hide();
    qty->move(screen_.panelPlace());
  }
  if (screen_.services().loadQuantityPanel) screen_.services().loadQuantityPanel();
  screen_.focusInput();
  moving_ = false;
}

void PayPanel::confirm() {
  if (!confirm_) return;
  // A box being typed into counts as left before the sale is checked.
  if (QWidget* w = focusWidget())
    if (const std::optional<PayField> f = fieldOf(w)) leave(*f);
  if (confirm_()) close();
}

bool PayPanel::quickPay() {
  OrderBill& b = screen_.bill();
  b.setField(QStringLiteral("cashpay"), b.num(QStringLiteral("tamount")));
  modes_->change();
  if (confirm_ && confirm_()) return true;
  open();
  return false;
}

}  // namespace sp::pos
