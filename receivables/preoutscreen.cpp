/*
 * Shows and edits advance receipts one at a time, with the cursor on preout as the state shared by
 * the bound boxes. setup opens the tables, build makes the fields and wires them, and the handlers
 * for leaving a field flush typing into the cursor before deriving other values from it. Saving
 * and deleting go through AdvanceReceipts instead of the cursor, so the cursor is reread
 * afterwards and placed again. Each refreshed signal runs showLookups, which keeps the names
 * beside the codes in step with the record. leaving_ and chequeAccepted_ keep questions from being
 * repeated.
 */
#include "receivables/preoutscreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>

#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/format.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "receivables/preoutprint.h"
#include "receivables/preoutsearch.h"
#include "platform/text/literals.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

// Serves as cursor alias, as prefix of the bound fields and as the name the screen is registered
// under, so changing it changes all three.
const QString kRec = QStringLiteral("preout");
using sp::text::U;
// Gives the qualified name a box binds to: field("ctmno") is preout.ctmno.
QString field(const char* name) { return kRec + QLatin1Char('.') + QLatin1String(name); }
// Cuts a code to its width in Big5 and drops the blanks at the right, so that comparisons such as
// the one in chequeLeft do not depend on padding.
QString code(const QString& s, int width = 10) { return text::rtrim(text::big5Left(s, width)); }

// One stored row of a table by its code, or nothing.
std::unique_ptr<db::Cursor> rowOf(db::Database& d, const char* table, const char* key, const QString& value) {
  // An empty code never reaches the database, and an undefined table counts as no row, so callers
  // need only test for null. The cursor returned stands on the row found and belongs to the
  // caller.
  if (code(value, 20).isEmpty() || !d.tableDef(QLatin1String(table))) return nullptr;
  auto c = db::Cursor::openByKey(d, QLatin1String(table), QLatin1String(key), code(value, 20), nullptr);
  if (!c || !c->first()) return nullptr;
  return c;
}

// A calendar button "萬年曆" beside a date box, working only while the record takes input.
QWidget* withCalendar(FormSet* f, LabeledText* date, const char* name) {
  auto* cell = new QWidget(f);
  auto* lay = new QHBoxLayout(cell);
  lay->setContentsMargins(0, 0, 0, 0);
  date->setParent(cell);
  auto* cal = new CommandButton(QStringLiteral("..."), cell);
  cal->setObjectName(QLatin1String(name));
  cal->setAccessibleName(QStringLiteral("萬年曆"));
  cal->setToolTip(QStringLiteral("萬年曆"));
  cal->setMaximumWidth(30);
  QObject::connect(cal, &QPushButton::clicked, f, [f, date] {
    if (!inputOpen(f->condFlag())) return;
    pickCalendar(date->box(), QStringLiteral("zqcalendar"));
    f->refresh();
  });
  lay->addWidget(date);
  lay->addWidget(cal);
  lay->addStretch(1);
  return cell;
}

}  // namespace

PreoutScreen::PreoutScreen(QWidget* parent)
    : RecordScreen(QString::fromLatin1(kName), QStringLiteral("預收款管理系統"), parent) {}

db::Cursor* PreoutScreen::rec() const { return cursor(kRec); }

// Returns false as soon as a table cannot be opened. The receipts are selected last, after the
// lookup tables, so that they are the current table when the screen starts.
bool PreoutScreen::setup() {
  db::Cursor* r = header(kRec, QStringLiteral("cashino"));
  if (!r) return false;
  r->setOrder({QStringLiteral("cashino")});
  r->first();
  for (const char* t : {"currency", "account"}) {
    db::Cursor* c = openCursor(QLatin1String(t), db::Buffering::Row);
    if (!c) return false;
    // The first letter tells the two tables apart: currency is ordered by curtype, account by
    // accno. A third table in the list would need a case of its own.
    c->setOrder({QLatin1String(t[0] == 'c' ? "curtype" : "accno")});
  }
  select(kRec);
  return true;
}

