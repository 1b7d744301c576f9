// The invoice printer's ticket: records and byte streams of stored bills, the checks before
// the save, the serial and parallel ports and the layout print of other sites.
#include <QElapsedTimer>
#include <QFile>

#include "platform/devices/ptypair.h"
#include "platform/devices/serialsink.h"
#include "platform/text/big5.h"
#include "pos/parts/devicespart.h"
#include "pos/rules/invoiceticket.h"
#include "pos/rules/siteports.h"
#include "pos_fixture.h"

namespace sp::pos::test {

namespace st = frame::setting;
using db::Decimal;

namespace {

// Turns the UTF-8 literals of this source into the bytes the printer receives, so expected streams
// can be compared byte by byte.
QByteArray big5(const char* utf8) { return text::toBig5(QString::fromUtf8(utf8)); }

// What a stream carries after its opening: the records sent and the feed byte of each page end.
struct Parsed {
  // Lets a test compare whole pages as text while the control bytes are checked separately. When
  // ok is false, fault names the first framing error and the lists hold only what was read before
  // it.
  QStringList records;
  QList<int> feeds;
  int continuationFeeds = 0;  // 1B 64 04 after a page end
  bool ok = true;
  QString fault;
};

// Walks the stream from the byte after its opening. At each position it finds either a page end or
// one record of exactly 24 bytes, and any other framing stops it with a fault.
Parsed parse(const QByteArray& s, int from, bool parallel) {
  Parsed p;
  int i = from;
  // The last parallel byte is kept out of the loop, because it would otherwise be taken for the
  // start of another record. It is checked after the loop.
  const int end = parallel ? int(s.size()) - 1 : int(s.size());  // parallel ends with 0C
  while (i < end) {
    // A page end is six bytes: 1B 64, the feed count, then 1B 6F 0C. When another page follows,
    // three more bytes 1B 64 04 come before its first record.
    if (s.mid(i, 2) == QByteArray("\x1b\x64")) {
      p.feeds << int(uchar(s[i + 2]));
      if (s.mid(i + 3, 3) != QByteArray("\x1b\x6f\x0c")) return p.ok = false, p.fault = "page end", p;
      i += 6;
      if (s.mid(i, 3) == QByteArray("\x1b\x64\x04")) ++p.continuationFeeds, i += 3;
      continue;
    }
    if (parallel) {
      // The line break stands before a parallel record, so one step is 2 + 24 = 26 bytes. A serial
      // record is followed by a single LF, which makes 25.
      if (s.mid(i, 2) != QByteArray("\r\n")) return p.ok = false, p.fault = QString("CR LF at %1").arg(i), p;
      p.records << text::fromBig5(s.mid(i + 2, 24));
      i += 26;
    } else {
      if (s.size() < i + 25 || s[i + 24] != '\n') return p.ok = false, p.fault = QString("LF at %1").arg(i + 24), p;
      p.records << text::fromBig5(s.mid(i, 24));
      i += 25;
    }
  }
  if (parallel && !s.endsWith('\x0c')) p.ok = false, p.fault = "final form feed";
  return p;
}

// Pads by Big5 bytes, not by characters: 紅茶 takes 4 bytes and gets 20 blanks.
QString pad(const QString& s) { return text::big5Pad(s, 24); }

}  // namespace

// Stores bills, number ranges and issuer data in the database, from which the ticket is built. The
// goods names live only in goods, so the two rows added in SetUp must exist before any bill is
// printed.
class InvoiceTicketTest : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    if (HasFatalFailure()) return;
    addGoods("G1", QStringLiteral("紅茶"), "35");
    addGoods("G2", QStringLiteral("綠茶"), "30");
  }

  // A stored bill of `lines` lines alternating 紅茶 35 x 2 and 綠茶 30 x 1.
  void storeBill(const QString& tradeno, int lines, const QString& crdno = {}) {
    // Several values are stored longer or looser than they print: 01A appears as 01, S000123 as
    // S0001, and idno loses its blanks. The cash 900 and card 100 print as one sum of 1000. These
    // payments are fixed and do not follow from the lines.
    add("outp", {{"tradeno", tradeno},
                 {"tradedate", QDate(2024, 5, 20)},
                 {"tradetime", "12:30"},
                 {"stno", "01A"},
                 {"idno", " 12345678 "},
                 {"salesno", "S000123"},
                 {"ctmno", "C1"},
                 {"crdno", crdno},
                 {"cashpay", QVariant::fromValue(Decimal(900))},
                 {"crdpay", QVariant::fromValue(Decimal(100))},
                 {"retcash", QVariant::fromValue(Decimal(60))}});
    // Odd lines come to 70 and even ones to 30, so every pair adds 100 to the total: 100 for two
    // lines, 400 for eight.
    for (int i = 1; i <= lines; ++i) {
      const bool odd = i % 2 == 1;
      add("opitem", {{"tradeno", tradeno},
                     {"pkno", i},
                     {"line_no", QVariant::fromValue(Decimal(i))},
                     {"goodno", odd ? "G1" : "G2"},
                     {"saleprice", QVariant::fromValue(Decimal(odd ? 35 : 30))},
                     {"tradeqty", QVariant::fromValue(Decimal(odd ? 2 : 1))}});
    }
  }

  // Stores one set with two ranges, KM 101 to 150 and QA 1 to 50, valid for May and June of
  // Republic year 113. nowcount3 is the last number used and empty means none yet. With rfixmark 1
  // the ticket draws on KM, with 0 on QA.
  void storeRange(const QString& nowcount3, const QString& final3 = QStringLiteral("00000150"), int rfixmark = 1) {
    add("recpseq", {{"tradeno", "0001"},
                    {"titleno", "T1"},
                    {"brecpmoth", "11305"},
                    {"erecpmoth", "11306"},
                    {"rphead3", "KM"},
                    {"init3", "00000101"},
                    {"final3", final3},
                    {"nowcount3", nowcount3},
                    {"rphead2", "QA"},
                    {"init2", "00000001"},
                    {"final2", "00000050"},
                    {"nowcount2", ""},
                    {"rfixmark", QVariant::fromValue(Decimal(rfixmark))}});
  }

  // The issuer is found through a chain: recpsetno names the recpseq row, whose titleno names the
  // company. The customer's name comes from the ctm row matching the bill's ctmno, so a missing
  // link would change the block the tests expect.
  void setTitle() {
    st::put(st::inv2title, '1');
    st::put(st::recpsetno, QStringLiteral("0001"));
    storeRange({});
    add("company", {{"titleno", "T1"},
                    {"titlename", QStringLiteral("好吃餐廳")},
                    {"idno", "87654321"},
                    {"addresss", QStringLiteral("台北市")},
                    {"tel1", "02-1234"}});
    add("ctm", {{"ctmno", "C1"}, {"ctmname", QStringLiteral("王先生")}});
  }

  // Builds the numbers from the start of the KM range, filled with zeros to eight digits:
  // numbers(2) is KM00000101 and KM00000102.
  static QStringList numbers(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("KM%1").arg(101 + i, 8, 10, QLatin1Char('0'));
    return out;
  }
};

