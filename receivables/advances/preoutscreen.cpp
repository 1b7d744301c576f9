/*
 * Runs the entry screen for advance receipts, holding the current preout row in a cursor that the
 * boxes are bound to. As a box is left, its text is flushed to that row and the matching check,
 * rate, total or names follow. Saving and deleting are handed to AdvanceReceipts, which writes
 * through cursors of its own, so the screen queries again afterwards and finds its place by number
 * or position. The condition flag decides which steps may act. Two members, leaving_ and
 * chequeAccepted_, keep the leaving checks from running inside themselves or asking twice.
 */
#include "receivables/advances/preoutscreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/advances/preoutprint.h"
#include "receivables/advances/preoutsearch.h"

namespace sp::receivables {

using namespace sp::forms;
using frame::Figure;
namespace st = frame::setting;

namespace {

const QString kRec = QStringLiteral("preout");
using sp::text::U;
QString field(const char* name) { return kRec + QLatin1Char('.') + QLatin1String(name); }

// One stored row of a table by its code, or nothing.
std::unique_ptr<db::Cursor> rowOf(db::Database& d, const char* table, const char* key, const QString& value) {
  // Null stands for a blank code, an undefined table, a failed open and no match alike, so callers
  // test the pointer and show nothing.
  if (db::keyText(value, 20).isEmpty() || !d.tableDef(QLatin1String(table))) return nullptr;
  auto c = db::Cursor::openByKey(d, QLatin1String(table), QLatin1String(key), db::keyText(value, 20), nullptr);
  if (!c || !c->first()) return nullptr;
  return c;
}

}  // namespace

PreoutScreen::PreoutScreen(QWidget* parent)
    : RecordScreen(QString::fromLatin1(kName), QStringLiteral("預收款管理系統"), parent) {}

db::Cursor* PreoutScreen::rec() const { return cursor(kRec); }

bool PreoutScreen::setup() {
  db::Cursor* r = header(kRec, QStringLiteral("cashino"));
  if (!r) return false;
  r->setOrder({QStringLiteral("cashino")});
  r->first();
  for (const char* t : {"currency", "account"}) {
    db::Cursor* c = openCursor(QLatin1String(t), db::Buffering::Row);
    if (!c) return false;
    // The first letter tells the two tables apart; a name not starting with c is ordered by accno.
    c->setOrder({QLatin1String(t[0] == 'c' ? "curtype" : "accno")});
  }
  select(kRec);
  return true;
}

namespace {

Field recText(const char* name, const char* caption, const char* fld, int width = 0) {
  return Field::text(QLatin1String(name), U(caption), fld ? field(fld) : QString(), width);
}

// Without a field name the box is bound to nothing, as for the looked-up names that showLookups
// fills.
Field recShown(const char* name, const char* caption, const char* fld = nullptr, int width = 0) {
  return recText(name, caption, fld, width).shownOnly();
}

Field recKey(const char* name, const char* caption, const char* fld, const KeyLookup& lk) {
  return Field::key(QLatin1String(name), U(caption), field(fld), lk);
}

// The pickers beside the boxes fill the open record.
SideButton tipButton(const char* name, const char* caption, const char* tip, std::function<void()> clicked) {
  return SideButton{QLatin1String(name), U(caption), U(tip), U(tip), std::move(clicked)}.actingIn(ActsIn::Input);
}

}  // namespace

void PreoutScreen::build() {
  // Made ahead of the sections because headFields places this very control in its row.
  currency_ = new ComboBox(field("curtype"), this);
  currency_->setObjectName(QStringLiteral("combo1"));
  currency_->setEditable(true);
  currency_->setList(QStringLiteral("currency"), QStringLiteral("curtype"), QStringLiteral("exrate"));
  currency_->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), 14) + 24);
  FormLayout form;
  form.sections = {headFields(), chequeFields(),
                   Section{QStringLiteral("備註"),
                           {{Field::remark(QStringLiteral("edit1"), QString(), field("rem"), 4)
                                 .named(QStringLiteral("備註"))
                                 .wide(90)
                                 .into(&remark_)}}}};
  // Fills in the box pointers given with into, so the wiring below has to come after it.
  FormBuilder(this).build(form);
  number_->setMainKey(true);  // given at save, never typed
  setKeyInput(date_);
  wireLeaving();
  connect(customer_, &QLineEdit::editingFinished, this, [this] { customerLeft(); });
  connect(currency_, &QComboBox::activated, this, [this] { currencyLeft(); });
  for (TextBox* t : {cash_, cheques_}) connect(t, &QLineEdit::editingFinished, this, [this] { amountsLeft(); });
  connect(order_, &QLineEdit::editingFinished, this, [this] { showLookups(); });
  connect(account_, &QComboBox::activated, this, [this] { showLookups(); });
  bar()->printOperation = [this] { print(); };
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->setHandler(RecordBar::Delete, [this] { remove(); });
  bar()->seekOperation = [this] { search(); };
  navigator()->browseAction = [this] { browse(); };
  // The looked-up names are not bound to the record, so they are fetched again whenever the form
  // refreshes.
  connect(this, &FormSet::refreshed, this, [this] { showLookups(); });
  declareSearchVariables(this);
}

