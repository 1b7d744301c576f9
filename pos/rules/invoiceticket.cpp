/*
 * Prints a stored bill as an invoice, either as a ticket of 24-byte records or through a report
 * layout. For the ticket, check tells whether the number range can serve the pages and takePage
 * takes one number a page; build then reads the bill, lays it out through records and wraps the
 * result in control bytes for the serial and the parallel printer, and send writes the one the
 * port setting asks for. The numbers must be taken before build, which refuses to go on with fewer
 * than its pages. For the report, reportRun gathers the tables and printReport runs the layout on
 * them.
 */
#include "pos/rules/invoiceticket.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QHash>
#include <optional>

#include "frame/procedures/reportout.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/devices/devicebytes.h"
#include "platform/devices/serialsink.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "pos/rules/tillports.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;
using db::Decimal;
using Kind = TicketRecord::Kind;

const QString kBlankRecord(kTicketWidth, QLatin1Char(' '));

TicketRecord record(Kind kind, const QString& text) {
  // Cut (never inside a character) or padded to 24 bytes; a character Big5 lacks may encode to
  // another width than it was counted, the printer still gets exactly 24.
  QByteArray b = text::toBig5(text::big5Pad(text, kTicketWidth));
  if (b.size() > kTicketWidth) b.truncate(kTicketWidth);
  while (b.size() < kTicketWidth) b.append(' ');
  return {kind, b};
}

// The number in `width` characters with `decimals` (fewer when it does not fit, asterisks when
// its whole part does not), without the blanks.
QString str(const Decimal& n, int width, int decimals) { return report::xbaseStr(n, width, decimals).trimmed(); }

QString fixed(const QString& s, int bytes) { return text::big5Pad(s, bytes); }

void addHeaders(QList<TicketRecord>& out, const TicketBill& b, int page, int pages) {
  // An invalid date still fills its eight places, so the time and machine keep their columns.
  const QString date = b.date.isValid() ? b.date.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
  out << record(Kind::Header, date + QLatin1Char(' ') + fixed(b.time, 5) + QLatin1Char(' ') + QStringLiteral("機:") +
                                  fixed(text::big5Left(b.stno, 2), 2));
  out << record(Kind::Header, QStringLiteral("統編:") + fixed(b.idno.trimmed(), 8) + QLatin1Char(' ') +
                                  QStringLiteral("人員:") + fixed(b.salesno.left(5), 5));
  out << record(Kind::Header, QStringLiteral("序:") + fixed(b.tradeno, 10) + QLatin1Char(' ') + QStringLiteral("頁:") +
                                  str(page, 2, 0) + QLatin1Char('/') + str(pages, 2, 0));
}

// Writes five lines whatever is filled in, an empty field giving a blank one, so the title's
// height does not vary. The serial stream passes its line end as `after`, the parallel one as
// `before`, matching how addRecords ends its records.
void addTitle(QByteArray& out, const TicketTitle& t, const char* before, const char* after) {
  for (const QString* s : {&t.name, &t.idno, &t.address, &t.tel, &t.customer})
    out += QByteArray(before) + ' ' + text::toBig5(s->trimmed()) + QByteArray(after);
}

// The records with the page-end sequence after each page end; records are numbered from 1,
// blank ones included.
void addRecords(QByteArray& out, const QList<TicketRecord>& records, bool parallel) {
  for (int i = 0; i < records.size(); ++i) {
    const TicketRecord& r = records[i];
    // Blank records put no text into the stream, but they hold a place in the numbering that the
    // page end is worked out from.
    if (r.kind != Kind::Blank) out += parallel ? QByteArray("\r\n") + r.bytes : r.bytes + '\n';
    if (!r.pageEnd()) continue;
    const int number = i + 1;
    // The last byte falls from 31 to 8 as the number goes from 1 to 24 and is 32 at each multiple
    // of 25: record 20 gives 25 - 20 + 7 = 12. Adding or removing a record anywhere above
    // therefore changes it.
    out += QByteArray("\x1b\x64", 2) + char(25 - number % 25 + 7);
    out += QByteArray("\x1b\x6f\x0c", 3);
    // The same three bytes open a ticket without a title, so a following page starts the way such
    // a ticket does.
    if (r.kind == Kind::Continuation) out += QByteArray("\x1b\x64\x04", 3);
  }
}