// A two-line bill byte for byte on both ports.
TEST_P(InvoiceTicketTest, TwoLinesByteForByte) {
  storeBill("T000000001", 2);
  const Ticket t = InvoiceTicket::build(db(), "T000000001", numbers(1));
  ASSERT_TRUE(t.ok) << t.message.toStdString();
  EXPECT_EQ(t.pages, 1);
  // Every entry is exactly 24 bytes: $35*2 is 5, the blanks 16 and 70T 3. Three headers, two
  // records for each line and three closing records make ten.
  const QList<QByteArray> records{
      QByteArray("20240520 12:30 ") + big5("機:") + "01    ", big5("統編:") + "12345678 " + big5("人員:") + "S0001",
      big5("序:") + "T000000001 " + big5("頁:") + "1/1    ",  big5("紅茶") + QByteArray(20, ' '),
      QByteArray("$35*2") + QByteArray(16, ' ') + "70T",      big5("綠茶") + QByteArray(20, ' '),
      QByteArray("$30*1") + QByteArray(16, ' ') + "30T",      big5("合計:") + QByteArray(15, ' ') + "$100",
      big5("現金:") + QByteArray(14, ' ') + "$1000",          big5("找零:") + QByteArray(16, ' ') + "$60",
  };
  // Both streams open with the same five bytes that drawerOnly(false) returns. The setup that
  // follows differs by port, and the last three bytes are the feed used when no issuer block is
  // printed.
  QByteArray serial = QByteArray("\x1b\x70\x30\x32\xfa\x1b\x20\x1b\x64\x04", 10);
  QByteArray parallel = QByteArray("\x1b\x70\x30\x32\xfa\x1b\x40\x1b\x7a\x01\x1b\x64\x04", 13);
  for (const QByteArray& r : records) {
    ASSERT_EQ(r.size(), 24) << r.toStdString();
    serial += r + '\n';
    parallel += "\r\n" + r;
  }
  const QByteArray end("\x1b\x64\x16\x1b\x6f\x0c", 6);  // record 10: feed 22
  // Comparing hex text makes a mismatch readable, since control bytes and Big5 would not show in a
  // failure message.
  EXPECT_EQ(t.serial.toHex(' '), (serial + end).toHex(' '));
  EXPECT_EQ(t.parallel.toHex(' '), (parallel + end + '\x0c').toHex(' '));
}

