#pragma once
// A list read a page at a time straight from its tables, in its order, each page after the last
// row read (its order values, then its row id), so that an index of that order (a page order of
// the table, TableDef::addPageOrder) serves every page as a range read. The names of other tables
// come in the same query by a join, for the rows of the page only.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::forms {

class HitList;
class PickGrid;
class NameWalk;

class PagedQuery {
 public:
  struct Column {
    QString expr;       // as it stands in the select list ("o.\"tradeno\"")
    db::FieldDef type;  // the cursor's field
  };
  struct Key {
    QString expr;
    bool text = false;  // compares in Big5 order
  };
  db::Database* db = nullptr;
  QString from;   // the tables and their joins
  QString where;  // the criteria; empty: every row
  QVariantList binds;
  QList<Key> keys;  // the list's order; the last one unique (the row id)
  QList<Column> columns;
  // A row the criteria pass that the list still leaves out (values in the columns' order).
  std::function<bool(const QVariantList&)> keep;
  // The values of a kept row as the list shows them (a date as its text, a code as its name).
  std::function<void(QVariantList&)> shape;
  int pageSize = 200;
  // An order that no one statement reads as a range (nameOrder): it reads its pages itself.
  std::shared_ptr<const NameWalk> walk;

  // An empty in-memory cursor of the columns.
  std::unique_ptr<db::Cursor> cursor() const;
  // Appends the next page of kept rows to `into` (fewer only at the end); the rows added, -1 on error.
  int readPage(db::Cursor& into, QString* error = nullptr);
  // Reads every remaining page.
  bool readAll(db::Cursor& into, QString* error = nullptr);
  bool atEnd() const { return done_; }
  // Every row of the list, counted when first asked for.
  int count(QString* error = nullptr);
  // The query of the next page, with its binds.
  QString nextPageQuery(QVariantList* binds) const;

  // From the top again, nothing read (after a change of the keys).
  void restart();
  // Starts the list at the first row whose first keys are at or after `from` (stored values of as
  // many keys), so that pages read on from there and the rows before it are read backwards.
  void startAt(const QVariantList& from);
  // The keys (as stored) of the first row, in the list's order, that also meets `condition`;
  // empty when none.
  QVariantList keysWhere(const QString& condition, const QVariantList& binds, QString* error = nullptr) const;
  // Puts the page before the first row read ahead of the rows in `into` (the current row stays
  // current); the rows added, -1 on error.
  int readPageBefore(db::Cursor& into, QString* error = nullptr);
  // Starts the list past its last row: pages are read backwards from there.
  void startAtEnd();
  // No row before the first one read.
  bool atTop() const { return top_; }
  // The query of the page before the first row read, with its binds.
  QString pageBeforeQuery(QVariantList* binds) const;

 private:
  // The rows after (or before) the keys `bound`, their first bound.size() keys compared, in the
  // list's order (or backwards); `inclusive` takes the bound's own rows too.
  QString sql(const QVariantList& bound, bool inclusive, bool backwards, int limit, QVariantList* binds) const;
  // The raw rows (keys, then columns) of one read of sql()'s shape.
  bool fetch(const QVariantList& bound, bool inclusive, bool backwards, QList<QVariantList>* rows,
             QString* error) const;
  QVariantList rowOf(const QVariantList& raw) const;  // the columns, typed and shaped; empty when not kept
  bool done_ = false, top_ = true;
  int read_ = 0, total_ = -1;
  QVariantList last_;   // the keys of the last row read, as stored
  QVariantList first_;  // the keys of the first row read (or the start), as stored
};

// A hit list opened over a cursor holding the pages read so far (the selected cursor of its
// workspace) reads on from `pages` as its grid scrolls.
void readsOnAsItScrolls(HitList& list, PagedQuery& pages);
// The same for a pick grid over `rows`; a list started past its top (PagedQuery::startAt) also
// reads back, a page at a time, when the grid is scrolled to its top.
void readsOnAsItScrolls(PickGrid& grid, db::Cursor* rows, PagedQuery& pages);

// A list in one of several orders (the sorts of a browse window) read a page at a time into a
// cursor: each order a range of its index; a quick find or a chosen row reads the page before it
// and the page from it, the rest as the grid scrolls either way.
class SortedPages {
 public:
  struct Order {
    QList<PagedQuery::Key> keys;  // the sort's key first; the last one unique (the row id)
    // The quick find's bound on the first key for a typed text, as stored; the trimmed text
    // when not given. Null: every row sorts before the text. A list bounds the first keys.
    std::function<QVariant(const QString& text)> bound;
    QString join;                          // joined to the query's tables while this order is current
    std::shared_ptr<const NameWalk> walk;  // reads the pages of this order (nameOrder)
  };
  PagedQuery query;  // columns, from, where, binds, shape (its keys are the current order's)
  QList<Order> orders;