// A calendar button "萬年曆" beside a date box, working only while the record takes input.
SideButton PreoutScreen::calendarFor(const char* name, TextBox* const* box) {
  // Takes the address of the member, not the box: the button is described before the builder has
  // made the box, so the pointer is read at the click.
  return SideButton{QLatin1String(name), QStringLiteral("..."), QStringLiteral("萬年曆"), QStringLiteral("萬年曆"),
                    [this, box] {
                      pickCalendar(*box, QStringLiteral("zqcalendar"));
                      refresh();
                    }}
      .actingIn(ActsIn::Input);
}

// Date and number, customer, currency, the amounts, the order and the sales document.
Section PreoutScreen::headFields() {
  Section head;
  // The exchange rate box is shown only when the currencies setting is PerDocument.
  head.rows = {
      {recText("getkey1", "收款日期", "datadate").into(&date_).button(calendarFor("cmdcal1", &date_)),
       recShown("getkey2", "收款單號", "cashino").into(&number_)},
      {recKey("getkey3", "客戶代號", "ctmno", KeyLookup::of("seekctm", "ctm", "ctmn", "ctmno"))
           .into(&customer_)
           .button(
               tipButton("cmdctm", "查詢客戶資料", "查詢客戶資料", [this] { findCustomer(); }).into(&findCustomer_)),
       recShown("stext1", "客戶名稱", nullptr, 30).into(&customerName_),
       recShown("stext2", "聯絡人", nullptr, 20).into(&contact_)},
      {Field::control(currency_, QStringLiteral("幣別")),
       Field::number(QStringLiteral("getkey4"), QStringLiteral("匯率NT$"), field("exrate"),
                     QStringLiteral("99999.9999"))
           .shownWhen(st::currencies() == st::Currencies::PerDocument)
           .into(&rate_)},
      {recText("getkey5", "預收現金", "cashpay").as(Figure::Amount).into(&cash_),
       recText("getkey6", "預收期票", "chkpay").as(Figure::Amount).into(&cheques_),
       recShown("getkey7", "合計預收", "preamt").as(Figure::Amount).into(&total_)},
      {recKey("getkey8", "訂單單號", "salcno", KeyLookup::of("seeksalc", "salc", "salcn", "salcno"))
           .into(&order_)
           .button(tipButton("cmdsalc", "...", "按此鈕可查詢訂單資料", [this] { findOrder(); }))
           .button(tipButton("cmdsitem", "帶", "按此鈕可帶訂單資料",
                             [this] {
                               if (inputOpen(condFlag())) orderLinesToRemark();
                             })),
       recShown("stext3", "客戶訂單", nullptr, 20).into(&customerOrder_)},
      {recShown("getkey9", "銷貨單號", "otradeno"),
       recKey("getkey10", "公司代號", "titleno", KeyLookup::of("seekcompany", "company", "companyn", "titleno"))},
  };
  return head;
}

// 票據資料: the cheque of the receipt.
Section PreoutScreen::chequeFields() {
  // The bank name box is bound to no field; showLookups writes it from the chosen account.
  Section cheque{QStringLiteral("票據資料"),
                 {{recText("getkey11", "支票號碼", "checkno").into(&checkno_),
                   recText("getkey12", "票面金額", "amount").as(Figure::Amount).into(&face_)},
                  {recText("getkey13", "兌現日期", "cashdate")
                       .todayWhenEmpty()
                       .into(&cashdate_)
                       .button(calendarFor("cmdcal2", &cashdate_)),
                   Field::check(QStringLiteral("chkbox1"), QStringLiteral("外地"), field("outplace"))},
                  {recText("getkey14", "付款銀行", "paybank"),
                   Field::combo(QStringLiteral("combo2"), QStringLiteral("託收銀行"), field("accno"),
                                QStringLiteral("account"), QStringLiteral("accno"), 10)
                       .into(&account_)
                       .with(Field::box(QStringLiteral("stext4"), QStringLiteral("託收銀行名稱"), QString(), 20)
                                 .shownOnly()
                                 .into(&accountName_))}}};
  cheque.name = QStringLiteral("chequebox");
  return cheque;
}