void PreoutScreen::build() {
  // Without a field name the box stays unbound and shows only what code puts into it.
  auto labeled = [&](const char* name, const QString& caption, const char* fld) {
    auto* t = new LabeledText(caption, fld ? field(fld) : QString(), this);
    t->setObjectName(QLatin1String(name));
    t->box()->setAccessibleName(caption);
    return t;
  };
  // A closed box for values the user may read but not type. showLookups fills these, except
  // getkey9, which is bound to its own field further down.
  auto shown = [&](const char* name, const QString& caption) {
    LabeledText* t = labeled(name, caption, nullptr);
    t->box()->setAlwaysClosed(true);
    return t;
  };
  auto key = [&](const char* name, const QString& caption, const char* fld, const KeyLookup& lk) {
    auto* k = new KeyField(caption, field(fld), this);
    k->setObjectName(QLatin1String(name));
    k->lookup() = lk;
    k->box()->setAccessibleName(caption);
    return k;
  };
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new CommandButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    return b;
  };
  auto row = [&](std::initializer_list<QWidget*> ws) {
    auto* cell = new QWidget(this);
    auto* lay = new QHBoxLayout(cell);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : ws) {
      w->setParent(cell);
      lay->addWidget(w);
    }
    lay->addStretch(1);
    return cell;
  };

  LabeledText* date = labeled("getkey1", QStringLiteral("收款日期"), "datadate");
  date_ = date->box();
  // Only a new receipt gets its number from the date, so dateLeft runs in the Add state alone. A
  // false result means the user is to stay, and the focus is brought back.
  connect(date_, &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (condFlag() == EditState::Add && leaves(why) && !runLeaving([this] { return dateLeft(); }))
      QMetaObject::invokeMethod(date_, "setFocus", Qt::QueuedConnection);  // once it has been left
  });
  addField(withCalendar(this, date, "cmdcal1"), 0, 0);
  LabeledText* number = labeled("getkey2", QStringLiteral("收款單號"), "cashino");
  number_ = number->box();
  number_->setAlwaysClosed(true);  // given at save, never typed
  number_->setMainKey(true);
  addField(number, 0, 1);
  setKeyInput(date_);

  KeyField* customer = key("getkey3", QStringLiteral("客戶代號"), "ctmno", KeyLookup::of("seekctm", "ctm", "ctmn", "ctmno"));
  customer_ = customer->box();
  CommandButton* findCustomer = button("cmdctm", QStringLiteral("查詢客戶資料"));
  findCustomer_ = findCustomer;
  addField(row({customer, findCustomer}), 1, 0);
  connect(customer_, &QLineEdit::editingFinished, this, [this] { customerLeft(); });
  connect(findCustomer, &QPushButton::clicked, this, [this] {
    if (!inputOpen(condFlag()) || !hasPicker(QStringLiteral("ctmsfmt"))) return;
    const auto a = openPicker(QStringLiteral("ctmsfmt"), {this, customer_->text(), 5, 20, {}});
    if (a && !isNoShow(*a) && !a->toString().trimmed().isEmpty()) {
      // Setting the value from code does not emit editingFinished, so the value is flushed and
      // customerLeft is called by hand to bring the name and contact up to date.
      customer_->setValue(code(a->toString()));
      customer_->flushToData();
      customerLeft();
    }
    customer_->setFocus();
  });
  LabeledText* name = shown("stext1", QStringLiteral("客戶名稱"));
  customerName_ = name->box();
  LabeledText* contact = shown("stext2", QStringLiteral("聯絡人"));
  contact_ = contact->box();
  addField(row({name, contact}), 1, 1);

  auto* curCaption = new Label(QStringLiteral("幣別"), this);
  currency_ = new ComboBox(field("curtype"), this);
  currency_->setObjectName(QStringLiteral("combo1"));
  currency_->setAccessibleName(QStringLiteral("幣別"));
  currency_->setEditable(true);
  currency_->setList(QStringLiteral("currency"), QStringLiteral("curtype"), QStringLiteral("exrate"));
  // Leaving the box covers a typed currency and activated covers one picked from the list, so the
  // rate follows at once in both cases.
  connect(currency_, &ComboBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why)) runLeaving([this] { currencyLeft(); return true; });
  });
  connect(currency_, &QComboBox::activated, this, [this] { currencyLeft(); });
  LabeledText* rate = labeled("getkey4", QStringLiteral("匯率NT$"), "exrate");
  rate_ = rate->box();
  rate_->setNumberPicture(QStringLiteral("99999.9999"));
  // The rate can be seen only when the settings give each document its own currency. The field
  // stays bound while hidden, so the record keeps its rate.
  rate->setVisible(st::currencies() == st::Currencies::PerDocument);
  addField(row({curCaption, currency_, rate}), 2, 0);

  LabeledText* cash = labeled("getkey5", QStringLiteral("預收現金"), "cashpay");
  cash_ = cash->box();
  LabeledText* cheques = labeled("getkey6", QStringLiteral("預收期票"), "chkpay");
  cheques_ = cheques->box();
  LabeledText* total = labeled("getkey7", QStringLiteral("合計預收"), "preamt");
  total_ = total->box();
  total_->setAlwaysClosed(true);
  addField(row({cash, cheques, total}), 3, 0, 1, 2);
  // The total is closed to typing and follows from these two boxes, so both lead to the same sum.
  for (TextBox* b : {cash_, cheques_}) connect(b, &QLineEdit::editingFinished, this, [this] { amountsLeft(); });

  KeyField* order = key("getkey8", QStringLiteral("訂單單號"), "salcno", KeyLookup::of("seeksalc", "salc", "salcn", "salcno"));
  order_ = order->box();
  connect(order_, &QLineEdit::editingFinished, this, [this] { showLookups(); });
  CommandButton* findOrder = button("cmdsalc", QStringLiteral("按此鈕可查詢訂單資料"));
  findOrder->setText(QStringLiteral("..."));
  CommandButton* orderLines = button("cmdsitem", QStringLiteral("按此鈕可帶訂單資料"));
  orderLines->setText(QStringLiteral("帶"));
  connect(findOrder, &QPushButton::clicked, this, [this] {
    if (!inputOpen(condFlag())) return;
    const QString answer = searchOrder(this);
    if (!answer.startsWith(QLatin1String(kNoShow))) {
      // Flushed at once, since showLookups reads the order number from the record and not from the
      // box.
      order_->setValue(code(answer));
      order_->flushToData();
      showLookups();
    }
    order_->setFocus();
  });
  connect(orderLines, &QPushButton::clicked, this, [this] {
    if (inputOpen(condFlag())) orderLinesToRemark();
  });
  LabeledText* ctmpo = shown("stext3", QStringLiteral("客戶訂單"));
  customerOrder_ = ctmpo->box();
  addField(row({order, findOrder, orderLines, ctmpo}), 4, 0, 1, 2);

  LabeledText* source = shown("getkey9", QStringLiteral("銷貨單號"));
  // Bound after it is made, so the stored number shows although the box is closed; openWith is
  // what puts a value into it.
  source->box()->bind(field("otradeno"));
  KeyField* company =
      key("getkey10", QStringLiteral("公司代號"), "titleno", KeyLookup::of("seekcompany", "company", "companyn", "titleno"));
  addField(row({source, company}), 5, 0, 1, 2);

  auto* cheque = new QGroupBox(QStringLiteral("票據資料"), this);
  cheque->setObjectName(QStringLiteral("chequebox"));
  auto* cl = new QGridLayout(cheque);
  LabeledText* checkno = labeled("getkey11", QStringLiteral("支票號碼"), "checkno");
  checkno_ = checkno->box();
  connect(checkno_, &TextBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why) && !runLeaving([this] { return chequeLeft(); }))
      QMetaObject::invokeMethod(checkno_, "setFocus", Qt::QueuedConnection);  // once it has been left
  });
  LabeledText* face = labeled("getkey12", QStringLiteral("票面金額"), "amount");
  face_ = face->box();
  connect(face_, &TextBox::entered, this, [this] {
    // Entering an empty face amount takes the cheque part of the receipt.
    db::Cursor* r = rec();
    if (!inputOpen(condFlag()) || !r || r->eof() || !r->num(QStringLiteral("amount")).isZero()) return;
    // The cheque amount may still be only typed, so the boxes are flushed before chkpay is read
    // from the record. With 5000 in chkpay and an empty face amount, entering the box puts 5000
    // there; an amount other than zero is left alone.
    flush();
    r->setValue(QStringLiteral("amount"), r->num(QStringLiteral("chkpay")));
    face_->refreshFromData();
  });
  LabeledText* due = labeled("getkey13", QStringLiteral("兌現日期"), "cashdate");
  cashdate_ = due->box();
  // Entering an empty due date proposes the program's own current date. A valid date already there
  // is kept, so coming back to the box changes nothing.
  connect(cashdate_, &TextBox::entered, this, [this] {
    db::Cursor* r = rec();
    if (!inputOpen(condFlag()) || !r || r->eof() || r->date(QStringLiteral("cashdate")).isValid()) return;
    r->setValue(QStringLiteral("cashdate"), QVariant(frame::globals().xtoday));
    cashdate_->refreshFromData();
  });
  auto* outplace = new CheckBox(QStringLiteral("外地"), field("outplace"), this);
  outplace->setObjectName(QStringLiteral("chkbox1"));
  outplace->setAccessibleName(QStringLiteral("外地"));
  LabeledText* bank = labeled("getkey14", QStringLiteral("付款銀行"), "paybank");
  auto* accCaption = new Label(QStringLiteral("託收銀行"), this);
  account_ = new ComboBox(field("accno"), this);
  account_->setObjectName(QStringLiteral("combo2"));
  account_->setAccessibleName(QStringLiteral("託收銀行"));
  account_->setEditable(true);
  account_->setList(QStringLiteral("account"), QStringLiteral("accno"));
  connect(account_, &ComboBox::focusLeft, this, [this](Qt::FocusReason why) {
    if (leaves(why)) runLeaving([this] {
      account_->flushToData();
      showLookups();
      return true;
    });
  });
  // A pick from the list is not flushed here. showLookups takes the text of the box while input is
  // open, so the account name still matches the pick.
  connect(account_, &QComboBox::activated, this, [this] { showLookups(); });
  accountName_ = new TextBox(this);
  accountName_->setObjectName(QStringLiteral("stext4"));
  accountName_->setAccessibleName(QStringLiteral("託收銀行名稱"));
  accountName_->setAlwaysClosed(true);
  cl->addWidget(checkno, 0, 0);
  cl->addWidget(face, 0, 1);
  cl->addWidget(withCalendar(this, due, "cmdcal2"), 1, 0);
  cl->addWidget(outplace, 1, 1);
  cl->addWidget(bank, 2, 0);
  auto* accRow = new QWidget(cheque);
  auto* al = new QHBoxLayout(accRow);
  al->setContentsMargins(0, 0, 0, 0);
  al->addWidget(accCaption);
  al->addWidget(account_);
  al->addWidget(accountName_, 1);
  cl->addWidget(accRow, 2, 1);
  addField(cheque, 6, 0, 1, 2);

  auto* remCaption = new Label(QStringLiteral("備註"), this);
  remark_ = new RemarkBox(field("rem"), this);
  remark_->setObjectName(QStringLiteral("edit1"));
  remark_->setAccessibleName(QStringLiteral("備註"));
  remark_->setMaximumHeight(remark_->fontMetrics().height() * 5);
  addField(remCaption, 7, 0);
  addField(remark_, 8, 0, 1, 2);

  bar()->printOperation = [this] { print(); };
  // Save and delete are taken over from the bar because AdvanceReceipts does the writing; toBrowse
  // then sets the bar's keys, which the handlers have to do themselves.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  bar()->setHandler(RecordBar::Delete, [this] { remove(); });
  bar()->seekOperation = [this] { search(); };
  navigator()->browseAction = [this] { browse(); };
  // Every refresh of the form ends in showLookups, so code that calls refresh() need not look the
  // names up itself.
  connect(this, &FormSet::refreshed, this, [this] { showLookups(); });
  declareSearchVariables(this);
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

