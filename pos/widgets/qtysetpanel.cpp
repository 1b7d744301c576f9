/*
 * Edits the quantity and unit price of the bill's current line in a panel of the ordering screen.
 * The constructor builds the boxes and keys, and load() fills them from values QtyPanel reads off
 * the bill. A number from the keypad collects in input_, and the screen's entry mode decides
 * whether keypadEnter() or ok() moves it to the quantity or the price box. The line keeps its old
 * values until ok() applies the boxes to the line numbered in lineNo_; cancel() only settles the
 * bill. Both finish by returning the screen to adding.
 */
#include "pos/widgets/qtysetpanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/rules/entrymodes.h"
#include "pos/tillsessionnow.h"
#include "pos/widgets/focusbox.h"
#include "pos/widgets/orderlinesmodel.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

using sp::text::U;

}  // namespace

// ---- panel -----------------------------------------------------------------------

QtySetPanel::QtySetPanel(OrderingScreen& screen) : QFrame(nullptr), screen_(screen) {
  setObjectName(QStringLiteral("qtyset"));
  setAccessibleName(QStringLiteral("qtyset"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 6, 6, 6);
  // The boxes and keys must exist before the rows below, which place them by pointer, and before
  // connectBoxes().
  makeBoxes();
  QWidget* keys = makeKeys();
  using forms::Field;
  forms::Section fields;
  fields.rows = {
      {Field::control(line_).spans(2), Field::control(lineNo_)},
      {Field::control(qty_, U("數量:"))},
      {Field::control(price_, U("單價:"))},
      {Field::control(total_, U("總價:"))},
      {Field::control(input_, U("輸入:"))},
      {Field::control(keys).spans(2)},
  };
  lay->addWidget(forms::FormBuilder(this).buildFields({fields}));
  connectBoxes();

  // Which boxes take typing is settled when the screen opens.
  const TillSession session = tillSessionNow();
  qtyRight_ = session.mayChangeQuantity();
  priceRight_ = session.mayChangePrice();
  qty_->setReadOnly(!qtyRight_);
  price_->setReadOnly(!priceRight_);

  // Another part changing the panel's line (a taste, a price pad) shows in the boxes.
  connect(&screen_.bill(), &OrderBill::lineChanged, this, [this](int row) {
    // A hidden panel ignores the change, as it does a change to another row. The line number must
    // also match the loaded one, or a different line that became current would replace the values
    // being edited.
    if (!isVisible() || row != screen_.bill().currentRow()) return;
    if (screen_.lines().num(QStringLiteral("line_no")) != Decimal::fromString(lineNo_->text())) return;
    if (auto v = QtyPanel::load(screen_.bill(), goodName())) load(*v);
  });
}

QLineEdit* QtySetPanel::makeBox(const char* name, const QString& caption, int bytes, bool typed) {
  // connectBoxes() casts qty_ and price_ to FocusBox, so those two must be made with typed set.
  QLineEdit* e = typed ? new FocusBox(this) : new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(name));
  e->setAccessibleName(caption.isEmpty() ? QString::fromLatin1(name) : caption);
  e->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), bytes));
  if (!typed) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  return e;
}

void QtySetPanel::makeBoxes() {
  line_ = makeBox("qtyline", {}, 24, false);
  lineNo_ = makeBox("qtylineno", {}, 4, false);
  qty_ = makeBox("qtybox", U("數量:"), 12, true);
  price_ = makeBox("pricebox", U("單價:"), 12, true);
  total_ = makeBox("totalbox", U("總價:"), 12, false);
  input_ = makeBox("qtyinput", U("輸入:"), 12, false);
  for (QLineEdit* e : {qty_, price_, total_}) e->setAlignment(Qt::AlignRight);
}

// 確定 and 取消 side by side.
QWidget* QtySetPanel::makeKeys() {
  ok_ = new QPushButton(U("確定"), this);
  ok_->setObjectName(QStringLiteral("qtyok"));
  ok_->setAccessibleName(U("確定"));
  ok_->setFocusPolicy(Qt::StrongFocus);
  cancel_ = new QPushButton(U("取消"), this);
  cancel_->setObjectName(QStringLiteral("qtycancel"));
  cancel_->setAccessibleName(U("取消"));
  // Without a focus policy, a click here leaves the focus in the box being edited.
  cancel_->setFocusPolicy(Qt::NoFocus);
  for (QPushButton* b : {ok_, cancel_}) b->setMinimumSize(80, 40);
  connect(ok_, &QPushButton::clicked, this, &QtySetPanel::ok);
  connect(cancel_, &QPushButton::clicked, this, &QtySetPanel::cancel);
  auto* keys = new QWidget(this);
  auto* kl = new QHBoxLayout(keys);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->addWidget(ok_);
  kl->addWidget(cancel_);
  return keys;
}

