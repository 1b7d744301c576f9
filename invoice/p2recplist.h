#pragma once
// p2recplist: the duplicate-invoice tax-free list. DuplicateList builds one row per duplicate
// bill in a date and number range with its line amounts split by the goods' tax flag; the
// layout rp2recplist prints it. The line amount is unit price times quantity rounded to the
// amount decimals `amtdec` (never the alternative decimals), not the stored line amount.
#include <QDate>
#include <QString>
#include <memory>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::invoice {

inline constexpr char kMsgDuplicateNone[] = "S此期間內沒有資料";

struct DuplicateListCriteria {
  QDate from, to;  // a null start: no lower bound
  QString fromRecpno, toRecpno;
  int amountDecimals = 0;  // camodec
};

struct DuplicateListResult {
  std::unique_ptr<db::Cursor>
      rows;  // outp's fields, tamount1..3, trecpno, goodno, saleprice, tradeqty, gamount, gtaxmark
  QString message;
  QString error;
  bool ok() const { return rows != nullptr; }
};

DuplicateListResult buildDuplicateList(db::Database& db, const DuplicateListCriteria& c);

// The number range the screen proposes: the smallest and largest invoice number on the bills
// (the smallest blank while a bill carries none).
std::pair<QString, QString> storedRecpnoRange(db::Database& db);

}  // namespace sp::invoice