// Looks up the customer, the order and the account by the codes of the current record. With no
// record, an empty code or a code not on file the box is emptied, so a name from the previous
// receipt never stays behind.
void PreoutScreen::showLookups() {
  db::Cursor* r = rec();
  const bool on = r && !r->eof();
  auto c = on ? rowOf(database(), "ctm", "ctmno", r->text(QStringLiteral("ctmno"))) : nullptr;
  customerName_->setText(c ? c->text(QStringLiteral("ctmname")) : QString());
  contact_->setText(c ? c->text(QStringLiteral("attention")) : QString());
  auto o = on ? rowOf(database(), "salc", "salcno", r->text(QStringLiteral("salcno"))) : nullptr;
  customerOrder_->setText(o ? o->text(QStringLiteral("ctmpo")) : QString());
  // While input is open the box may hold an account the record does not have yet, so its text is
  // used; otherwise the stored code counts.
  const QString acc = on ? (inputOpen(condFlag()) ? account_->currentText() : r->text(QStringLiteral("accno"))) : QString();
  auto a = rowOf(database(), "account", "accno", acc);
  accountName_->setText(a ? QStringLiteral("/") + a->text(QStringLiteral("accname")) : QString());
}

// Tells whether the date may be left. Outside the Add state it does nothing, so an existing
// receipt keeps its number when its date changes. On an empty date, answering OK to the message
// keeps the user in the field and another answer lets them go.
bool PreoutScreen::dateLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || condFlag() != EditState::Add) return true;
  date_->flushToData();
  const QDate d = r->date(QStringLiteral("datadate"));
  if (!d.isValid()) return frame::msgbox(U(kMsgAdvanceDateEmpty)) != frame::kMsgOk;
  // Only shown: the number is taken at save.
  const frame::CounterResult p = peekAdvanceNumber(database(), d);
  // When no number can be foreseen the field is emptied, so a number belonging to an earlier date
  // does not stay on the screen.
  r->setValue(QStringLiteral("cashino"), p.ok() ? p.number : QString());
  number_->refreshFromData();
  return true;
}

