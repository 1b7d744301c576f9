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
#include "sales/documents/invoicetables.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db
namespace sp::forms {
class FormSet;
}

namespace sp::sales {

class SalesImports {
 public:
  // header: the form's outp_v, lines: its opitem_v.
  SalesImports(db::Database& db, db::Cursor& header, db::Cursor& lines, ImportSettings settings, MoneyLookups lookups);

  // The first line of the document holds a goods code: an import asks kMsgReplaceLines first.
  bool hasLines() const;

  // Imports source `number` of `kind` (the question was asked before). Nothing changes when the
  // source has no lines to import (the message says which) or a read fails.
  ImportResult importDocument(ImportKind kind, const QString& number);

  // Imports the export invoice of `number` from the tables of the invoice folder.
  ImportResult importInvoice(const InvoiceTables& tables, const QString& number);

  // "S目前庫存:" ... "低於安全庫存:" ... for a line of `qty` of the goods; empty when the stock
  // stays at or above the safety stock.
  QString safetyWarning(const QString& goodno, const Decimal& qty) const;

 private:
  struct SourceLine;
  bool collect(ImportKind kind, const QString& number, QList<SourceLine>* out, QString* error) const;
  void fillCustomer(const QString& ctmno, bool salesPerson, ImportResult& r);
  bool replaceLines(const QList<SourceLine>& src, ImportKind kind, const QString& number, QString* message);
  void costLine(const QString& salcno);

  db::Database& db_;
  db::Cursor& header_;
  db::Cursor& lines_;
  ImportSettings s_;
  MoneyLookups lookups_;
};

}  // namespace sp::sales