// Taking a typed box sets its mode; leaving it shows the new total; Enter moves on as the
// keypad's 確認 would.
void QtySetPanel::connectBoxes() {
  for (QLineEdit* e : {qty_, price_}) {
    auto* b = static_cast<FocusBox*>(e);
    b->entered = [this, b] {
      // A read-only box can still take the focus, so the right is checked again before the keypad
      // is pointed at it.
      if ((b == qty_ && qtyRight_) || (b == price_ && priceRight_))
        screen_.setEntryMode(U(b == qty_ ? kModeQty : kModePrice));
    };
    // Leaving keeps the entry mode as it is: when 確定 is clicked straight from a box, ok() still
    // needs the mode to know where the number in input_ belongs.
    b->left = [this] { refreshTotal(); };
    addEnterKey(b, [this, b] {
      refreshTotal();
      if (b == qty_ && priceRight_) {
        focusBox(price_);
      } else {
        ok_->setFocus(Qt::OtherFocusReason);
        screen_.setEntryMode(U(kModeAdd));
      }
    });
  }
}

QString QtySetPanel::goodName() const {
  // Without a current row there is no goods number to look up, so the name is empty.
  if (screen_.bill().currentRow() < 0) return {};
  return screen_.linesModel()->goodsName(screen_.lines().text(QStringLiteral("goodno")));
}

Decimal QtySetPanel::number(QLineEdit* box) const { return leadingNumber(box->text()); }

void QtySetPanel::load(const QtyPanel::Values& v) {
  const Decimals d = screen_.bill().decimals();
  line_->setText(v.lineText);
  // This text is read back as the key of the edited line by ok(), cancel() and the lineChanged
  // handler, so it must stay the number that was loaded.
  lineNo_->setText(v.lineNo.toString());
  qty_->setText(v.qty.toString(d.qty));
  price_->setText(v.price.toString(d.price));
  total_->setText(v.total.toString(d.amount));
}

void QtySetPanel::refreshTotal() {
  try {
    total_->setText(QtyPanel::total(number(qty_), number(price_), screen_.bill().decimals())
                        .toString(screen_.bill().decimals().amount));
  } catch (const db::DecimalOverflow&) {
    total_->clear();  // no total for what cannot be worked out; OK tells the user
  }
}

void QtySetPanel::focusBox(QLineEdit* box) {
  // The mode follows the box that has the focus; set here too, as a window that is not active
  // gets no focus events.
  box->setFocus(Qt::OtherFocusReason);
  screen_.setEntryMode(U(box == qty_ ? kModeQty : kModePrice));
}

void QtySetPanel::open() {
  if (!qtyRight_ && !priceRight_) {
    frame::msgbox(U("W無修改權限,請洽系統管理員!"));
    return;
  }
  const auto v = QtyPanel::load(screen_.bill(), goodName());
  // With no current line the panel stays closed and the entry mode is unchanged.
  if (!v) return;
  if (QWidget* bell = screen_.findChild<QWidget*>(QStringLiteral("Image1"))) bell->hide();
  // The boxes are filled before the panel shows, because once it is visible the lineChanged
  // handler compares the current line with lineNo_.
  load(*v);
  input_->clear();
  screen_.showPanel(this);
  focusBox(qtyRight_ ? qty_ : price_);
}

void QtySetPanel::reload() {
  if (const auto v = QtyPanel::load(screen_.bill(), goodName())) load(*v);
}

