/*
 * Supplies the queries behind finding and browsing cash receipts, and the picker names that open
 * the windows for it. One query takes a date range and an optional customer and can be handed out
 * as pages or read whole into a cursor; two others list the receipts with the names of customer,
 * case, department and salesperson, one as a single cursor and one as sortable pages. A chosen
 * receipt number travels as the cCashino property of the form that opened the search, where a
 * special marker stands for a search given up. registerCashSearch must run before a picker is
 * asked for by name.
 */
#include "receivables/cashreceipts/cashsearch.h"

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pagedquery.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "receivables/cashreceipts/cashsearchdialog.h"
#include "receivables/cashreceipts/lookcashin.h"
#include "receivables/cashreceipts/receiptbrowse.h"
#include "receivables/cashreceipts/receipthitlist.h"
#include "receivables/cashreceipts/receiptprintscreen.h"
#include "receivables/checks/chkall.h"

namespace sp::receivables {

namespace {

// Brings a value into the form its column holds, so that a bound parameter compares equal to
// stored data. The table and the field must exist in the schema, as both are dereferenced
// directly.
QVariant stored(db::Database& db, const QString& table, const QString& field, const QVariant& v) {
  const db::FieldDef* f = db.tableDef(table)->field(field);
  return db::toStorage(*f, db::normalize(*f, v));
}

// Quotes the column under its alias: c and datadate give c."datadate".
QString col(const QString& alias, const char* field) {
  return alias + QStringLiteral(".\"") + QLatin1String(field) + QLatin1Char('"');
}

}  // namespace

// Cuts before padding, so text of any length comes out at the one width receipt numbers are
// compared in.
QString cashinoText(const QString& typed) { return text::big5Pad(text::big5Left(typed, kCashinoWidth), kCashinoWidth); }

QString abandonedAnswer() { return text::big5Pad(QString::fromLatin1(forms::kNoShow), kCashinoWidth); }

// Tests the prefix only, so the padding added by abandonedAnswer does not matter.
bool isAbandoned(const QString& cCashino) { return cCashino.startsWith(QLatin1String(forms::kNoShow)); }

// Only describes the query; nothing is read until the caller asks for rows. Both dates are
// included in the range. The join to ctm is an inner one, so a receipt whose customer code has no
// ctm row does not appear.
std::unique_ptr<forms::PagedQuery> receiptSearchPages(db::Database& db, const QDate& from, const QDate& to,
                                                      const QString& ctmno, QString* error) {
  const db::TableDef* cashin = db.tableDef(QStringLiteral("cashin"));
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  if (!cashin || !ctm) {
    if (error) *error = QStringLiteral("no cashin or ctm");
    return nullptr;
  }
  auto p = std::make_unique<forms::PagedQuery>();
  p->db = &db;
  // Binds are matched to the question marks by position: from, to, then the customer code if one
  // is added below.
  p->binds = {stored(db, QStringLiteral("cashin"), QStringLiteral("datadate"), from),
              stored(db, QStringLiteral("cashin"), QStringLiteral("datadate"), to)};
  p->where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(col(QStringLiteral("c"), "datadate"));
  // A code of nothing but blanks counts as no customer and leaves the search open to all of them.
  if (!text::rtrim(ctmno).isEmpty()) {
    p->where += QStringLiteral(" AND %1 = ?").arg(col(QStringLiteral("c"), "ctmno"));
    p->binds << stored(db, QStringLiteral("cashin"), QStringLiteral("ctmno"), text::big5Left(ctmno, 10));
  }
  // The customer's name for the rows of each page only.
  p->from =
      QStringLiteral("%1 c JOIN %2 m ON m.\"ctmno\" = c.\"ctmno\"").arg(db.qualified(*cashin), db.qualified(*ctm));
  // By date, then number; _rowid comes last so that rows equal in both still have one fixed order
  // and page boundaries stay definite.
  p->keys = {{col(QStringLiteral("c"), "datadate"), false},
             {col(QStringLiteral("c"), "cashino"), true},
             {col(QStringLiteral("c"), "_rowid"), false}};
  p->columns = {{col(QStringLiteral("c"), "cashino"), *cashin->field(QStringLiteral("cashino"))},
                {col(QStringLiteral("c"), "datadate"), *cashin->field(QStringLiteral("datadate"))},
                {col(QStringLiteral("c"), "ctmno"), *cashin->field(QStringLiteral("ctmno"))},
                {col(QStringLiteral("m"), "ctmname"), *ctm->field(QStringLiteral("ctmname"))},
                {col(QStringLiteral("c"), "totpay"), *cashin->field(QStringLiteral("totpay"))}};
  return p;
}

// Reads every page of the search at once and leaves the cursor on its first row. Null means the
// query could not be built or read; no matching receipts still gives a cursor.
std::unique_ptr<db::Cursor> searchReceipts(db::Database& db, const QDate& from, const QDate& to, const QString& ctmno,
                                           QString* error) {
  auto p = receiptSearchPages(db, from, to, ctmno, error);
  if (!p) return nullptr;
  auto out = p->cursor();
  if (!p->readAll(*out, error)) return nullptr;
  out->first();
  return out;
}

// All cashin columns in schema order, followed by the four names. The left joins keep a receipt
// whose code is blank or unknown, with an empty name.
std::unique_ptr<db::Cursor> receiptBrowseList(db::Database& db, QString* error) {
  const db::TableDef* cashin = db.tableDef(QStringLiteral("cashin"));
  struct Name {
    const char *table, *code, *name, *alias;
  };
  const Name names[] = {{"ctm", "ctmno", "ctmname", "m"},
                        {"case", "caseno", "casename", "p"},
                        {"dept", "deptno", "deptname", "d"},
                        {"sales", "salesno", "salesname", "s"}};
  QStringList cols;
  QList<db::FieldDef> types;
  // cols and types must grow in step, because fromQuery is given the types separately from the
  // SQL.
  for (const db::FieldDef& f : cashin->fields) {
    cols << col(QStringLiteral("c"), f.name.toLatin1().constData());
    types << f;
  }
  QString joins;
  for (const Name& n : names) {
    const db::TableDef* t = db.tableDef(QLatin1String(n.table));
    if (!t) {
      if (error) *error = QStringLiteral("no table ") + QLatin1String(n.table);
      return nullptr;
    }
    // For dept the join reads LEFT JOIN (SELECT "deptno", MIN("deptname") AS "deptname" ... GROUP
    // BY "deptno") d ON d."deptno" = c."deptno". Without the grouping, a code held twice would
    // show its receipts twice.
    const QString a = QLatin1String(n.alias);
    // One name per code even where a table holds the code twice.
    joins +=
        QStringLiteral(" LEFT JOIN (SELECT \"%1\", MIN(\"%2\") AS \"%2\" FROM %3 GROUP BY \"%1\") %4 ON %5 = c.\"%1\"")
            .arg(QLatin1String(n.code), QLatin1String(n.name), db.qualified(*t), a, col(a, n.code));
    cols << col(a, n.name);
    types << *t->field(QLatin1String(n.name));
  }
  const QString sql = QStringLiteral("SELECT %1 FROM %2 c%3 ORDER BY %4")
                          .arg(cols.join(QStringLiteral(", ")), db.qualified(*cashin), joins,
                               db.big5Order(col(QStringLiteral("c"), "cashino")));
  return db::Cursor::fromQuery(db, sql, {}, types, error);
}

// The paged counterpart of receiptBrowseList: names are looked up by an expression per column
// instead of joins, and a text form of the date is added as the last column.
std::unique_ptr<forms::SortedPages> receiptBrowsePages(db::Database& db, QString* error) {
  const db::TableDef* cashin = db.tableDef(QStringLiteral("cashin"));
  if (!cashin) {
    if (error) *error = QStringLiteral("no table cashin");
    return nullptr;
  }
  auto p = std::make_unique<forms::SortedPages>();
  forms::PagedQuery& q = p->query;
  q.db = &db;
  q.from = db.qualified(*cashin) + QStringLiteral(" c");
  for (const db::FieldDef& f : cashin->fields)
    q.columns.append({col(QStringLiteral("c"), f.name.toLatin1().constData()), f});
  struct Name {
    const char *table, *code, *name;
  };
  // Keeps the expression used for the customer's name, so the sort by name below can tell whether
  // there are customers to sort by.
  QString customer;
  for (const Name& n : {Name{"ctm", "ctmno", "ctmname"}, Name{"case", "caseno", "casename"},
                        Name{"dept", "deptno", "deptname"}, Name{"sales", "salesno", "salesname"}}) {
    const db::TableDef* t = db.tableDef(QLatin1String(n.table));
    const QString name = QLatin1String(n.name), code = QLatin1String(n.code);
    // A master that is not there leaves its names blank.
    const QString expr = t && t->field(name) && db.tableExists(t->database, t->name)
                             ? forms::nameLookup(db, *t, code, name, col(QStringLiteral("c"), n.code))
                             : QStringLiteral("NULL");
    if (name == QLatin1String("ctmname")) customer = expr;
    // The column is appended even when its expression is NULL, so later columns keep their
    // positions.
    q.columns.append({expr, t && t->field(name) ? *t->field(name) : db::C(name, 50)});
  }
  // The date as shown, made from the stored date for each row read.
  const int shown = static_cast<int>(q.columns.size());
  q.columns.append({col(QStringLiteral("c"), "datadate"), db::C(QStringLiteral("datetext"), 10)});
  // The index is captured by value because the function is kept in the query and runs after this
  // one has returned.
  q.shape = [shown](QVariantList& v) {
    v[shown] = frame::dateText(QDate::fromString(v[shown].toString(), Qt::ISODate));
  };
  // Tie-breakers for the orders below: rows equal in the sorted column go by number, then by
  // _rowid.
  const forms::PagedQuery::Key number{col(QStringLiteral("c"), "cashino"), true},
      rowid{col(QStringLiteral("c"), "_rowid"), false};
  auto by = [&](const QString& expr) { return forms::SortedPages::Order{{{expr, true}, number, rowid}, {}, {}, {}}; };
  // The customer's name in its own order (equal names by code, then number); without customers, blank.
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  // NULL also covers a ctm definition that is not there, so *ctm is dereferenced only when it
  // exists. Sorting by the constant '' makes all rows equal and leaves the order to number and
  // _rowid.
  const forms::SortedPages::Order byName =
      customer == QLatin1String("NULL") ? by(QStringLiteral("''"))
                                        : forms::nameOrder(db, *ctm, QStringLiteral("ctmno"), QStringLiteral("ctmname"),
                                                           col(QStringLiteral("c"), "ctmno"), {number, rowid}, cashin);
  // The sorts' orders: each but the customer's name a range of a page order of cashin.
  p->orders = {{{number, rowid}, {}, {}, {}},
               forms::shownDateOrder(col(QStringLiteral("c"), "datadate"), {number, rowid}),
               by(col(QStringLiteral("c"), "ctmno")),
               byName,
               by(col(QStringLiteral("c"), "monthsec"))};
  return p;
}

// Leaves the answer on the opener for cashinoOf to read back; without an opener it does nothing.
void setCashino(forms::FormSet* opener, const QString& value) {
  if (opener) opener->setProp(QStringLiteral("cCashino"), value);
}

// Gives an empty string when there is no opener or the property was never set.
QString cashinoOf(const forms::FormSet* opener) {
  return opener ? opener->prop(QStringLiteral("cCashino")).toString() : QString();
}

// Each picker runs its window when its name is requested, and what run returns becomes the
// picker's answer. The receipt print and the data check are registered here too, so one call
// covers them all.
void registerCashSearch() {
  forms::registerPicker(QStringLiteral("seekcashin"),
                        [](const forms::PickRequest& r) { return forms::SeekWindow::run(seekCashinList(), r); });
  forms::registerPicker(QStringLiteral("cashinsfmt"),
                        [](const forms::PickRequest& r) { return QVariant(CashSearchDialog::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookcashin"),
                        [](const forms::PickRequest& r) { return QVariant(ReceiptHitList::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookcashibrs"),
                        [](const forms::PickRequest& r) { return QVariant(ReceiptBrowse::run(r.caller)); });
  registerReceiptPrint();
  registerDataCheck();
}

}  // namespace sp::receivables
