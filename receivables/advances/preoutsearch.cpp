/*
 * Finds receipts and sales orders for the advance receipt form and for others that open its
 * windows by name. A search dialog either answers the typed number at once or turns its date
 * range, customer and order boxes into a paged query and shows the hits in a list; a separate
 * browse window pages through receipts in several sort orders. The dialogs pass their answers back
 * through two properties on the calling form, which have to be declared there first. A search
 * answer is a number padded to ten, ten blanks when the list gave none, or the padded no-show mark
 * when the dialog was quit.
 */
#include "receivables/advances/preoutsearch.h"

#include <QHBoxLayout>
#include <QHash>
#include <functional>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedquery.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"

namespace sp::receivables {

using namespace sp::forms;
using db::Cursor;

namespace {

// Names of the properties on the calling form that carry an answer out of a dialog. They are set
// while the dialog runs and read by runSearch() once it is gone, so both sides must use the same
// constant.
const QString kCashVar = QStringLiteral("cCashino");
const QString kSalcVar = QStringLiteral("cSalcno");
// Alias under which runHits() puts the hit rows in the caller's workspace; it exists only while
// the list is open.
const QString kHits = QStringLiteral("_preouthits");
using sp::text::U;
// Brings an answer to the fixed width of ten that callers expect. A blank number becomes ten
// blanks, so test it through keyText() and not with isEmpty() on the raw string.
QString padded(const QString& s) { return text::big5Left(s, 10).leftJustified(10, QLatin1Char(' ')); }
// The answer for a quit dialog. As the mark is padded to ten, compare it by its beginning and not
// for equality with kNoShow.
QString noShow() { return QString::fromLatin1(kNoShow).leftJustified(10, QLatin1Char(' ')); }
QString q(const char* f) { return db::Database::quote(QLatin1String(f)); }

// Blank for a blank code, a code not on file and a failed read alike: the error is not asked for,
// so a caller cannot tell these apart.
QString customerName(db::Database& db, const QString& ctmno) {
  if (db::keyText(ctmno).isEmpty()) return {};
  auto c = Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), db::keyText(ctmno), nullptr);
  return c && c->first() ? c->text(QStringLiteral("ctmname")) : QString();
}

// The rows of a table (alias t) with the customer's name and first contact (alias c) joined in
// for the rows of each page, in the table's page order.
std::unique_ptr<PagedQuery> withCustomers(db::Database& db, const char* table, bool innerJoin, const QStringList& order,
                                          QString* error) {
  // Both table definitions are needed to build the SQL; without either one the caller gets null
  // and the reason in error, if it passed one.
  const db::TableDef* t = db.tableDef(QLatin1String(table));
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  if (!t || !ctm) {
    if (error) *error = QStringLiteral("no %1 or ctm").arg(QLatin1String(table));
    return nullptr;
  }
  auto p = std::make_unique<PagedQuery>();
  p->db = &db;
  // The table's own columns come first and the two customer columns last. A row filter sees its
  // values in this same order, which orderPages() relies on to find ctmpo.
  for (const db::FieldDef& f : t->fields) p->columns.append({QStringLiteral("t.") + db::Database::quote(f.name), f});
  p->columns.append({QStringLiteral("c.") + q("ctmname"), db::C(QStringLiteral("ctmname"), 50)});
  p->columns.append({QStringLiteral("c.") + q("attention"), db::C(QStringLiteral("attention"), 30)});
  // An inner join drops rows whose customer is not on file, while a left join keeps them without a
  // name. Receipts are read with the left join, orders with the inner one.
  p->from = QStringLiteral("%1 t %2 JOIN %3 c ON c.%4 = t.%4")
                .arg(db.qualified(*t), innerJoin ? QStringLiteral("INNER") : QStringLiteral("LEFT"), db.qualified(*ctm),
                     q("ctmno"));
  for (const QString& f : order) {
    const db::FieldDef* d = t->field(f);
    // The second member tells whether the key is a Char column; a field the table doesn't have
    // counts as not Char.
    p->keys.append({QStringLiteral("t.") + db::Database::quote(f), d && d->type == db::FieldType::Char});
  }
  // The row id comes last to settle ties, so that rows with equal keys have one fixed order and a
  // page can resume exactly after the last row read. For orders the keys are datadate, salcno,
  // _rowid.
  p->keys.append({QStringLiteral("t.\"_rowid\""), false});
  return p;
}