// Pages of 2, 7, 8 and 10 lines on both ports, with and without the issuer block.
TEST_P(InvoiceTicketTest, PagesFeedsAndTitleByLineCount) {
  // The range and company rows are stored once; the loop below only switches the inv2title setting
  // to print the same bill with and without the issuer.
  setTitle();
  struct Case {
    int lines, pages;
    QList<int> feeds;
  };
  // The feed fills each page to a fixed length. On the first page records and feed add up to 32:
  // 10 + 22, 20 + 12 and, with the continuation notice, 18 + 14. On the second they add up to 31:
  // 8 + 23 and 12 + 19.
  const Case cases[] = {{2, 1, {22}}, {7, 1, {12}}, {8, 2, {14, 23}}, {10, 2, {14, 19}}};
  for (const Case& c : cases) {
    const QString bill = QStringLiteral("B%1").arg(c.lines);
    // Only the eight-line bill has a card number, which turns the payment label from 現金 into 刷卡.
    storeBill(bill, c.lines, c.lines == 8 ? QStringLiteral("4311-xxxx") : QString());
    for (bool title : {false, true}) {
      st::put(st::inv2title, title ? '1' : '0');
      SCOPED_TRACE(QString("%1 lines, title %2").arg(c.lines).arg(title).toStdString());
      EXPECT_EQ(InvoiceTicket::pages(c.lines), c.pages);
      // Every page needs its own invoice number. One too few fails the build, and with one too
      // many the ticket reports only those it used.
      EXPECT_FALSE(InvoiceTicket::build(db(), bill, numbers(c.pages - 1)).ok);
      const Ticket t = InvoiceTicket::build(db(), bill, numbers(c.pages + 1));
      ASSERT_TRUE(t.ok) << t.message.toStdString();
      EXPECT_EQ(t.invoiceNumbers, numbers(c.pages));

      // The expected records, page by page.
      QStringList expect;
      // The three header records are repeated on the second page with only the page number
      // changed. The bill number is padded to ten bytes before it goes into its record.
      auto headers = [&](int page) {
        expect << pad(QStringLiteral("20240520 12:30 機:01")) << QStringLiteral("統編:12345678 人員:S0001")
               << pad(QStringLiteral("序:%1 頁:%2/%3").arg(text::big5Pad(bill, 10)).arg(page).arg(c.pages));
      };
      headers(1);
      int total = 0;
      for (int i = 1; i <= c.lines; ++i) {
        const bool odd = i % 2 == 1;
        expect << pad(odd ? QStringLiteral("紅茶") : QStringLiteral("綠茶"))
               << (odd ? QStringLiteral("$35*2") + QString(16, ' ') + "70T"
                       : QStringLiteral("$30*1") + QString(16, ' ') + "30T");
        total += odd ? 70 : 30;
        if (i == 7 && c.lines > 7) {
          expect << QString(16, ' ') + QStringLiteral("*續下頁*");
          headers(2);
        }
      }
      const QString sum = QStringLiteral("$%1").arg(total);
      // The label takes 5 bytes, and blanks plus sum fill the other 19, so the sum ends at the
      // right edge whatever its length.
      expect << QStringLiteral("合計:") + QString(19 - sum.size(), ' ') + sum
             << (c.lines == 8 ? QStringLiteral("刷卡:") : QStringLiteral("現金:")) + QString(14, ' ') + "$1000"
             << QStringLiteral("找零:") + QString(16, ' ') + "$60";

      const QList<QByteArray> lines{big5("好吃餐廳"), "87654321", big5("台北市"), "02-1234", big5("王先生")};
      QByteArray serialBlock, parallelBlock;
      // Issuer lines start with one blank and are not padded to 24 bytes, so they cannot go
      // through parse(). They are checked as part of the opening instead.
      for (const QByteArray& l : lines) serialBlock += " " + l + "\n", parallelBlock += "\r\n " + l;
      // Without a title, the block is replaced by the feed 1B 64 04 on both ports.
      if (!title) serialBlock = parallelBlock = QByteArray("\x1b\x64\x04", 3);
      const QByteArray serialHead = QByteArray("\x1b\x70\x30\x32\xfa\x1b\x20", 7) + serialBlock;
      ASSERT_TRUE(t.serial.startsWith(serialHead));
      const QByteArray parallelHead = QByteArray("\x1b\x70\x30\x32\xfa\x1b\x40\x1b\x7a\x01", 10) + parallelBlock;
      ASSERT_TRUE(t.parallel.startsWith(parallelHead)) << t.parallel.left(80).toHex(' ').toStdString();

      for (bool par : {false, true}) {
        // Both ports must carry the same records and feeds; only their openings and line breaks
        // differ. The header length tells parse() where the first record starts.
        const Parsed p = parse(par ? t.parallel : t.serial, par ? parallelHead.size() : serialHead.size(), par);
        ASSERT_TRUE(p.ok) << p.fault.toStdString();
        EXPECT_EQ(p.records, expect);
        EXPECT_EQ(p.feeds, c.feeds);
        // The extra feed stands between pages, so a single page has none and two pages have one.
        EXPECT_EQ(p.continuationFeeds, c.pages - 1);
      }
    }
  }
}