// The ticket and the report both read their lines here, which gives them the same line_no order.
std::unique_ptr<db::Cursor> billLines(db::Database& db, const QString& tradeno, QString* err) {
  return db::Cursor::openTable(db, QStringLiteral("opitem"), db::Buffering::Row, err,
                               QStringLiteral("%1 = ?").arg(db::Database::quote(QStringLiteral("tradeno"))), {tradeno},
                               {QStringLiteral("line_no")});
}

QString failedRead(const QString& err) { return QStringLiteral("S 發票資料讀取失敗:") + err; }

}  // namespace

TicketReport::TicketReport() = default;
TicketReport::~TicketReport() = default;
// A move keeps the relations usable: they point at data sources on the heap, which change owner
// but not address.
TicketReport::TicketReport(TicketReport&&) noexcept = default;
TicketReport& TicketReport::operator=(TicketReport&&) noexcept = default;

// Rounds up, with at least one page: a bill without lines still prints its headers and totals, and
// one line more than a full page makes two.
int InvoiceTicket::pages(int lineCount) {
  return std::max(1, (lineCount + kTicketLinesPerPage - 1) / kTicketLinesPerPage);
}

// Only rfixmark 1 means the triplicate range; other values fall to the duplicate one. check and
// takePage both decide through here, so the range that was checked is the range the number is
// taken from.
invoice::RangeKind InvoiceTicket::rangeKind(int rfixmark) {
  return rfixmark == 1 ? invoice::RangeKind::Triplicate : invoice::RangeKind::Duplicate;
}

// Gives back an empty text when the invoice can be printed, otherwise the message to show. It
// peeks at the next number and takes none, so it can be called before the bill is saved and again
// later.
QString InvoiceTicket::check(db::Database& db, const QDate& billDate, const QString& recpsetno, int /*taxmark*/,
                             int pages) {
  invoice::InvoiceNumbers numbers(&db);
  const QString serial = recpsetno.trimmed();
  const invoice::PurchaseRecord r = numbers.record(serial);
  if (!r.found || serial.isEmpty()) return QString::fromUtf8(kMsgNoPurchaseRecord);
  const QString month = invoice::InvoiceNumbers::invoiceMonth(billDate);
  // The record names two months and the bill's month may be either of them.
  if (month != r.brecpmoth.trimmed() && month != r.erecpmoth.trimmed())
    return QString::fromUtf8(invoice::kMsgWrongMonth);

  // Both ranges when the record keeps them apart; eight-digit texts compare as numbers.
  struct Range {
    // These refer to the texts inside r, so the list must not outlive the record.
    const QString &head, &init, &final, &now;
  };
  QList<Range> ranges{{r.rphead3, r.init3, r.final3, r.nowcount3}};
  if (r.rfixmark != 1) ranges.append({r.rphead2, r.init2, r.final2, r.nowcount2});
  for (const Range& g : ranges)
    if (g.head.isEmpty() || g.init.isEmpty() || g.final.isEmpty() || g.init > g.final)
      return QString::fromUtf8(kMsgRangeSetupWrong);
  for (const Range& g : ranges)
    if (g.now >= g.final) return QString::fromUtf8(invoice::kMsgUsedUp);

  // Every page needs a number: the next one the take gives and those after it to the end.
  const invoice::RangeKind kind = rangeKind(r.rfixmark);
  const invoice::TakeResult next = numbers.peek(serial, kind);
  if (next.status == invoice::TakeStatus::NotSetUp) return QString::fromUtf8(kMsgRangeSetupWrong);
  if (!next.ok()) return QString::fromUtf8(invoice::kMsgUsedUp);
  const QString& last = kind == invoice::RangeKind::Triplicate ? r.final3 : r.final2;
  // The first two characters of the number are the letters of its head, so the digits start at
  // position 2. With a last number of 12345650 and AB12345649 next, two are left: a two-page bill
  // passes and a three-page bill is refused. The + 1 counts the next number itself.
  const qlonglong left = last.toLongLong() - next.number.mid(2).toLongLong() + 1;
  if (left < pages) return QString::fromUtf8(invoice::kMsgUsedUp);
  return {};
}

