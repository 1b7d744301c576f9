#pragma once
// The bill on the ordering screen: the header row of outp_v and its lines in opitem_v, with the
// totals rule every change of the lines applies. Every part of the screen changes the bill
// through this class, so the boxes and the line grid follow each change as it happens (a new
// line inserts one grid row; nothing re-reads the lines).
#include <QObject>
#include <QString>
#include <QVariant>

#include "frame/settings/decimals.h"
#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::pos {

using db::Decimal;

// Decimals of quantities, prices and amounts (cqtydec, cpridec, camodec), as every form takes them.
using Decimals = frame::Decimals;

// The tax kinds of the 稅別 box and their taxmark.
inline constexpr char kTriplicate[] = "三聯";
inline constexpr char kDuplicate[] = "二聯";
inline constexpr char kZeroRated[] = "零稅";
// 三聯 1, 二聯 2, anything else 3.
int taxmarkOf(const QString& taxKind);
QString taxKindOf(int taxmark);

struct Totals {
  Decimal amount, tax, total;  // 小計, 稅金, TOTAL:
  int lines = 0;               // 項目:
  Decimal qty;                 // 總數:
};

// billtotals over plain values: the sum of the rounded line amounts; 5% tax on 三聯; any other
// kind gives 0 (an old tax is never kept: a bill that turned 二聯 owes no tax).
class BillTotals {
 public:
  static Decimal lineAmount(const Decimal& qty, const Decimal& price, int amountDecimals);
  static Decimal tax(const Decimal& amount, const QString& taxKind, int amountDecimals);
  // Every visible line of the cursor (its position is kept).
  static Totals compute(db::Cursor& lines, const QString& taxKind, const Decimals& d);
};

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
