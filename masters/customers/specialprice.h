#pragma once
// The customer special price of a goods item: the line of the customer's list in cgitem.
// The ordering screen, the sales lines, their imports and the barcode panel all ask here;
// each applies its own date test to `edate`.
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::masters {

struct SpecialPrice {
  QString ctmno, goodno, ctmgno, curtype, remark, ctmgname, ctmgspec, supno, curtype2, smarkno;
  db::Decimal saleprice, limitprice, inprice, maxqty;
  QDate edate;  // last day of validity; null: no end
};

// The first stored cgitem row of goods `goodno` for customer `ctmno` (codes compared over the
// fields' widths, trailing blanks ignored); nullopt when the customer's list has no such line.
std::optional<SpecialPrice> specialprice(db::Database& db, const QString& goodno, const QString& ctmno);

}  // namespace sp::masters