void PreoutScreen::customerLeft() {
  if (!inputOpen(condFlag())) return;
  customer_->flushToData();
  showLookups();
}

// Takes the exchange rate over from the currency table. A currency not on file leaves the rate as
// it is.
void PreoutScreen::currencyLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
  currency_->flushToData();
  auto c = rowOf(database(), "currency", "curtype", r->text(QStringLiteral("curtype")));
  if (!c) return;
  // keptRate is given both the receipt's rate and the table's rate, so the choice between them is
  // made there and not here.
  r->setValue(QStringLiteral("exrate"), keptRate(r->num(QStringLiteral("exrate")), c->num(QStringLiteral("exrate"))));
  rate_->refreshFromData();
}

// Writes the total from the two parts: 3000 in cash and 2000 in cheques give a preamt of 5000.
// save calls it again, so the stored parts and the total agree even when no box has reported its
// end of editing.
void PreoutScreen::amountsLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
  cash_->flushToData();
  cheques_->flushToData();
  r->setValue(QStringLiteral("preamt"), r->num(QStringLiteral("cashpay")) + r->num(QStringLiteral("chkpay")));
  total_->refreshFromData();
}

// A leaving handler runs only while input is open, when the user moved the focus, and when no
// other leaving step is under way.
bool PreoutScreen::leaves(Qt::FocusReason why) const {
  return inputOpen(condFlag()) && userFocusChange(why) && !leaving_;
}

