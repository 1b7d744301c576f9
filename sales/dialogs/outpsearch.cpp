/*
 * Finds a sales document by its number, by criteria or by browsing, and hands the number back both
 * as the answer and in the global ctradeno. OutpSearch holds the rules and builds the queries;
 * OutpSearchDialog collects criteria and, when no number was typed, passes the hits to
 * runResultList(); OutpBrowse shows documents under a choice of sort orders. Long lists are read a
 * page at a time, so a query object has to live as long as the window scrolling over it.
 * registerOutpSearch() makes the three windows available by picker name.
 */
#include "sales/dialogs/outpsearch.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "forms/framework/formlayout.h"
#include "forms/framework/hook.h"
#include "forms/framework/pickers.h"
#include "forms/framework/searchdialogs.h"
#include "forms/framework/support.h"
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

namespace {

using db::Cursor;
using db::Database;

// Numbers and codes pass through here before they are tested for blank or compared, since they can
// carry fill blanks up to the width of their field.
QString trimmed(const QString& s) { return text::rtrim(s).trimmed(); }

// ctmname is taken from ctm, every other name from outp. resultPages() gives up with an error when
// one of them is not defined there, so a name added here must exist in its table.
const char* const kResultFields[] = {"tradeno", "tradedate", "ctmno",   "ctmname", "recpno",  "udfkey1",
                                     "udfkey2", "udfkey3",   "tamount", "tax",     "monthsec"};

// The code's name in a master table; blank when the table or the row is not there.
QString nameOf(Database& db, const QString& table, const QString& key, const QString& code, const QString& field) {
  // A blank code answers blank without a read, which matters because the dialog calls this on each
  // change of the customer field.
  if (trimmed(code).isEmpty() || !db.tableDef(table)) return {};
  QString err;
  auto c = Cursor::openByKey(db, table, key, code, &err);
  return c && c->first() ? trimmed(c->text(field)) : QString();
}

QList<db::FieldDef> browseFields() {
  using db::C;
  using db::N;
  // The one row layout of the browse, used for copied rows and for paged ones. tradedate and
  // taxmark are character fields because they hold the text to be shown and not the stored date
  // and number.
  return {C(QStringLiteral("tradeno"), 10),    C(QStringLiteral("tradedate"), 10), C(QStringLiteral("ctmno"), 10),
          C(QStringLiteral("ctmname"), 50),    C(QStringLiteral("monthsec"), 4),   C(QStringLiteral("recpno"), 10),
          C(QStringLiteral("stno"), 10),       C(QStringLiteral("taxmark"), 4),    C(QStringLiteral("curtype"), 3),
          N(QStringLiteral("exrate"), 10, 4),  N(QStringLiteral("amount"), 14, 3), N(QStringLiteral("tax"), 14, 4),
          N(QStringLiteral("tamount"), 14, 3), C(QStringLiteral("salesno"), 10),   C(QStringLiteral("salesname"), 10),
          C(QStringLiteral("caseno"), 10),     C(QStringLiteral("casename"), 20),  C(QStringLiteral("deptno"), 2),
          C(QStringLiteral("deptname"), 14)};
}

}  // namespace

// ---- rules

QString OutpSearch::number(const QString& typed) { return text::big5Pad(text::big5Left(typed, 10), 10); }

// NOSHOW and four blanks make ten characters, the same width as number() gives, so quitting can be
// told from a blank number.
QString OutpSearch::quitAnswer() { return QStringLiteral("NOSHOW    "); }

// A blank key passes every row. Otherwise letter case counts: the key "AB" passes "xABy" but not
// "xaby".
bool OutpSearch::keyPasses(const QString& field, const QString& key) {
  const QString k = key.trimmed();
  return k.isEmpty() || field.contains(k, Qt::CaseSensitive);
}

// Everything passes while groups are off, and a blank group passes in any case. With the list
// "01,02", group "02" passes and "03" does not.
bool OutpSearch::groupPasses(const QString& dtgno, bool groupsOn, const QString& groupList) {
  const QString g = dtgno.trimmed();
  return !groupsOn || g.isEmpty() || groupList.contains(g);
}

