#pragma once
// The invoice printer's ticket (invprintmode "2"): the bill as 24-byte Big5 records, seven
// goods lines a page, and the byte streams the printer takes on the serial port (invport "0")
// or the parallel port (invport "1"). The printer's paper carries the numbered invoice forms,
// so every page uses one invoice number of the machine's purchased range.
//
// The numbers are not taken here: pages() tells the checkout's save how many to take, check()
// refuses a bill before the save when the range cannot serve it, and build() makes the streams
// from the stored bill after the commit with the numbers the save took (one per page).
//
// A site with another invport prints the layout `rprecps2` on the report runtime instead
// (printReport). Its printer is the site setting `_xinvprinter` of the settings file: the
// printer's name, blank for the layout's printer or else the system's default printer; the
// receipt printers never serve it.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "frame/settings/settingscatalog.h"
#include "invoice/invoicenumbers.h"
#include "platform/db/decimal.h"
#include "platform/report/drivers.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/printoutcome.h"

class QWidget;

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::devices {
class SerialSink;
}

namespace sp::pos {

class TillPorts;

// What a send did: false with the message to show when nothing was sent.
struct TicketSent {
  bool ok = false;
  QString message;
  explicit operator bool() const { return ok; }
};

inline constexpr int kTicketWidth = 24;
inline constexpr int kTicketLinesPerPage = 7;

// Messages of the checks before the save.
inline constexpr char kMsgNoPurchaseRecord[] = "S 發票購買序號設定有誤,請檢查";
inline constexpr char kMsgRangeSetupWrong[] = "S 發票資料設定有誤,請重新確認";

// One record of the ticket: exactly 24 bytes of Big5.
struct TicketRecord {
  enum class Kind { Header, Name, Amount, Continuation, Blank, Total, Payment, Change };
  Kind kind = Kind::Blank;
  QByteArray bytes;
  // A page ends after a continuation record and after the change record.
  bool pageEnd() const { return kind == Kind::Continuation || kind == Kind::Change; }
};

// The issuer block printed above the records when inv2title is "1".
struct TicketTitle {
  QString name, idno, address, tel, customer;
};

struct TicketLine {
  QString goodsName;  // blank when the goods is not found
  QString kind;       // okind: blank for a normal line, "贈品", "招待", "折5" ...
  db::Decimal price, qty;
};

// What the ticket prints of a bill.
struct TicketBill {
  QDate date;
  QString time, stno, idno, salesno, tradeno, crdno;
  db::Decimal paid;    // every payment of the bill added up
  db::Decimal change;  // retcash
  QList<TicketLine> lines;
};

struct Ticket {
  bool ok = false;
  QString message;  // why no ticket was made
  int pages = 0;
  QStringList invoiceNumbers;  // one per page, page 1 first; the last is the bill's recpno
  QList<TicketRecord> records;
  QByteArray serial;    // for invport "0"
  QByteArray parallel;  // for invport "1"
};

// The rprecps2 run of a bill: its lines padded with blank rows to whole pages, the related
// goods and header, and the named values the layout reads.
struct TicketReport {
  bool ok = false;
  QString message;
  std::unique_ptr<db::Cursor> lines;   // opitem fields, the bill's lines then blank rows
  std::unique_ptr<db::Cursor> goods;   // the goods of the lines (alias goods)
  std::unique_ptr<db::Cursor> header;  // the bill's outp row (alias outp_v)
  std::unique_ptr<report::DataSource> goodsSource, headerSource;
  report::Variables variables;  // nTotpage (to be counted: -1)
  std::vector<report::Relation> relations;
  TicketReport();
  ~TicketReport();
  TicketReport(TicketReport&&) noexcept;
  TicketReport& operator=(TicketReport&&) noexcept;
};

class InvoiceTicket {
 public:
  // Pages of a bill of `lineCount` lines (at least one: the totals end a page).
  static int pages(int lineCount);
  // The range the ticket takes its numbers from: the triplicate one when rfixmark is 1, else
  // the duplicate one, whatever the bill's tax kind.
  static invoice::RangeKind rangeKind(int rfixmark);

  // Before the save: the purchase record of `recpsetno`, the bill's month one of the record's
  // two, its ranges set up and not used up, and enough numbers left for `pages` pages. Empty
  // when the ticket may go ahead, else the message. `taxmark` does not choose the range (see
  // rangeKind); it is taken so every invoice check of the checkout reads alike.
  static QString check(db::Database& db, const QDate& billDate, const QString& recpsetno, int taxmark, int pages);
  // Inside the save: the number of one page, from the range rangeKind names; the message of a
  // record or range that is missing, not set up or used up.
  static invoice::BillNumber takePage(invoice::InvoiceNumbers& numbers, const QString& recpsetno,
                                      const QString& tradeno);

  // The records of a bill, in printing order.
  static QList<TicketRecord> records(const TicketBill& bill, const Decimals& decimals);
  // The byte streams of the records; `title` null for none (1B 64 04 in its place).
  static QByteArray serialStream(const QList<TicketRecord>& records, const TicketTitle* title);
  static QByteArray parallelStream(const QList<TicketRecord>& records, const TicketTitle* title);

  // After the commit: the ticket of the stored bill `tradeno` (outp and its opitem rows), with
  // the issuer block when inv2title is "1" (issuer of the purchase record recpsetno, the
  // customer's name). Fails when fewer numbers than pages are given.
  static Ticket build(db::Database& db, const QString& tradeno, const QStringList& invoiceNumbers);

  // The drawer's pulse alone (nothing printed): on the parallel port with a page eject.
  static QByteArray drawerOnly(bool parallel);

  // Writes the bytes to the parallel device unchanged; false with the reason when it fails or
  // the device takes them not within the time limit.
  static constexpr int kParallelTimeoutMs = 5000;
  static bool writeParallel(const QString& devicePath, const QByteArray& bytes, QString* error,
                            int timeoutMs = kParallelTimeoutMs);
  // Queues the bytes for the serial device on the sink (outcome: the sink's signals, kind "box").
  static void writeSerial(devices::SerialSink& sink, const QString& devicePath, const QByteArray& bytes);
  // Sends the ticket by invport to the till's ports: serial on the box port in the drawer's
  // queue, parallel to the parallel port; not sent for any other invport, nor when the parallel
  // port fails (with the message for the screen). The drawer alone:
  // send(ports, port, drawerOnly(false), drawerOnly(true)).
  static TicketSent send(TillPorts& ports, frame::setting::InvoicePort port, const QByteArray& serialBytes,
                         const QByteArray& parallelBytes);
  static TicketSent send(TillPorts& ports, frame::setting::InvoicePort port, const Ticket& ticket) {
    return send(ports, port, ticket.serial, ticket.parallel);
  }

  // The report branch: the run of the bill (lines padded to a multiple of `preclineno`, 8 when
  // 0), and its print to the invoice printer with the page count from a first run.
  static TicketReport reportRun(db::Database& db, const QString& tradeno, int preclineno);
  // `printer` is the invoice printer of the layouts (siteports.h); `totalPages` receives the
  // nTotpage handed to the layout.
  static PrintOutcome printReport(db::Database& db, const QString& tradeno, int preclineno, const QString& printer,
                                  QWidget* parent = nullptr, int* totalPages = nullptr);
  static constexpr char kReportLayout[] = "rprecps2";
};

}  // namespace sp::pos
