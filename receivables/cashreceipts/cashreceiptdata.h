#pragma once
// What the cash receipt form reads beside its record: the sales documents and returns it writes
// off, the customer's salesperson, department, prepaid balance and unpaid total, the exchange
// rate of a currency and the names shown beside the codes. Each is one read by key; a blank
// code reads nothing, and a code or table not on file reads as not found.
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::receivables {

// A sales document as its write-off line shows it.
struct ReceiptDocument {
  bool found = false;
  QDate date;
  db::Decimal tamount;
  db::Decimal open;  // what is still to be received: tamount less moneypay and discount
};

// A sales return as its line shows it.
struct ReceiptReturn {
  bool found = false;
  QDate date;
  db::Decimal tamount;
  QString otradeno, salcno;
};

struct ReceiptCustomer {
  bool found = false;
  QString name, salesno, deptno;
};

class CashReceiptData {
 public:
  explicit CashReceiptData(db::Database& db) : db_(db) {}

  ReceiptDocument document(const QString& tradeno) const;
  ReceiptReturn saleReturn(const QString& tradeno) const;
  ReceiptCustomer customer(const QString& ctmno) const;
  // The customer's prepaid balance in the currency; nothing when it has none on file.
  std::optional<db::Decimal> prepaid(const QString& ctmno, const QString& curtype) const;
  // The customer's unpaid total, every currency at its rate.
  db::Decimal unpaid(const QString& ctmno) const;
  // The rate of the currency; nothing when it is not on file.
  std::optional<db::Decimal> exchangeRate(const QString& curtype) const;
  QString accountName(const QString& accno) const;
  QString caseName(const QString& caseno) const;
  QString deptName(const QString& deptno) const;

 private:
  QString nameOf(const char* table, const char* key, const QString& code, const char* field) const;

  db::Database& db_;
};

}  // namespace sp::receivables