// The checks that run as a box is left, and the face amount an empty one takes.
void PreoutScreen::wireLeaving() {
  // The date check belongs to a new receipt, whose number depends on it; when it fails, focus goes
  // back to the date.
  connect(date_, &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (condFlag() == EditState::Add && leaves(why) && !runLeaving([this] { return dateLeft(); }))
      QMetaObject::invokeMethod(date_, "setFocus", Qt::QueuedConnection);  // once it has been left
  });
  connect(currency_, &ComboBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why))
      runLeaving([this] {
        currencyLeft();
        return true;
      });
  });
  // Declining a cheque question returns the user to the number box, so the number is changed or
  // asked about again.
  connect(checkno_, &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why) && !runLeaving([this] { return chequeLeft(); }))
      QMetaObject::invokeMethod(checkno_, "setFocus", Qt::QueuedConnection);  // once it has been left
  });
  // Entering an empty face amount takes the cheque part of the receipt.
  connect(face_, &TextBox::entered, this, [this] {
    // A face amount already entered is kept. With a cheque part of 5000 and a face amount of 0,
    // entering the box puts 5000 there.
    db::Cursor* r = rec();
    if (!inputOpen(condFlag()) || !r || r->eof() || !r->num(QStringLiteral("amount")).isZero()) return;
    // The cheque part may still be just text in its box; flushing first makes sure the copy uses
    // it.
    flush();
    r->setValue(QStringLiteral("amount"), r->num(QStringLiteral("chkpay")));
    face_->refreshFromData();
  });
  connect(account_, &ComboBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why))
      runLeaving([this] {
        account_->flushToData();
        showLookups();
        return true;
      });
  });
}

void PreoutScreen::findCustomer() {
  if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("ctmsfmt"))) return;
  const auto a = openPicker(QStringLiteral("ctmsfmt"), {this, customer_->text(), 5, 20, {}});
  // A no-show or empty answer leaves the customer as it was.
  if (a && !isNoShow(*a) && !a->toString().trimmed().isEmpty()) {
    customer_->setValue(db::keyText(a->toString()));
    // Runs the steps that leaving the box would run, as nothing was typed.
    customer_->flushToData();
    customerLeft();
  }
  customer_->setFocus();
}

void PreoutScreen::findOrder() {
  if (!inputOpen(condFlag())) return;
  const QString answer = searchOrder(this);
  if (!answer.startsWith(QLatin1String(kNoShow))) {
    order_->setValue(db::keyText(answer));
    order_->flushToData();
    showLookups();
  }
  order_->setFocus();
}

void PreoutScreen::created() {
  // Without the customer search there is nothing to press.
  findCustomer_->setVisible(hasPicker(QStringLiteral("ctmsfmt")));
  showLookups();
}

QString PreoutScreen::customerName() const { return customerName_->text(); }
QString PreoutScreen::contact() const { return contact_->text(); }
QString PreoutScreen::accountName() const { return accountName_->text(); }
QString PreoutScreen::customerOrder() const { return customerOrder_->text(); }

// Rebuilds the names from the codes; without a current row, or for a code not on file, the name
// becomes blank.
void PreoutScreen::showLookups() {
  db::Cursor* r = rec();
  const bool on = r && !r->eof();
  auto c = on ? rowOf(database(), "ctm", "ctmno", r->text(QStringLiteral("ctmno"))) : nullptr;
  customerName_->setText(c ? c->text(QStringLiteral("ctmname")) : QString());
  contact_->setText(c ? c->text(QStringLiteral("attention")) : QString());
  auto o = on ? rowOf(database(), "salc", "salcno", r->text(QStringLiteral("salcno"))) : nullptr;
  customerOrder_->setText(o ? o->text(QStringLiteral("ctmpo")) : QString());
  // While input is open the account comes from the box, whose text may be ahead of the record;
  // otherwise from the record itself.
  const QString acc =
      on ? (inputOpen(condFlag()) ? account_->currentText() : r->text(QStringLiteral("accno"))) : QString();
  auto a = rowOf(database(), "account", "accno", acc);
  accountName_->setText(a ? QStringLiteral("/") + a->text(QStringLiteral("accname")) : QString());
}

