/*
 * Lets the user give a sales document's number, or look for one by date range, customer and custom
 * keys. Leaving the number box fills and closes the other boxes while a number stands there, and
 * opens them when it is blank. On OK a typed number is taken as it is; with a blank one the result
 * list runs over a temporary cursor fed by OutpSearch::resultPages. OK and quit both put the
 * answer in the global ctradeno and in the form's key value, which run returns after the window
 * closes.
 */
#include "sales/dialogs/document/outpsearchdialog.h"
#include "sales/dialogs/document/outpsearch.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/searchdialogs.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerbrowse.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using namespace outpparts;

using db::Cursor;
using db::Database;

using db::Cursor;
using db::Database;

namespace {

// The code's name in a master table; blank when the table or the row is not there.
QString nameOf(Database& db, const QString& table, const QString& key, const QString& code, const QString& field) {
  // A blank code is turned away first, so clearing the customer box costs no read.
  if (trimmed(code).isEmpty() || !db.tableDef(table)) return {};
  QString err;
  auto c = Cursor::openByKey(db, table, key, code, &err);
  return c && c->first() ? trimmed(c->text(field)) : QString();
}

}  // namespace

// ---- outpsfmt

OutpSearchDialog::OutpSearchDialog(forms::FormSet* caller)
    : FormSet(QStringLiteral("outpsfmt"), QStringLiteral("客戶銷貨查詢處理"), caller), caller_(caller) {
  setCondFlag(forms::EditState::Edit);
  // The quit answer stands from the start, so a window closed without OK or quit still answers as
  // a quit.
  setKeyValue(OutpSearch::quitAnswer());
  // Made before the layout, because fields() places this button beside the customer box.
  search_ = new forms::CommandButton(QStringLiteral("..."), this);
  search_->setObjectName(QStringLiteral("Command3"));
  search_->setToolTip(QStringLiteral("按此鈕可查詢客戶資料"));
  search_->setAccessibleName(QStringLiteral("按此鈕可查詢客戶資料"));
  search_->setFixedWidth(search_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  // Building fills number_, from_ and the other pointers named by into(), so nothing may use them
  // before this line.
  forms::FormBuilder(this).build(fields());
  // The program's own date comes first, the system's only when that one is not set.
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  // Both ends start on the same day, so OK on an untouched form searches that one day.
  for (forms::LabeledText* d : {from_, to_}) d->box()->setText(frame::dateText(today));
  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  ok_->setAccessibleName(QStringLiteral("確定"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  quit_->setAccessibleName(QStringLiteral("放棄"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  bottomRow()->addWidget(quit_);
  // Comes last, since it connects boxes and buttons that must all exist by then.
  wire();
}

// The number, the date range, the customer and the three custom criteria (the hook shows them).
forms::FormLayout OutpSearchDialog::fields() {
  using forms::Field;
  forms::KeyLookup n;
  n.showForm = QStringLiteral("seekoutp");
  n.showSelect = QStringLiteral("outp");
  n.showOrder = QStringLiteral("outpn");
  n.showKey = QStringLiteral("tradeno");
  n.exitCond = true;  // an unknown number is said, and handed back all the same
  forms::Section number{
      {},
      {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("銷貨單號"), {}, n, 12).maxLength(10).into(&number_)}}};
  forms::Section range{QStringLiteral("查詢銷貨日期範圍"),
                       {{Field::date(QStringLiteral("getkey1"), QStringLiteral("從:"), {}).wide(12).into(&from_),
                         Field::date(QStringLiteral("getkey2"), QStringLiteral("至:"), {}).wide(12).into(&to_)}}};
  forms::Section who{
      {},
      {{Field::key(QStringLiteral("fgetkey2"), QStringLiteral("客戶代號"), {}, forms::KeyLookup::customer(), 12)
            .maxLength(10)
            .into(&customer_)
            .with(Field::control(search_)),
        Field::text(QStringLiteral("getkey3"), QStringLiteral("客戶名稱"), {}, 30).shownOnly().into(&name_)}}};
  who.ownGrid = true;
  const char* const captions[3] = {"自訂欄一", "自訂欄二", "自訂欄三"};
  // i counts from 0 and the field names from 1: udfkey1 is keys_[0], the same shift that keyField
  // makes.
  for (int i = 0; i < 3; ++i)
    who.rows << forms::Row{Field::text(QStringLiteral("udfkey%1").arg(i + 1), QString::fromUtf8(captions[i]), {}, 20)
                               .spans(2)
                               .maxLength(20)
                               .shownWhen(false)
                               .into(&keys_[i])};
  forms::FormLayout form;
  form.sections = {number, range, who};
  return form;
}

void OutpSearchDialog::wire() {
  // The other boxes open as soon as the number box is entered. A disabled box takes no focus, so
  // otherwise Tab could not reach them from a number just cleared.
  connect(number_->box(), &forms::TextBox::entered, this, [this] { setRangeOpen(true); });
  connect(number_->box(), &QLineEdit::editingFinished, this, [this] { numberLeft(); });
  // textChanged also fires when the code sets the text, so numberLeft and the search button get
  // the name refreshed without asking for it.
  connect(customer_->box(), &QLineEdit::textChanged, this, [this] { showCustomerName(); });
  connect(search_, &QPushButton::clicked, this, [this] {
    // Carries the box's text into the search and the chosen code out of it. A blank choice leaves
    // the box alone.
    QString code = customer_->box()->text();
    if (!forms::SearchDialog::run(forms::SearchDialog::Kind::Customer, this, code)) return;
    if (!trimmed(code).isEmpty()) {
      customer_->box()->setText(trimmed(code));
      customer_->box()->setFocus();
    }
  });
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { quit(); });
}

// The number box is not in the list, so a number can still be cleared. The custom keys stay open
// too, but count for nothing while a number stands, since confirm then does not search.
void OutpSearchDialog::setRangeOpen(bool open) {
  for (QWidget* w : std::initializer_list<QWidget*>{customer_, search_, from_, to_}) w->setEnabled(open);
}

void OutpSearchDialog::showCustomerName() {
  name_->box()->setText(nameOf(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"), customer_->box()->text(),
                               QStringLiteral("ctmname")));
}

// An unknown number empties the customer and the dates and is reported, yet stays in its box, and
// confirm still hands it back.
void OutpSearchDialog::numberLeft() {
  const QString no = trimmed(number_->box()->text());
  if (!no.isEmpty()) {
    QString err;
    auto doc = Cursor::openByKey(database(), QStringLiteral("outp"), QStringLiteral("tradeno"), no, &err);
    if (doc && doc->first()) {
      customer_->box()->setText(trimmed(doc->text(QStringLiteral("ctmno"))));
      const QString d = frame::dateText(doc->date(QStringLiteral("tradedate")));
      // Both ends take the document's date, so the range shown is that single day.
      from_->box()->setText(d);
      to_->box()->setText(d);
    } else {
      customer_->box()->clear();
      from_->box()->setText(frame::dateText(QDate()));
      to_->box()->setText(frame::dateText(QDate()));
      forms::platformBox(this, QStringLiteral("此資料不在檔內"), forms::BoxIcon::Stop);
    }
  }
  // Any number, known or not, closes the boxes. With a blank one nothing above has run, so they
  // open with their contents unchanged.
  setRangeOpen(no.isEmpty());
}

// Takes the boxes as typed; trimming and padding are left to OutpSearch. An invalid date at either
// end makes resultPages find nothing.
OutpCriteria OutpSearchDialog::criteria() const {
  OutpCriteria c;
  c.tradeno = number_->box()->text();
  c.from = frame::parseDateText(from_->box()->text());
  c.to = frame::parseDateText(to_->box()->text());
  c.ctmno = customer_->box()->text();
  for (forms::LabeledText* k : keys_) c.keys << k->box()->text();
  return c;
}

void OutpSearchDialog::confirm() {
  // A failed field check returns before anything is changed, and the window stays open.
  if (!checkPendingFields()) return;
  const OutpCriteria c = criteria();
  QString ctradeno = OutpSearch::number(c.tradeno);
  // Must be set before the list runs, because runResultList answers with this global when the user
  // quits it. Quitting the list after a blank number therefore gives ten blanks, not the quit
  // answer.
  frame::globals().ctradeno = ctradeno;
  if (trimmed(ctradeno).isEmpty()) {
    QString err;
    auto pages = OutpSearch::resultPages(database(), c, &err);
    auto found = pages ? pages->cursor() : nullptr;
    if (!found || pages->readPage(*found, &err) < 0) {
      qWarning("outpsfmt: %s", qPrintable(err));
    } else {
      // The list works on the selected cursor, so the rows go into the workspace under an alias of
      // their own. The alias selected before is noted here and selected again once that one is
      // closed.
      const QString before = selectedAlias();
      const QString alias = QStringLiteral("outpsfmt_hits");
      found->first();
      // Ownership passes to the workspace, so found is empty from here on and must be set on its
      // first row beforehand.
      ws().adopt(std::move(found), alias);
      ws().select(alias);
      // pages stays alive in this block until the list closes, as the list fetches its further
      // rows from it.
      ctradeno = runResultList(this, pages.get());
      ws().close(alias);
      if (!before.isEmpty()) ws().select(before);
    }
  }
  // The global and the key value must agree, since callers may read either.
  frame::globals().ctradeno = ctradeno;
  setKeyValue(ctradeno);
  release();
}

// Replaces the global as well, so an earlier number is lost. Quitting the result list, by
// contrast, keeps it.
void OutpSearchDialog::quit() {
  frame::globals().ctradeno = OutpSearch::quitAnswer();
  setKeyValue(OutpSearch::quitAnswer());
  release();
}

QString OutpSearchDialog::run(forms::FormSet* caller) {
  OutpSearchDialog d(caller);
  // A failed start answers like a quit, but the quit answer is not written to the global here.
  if (!d.start()) return OutpSearch::quitAnswer();
  d.exec();
  return d.answer();
}

}  // namespace sp::sales