// Dates are bound as yyyy-MM-dd text; an invalid date gives a null string.
QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// Makes a code box as a child of the form, ready to be handed to Field::control(). The four names
// set up its lookup; object name, width and pop-up position are left to the caller.
KeyBox* codeBox(FormSet* f, const char* form, const char* table, const char* order, const char* key) {
  auto* b = new KeyBox(false, f);
  b->lookup.showForm = QLatin1String(form);
  b->lookup.showSelect = QLatin1String(table);
  b->lookup.showOrder = QLatin1String(order);
  b->lookup.showKey = QLatin1String(key);
  b->lookup.exitCond = true;  // the search takes any code; the form checks its own field
  return b;
}

// The shape both search dialogs share: a number box, a date range, a customer with its name.
class SearchDialog : public FormSet {
 public:
  // Prepares the shared boxes and sections but lays nothing out, since the derived dialog still
  // has a row to add. Its constructor must call lay() to finish the work; until then from_, to_
  // and name_ are null, because they are made from the fields when the form is built.
  SearchDialog(const char* name, const QString& caption, FormSet* caller, const QString& numberCaption,
               const QString& rangeCaption, const char* seekForm, const char* table, const char* order, const char* key)
      : FormSet(QLatin1String(name), caption, caller), caller_(caller) {
    setModal(true);
    number_ = codeBox(this, seekForm, table, order, key);
    number_->setObjectName(QStringLiteral("getkey1"));
    number_->lookup.showRow = 3;
    number_->lookup.showCol = 5;
    customer_ = codeBox(this, "seekctm", "ctm", "ctmn", "ctmno");
    customer_->setObjectName(QStringLiteral("getkey2"));
    customer_->lookup.showRow = 3;
    customer_->lookup.showCol = 20;
    findCustomer_ = new CommandButton(QStringLiteral("..."), this);
    findCustomer_->setObjectName(QStringLiteral("cmdctm"));
    findCustomer_->setAccessibleName(QStringLiteral("查詢客戶資料"));
    findCustomer_->setToolTip(QStringLiteral("查詢客戶資料"));
    const QFontMetrics fm = fontMetrics();
    number_->setFixedWidth(FormBuilder::boxWidth(fm, 16));
    customer_->setFixedWidth(FormBuilder::boxWidth(fm, 12));
    findCustomer_->setFixedWidth(findCustomer_->fontMetrics().horizontalAdvance(findCustomer_->text()) + 16);
    Section number{{}, {{Field::control(number_, numberCaption)}}};
    Section range{rangeCaption,
                  {{Field::box(QStringLiteral("getdate1"), QStringLiteral("從:"), {}, 12)
                        .labelled(QStringLiteral("從:"))
                        .into(&from_)
                        .with(Field::note(QStringLiteral("至:")))
                        .with(Field::box(QStringLiteral("getdate2"), QStringLiteral("至:"), {}, 12).into(&to_))}}};
    Section customer{
        {},
        {{Field::control(customer_, QStringLiteral("客戶代號"))
              .with(Field::control(findCustomer_))
              .with(Field::note(QStringLiteral("客戶名稱")))
              .with(
                  Field::box(QStringLiteral("stext1"), QStringLiteral("客戶名稱"), {}, 30).shownOnly().into(&name_))}}};
    customer.ownGrid = true;
    sections_ = {number, range, customer};
  }

