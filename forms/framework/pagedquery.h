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

#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::forms {

class HitList;
class PickGrid;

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
  int pageSize = 200;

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
  QString nextPageQuery(QVariantList* binds) const { return sql(!last_.isEmpty(), pageSize, binds); }

 private:
  QString sql(bool after, int limit, QVariantList* binds) const;
  bool done_ = false;
  int read_ = 0, total_ = -1;
  QVariantList last_;  // the keys of the last row read, as stored
};

// A hit list opened over a cursor holding the pages read so far (the selected cursor of its
// workspace) reads on from `pages` as its grid scrolls.
void readsOnAsItScrolls(HitList& list, PagedQuery& pages);
// The same for a pick grid over `rows`.
void readsOnAsItScrolls(PickGrid& grid, db::Cursor* rows, PagedQuery& pages);

}  // namespace sp::forms
