#pragma once
// The site's points formula prg/set_point: assignments, one a line, of the earned points
// nNew_point and the cash points nCash_point (and of helper names the later lines read), each
// over the report runtime's expression language: nOut_amt, nOut_qty, cOut_ctmno and the fields
// of the bill's header row (bare or as outp_v.field). Nothing in it runs as a command.
//
//   * points: one for every full hundred, cash points from a thousand on
//   nNew_point = INT(nOut_amt / 100)
//   nCash_point = IIF(nOut_amt >= 1000, ;
//                     INT(nOut_amt / 1000) * 10, 0)
//
// Lines beginning with * or NOTE, and text after && outside quotes, are comments; a line ending
// in ; goes on in the next. A missing file yields 0 and 0; a formula that does not compile or
// fails while running yields 0 and 0 with its fault message, so no sale stops on it.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/decimal.h"
#include "platform/report/expression.h"

namespace sp::db {
class Cursor;
}

namespace sp::pos {

class OrderBill;
using db::Decimal;

struct PointsInput {
  Decimal outAmt;  // nOut_amt
  Decimal outQty;  // nOut_qty
  QString ctmno;   // cOut_ctmno
};

struct PointsResult {
  bool ok = true;      // false: the formula is faulty (message says so); both values are 0
  Decimal newPoints;   // nNew_point -> addpoint
  Decimal cashPoints;  // nCash_point -> addcash
  QString message;     // "W程式...編寫錯誤,請修正" when not ok
  QString detail;      // the fault itself, with its line
};

struct PointsCheck {
  bool ok = true;
  int line = 0;  // 1-based line of the fault
  QString message;
};

class PointsFormula {
 public:
  // prg/set_point of the program folder.
  static QString defaultPath();
  // The fault message of a formula file.
  static QString faultMessage(const QString& path);

  // Reads and compiles the file (defaultPath() when empty). False when it is missing (then it
  // yields 0 and 0 without a fault) or faulty (check() says where).
  bool load(const QString& path = QString());
  // Compiles a text without keeping it (the editor's "compile").
  static PointsCheck check(const QString& text);

  QString path() const { return path_; }
  bool exists() const { return exists_; }
  const PointsCheck& fault() const { return fault_; }

  // Runs over the header row the cursor stands on.
  PointsResult evaluate(const db::Cursor& header, const PointsInput& in) const;
  // The checkout save's run: nOut_amt the bill's amount before tax, nOut_qty its quantity.
  PointsResult evaluate(const OrderBill& bill) const;

 private:
  struct Statement {
    QString target;
    report::Expression expr;
    int line = 0;
  };
  static PointsCheck compile(const QString& text, std::vector<Statement>* out);

  QString path_;
  bool exists_ = false;
  PointsCheck fault_;
  std::vector<Statement> statements_;
};

// The save's step for a bill: with pointmode "1" the formula (prg/set_point) over the amount
// before tax replaces addpoint and addcash, 0 and 0 when it is faulty or missing. Returns the
// fault message for the caller to show once the save is over (empty when none or when the
// points are typed).
QString applyPointsFormula(OrderBill& bill);

}  // namespace sp::pos
