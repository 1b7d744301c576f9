#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "forms/framework/search/pagedquery.h"

namespace sp::forms {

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

}  // namespace sp::forms
