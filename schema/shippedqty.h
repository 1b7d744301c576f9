#pragma once
// Shipped quantities of customer orders (sitem.shipqty), posted by the sales documents that
// fulfil them: each line names its order line by order number, goods code and delivery date.
// Saving takes back what the stored version posted and posts the current lines, merged into one
// relative posting per order line in key order; an order line that does not exist changes
// nothing. A document with an INVOICE number posts no shipped quantity (the caller passes no
// lines for it).
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::schema {

struct ShippedLine {
  QString salcno, goodno;
  QDate shipdate;
  db::Decimal tradeqty;
};

// The net change per order line of taking back `stored` and posting `current`, in key order;
// lines without an order number and changes of 0 are left out.
struct ShippedMove {
  QString salcno, goodno;
  QDate shipdate;
  db::Decimal delta;
};
QList<ShippedMove> planShippedMoves(const QList<ShippedLine>& stored, const QList<ShippedLine>& current);

// Posts the plan in the open transaction; false with the error when a statement fails.
bool postShippedQuantities(db::Database& db, const QList<ShippedLine>& stored, const QList<ShippedLine>& current,
                           QString* error = nullptr);

// The visible lines of a cursor over opitem (salcno, goodno, shipdate, tradeqty).
QList<ShippedLine> shippedLinesOf(db::Cursor& lines);
// The stored lines of a document.
bool loadShippedLines(db::Database& db, const QString& tradeno, QList<ShippedLine>* out, QString* error = nullptr);

}  // namespace sp::schema