// Holds leaving_ true while the step runs. A message box inside the step takes the focus and can
// make a field report that it was left; without the flag the step would start again inside itself.
// The old value comes back on every way out.
bool PreoutScreen::runLeaving(const std::function<bool()>& step) {
  const QScopedValueRollback<bool> once(leaving_, true);
  return step();
}

// Checks a typed cheque number against the cheques on file and returns false when the user should
// stay in the field. When the cheque is found, its amount, due date, out-of-town mark, bank and
// account replace those of the receipt.
bool PreoutScreen::chequeLeft() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return true;
  checkno_->flushToData();
  const QString no = code(r->text(QStringLiteral("checkno")));
  // An accepted number is not asked about again. Once "A123" is accepted, leaving the field a
  // second time returns here, so amounts corrected since then are not overwritten by those on
  // file.
  if (no.isEmpty() || no == chequeAccepted_) return true;
  // The questions are chosen with the receipt's customer, so a customer code that is only typed
  // must reach the record first.
  customer_->flushToData();
  const std::optional<ChequeOnFile> found = findCheque(database(), no);
  // Each question needs a Yes. The first other answer ends the check before anything is copied,
  // and the number stays unaccepted, so it is asked about next time.
  for (const QString& q : chequeQuestions(found, r->text(QStringLiteral("ctmno"))))
    if (frame::msgbox(q) != frame::kMsgYes) return false;
  // Set before the test for a cheque on file, so a number that is not on file counts as accepted
  // too.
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

