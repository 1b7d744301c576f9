#pragma once
// Stock posting of a sale (checkout bill or sales document) to goods, dgoods and bgoods,
// run inside the document's save transaction.
//
// A saved document lowers goods.quantity and dgoods(warehouse, goods) by each line's quantity and
// moves goods.lastout forward to its date; its component lines (opitembl) move stock at their own
// warehouse, "-" out and anything else in; with batch stock on, bgoods follows the same lines.
// A document marked stmark 1 moves no quantity, but lastout still moves.
//
// Saving a changed document first takes back exactly what the stored version posted (its own
// warehouse, its own stmark, its own lines), then posts the new version. Both are merged into one
// relative posting per row (qty = qty + ?), issued table by table in key order, so that counters
// posting the same goods never overwrite each other and never wait on each other in a cycle.
//
// A current line whose goods code has no goods row fails the posting (the save then fails as a
// whole). A missing dgoods row is appended for a current line; taking back a stored line skips
// rows that are gone (goods, dgoods, bgoods): there is nothing to give back to.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::schema {

using db::Decimal;

struct StockLine {  // opitem
  QString goodno;
  Decimal tradeqty;
  QString lotno;
};

struct StockComponent {  // opitembl
  QString goodno;
  QString ttype;  // "-" takes out of stock, anything else puts in
  Decimal tradeqty;
  QString lotno;
  QString stno;
  Decimal cost;  // inprice of a batch row it creates
  QDate limitdate, makedate;
};

struct StockDocument {
  QDate tradedate;
  QString stno;
  int stmark = 0;  // 1: moves no stock
  QList<StockLine> lines;
  QList<StockComponent> components;
};

struct StockOptions {
  bool batchStock = false;  // batch stock on (sales documents only)
  // A current line of a goods code not on file moves no goods row instead of failing the
  // posting (the checkout stores such a bill as it is).
  bool skipMissingGoods = false;
};

// One row's change, as the posting will issue it.
struct StockMove {
  enum Table { Goods, DGoods, BGoods } table = Goods;
  QString goodno, stno, lotno;
  Decimal delta;
  std::optional<QDate> lastout;  // goods: move lastout forward to this date
  bool mustExist = false;        // goods of a current line: a missing row fails the posting
  bool create = false;  // append the row when missing (dgoods of a current line, bgoods of a current component)
  Decimal inprice;      // bgoods row created: cost, limit and make date of its component
  QDate limitdate, makedate;
};

// The merged moves of taking back `stored` (nullptr: a new document) and posting `current`
// (nullptr: a deleted document), in posting order: goods, dgoods, bgoods, each by key.
// Rows whose net change is nothing are left out.
QList<StockMove> planStockMoves(const StockDocument* stored, const StockDocument* current, const StockOptions& options);

// Issues the plan as relative postings in the open transaction. false with the error on the
// first failure (a missing goods row of a current line, a failed statement).
bool postStock(db::Database& db, const StockDocument* stored, const StockDocument* current, const StockOptions& options,
               QString* error = nullptr);

// The stored version of a document as it stands in outp, opitem and opitembl; nullopt when the
// document is not stored (a new one) or cannot be read (error set).
std::optional<StockDocument> loadStockDocument(db::Database& db, const QString& tradeno, QString* error = nullptr);

// The document being saved, from the screen's header row and its visible lines (components may be null).
StockDocument stockDocumentOf(db::Cursor& header, db::Cursor& lines, db::Cursor* components = nullptr);

}  // namespace sp::schema