// Takes the number for one page, so it is called once for each. The record is read again here
// because rfixmark decides the range.
invoice::BillNumber InvoiceTicket::takePage(invoice::InvoiceNumbers& numbers, const QString& recpsetno,
                                            const QString& tradeno) {
  invoice::BillNumber out;
  const QString serial = recpsetno.trimmed();
  const invoice::PurchaseRecord r = numbers.record(serial);
  if (!r.found || serial.isEmpty()) {
    out.status = invoice::TakeStatus::NoRecord;
    out.message = QString::fromUtf8(kMsgNoPurchaseRecord);
    return out;
  }
  const invoice::TakeResult t = numbers.take(serial, rangeKind(r.rfixmark), tradeno);
  out.status = t.status;
  out.detail = t.detail;
  switch (t.status) {
    case invoice::TakeStatus::Ok:
      out.ok = true;
      out.number = t.number;
      break;
    case invoice::TakeStatus::UsedUp: out.message = QString::fromUtf8(invoice::kMsgUsedUp); break;
    case invoice::TakeStatus::NoRecord: out.message = QString::fromUtf8(kMsgNoPurchaseRecord); break;
    case invoice::TakeStatus::NotSetUp: out.message = QString::fromUtf8(kMsgRangeSetupWrong); break;
    case invoice::TakeStatus::LockCancelled:
    // These two leave the message empty; the caller tells them apart by status, with the reason in
    // detail.
    case invoice::TakeStatus::Failed: break;
  }
  return out;
}

// Lays out three header records a page, two records for each line, and the total, payment and
// change once at the end. The order matters to the streams, which work out the paper position from
// a record's place in this list.
QList<TicketRecord> InvoiceTicket::records(const TicketBill& b, const Decimals& d) {
  QList<TicketRecord> out;
  const int total = pages(b.lines.size());
  int page = 1;
  addHeaders(out, b, page, total);
  Decimal sum;
  for (int i = 0; i < b.lines.size(); ++i) {
    const TicketLine& l = b.lines[i];
    const QString kind = l.kind.trimmed();
    // A line with a kind gives it the first two bytes, one Chinese character: 贈品 prints as 贈,
    // followed by 22 bytes of the name.
    out << record(Kind::Name, kind.isEmpty() ? text::big5Left(l.goodsName, kTicketWidth)
                                             : text::big5Left(kind, 2) + text::big5Left(l.goodsName, 22));
    // Each line is rounded to whole units before it is added, so the printed amounts add up to the
    // printed total: two lines of 10.4 print as 10 and 10 with a total of 20, not 21.
    const Decimal amount = (l.price * l.qty).rounded(0);
    sum += amount;
    out << record(Kind::Amount, devices::labelled(QLatin1Char('$') + str(l.price, 6, d.price) + QLatin1Char('*') +
                                                      str(l.qty, 3, d.qty),
                                                  str(amount, 7, 0) + QLatin1Char('T'), kTicketWidth));
    // The second test keeps a bill that exactly fills its last page from getting a continuation
    // mark and an empty page after it.
    if ((i + 1) % kTicketLinesPerPage == 0 && page < total) {
      out << record(Kind::Continuation, QString(16, QLatin1Char(' ')) + QStringLiteral("*續下頁*"));
      // The blanks are never printed; they move the numbering on, and with it the feed at the next
      // page end.
      for (int k = 0; k < 8; ++k) out << record(Kind::Blank, kBlankRecord);
      addHeaders(out, b, ++page, total);
    }
  }
  auto money = [](const Decimal& n) { return QLatin1Char('$') + str(n, 8, 0); };
  out << record(Kind::Total, devices::labelled(QStringLiteral("合計:"), money(sum), kTicketWidth));
  // Any card number labels the whole paid amount as card, even when part of it was paid another
  // way.
  out << record(Kind::Payment,
                devices::labelled(b.crdno.trimmed().isEmpty() ? QStringLiteral("現金:") : QStringLiteral("刷卡:"),
                                  money(b.paid), kTicketWidth));
  out << record(Kind::Change, devices::labelled(QStringLiteral("找零:"), money(b.change), kTicketWidth));
  return out;
}

