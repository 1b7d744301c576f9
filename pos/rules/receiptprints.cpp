/*
 * Turns a bill into print jobs on the calling thread and hands them to one detached worker a
 * printer. The bill is copied and its tables are built before anything is queued, so the workers
 * touch only the jobs and the shared Queues. A worker prints through the sink and posts the result
 * back to the owner's thread, where report() emits the signals.
 */
#include "pos/rules/receiptprints.h"

#include <QMetaObject>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/db/database.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/receiptsink.h"

namespace sp::pos {

namespace st = frame::setting;

// Shared by the owner and the workers, so it outlives the ReceiptPrints. The mutex m guards the
// lanes, their jobs and busy flags, owner and closing; sink is set before the first worker starts
// and only read afterwards.
struct ReceiptPrints::Queues {
  struct Lane {
    std::deque<ReceiptJob> jobs;
    // True while a job has left the deque and is printing, which an empty deque alone would hide
    // from idle().
    bool busy = false;
  };
  std::mutex m;
  std::condition_variable cv;
  std::map<QString, std::shared_ptr<Lane>> lanes;  // by printer, case ignored as CUPS does
  std::shared_ptr<ReceiptSink> sink;
  ReceiptPrints* owner = nullptr;
  bool closing = false;

  // Call with m held. With no lane yet the answer is true.
  bool idle() const {
    for (const auto& [name, lane] : lanes)
      if (lane->busy || !lane->jobs.empty()) return false;
    return true;
  }

  static void run(std::shared_ptr<Queues> q, std::shared_ptr<Lane> lane) {
    std::unique_lock<std::mutex> lock(q->m);
    for (;;) {
      q->cv.wait(lock, [&] { return !lane->jobs.empty() || q->closing; });
      // Closing ends the wait, but a worker leaves only when its deque is empty, so queued slips
      // still print.
      if (lane->jobs.empty()) return;
      ReceiptJob job = std::move(lane->jobs.front());
      lane->jobs.pop_front();
      lane->busy = true;
      // Printing runs unlocked; otherwise a slow printer would block queueing and the other lanes.
      lock.unlock();
      const QString fault = q->sink->print(job);
      // Dropped before the job is copied into the posted call, so a pending report does not hold
      // on to the rows.
      job.table.reset();
      lock.lock();
      lane->busy = false;
      // The destructor clears owner under the same mutex, so the object is alive while the call is
      // posted; Qt discards calls still pending for a destroyed receiver.
      if (ReceiptPrints* owner = q->owner)
        QMetaObject::invokeMethod(
            owner, [owner, job, fault] { owner->report(job, fault); }, Qt::QueuedConnection);
      q->cv.notify_all();
    }
  }
};

ReceiptPrints::ReceiptPrints(std::shared_ptr<ReceiptSink> sink, QObject* parent)
    : QObject(parent), queues_(std::make_shared<Queues>()) {
  queues_->sink = std::move(sink);
  queues_->owner = this;
}

ReceiptPrints::~ReceiptPrints() {
  std::lock_guard<std::mutex> lock(queues_->m);
  queues_->owner = nullptr;
  queues_->closing = true;
  queues_->cv.notify_all();
}

bool ReceiptPrints::queueReceipts(db::Database& db, const QString& tradeno) {
  const auto printers = receiptSlots();
  if (receiptJobs(printers).isEmpty()) return true;
  ReceiptBill bill;
  QString err;
  if (!readStoredBill(db, tradeno, &bill, &err)) {
    qWarning("receipts of %s: %s", qPrintable(tradeno), qPrintable(err));
    // mid(1) drops the first character of the failure text, as the note starts with its own C.
    emit note(QStringLiteral("C收據未列印(單號 %1):%2").arg(tradeno, db.failureText().mid(1)));
    return false;
  }
  queueReceipts(bill, printers, Decimals::fromSettings().qty);
  return true;
}

void ReceiptPrints::queueReceipts(const ReceiptBill& bill) {
  queueReceipts(bill, receiptSlots(), Decimals::fromSettings().qty);
}

void ReceiptPrints::queueReceipts(const ReceiptBill& bill, const std::array<st::ReceiptPrinter, 4>& printers,
                                  int qtyDecimals) {
  QList<ReceiptJob> jobs = receiptJobs(printers);
  if (jobs.isEmpty()) return;
  std::shared_ptr<const report::DataSource> receipts, labels;
  auto values = std::make_shared<const report::Variables>(receiptValues(bill));
  for (ReceiptJob& j : jobs) {
    // Each kind of table is built at most once, for the first job that needs it, and shared by the
    // jobs of that kind.
    auto& table = j.labels ? labels : receipts;
    if (!table)
      table = j.labels ? std::shared_ptr<const report::DataSource>(labelTable(bill, qtyDecimals))
                       : std::shared_ptr<const report::DataSource>(receiptTable(bill));
    j.table = table;
    j.goods = bill.goods;
    j.values = values;
    j.tradeno = bill.tradeno;
  }
  std::lock_guard<std::mutex> lock(queues_->m);
  for (ReceiptJob& j : jobs) {
    // Slots naming the same printer, in whatever case, share a lane and print in slot order.
    auto& lane = queues_->lanes[j.printer.toLower()];
    if (!lane) {
      lane = std::make_shared<Queues::Lane>();
      std::thread(&Queues::run, queues_, lane).detach();
    }
    lane->jobs.push_back(std::move(j));
  }
  queues_->cv.notify_all();
}

void ReceiptPrints::printBill(OrderBill& bill, const QTime& now) {
  // Stamped before the copy so that the slip carries the time, and stamped even when no slot is in
  // use.
  bill.setField(QStringLiteral("tradetime"), receiptTime(now));
  const auto printers = receiptSlots();
  if (receiptJobs(printers).isEmpty()) return;
  ReceiptBill copy;
  QString err;
  if (!copyScreenBill(bill.db(), bill.header(), bill.lines(), &copy, &err)) {
    qWarning("receipts of the screen's bill: %s", qPrintable(err));
    emit note(QStringLiteral("C收據未列印:") + bill.db().failureText().mid(1));
    return;
  }
  queueReceipts(copy, printers, bill.decimals().qty);
}

// True means the printers are done, not that the signals were emitted: those calls may still wait
// in the event loop of this object's thread.
bool ReceiptPrints::waitIdle(int msecs) {
  std::unique_lock<std::mutex> lock(queues_->m);
  return queues_->cv.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return queues_->idle(); });
}

void ReceiptPrints::report(const ReceiptJob& job, const QString& fault) {
  if (fault.isEmpty()) {
    emit printed(job.tradeno, job.slot);
    return;
  }
  const QString what = job.labels ? QStringLiteral("標籤") : QStringLiteral("收據");
  emit failed(job.tradeno, job.slot, fault);
  emit note(QStringLiteral("C%1未列印(單號 %2,印表機 %3):%4").arg(what, job.tradeno, job.printer, fault));
}

}  // namespace sp::pos
