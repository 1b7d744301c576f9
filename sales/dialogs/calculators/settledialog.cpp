/*
 * Takes one payment for a sales document and turns it into an answer string plus a set of
 * variables on the caller. The constructor reads the caller's document row once and lays out the
 * boxes for the chosen kind. After that the box texts are the only store of what was typed:
 * payment() parses them afresh for recompute() and confirm(). confirm() writes the caller's
 * variables and settlePaymentOf() reads them back under the same names, so the two must change
 * together. The answer starts with Y only after a successful confirm().
 */
#include "sales/dialogs/calculators/settledialog.h"

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/literals.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

namespace {

namespace setting = frame::setting;

const char* const kCash = "收現";
// These captions are also the keys by which field() finds the boxes. Their order is shared with
// kEightVars and with the member arrays in payment(), confirm() and settlePaymentOf(), so a
// reorder has to be made in all of them. Index 4 is the prepaid amount.
const char* const kEight[8] = {"現金", "匯款", "期票", "折讓", "預收", "退貨", "其它1", "其它2"};
const char* const kEightVars[8] = {"nCashpay", "nTtpay",   "nCheckpay", "nDispay",
                                   "nPrepay",  "nBackpay", "nOth1pay",  "nOth2pay"};

using sp::text::U;

}  // namespace

SettleDialog::SettleDialog(Kind kind, forms::FormSet* caller, const Decimal& balance)
    : FormSet(QStringLiteral("getmoney"), QStringLiteral("結帳收款視窗"), caller),
      kind_(kind),
      caller_(caller),
      balance_(balance) {
  // The title bar gets no close button, so ending the dialog from there cannot bypass confirm()
  // and quit().
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
  setCondFlag(forms::EditState::Edit);
  changeDec_ = setting::number(setting::amtdec);
  // The cash form uses amtdec for all its amounts; the eight-kinds form uses the document's amount
  // decimals, with only the change at amtdec.
  dec_ = kind == Kind::Cash ? changeDec_ : MoneyRules::fromSettings().amountDecimals;
  if (db::Cursor* doc = caller ? caller->cursor(QStringLiteral("outp_v")) : nullptr) {
    tamount_ = doc->num(QStringLiteral("tamount"));
    open_ =
        SalesSettle::openAmount(tamount_, doc->num(QStringLiteral("moneypay")), doc->num(QStringLiteral("discount")));
  }
  struct Amount {
    QString caption;
    Decimal value;
    int decimals;
    bool typed;
    forms::LabeledText* made = nullptr;
  };
  QList<Amount> amounts{{QStringLiteral("應收"), tamount_, dec_, false}, {QStringLiteral("未收"), open_, dec_, false}};
  if (kind == Kind::Cash) {
    amounts << Amount{U(kCash), {}, dec_, true};
  } else {
    // The prepaid box opens holding the customer's balance, so a balance of 300 already counts as
    // 300 in the total before anything is typed.
    for (int i = 0; i < 8; ++i) amounts << Amount{U(kEight[i]), i == 4 ? balance_ : Decimal(), dec_, true};
    amounts << Amount{QStringLiteral("總計"), {}, dec_, false};
  }
  amounts << Amount{QStringLiteral("找零金額"), {}, changeDec_, false};
  forms::Section s;
  if (kind == Kind::EightKinds)
    s.rows << forms::Row{forms::Field::note(QStringLiteral("本次收款沖帳"), QStringLiteral("heading"))};
  // into() is given the address of an element of the list, which build() fills, so the list must
  // not grow or be reallocated between here and the build.
  for (Amount& a : amounts) s.rows << forms::Row{forms::Field::text(a.caption, a.caption, {}, 14).into(&a.made)};
  forms::LabeledText* card = nullptr;
  s.rows << forms::Row{
      forms::Field::text(QStringLiteral("cardno"), QStringLiteral("信用卡號"), {}, 20).maxLength(20).into(&card)};
  forms::FormLayout form;
  form.sections = {s};
  form.commands = {
      forms::SideButton(QStringLiteral("Command1"), QStringLiteral("確定"), {}, {}, [this] { confirm(); }).into(&ok_),
      forms::SideButton(QStringLiteral("Command2"), QStringLiteral("放棄"), {}, {}, [this] { quit(); }).into(&quit_)};
  forms::FormBuilder(this).build(form);
  for (const Amount& a : amounts) setUpAmount(a.made, a.value, a.decimals, a.typed);
  // The card number skips setUpAmount() and so stays plain text, but it joins the list so that
  // payment() can find it by caption.
  fields_ << card;
  // Until confirm() succeeds the answer is that of a quit.
  setKeyValue(QStringLiteral("N0"));
  recompute();
}

void SettleDialog::setUpAmount(forms::LabeledText* f, const Decimal& value, int decimals, bool typed) {
  f->box()->setAlignment(Qt::AlignRight);
  f->box()->setText(SalesSettle::amountText(value, decimals));
  if (typed) {
    // Amounts received, never below 0: the box rounds what is typed to the form's decimals.
    f->box()->setNumberPicture(frame::getimk(14, QString::number(decimals)));
    // The text is normalised before recompute(), because the totals are read from the box texts.
    connect(f->box(), &QLineEdit::editingFinished, this, [this, f, decimals] {
      f->box()->setText(SalesSettle::amountText(f->box()->number(), decimals));
      recompute();
    });
  } else {
    f->box()->setAlwaysClosed(true);
    f->box()->setReadOnly(true);
  }
  fields_ << f;
}