// Replaces the remark with one line for each line of the order, ended by a carriage return. With 0
// quantity decimals, 12 pieces of goods A1 named Pen give "A1,Pen,12". Earlier remark text is not
// kept, and an empty order number or an order without lines leaves the remark empty.
void PreoutScreen::orderLinesToRemark() {
  db::Cursor* r = rec();
  if (!r || r->eof()) return;
  flush();
  const QString order = code(r->text(QStringLiteral("salcno")));
  QString rem;
  if (!order.isEmpty()) {
    auto lines = db::Cursor::openByKey(database(), QStringLiteral("sitem"), QStringLiteral("salcno"), order, nullptr);
    const int qd = st::stored(st::qtydec).trimmed().toInt();
    for (bool more = lines && lines->first(); more; more = lines->next()) {
      const QString goodno = lines->text(QStringLiteral("goodno")).trimmed();
      auto g = rowOf(database(), "goods", "goodno", goodno);
      // Goods not on file keep their place with an empty name, as in "A1,,12", so the quantity is
      // still the third part.
      rem += goodno + QLatin1Char(',') + (g ? g->text(QStringLiteral("goodname")).trimmed() : QString()) +
             QLatin1Char(',') + lines->num(QStringLiteral("tradeqty")).rounded(qd).toString(qd).trimmed() +
             QChar(13);
    }
  }
  r->setValue(QStringLiteral("rem"), rem);
  remark_->refreshFromData();
}

// Copies the current row into a plain record for AdvanceReceipts. It reads the cursor without
// testing it, so callers must have made sure of a row and flushed the boxes first. The total is
// not among the fields copied.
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

// Starts a new receipt dated today. When the bar does not reach the Add state nothing more is
// touched. dateLeft runs after the date is set because the number shown is derived from it.
void PreoutScreen::onNew() {
  bar()->doNew();
  if (condFlag() != EditState::Add) return;
  chequeAccepted_.clear();
  db::Cursor* r = rec();
  r->setValue(QStringLiteral("datadate"), QVariant(frame::globals().xtoday));
  dateLeft();
  refresh();
  date_->setFocus();
}

// Asks closingRefusal about the receipt's date before the bar opens the record, so a refused
// receipt never enters the edit state.
void PreoutScreen::onEdit() {
  db::Cursor* r = rec();
  if (!r || r->eof()) return;
  const QString refusal = closingRefusal(r->date(QStringLiteral("datadate")), ClosingAction::Edit);
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  bar()->doEdit();
  chequeAccepted_.clear();  // the receipt's own cheque is asked about again
}

// Ends input by hand: state, flags and the keys of the bar together. save and remove call it
// because they stand in for the bar's own handling.
void PreoutScreen::toBrowse() {
  setCondFlag(EditState::Browse);
  newFlag = false;
  updMode = false;
  bar()->onoffcmd({QStringLiteral("ALL")});
  bar()->onoffpor({QStringLiteral("ALL")});
}

// Rereads the receipts and stands on the given number. An empty number or one no longer there
// leads to the last row or the first, as the caller chooses. The refresh at the end also renews
// the looked-up names.
void PreoutScreen::goTo(const QString& cashino, bool lastWhenMissing) {
  db::Cursor* r = rec();
  if (!r) return;
  r->requery();
  const QString want = code(cashino);
  if (want.isEmpty() || !r->locate([&](const db::Cursor& c) { return c.text(QStringLiteral("cashino")) == want; })) {
    if (lastWhenMissing) r->last();
    else r->first();
  }
  select(kRec);
  refresh();
}

// Checks, flushes and adds up before the record is copied, in that order, since record() sees only
// what has reached the cursor. A refusal keeps the user in input with the typing intact; any other
// result leaves input.
void PreoutScreen::save() {
  db::Cursor* r = rec();
  if (!r || r->eof() || !inputOpen(condFlag())) return;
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
  // The row was written through AdvanceReceipts, so the edits still buffered in this cursor are
  // dropped before goTo reads the table again.
  r->revert();
  if (!res.ok()) {
    if (!res.error.isEmpty()) qWarning("save preout: %s", qPrintable(res.error));
    frame::msgbox(res.message);
    // After a failure no number is certain, so the screen stands on the last receipt.
    goTo({}, true);
    toBrowse();
    return;
  }
  // Uses the number that save returned, as the one shown during input was only foreseen and may
  // differ.
  goTo(res.cashino, true);
  // The question comes after the saved receipt is on the screen. On Yes the screen returns to
  // browsing first, and onNew then starts the next receipt from there.
  if (adding && frame::msgbox(U(kMsgAdvanceSavedGoOn)) == frame::kMsgYes) {
    toBrowse();
    onNew();
    return;
  }
  toBrowse();
  refresh();
}

