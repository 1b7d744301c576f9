#pragma once
// Filling a sales document from another document: one customer order, quotation or purchase
// receipt of the main database, or one export invoice kept by another program in the dBASE
// tables invoice.dbf and iitem.dbf of the invoice folder. The document's lines are replaced,
// header values copied, the customer filled in, the lines costed (and, from a receipt, priced)
// and the subtotal shown. Only the form's buffers change; the save posts them.
//
//   if (sales::runDocumentImport(outputForm)) ...   // the import button
//   sales::pickInvoiceNumber(outputForm);           // F2 or a double-click in the INVOICE field
//   if (sales::runInvoiceImport(outputForm)) ...    // the INVOICE import button
//
// The form works with the header view under the alias outp_v and the lines under opitem_v.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"
#include "sales/documents/customerfill.h"
#include "sales/documents/documentmoney.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db
namespace sp::forms {
class FormSet;
}

namespace sp::sales {

using db::Decimal;

enum class ImportKind { None = 0, Order = 1, Quotation = 2, Receipt = 3 };

inline constexpr char kMsgReplaceLines[] = "Y此銷貨單已有資料,是否刪除重新抓入";
inline constexpr char kMsgNoOrderLines[] = "S 此訂單無資料";
inline constexpr char kMsgNoQuotationLines[] = "S 此報價無資料";
inline constexpr char kMsgNoReceiptLines[] = "S 此進貨無資料";
inline constexpr char kMsgNoData[] = "S 無資料";
inline constexpr char kMsgNoInvoiceLines[] = "S 此INVOICE明細無資料";

// The settings the imports read (taken afresh at each import).
struct ImportSettings {
  frame::setting::CostRule costRule = frame::setting::CostRule::Other;
  frame::setting::PriceRule priceRule = frame::setting::PriceRule::Other;
  bool dealerPrices = true;   // dlrpriceon not "0"
  bool salesArchive = false;  // the archive of earlier lines is searched for last prices
  bool safetyWarning = true;  // nosafewarn not "1"
  bool comboMarks = false;    // comboon "1": lines take the goods' cobmk
  QString invoiceFolder;      // invofolder, trimmed
  MoneyRules money;           // decimals
  static ImportSettings read();
};

// One row of the outside invoice list.
struct InvoiceListRow {
  QString invono;  // as stored (may be longer than ten characters)
  QDate datadate;
  QString ctmno, ctmname;  // ctmname blank for a customer not in ctm
};

// One line of an export invoice.
struct InvoiceLine {
  QString goodno, salcno;
  Decimal lineNo, tradeqty, saleprice;
  QDate shipdate;
};

struct InvoiceHeader {
  QString invono, ctmno, curtype;
  QDate datadate;
  Decimal exrate;
};

struct ImportResult {
  bool changed = false;   // the document's buffers were changed (also a header without lines)
  bool imported = false;  // lines were replaced
  QString message;        // the stop message for the user, when there is one
  QStringList warnings;   // safety-stock warnings, one a line, shown after the import
  bool customerFound = false;
  CustomerFill customer;      // what the customer boxes show after a found customer
  bool focusInvoice = false;  // the INVOICE field takes the focus
  QString error;              // a table could not be read
};

// The invoice folder as a path: relative names count from the program folder.
QString invoiceFolderPath(const QString& setting);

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

// The import button: opens salcref in the form's workspace (the form's cType and cSalctemp carry
// its answer), asks before replacing lines, imports and shows the messages. True when the
// document changed; the form then shows its header and lines again.
bool runDocumentImport(forms::FormSet* output, ImportResult* result = nullptr);

// The INVOICE field's pick: lists the outside invoices ("S 無資料" when there are none), opens
// lookinvo on the list and puts a chosen number into outp_v.invono. True when a number was chosen.
bool pickInvoiceNumber(forms::FormSet* output);

// The INVOICE import button: imports the invoice named by outp_v.invono. With the field blank the
// invoice list is offered first. True when the document changed.
bool runInvoiceImport(forms::FormSet* output, ImportResult* result = nullptr);

}  // namespace sp::sales