// Only describes the query; no row is read until a page is asked for. The result keeps the address
// of db, so the database must outlive it. Null means that a table or a field is missing.
std::unique_ptr<forms::PagedQuery> OutpSearch::resultPages(db::Database& db, const OutpCriteria& c, QString* error) {
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  if (!outp || !ctm) {
    if (error) *error = QStringLiteral("no outp or ctm");
    return nullptr;
  }
  auto p = std::make_unique<forms::PagedQuery>();
  p->db = &db;
  for (const char* f : kResultFields) {
    const QString name = QString::fromLatin1(f);
    const bool fromCtm = name == QLatin1String("ctmname");
    const db::FieldDef* def = (fromCtm ? ctm : outp)->field(name);
    if (!def) {
      if (error) *error = QStringLiteral("no field %1").arg(name);
      return nullptr;
    }
    p->columns.append({(fromCtm ? QStringLiteral("c.") : QStringLiteral("o.")) + Database::quote(def->name), *def});
  }
  const db::FieldDef* date = outp->field(QStringLiteral("tradedate"));
  const db::FieldDef* code = outp->field(QStringLiteral("ctmno"));
  auto o = [](const char* f) { return QStringLiteral("o.") + Database::quote(QLatin1String(f)); };
  // The customer's name for the rows of each page only.
  p->from = QStringLiteral("%1 o LEFT JOIN %2 c ON c.%3 = o.%3")
                .arg(db.qualified(*outp), db.qualified(*ctm), Database::quote(code->name));
  // The row id comes last so that documents equal in date and number still have a fixed order,
  // which reading page by page depends on.
  p->keys = {{o("tradedate"), false}, {o("tradeno"), true}, {o("_rowid"), false}};
  if (!c.from.isValid() || !c.to.isValid()) {
    // An empty date finds nothing.
    p->where = QStringLiteral("1 = 0");
    return p;
  }
  // Conditions and bound values grow side by side. The question marks are matched by position, so
  // each condition added must append its values in the same order.
  QStringList where{QStringLiteral("%1 >= ? AND %1 <= ?").arg(o("tradedate"))};
  p->binds = {db::toStorage(*date, c.from), db::toStorage(*date, c.to)};
  if (!trimmed(c.ctmno).isEmpty()) {
    where << o("ctmno") + QStringLiteral(" = ?");
    p->binds << db::toStorage(*code, db::normalize(*code, c.ctmno));
  }
  // The custom keys: the trimmed text occurs in the field, letter case counting.
  for (int k = 0; k < 3; ++k) {
    const QString key = c.keys.value(k).trimmed();
    if (key.isEmpty()) continue;
    where << db.contains(o(QStringLiteral("udfkey%1").arg(k + 1).toLatin1().constData()), QStringLiteral("?"));
    p->binds << key;
  }
  // The data groups: a blank group passes, else it must occur in the user's list.
  const frame::Globals& g = frame::globals();
  if (g.xdtgmark == 1) {
    // Here the operands are the other way round from the custom keys: the user's list is the text
    // searched, and the row's group is what is looked for in it.
    const QString group = QStringLiteral("trim(%1)").arg(o("dtgno"));
    where << QStringLiteral("(%1 = '' OR %2)").arg(group, db.contains(QStringLiteral("?"), group));
    p->binds << g.xdtglist;
  }
  p->where = where.join(QStringLiteral(" AND "));
  return p;
}

// Reads all pages at once into one cursor and leaves it on the first row. A failed read answers
// null, not a partial list.
std::unique_ptr<db::Cursor> OutpSearch::results(db::Database& db, const OutpCriteria& c, QString* error) {
  auto pages = resultPages(db, c, error);
  if (!pages) return nullptr;
  auto out = pages->cursor();
  if (!pages->readAll(*out, error)) return nullptr;
  out->first();
  return out;
}

// Only 1 and 2 have a text of their own; every other value, 0 included, shows as the zero-rated
// kind.
QString OutpSearch::taxKindText(int taxmark) {
  return taxmark == 1 ? QStringLiteral("三聯") : taxmark == 2 ? QStringLiteral("二聯") : QStringLiteral("零稅");
}

