/*
 * Settles a bill in cash from a small keypad, while the order bill rather than the panel holds the
 * amounts. A key changes the QuickCashPad and its display; an accepted or typed amount goes
 * through setCash, which writes cash and change to the bill. The bill's fieldChanged signal then
 * leads to showFields, which fills the boxes. Confirming and cancelling are passed on to
 * CheckoutFlow.
 */
#include "pos/widgets/quickcashpanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/parts/checkoutflow.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

using sp::text::U;

}  // namespace

QuickCashPanel::QuickCashPanel(OrderingScreen& screen, CheckoutFlow& flow)
    : QFrame(nullptr), screen_(screen), flow_(flow) {
  setObjectName(QString::fromLatin1(kName));
  setAccessibleName(QString::fromLatin1(kName));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 6, 6, 6);
  makeBoxes();
  forms::Section fields;
  fields.rows = {{forms::Field::control(total_, U("應收總計"))},
                 {forms::Field::control(cash_, U("收現金額"))},
                 {forms::Field::control(change_, U("找零金額"))}};
  lay->addWidget(forms::FormBuilder(static_cast<QWidget*>(this)).buildFields({fields}));
  lay->addWidget(display_);
  // Must exist before makeKeys, since key() places its buttons in this grid.
  keys_ = new QGridLayout;
  lay->addLayout(keys_);
  makeKeys();
  connectCash();
  showDisplay();
  showFields();
}

void QuickCashPanel::makeBoxes() {
  const auto box = [this](const char* name, const QString& caption) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), 14));
    return e;
  };
  total_ = box("Getkey3", U("應收總計"));
  cash_ = box("Getkey4", U("收現金額"));
  change_ = box("Getkey6", U("找零金額"));
  // The total and the change come from the bill, so they take neither typing nor focus.
  for (QLineEdit* e : {total_, change_}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  display_ = new QLineEdit(this);
  display_->setObjectName(QStringLiteral("Stextbox1"));
  display_->setAccessibleName(U("輸入"));
  display_->setReadOnly(true);
}

// The keys in a calculator's places.
void QuickCashPanel::makeKeys() {
  const struct {
    const char* name;
    char digit;
    int row, col;
  } digits[] = {{"Shape5", '4', 1, 0},  {"Shape6", '5', 1, 1}, {"Shape7", '6', 1, 2}, {"Shape41", '7', 0, 0},
                {"Shape2", '8', 0, 1},  {"Shape3", '9', 0, 2}, {"Shape9", '1', 2, 0}, {"Shape10", '2', 2, 1},
                {"Shape11", '3', 2, 2}, {"Shape4", '0', 3, 0}};
  for (const auto& d : digits) {
    const QChar c = QLatin1Char(d.digit);
    // The character is captured by value: the digit table is a local, gone by the time a key is
    // clicked.
    key(QString::fromLatin1(d.name), QString(c), d.row, d.col, [this, c] {
      pad_.digit(c);
      showDisplay();
      focusDisplay();
    });
  }
  key(QStringLiteral("Shape1"), U("清除"), 0, 3, [this] {
    pad_.clear();
    showDisplay();
  });
  key(QStringLiteral("Shape15"), U("輸入"), 1, 3, [this] {
    QString refusal;
    const std::optional<Decimal> v = pad_.enter(&refusal);
    showDisplay();
    if (!refusal.isEmpty()) frame::msgbox(refusal);
    if (v) setCash(*v);
  });
  key(QStringLiteral("Shape27"), U("取消"), 3, 2, [this] { flow_.cancelQuickCash(); });
  key(QStringLiteral("Shape28"), U("確認"), 2, 3, [this] {
    // The keys take no focus, so clicking this one does not end the editing of the cash box.
    // Reading the box here picks up an amount still being typed before the checkout confirms.
    cashTyped();
    flow_.confirmQuickCash();
  });
}

