#pragma once
// The uniform invoice printed on an ordinary printer through the issuer's report layout
// (invprintmode "1").
//
// The checkout runs it in three steps so that a refused or failed checkout consumes nothing:
// check() before the save (purchase record, month, numbers left in the bill's range, a layout
// for the issuer's print format), the save takes the invoice number in its own transaction
// (numbersNeeded() tells it how many), and print() prints after the commit from the stored bill.
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/db/cursor.h"
#include "platform/db/decimal.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

class OrderBill;

// The layout an issuer's print format (`recpform`) prints with; empty name for a format
// without one (0, 8, 9, 11, issuer not found).
struct InvoiceLayout {
  QString name;
  int linesPerPage = 0;
  bool valid() const { return !name.isEmpty(); }
};

// What the invoice layouts are handed: the named values and the line table (the bill's lines
// with their goods names, then the blank rows that fill the last page).
struct InvoiceContent {
  InvoiceLayout layout;
  report::Variables values;
  std::unique_ptr<db::Cursor> lines;
  int billLines = 0;  // lines of the bill, before the filling
};

struct InvoicePrintOptions {
  QString printerName;     // empty: the invoice printer of this machine (see printerFor())
  QString machinePrinter;  // the invoice printer of this machine, else the system's default
  QDate today;             // the working date; null: the clock's
  int preclineno = 0;      // lines per page of format 2; 0 means 8
  // Printer, or TextFile: a text file in the temporary folder (tests, a check of a new layout).
  report::OutputMode mode = report::OutputMode::Printer;
};

struct InvoicePrintResult {
  bool ok = false;
  QString message;    // the fault, with its kind letter, as msgbox shows it
  QString notice;     // the fault for the screen to show; empty when the report output showed it
  int pages = 0;      // nTotpage
  QStringList files;  // TextFile: the file written
};

class StandardInvoice {
 public:
  // Refusals, as msgbox shows them.
  static constexpr char kMsgNoLayout[] = "W(發票格式)資料不完全，無法列印發票";
  // The first blank row of a page that is not full.
  static constexpr char kFillerText[] = "     ----- 以下空白 -----";
  // The settings-file value naming the invoice printer (blank: the system default).
  static constexpr char kPrinterVariable[] = "_xinvprinter";

  // The checks before the save, in order: the purchase record `serial` set up and not used up,
  // the bill's month one of the record's, a number left in the range the bill takes from, the
  // issuer's print format with a layout. Empty when the invoice may be printed, else the message.
  static QString check(db::Database& db, int taxmark, const QDate& billDate, const QString& serial);
  // The same with the machine's purchase serial (`recpsetno`).
  static QString check(db::Database& db, int taxmark, const QDate& billDate);
  // Invoice numbers the save takes for the bill: 1, or 0 for a zero-rated bill with separate
  // ranges (printed without a number).
  static int numbersNeeded(db::Database& db, int taxmark, const QString& serial);
  static int numbersNeeded(db::Database& db, int taxmark);

  // The header values the invoice writes on the bill before the save: moneypay (the total),
  // taxmark, monthsec (Taiwan year's last two digits and the month, whatever the date form),
  // curtype (`homecur`, "NTD" when blank) and exrate 1.
  static void writeBillFields(OrderBill& bill, const db::Decimal& total);

  // Prints the stored bill `tradeno` on the issuer's layout: the page count from a silent first
  // run, then the print, never asking a page range. A failure has been shown when it returns.
  static InvoicePrintResult print(db::Database& db, const QString& tradeno, const InvoicePrintOptions& options,
                                  const QString& serial);
  static InvoicePrintResult print(db::Database& db, const QString& tradeno, const InvoicePrintOptions& options = {});
  // What print() hands the layout (nTotpage not yet counted); ok false with the message when the
  // bill or the issuer's layout is missing.
  static InvoicePrintResult prepare(db::Database& db, const QString& tradeno, const InvoicePrintOptions& options,
                                    const QString& serial, InvoiceContent* content);

  // The rules of the print, on plain values.
  static InvoiceLayout layoutFor(int recpform, int preclineno = 0);
  // Blank rows that fill the last page: L - (n mod L), none when n is a multiple of L (0 included).
  static int fillRows(int lines, int linesPerPage);
  // The sum rounded to a whole number, its last eight digits as single capitals (ten millions
  // to units); a negative sum is written by its size.
  static QStringList singleCapitals(const db::Decimal& sum);
  // The printer an invoice goes to: the one chosen, else the machine's (its invoice printer,
  // else the system's default); never a receipt printer.
  static QString printerFor(const QString& chosen, const QString& machinePrinter);
};

}  // namespace sp::pos