// Cuts at 24 bytes never split a character; the kind's first character leads the name; numbers
// that do not fit their width print as asterisks.
TEST(InvoiceTicketRecords, CutsKindsAndWidths) {
  TicketBill b;
  b.date = QDate(2024, 5, 20);
  b.tradeno = QStringLiteral("X");
  // The fraction checks rounding in the payment record: 12345678.6 prints as 12345679.
  b.paid = Decimal::fromString("12345678.6");
  TicketLine gift{QStringLiteral("A特級阿薩姆紅茶加珍珠加椰果大杯"), QStringLiteral("贈品"), Decimal(0), Decimal(1)};
  TicketLine odd{QStringLiteral("B特級阿薩姆紅茶加珍珠加椰果大杯"),
                 {},
                 Decimal::fromString("1234567"),
                 Decimal::fromString("2.5")};
  TicketLine dec{QStringLiteral("豆漿"), QStringLiteral("折5"), Decimal::fromString("12.35"),
                 Decimal::fromString("1.5")};
  b.lines = {gift, odd, dec};
  Decimals d;
  // Price and quantity print with these decimals, such as $0.00*1.0, while line amounts and totals
  // stay whole.
  d.price = 2, d.qty = 1;
  const QList<TicketRecord> r = InvoiceTicket::records(b, d);
  // Three headers, two records for each of the three lines, and the total, payment and change
  // records.
  ASSERT_EQ(r.size(), 12);
  for (const TicketRecord& x : r) EXPECT_EQ(x.bytes.size(), 24);
  // "贈" + 21 bytes of the name (the next character would cross byte 22) + a blank.
  EXPECT_EQ(text::fromBig5(r[3].bytes), QStringLiteral("贈A特級阿薩姆紅茶加珍珠 "));
  EXPECT_EQ(text::fromBig5(r[4].bytes), QStringLiteral("$0.00*1.0") + QString(13, ' ') + "0T");
  // Without a kind the name may use all 24 bytes. B and eleven characters take 23, and the next
  // character would need two, so a blank fills the last byte.
  EXPECT_EQ(text::fromBig5(r[5].bytes), QStringLiteral("B特級阿薩姆紅茶加珍珠加 "));
  // The price 1234567.00 is too wide and becomes six asterisks; the seventh is the multiplication
  // sign before 2.5. The amount is still worked out from the real price: 3086417.5 rounds to
  // 3086418.
  EXPECT_EQ(text::fromBig5(r[6].bytes), QStringLiteral("$*******2.5") + QString(5, ' ') + "3086418T");
  EXPECT_EQ(text::fromBig5(r[7].bytes), pad(QStringLiteral("折豆漿")));
  EXPECT_EQ(text::fromBig5(r[8].bytes), QStringLiteral("$12.35*1.5") + QString(11, ' ') + "19T");
  // The total adds the rounded line amounts: 0 + 3086418 + 19 = 3086437. Rounding only at the end
  // would give 3086436, because 12.35 x 1.5 is 18.525.
  EXPECT_EQ(text::fromBig5(r[9].bytes), QStringLiteral("合計:") + QString(11, ' ') + "$3086437");
  EXPECT_EQ(text::fromBig5(r[10].bytes), QStringLiteral("現金:") + QString(10, ' ') + "$12345679");
  EXPECT_EQ(r[11].kind, TicketRecord::Kind::Change);
}