void QuickCashPanel::connectCash() {
  // Entering the cash box: the pad's cash rule may fill it and send the typing back to the display.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != cash_) return;
    QString refusal;
    const std::optional<Decimal> v = pad_.cashFocused(&refusal);
    if (!refusal.isEmpty()) frame::msgbox(refusal);
    if (v) {
      setCash(*v);
      showDisplay();
      focusDisplay();
    }
  });
  connect(cash_, &QLineEdit::editingFinished, this, [this] { cashTyped(); });
  // setCash does not refresh the boxes itself; it relies on this connection.
  connect(&screen_.bill(), &OrderBill::fieldChanged, this, [this](const QString& name) {
    if (name == QLatin1String("cashpay") || name == QLatin1String("retcash") || name == QLatin1String("tamount"))
      showFields();
  });
}

QPushButton* QuickCashPanel::key(const QString& objectName, const QString& caption, int row, int col,
                                 std::function<void()> fn) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(objectName);
  b->setAccessibleName(caption);
  b->setFocusPolicy(Qt::NoFocus);
  b->setMinimumSize(48, 40);
  keys_->addWidget(b, row, col);
  connect(b, &QPushButton::clicked, this, std::move(fn));
  return b;
}

void QuickCashPanel::prepare() {
  OrderBill& bill = screen_.bill();
  // The total is left alone. The change is set to zero, not worked out, so a bill of 85 starts at
  // 0 and not at -85.
  for (const char* f : {"cashpay", "crdpay", "prepay", "ckpay", "billpay", "pcardpay", "debtamt", "retcash"})
    bill.setField(QLatin1String(f), Decimal(0));
  pad_.clear();
  showDisplay();
  showFields();
}

void QuickCashPanel::focusDisplay() {
  display_->setFocus();
  display_->setCursorPosition(display_->text().size());
}

// The change is the cash less the total: with a total of 85, cash of 100 gives 15 and cash of 50
// gives -35, so a negative change means the cash falls short.
void QuickCashPanel::setCash(const Decimal& cash) {
  OrderBill& bill = screen_.bill();
  const Decimal total = bill.num(QStringLiteral("tamount"));
  bill.setField(QStringLiteral("cashpay"), cash);
  bill.setField(QStringLiteral("retcash"), cash - total);
  if (st::poleDisplay() == st::PoleDisplay::Com) {
    const PoleLines p = QuickCashPad::pole(total, cash, cash - total, bill.decimals().amount);
    screen_.parts().devices->pole(p.line1, p.line2);
  }
}

void QuickCashPanel::cashTyped() {
  // Group commas go before parsing, so "1,250" is read as 1250.
  const std::optional<Decimal> v = Decimal::parse(cash_->text().trimmed().remove(QLatin1Char(',')));
  const Decimal now = screen_.bill().num(QStringLiteral("cashpay"));
  if (!v) {
    showFields();
    return;
  }
  // The limits themselves still pass; an amount beyond either one leaves the bill as it was.
  if (*v > kCashLimit || *v < -kCashLimit) {
    frame::msgbox(U(kAmountTooLarge));
    showFields();
    return;
  }
  // An unchanged amount is not written again, so leaving the box without an edit sends nothing
  // more to the pole display.
  if (*v != now) setCash(*v);
}

void QuickCashPanel::showFields() {
  const OrderBill& bill = screen_.bill();
  const int dec = bill.decimals().amount;
  total_->setText(bill.num(QStringLiteral("tamount")).toString(dec));
  // While the cash box has the focus its text is still being edited; refreshing it on a bill
  // change would overwrite a half-typed amount.
  if (!cash_->hasFocus()) cash_->setText(bill.num(QStringLiteral("cashpay")).toString(dec));
  change_->setText(bill.num(QStringLiteral("retcash")).toString(dec));
}

void QuickCashPanel::showDisplay() { display_->setText(pad_.display()); }

}  // namespace sp::pos