  // Reads the first page of order i into `rows` (emptied first); false on error. The first read
  // after openOn() goes to that row instead.
  bool sortBy(int order, db::Cursor& rows, QString* error = nullptr);
  // The row the list opens on (locate's condition): its page before and page from it are the
  // first read, and nothing reads the top first.
  void openOn(const QString& condition, const QVariantList& binds);
  int current() const { return order_; }
  // Moves to the first row whose first key equals the text or sorts after it, with the page
  // before it above: answers its position in `rows`, -1 past the last row.
  int find(const QString& text, db::Cursor& rows, QString* error = nullptr);
  // The same for the first row that meets `condition` (-1: none, and the list is read from its top).
  int locate(const QString& condition, const QVariantList& binds, db::Cursor& rows, QString* error = nullptr);

 private:
  void use(int order);  // the order's keys and tables
  int readAround(const QVariantList& from, db::Cursor& rows, QString* error);
  int order_ = 0;
  std::optional<QString> from_;  // the query's own tables
  std::optional<std::pair<QString, QVariantList>> opening_;
};

// The order key of a date shown as text in the current date form (`stored`: the date column):
// the calendar's order and its index when the form begins with the year, else the text's.
SortedPages::Order shownDateOrder(const QString& stored, const QList<PagedQuery::Key>& rest);

// The order of a code's name in its master table (a customer's name for documents): first the
// rows whose code no master row holds (a blank code too), by code; then the master's rows by name
// and code, each followed by its rows; equal codes in the order of `rest`. The keys are the
// segment (0, 1), the name ('' in segment 0), the code, then `rest`: every page is read along the
// master's (name, code) index and the rows' (code, rest) index (the page orders `codeField` +
// the rest on the rows' table and `nameField` + `codeField` on the master), never by ranking
// every row. A quick find starts at the first name that is the text or sorts after it. `rows`:
// the rows' table, whose stray codes of the master (TableDef::addStrayCodes) give the first segment.
SortedPages::Order nameOrder(db::Database& db, const db::TableDef& master, const QString& codeField,
                             const QString& nameField, const QString& codeExpr, const QList<PagedQuery::Key>& rest,
                             const db::TableDef* rows);

// Reads the pages of a nameOrder. The codes no master row holds are read from the rows' side table
// of them where the data have it (made with the table's indexes); else found by stepping through
// the rows' distinct codes (one statement). They are kept for the walk's life (a new walk each
// sort, quick find or locate), and whether the side table is there is asked once a walk.
class NameWalk {
 public:
  NameWalk(const db::Database& db, const db::TableDef& master, const QString& codeField, const QString& nameField,
           const QString& codeExpr, const db::TableDef* rows = nullptr);
  // Up to `limit` raw rows after (or before) `bound`, as PagedQuery reads them.
  bool rows(const PagedQuery& q, const QVariantList& bound, bool inclusive, bool backwards, int limit,
            QList<QVariantList>* out, QString* error) const;
  QVariantList keysWhere(const PagedQuery& q, const QString& condition, const QVariantList& binds,
                         QString* error) const;
  // The kinds of statement a page runs, each with binds of `sample` (the keys of a row in the
  // second segment), to read their plans.
  QList<std::pair<QString, QVariantList>> statements(const PagedQuery& q, const QVariantList& sample) const;
  // Forgets the codes found without a master row.
  void forget() const;

 private:
  QString groups(const PagedQuery& q, const QVariantList& bound, const QString& op, bool backwards, int limit,
                 QVariantList* binds) const;
  QString oneCode(const PagedQuery& q, const QVariantList& restBound, const QString& op, bool backwards, int limit,
                  QVariantList* binds) const;
  QString strayCodes(const PagedQuery& q) const;
  QString sideCodes() const;             // the same from the side table
  bool hasSide(db::Database& db) const;  // whether the data hold the side table
  bool strays(const PagedQuery& q, QStringList* codes, QString* error) const;
  bool segment(const PagedQuery& q, int seg, const QVariantList& r, bool inclusive, bool backwards, int limit,
               QList<QVariantList>* out, QString* error) const;
  QString master_, code_, name_, codeExpr_;
  // The side table of the stray codes (empty: none declared), bare and qualified; its order.
  QString sideDatabase_, sideName_, side_, sideOrder_;
  mutable std::optional<bool> hasSide_;
  bool sqlite_;
  mutable std::optional<QStringList> strays_;  // the codes without a master row, in Big5 order
};

// A code's name from its master table for the rows of a page (a column or a sort key): the least
// name where the table holds the code twice, null where it holds none.
QString nameLookup(const db::Database& db, const db::TableDef& master, const QString& codeField,
                   const QString& nameField, const QString& codeExpr);

}  // namespace sp::forms