// The checks before the save, in order, and a range one number short of the pages.
TEST_P(InvoiceTicketTest, ChecksBeforeTheSave) {
  const QDate may(2024, 5, 20);
  // No range has been stored yet, so the missing record is reported before anything else can be
  // checked.
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 1), QString::fromUtf8(kMsgNoPurchaseRecord));
  storeRange("00000147");  // KM00000148 .. 150 left
  // July lies outside the range's May and June. The trailing blanks show that the set number is
  // matched without them.
  EXPECT_EQ(InvoiceTicket::check(db(), QDate(2024, 7, 1), "0001  ", 1, 1), QString::fromUtf8(invoice::kMsgWrongMonth));
  // The last argument is how many numbers are needed. 148 to 150 covers three, and a fourth is
  // refused.
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 2, 3), QString());
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 2, 4), QString::fromUtf8(invoice::kMsgUsedUp));
  // A number already on a stored bill is skipped by the take, so it counts as gone.
  add("outp", {{"tradeno", "OLD"}, {"recpno", "KM00000148"}});
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 3), QString::fromUtf8(invoice::kMsgUsedUp));
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 2), QString());
  // The check only looks: after all these calls the stored counter is still 147. Numbers are taken
  // elsewhere, at the save.
  EXPECT_EQ(db().scalar("SELECT \"nowcount3\" FROM " + db().qualified("TAX", "recpseq")).toString(), "00000147");

  ASSERT_TRUE(db().exec("UPDATE " + db().qualified("TAX", "recpseq") + " SET \"nowcount3\" = '00000150'"));
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 1), QString::fromUtf8(invoice::kMsgUsedUp));
  // The start now lies behind the end at 150. The range is also used up at this point, so the
  // setup message shows that this check comes first.
  ASSERT_TRUE(db().exec("UPDATE " + db().qualified("TAX", "recpseq") + " SET \"init3\" = '00000151'"));
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 1), QString::fromUtf8(kMsgRangeSetupWrong));

  // Kept apart (rfixmark 0): both ranges must be set up; the ticket takes from the duplicate one.
  ASSERT_TRUE(db().exec("UPDATE " + db().qualified("TAX", "recpseq") +
                        " SET \"init3\" = '00000101', \"nowcount3\" = '', \"rfixmark\" = 0, \"rphead2\" = ''"));
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 1), QString::fromUtf8(kMsgRangeSetupWrong));
  ASSERT_TRUE(db().exec("UPDATE " + db().qualified("TAX", "recpseq") + " SET \"rphead2\" = 'QA'"));
  // The QA range has no number used yet, so all 50 can be taken and the 51st cannot. The KM
  // counter no longer matters here.
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 50), QString());
  EXPECT_EQ(InvoiceTicket::check(db(), may, "0001", 1, 51), QString::fromUtf8(invoice::kMsgUsedUp));
  EXPECT_EQ(InvoiceTicket::rangeKind(0), invoice::RangeKind::Duplicate);
  EXPECT_EQ(InvoiceTicket::rangeKind(1), invoice::RangeKind::Triplicate);
}

