// The sales document on the serial receipt printers: the rows and the byte stream of the small
// printer, the template and the cutter tail of the second one, and both windows writing to a
// pseudo-terminal standing in for the port.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "forms/framework/search/pickers.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/devices/ptypair.h"
#include "platform/text/big5.h"
#include "sales/prints/receiptprinter.h"
#include "sales/prints/receiptprinterdialog.h"
#include "sales/prints/receipttemplate.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::sales::test {

using db::Decimal;

namespace {

// Numbers are written as text and parsed as decimals, so a value such as 1.5 reaches the document
// without passing through a binary double.
Decimal d(const char* s) { return Decimal::fromString(QLatin1String(s)); }

// A complete document with no lines and no total, to which each test adds its own. The document
// and till numbers carry trailing blanks up to ten characters, while the footers expect "A001 01",
// so the printing code has to trim both.
ReceiptDocument document() {
  ReceiptDocument doc;
  doc.tradeno = QStringLiteral("A001      ");
  doc.tradedate = QDate(2024, 5, 20);
  doc.printed = QTime(13, 5, 9);
  doc.tillno = QStringLiteral("01        ");
  doc.rcptaxid = QStringLiteral("12345678");
  doc.title = QStringLiteral("測試商店");
  // The first twelve characters take exactly 24 columns, so the address has to wrap and "122號"
  // lands on a row of its own.
  doc.address = QStringLiteral("台北市中正區重慶南路一段122號");
  doc.tel = QStringLiteral("02-2311-1111");
  return doc;
}

// The prices come in the order standard price, then price sold, but ReceiptLine takes the sold
// price first, so the body swaps them. Three cups at 50 sold at 45 are passed as "3", "50", "45".
// The default rate of 100 stands for no discount.
ReceiptLine line(const QString& name, const char* qty, const char* price2, const char* price, const char* rate = "100",
                 const QString& unit = QStringLiteral("個")) {
  return ReceiptLine{QStringLiteral("G"), name, unit, d(qty), d(price), d(price2), d(rate)};
}

// The six header rows as the first page stores them.
const QStringList kHeader = {QStringLiteral(" 測試商店               "), QStringLiteral("台北市中正區重慶南路一段"),
                             QStringLiteral("122號                   "), QStringLiteral("No.12345678             "),
                             QStringLiteral("TEL:02-2311-1111        "), QStringLiteral("20240520 13:05:09       ")};
// The header again on a later page: sent as it stands, not padded.
const char kHeaderAgain[] =
    " 測試商店\n台北市中正區重慶南路一段\n122號\nNo.12345678\nTEL:02-2311-1111\n20240520 13:05:09\n";

QByteArray big5(const QString& s) { return text::toBig5(s); }
// Gives the bytes of a run of rows: each row in Big5 followed by one line feed, the last row
// included.
QByteArray rowsOut(const QStringList& rows) {
  QByteArray out;
  for (const QString& r : rows) out += big5(r) + '\n';
  return out;
}
// Expected once at the very start of a stream, before the first header. It goes out even when the
// document has neither lines nor a total.
const QByteArray kPulse("\x1b\x70\x30\x32\xfa", 5);
// Closes each page after its footer, so a stream of two pages holds it twice.
const QByteArray kPageEnd("\x1b\x6f\x0c", 3);

}  // namespace

