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

}  // namespace sp::forms

// The sorted pages and the name walk have their own headers; this one brings them.
#include "forms/framework/search/namewalk.h"
#include "forms/framework/search/sortedpages.h"
