/*
 * Builds the queries behind the sales document search and the browse window, and runs the result
 * list on top of them. resultPages turns the criteria into a paged query, and results reads that
 * same query to its end. browsePages lays out the browse columns with one order for each sort, and
 * browseRows either reads them whole or reshapes a list the caller prepared. A picked number
 * leaves through frame::globals().ctradeno as well as through the return value. The three windows
 * can be opened by name only after registerOutpSearch has run.
 */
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
#include "sales/dialogs/document/outpbrowse.h"
#include "sales/dialogs/document/outpsearchdialog.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using namespace outpparts;

namespace {

using db::Cursor;
using db::Database;

// The column order of the result table. resultPages takes ctmname from ctm and the rest from outp,
// so a name added here must be a field of outp or the query is refused.
const char* const kResultFields[] = {"tradeno", "tradedate", "ctmno",   "ctmname", "recpno",  "udfkey1",
                                     "udfkey2", "udfkey3",   "tamount", "tax",     "monthsec"};

// browseRows and browsePages both match their source to these names, so a column added here
// appears in both, blank where the source has no such field.
QList<db::FieldDef> browseFields() {
  using db::C;
  using db::N;
  // tradedate and taxmark are character fields here because the rows hold their shown text, not
  // the stored date and number.
  return {C(QStringLiteral("tradeno"), 10),    C(QStringLiteral("tradedate"), 10), C(QStringLiteral("ctmno"), 10),
          C(QStringLiteral("ctmname"), 50),    C(QStringLiteral("monthsec"), 4),   C(QStringLiteral("recpno"), 10),
          C(QStringLiteral("stno"), 10),       C(QStringLiteral("taxmark"), 4),    C(QStringLiteral("curtype"), 3),
          N(QStringLiteral("exrate"), 10, 4),  N(QStringLiteral("amount"), 14, 3), N(QStringLiteral("tax"), 14, 4),
          N(QStringLiteral("tamount"), 14, 3), C(QStringLiteral("salesno"), 10),   C(QStringLiteral("salesname"), 10),
          C(QStringLiteral("caseno"), 10),     C(QStringLiteral("casename"), 20),  C(QStringLiteral("deptno"), 2),
          C(QStringLiteral("deptname"), 14)};
}

}  // namespace

namespace outpparts {
QString trimmed(const QString& s) { return text::rtrim(s).trimmed(); }
}  // namespace outpparts

// ---- rules

QString OutpSearch::number(const QString& typed) { return text::big5Pad(text::big5Left(typed, 10), 10); }

// Not blank, so a test for an empty number does not take a quit for one.
QString OutpSearch::quitAnswer() { return QStringLiteral("NOSHOW    "); }

// An empty key keeps the row, just as it adds no condition in resultPages. The key " ab " keeps
// "xaby" and drops "xABy".
bool OutpSearch::keyPasses(const QString& field, const QString& key) {
  const QString k = key.trimmed();
  return k.isEmpty() || field.contains(k, Qt::CaseSensitive);
}

// Plain occurrence in the text decides, so the list needs no particular separator: "A1" passes
// with "A1,B2" and fails with "B2".
bool OutpSearch::groupPasses(const QString& dtgno, bool groupsOn, const QString& groupList) {
  const QString g = dtgno.trimmed();
  return !groupsOn || g.isEmpty() || groupList.contains(g);
}

// Only describes the query; the caller does the reading. Null means that a table or field
// definition is missing, and error then says which, while criteria without a date still give a
// query.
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
    // The table alias is needed because ctmno stands in both joined tables.
    p->columns.append({(fromCtm ? QStringLiteral("c.") : QStringLiteral("o.")) + Database::quote(def->name), *def});
  }
  // Both names are in kResultFields, so the loop above has already returned if outp lacks either.
  // That is why the two pointers are used below without a test.
  const db::FieldDef* date = outp->field(QStringLiteral("tradedate"));
  const db::FieldDef* code = outp->field(QStringLiteral("ctmno"));
  auto o = [](const char* f) { return QStringLiteral("o.") + Database::quote(QLatin1String(f)); };
  // The customer's name for the rows of each page only.
  p->from = QStringLiteral("%1 o LEFT JOIN %2 c ON c.%3 = o.%3")
                .arg(db.qualified(*outp), db.qualified(*ctm), Database::quote(code->name));
  // _rowid comes last to set apart rows that share both date and number, so the place where one
  // page ends and the next begins is definite.
  p->keys = {{o("tradedate"), false}, {o("tradeno"), true}, {o("_rowid"), false}};
  if (!c.from.isValid() || !c.to.isValid()) {
    // An empty date finds nothing.
    p->where = QStringLiteral("1 = 0");
    // Leaves without binds, since this condition has no placeholder. The caller gets an empty
    // table with the right columns rather than null.
    return p;
  }
  // Placeholders are filled by position, so each condition added from here on must add its bind in
  // the same order. A start later than the end simply finds nothing; the two are not swapped.
  QStringList where{QStringLiteral("%1 >= ? AND %1 <= ?").arg(o("tradedate"))};
  p->binds = {db::toStorage(*date, c.from), db::toStorage(*date, c.to)};
  if (!trimmed(c.ctmno).isEmpty()) {
    where << o("ctmno") + QStringLiteral(" = ?");
    p->binds << db::toStorage(*code, db::normalize(*code, c.ctmno));
  }
  // The custom keys: the trimmed text occurs in the field, letter case counting.
  for (int k = 0; k < 3; ++k) {
    // value() answers an empty string past the end, so a list of fewer than three keys will do.
    // Key 0 belongs to udfkey1, hence the k + 1 below.
    const QString key = c.keys.value(k).trimmed();
    if (key.isEmpty()) continue;
    where << db.contains(o(QStringLiteral("udfkey%1").arg(k + 1).toLatin1().constData()), QStringLiteral("?"));
    p->binds << key;
  }
  // The data groups: a blank group passes, else it must occur in the user's list.
  const frame::Globals& g = frame::globals();
  if (g.xdtgmark == 1) {
    // The roles are the reverse of the custom keys: the bound list is the text searched, and the
    // column is the piece looked for.
    const QString group = QStringLiteral("trim(%1)").arg(o("dtgno"));
    where << QStringLiteral("(%1 = '' OR %2)").arg(group, db.contains(QStringLiteral("?"), group));
    p->binds << g.xdtglist;
  }
  p->where = where.join(QStringLiteral(" AND "));
  return p;
}

