#pragma once
// What the masters screens show beside their fields and offer in their lists: the goods' name
// and unit, the supplier's and customer's names, the currency codes, the goods and customer
// categories, and the browse list of the customer-goods lists on file. Blank codes read
// nothing; an unknown code reads blank.
#include <QString>
#include <QStringList>
#include <memory>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

struct GoodsShown {
  QString name, unit;
};

class MasterNames {
 public:
  explicit MasterNames(db::Database& db) : db_(db) {}

  GoodsShown goods(const QString& goodno) const;
  QString supplierName(const QString& supno) const;
  QString customerName(const QString& ctmno) const;
  bool goodsKnown(const QString& goodno) const;
  bool supplierKnown(const QString& supno) const;
  // A blank choice, then every currency code in order.
  QStringList currencies() const;
  // A blank choice, then the goods categories (kindno) as stored.
  QStringList goodsKinds() const;
  // A blank choice, then the customer categories (ctmkname) by their item number.
  QStringList customerKinds() const;
  // lookcgd_w: every customer list on file (code, name, date, remark), by code; none when
  // the lists cannot be read.
  std::unique_ptr<db::Cursor> browseList() const;

 private:
  db::Database& db_;
};

}  // namespace sp::masters
