#pragma once
// What the customer-goods screen shows beside its lines: the goods' name and unit, the
// supplier's name, the customer's name, the currency codes of its drop-down lists and the
// browse list of the customers on file. Blank codes read nothing; an unknown code reads blank.
#include <QString>
#include <QStringList>
#include <memory>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

struct CtmgoodGoodsShown {
  QString name, unit;
};

class CtmgoodSideData {
 public:
  explicit CtmgoodSideData(db::Database& db) : db_(db) {}

  CtmgoodGoodsShown goods(const QString& goodno) const;
  QString supplierName(const QString& supno) const;
  QString customerName(const QString& ctmno) const;
  bool goodsKnown(const QString& goodno) const;
  bool supplierKnown(const QString& supno) const;
  // A blank choice, then every currency code in order.
  QStringList currencies() const;
  // lookcgd_w: every customer list on file (code, name, date, remark), by code; none when
  // the lists cannot be read.
  std::unique_ptr<db::Cursor> browseList() const;

 private:
  db::Database& db_;
};

}  // namespace sp::masters
