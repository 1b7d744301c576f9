#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include "sales/documents/imports.h"

#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"
#include "sales/documents/customerfiller.h"
#include "sales/documents/documentmoney.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db
namespace sp::forms {
class FormSet;
}

namespace sp::sales {

// The outside invoice tables, read with the project's table-file reader. A missing folder or
// file reads as no rows; a file that cannot be trusted gives the reader's error.
class InvoiceTables {
 public:
  explicit InvoiceTables(QString folder) : folder_(std::move(folder)) {}
  // The file of that name in the folder in any letter case; empty when there is none.
  QString file(const QString& name) const;
  // Every invoice, in invono order, with the customer's name looked up in ctm.
  bool list(db::Database& db, QList<InvoiceListRow>* rows, QString* error) const;
  // The invoice whose first ten characters equal the number (padded to ten).
  bool header(const QString& number, std::optional<InvoiceHeader>* found, QString* error) const;
  // Its lines in line_no order.
  bool lines(const QString& number, QList<InvoiceLine>* lines, QString* error) const;

 private:
  QString folder_;
};

}  // namespace sp::sales