// True lets the user go on. An empty date shows its message and gives false once the user answers
// OK, which sends focus back; outside adding there is nothing to check.
bool PreoutScreen::dateLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || condFlag() != EditState::Add) return true;
  date_->flushToData();
  const QDate d = r->date(QStringLiteral("datadate"));
  if (!d.isValid()) return frame::msgbox(U(kMsgAdvanceDateEmpty)) != frame::kMsgOk;
  // Only shown: the number is taken at save.
  const frame::CounterResult p = peekAdvanceNumber(database(), d);
  // A failed peek blanks the number instead of leaving one that belongs to another date.
  r->setValue(QStringLiteral("cashino"), p.ok() ? p.number : QString());
  number_->refreshFromData();
  return true;
}

void PreoutScreen::customerLeft() {
  if (!inputOpen(condFlag())) return;
  customer_->flushToData();
  showLookups();
}

void PreoutScreen::currencyLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
  currency_->flushToData();
  auto c = rowOf(database(), "currency", "curtype", r->text(QStringLiteral("curtype")));
  if (!c) return;
  // A rate of 0 takes the currency's, say 31.5; a rate of 32 already in the record stays 32,
  // whichever currency is chosen.
  r->setValue(QStringLiteral("exrate"), keptRate(r->num(QStringLiteral("exrate")), c->num(QStringLiteral("exrate"))));
  rate_->refreshFromData();
}

void PreoutScreen::amountsLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
  cash_->flushToData();
  cheques_->flushToData();
  // Cash 300 and cheques 700 show 1000. This total is for the screen; the save works out the
  // stored one again from the two parts.
  r->setValue(QStringLiteral("preamt"), r->num(QStringLiteral("cashpay")) + r->num(QStringLiteral("chkpay")));
  total_->refreshFromData();
}

// A message box shown by a check takes the focus too; leaving_ keeps that from starting a further
// check.
bool PreoutScreen::leaves(Qt::FocusReason why) const {
  return inputOpen(condFlag()) && userFocusChange(why) && !leaving_;
}

bool PreoutScreen::runLeaving(const std::function<bool()>& step) {
  // Puts leaving_ back to its former value on every way out, including an early return from the
  // step.
  const QScopedValueRollback<bool> once(leaving_, true);
  return step();
}

// True when the number may stand: blank, already accepted, not registered, or every question
// answered Yes. A registered cheque then fills in the cheque boxes from the register.
bool PreoutScreen::chequeLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return true;
  checkno_->flushToData();
  const QString no = db::keyText(r->text(QStringLiteral("checkno")));
  // Once accepted, a number is not asked about again until it changes or a new input begins.
  if (no.isEmpty() || no == chequeAccepted_) return true;
  // The questions compare the customer, so a code still in its box must be in the record first.
  customer_->flushToData();
  const std::optional<ChequeOnFile> found = findCheque(database(), no);
  for (const QString& q : chequeQuestions(found, r->text(QStringLiteral("ctmno"))))
    if (frame::msgbox(q) != frame::kMsgYes) return false;
  chequeAccepted_ = no;
  if (!found) return true;
  r->setValue(QStringLiteral("amount"), found->amount);
  r->setValue(QStringLiteral("cashdate"), QVariant(found->cashdate));
  r->setValue(QStringLiteral("outplace"), QVariant(found->outplace));
  r->setValue(QStringLiteral("paybank"), found->paybank);
  r->setValue(QStringLiteral("accno"), found->accno);
  refresh();
  return true;
}

