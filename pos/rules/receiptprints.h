#pragma once
// The printers' queues of the slips that follow a sale (pos/rules/receipts.h): one worker thread
// and one ordered queue a printer.
#include <QObject>
#include <QString>
#include <QTime>
#include <array>
#include <memory>

#include "frame/settings/settingscatalog.h"
#include "pos/rules/receipts.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

class OrderBill;
class ReceiptSink;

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