std::unique_ptr<db::Cursor> OutpSearch::browseRows(const db::Cursor& list) {
  auto out = Cursor::inMemory(browseFields());
  QList<int> from;
  // Columns are matched by name, so the list may hold them in any order. A name that it lacks
  // gives -1, and that column is skipped for each row.
  for (int i = 0; i < out->columnCount(); ++i) from << list.columnIndex(out->column(i).name);
  const int date = out->columnIndex(QStringLiteral("tradedate")), tax = out->columnIndex(QStringLiteral("taxmark"));
  Cursor& src = const_cast<Cursor&>(list);
  // Walking the list moves its position although the parameter is const, so the position is kept
  // here and put back after the loop.
  const int keep = src.position();
  for (bool more = src.first(); more; more = src.next()) {
    out->append();
    for (int i = 0; i < from.size(); ++i) {
      if (from[i] < 0) continue;
      const QVariant v = src.value(from[i]);
      if (i == date) out->setValue(i, frame::dateText(v.toDate()));
      else if (i == tax) out->setValue(i, taxKindText(int(db::toDecimal(v).toLongLong())));
      else out->setValue(i, v);
    }
  }
  if (keep >= 0) src.go(keep);
  out->first();
  return out;
}

std::unique_ptr<db::Cursor> OutpSearch::browseList() { return Cursor::inMemory(browseFields()); }

// Describes the whole outp table for paged browsing, with one order for each sort the window
// offers. Reading starts only when a window or browseRows() asks for rows.
std::unique_ptr<forms::SortedPages> OutpSearch::browsePages(db::Database& db, QString* error) {
  const db::TableDef* outp = db.tableDef(QStringLiteral("outp"));
  if (!outp) {
    if (error) *error = QStringLiteral("no table outp");
    return nullptr;
  }
  auto o = [](const QString& f) { return QStringLiteral("o.") + Database::quote(f); };
  struct Name {
    const char *table, *code, *name;
  };
  const Name masters[] = {{"ctm", "ctmno", "ctmname"},
                          {"sales", "salesno", "salesname"},
                          {"case", "caseno", "casename"},
                          {"dept", "deptno", "deptname"}};
  // Maps each name column to the expression that yields it. The names are looked up from the
  // document's own code, so the query's FROM clause names outp alone.
  QHash<QString, QString> names;
  for (const Name& n : masters) {
    const db::TableDef* t = db.tableDef(QLatin1String(n.table));
    const QString name = QLatin1String(n.name), code = QLatin1String(n.code);
    // A master that is not there leaves its names blank.
    const bool there = t && t->field(name) && t->field(code) && db.tableExists(t->database, t->name);
    names.insert(name, there ? forms::nameLookup(db, *t, code, name, o(code)) : QStringLiteral("NULL"));
  }
  auto p = std::make_unique<forms::SortedPages>();
  forms::PagedQuery& q = p->query;
  q.db = &db;
  q.from = db.qualified(*outp) + QStringLiteral(" o");
  // The data groups, as the search: a blank group passes, else it must occur in the user's list.
  const frame::Globals& g = frame::globals();
  if (g.xdtgmark == 1) {
    const QString group = QStringLiteral("trim(%1)").arg(o(QStringLiteral("dtgno")));
    q.where = QStringLiteral("(%1 = '' OR %2)").arg(group, db.contains(QStringLiteral("?"), group));
    q.binds << g.xdtglist;
  }
  // The positions of the two columns that shape rewrites. Both names occur in browseFields(), so
  // neither stays at -1.
  int date = -1, tax = -1;
  for (const db::FieldDef& f : browseFields()) {
    if (f.name == QLatin1String("tradedate")) date = static_cast<int>(q.columns.size());
    if (f.name == QLatin1String("taxmark")) tax = static_cast<int>(q.columns.size());
    // The columns have to match browseFields() one for one. A looked-up name goes first, then
    // outp's own field; a field that outp lacks is filled with NULL, so later columns keep their
    // places.
    if (names.contains(f.name)) q.columns.append({names.value(f.name), f});
    else if (const db::FieldDef* own = outp->field(f.name)) q.columns.append({o(f.name), *own});
    else q.columns.append({QStringLiteral("NULL"), f});
  }
  // The date and the tax kind become text only in the rows already read; the orders below work on
  // the stored fields.
  q.shape = [date, tax](QVariantList& v) {
    v[date] = frame::dateText(v[date].toDate());
    v[tax] = taxKindText(int(db::toDecimal(v[tax]).toLongLong()));
  };
  const forms::PagedQuery::Key number{o(QStringLiteral("tradeno")), true}, rowid{o(QStringLiteral("_rowid")), false};
  // Each sort ends in the number and the row id, so documents with equal values keep one definite
  // order.
  auto by = [&](const QString& expr) { return forms::SortedPages::Order{{{expr, true}, number, rowid}, {}, {}, {}}; };
  // The customer's name in its own order (equal names by code, then number); without customers, blank.
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  // The text NULL shows that no usable ctm was found. The sort then runs on a constant, which
  // leaves the number to decide, and ctm is not dereferenced.
  const forms::SortedPages::Order byName =
      names.value(QStringLiteral("ctmname")) == QLatin1String("NULL")
          ? by(QStringLiteral("''"))
          : forms::nameOrder(db, *ctm, QStringLiteral("ctmno"), QStringLiteral("ctmname"), o(QStringLiteral("ctmno")),
                             {number, rowid}, outp);
  // The sorts' orders: each but the customer's name a range of a page order of outp.
  p->orders = {
      {{number, rowid}, {}, {}, {}},     forms::shownDateOrder(o(QStringLiteral("tradedate")), {number, rowid}),
      by(o(QStringLiteral("ctmno"))),    byName,
      by(o(QStringLiteral("monthsec"))), by(o(QStringLiteral("recpno")))};
  return p;
}

