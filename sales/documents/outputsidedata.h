#pragma once
// What the sales document form shows beside its record: the customer's name, tax id, contact
// and telephones, the names of the salesperson, project and department, the customer's unpaid
// balance and the customer's own code for a goods line. Each is one query with bound values;
// a blank code reads nothing, and a missing table or field reads as blank.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::sales {

struct OutputCustomerShown {
  bool found = false;
  QString ctmname, idno, attention, tel1, tel2, mobtel;
};

// The codes of the document the side data belongs to.
struct OutputSideKeys {
  QString ctmno, salesno, caseno, deptno;
};

// A goods line's goods as the grid shows them.
struct OutputGoodsShown {
  QString name, unit, photo;
};

struct OutputSideShown {
  OutputCustomerShown customer;
  QString salesname, casename, deptname;
};

class OutputSideData {
 public:
  explicit OutputSideData(db::Database& db) : db_(db) {}

  OutputSideShown read(const OutputSideKeys& keys) const;
  OutputCustomerShown customer(const QString& ctmno) const;
  // The name field of the row of `table` whose key is `code` (blank when there is none).
  QString nameOf(const QString& table, const QString& keyField, const QString& code, const QString& nameField) const;
  // The customer's unpaid balance; nothing when it cannot be worked out.
  std::optional<db::Decimal> unpaid(const QString& ctmno) const;
  // The customer's own code for the goods from its price list (cgitem.ctmgno); blank when none.
  QString customerGoodsCode(const QString& ctmno, const QString& goodno) const;
  // The goods' name, unit and photo; with a site's goods-name text (one expression over the
  // goods row, nothing runs) its value follows the name.
  OutputGoodsShown goods(const QString& goodno, const QString& nameFormula = {}) const;
  // Whether an order line of this number is on file.
  bool orderLineExists(const QString& salcno) const;

 private:
  // The fields of the first row of `table` whose keys equal the values, trimmed; empty when
  // there is no such row. Keys and values are cut and typed to their fields.
  QStringList firstRow(const QString& table, const QStringList& keyFields, const QStringList& keys,
                       const QStringList& fields) const;

  db::Database& db_;
};

}  // namespace sp::sales