// Reads the pages of resultPages into one cursor and leaves it on the first row. When a read fails
// the answer is null, and the rows read up to then are dropped.
std::unique_ptr<db::Cursor> OutpSearch::results(db::Database& db, const OutpCriteria& c, QString* error) {
  auto pages = resultPages(db, c, error);
  if (!pages) return nullptr;
  auto out = pages->cursor();
  if (!pages->readAll(*out, error)) return nullptr;
  out->first();
  return out;
}

// Any value other than 1 and 2 takes the last text, so 0 and 3 look the same.
QString OutpSearch::taxKindText(int taxmark) {
  return taxmark == 1 ? QStringLiteral("三聯") : taxmark == 2 ? QStringLiteral("二聯") : QStringLiteral("零稅");
}

std::unique_ptr<db::Cursor> OutpSearch::browseRows(const db::Cursor& list) {
  auto out = Cursor::inMemory(browseFields());
  QList<int> from;
  // from[i] is the list's column that feeds browse column i, negative when the list has none.
  // Finding them once spares a search by name in every row.
  for (int i = 0; i < out->columnCount(); ++i) from << list.columnIndex(out->column(i).name);
  const int date = out->columnIndex(QStringLiteral("tradedate")), tax = out->columnIndex(QStringLiteral("taxmark"));
  // Walking the rows moves the cursor, so const has to be cast away. The position is noted first
  // and restored after the loop, which leaves the caller on the same row.
  Cursor& src = const_cast<Cursor&>(list);
  const int keep = src.position();
  for (bool more = src.first(); more; more = src.next()) {
    out->append();
    for (int i = 0; i < from.size(); ++i) {
      if (from[i] < 0) continue;
      const QVariant v = src.value(from[i]);
      // These two columns change on the way: a taxmark of 2, for example, is stored as "二聯".
      if (i == date) out->setValue(i, frame::dateText(v.toDate()));
      else if (i == tax) out->setValue(i, taxKindText(int(db::toDecimal(v).toLongLong())));
      else out->setValue(i, v);
    }
  }
  if (keep >= 0) src.go(keep);
  out->first();
  return out;
}

// Shares browseFields with browsePages, so the rows of that query fit this list.
std::unique_ptr<db::Cursor> OutpSearch::browseList() { return Cursor::inMemory(browseFields()); }

