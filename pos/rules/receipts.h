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
#include <QObject>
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

// Where a job goes; print() runs on the printer's worker thread and returns the fault, empty
// when printed.
class ReceiptSink {
 public:
  virtual ~ReceiptSink() = default;
  virtual QString print(const ReceiptJob& job) = 0;
};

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

class ReceiptPrints : public QObject {
  Q_OBJECT
 public:
  explicit ReceiptPrints(std::shared_ptr<ReceiptSink> sink, QObject* parent = nullptr);
  // Jobs still queued finish on their threads; nothing is reported any more.
  ~ReceiptPrints() override;

  // The stored bill `tradeno`, read now through `db`, printed by the settings' slots. Returns at
  // once; false (with a note) when the bill could not be read. Nothing is read when no slot is in use.
  bool queueReceipts(db::Database& db, const QString& tradeno);
  // A bill already copied.
  void queueReceipts(const ReceiptBill& bill);
  // The same with given slots (tests, a caller that read them already).
  void queueReceipts(const ReceiptBill& bill, const std::array<frame::setting::ReceiptPrinter, 4>& printers,
                     int qtyDecimals);

  // The bill on screen, stamped with the time (tradetime) first, printed from a copy by the
  // settings' slots (the receipt key and the print area of the ordering screen).
  void printBill(OrderBill& bill, const QTime& now);

  // Waits until every printer's queue is empty (tests, closing the program); false on timeout.
  bool waitIdle(int msecs);

 signals:
  void printed(const QString& tradeno, int slot);
  void failed(const QString& tradeno, int slot, const QString& message);
  // Every fault and unread bill as a status note ("C"...) for the screen to show.
  void note(const QString& message);

 private:
  struct Queues;
  void report(const ReceiptJob& job, const QString& fault);
  std::shared_ptr<Queues> queues_;
};

}  // namespace sp::pos
