#pragma once
// The bill on the ordering screen: the header row of outp_v and its lines in opitem_v, with the
// totals rule every change of the lines applies. Every part of the screen changes the bill
// through this class, so the boxes and the line grid follow each change as it happens (a new
// line inserts one grid row; nothing re-reads the lines).
#include <QObject>
#include <QString>
#include <QVariant>

#include "pos/rules/bill.h"
#include "pos/rules/billtotals.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::pos {

class OrderBill : public QObject {
  Q_OBJECT
 public:
  OrderBill(db::Database& db, db::Cursor& header, db::Cursor& lines, QObject* parent = nullptr);

  db::Database& db() const { return db_; }
  db::Cursor& header() const { return header_; }
  db::Cursor& lines() const { return lines_; }
  Decimals decimals() const { return dec_; }
  void setDecimals(const Decimals& d) { dec_ = d; }

  // The 稅別 box: bound to no field; the save turns it into taxmark.
  QString taxKind() const { return taxKind_; }
  void setTaxKind(const QString& kind);

  // A header field of the bill; setting it writes the row's buffer and tells the boxes.
  QVariant field(const QString& name) const;
  QString text(const QString& name) const;
  Decimal num(const QString& name) const;
  void setField(const QString& name, const QVariant& value);
  void setField(const QString& name, const Decimal& value) { setField(name, QVariant::fromValue(value)); }
  void setField(const QString& name, const QString& value) { setField(name, QVariant(value)); }

  // Lines (visible rows of opitem_v; deleted lines are not lines).
  int lineCount() const;
  // The current line: the lines cursor's position (-1 when there is none).
  int currentRow() const;
  void setCurrentRow(int row);
  // Makes the line with that line_no current; false when there is none.
  bool goLineNo(const Decimal& lineNo);
  // Appends a blank line, current, and inserts its grid row. The caller fills it and then calls
  // lineEdited(row).
  int appendLine();
  // After the caller changed a line's fields through lines().
  void lineEdited(int row);
  // Deletes the line; the one after it (else the one before) becomes current.
  bool removeLine(int row);
  // After the lines were replaced as a whole (a recall, New).
  void linesReplaced();

  // billtotals: writes amount, tax and tamount of the header and recounts the lines and the quantity.
  Totals billtotals();
  // The line count and total quantity only (a recall keeps its stored totals).
  Totals recount();
  Totals totals() const { return totals_; }

 signals:
  void fieldChanged(const QString& name);  // also "稅別" for the tax kind
  void lineInserted(int row);
  void lineChanged(int row);
  void lineRemoved(int row);
  void linesReset();
  void currentChanged(int row);
  void totalsChanged();

 private:
  db::Database& db_;
  db::Cursor& header_;
  db::Cursor& lines_;
  Decimals dec_;
  // A new screen's box, kept by New while taxdefault names no kind: a walk-in bill at menu price,
  // as deleting the last line leaves it.
  QString taxKind_ = QString::fromUtf8(kDuplicate);
  Totals totals_;
};

}  // namespace sp::pos