// Gives each browse column an expression (a name lookup, a field of outp or NULL) and then adds
// the key lists of the sorts. Null comes back only when outp is not defined; a missing master
// merely blanks its names.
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
  // Table, code field and name field of each master. The code field must have the same name in
  // outp, because the lookup compares it with o.code.
  const Name masters[] = {{"ctm", "ctmno", "ctmname"},
                          {"sales", "salesno", "salesname"},
                          {"case", "caseno", "casename"},
                          {"dept", "deptno", "deptname"}};
  QHash<QString, QString> names;
  for (const Name& n : masters) {
    const db::TableDef* t = db.tableDef(QLatin1String(n.table));
    const QString name = QLatin1String(n.name), code = QLatin1String(n.code);
    // A master that is not there leaves its names blank.
    const bool there = t && t->field(name) && t->field(code) && db.tableExists(t->database, t->name);
    // The text NULL is also the mark of a missing master, which byName tests for further down.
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
  // Positions within q.columns, noted just before the field is appended. Both names are in
  // browseFields, so neither is still -1 when shape uses them.
  int date = -1, tax = -1;
  for (const db::FieldDef& f : browseFields()) {
    if (f.name == QLatin1String("tradedate")) date = static_cast<int>(q.columns.size());
    if (f.name == QLatin1String("taxmark")) tax = static_cast<int>(q.columns.size());
    // A looked-up name wins over a field of the same name in outp. A field outp lacks is read as
    // NULL instead of being skipped, so the columns keep the places browseFields gives them.
    if (names.contains(f.name)) q.columns.append({names.value(f.name), f});
    else if (const db::FieldDef* own = outp->field(f.name)) q.columns.append({o(f.name), *own});
    else q.columns.append({QStringLiteral("NULL"), f});
  }
  // Turns the stored date and tax kind of a row into their shown text. The positions are captured
  // by value because the query outlives this function.
  q.shape = [date, tax](QVariantList& v) {
    v[date] = frame::dateText(v[date].toDate());
    v[tax] = taxKindText(int(db::toDecimal(v[tax]).toLongLong()));
  };
  // These two close each order, so rows equal in the sorted field still have a fixed sequence.
  const forms::PagedQuery::Key number{o(QStringLiteral("tradeno")), true}, rowid{o(QStringLiteral("_rowid")), false};
  auto by = [&](const QString& expr) { return forms::SortedPages::Order{{{expr, true}, number, rowid}, {}, {}, {}}; };
  // The customer's name in its own order (equal names by code, then number); without customers, blank.
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  // Without customers the sort key is a constant, which leaves the order to number and _rowid. ctm
  // is dereferenced only in the other branch, where the lookup above has proved that it exists.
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
  // The query's own keys are still unset here. Whoever reads it takes them from one of the orders,
  // as browseRows does.
  return p;
}

std::unique_ptr<db::Cursor> OutpSearch::browseRows(db::Database& db, QString* error) {
  auto pages = browsePages(db, error);
  if (!pages) return nullptr;
  auto rows = browseList();
  // The first order is by number, then _rowid, so the full list comes out in number order.
  pages->query.keys = pages->orders.first().keys;
  pages->query.pageSize = 5000;  // every row: fewer, larger reads
  if (!pages->query.readAll(*rows, error)) return nullptr;
  rows->first();
  return rows;
}

// ---- lookoutp

forms::HitListDef resultListDef() {
  using forms::GridColumn;
  // Read once for each definition and captured by value, since the column's function runs after
  // this one has returned.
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

void editResultListHook(forms::FormSet* list) {
  const QString name = list->hookName();
  if (forms::hookFilePath(name).isEmpty()) {
    // The path serves only the message; hookFilePath has already settled that there is no hook.
    const QString path = QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + name);
    frame::msgbox(QStringLiteral("S欄位名稱調整檔(") + QDir::toNativeSeparators(path) + QStringLiteral("),不存在"));
    return;
  }
  // The adjust window checks the hook before it stores it; the next opening reads it.
  forms::openPicker(QStringLiteral("scr_stdadj"), forms::PickRequest{list, name, 5, 20, {}});
  frame::msgbox(QStringLiteral("S請按確定鈕開始編譯程式!"));
}

QString runResultList(forms::FormSet* caller, forms::PagedQuery* pages) {
  // Noted before the window opens, because a failed start and a quit both answer with it.
  const QString before = frame::globals().ctradeno;
  forms::HitList w(resultListDef(), caller);
  w.scrPrg = QStringLiteral("Scr_lookoutp");
  if (!w.start()) return before;
  // The pages are handed over by reference and read while the list scrolls, so the caller must
  // keep them until this function returns.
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
    // The button is a child of w, which lives until this function returns, so the captured
    // reference holds for each click.
    QObject::connect(adjust, &QPushButton::clicked, &w, [&w] { editResultListHook(&w); });
  }
  w.exec();
  const QString picked = w.result();
  // Quit leaves ctradeno as it was.
  if (trimmed(picked).isEmpty()) return before;
  // The global and the answer are the same ten characters: a picked "A0001" goes back with five
  // blanks after it.
  frame::globals().ctradeno = OutpSearch::number(picked);
  return frame::globals().ctradeno;
}

// Each entry adapts a pick request to a plain function. lookoutp opened by name gets no pages, so
// it shows just the rows already in the caller's table.
void registerOutpSearch() {
  forms::registerPicker(QStringLiteral("outpsfmt"),
                        [](const forms::PickRequest& r) { return QVariant(OutpSearchDialog::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookoutp"),
                        [](const forms::PickRequest& r) { return QVariant(runResultList(r.caller)); });
  forms::registerPicker(QStringLiteral("lookoutpbrs"), [](const forms::PickRequest& r) {
    // Only an unset value falls back to the global; a valid but empty one is passed on as the
    // start.
    const QString start = r.value.isValid() ? r.value.toString() : frame::globals().ctradeno;
    // value(0) answers a default when the request carries no extra, so the alias is then empty and
    // run falls back on the caller's list.
    return QVariant(OutpBrowse::run(r.caller, r.extra.value(0).toString(), start));
  });
}

}  // namespace sp::sales