// Answers null for a caption this kind has no box for; recompute() relies on that, as the cash
// form has no total box.
forms::LabeledText* SettleDialog::field(const QString& caption) const {
  for (forms::LabeledText* f : fields_)
    if (f->caption() == caption) return f;
  return nullptr;
}

// A missing box counts as a default Decimal, and a present one is rounded to dec_ whatever its
// text holds.
Decimal SettleDialog::amountOf(const QString& caption) const {
  const forms::LabeledText* f = field(caption);
  return f ? Decimal::fromString(f->box()->text()).rounded(dec_) : Decimal();
}

SettlePayment SettleDialog::payment() const {
  SettlePayment p;
  if (kind_ == Kind::Cash) {
    p.cash = amountOf(U(kCash));
  } else {
    Decimal* to[8] = {&p.cash, &p.transfer, &p.cheque, &p.allowance, &p.prepay, &p.returns, &p.other1, &p.other2};
    for (int i = 0; i < 8; ++i) *to[i] = amountOf(U(kEight[i]));
  }
  if (const forms::LabeledText* c = field(QStringLiteral("信用卡號"))) p.cardNo = c->box()->text();
  return p;
}

// For the cash kind the amount paid is the cash alone. Both results are measured against open_,
// which was read at construction and does not follow later changes to the row.
void SettleDialog::recompute() {
  const SettlePayment p = payment();
  const Decimal paid = kind_ == Kind::Cash ? p.cash : p.total();
  if (forms::LabeledText* t = field(QStringLiteral("總計"))) t->box()->setText(SalesSettle::amountText(paid, dec_));
  if (forms::LabeledText* c = field(QStringLiteral("找零金額")))
    c->box()->setText(SalesSettle::amountText(SalesSettle::changeOf(paid, open_), changeDec_));
}

void SettleDialog::confirm() {
  recompute();
  const SettlePayment p = payment();
  QString answer = QStringLiteral("Y");
  if (kind_ == Kind::EightKinds) {
    const QString refusal = SalesSettle::eightKindsRefusal(p, open_, balance_);
    // A refusal returns before anything is handed over, so the caller's variables and the N0
    // answer stay as they were.
    if (!refusal.isEmpty()) {
      frame::msgbox(refusal);
      return;
    }
  } else {
    // Cash is capped at what is owed: with 800 open and 1000 received, the answer carries 800,
    // while nCashpay below still gets the full 1000.
    const Decimal applied = p.cash > open_ ? open_ : p.cash;
    answer += SalesSettle::amountText(applied, MoneyRules::fromSettings().amountDecimals);
  }
  if (caller_) {
    const Decimal amounts[8] = {p.cash, p.transfer, p.cheque, p.allowance, p.prepay, p.returns, p.other1, p.other2};
    // All eight are set for the cash kind too, which overwrites amounts left by an earlier
    // eight-kinds payment.
    for (int i = 0; i < 8; ++i) caller_->setProp(U(kEightVars[i]), QVariant::fromValue(amounts[i]));
    caller_->setProp(QStringLiteral("nTotpay"), QVariant::fromValue(p.total()));
    caller_->setProp(QStringLiteral("cCrdno"), p.cardNo);
  }
  setKeyValue(answer);
  release();
}

// The caller's variables are not cleared here, so only the answer tells a quit from an OK.
void SettleDialog::quit() {
  setKeyValue(QStringLiteral("N0"));
  release();
}

QString SettleDialog::run(Kind kind, forms::FormSet* caller, const Decimal& balance) {
  SettleDialog d(kind, caller, balance);
  if (!d.start()) return QStringLiteral("N0");
  d.exec();
  return d.answer();
}

// The answer is tested first because the variables may still hold an earlier payment after a quit.
std::optional<SettlePayment> settlePaymentOf(forms::FormSet* caller, const QString& answer) {
  if (!caller || !answer.startsWith(QLatin1Char('Y'))) return std::nullopt;
  SettlePayment p;
  Decimal* to[8] = {&p.cash, &p.transfer, &p.cheque, &p.allowance, &p.prepay, &p.returns, &p.other1, &p.other2};
  for (int i = 0; i < 8; ++i) *to[i] = db::toDecimal(caller->prop(U(kEightVars[i])));
  p.cardNo = caller->prop(QStringLiteral("cCrdno")).toString();
  return p;
}

// getmoney ignores the request's value; getmoney2 takes it as the prepaid balance.
void registerGetMoneyDialogs() {
  forms::registerPicker(QStringLiteral("getmoney"), [](const forms::PickRequest& r) {
    return QVariant(SettleDialog::run(SettleDialog::Kind::Cash, r.caller, {}));
  });
  forms::registerPicker(QStringLiteral("getmoney2"), [](const forms::PickRequest& r) {
    return QVariant(SettleDialog::run(SettleDialog::Kind::EightKinds, r.caller, db::toDecimal(r.value)));
  });
}

}  // namespace sp::sales