// Deletes only while browsing and with the delete right. The closing check comes before the
// confirmation, so the user is not asked about a receipt that would be refused anyway.
void PreoutScreen::remove() {
  db::Cursor* r = rec();
  if (!r || r->eof() || condFlag() != EditState::Browse || !allows(RightDelete)) return;
  const QString refusal = closingRefusal(r->date(QStringLiteral("datadate")), ClosingAction::Delete);
  if (!refusal.isEmpty()) {
    frame::msgbox(refusal);
    return;
  }
  if (frame::msgbox(U(kMsgAdvanceConfirmDelete)) != frame::kMsgYes) return;
  // Number and position are taken before the deletion, because the row they come from is gone
  // after the requery.
  const QString number = r->text(QStringLiteral("cashino"));
  const int pos = r->position();
  const AdvanceResult res = AdvanceReceipts(database(), AdvanceReceipts::settingsDecimals()).remove(number);
  r->requery();
  if (!res.ok()) {
    if (!res.error.isEmpty()) qWarning("delete preout: %s", qPrintable(res.error));
    frame::msgbox(res.message);
    r->last();
    toBrowse();
  } else if (pos >= r->count()) {
    r->last();
    toBrowse();
    bar()->onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
  } else {
    // The place of the deleted row now belongs to the one that followed it. With four rows left,
    // position 2 is kept, while position 4 takes the branch above and goes to the last row.
    r->go(pos);
    toBrowse();
  }
  select(kRec);
  refresh();
}

// An answer starting with kNoShow means nothing was chosen, and the current receipt stays.
void PreoutScreen::search() {
  const QString chosen = searchReceipt(this);
  if (chosen.startsWith(QLatin1String(kNoShow))) return;
  goTo(chosen, true);
}

// The number is read before the print window opens, so that goTo can return to the same receipt
// after it closes. Without a current row it is empty, and goTo ends on the last one.
void PreoutScreen::print() {
  db::Cursor* r = rec();
  const QString number = r && !r->eof() ? r->text(QStringLiteral("cashino")) : QString();
  openPicker(QStringLiteral("ppreout"), {this, number, 5, 20, {}});
  goTo(number, true);
}

// Has no test for a cancelled list, unlike search: an answer that matches no receipt leads to the
// first row.
void PreoutScreen::browse() {
  const QString chosen = browseReceipts(this);
  goTo(chosen, false);
}

// Opens the screen on a new receipt with customer, source document, currency and rate given, in
// that order. The values are set after onNew, since the row they go into exists only then. Missing
// parameters arrive as empty values.
void PreoutScreen::openWith(const QVariantList& params) {
  onNew();
  db::Cursor* r = rec();
  if (condFlag() != EditState::Add || !r) return;
  r->setValue(QStringLiteral("ctmno"), code(params.value(0).toString()));
  r->setValue(QStringLiteral("otradeno"), code(params.value(1).toString()));
  r->setValue(QStringLiteral("curtype"), code(params.value(2).toString(), 3));
  const QVariant rate = params.value(3);
  // The rate may come as a Decimal or as text. Only a real Decimal is taken directly; the rest
  // goes through its text form.
  r->setValue(QStringLiteral("exrate"),
              rate.canConvert<Decimal>() && rate.userType() == qMetaTypeId<Decimal>()
                  ? rate.value<Decimal>()
                  : Decimal::fromString(rate.toString()));
  refresh();
}

void registerPreoutScreens() {
  frame::ScreenRegistry::instance().registerScreen(kRec, [](const frame::ScreenArgs& args) -> QWidget* {
    const QVariantList params = frame::ScreenRegistry::instance().openingParams();
    auto* s = new PreoutScreen;
    // Arguments with an entry other than 0 start the screen from that menu place, and all other
    // cases use the plain start.
    const bool ok = args && args->entry != 0 ? s->start(args->pad, args->entry) : s->start();
    // A screen that cannot start is deleted here and null is returned, so the caller receives
    // either a started screen or nothing. Opening parameters are applied only after a successful
    // start.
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