// The drawer pulse leads both streams, so printing a ticket also opens the drawer. Title lines,
// when given, stand in place of the opening three bytes.
QByteArray InvoiceTicket::serialStream(const QList<TicketRecord>& records, const TicketTitle* title) {
  QByteArray out = devices::drawerPulse(true) + QByteArray("\x1b\x20", 2);
  if (title) addTitle(out, *title, "", "\n");
  else out += QByteArray("\x1b\x64\x04", 3);
  addRecords(out, records, false);
  return out;
}

QByteArray InvoiceTicket::parallelStream(const QList<TicketRecord>& records, const TicketTitle* title) {
  QByteArray out = devices::drawerPulse(true) + QByteArray("\x1b\x40\x1b\x7a\x01", 5);
  if (title) addTitle(out, *title, "\r\n", "");
  else out += QByteArray("\x1b\x64\x04", 3);
  addRecords(out, records, true);
  // Records on this port begin with their line break and have none behind them, so the closing
  // form feed is what ends the last one.
  out += '\x0c';
  return out;
}

// Works from the stored rows, so the bill must be saved first. ok is set in the last step; each
// earlier return carries a message instead.
Ticket InvoiceTicket::build(db::Database& db, const QString& tradeno, const QStringList& invoiceNumbers) {
  Ticket t;
  QString err;
  auto head = db::Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, &err);
  // The comma stores the message first and then returns t; the failures below use the same form.
  if (!head) return t.message = failedRead(err), t;
  if (!head->first()) return t.message = QStringLiteral("S 銷貨單不存在:") + text::rtrim(tradeno), t;
  auto lines = billLines(db, head->text(QStringLiteral("tradeno")), &err);
  if (!lines) return t.message = failedRead(err), t;

  TicketBill b;
  b.date = head->date(QStringLiteral("tradedate"));
  b.time = head->text(QStringLiteral("tradetime"));
  b.stno = head->text(QStringLiteral("stno"));
  b.idno = head->text(QStringLiteral("idno"));
  b.salesno = head->text(QStringLiteral("salesno"));
  b.tradeno = head->text(QStringLiteral("tradeno"));
  b.crdno = head->text(QStringLiteral("crdno"));
  // The paid amount is the sum of these seven fields, debtamt among them; the change comes from
  // retcash alone.
  for (const char* f : {"cashpay", "crdpay", "prepay", "ckpay", "billpay", "pcardpay", "debtamt"})
    b.paid += head->num(QLatin1String(f));
  b.change = head->num(QStringLiteral("retcash"));

  QHash<QString, QString> names;
  for (bool ok = lines->first(); ok; ok = lines->next()) {
    TicketLine l;
    const QString code = lines->text(QStringLiteral("goodno"));
    // Each goods code is read once, however many lines carry it. A code without a goods row is
    // remembered with an empty name and the ticket goes on; a failed read stops it.
    if (!names.contains(code)) {
      auto g = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
      if (!g) return t.message = failedRead(err), t;
      names.insert(code, g->first() ? g->text(QStringLiteral("goodname")) : QString());
    }
    l.goodsName = names.value(code);
    l.kind = lines->text(QStringLiteral("okind"));
    l.price = lines->num(QStringLiteral("saleprice"));
    l.qty = lines->num(QStringLiteral("tradeqty"));
    b.lines << l;
  }

  t.pages = pages(b.lines.size());
  if (invoiceNumbers.size() < t.pages) return t.message = QString::fromUtf8(invoice::kMsgUsedUp), t;
  // Extra numbers are dropped: with two pages and three numbers the first two are kept, one a
  // page.
  t.invoiceNumbers = invoiceNumbers.mid(0, t.pages);

  std::optional<TicketTitle> title;
  // The title is worth less than the ticket: a purchase record, company or customer that cannot be
  // read leaves its lines blank and printing goes on.
  if (st::invoiceTitle() == st::InvoiceTitle::Printed) {
    TicketTitle tt;
    const invoice::PurchaseRecord r = invoice::InvoiceNumbers(&db).record(st::text(st::recpsetno));
    if (r.found) {
      auto c = db::Cursor::openByKey(db, QStringLiteral("company"), QStringLiteral("titleno"), r.titleno, &err);
      if (c && c->first()) {
        tt.name = c->text(QStringLiteral("titlename"));
        tt.idno = c->text(QStringLiteral("idno"));
        tt.address = c->text(QStringLiteral("addresss"));
        tt.tel = c->text(QStringLiteral("tel1"));
      }
    }
    const QString ctmno = head->text(QStringLiteral("ctmno"));
    if (!ctmno.trimmed().isEmpty()) {
      auto c = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
      if (c && c->first()) tt.customer = c->text(QStringLiteral("ctmname"));
    }
    title = tt;
  }

  t.records = records(b, Decimals::fromSettings());
  // Both forms are built whatever the port setting is; send picks one of them.
  t.serial = serialStream(t.records, title ? &*title : nullptr);
  t.parallel = parallelStream(t.records, title ? &*title : nullptr);
  t.ok = true;
  return t;
}