// Replaces the whole remark with one line for each order line: code, name and quantity. Goods A01
// named Bolt with quantity 12 and 0 decimals give A01,Bolt,12 and a carriage return. Goods not on
// file leave the name empty, and a blank order number empties the remark.
void PreoutScreen::orderLinesToRemark() {
  db::Cursor* r = rec();
  if (!r || r->eof()) return;
  flush();
  const QString order = db::keyText(r->text(QStringLiteral("salcno")));
  QString rem;
  if (!order.isEmpty()) {
    auto lines = db::Cursor::openByKey(database(), QStringLiteral("sitem"), QStringLiteral("salcno"), order, nullptr);
    const int qd = st::stored(st::qtydec).trimmed().toInt();
    for (bool more = lines && lines->first(); more; more = lines->next()) {
      const QString goodno = db::keyText(lines->text(QStringLiteral("goodno")), 20);
      auto g = rowOf(database(), "goods", "goodno", goodno);
      rem += goodno + QLatin1Char(',') + (g ? g->text(QStringLiteral("goodname")).trimmed() : QString()) +
             QLatin1Char(',') + lines->num(QStringLiteral("tradeqty")).rounded(qd).toString(qd).trimmed() + QChar(13);
    }
  }
  r->setValue(QStringLiteral("rem"), rem);
  remark_->refreshFromData();
}

// Needs a current row, which save checks beforehand. Reads from the record and not from the boxes,
// so a flush has to come first.
AdvanceRecord PreoutScreen::record() const {
  db::Cursor* r = rec();
  AdvanceRecord a;
  a.cashino = r->text(QStringLiteral("cashino"));
  a.datadate = r->date(QStringLiteral("datadate"));
  a.ctmno = r->text(QStringLiteral("ctmno"));
  a.curtype = r->text(QStringLiteral("curtype"));
  a.exrate = r->num(QStringLiteral("exrate"));
  a.cashpay = r->num(QStringLiteral("cashpay"));
  a.chkpay = r->num(QStringLiteral("chkpay"));
  a.salcno = r->text(QStringLiteral("salcno"));
  a.otradeno = r->text(QStringLiteral("otradeno"));
  a.titleno = r->text(QStringLiteral("titleno"));
  a.checkno = r->text(QStringLiteral("checkno"));
  a.amount = r->num(QStringLiteral("amount"));
  a.cashdate = r->date(QStringLiteral("cashdate"));
  a.outplace = r->flag(QStringLiteral("outplace"));
  a.paybank = r->text(QStringLiteral("paybank"));
  a.accno = r->text(QStringLiteral("accno"));
  a.rem = r->text(QStringLiteral("rem"));
  return a;
}

void PreoutScreen::onNew() {
  bar()->doNew();
  // The bar may not have started a new record; the rest would then overwrite the date of the one
  // shown.
  if (condFlag() != EditState::Add) return;
  chequeAccepted_.clear();
  db::Cursor* r = rec();
  r->setValue(QStringLiteral("datadate"), QVariant(frame::globals().xtoday));
  // Shows the preview number for the working date, as leaving the date box would.
  dateLeft();
  refresh();
  date_->setFocus();
}

void PreoutScreen::onEdit() {
  db::Cursor* r = rec();
  if (!r || r->eof()) return;
  // The date in the record is tested before editing begins; the save later tests the date typed by
  // then.
  const QString refusal = closingRefusal(r->date(QStringLiteral("datadate")), ClosingAction::Edit);
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  bar()->doEdit();
  chequeAccepted_.clear();  // the receipt's own cheque is asked about again
}

void PreoutScreen::toBrowse() {
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  bar()->onoffcmd({QStringLiteral("ALL")});
  bar()->onoffpor({QStringLiteral("ALL")});
}

// Queries again first, as the save and delete write through other cursors. An empty or unknown
// number falls back to the last row or the first, as the caller chooses.
void PreoutScreen::goTo(const QString& cashino, bool lastWhenMissing) {
  db::Cursor* r = rec();
  if (!r) return;
  r->requery();
  const QString want = db::keyText(cashino);
  if (want.isEmpty() || !r->locate([&](const db::Cursor& c) { return c.text(QStringLiteral("cashino")) == want; })) {
    if (lastWhenMissing) r->last();
    else r->first();
  }
  select(kRec);
  refresh();
}

void PreoutScreen::save() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
  // A field that fails its check stops the save with the input still open.
  if (!checkPendingFields()) return;
  flush();
  amountsLeft();
  const bool adding = condFlag() == EditState::Add;
  const AdvanceResult res = AdvanceReceipts(database(), AdvanceReceipts::settingsDecimals()).save(record(), adding);
  if (res.outcome == AdvanceResult::Outcome::Refused) {
    // Nothing was taken or written: the typing stays.
    frame::msgbox(res.message);
    return;
  }
  // The receipt is already stored through another cursor, or not at all; the screen's own edits
  // must go before the rows are queried again.
  r->revert();
  if (!res.ok()) {
    if (!res.error.isEmpty()) qWarning("save preout: %s", qPrintable(res.error));
    frame::msgbox(res.message);
    goTo({}, true);
    toBrowse();
    return;
  }
  goTo(res.cashino, true);
  if (adding && frame::msgbox(U(kMsgAdvanceSavedGoOn)) == frame::kMsgYes) {
    // Leaves the Add state first: onNew takes that state as the sign that a new record was
    // started, and a leftover one would mislead it.
    toBrowse();
    onNew();
    return;
  }
  toBrowse();
  refresh();
}

