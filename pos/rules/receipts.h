#pragma once
// The slips that follow a sale: customer receipts and kitchen tickets (a receipt layout over the
// bill's grouped lines, in copies) and cup labels (one label per unit of every line), on up to
// four named printers served in slot order.
//
// Printing never holds up the till: the bill is copied on the screen thread (from the stored rows
// after the save, or from the bill on screen), and each printer has its own worker thread and its
// ordered queue, so a slow or jammed printer delays neither the next bill nor the other printers.
// No database connection leaves the screen thread. A printer or layout that is missing comes back
// as a status note that does not wait.
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <memory>

#include "frame/settings/settingscatalog.h"
#include "platform/report/datasource.h"
#include "platform/report/expression.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::pos {

class OrderBill;

// The bill as the prints see it: its header values and snapshots of its lines and their goods.
struct ReceiptBill {
  QString tradeno;
  QVariantMap header;                               // outp fields by lower-case name
  std::shared_ptr<const report::DataSource> lines;  // opitem fields, in line order
  std::shared_ptr<const report::DataSource> goods;  // the goods rows of the lines' codes
};

// The stored bill by its number, read through `db` (screen thread). False with *error when the
// bill or its lines cannot be read.
bool readStoredBill(db::Database& db, const QString& tradeno, ReceiptBill* bill, QString* error);
// The bill on screen: its header row and visible lines as they are in the buffers (positions kept).
bool copyScreenBill(db::Database& db, db::Cursor& header, db::Cursor& lines, ReceiptBill* bill, QString* error);

// The grouping key of a line: goodno (20), rem (40) and the unit price as STR(price,14,4).
QString receiptGroupKey(const QString& goodno, const QString& rem, const db::Decimal& saleprice);

// One row per grouping key in ascending key order: the line fields of the group's first line,
// tradeqty summed, line_no renumbered 1, 2, 3 ..., rem3 the key, goodname from goods (blank when
// the code is not there).
std::shared_ptr<report::MemoryDataSource> receiptTable(const ReceiptBill& bill);
// For each line of a quantity above 0, in line order, one row per unit (the quantity rounded up);
// copy i of n has lotno "i/n", n with `qtyDecimals` decimals.
std::shared_ptr<report::MemoryDataSource> labelTable(const ReceiptBill& bill, int qtyDecimals);
// The bill's values the layouts read by name: cTradeno, cStno, cRecpno, cSalesno, cSendtype,
// cIdno, nAmount, nRetcash, nCashpay, nTamount, nTax, nCrdpay, cUseno, dTradedate, cTradetime.
report::Variables receiptValues(const ReceiptBill& bill);

// The time a print stamps on the bill (tradetime): hours and minutes.
QString receiptTime(const QTime& time);

// One print of a run.
struct ReceiptJob {
  int slot = 0;     // 1 to 4
  QString printer;  // named printer (a CUPS queue)
  QString layout;   // receipt or label layout
  bool labels = false;
  int copies = 1;  // receipts: the slot's copies; labels: once
  // Filled when queued:
  QString tradeno;
  std::shared_ptr<const report::DataSource> table;  // receipt or label table
  std::shared_ptr<const report::DataSource> goods;  // related by goodno, as `goods`
  std::shared_ptr<const report::Variables> values;
};

// Slots 1 to 4 in order: a slot with a blank printer is left out, a receipt slot of 0 copies too.
QList<ReceiptJob> receiptJobs(const std::array<frame::setting::ReceiptPrinter, 4>& printers);
std::array<frame::setting::ReceiptPrinter, 4> receiptSlots();  // from the settings

class ReceiptSink;

// What the report runtime's printer output reads of the program, taken on the screen thread.
// With `pdfFolder` each print is written there as a PDF instead (<tradeno>-<slot>.pdf), for a
// look at a site's layouts without paper.
struct ReceiptOutput {
  QStringList searchPath;  // the layout folders
  report::DateStyle dateStyle = report::DateStyle::Roc;
  QDate today;  // the working date; null: the clock's
  QString pdfFolder;
};
std::shared_ptr<ReceiptSink> reportReceiptSink(const ReceiptOutput& output);

}  // namespace sp::pos