// Checks the fixed columns of a row: 14 for the name or quantity, 8 for "$" with its amount, and 2
// at the end for the unit mark.
TEST(ReceiptRows, LinesGiveTheirRowsInTwentyFourColumns) {
  struct Case {
    const char* what;
    ReceiptLine line;
    bool standardPrice;
    QStringList rows;
  };
  // For the three cups the rows hold the standard price 50, the amount 3 x 45 = 135 and the
  // discount 3 x 5 = 15. With standard price amounts the middle row becomes 3 x 50 = 150 and the
  // discount stays 15. In the cut name, 13 letters leave one column, too narrow for a Chinese
  // character, so a blank fills it. "$12345678" takes 9 columns, which leaves 13 for the name, and
  // its seventh character is dropped.
  const Case cases[] = {
      {"quantity 1, no discount: the name row only",
       line(QStringLiteral("可樂"), "1", "30", "30"),
       false,
       {QStringLiteral("可樂          $30       ")}},
      {"three cups at 50 sold at 45",
       line(QStringLiteral("珍珠奶茶"), "3", "50", "45", "90", QStringLiteral("杯")),
       false,
       {QStringLiteral("3杯           $50     單"), QStringLiteral("珍珠奶茶      $135      "),
        QStringLiteral("90.00%-       $15       ")}},
      {"the same at the standard price",
       line(QStringLiteral("珍珠奶茶"), "3", "50", "45", "90", QStringLiteral("杯")),
       true,
       {QStringLiteral("3杯           $50     單"), QStringLiteral("珍珠奶茶      $150      "),
        QStringLiteral("90.00%-       $15       ")}},
      {"a name cut at column 14 keeps whole characters",
       line(QStringLiteral("ABCDEFGHIJKLM中文"), "1", "5", "5"),
       false,
       {QStringLiteral("ABCDEFGHIJKLM $5        ")}},
      {"an amount wider than 7 columns takes them from the name",
       line(QStringLiteral("大型冷凍櫃組合"), "1", "12345678", "12345678"),
       false,
       {QStringLiteral("大型冷凍櫃組 $12345678  ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReceiptDocument doc = document();
    doc.standardPriceAmounts = c.standardPrice;
    doc.lines = {c.line};
    const QStringList rows = receiptRows(doc);
    // Six header rows come before the rows of the line. The count is asserted first, so a missing
    // or extra row shows up as such.
    ASSERT_EQ(rows.size(), 6 + c.rows.size());
    EXPECT_EQ(rows.mid(0, 6), kHeader);
    EXPECT_EQ(rows.mid(6), c.rows);
    // The width is measured in Big5 columns, not in characters: "可樂" with its price is a string of
    // 22 characters but fills 24 columns, because each Chinese character takes two.
    for (const QString& r : rows) EXPECT_EQ(text::big5Width(r), 24) << r.toStdString();
  }
}

// Each kind of number has its own setting: the quantity prints as 1.50, the price as 100.0 and the
// amount as 150.00. A quantity other than 1 adds the quantity row and a rate of 100 adds no
// discount row, hence 6 + 2 rows.
TEST(ReceiptRows, DecimalsFollowTheDocumentsSettings) {
  ReceiptDocument doc = document();
  doc.qtyDecimals = 2;
  doc.priceDecimals = 1;
  doc.amountDecimals = 2;
  doc.lines = {line(QStringLiteral("茶葉"), "1.5", "100", "100", "100", QStringLiteral("斤"))};
  const QStringList rows = receiptRows(doc);
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(rows[6], QStringLiteral("1.50斤        $100.0  單"));
  EXPECT_EQ(rows[7], QStringLiteral("茶葉          $150.00   "));
}

// Covers where a page ends and what each page is closed with. The lines used here have quantity 1
// and no discount, so one line is one row and the row counts can be read off directly.
TEST(ReceiptStream, PagesFootersAndTheTotal) {
  const QString total = QStringLiteral("合計:$480               ");
  const QByteArray number = big5(QStringLiteral("單號:A001 01\n"));
  // Builds n lines named 品01, 品02 and so on. The two-digit number keeps each name 4 columns wide,
  // so the expected rows differ only in that number.
  auto lines = [](int n) {
    QList<ReceiptLine> l;
    for (int i = 0; i < n; ++i)
      l.append(line(QStringLiteral("品%1").arg(i + 1, 2, 10, QLatin1Char('0')), "1", "30", "30"));
    return l;
  };
  auto row = [](int i) { return QStringLiteral("品%1          $30       ").arg(i, 2, 10, QLatin1Char('0')); };

  // Sixteen line rows: fifteen on the first page, the sixteenth on the second with the total.
  ReceiptDocument doc = document();
  doc.lines = lines(16);
  // The total is set by hand as 16 x 30. It is printed from this field and not added up from the
  // lines, as the case without lines below shows.
  doc.amount = 480;
  QStringList page1;
  for (int i = 1; i <= 15; ++i) page1 << row(i);
  int pages = 0;
  const QStringList rows = receiptRows(doc, &pages);
  EXPECT_EQ(pages, 2);
  // In the list of rows a lone "*" marks the page break. The stream has no such row: the footer,
  // the page end and the repeated header stand in its place.
  const QStringList rest{QStringLiteral("*"), row(16), total};
  EXPECT_EQ(rows, kHeader + page1 + rest);
  // The order on the wire is pulse, header and fifteen rows, document number, "continued" mark
  // with 1/2, page end. The second page repeats the header without its trailing blanks and carries
  // the total before its own footer.
  EXPECT_EQ(receiptStream(doc), kPulse + rowsOut(kHeader + page1) + number + big5(QStringLiteral("*續下頁1/2\n")) +
                                    kPageEnd + big5(QString::fromUtf8(kHeaderAgain)) + rowsOut({row(16), total}) +
                                    number + big5(QStringLiteral("頁2/2\n")) + kPageEnd);

  // Exactly fifteen: the first page ends full, the second holds the header and the total.
  doc.lines = lines(15);
  doc.amount = 450;
  const QString total450 = QStringLiteral("合計:$450               ");
  EXPECT_EQ(receiptStream(doc), kPulse + rowsOut(kHeader + page1) + number + big5(QStringLiteral("*續下頁1/2\n")) +
                                    kPageEnd + big5(QString::fromUtf8(kHeaderAgain)) + rowsOut({total450}) + number +
                                    big5(QStringLiteral("頁2/2\n")) + kPageEnd);

  // No lines: no header, the pulse, the total and the last footer.
  doc.lines.clear();
  // Clearing the lines leaves the amount at 450, so the total row still prints although nothing
  // adds up to it.
  EXPECT_EQ(receiptStream(doc), kPulse + rowsOut({total450}) + number + big5(QStringLiteral("頁1/1\n")) + kPageEnd);
  // A zero amount drops the total row as well. The pulse, the footer and the page end remain.
  doc.amount = 0;
  EXPECT_EQ(receiptStream(doc), kPulse + number + big5(QStringLiteral("頁1/1\n")) + kPageEnd);
}

// The row of the tax id stays in place as 24 blanks, so the header keeps its six rows and the
// phone and time rows do not move up.
TEST(ReceiptRows, AStoreWithoutATaxIdPrintsAnEmptyRowForIt) {
  for (const char* id : {"", "        ", "00000000"}) {
    SCOPED_TRACE(id);
    ReceiptDocument doc = document();
    doc.rcptaxid = QString::fromLatin1(id);
    doc.lines = {line(QStringLiteral("紅茶"), "1", "30", "30")};
    const QStringList rows = receiptRows(doc);
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows.at(3), QString(24, QLatin1Char(' ')));
    EXPECT_FALSE(rows.join(QString()).contains(QStringLiteral("No.")));
  }
}

// The emoji is a surrogate pair, two code units in a QString, yet exactly one question mark is
// expected for it. The characters around it come through unchanged.
TEST(ReceiptStream, CharactersOutsideBig5GoOutAsQuestionMarks) {
  EXPECT_EQ(deviceBytes(QStringLiteral("A茶\U0001F600B")), QByteArray("A") + big5(QStringLiteral("茶")) + "?B");
}

// Two of the texts hold broken expressions, the other two a [LINES] without its [END] and an [END]
// without its [LINES]. A refusal must give both an invalid template and an error text.
TEST(ReceiptTemplateText, RefusesWhatDoesNotCompile) {
  const char* bad[] = {"{1 +}\n", "[LINES]\nx\n", "[END]\n", "{IIF(}\n"};
  for (const char* t : bad) {
    // Declared inside the loop, so a message left by one text cannot pass for the error of the
    // next.
    QString error;
    EXPECT_FALSE(ReceiptTemplate::parse(QString::fromUtf8(t), &error).isValid()) << t;
    EXPECT_FALSE(error.isEmpty()) << t;
  }
  QString error;
  EXPECT_TRUE(
      ReceiptTemplate::parse(QStringLiteral("# note\n{ALLTRIM(tradeno)}\n[LINES]\n{goods.goodname}\n[END]\n"), &error)
          .isValid())
      << error.toStdString();
}

// Four rows of a single blank follow the text, and only then the cutting bytes, so the paper is
// fed before it is cut.
TEST(ReceiptTemplateText, CutterTail) {
  EXPECT_EQ(cutterStream("AB\r\n"), QByteArray("AB\r\n \r\n \r\n \r\n \r\n\x1d\x56\x30"));
}

// ---- the windows on a port

class ReceiptPrinterWindows : public sp::test::ProgramFixture {
 protected:
  // Stands in for the sales form that opens the printer windows. They receive it through the pick
  // request, with the document and item cursors already open.
  class Caller : public forms::FormSet {
   public:
    Caller() : FormSet(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統")) {}

   protected:
    bool setup() override {
      return openCursor(QStringLiteral("outp_v")) && openCursor(QStringLiteral("opitem_v"), db::Buffering::Table);
    }
  };

  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    createTables({"outp", "opitem", "goods"});
    frame::globals().xtitle = QStringLiteral("測試商店");
    // The item row below carries only the goods number, so the name and unit expected on the
    // receipt can come only from this row.
    add("goods",
        {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("可樂")}, {"unit", QStringLiteral("瓶")}});
    add("outp", {{"tradeno", QStringLiteral("A001")}, {"tradedate", QDate(2024, 5, 20)}, {"amount", 60}});
    add("opitem", {{"tradeno", QStringLiteral("A001")},
                   {"pkno", 1},
                   {"line_no", 1},
                   {"goodno", QStringLiteral("G1")},
                   {"tradeqty", 2},
                   {"saleprice", 30},
                   {"saleprice2", 30},
                   {"discrate", 100}});
    // The windows are opened by name through openPicker, so they have to be registered before the
    // first print.
    registerReceiptPrinters();
    caller_ = std::make_unique<Caller>();
    ASSERT_TRUE(caller_->start());
  }
  void TearDown() override {
    // The caller holds open cursors, so it is destroyed before the program under it is stopped.
    caller_.reset();
    stopProgram();
  }
  // The port number becomes part of the setting's name: port 3 is stored as "_xcomport3". The
  // small printer's tests use port 1 and the cutter printer's test port 3.
  void setPort(int n, const QString& path) {
    frame::globals().extras.insert(QStringLiteral("_xcomport%1").arg(n), frame::StoredValue::ofText(path));
  }
  void print(const char* window) {
    // The steps are queued before the window opens, because openPicker runs it modally and the
    // test gets control back only afterwards.
    driveModals({on(window,
                    [window](QWidget* m) {
                      sp::test::expectFitsSmallScreen(m, QLatin1String(window));
                      later(m->findChild<QAbstractButton*>(QStringLiteral("command1")));
                    }),
                 pressIn(window, "command2")});
    forms::PickRequest r;
    r.caller = caller_.get();
    r.value = QStringLiteral("A001");
    ASSERT_TRUE(forms::openPicker(QLatin1String(window), r));
    // A step left over would mean that the window closed early or that an expected one did not
    // appear.
    EXPECT_EQ(stepsLeft(), 0u);
  }
  // Owned by the fixture. Pick requests hold only a plain pointer to it, so it must outlive each
  // print.
  std::unique_ptr<Caller> caller_;
};

TEST_P(ReceiptPrinterWindows, TheSmallPrinterGetsTheReceiptOnPortOne) {
  sp::test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  setPort(1, pty.path());
  print("poutpute");
  const QByteArray got = pty.read(100);
  EXPECT_TRUE(got.startsWith(kPulse));
  EXPECT_TRUE(got.contains(big5(QStringLiteral(" 測試商店               \n"))));
  EXPECT_TRUE(got.contains(
      big5(QStringLiteral("2瓶           $30     單\n可樂          $60       \n合計:$60                \n"))));
  // The till number is read from the settings, as this test does not set one, and is trimmed just
  // as the footer prints it.
  const QString till = frame::setting::stored(frame::setting::tillno).trimmed();
  EXPECT_TRUE(got.endsWith(big5(QStringLiteral("單號:A001 ") + till + QStringLiteral("\n頁1/1\n")) + kPageEnd))
      << got.toHex().toStdString();
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST_P(ReceiptPrinterWindows, TheCutterPrinterSendsTheTemplateThenFeedsAndCuts) {
  sp::test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  setPort(3, pty.path());
  // Missing template: said, and the port is not opened.
  print("poutpute2");
  // Asserted, not just expected, because the next check reads shown[0].
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], QStringLiteral("欄位名稱及程式調整檔(") + ReceiptPrinterDialog::templatePath() +
                          QStringLiteral("),不存在"));
  EXPECT_TRUE(pty.read(1, 300).isEmpty());

  shown.clear();
  // Opening a file for writing creates the file but not its folder.
  QDir(folder()).mkpath(QStringLiteral("prg"));
  QFile f(ReceiptPrinterDialog::templatePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      QStringLiteral(
          "# 收據\n單號 {ALLTRIM(tradeno)}\n[LINES]\n{ALLTRIM(goods.goodname)} x{ALLTRIM(STR(tradeqty,5,0))}\n[END]\n")
          .toUtf8());
  // Closing flushes the buffered text, so the window finds the whole template on disk.
  f.close();
  print("poutpute2");
  // The "#" line is not sent, the template's line feeds go out as CR LF, and its UTF-8 text
  // arrives in Big5. STR pads the quantity to five places, which ALLTRIM takes off again, giving
  // "x2".
  EXPECT_EQ(pty.read(30),
            big5(QStringLiteral("單號 A001\r\n可樂 x2\r\n")) + QByteArray(" \r\n \r\n \r\n \r\n\x1d\x56\x30"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

// A failed open must be reported once, with the path in the message, and must leave the window
// usable: print() still has to get through both of its steps.
TEST_P(ReceiptPrinterWindows, APortThatWillNotOpenIsNamed) {
  setPort(1, QStringLiteral("/dev/no-such-printer"));
  print("poutpute");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("/dev/no-such-printer"))) << shown[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceiptPrinterWindows, ::testing::ValuesIn(sp::test::backends()),
                         sp::test::backendParam);

}  // namespace sp::sales::test