// The serial stream through the device layer arrives unchanged; the parallel one is written
// to the port's device as it is.
TEST_P(InvoiceTicketTest, SerialAndParallelPorts) {
  // Ten lines make two pages, so the streams include a page end and the feed to the next page.
  storeBill("T1", 10);
  const Ticket t = InvoiceTicket::build(db(), "T1", numbers(2));
  ASSERT_TRUE(t.ok);
  sp::test::PtyPair printer;
  ASSERT_TRUE(printer.ok());
  {
    // The sink lives only inside this block, and the bytes are read from the other end while it
    // still exists.
    devices::SerialSink sink;
    InvoiceTicket::writeSerial(sink, printer.path(), t.serial);
    EXPECT_EQ(printer.read(t.serial.size()).toHex(' '), t.serial.toHex(' '));
  }

  EXPECT_EQ(parallelDevicePath("lpt1", frame::globals()), "/dev/lp0");
  EXPECT_EQ(parallelDevicePath("LPT2", frame::globals()), "/dev/lp1");
  const QString file = folder() + "/lp";
  // A global named after the port replaces the default device path. Port names ignore case, and
  // anything that is not a port name is used as a path unchanged.
  frame::globals().extras.insert("_xlpt1", frame::StoredValue::ofText(file));
  EXPECT_EQ(parallelDevicePath("lpt1", frame::globals()), file);
  EXPECT_EQ(parallelDevicePath(file + "x", frame::globals()), file + "x");
  QFile(file).open(QIODevice::WriteOnly);  // a device exists before it is written
  QString err;
  ASSERT_TRUE(InvoiceTicket::writeParallel(file, t.parallel, &err)) << err.toStdString();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), t.parallel);
  // The folder does not exist, so the port cannot be opened and the call returns false.
  EXPECT_FALSE(InvoiceTicket::writeParallel(folder() + "/none/lp", t.parallel, &err));
  // A device that stops taking bytes (nobody reads the pty) fails within the time limit.
  QElapsedTimer clock;
  clock.start();
  // One mebibyte is far more than a pty buffers, so writing stalls while nobody reads. The limit
  // is 300 ms, and the clock check leaves room for a slow machine while still catching a hang.
  EXPECT_FALSE(InvoiceTicket::writeParallel(printer.path(), QByteArray(1 << 20, 'x'), &err, 300));
  EXPECT_EQ(err, "timeout");
  EXPECT_LT(clock.elapsed(), 3000);
  // Opening the drawer alone sends the first five bytes of a ticket. With true, the closing 0C of
  // the parallel stream is added.
  EXPECT_EQ(InvoiceTicket::drawerOnly(false), QByteArray("\x1b\x70\x30\x32\xfa", 5));
  EXPECT_EQ(InvoiceTicket::drawerOnly(true), QByteArray("\x1b\x70\x30\x32\xfa\x0c", 6));
}

