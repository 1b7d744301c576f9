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

// What the imports share: blank tests, document numbers as keyed, columns set when present.
namespace importparts {
inline constexpr int kNumberWidth = 10;
bool blank(const QString& s);
// A document number as the tables key it, blank-filled to ten.
QString paddedNumber(const QString& number);
// Sets a column when the cursor has it.
void put(db::Cursor& c, const QString& field, const QVariant& v);
void put(db::Cursor& c, const QString& field, const db::Decimal& v);
}  // namespace importparts

}  // namespace sp::sales