std::unique_ptr<db::Cursor> OutpSearch::browseRows(db::Database& db, QString* error) {
  auto pages = browsePages(db, error);
  if (!pages) return nullptr;
  auto rows = browseList();
  // browsePages() leaves the keys in its orders only, so a straight read has to take one over; the
  // first sorts by number.
  pages->query.keys = pages->orders.first().keys;
  pages->query.pageSize = 5000;  // every row: fewer, larger reads
  if (!pages->query.readAll(*rows, error)) return nullptr;
  rows->first();
  return rows;
}

// ---- outpsfmt

OutpSearchDialog::OutpSearchDialog(forms::FormSet* caller)
    : FormSet(QStringLiteral("outpsfmt"), QStringLiteral("客戶銷貨查詢處理"), caller), caller_(caller) {
  setCondFlag(forms::EditState::Edit);
  // The key value starts as the quit answer, and only confirm() replaces it with something else.
  setKeyValue(OutpSearch::quitAnswer());
  // Made before fields() runs, because the customer row takes this button in.
  search_ = new forms::CommandButton(QStringLiteral("..."), this);
  search_->setObjectName(QStringLiteral("Command3"));
  search_->setToolTip(QStringLiteral("按此鈕可查詢客戶資料"));
  search_->setAccessibleName(QStringLiteral("按此鈕可查詢客戶資料"));
  search_->setFixedWidth(search_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  forms::FormBuilder(this).build(fields());
  // The program's own date is used when it is set, the system's date otherwise.
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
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
  // Wired last, when all the controls exist and the starting dates are in place.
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
  // Entering the number field opens the other criteria again; numberLeft() decides on leaving it
  // whether they stay open.
  connect(number_->box(), &forms::TextBox::entered, this, [this] { setRangeOpen(true); });
  connect(number_->box(), &QLineEdit::editingFinished, this, [this] { numberLeft(); });
  connect(customer_->box(), &QLineEdit::textChanged, this, [this] { showCustomerName(); });
  connect(search_, &QPushButton::clicked, this, [this] {
    // The code is passed in as a starting value and comes back changed. When the search is left
    // without a choice, or gives a blank code, the customer field keeps its text.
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

void OutpSearchDialog::setRangeOpen(bool open) {
  for (QWidget* w : std::initializer_list<QWidget*>{customer_, search_, from_, to_}) w->setEnabled(open);
}

void OutpSearchDialog::showCustomerName() {
  name_->box()->setText(nameOf(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"), customer_->box()->text(),
                               QStringLiteral("ctmname")));
}

// Leaving the field with a known number copies that document's customer, and its date into both
// ends of the range. An unknown number empties these fields and brings up a message, but stays in
// its own field.
void OutpSearchDialog::numberLeft() {
  const QString no = trimmed(number_->box()->text());
  if (!no.isEmpty()) {
    QString err;
    auto doc = Cursor::openByKey(database(), QStringLiteral("outp"), QStringLiteral("tradeno"), no, &err);
    if (doc && doc->first()) {
      customer_->box()->setText(trimmed(doc->text(QStringLiteral("ctmno"))));
      const QString d = frame::dateText(doc->date(QStringLiteral("tradedate")));
      from_->box()->setText(d);
      to_->box()->setText(d);
    } else {
      customer_->box()->clear();
      from_->box()->setText(frame::dateText(QDate()));
      to_->box()->setText(frame::dateText(QDate()));
      forms::platformBox(this, QStringLiteral("此資料不在檔內"), forms::BoxIcon::Stop);
    }
  }
  // Any number, known or not, closes the other criteria; a blank one opens them.
  setRangeOpen(no.isEmpty());
}

OutpCriteria OutpSearchDialog::criteria() const {
  OutpCriteria c;
  c.tradeno = number_->box()->text();
  c.from = frame::parseDateText(from_->box()->text());
  c.to = frame::parseDateText(to_->box()->text());
  c.ctmno = customer_->box()->text();
  // The keys are added in field order, blanks included, so position 0 belongs to udfkey1, as
  // resultPages() expects.
  for (forms::LabeledText* k : keys_) c.keys << k->box()->text();
  return c;
}

void OutpSearchDialog::confirm() {
  if (!checkPendingFields()) return;
  const OutpCriteria c = criteria();
  // A blank entry becomes ten blanks, which trimmed() shows as empty, and that starts the search
  // by criteria. A typed number is answered without being checked here.
  QString ctradeno = OutpSearch::number(c.tradeno);
  // Stored before the list opens, because runResultList() answers this value when the user quits.
  // After a blank entry, quitting the list therefore gives ten blanks and not a number from an
  // earlier search.
  frame::globals().ctradeno = ctradeno;
  if (trimmed(ctradeno).isEmpty()) {
    QString err;
    auto pages = OutpSearch::resultPages(database(), c, &err);
    auto found = pages ? pages->cursor() : nullptr;
    // Only the first page is read here; the list reads on as it scrolls. On a failure the blank
    // number stays as the answer.
    if (!found || pages->readPage(*found, &err) < 0) {
      qWarning("outpsfmt: %s", qPrintable(err));
    } else {
      // The hits are selected for the list to show, so the earlier selection is kept here and
      // restored once they are closed.
      const QString before = selectedAlias();
      const QString alias = QStringLiteral("outpsfmt_hits");
      found->first();
      // The workspace owns the cursor from here on and found is empty, which is why first() is
      // called before.
      ws().adopt(std::move(found), alias);
      ws().select(alias);
      // pages stays owned here and must last until the list has closed, since scrolling reads
      // through it.
      ctradeno = runResultList(this, pages.get());
      ws().close(alias);
      if (!before.isEmpty()) ws().select(before);
    }
  }
  frame::globals().ctradeno = ctradeno;
  setKeyValue(ctradeno);
  release();
}

void OutpSearchDialog::quit() {
  frame::globals().ctradeno = OutpSearch::quitAnswer();
  setKeyValue(OutpSearch::quitAnswer());
  release();
}

QString OutpSearchDialog::run(forms::FormSet* caller) {
  OutpSearchDialog d(caller);
  // A window that does not start counts as quit.
  if (!d.start()) return OutpSearch::quitAnswer();
  d.exec();
  return d.answer();
}

// ---- lookoutp

forms::HitListDef resultListDef() {
  using forms::GridColumn;
  // Read once, when the definition is made, and used for every amount in that list.
  const int dec = MoneyRules::fromSettings().amountDecimals;
  auto amount = [dec](const Cursor& c) {
    return QVariant(frame::getcomma(c.num(QStringLiteral("tamount")), 14, dec).trimmed());
  };
  return {QStringLiteral("lookoutp"),
          QStringLiteral("銷貨單據瀏覽"),
          {{QStringLiteral("銷貨單號 "), QStringLiteral("tradeno"), 10},
           {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 10},
           {QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
           {QStringLiteral("客戶名稱"), QStringLiteral("ctmname"), 24},
           GridColumn(QStringLiteral("銷貨金額"), amount, 14),
           {QStringLiteral("發票號碼 "), QStringLiteral("recpno"), 10},
           {QStringLiteral("自訂欄一"), QStringLiteral("udfkey1"), 16},
           {QStringLiteral("自訂欄位二"), QStringLiteral("udfkey2"), 16},
           {QStringLiteral("自訂欄位三"), QStringLiteral("udfkey3"), 16}},
          false};
}

namespace {

// The cells of the sort column in the browse's sort colour.
class SortColumnCells : public QStyledItemDelegate {
 public:
  SortColumnCells(const OutpBrowse* browse, QObject* parent) : QStyledItemDelegate(parent), browse_(browse) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    // The sort column is asked for at each painting, so the colour follows the chosen sort as soon
    // as the view is repainted.
    if (index.column() == browse_->sortColumn()) o->backgroundBrush = masters::kBrowseSortCell;
  }

 private:
  const OutpBrowse* browse_;
};

}  // namespace

void editResultListHook(forms::FormSet* list) {
  const QString name = list->hookName();
  // Without a hook file there is nothing to adjust: the user is told the path where it was
  // expected, and no window opens.
  if (forms::hookFilePath(name).isEmpty()) {
    const QString path = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + name);
    frame::msgbox(QStringLiteral("S欄位名稱調整檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
    return;
  }
  // The adjust window checks the hook before it stores it; the next opening reads it.
  forms::openPicker(QStringLiteral("scr_stdadj"), forms::PickRequest{list, name, 5, 20, {}});
  frame::msgbox(QStringLiteral("S請按確定鈕開始編譯程式!"));
}

QString runResultList(forms::FormSet* caller, forms::PagedQuery* pages) {
  // Kept as the answer for both a list that does not start and one that is quit.
  const QString before = frame::globals().ctradeno;
  forms::HitList w(resultListDef(), caller);
  w.scrPrg = QStringLiteral("Scr_lookoutp");
  if (!w.start()) return before;
  // Without pages, as when opened by its picker name, the list shows just the rows that the
  // caller's cursor already holds.
  if (pages) readsOnAsItScrolls(w, *pages);
  // The key columns (from the seventh on) pick nothing on a double-click.
  w.showGrid()->onDoubleClick = [](const QModelIndex& at) { return at.isValid() && at.column() >= 6; };
  if (frame::setting::resultAdjust() == frame::setting::ResultAdjust::Shown) {
    auto* adjust = new forms::CommandButton(QStringLiteral("調整"), &w);
    adjust->setObjectName(QStringLiteral("Command3"));
    adjust->setToolTip(QStringLiteral("調整劃面"));
    adjust->setAccessibleName(QStringLiteral("調整劃面"));
    w.bottomRow()->addStretch(1);
    w.bottomRow()->addWidget(adjust);
    QObject::connect(adjust, &QPushButton::clicked, &w, [&w] { editResultListHook(&w); });
  }
  w.exec();
  const QString picked = w.result();
  // Quit leaves ctradeno as it was.
  if (trimmed(picked).isEmpty()) return before;
  frame::globals().ctradeno = OutpSearch::number(picked);
  return frame::globals().ctradeno;
}

// ---- lookoutpbrs

masters::BrowseSpec OutpBrowse::spec() {
  using frame::Figure;
  auto col = [](const char* header, const char* field, int width) {
    return forms::GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width);
  };
  auto sort = [](const char* caption, const char* field) {
    return QPair<QString, QString>(QString::fromUtf8(caption), QString::fromLatin1(field));
  };
  // The sorts stand in the same sequence as the orders in browsePages(): number, date, customer
  // code, customer name, month, invoice. A sort added or moved here needs the same change there.
  return {
      QStringLiteral("stdforms"),
      QStringLiteral("客戶銷貨資料瀏覽"),
      {col("銷貨單號", "tradeno", 10), col("銷貨日期", "tradedate", 10), col("客戶代號", "ctmno", 10),
       col("客戶名稱", "ctmname", 24), col("帳款月份", "monthsec", 6), col("發票號碼", "recpno", 10),
       col("出貨庫別", "stno", 8), col("加值稅", "taxmark", 6), col("幣別", "curtype", 4),
       col("匯率", "exrate", 8).withPicture(QStringLiteral("99999.9999")),
       col("金額小計", "amount", 12).as(Figure::DocumentAmount), col("營業稅", "tax", 10).as(Figure::DocumentAmount),
       col("銷貨總計", "tamount", 12).as(Figure::DocumentAmount), col("業務代號", "salesno", 8),
       col("業務人員", "salesname", 10), col("專案代號", "caseno", 8), col("專案名稱", "casename", 16),
       col("部門代號", "deptno", 6), col("部門名稱", "deptname", 12)},
      {sort("銷貨單號", "tradeno"), sort("銷貨日期", "tradedate"), sort("客戶代號", "ctmno"),
       sort("客戶名稱", "ctmname"), sort("帳款月份", "monthsec"), sort("發票號碼", "recpno")}};
}

namespace {

// The pages opening on the document of the number.
std::unique_ptr<forms::SortedPages> openingOn(std::unique_ptr<forms::SortedPages> pages, const QString& ctradeno) {
  // With a blank number, without pages or without outp, the pages go back unchanged and open at
  // their start.
  const QString want = trimmed(ctradeno);
  const db::TableDef* outp = pages && !want.isEmpty() ? pages->query.db->tableDef(QStringLiteral("outp")) : nullptr;
  if (outp) {
    const db::FieldDef& no = *outp->field(QStringLiteral("tradeno"));
    pages->openOn(QStringLiteral("o.\"tradeno\" = ?"), {db::toStorage(no, db::normalize(no, want))});
  }
  return pages;
}

}  // namespace

// Starts with an empty list of the browse's layout, which the pages then fill.
OutpBrowse::OutpBrowse(std::unique_ptr<forms::SortedPages> pages, forms::FormSet* caller, const QString& ctradeno)
    : OutpBrowse(OutpSearch::browseList(), openingOn(std::move(pages), ctradeno), caller, ctradeno) {}

OutpBrowse::OutpBrowse(std::unique_ptr<db::Cursor> rows, forms::FormSet* caller, const QString& ctradeno)
    : OutpBrowse(std::move(rows), nullptr, caller, ctradeno) {}

OutpBrowse::OutpBrowse(std::unique_ptr<db::Cursor> rows, std::unique_ptr<forms::SortedPages> pages,
                       forms::FormSet* caller, const QString& ctradeno)
    : BrowseWindow(spec(), std::move(rows), std::move(pages), caller), ctradeno_(ctradeno) {
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowMinMaxButtonsHint);
  pickGrid()->grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pickGrid()->grid()->setItemDelegate(new SortColumnCells(this, pickGrid()->grid()));
  auto numberAt = [this](int row) { return trimmed(pickGrid()->model()->value(row, 0).toString()); };
  // numberAt is captured by copy, as the handlers outlive this constructor. It reads column 0, so
  // the number must stay the first column of spec(). Without a current row the answer is blank.
  pickGrid()->onPick = [this, numberAt] {
    const QModelIndex cur = pickGrid()->grid()->currentIndex();
    ctradeno_ = cur.isValid() ? numberAt(cur.row()) : QString();
    setKeyValue(ctradeno_);
    release();
  };
  pickGrid()->onQuit = [this] {
    ctradeno_.clear();
    setKeyValue(QString());
    release();
  };
  connect(pickGrid()->grid(), &QTableView::clicked, this, [this, numberAt](const QModelIndex& at) {
    // A click on the number marks that document as the one to return to after a change of sort;
    // clicks on other columns leave the mark alone.
    if (at.column() == 0) ctradeno_ = numberAt(at.row());
  });
  // After the window's own sort and quick find, which these connections follow.
  connect(sortChooser(), &QComboBox::activated, this, [this] { toCtradeno(); });
  connect(quickFind(), &QLineEdit::editingFinished, this, [this, numberAt] {
    // A blank search leaves the marked document as it is. Otherwise the row the quick find ended
    // on becomes the marked one.
    if (trimmed(quickFind()->text()).isEmpty()) return;
    const QModelIndex cur = pickGrid()->grid()->currentIndex();
    ctradeno_ = cur.isValid() ? numberAt(cur.row()) : QString();
  });
  toCtradeno(false);  // a list read a page at a time opened on it
}

int OutpBrowse::sortColumn() const {
  // Translates the chosen sort into a column by its field name: the sort on monthsec gives column
  // 4. When nothing matches, column 0 is answered.
  const QString field = spec().sorts.value(sortChooser()->currentIndex()).second;
  const QList<forms::GridColumn> cols = spec().columns;
  for (int i = 0; i < cols.size(); ++i)
    if (cols[i].field == field) return i;
  return 0;
}

// Puts the cursor on the document in ctradeno_ and makes its row current. With pages and read
// true, the document's page is fetched in the current order; with read false, the pages already
// opened there. Without pages the rows in memory are searched. A number that is not found leads to
// the first row.
void OutpBrowse::toCtradeno(bool read) {
  db::Cursor* c = snapshot();
  if (!c) return;
  const QString want = trimmed(ctradeno_);
  const db::TableDef* outp = pages() ? database().tableDef(QStringLiteral("outp")) : nullptr;
  if (outp && !want.isEmpty() && !read) {
    if (c->eof()) c->first();  // the number is gone
  } else if (outp && !want.isEmpty()) {
    // The document's page and the one before it, read in the current order.
    const db::FieldDef& no = *outp->field(QStringLiteral("tradeno"));
    QString err;
    pages()->locate(QStringLiteral("o.\"tradeno\" = ?"), {db::toStorage(no, db::normalize(no, want))}, *c, &err);
    if (!err.isEmpty()) qWarning("lookoutpbrs: %s", qPrintable(err));
    // locate() has changed the rows in the cursor, so the model is reloaded before an index is
    // taken from it.
    pickGrid()->model()->reload();
    if (c->eof()) c->first();
  } else if (want.isEmpty() ||
             !c->locate([&](const Cursor& r) { return trimmed(r.text(QStringLiteral("tradeno"))) == want; })) {
    c->first();
  }
  // An empty list gives -1, and the invalid index that follows leaves no cell current.
  const int row = c->eof() ? -1 : c->position();
  QTableView* g = pickGrid()->grid();
  g->setCurrentIndex(row >= 0 ? pickGrid()->model()->index(row, sortColumn()) : QModelIndex());
  // Repaints every row, since a new sort moves the coloured column.
  g->viewport()->update();
  g->setFocus();
}

QString OutpBrowse::run(forms::FormSet* caller, const QString& listAlias, const QString& ctradeno) {
  if (!caller) return {};
  std::unique_ptr<db::Cursor> rows;
  const QString alias = listAlias.isEmpty() ? caller->selectedAlias() : listAlias;
  db::Cursor* list = alias.isEmpty() ? nullptr : caller->cursor(alias);
  // A list is shown only when it has both the number and the customer's name; with any other
  // cursor the browse covers the whole of outp.
  if (list && list->columnIndex(QStringLiteral("tradeno")) >= 0 && list->columnIndex(QStringLiteral("ctmname")) >= 0) {
    rows = OutpSearch::browseRows(*list);
  }
  std::unique_ptr<forms::SortedPages> pages;
  if (!rows) {
    QString err;
    pages = OutpSearch::browsePages(caller->database(), &err);
    if (!pages) {
      qWarning("lookoutpbrs: %s", qPrintable(err));
      return {};
    }
  }
  // Either rows or pages is set, not both: with rows given, pages is null and openingOn() passes
  // it through.
  OutpBrowse w(rows ? std::move(rows) : OutpSearch::browseList(), openingOn(std::move(pages), ctradeno), caller,
               ctradeno);
  if (!w.start()) return {};
  w.exec();
  // Quitting clears the window's number, so the global becomes blank here, whereas quitting the
  // result list leaves it unchanged.
  frame::globals().ctradeno = w.ctradeno();
  return w.ctradeno();
}

void registerOutpSearch() {
  forms::registerPicker(QStringLiteral("outpsfmt"),
                        [](const forms::PickRequest& r) { return QVariant(OutpSearchDialog::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookoutp"),
                        [](const forms::PickRequest& r) { return QVariant(runResultList(r.caller)); });
  forms::registerPicker(QStringLiteral("lookoutpbrs"), [](const forms::PickRequest& r) {
    // A valid request value names the document to open on, even when it is blank; without one the
    // global number is used. The first extra may name the list to show.
    const QString start = r.value.isValid() ? r.value.toString() : frame::globals().ctradeno;
    return QVariant(OutpBrowse::run(r.caller, r.extra.value(0).toString(), start));
  });
}

}  // namespace sp::sales