// From the ordering screen: serial on pboxport in the drawer's queue, parallel to pportname;
// a parallel port that will not open is reported.
TEST_P(InvoiceTicketTest, SendFromTheScreenByInvport) {
  storeBill("T1", 8);
  const Ticket t = InvoiceTicket::build(db(), "T1", numbers(2));
  ASSERT_TRUE(t.ok);
  sp::test::PtyPair box;
  ASSERT_TRUE(box.ok());
  // Port number 3 is resolved through this global, so the screen's pboxport leads to the pty
  // instead of a real serial port.
  frame::globals().extras.insert("_xcomport3", frame::StoredValue::ofText(box.path()));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp("pboxport", 3);
  st::put(st::invport, '0');
  EXPECT_TRUE(InvoiceTicket::send(tillPorts(*s), st::invoicePort(), t));
  EXPECT_EQ(box.read(t.serial.size()).toHex(' '), t.serial.toHex(' '));

  const QString file = folder() + "/lp";
  // The file stands in for the printer device and is created before the send.
  QFile(file).open(QIODevice::WriteOnly);
  s->setProp("pportname", file);
  st::put(st::invport, '1');
  EXPECT_TRUE(InvoiceTicket::send(tillPorts(*s), st::invoicePort(), t));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), t.parallel);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  s->setProp("pportname", folder() + "/none/lp");
  const TicketSent refused = InvoiceTicket::send(tillPorts(*s), st::invoicePort(), t);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.message.contains(QStringLiteral("發票機無法開啟,請檢查連接埠:") + folder() + "/none/lp"));
  // Neither the parallel send nor the refused one put anything on the serial port. The short read
  // time is enough to show that it stayed silent.
  EXPECT_TRUE(box.read(1, 100).isEmpty());
}

// Other ports print the layout: lines padded to whole pages, the page count from a first run,
// on the invoice printer of its own.
TEST_P(InvoiceTicketTest, LayoutPrintPadsToWholePages) {
  storeBill("T1", 9);
  // Nine lines are filled up to 16, two pages of eight, so here 0 acts as eight lines a page. Row
  // 8 is the ninth line, and row 15 is a blank filler. With 3 the nine lines already fill their
  // pages, and with 5 they grow to ten.
  TicketReport run = InvoiceTicket::reportRun(db(), "T1", 0);
  ASSERT_TRUE(run.ok) << run.message.toStdString();
  EXPECT_EQ(run.lines->count(), 16);
  run.lines->go(8);
  EXPECT_EQ(run.lines->text("goodno"), "G1");
  run.lines->go(15);
  EXPECT_EQ(run.lines->text("goodno"), "");
  EXPECT_EQ(InvoiceTicket::reportRun(db(), "T1", 3).lines->count(), 9);
  EXPECT_EQ(InvoiceTicket::reportRun(db(), "T1", 5).lines->count(), 10);

  QDir(folder()).mkpath("rpt");
  QFile layout(folder() + "/rpt/rprecps2.layout");
  ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
  // The expression uses nTotpage, which is known only after a first run has counted the pages, as
  // well as fields from goods and the bill.
  layout.write(
      "[paper]\nPAPERSIZE=0\nPAPERWIDTH=800\nPAPERLENGTH=1000\nMARGINS=0,0,0,0\n\n"
      "[band detail height=12]\n"
      "field x=0 y=0 w=40 h=6 expr=\"goods.goodname + outp_v.idno + STR(nTotpage)\"\n");
  layout.close();
  // The invoice printer and the receipt printer get different names. Neither has to exist: the
  // name in the failure message shows which one was chosen.
  frame::globals().extras.insert("_xinvprinter", frame::StoredValue::ofText("no-such-invoice-printer"));
  st::putReceiptPrinter(1, {QStringLiteral("receipt-printer"), 1, false, {}, {}});
  int total = 0;
  const report::ReportResult r =
      InvoiceTicket::printReport(db(), "T1", 0, invoicePrinter(frame::globals()), nullptr, &total);
  EXPECT_FALSE(r.ok);
  // Printing fails, yet the page count is already set: 16 padded lines make two pages.
  EXPECT_EQ(total, 2);
  EXPECT_TRUE(r.message.contains("no-such-invoice-printer")) << r.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, InvoiceTicketTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