  // The fields with the dialog's own last row under them, and its buttons.
  void lay(const Field& last) {
    // The extra row joins the customer section, the last one in the list. This has to come before
    // build(), which makes the boxes from the sections.
    sections_.last().rows << Row{last};
    FormLayout form;
    form.sections = sections_;
    FormBuilder(this).build(form);
    // Only now do the date boxes exist. Both start at xtoday, so an untouched search covers that
    // single day.
    from_->setValue(frame::globals().xtoday);
    to_->setValue(frame::globals().xtoday);
    // The button appears only if a customer picker has been registered under this name.
    findCustomer_->setVisible(hasPicker(QStringLiteral("ctmsfmt")));
    // Both signals are needed: the name follows the code during typing and is looked up again when
    // the box is left.
    connect(customer_, &QLineEdit::textEdited, this, [this] { showName(); });
    connect(customer_, &QLineEdit::editingFinished, this, [this] { showName(); });
    connect(findCustomer_, &QPushButton::clicked, this, [this] {
      if (hasPicker(QStringLiteral("ctmsfmt"))) {
        const auto a = openPicker(QStringLiteral("ctmsfmt"), {this, customer_->text(), 5, 20, {}});
        // A quit picker or a blank pick keeps the code already in the box.
        if (a && !isNoShow(*a) && !a->toString().trimmed().isEmpty()) customer_->setText(db::keyText(a->toString()));
      }
      // setText() does not emit textEdited, so the name has to be refreshed by hand after a pick.
      showName();
      customer_->setFocus();
    });
    // Leaving the number box decides whether the other criteria stay open for input.
    connect(number_, &QLineEdit::editingFinished, this, [this] { numberLeft(); });
    addButtons();
  }

