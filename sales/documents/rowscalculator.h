#pragma once
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include "sales/documents/exactvalue.h"
#include "sales/documents/formula.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

class RowsCalculator {
 public:
  struct Row {
    db::Decimal length;
    db::Decimal pieces;
    QString op;  // up to four characters
    db::Decimal subtotal;
  };
  // What the dialog hands back; the form takes these when accepted.
  struct Result {
    bool accepted = false;
    db::Decimal quantity;     // `tradeqty`
    db::Decimal coefficient;  // `pquan1`
    db::Decimal detail;       // `pqty1`
    QString rowList;          // `rem1`
  };

  // Opens on the line's `rem1`, `pquan1`, `tradeqty` and `pqty1`.
  RowsCalculator(const QString& rem1, const db::Decimal& pquan1, const db::Decimal& tradeqty, const db::Decimal& pqty1,
                 int qtyDecimals);

  db::Decimal coefficient;  // "銷貨數量係數"
  db::Decimal quantity;     // "銷貨數量"
  db::Decimal detail;       // "明細數量"
  QString defaultOp;        // "運算符號", at most four characters
  QList<Row> rows;

  // Grid: entering an empty grid or moving past the last row adds a blank row.
  void addRow();
  void deleteRow(int i);
  // Leaving a length or pieces cell: the subtotal follows.
  void setLength(int i, const db::Decimal& v);
  void setPieces(int i, const db::Decimal& v);
  void setOp(int i, const QString& op);  // cut to four characters
  // Entering an operator cell: a blank one takes the default operator.
  void enterOp(int i);

  // The rows joined: each subtotal 10 wide with 4 decimals, then its operator cell.
  QString expression() const;
  // Value of the rows expression, 0 when it does not evaluate.
  ExactValue value() const;

  CalcOutcome tryIt();  // fills "銷貨數量" and "明細數量"
  // Drops rows of length 0 and answers. Refused (nothing dropped) when a row does not
  // fit its slot, or the quantity or the detail quantity does not fit its line field.
  CalcOutcome ok(Result* result);
  static Result cancelResult() { return {}; }

 private:
  db::Decimal subtotalOf(const Row& r) const;
  db::Decimal detailOf(const QList<Row>& rows) const;
  int qtyDec_;
};

}  // namespace sp::sales