void PreoutScreen::remove() {
  db::Cursor* r = rec();
  if (!r || r->eof() || condFlag() != EditState::Browse || !allows(RightDelete)) return;
  // AdvanceReceipts checks this again; testing here spares the user a confirmation that would lead
  // to a refusal.
  const QString refusal = closingRefusal(r->date(QStringLiteral("datadate")), ClosingAction::Delete);
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  if (frame::msgbox(U(kMsgAdvanceConfirmDelete)) != frame::kMsgYes) return;
  const QString number = r->text(QStringLiteral("cashino"));
  // Remembered because the number is gone after the delete, so goTo could not find the place.
  const int pos = r->position();
  const AdvanceResult res = AdvanceReceipts(database(), AdvanceReceipts::settingsDecimals()).remove(number);
  r->requery();
  if (!res.ok()) {
    if (!res.error.isEmpty()) qWarning("delete preout: %s", qPrintable(res.error));
    frame::msgbox(res.message);
    r->last();
    toBrowse();
  } else if (pos >= r->count()) {
    // The deleted row was at the end: with position 4 and 4 rows left, the last row is shown.
    // Position 2 would instead show the row now standing in its place.
    r->last();
    toBrowse();
    // Has to follow toBrowse, which makes the same call with ALL and would override this.
    bar()->onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
  } else {
    r->go(pos);
    toBrowse();
  }
  select(kRec);
  refresh();
}

void PreoutScreen::search() {
  const QString chosen = searchReceipt(this);
  if (chosen.startsWith(QLatin1String(kNoShow))) return;
  goTo(chosen, true);
}

void PreoutScreen::print() {
  db::Cursor* r = rec();
  const QString number = r && !r->eof() ? r->text(QStringLiteral("cashino")) : QString();
  // Opens the window registered by registerPreoutPrint; the text must match its name.
  openPicker(QStringLiteral("ppreout"), {this, number, 5, 20, {}});
  goTo(number, true);
}

void PreoutScreen::browse() {
  const QString chosen = browseReceipts(this);
  goTo(chosen, false);
}

void PreoutScreen::openWith(const QVariantList& params) {
  // Starts a new receipt first, since the values go into its row; if adding did not begin, nothing
  // is filled in.
  onNew();
  db::Cursor* r = rec();
  if (condFlag() != EditState::Add || !r) return;
  // The order is customer, sales document, currency, rate. A list that is too short gives empty
  // values.
  r->setValue(QStringLiteral("ctmno"), db::keyText(params.value(0).toString()));
  r->setValue(QStringLiteral("otradeno"), db::keyText(params.value(1).toString()));
  r->setValue(QStringLiteral("curtype"), db::keyText(params.value(2).toString(), 3));
  const QVariant rate = params.value(3);
  // The rate may come as a Decimal or as text; any other form is read through its text.
  r->setValue(QStringLiteral("exrate"), rate.canConvert<Decimal>() && rate.userType() == qMetaTypeId<Decimal>()
                                            ? rate.value<Decimal>()
                                            : Decimal::fromString(rate.toString()));
  refresh();
}

void registerPreoutScreens() {
  frame::ScreenRegistry::instance().registerScreen(kRec, [](const frame::ScreenArgs& args) -> QWidget* {
    const QVariantList params = frame::ScreenRegistry::instance().openingParams();
    auto* s = new PreoutScreen;
    const bool ok = args && args->entry != 0 ? s->start(args->pad, args->entry) : s->start();
    // A screen that cannot start is deleted here and null returned; otherwise the caller receives
    // it. Opening values are applied after start, as they go into the record that start has
    // opened.
    if (!ok) {
      delete s;
      return nullptr;
    }
    if (!params.isEmpty()) s->openWith(params);
    return s;
  });
  registerPreoutSearches();
  registerPreoutPrint();
}

}  // namespace sp::receivables