void QtySetPanel::keypadEnter() {
  const QString mode = screen_.entryMode();
  const Decimals d = screen_.bill().decimals();
  const Decimal n = number(input_);
  if (mode == U(kModeQty) && qtyRight_) {
    // The number is written as typed, without the rule of QtyPanel::take() that keeps the box's
    // value on a 0. With both rights, 3 typed in quantity mode goes to the quantity box and the
    // price box is next; 20 typed then goes to the price box and 確定 gets the focus.
    qty_->setText(n.rounded(d.qty).toString(d.qty));
    input_->clear();
    refreshTotal();
    if (priceRight_) {
      focusBox(price_);
      return;
    }
  } else if (mode == U(kModePrice) && priceRight_) {
    price_->setText(n.rounded(d.price).toString(d.price));
    input_->clear();
    refreshTotal();
  } else {
    // In another mode, or without the right for this one, the typed number stays in input_.
    return;
  }
  ok_->setFocus(Qt::OtherFocusReason);
  // Back in adding mode, a following ok() takes the box values as they stand and moves nothing
  // from input_.
  screen_.setEntryMode(U(kModeAdd));
}

void QtySetPanel::finish() {
  hide();
  if (QWidget* bell = screen_.findChild<QWidget*>(QStringLiteral("Image1")))
    bell->setVisible(st::speakIcon() == st::SpeakIcon::Shown);
  input_->clear();
  screen_.setEntryMode(U(kModeAdd));
  screen_.focusInput();
}

void QtySetPanel::ok() {
  const QString mode = screen_.entryMode();
  const Decimals d = screen_.bill().decimals();
  // A number still waiting in input_ is taken first, so 確定 works without 確認 before it. In quantity
  // mode with 2 in the box, a typed 5 gives 5, while a typed 0 leaves the 2.
  if (mode == U(kModeQty) && qtyRight_)
    qty_->setText(QtyPanel::take(input_->text(), number(qty_), d.qty).toString(d.qty));
  else if (mode == U(kModePrice) && priceRight_)
    price_->setText(QtyPanel::take(input_->text(), number(price_), d.price).toString(d.price));
  input_->clear();
  // Boxes can also be typed into directly, so both values are rounded here: with two decimals,
  // 1.234 becomes 1.23.
  const Decimal qty = number(qty_).rounded(d.qty);
  const Decimal price = number(price_).rounded(d.price);
  // A quantity or price the line cannot hold stays in the panel to be typed again.
  db::Cursor& l = screen_.lines();
  // A column the cursor does not have counts as fitting, since there is no type to check against.
  auto fits = [&](const char* field, const Decimal& v) {
    const int i = l.columnIndex(QLatin1String(field));
    return i < 0 || forms::fitsColumn(&l.column(i).type, QVariant::fromValue(v));
  };
  const bool qtyFits = fits("tradeqty", qty), priceFits = fits("saleprice", price);
  if (!qtyFits || !priceFits) {
    frame::msgbox(U(frame::kAmountOutOfRange));
    // When both values fail, the quantity comes first if the user may change it. focusBox() also
    // sets the matching mode, so the next keypad number goes to that box.
    focusBox(!qtyFits && qtyRight_ ? qty_ : price_);
    return;
  }
  // Hidden before the bill changes, so the lineChanged handler does not reload the boxes while
  // apply() is writing.
  hide();
  OrderBill& bill = screen_.bill();
  if (QtyPanel::apply(bill, Decimal::fromString(lineNo_->text()), qty, price)) {
    if (st::poleDisplay() == st::PoleDisplay::Com) {
      // Runs after apply(), so the bill total sent to the pole already includes the new quantity
      // and price; when no line was written the pole is left alone.
      const auto [a, b] = poleLines(goodName(), qty, QtyPanel::total(qty, price, d), bill.totals().total, d);
      screen_.parts().devices->pole(a, b);
    }
  }
  finish();
}

void QtySetPanel::cancel() {
  hide();
  QtyPanel::settle(screen_.bill(), Decimal::fromString(lineNo_->text()));
  finish();
}

void QtySetPanel::closeWithoutApplying() {
  // ok() and cancel() hide the panel before they touch the bill, so a call arriving during their
  // work ends here and leaves the mode and input_ to finish().
  if (!isVisible()) return;
  hide();
  // The keypad types into the input box again.
  const QString mode = screen_.entryMode();
  // Only the panel's own two modes are reset; one set by another part of the screen stays.
  if (mode == U(kModeQty) || mode == U(kModePrice)) screen_.setEntryMode(U(kModeAdd));
  input_->clear();
}

}  // namespace sp::pos