QByteArray InvoiceTicket::drawerOnly(bool parallel) {
  return parallel ? devices::drawerPulse(true) + '\x0c' : devices::drawerPulse(true);
}

// Writes the bytes within timeoutMs and gives false with a technical reason in `error` when it
// cannot; send puts its own message for the cashier in place of that reason.
bool InvoiceTicket::writeParallel(const QString& devicePath, const QByteArray& bytes, QString* error, int timeoutMs) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (devicePath.isEmpty()) return fail(QStringLiteral("no device"));
  // Opened without blocking and written within a time limit: a printer that is off or out of
  // paper must not hold the till.
  const int fd = ::open(QFile::encodeName(devicePath).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  QElapsedTimer clock;
  clock.start();
  qsizetype done = 0;
  QString why;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0) {
      // The device may take fewer bytes than offered; the next round goes on from where this one
      // stopped.
      done += n;
      continue;
    }
    // A full buffer or an interrupted call is no failure: it falls through to the wait below and
    // the write is tried again.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      why = QString::fromLocal8Bit(std::strerror(errno));
      break;
    }
    const qint64 left = timeoutMs - clock.elapsed();
    pollfd p{fd, POLLOUT, 0};
    // The wait gets what is left of the limit: with 5000 ms allowed and 4200 gone, at most 800. An
    // interrupted poll gives -1, not 0, and goes round again with the time left worked out anew.
    if (left <= 0 || ::poll(&p, 1, int(left)) == 0) {
      why = QStringLiteral("timeout");
      break;
    }
  }
  ::close(fd);
  return why.isEmpty() ? true : fail(why);
}

void InvoiceTicket::writeSerial(devices::SerialSink& sink, const QString& devicePath, const QByteArray& bytes) {
  sink.send(devicePath, {bytes}, QStringLiteral("box"));
}

// On the serial port the ticket counts as sent once it is handed to the box port; a failure is
// reported only for the parallel port. Any other setting writes nothing.
TicketSent InvoiceTicket::send(TillPorts& ports, st::InvoicePort port, const QByteArray& serialBytes,
                               const QByteArray& parallelBytes) {
  if (port == st::InvoicePort::Com) {
    ports.sendToBoxPort({serialBytes});
    return {true, {}};
  }
  if (port != st::InvoicePort::Lpt) return {};
  const QString path = ports.parallelDevicePath();
  QString err;
  if (writeParallel(path, parallelBytes, &err)) return {true, {}};
  return {false, QStringLiteral("S 發票機無法開啟,請檢查連接埠:") + path};
}

