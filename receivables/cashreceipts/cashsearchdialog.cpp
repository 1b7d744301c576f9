/*
 * Runs the modal search for a cash receipt and hands its answer back through the opener's
 * cCashino. run() builds the dialog on the stack, starts it and returns its key value once the
 * modal loop ends. A typed number closes the customer and date fields and goes straight back on
 * confirm; with no number, confirm searches by date and customer and shows the hits in
 * ReceiptHitList. That list answers into this dialog's own cCashino, which confirm then passes on
 * to the opener. Both confirm and quit set the answer before they release the window.
 */
#include "receivables/cashreceipts/cashsearchdialog.h"

#include <QHBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pagedquery.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/cashreceipts/cashsearch.h"
#include "receivables/cashreceipts/lookcashin.h"
#include "receivables/cashreceipts/receipthitlist.h"

namespace sp::receivables {

namespace {

using sp::text::F;
using sp::text::U;

// The caption goes in first and is dropped only when the icon loads, so a missing picture leaves a
// text button. The accessible name stays in both cases.
forms::CommandButton* pictureButton(QWidget* parent, const char* name, const char* caption, const char* icon) {
  auto* b = new forms::CommandButton(U(caption), parent);
  b->setObjectName(F(name));
  b->setAccessibleName(U(caption));
  const QIcon ic = forms::jpgIcon(F(icon));
  if (!ic.isNull()) {
    b->setIcon(ic);
    b->setText(QString());
  }
  return b;
}

// The program's own date goes before the system clock; the clock is used only while xtoday is not
// valid.
QDate today() { return frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate(); }

}  // namespace

CashSearchDialog::CashSearchDialog(forms::FormSet* opener)
    : FormSet(F("cashinsfmt"), U("收款沖帳查詢處理"), opener), opener_(opener) {
  setModal(true);
  // These boxes and the search button must exist before build(), because fields() places them in
  // the layout by pointer. number_, customer_ and name_ go the other way: build() fills them
  // through into(), so nothing may touch them earlier.
  from_ = new forms::RangeBox(this);
  from_->setObjectName(F("Stextbox1"));
  to_ = new forms::RangeBox(this);
  to_->setObjectName(F("Stextbox2"));
  for (forms::RangeBox* b : {from_, to_}) {
    b->setType(db::D(F("datadate")));
    b->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), 12));
    b->enableCalendar = true;
  }
  search_ = new forms::CommandButton(F("....."), this);
  search_->setObjectName(F("Command3"));
  search_->setToolTip(U("客戶資料查詢"));
  search_->setAccessibleName(U("客戶資料查詢"));
  search_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  forms::FormBuilder::fitSmallButton(search_);
  forms::FormBuilder(this).build(fields());
  name_->setReadOnly(true);
  to_->setAccessibleName(U("至:"));

  ok_ = pictureButton(this, "Command1", "確定", "zqsure.bmp");
  quit_ = pictureButton(this, "Command2", "放棄", "zqquit.bmp");
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  bottomRow()->addWidget(quit_);

  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { quit(); });
  connect(search_, &QPushButton::clicked, this, [this] { searchCustomer(); });
  connect(number_->box(), &QLineEdit::editingFinished, this, [this] { numberLeft(); });
  connect(number_->box(), &QLineEdit::textChanged, this, [this] {
    // Clearing the number opens the other fields again at once.
    if (number_->box()->text().trimmed().isEmpty()) followNumber();
  });
  // textEdited fires for typing only, not for setText, so code that fills the box itself has to
  // call showCustomerName() afterwards.
  connect(customer_->box(), &QLineEdit::textEdited, this, [this] { showCustomerName(); });
  connect(customer_->box(), &QLineEdit::editingFinished, this, [this] { showCustomerName(); });
  noCloseBox();
}

// The receipt's number, the date range and the customer.
forms::FormLayout CashSearchDialog::fields() {
  forms::KeyLookup lk;
  lk.showForm = F("seekcashin");
  lk.showSelect = F("cashin");
  lk.showOrder = F("cashinn");
  lk.showKey = F("cashino");
  using forms::Field;
  forms::FormLayout form;
  forms::Section number{{},
                        {{Field::key(F("fgetkey1"), U("沖帳單號"), {}, lk, 12)
                              .named(U("沖帳單號"))
                              .maxLength(kCashinoWidth)
                              .into(&number_)}}};
  forms::Section dates{
      U("查詢沖帳日期範圍"),
      {{Field::control(from_, U("從:")).with(Field::note(U("至:"), F("Slabel3"))).with(Field::control(to_))}},
      forms::TabFlow::ByRows,
      F("Slabel1")};
  forms::Section who{{},
                     {{Field::key(F("fgetkey2"), U("客戶代號"), {}, forms::KeyLookup::customer(), 12)
                           .named(U("客戶代號"))
                           .maxLength(10)
                           .into(&customer_)
                           .with(Field::control(search_))
                           .with(Field::note(U("客戶名稱"), F("Slabel4")))
                           .with(Field::box(F("Stextbox3"), U("客戶名稱"), {}, 30).shownOnly().into(&name_))}}};
  who.ownGrid = true;
  form.sections = {number, dates, who};
  return form;
}

