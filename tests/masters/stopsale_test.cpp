// The stopped-sale list: the stop test of one row and of a goods code, the list's save rules
// and its exchange file's name and path check.
#include "masters/stoplist/stopsale.h"

#include <QFile>
#include <QTemporaryDir>

#include "masters/stoplist/stoplistfile.h"
#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// A day of March 2024. It is a leap year, so the day before mar(1) is 29 February, which the "day
// before" case spells out.
const QDate mar(int d) { return QDate(2024, 3, d); }

// Both ends of the period count as stopped. A blank start leaves the period open backwards, but a
// blank end does not leave it open forwards: with no end date nothing is stopped, however late the
// day. A gmark of 1 lifts the stop even inside the period.
TEST(StopsOn, PeriodWithBlankDates) {
  struct Case {
    const char* name;
    int gmark;
    QDate from, to, day;
    bool stopped;
  } cases[] = {
      {"first day", 0, mar(1), mar(10), mar(1), true},
      {"last day", 0, mar(1), mar(10), mar(10), true},
      {"day after", 0, mar(1), mar(10), mar(11), false},
      {"day before", 0, mar(1), mar(10), QDate(2024, 2, 29), false},
      {"resumed", 1, mar(1), mar(10), mar(5), false},
      {"blank end stops nothing", 0, mar(1), {}, mar(5), false},
      {"blank end, long after", 0, mar(1), {}, QDate(2030, 1, 1), false},
      {"blank start: up to the end", 0, {}, mar(10), QDate(2000, 1, 1), true},
      {"blank start: not after the end", 0, {}, mar(10), mar(11), false},
      {"both blank", 0, {}, {}, mar(5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(stopsOn(c.gmark, c.from, c.to, c.day), c.stopped) << c.name;
}

// Adds nothing to MastersDb; the name of its own is what TEST_P and MASTERS_BACKENDS need to run
// these tests as one suite.
class StopSaleDb : public MastersDb {};

TEST_P(StopSaleDb, FirstRowOfTheCodeDecides) {
  add("endsales", {{"line_no", 1}, {"goodno", "A"}, {"besdate", mar(1)}, {"eesdate", mar(10)}});
  add("endsales", {{"line_no", 2}, {"goodno", "B"}, {"gmark", 1}, {"besdate", mar(1)}, {"eesdate", mar(10)}});
  add("endsales", {{"line_no", 3}, {"goodno", "B"}, {"besdate", mar(1)}, {"eesdate", mar(10)}});
  add("endsales", {{"line_no", 4}, {"goodno", "C"}, {"besdate", mar(1)}});
  add("endsales", {{"line_no", 9}, {"goodno", "A"}, {"gmark", 1}});

  const StopSale a = stopsale(*db_, "A", mar(10));
  EXPECT_TRUE(a.stopped);
  // The dates are shown in ROC years padded to four digits: 2024 - 1911 = 113, hence 0113.03.01.
  EXPECT_EQ(a.message, "S 此商品目前於0113.03.01~0113.03.10停賣狀態,請選擇其它商品");
  EXPECT_FALSE(stopsale(*db_, "A", mar(11)).stopped);
  EXPECT_FALSE(stopsale(*db_, "B", mar(5)).stopped);  // the resumed first row decides, not the second
  EXPECT_FALSE(stopsale(*db_, "C", mar(5)).stopped);  // blank end
  EXPECT_FALSE(stopsale(*db_, "Z", mar(5)).stopped);
  EXPECT_FALSE(stopsale(*db_, "", mar(5)).stopped);
  EXPECT_EQ(stopsale(*db_, "A", mar(11)).message, "");
}

// Row A is resumed but still has a period, B is a plain stop with a remark, C loses its code on
// screen. Together with the appended blank row they cover each branch of the save rules.
TEST_P(StopSaleDb, SaveStampsClearsAndDropsBlankCodes) {
  add("endsales",
      {{"line_no", 1}, {"goodno", "A"}, {"gmark", 1}, {"besdate", mar(1)}, {"eesdate", mar(10)}, {"datadate", mar(1)}});
  add("endsales", {{"line_no", 2}, {"goodno", "B"}, {"besdate", mar(2)}, {"eesdate", mar(9)}, {"rem", "keep"}});
  add("endsales", {{"line_no", 3}, {"goodno", "C"}});
  QString err;
  // The parameter source has no value for any name; the count of 3 below shows the view lists the
  // whole table without one.
  auto list = db::Cursor::openView(
      *db_, *db::Registry::instance().view("endsales_v"), [](const QString&) { return std::optional<QVariant>(); },
      db::Buffering::Table, &err);
  ASSERT_TRUE(list) << err.toStdString();
  ASSERT_EQ(list->count(), 3);
  // Positions count from 0, so this is the third row, code C.
  list->go(2);
  list->setValue("goodno", "");  // a code cleared on screen
  list->append();                // a row left blank
  // Works on the buffer only and must come before save(). Of the 3 stored rows and the appended
  // one, the two without a code go, which leaves 2.
  prepareStopListSave(*list, QDate(2024, 4, 1));
  EXPECT_EQ(list->count(), 2);
  ASSERT_TRUE(list->save(true, &err)) << err.toStdString();

  // Read through a new cursor on the table itself, so the check is of what was stored and not of
  // the list's buffer.
  auto stored = db::Cursor::openTable(*db_, "endsales", db::Buffering::Row, &err);
  ASSERT_TRUE(stored);
  QStringList rows;
  for (bool more = stored->first(); more; more = stored->next())
    rows << QString("%1 %2 %3 %4 %5 %6")
                .arg(stored->text("goodno"), QString::number(stored->integer("gmark")),
                     stored->date("besdate").toString(Qt::ISODate), stored->date("eesdate").toString(Qt::ISODate),
                     stored->date("datadate").toString(Qt::ISODate), stored->text("rem"));
  // A's period was cleared because its gmark is 1, and the two blank dates leave three spaces in a
  // row. B keeps its period and remark. Both get the save date as datadate, A's old 1 March
  // included.
  EXPECT_EQ(rows, (QStringList{"A 1   2024-04-01 ", "B 0 2024-03-02 2024-03-09 2024-04-01 keep"}));
}

// The name is ES, two digits of the year, month and day. In ROC mode 2021 is year 110, of which
// the last two digits stay, so 15 January gives 10 01 15. Mdy mode still puts the year first.
TEST(StopListFile, NameAndImportPath) {
  const QDate jan15(2021, 1, 15);
  EXPECT_EQ(stopListFileName(jan15, frame::DateMode::Roc), "ES100115.DBF");
  EXPECT_EQ(stopListFileName(jan15, frame::DateMode::Mdy), "ES210115.DBF");
  EXPECT_EQ(stopListFileName(jan15, frame::DateMode::Ymd), "ES210115.DBF");
  EXPECT_EQ(stopListFileName(QDate(2024, 12, 3), frame::DateMode::Roc), "ES131203.DBF");
  // The case of ES decides: the lower-case extension of list.dbf is accepted, while es100115.dbf
  // is not.
  EXPECT_TRUE(isStopListPath("C:\\TEMP\\ES100115.DBF"));
  EXPECT_TRUE(isStopListPath("C:\\ES\\list.dbf"));  // a folder holding ES passes
  EXPECT_FALSE(isStopListPath("C:\\TEMP\\es100115.dbf"));
  EXPECT_FALSE(isStopListPath(""));
}

// A remark another program cut in the middle of a character, after NUL padding: the import
// takes "x", not "x" with blanks and two NULs.
TEST(StopListFile, ARemarkCutAfterItsPaddingReadsTrimmed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("ES100115.DBF");
  StopListRow row;
  row.lineNo = 1;
  row.goodno = "A001";
  row.rem = "x";
  QString err;
  ASSERT_TRUE(writeStopListFile(path, {row}, &err)) << err.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  // One row was written, so its rem field is the last 20 bytes before the end mark 0x1A, if the
  // file has one. A file of 300 bytes with the mark gives 300 - 1 - 20 = 279.
  const qsizetype rem = bytes.size() - (bytes.endsWith('\x1A') ? 1 : 0) - 20;  // the last field, C(20)
  // Proves the offset before bytes are replaced; if the file's layout changes, the test stops here
  // and does not damage some other field.
  ASSERT_EQ(bytes.at(rem), 'x');
  // Exactly 20 bytes again: x, 15 blanks, 2 NULs, the first half of a two-byte character and a
  // blank. The length must not change, or the record would no longer fit its header.
  bytes.replace(rem, 20, QByteArray("x") + QByteArray(15, ' ') + QByteArray(2, '\0') + "\xA4 ");
  // readAll() left the position at the end, so without this the bytes would be appended.
  f.seek(0);
  f.write(bytes);
  f.close();
  const StopListRead read = readStopListFile(path);
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  ASSERT_EQ(read.rows.size(), 1);
  EXPECT_EQ(read.rows[0].rem, "x");
}

// A remark or code in a memo may hold NUL bytes, which neither endsales nor the list's own file
// can keep: such a file is refused naming the row; a memo without one reads and writes back whole.
TEST(StopListFile, AMemoWithANulByteIsRefusedOthersComeBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The texts with a NUL are given with their length, as a plain conversion would stop at it: two
  // characters of 3 bytes, the NUL and two more characters make 13.
  const struct {
    const char* name;
    QString goodno, rem;
    QString error;  // empty: read
  } cases[] = {
      {"rem", "A001", QString::fromUtf8("少冰\0去糖", 13), ": row 2, rem: holds a NUL byte"},
      {"goodno", QString::fromLatin1("A\0", 2), "x", ": row 2, goodno: holds a NUL byte"},
      {"plain memos", "A001", QString::fromUtf8("少冰\r\n去糖"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built field by field because GOODNO and REM must be memos here, while the list's own writer
    // makes the remark a C(20).
    dbf::Table t;
    t.version = dbf::Version::Fox2;
    t.fields = {dbf::Field::number("LINE_NO", 5),   dbf::Field::ofType("GOODNO", 'M'),
                dbf::Field::number("GMARK", 4),     dbf::Field::ofType("BESDATE", 'D'),
                dbf::Field::ofType("EESDATE", 'D'), dbf::Field::ofType("DATADATE", 'D'),
                dbf::Field::ofType("REM", 'M')};
    // Row 1 is good in each case and row 2 carries the text under test, so the error must name the
    // right row, counted from 1.
    for (int n = 1; n <= 2; ++n) {
      dbf::Row r = t.blankRow();
      // Indexes follow the order of t.fields: 0 is LINE_NO, 1 GOODNO, 6 REM. The other values stay
      // as blankRow() made them.
      r.values[0] = QVariant::fromValue(db::Decimal(n));
      r.values[1] = n == 1 ? QStringLiteral("B001") : c.goodno;
      r.values[6] = n == 1 ? QStringLiteral("ok") : c.rem;
      t.rows << r;
    }
    const QString path = dir.filePath(QStringLiteral("%1.DBF").arg(QLatin1String(c.name).left(3)));
    QString err;
    ASSERT_TRUE(dbf::write(path, t, &err)) << err.toStdString();
    const StopListRead read = readStopListFile(path);
    if (!c.error.isEmpty()) {
      EXPECT_FALSE(read.ok);
      // The refusal is of the whole file: the good first row is not handed over either.
      EXPECT_TRUE(read.rows.isEmpty());
      EXPECT_EQ(read.error, path + c.error);
      continue;
    }
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const QString back = dir.filePath(QStringLiteral("ES000102.DBF"));
    // Second round through the list's own writer; the line break inside the remark has to survive
    // it too.
    ASSERT_TRUE(writeStopListFile(back, read.rows, &err)) << err.toStdString();
    const StopListRead again = readStopListFile(back);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    ASSERT_EQ(again.rows.size(), 2);
    EXPECT_EQ(again.rows[1].rem, c.rem);
    EXPECT_EQ(again.rows[1].goodno, c.goodno);
  }
}

MASTERS_BACKENDS(StopSaleDb);

}  // namespace