// Gathers what the report layout reads: the lines as its main table, with the header and the goods
// related to them by key. The result owns the cursors and data sources, so it must stay alive
// while the report runs.
TicketReport InvoiceTicket::reportRun(db::Database& db, const QString& tradeno, int preclineno) {
  TicketReport run;
  QString err;
  run.header = db::Cursor::openByKey(db, QStringLiteral("outp"), QStringLiteral("tradeno"), tradeno, &err);
  if (!run.header) {
    run.message = failedRead(err);
    return run;
  }
  if (!run.header->first()) {
    run.message = QStringLiteral("S 銷貨單不存在:") + text::rtrim(tradeno);
    return run;
  }
  const QString bill = run.header->text(QStringLiteral("tradeno"));
  auto stored = billLines(db, bill, &err);
  if (!stored) {
    run.message = failedRead(err);
    return run;
  }

  // The lines are copied into memory because blank rows are added below, and those must not reach
  // opitem.
  run.lines = db::Cursor::inMemory(stored->fieldDefs());
  run.lines->setAlias(QStringLiteral("opitem_v"));
  QStringList codes;
  for (bool ok = stored->first(); ok; ok = stored->next()) {
    run.lines->append();
    for (int c = 0; c < stored->columnCount(); ++c) run.lines->setValue(c, stored->value(c));
    const QString code = stored->text(QStringLiteral("goodno"));
    if (!code.isEmpty() && !codes.contains(code)) codes << code;
  }
  // Blank rows to whole pages; they keep the bill number so the header reads on every row.
  const int perPage = preclineno > 0 ? preclineno : 8;
  const int rows = stored->count();
  // Ten lines at eight a page give (10 + 7) / 8 * 8 = 16, so six blank rows are added. A bill
  // without lines still gets one full page through the max.
  const int padded = std::max(perPage, (rows + perPage - 1) / perPage * perPage);
  for (int i = rows; i < padded; ++i) {
    run.lines->append();
    run.lines->setValue(QStringLiteral("tradeno"), bill);
  }
  // Appending left the cursor on the last row; the report is to start at the first.
  run.lines->first();

  QStringList marks;
  QVariantList binds;
  for (const QString& c : codes) marks << QStringLiteral("?"), binds << c;
  // Reads just the goods on this bill, with one placeholder for each distinct code. Without codes
  // the list would be an empty IN (), which is not valid SQL, so a condition that is never true
  // opens the table with no rows.
  run.goods = db::Cursor::openTable(
      db, QStringLiteral("goods"), db::Buffering::Row, &err,
      codes.isEmpty()
          ? QStringLiteral("1 = 0")
          : QStringLiteral("%1 IN (%2)").arg(db::Database::quote(QStringLiteral("goodno")), marks.join(u',')),
      binds);
  if (!run.goods) {
    run.message = failedRead(err);
    return run;
  }
  run.goodsSource = std::make_unique<frame::CursorDataSource>(*run.goods);
  run.headerSource = std::make_unique<frame::CursorDataSource>(*run.header);
  run.relations.emplace_back(QStringLiteral("goods"), run.goodsSource.get(), QStringLiteral("goodno"),
                             QStringLiteral("goodno"));
  run.relations.emplace_back(QStringLiteral("outp_v"), run.headerSource.get(), QStringLiteral("tradeno"),
                             QStringLiteral("tradeno"));
  // -1: the page count comes from a first run into a scratch file.
  run.variables.set(QStringLiteral("nTotpage"), QVariant::fromValue(Decimal(-1)));
  run.ok = true;
  return run;
}

PrintOutcome InvoiceTicket::printReport(db::Database& db, const QString& tradeno, int preclineno,
                                        const QString& printer, QWidget* parent, int* totalPages) {
  TicketReport run = reportRun(db, tradeno, preclineno);
  if (!run.ok) {
    PrintOutcome r;
    r.message = r.notice = run.message;
    return r;
  }
  frame::ReportCall call;
  // A plain pointer into run, which therefore has to live until xreport2 has returned.
  call.table = run.lines.get();
  call.variables = run.variables;
  call.relations = run.relations;
  call.printerName = printer;
  call.parent = parent;
  PrintOutcome r;
  // xreport2 gives back the base part of the outcome; the assignment fills that part and leaves
  // the fields PrintOutcome adds at their defaults.
  static_cast<report::ReportResult&>(r) = frame::xreport2(call, 1, QString::fromLatin1(kReportLayout));
  // Read from the call's own variables after the run, where the -1 set in reportRun has given way
  // to the page count.
  if (totalPages) *totalPages = int(report::toDecimal(call.variables.get(QStringLiteral("nTotpage"))).toLongLong());
  return r;
}

}  // namespace sp::pos