  void addButtons() {
    auto* ok = new CommandButton(QStringLiteral("確定"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setAccessibleName(QStringLiteral("確定"));
    auto* quit = new CommandButton(QStringLiteral("放棄"), this);
    quit->setObjectName(QStringLiteral("cmdquit"));
    quit->setAccessibleName(QStringLiteral("放棄"));
    bottomRow()->addStretch(1);
    bottomRow()->addWidget(ok);
    bottomRow()->addWidget(quit);
    // answer() runs while the dialog is still open, hit list included; the dialog closes only
    // after the caller's property has been set.
    connect(ok, &QPushButton::clicked, this, [this] {
      answer();
      release();
    });
    connect(quit, &QPushButton::clicked, this, [this] {
      // Quitting overwrites the property with the no-show mark, which differs from the ten blanks
      // of a list left without a pick.
      caller_->setProp(variable(), noShow());
      release();
    });
  }

 protected:
  // The caller's property that the quit button fills. It is read from a click handler, after
  // construction, so the derived override is the one that runs.
  virtual QString variable() const = 0;
  // Must leave the result in the caller's property before returning, as the dialog is released
  // right afterwards.
  virtual void answer() = 0;
  // The number's own customer and date, or blanks when it is not on file.
  virtual void fillFrom(const QString& number) = 0;

  // A typed number identifies the record by itself, so the customer and date boxes are locked and
  // show that record's values. Clearing the number opens them again and leaves their contents as
  // they are.
  void numberLeft() {
    const bool typed = !db::keyText(number_->text()).isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(customer_), static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
      w->setEnabled(!typed);
    if (typed) fillFrom(db::keyText(number_->text()));
  }
  // Writes all four boxes, blanks included, so nothing of an earlier number stays on show when the
  // new one is not on file.
  void fill(const QString& ctmno, const QDate& date) {
    customer_->setText(ctmno);
    name_->setText(customerName(database(), ctmno));
    from_->setValue(date);
    to_->setValue(date);
  }
  // Unlike fill(), this leaves the name box alone when the code finds nothing, so a half-typed
  // code does not wipe the name shown.
  void showName() {
    const QString n = customerName(database(), customer_->text());
    if (!n.isEmpty()) name_->setText(n);
  }
  QDate dateOf(TextBox* b) const { return frame::parseDateText(b->text()); }

  FormSet* caller_;
  KeyBox* number_ = nullptr;
  TextBox* from_ = nullptr;
  TextBox* to_ = nullptr;
  KeyBox* customer_ = nullptr;
  CommandButton* findCustomer_ = nullptr;
  TextBox* name_ = nullptr;
  // Holds the layout between the constructor and lay(), where the last row is added and the form
  // is built.
  QList<Section> sections_;
};

// Opens a hit list over the first page of `pages`, adopted into the caller's workspace, reading on
// as it scrolls; its answer (ten blanks on quit).
QString runHits(FormSet* caller, const HitListDef& def, PagedQuery& pages) {
  // The first page is read before the workspace is touched, so a failed read can simply log and
  // return ten blanks, the same answer as quitting the list.
  auto rows = pages.cursor();
  QString err;
  if (pages.readPage(*rows, &err) < 0) {
    qWarning("%s: %s", qPrintable(def.name), qPrintable(err));
    return QString(10, QLatin1Char(' '));
  }
  rows->first();
  frame::Workspace& ws = caller->ws();
  // The caller's selected alias is remembered here and selected again at the end, since the list
  // needs its own rows selected while it is open.
  const QString keep = ws.selectedAlias();
  ws.adopt(std::move(rows), kHits);
  ws.select(kHits);
  QString answer(10, QLatin1Char(' '));
  {
    // The inner block destroys the list window before its rows are closed below. The window also
    // reads further pages through `pages`, which therefore has to outlive it.
    HitList w(def, caller);
    if (w.start()) {
      readsOnAsItScrolls(w, pages);
      w.exec();
      answer = w.result();
    }
  }
  ws.close(kHits);
  ws.select(keep);
  return answer;
}

// The order search. Its last row takes the customer's own order number, and the answer goes into
// kSalcVar.
class SalcSearch : public SearchDialog {
 public:
  explicit SalcSearch(FormSet* caller)
      : SearchDialog("salcsfmt", QStringLiteral("客訂單資料查詢"), caller, QStringLiteral("訂單單號"),
                     QStringLiteral("查詢訂單日期範圍"), "seeksalc", "salc", "salcn", "salcno") {
    findCustomer_->setToolTip(QStringLiteral("按此鈕可查詢客戶資料"));
    lay(Field::box(QStringLiteral("getkey3"), QStringLiteral("客戶訂單"), {}, 20).labelled(QStringLiteral("客戶訂單")));
    // The box is made while lay() builds the form, so it can only be looked up by its object name
    // afterwards.
    ctmpo_ = findChild<TextBox*>(QStringLiteral("getkey3"));
  }

 protected:
  QString variable() const override { return kSalcVar; }
  void fillFrom(const QString& number) override {
    // Opened by key for this one order; a failed read is treated like an order not on file and
    // blanks the boxes.
    auto c = Cursor::openByKey(database(), QStringLiteral("salc"), QStringLiteral("salcno"), number, nullptr);
    const bool found = c && c->first();
    fill(found ? c->text(QStringLiteral("ctmno")) : QString(), found ? c->date(QStringLiteral("datadate")) : QDate());
  }
  void answer() override {
    const QString number = padded(number_->text());
    // Set before the criteria are looked at: a typed number is the whole answer, for example
    // "A001" goes back padded with six blanks and no list opens. With no number typed this stores
    // ten blanks, which remain the answer if the query cannot be built.
    caller_->setProp(kSalcVar, number);
    if (!db::keyText(number).isEmpty()) return;
    OrderCriteria c{dateOf(from_), dateOf(to_), db::keyText(customer_->text()), ctmpo_->text()};
    QString err;
    auto pages = orderPages(database(), c, &err);
    if (!pages) return;
    const QString picked = runHits(caller_, looksalc(), *pages);
    caller_->setProp(kSalcVar, padded(picked));
  }

 private:
  TextBox* ctmpo_ = nullptr;
};

// The receipt search. Its last row takes an order number with a button that opens the order search
// on top of this dialog, and the answer goes into kCashVar.
class PreoutSearch : public SearchDialog {
 public:
  explicit PreoutSearch(FormSet* caller)
      : SearchDialog("preoutsfmt", QStringLiteral("預收款單據查詢"), caller, QStringLiteral("收款單號"),
                     QStringLiteral("查詢收款日期範圍"), "seekpreout", "preout", "preoutn", "cashino") {
    // Made before lay() because the field passed to it wraps this box.
    order_ = codeBox(this, "seeksalc", "salc", "salcn", "salcno");
    order_->setObjectName(QStringLiteral("getkey3"));
    order_->setFixedWidth(FormBuilder::boxWidth(fontMetrics(), 16));
    const QString tip = QStringLiteral("按此鈕可查詢訂單資料");
    lay(Field::control(order_, QStringLiteral("訂單單號"))
            .button(SideButton(QStringLiteral("cmdsalc"), QStringLiteral("..."), tip, tip, [this] {
              // The dialog itself is the caller here, so the nested answer lands in its own
              // property and not in that of the form behind it. A quit leaves the order box as it
              // was, while ten blanks from a list without a pick empty it.
              const QString a = searchOrder(this);
              if (!a.startsWith(QLatin1String(kNoShow))) order_->setText(db::keyText(a));
              order_->setFocus();
            })));
    // Gives this dialog the properties that a nested order search answers through.
    declareSearchVariables(this);
  }

 protected:
  QString variable() const override { return kCashVar; }
  void fillFrom(const QString& number) override {
    auto c = Cursor::openByKey(database(), QStringLiteral("preout"), QStringLiteral("cashino"), number, nullptr);
    const bool found = c && c->first();
    fill(found ? c->text(QStringLiteral("ctmno")) : QString(), found ? c->date(QStringLiteral("datadate")) : QDate());
  }
  void answer() override {
    // Same sequence as in the order search: a typed number is answered without checking that it is
    // on file, and the criteria count only when the number is blank.
    const QString number = padded(number_->text());
    caller_->setProp(kCashVar, number);
    if (!db::keyText(number).isEmpty()) return;
    ReceiptCriteria c{dateOf(from_), dateOf(to_), db::keyText(order_->text()), db::keyText(customer_->text())};
    QString err;
    auto pages = receiptPages(database(), c, &err);
    if (!pages) return;
    const QString picked = runHits(caller_, lookpreout(), *pages);
    caller_->setProp(kCashVar, padded(picked));
  }

 private:
  KeyBox* order_ = nullptr;
};

// Runs one search dialog modally and returns what it left in the caller's property. The property
// is read after the inner block, when the dialog has already been destroyed.
template <class Dialog>
QString runSearch(FormSet* caller, const QString& variable) {
  declareSearchVariables(caller);
  caller->setProp(variable, QString());
  {
    Dialog dlg(caller);
    // A dialog that does not start answers like one that was quit.
    if (!dlg.start()) return noShow();
    dlg.setCondFlag(EditState::Edit);     // every box takes typing
    // Stored ahead of exec() as the default: OK and quit both overwrite it, so it survives only
    // when the window is closed in another way.
    caller->setProp(variable, noShow());  // closing the window is quitting
    dlg.exec();
  }
  return caller->prop(variable).toString();
}

}  // namespace

// The columns name fields of the rows that receiptPages() reads; ctmname is not a receipt field
// but comes from the customer join.
HitListDef lookpreout() {
  auto col = [](const char* h, const char* f, int w) { return GridColumn(U(h), QLatin1String(f), w); };
  auto money = [&](const char* h, const char* f, int w) { return col(h, f, w).as(frame::Figure::Amount); };
  return {QStringLiteral("lookpreout"),
          QStringLiteral("預收款單據流覽"),
          {col("收款單號", "cashino", 10), col("收款日期", "datadate", 10), col("客戶代號", "ctmno", 10),
           col("客戶名稱", "ctmname", 20), money("預收現金", "cashpay", 14), money("預收期票", "chkpay", 14),
           col("支票號碼", "checkno", 10), col("訂單單號", "salcno", 10)},
          false};
}

// The list for orderPages(), with ctmname again taken from the join.
HitListDef looksalc() {
  auto col = [](const char* h, const char* f, int w) { return GridColumn(U(h), QLatin1String(f), w); };
  return {QStringLiteral("looksalc"),
          QStringLiteral("客戶訂單瀏覽"),
          {col("訂單單號", "salcno", 10), col("訂單日期", "datadate", 10), col("客戶代號", "ctmno", 10),
           col("客戶名稱", "ctmname", 20), col("訂單金額", "tamount", 14), col("業務代號", "salesno", 10),
           col("客戶訂單", "ctmpo", 20)},
          false};
}

std::unique_ptr<PagedQuery> receiptPages(db::Database& db, const ReceiptCriteria& c, QString* error) {
  auto p = withCustomers(db, "preout", false, {QStringLiteral("cashino")}, error);
  if (!p) return nullptr;
  // Both ends of the range are included. The question marks are filled by position, so a condition
  // added to the text needs its value added to the binds at the same place in the sequence.
  p->where =
      QStringLiteral("t.") + q("datadate") + QStringLiteral(" >= ? AND t.") + q("datadate") + QStringLiteral(" <= ?");
  p->binds = {isoDate(c.from), isoDate(c.to)};
  // An order number takes precedence: when one is given, the customer code is ignored. The dates
  // apply in either case.
  if (!db::keyText(c.salcno).isEmpty()) {
    p->where += QStringLiteral(" AND t.") + q("salcno") + QStringLiteral(" = ?");
    p->binds << db::keyText(c.salcno);
  } else if (!db::keyText(c.ctmno).isEmpty()) {
    p->where += QStringLiteral(" AND t.") + q("ctmno") + QStringLiteral(" = ?");
    p->binds << db::keyText(c.ctmno);
  }
  return p;
}

namespace {

// Takes the field out of each caption and field pair, keeping the sequence, so that the page
// orders line up with the sorts the browse window offers.
QStringList sortFields(const masters::BrowseSpec& spec) {
  QStringList out;
  for (const auto& s : spec.sorts) out << s.second;
  return out;
}

// Reads a paged query to its end. A null query passes straight through with the error its maker
// set, which lets callers nest the two calls. The query object ends with this function, and the
// cursor goes back standing on its first row.
std::unique_ptr<Cursor> everyRow(std::unique_ptr<PagedQuery> pages, QString* error) {
  if (!pages) return nullptr;
  auto out = pages->cursor();
  if (!pages->readAll(*out, error)) return nullptr;
  out->first();
  return out;
}

}  // namespace

// The same conditions as the search list, but with all pages read at once.
std::unique_ptr<Cursor> findReceipts(db::Database& db, const ReceiptCriteria& c, QString* error) {
  return everyRow(receiptPages(db, c, error), error);
}

// No range or customer condition here: the whole receipt table is read, ordered by cashino.
std::unique_ptr<Cursor> allReceipts(db::Database& db, QString* error) {
  return everyRow(withCustomers(db, "preout", false, {QStringLiteral("cashino")}, error), error);
}

// Builds the receipt query with one page order for each sort field. shownDates chooses whether a
// date field sorts by its displayed text or by its date value.
std::unique_ptr<SortedPages> receiptBrowsePages(db::Database& db, const QStringList& sorts, bool shownDates,
                                                QString* error) {
  const db::TableDef* t = db.tableDef(QStringLiteral("preout"));
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  if (!t || !ctm) {
    if (error) *error = QStringLiteral("no preout or ctm");
    return nullptr;
  }
  auto col = [](const QString& f) { return QStringLiteral("t.") + db::Database::quote(f); };
  auto p = std::make_unique<SortedPages>();
  PagedQuery& query = p->query;
  query.db = &db;
  // No join here: customer name and contact are looked up by expressions inside the select list,
  // so a receipt without a customer on file still gives one row.
  query.from = db.qualified(*t) + QStringLiteral(" t");
  for (const db::FieldDef& f : t->fields) query.columns.append({col(f.name), f});
  // The customer's name and contact for the rows of each page (blank for a customer not on file).
  QHash<QString, QString> names;
  for (const char* f : {"ctmname", "attention"}) {
    const QString name = QLatin1String(f);
    names.insert(name, QStringLiteral("COALESCE(%1, '')")
                           .arg(nameLookup(db, *ctm, QStringLiteral("ctmno"), name, col(QStringLiteral("ctmno")))));
    // The expression is kept in `names` as well, which is how the loop over the sorts recognises a
    // customer field. Both fields must exist in ctm, as the definition is dereferenced unchecked.
    query.columns.append({names.value(name), *ctm->field(name)});
  }
  // Shared tail of the sort orders: receipts with an equal sort value go by number, then by row
  // id, so the order is complete.
  const PagedQuery::Key number{col(QStringLiteral("cashino")), true}, rowid{col(QStringLiteral("_rowid")), false};
  // Exactly one order is appended per sort, whichever branch is taken, so positions in p->orders
  // match positions in sorts. Sorting by ctmno gives the keys ctmno, cashino, _rowid; sorting by
  // cashino needs only the last two.
  for (const QString& s : sorts) {
    const db::FieldDef* f = t->field(s);
    if (s == QLatin1String("cashino")) p->orders.append({{number, rowid}, {}, {}, {}});
    else if (f && f->type == db::FieldType::Date && shownDates)
      p->orders.append(shownDateOrder(col(s), {number, rowid}));
    else if (names.contains(s))  // equal names by code, then number
      p->orders.append(
          nameOrder(db, *ctm, QStringLiteral("ctmno"), s, col(QStringLiteral("ctmno")), {number, rowid}, t));
    else p->orders.append({{{col(s), f && f->type == db::FieldType::Char}, number, rowid}, {}, {}, {}});
  }
  return p;
}

// Pages of orders by date and then number, limited to customers on file by the inner join. The
// conditions are gathered in a list and joined at the end; their values must be bound in the same
// sequence.
std::unique_ptr<PagedQuery> orderPages(db::Database& db, const OrderCriteria& c, QString* error) {
  auto p = withCustomers(db, "salc", true, {QStringLiteral("datadate"), QStringLiteral("salcno")}, error);
  if (!p) return nullptr;
  QStringList where{QStringLiteral("t.") + q("datadate") + QStringLiteral(" >= ? AND t.") + q("datadate") +
                    QStringLiteral(" <= ?")};
  p->binds = {isoDate(c.from), isoDate(c.to)};
  if (!db::keyText(c.ctmno).isEmpty()) {
    where << QStringLiteral("t.") + q("ctmno") + QStringLiteral(" = ?");
    p->binds << db::keyText(c.ctmno);
  }
  // The customer's order number compares on its first ten characters: the query keeps those that
  // begin with it, the list checks the ten.
  const QString po = db::keyText(c.ctmpo);
  if (!po.isEmpty()) {
    where << db.startsWith(QStringLiteral("t.") + q("ctmpo"), QStringLiteral("?"));
    // Bound twice because the prefix condition uses the value in two places.
    p->binds << po << po;
    int at = -1;
    // The filter gets a row as a plain list of values, so the position of ctmpo is worked out
    // once, here. If it were not found, -1 would read as an empty value and no row would pass.
    for (int i = 0; i < p->columns.size(); ++i)
      if (p->columns[i].type.name == QLatin1String("ctmpo")) at = i;
    // Second half of the match, run on rows the query has returned. For "PO12" the prefix
    // condition lets through both "PO12" and "PO123", and this drops "PO123".
    p->keep = [po, at](const QVariantList& v) { return db::keyText(v.value(at).toString()) == po; };
  }
  // The data groups as listed.
  if (frame::globals().xdtgmark == 1) {
    // With group limits on, an order passes if its trimmed group is blank or occurs in xdtglist.
    // The blank case is spelled out so that orders without a group stay visible.
    const QString group = QStringLiteral("trim(t.%1)").arg(q("dtgno"));
    where << QStringLiteral("(%1 = '' OR %2)").arg(group, db.contains(QStringLiteral("?"), group));
    p->binds << frame::globals().xdtglist;
  }
  p->where = where.join(QStringLiteral(" AND "));
  return p;
}

// All orders that meet the criteria, read at once through the same query as the list.
std::unique_ptr<Cursor> findOrders(db::Database& db, const OrderCriteria& c, QString* error) {
  return everyRow(orderPages(db, c, error), error);
}

void declareSearchVariables(FormSet* caller) {
  if (!caller) return;
  // Declares only what is missing, so calling this again does not wipe an answer already stored.
  for (const QString& v : {kCashVar, kSalcVar})
    if (!caller->prop(v).isValid()) caller->declareProperty(v, QString());
}

QString searchReceipt(FormSet* caller) { return runSearch<PreoutSearch>(caller, kCashVar); }
QString searchOrder(FormSet* caller) { return runSearch<SalcSearch>(caller, kSalcVar); }

// Builds either the pick window (seek) with five columns and three sorts, or the full browse
// window with eight sorts. The window is returned unstarted; null means no caller or no query, the
// latter with a logged warning.
std::unique_ptr<masters::BrowseWindow> receiptBrowser(FormSet* caller, bool seek) {
  if (!caller) return nullptr;
  auto col = [](const char* h, const char* f, int w) { return GridColumn(U(h), QLatin1String(f), w); };
  auto money = [&](const char* h, const char* f, int w) { return col(h, f, w).as(frame::Figure::Amount); };
  const masters::BrowseSpec spec =
      seek ? masters::BrowseSpec{QStringLiteral("seekpreout"),
                                 QStringLiteral("預收款單據選擇視窗"),
                                 {col("收款單號", "cashino", 10), col("收款日期", "datadate", 10),
                                  col("客戶代號", "ctmno", 10), col("客戶名稱", "ctmname", 20),
                                  money("合計預收", "preamt", 14)},
                                 {{QStringLiteral("收款單號"), QStringLiteral("cashino")},
                                  {QStringLiteral("收款日期"), QStringLiteral("datadate")},
                                  {QStringLiteral("客戶代號"), QStringLiteral("ctmno")}}}
           : masters::BrowseSpec{
                 QStringLiteral("lookpreoutbrs"),
                 QStringLiteral("預收資料瀏覽"),
                 {col("收款單號", "cashino", 10), col("建檔日期", "datadate", 10), col("客戶代號", "ctmno", 10),
                  col("客戶名稱", "ctmname", 20), col("聯絡人", "attention", 12), col("幣別", "curtype", 4),
                  col("匯率", "exrate", 10).withPicture(QStringLiteral("99999.9999")), col("訂單單號", "salcno", 10),
                  col("支票號碼", "checkno", 10), money("票面金額", "amount", 14), col("兌現日期", "cashdate", 10),
                  GridColumn(
                      QStringLiteral("外地"),
                      [](const Cursor& r) {
                        // The flag is shown as a "V" or nothing; this column is computed from the
                        // row, not read from a field by name.
                        return QVariant(r.flag(QStringLiteral("outplace")) ? QStringLiteral("V") : QString());
                      },
                      4),
                  col("付款銀行", "paybank", 14), col("託收銀行", "accno", 10), money("預收現金", "cashpay", 14),
                  money("預收期票", "chkpay", 14), money("合計預收", "preamt", 14)},
                 {{QStringLiteral("收款單號"), QStringLiteral("cashino")},
                  {QStringLiteral("建檔日期"), QStringLiteral("datadate")},
                  {QStringLiteral("客戶代號"), QStringLiteral("ctmno")},
                  {QStringLiteral("客戶名稱"), QStringLiteral("ctmname")},
                  {QStringLiteral("聯絡人"), QStringLiteral("attention")},
                  {QStringLiteral("訂單單號"), QStringLiteral("salcno")},
                  {QStringLiteral("支票號碼"), QStringLiteral("checkno")},
                  {QStringLiteral("兌現日期"), QStringLiteral("cashdate")}}};
  // The pick window's dates sort as dates; the browse's as their shown text.
  QString err;
  auto pages = receiptBrowsePages(caller->database(), sortFields(spec), !seek, &err);
  if (!pages) {
    qWarning("%s: %s", qPrintable(spec.name), qPrintable(err));
    return nullptr;
  }
  // Taken while `pages` is still held here, as the next statement hands it to the window along
  // with the rows.
  auto rows = pages->query.cursor();
  return std::make_unique<masters::BrowseWindow>(spec, std::move(rows), std::move(pages), caller);
}

QString browseReceipts(FormSet* caller) {
  declareSearchVariables(caller);
  // Ten blanks are the answer if the window cannot be built or started, so this browse does not
  // return the no-show mark as the searches do.
  caller->setProp(kCashVar, QString(10, QLatin1Char(' ')));
  auto w = receiptBrowser(caller, false);
  if (!w || !w->start()) return caller->prop(kCashVar).toString();
  w->exec();
  caller->setProp(kCashVar, padded(w->chosen()));
  return caller->prop(kCashVar).toString();
}

// Must run before any form asks for these windows by name; hasPicker() and openPicker() go by the
// names registered here.
void registerPreoutSearches() {
  // The pick window of receipt-number boxes: a number, or "NOSHOW" when none was picked.
  registerPicker(QStringLiteral("seekpreout"), [](const PickRequest& r) -> QVariant {
    auto w = receiptBrowser(r.caller, true);
    if (!w || !w->start()) return QString::fromLatin1(kNoShow);
    w->exec();
    const QString chosen = w->chosen();
    // The mark is returned unpadded here, unlike the answers of the two search dialogs.
    return chosen.trimmed().isEmpty() ? QString::fromLatin1(kNoShow) : chosen;
  });
  // As pickers for the forms that open them by name: each answers its variable.
  registerPicker(QStringLiteral("preoutsfmt"), [](const PickRequest& r) { return QVariant(searchReceipt(r.caller)); });
  registerPicker(QStringLiteral("salcsfmt"), [](const PickRequest& r) { return QVariant(searchOrder(r.caller)); });
  registerPicker(QStringLiteral("lookpreoutbrs"),
                 [](const PickRequest& r) { return QVariant(browseReceipts(r.caller)); });
}

}  // namespace sp::receivables