// Without the close box the title bar offers no way out that would skip setting an answer. Qt
// hides a widget whose window flags change, so this belongs in the constructor, before the dialog
// is shown.
void CashSearchDialog::noCloseBox() {
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

// Both ends start at today, so confirming at once with no number lists today's receipts of every
// customer on file.
void CashSearchDialog::created() {
  setCondFlag(forms::EditState::Edit);
  from_->setRangeValue(today());
  to_->setRangeValue(today());
  number_->box()->setFocus();
}

// The number alone decides: any text but blanks closes the customer, both dates and the customer
// search, and an empty box opens them again.
void CashSearchDialog::followNumber() {
  const bool open = number_->box()->text().trimmed().isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(customer_), static_cast<QWidget*>(from_), static_cast<QWidget*>(to_),
                     static_cast<QWidget*>(search_)})
    w->setEnabled(open);
}

// A number that is not on file is not refused here: the customer, name and dates are emptied and
// the number stays, so confirm still returns it. A blank number changes no values and only reopens
// the fields.
void CashSearchDialog::numberLeft() {
  const QString no = cashinoText(number_->box()->text());
  if (!no.trimmed().isEmpty()) {
    QString err;
    auto c = db::Cursor::openByKey(database(), F("cashin"), F("cashino"), no, &err);
    const bool found = c && c->first();
    const QString ctmno = found ? c->text(F("ctmno")) : QString();
    const QDate date = found ? c->date(F("datadate")) : QDate();
    customer_->box()->setText(ctmno);
    showCustomerName();
    // showCustomerName() returns early on a blank code and leaves the old name standing, so it is
    // cleared here.
    if (ctmno.trimmed().isEmpty()) name_->clear();
    from_->setRangeValue(date);
    to_->setRangeValue(date);
  }
  followNumber();
}

void CashSearchDialog::showCustomerName() {
  const QString code = text::big5Left(customer_->box()->text(), 10);
  if (code.trimmed().isEmpty()) return;
  QString err;
  auto c = db::Cursor::openByKey(database(), F("ctm"), F("ctmno"), code, &err);
  if (c && c->first()) name_->setText(text::rtrim(c->text(F("ctmname"))));
}

// The picker can answer in two ways: through this window's cCtmno or by its return value. The
// return value wins unless it is a no-show or blank. cCtmno is blanked first so that an earlier
// choice cannot come back as a new one, and when both are blank the customer box keeps its text.
void CashSearchDialog::searchCustomer() {
  setProp(F("cCtmno"), QString(10, QLatin1Char(' ')));
  const auto answer = forms::openPicker(F("ctmsfmt"), {this, QString(10, QLatin1Char(' ')), 5, 20, {}});
  QString code = prop(F("cCtmno")).toString();
  if (answer && !forms::isNoShow(*answer) && !answer->toString().trimmed().isEmpty()) code = answer->toString();
  if (!code.trimmed().isEmpty()) {
    customer_->box()->setText(db::keyText(code));
    showCustomerName();
  }
  customer_->box()->setFocus();
}

void CashSearchDialog::confirm() {
  const QString no = cashinoText(number_->box()->text());
  if (no.trimmed().isEmpty()) {
    // A customer not on file is refused by its field before anything is searched.
    if (!checkPendingFields()) return;
    // The list writes its pick to this dialog's cCashino. Blanking it first means that leaving the
    // list without a pick yields ten blanks and not an older number.
    setCashino(this, no);
    QString err;
    auto pages = receiptSearchPages(database(), from_->rangeValue().toDate(), to_->rangeValue().toDate(),
                                    customer_->box()->text(), &err);
    auto hits = pages ? pages->cursor() : nullptr;
    // The first page is read before any window opens. On failure the dialog stays open with its
    // fields intact, and the opener's cCashino is untouched.
    if (!hits || pages->readPage(*hits, &err) < 0) {
      qWarning("cashinsfmt: %s", qPrintable(err));
      frame::msgbox(U("W資料讀取失敗,請重試"));
      return;
    }
    const QString keep = selectedAlias();
    const QString alias = frame::tempfile(F("C"));
    hits->first();
    // The workspace takes over the cursor here and hits is empty afterwards, so it is moved to its
    // first row beforehand. pages stays owned by this function and must outlive the list, which
    // reads on through the bare pointer.
    ws().adopt(std::move(hits), alias);
    ownAlias(alias);
    ReceiptHitList::run(this, pages.get());
    ws().close(alias);
    // Put the work area selected before the search back in place, since the temporary one is now
    // closed.
    if (!keep.isEmpty()) select(keep);
    // The list's answer (or the blanks) goes back to the opener.
    setCashino(opener_, cashinoText(cashinoOf(this)));
  } else {
    setCashino(opener_, no);
  }
  setKeyValue(cashinoOf(opener_));
  release();
}

void CashSearchDialog::quit() {
  setCashino(opener_, abandonedAnswer());
  setKeyValue(abandonedAnswer());
  release();
}

// When start() fails the caller gets the abandoned answer as the return value, but the opener's
// cCashino is not set.
QString CashSearchDialog::run(forms::FormSet* opener) {
  CashSearchDialog d(opener);
  if (!d.start()) return abandonedAnswer();
  d.exec();
  return d.keyValue().toString();
}

}  // namespace sp::receivables
