// Table files: a hand-laid fixture for what the oracle gets wrong (currency values, null flags),
// the writer's refusals and file replacement, and damaged files that must give errors only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <utility>

#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"

using namespace sp;
using sp::db::Decimal;

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The file is closed, and so flushed, when f goes out of scope, before the caller reads it back. A
// failed ASSERT here leaves only this helper; the calling test goes on.
void writeAll(const QString& p, const QByteArray& b) {
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}
// Overwrites n bytes in place, lowest byte first: 424 in two bytes is A8 01. The buffer must
// already reach at + n.
void putLe(QByteArray& b, int at, quint64 v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
// For literals known to be numbers: the result of parse is dereferenced without a check.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// A version 30 table laid out by hand: NAME C(4) null, PRICE Y, QTY N(6,2) null, and the null flags.
QByteArray handMadeVisual() {
  // 32 bytes of file header, four field descriptors of 32, the terminator and 263 bytes left zero
  // make 424.
  QByteArray b(424, '\0');
  b[0] = 0x30;
  // The year is stored as years since 1900, so 126 is 2026.
  b[1] = char(126), b[2] = 12, b[3] = 27;  // 2026-12-27
  // Two rows, then the header length, then the record length: 1 for the deletion mark + 4 + 8 + 6
  // + 1 for the null flags = 20.
  putLe(b, 4, 2, 4);
  putLe(b, 8, 424, 2);
  putLe(b, 10, 20, 2);
  b[29] = 0x78;
  // disp is the field's offset in the record and must follow from the widths before it: 1, 1 + 4 =
  // 5, 5 + 8 = 13, 13 + 6 = 19. The name is copied without its terminator, which the zeroed buffer
  // supplies.
  auto field = [&](int i, const char* name, char type, int width, int decimals, int disp, char flags) {
    const int at = 32 + 32 * i;
    std::memcpy(b.data() + at, name, std::strlen(name));
    b[at + 11] = type;
    putLe(b, at + 12, quint64(disp), 4);
    b[at + 16] = char(width);
    b[at + 17] = char(decimals);
    b[at + 18] = flags;
  };
  field(0, "NAME", 'C', 4, 0, 1, 0x02);
  field(1, "PRICE", 'Y', 8, 0, 5, 0x00);
  field(2, "QTY", 'N', 6, 2, 13, 0x02);
  field(3, "_NullFlags", '0', 1, 0, 19, 0x05);
  // The byte after the last descriptor, at offset 160, ends the field list.
  b[32 + 32 * 4] = 0x0D;
  // The blank fill also serves as the first byte, where a blank means the row is not deleted.
  QByteArray r1(20, ' ');
  std::memcpy(r1.data() + 1, "AB  ", 4);
  // Currency is a 64-bit integer counting ten-thousandths.
  putLe(r1, 5, 123456789ULL, 8);  // 12345.6789
  std::memcpy(r1.data() + 13, "  1.50", 6);
  // Only nullable fields take a bit, in field order: bit 0 is NAME and bit 1 is QTY. PRICE has
  // none.
  r1[19] = 0x00;
  QByteArray r2(20, ' ');
  r2[0] = '*';
  putLe(r2, 5, static_cast<quint64>(-1LL), 8);  // -0.0001
  r2[19] = 0x03;                                // NAME and QTY null
  return b + r1 + r2 + QByteArray(1, '\x1A');
}

TEST(DbfFormat, CurrencyAndNullFlagsReadExactlyAndWriteTheSameBytes) {
  QTemporaryDir dir;
  const QString in = dir.filePath("hand.dbf"), out = dir.filePath("again.dbf");
  writeAll(in, handMadeVisual());
  dbf::Table t;
  QString err;
  ASSERT_TRUE(dbf::read(in, &t, &err)) << err.toStdString();
  ASSERT_EQ(t.fields.size(), 3);  // the null flags are no field of the table
  EXPECT_TRUE(t.fields[0].nullable);
  EXPECT_FALSE(t.fields[1].nullable);
  ASSERT_EQ(t.rows.size(), 2);
  EXPECT_EQ(t.value(0, "name").toString(), "AB");
  EXPECT_EQ(t.value(0, "Price").value<Decimal>(), dec("12345.6789"));
  EXPECT_EQ(t.value(0, "QTY").value<Decimal>(), dec("1.5"));
  EXPECT_TRUE(t.rows[1].deleted);
  // A null comes back as an invalid QVariant, which keeps it apart from an empty text or a zero.
  EXPECT_FALSE(t.value(1, "NAME").isValid());
  EXPECT_EQ(t.value(1, "PRICE").value<Decimal>(), dec("-0.0001"));
  EXPECT_FALSE(t.value(1, "QTY").isValid());
  EXPECT_EQ(t.updated, QDate(2026, 12, 27));

  ASSERT_TRUE(dbf::write(out, t, &err)) << err.toStdString();
  // Equal bytes mean that the writer also made the hidden flags column, the field offsets and the
  // update date again from the table alone. Hex keeps a mismatch readable.
  EXPECT_EQ(readAll(out).toHex(), handMadeVisual().toHex());
}

// A number with more decimals than its field (written by hand or by another program) reads as
// its text says; the writer then writes it at the field's decimals.
TEST(DbfFormat, ANumberWithMoreDecimalsThanItsFieldReadsAsStoredAndWritesRounded) {
  QTemporaryDir dir;
  const QString in = dir.filePath("hand.dbf"), out = dir.filePath("again.dbf");
  // Both values lie exactly halfway between two hundredths and must go away from zero. Going
  // through a double would fail on -1.005, whose nearest double is slightly closer to zero and
  // rounds to -1.00.
  for (const auto& [text, written] : {std::pair{"1.505 ", "  1.51"}, std::pair{"-1.005", " -1.01"}}) {
    QByteArray b = handMadeVisual();
    // Offset 13 of the first record is QTY. "1.505 " also puts the number at the left with a blank
    // behind it, which the reader has to accept.
    std::memcpy(b.data() + 424 + 13, text, 6);
    writeAll(in, b);
    dbf::Table t;
    QString err;
    ASSERT_TRUE(dbf::read(in, &t, &err)) << err.toStdString();
    EXPECT_EQ(t.value(0, "QTY").value<Decimal>(), *Decimal::parse(QString::fromLatin1(text).trimmed()));
    ASSERT_TRUE(dbf::write(out, t, &err)) << err.toStdString();
    EXPECT_EQ(readAll(out).mid(424 + 13, 6), QByteArray(written));
  }
}

TEST(DbfFormat, AllTypesRoundTripWithBig5CutAndExactNumbers) {
  // The values below sit at the limits of these fields: big fills its 20 characters with 19
  // digits, more than a double can hold, and price is the lowest 64-bit integer divided by 10000.
  QTemporaryDir dir;
  dbf::Table t;
  t.fields = {dbf::Field::text("Name", 5),     dbf::Field::number("big", 20, 4), dbf::Field::number("amt", 8, 2),
              dbf::Field::ofType("day", 'D'),  dbf::Field::ofType("ok", 'L'),    dbf::Field::ofType("cnt", 'I'),
              dbf::Field::ofType("note", 'M'), dbf::Field::ofType("stamp", 'T'), dbf::Field{"rate", 'B', 8, 3, false},
              dbf::Field::ofType("price", 'Y')};
  // Index 6 is the memo. It has to be nullable for the invalid value given to it in the second
  // row.
  t.fields[6].nullable = true;
  dbf::Row r;
  r.values = {QStringLiteral("中文字"),
              QVariant::fromValue(dec("123456789012345.1234")),
              QVariant::fromValue(dec("0.1") + dec("0.2")),
              QDate(2024, 2, 29),
              true,
              -5,
              QStringLiteral("備註\r\n第二行"),
              QDateTime(QDate(2024, 1, 31), QTime(14, 25, 30, 250)),
              0.125,
              QVariant::fromValue(dec("-922337203685477.5808"))};
  t.rows.append(r);
  // The blank row is shaped by the fields, so they must be set before this call.
  dbf::Row e = t.blankRow();
  e.values[6] = QVariant();  // a null memo
  e.deleted = true;
  t.rows.append(e);
  const QString p = dir.filePath("all.dbf");
  QString err;
  ASSERT_TRUE(dbf::write(p, t, &err)) << err.toStdString();
  // The memo file takes the table's base name, with its extension in the same case: .fpt here,
  // .FPT beside a .DBF.
  EXPECT_TRUE(QFile::exists(dir.filePath("all.fpt")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary files left

  dbf::Table back;
  ASSERT_TRUE(dbf::read(p, &back, &err)) << err.toStdString();
  EXPECT_EQ(back.version, dbf::Version::Visual);  // the writer's default
  EXPECT_EQ(back.fields[0].name, "NAME");
  EXPECT_EQ(back.value(0, "NAME").toString(),
            QStringLiteral("中文"));  // 5 bytes hold two characters, not two and a half
  EXPECT_EQ(back.value(0, "BIG").value<Decimal>().toString(), "123456789012345.1234");
  EXPECT_EQ(back.value(0, "AMT").value<Decimal>(), dec("0.3"));
  EXPECT_EQ(back.value(0, "DAY").toDate(), QDate(2024, 2, 29));
  EXPECT_TRUE(back.value(0, "OK").toBool());
  EXPECT_EQ(back.value(0, "CNT").toInt(), -5);
  EXPECT_EQ(back.value(0, "NOTE").toString(), QStringLiteral("備註\r\n第二行"));
  EXPECT_EQ(back.value(0, "STAMP").toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(14, 25, 30, 250)));
  EXPECT_DOUBLE_EQ(back.value(0, "RATE").toDouble(), 0.125);
  EXPECT_EQ(back.value(0, "PRICE").value<Decimal>(), dec("-922337203685477.5808"));
  EXPECT_TRUE(back.rows[1].deleted);
  // The blank date and time stamp read as invalid dates, while the memo was written as null and
  // gives no value at all.
  EXPECT_FALSE(back.value(1, "DAY").toDate().isValid());
  EXPECT_FALSE(back.value(1, "NOTE").isValid());
  EXPECT_FALSE(back.value(1, "STAMP").toDateTime().isValid());
  EXPECT_EQ(back.fieldIndex("nOtE"), 6);
  EXPECT_EQ(back.fieldIndex("missing"), -1);
}

TEST(DbfFormat, WriterRefusesWhatTheFieldCannotHoldAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString p = dir.filePath("num.dbf");
  dbf::Table t;
  t.version = dbf::Version::Dbase3;
  // Five characters with two decimals: 99.99 and -9.99 both fill the field exactly, the sign
  // taking the place of a digit.
  t.fields = {dbf::Field::number("AMT", 5, 2)};
  for (const char* v : {"99.99", "-9.99"}) t.rows.append(dbf::Row{false, {QVariant::fromValue(dec(v))}});
  QString err;
  ASSERT_TRUE(dbf::write(p, t, &err)) << err.toStdString();
  const QByteArray good = readAll(p);

  // Each needs six characters at two decimals: 100.00, 99.999 rounded up to 100.00, and -10.00.
  for (const char* v : {"100", "99.999", "-10"}) {
    dbf::Table bad = t;
    // The bad value is in the second row, so a good row comes before the refusal; the message
    // counts rows from 1.
    bad.rows[1].values[0] = QVariant::fromValue(dec(v));
    err.clear();
    EXPECT_FALSE(dbf::write(p, bad, &err)) << v;
    EXPECT_TRUE(err.contains("num.dbf") && err.contains(QStringLiteral("第 2 筆")) && err.contains("AMT"))
        << err.toStdString();
    // A refused write must leave the earlier file byte for byte as it was.
    EXPECT_EQ(readAll(p), good);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"num.dbf"});

  struct Refused {
    dbf::Version version;
    dbf::Field field;
  };
  dbf::Field nullableText = dbf::Field::text("NAME", 4);
  nullableText.nullable = true;
  // In turn: types and nulls the version lacks, a name starting with a digit, a name of 11
  // characters, a text too wide, and a number whose three decimals and point leave no room for a
  // digit.
  const QList<Refused> refused{{dbf::Version::Dbase3, dbf::Field::ofType("CNT", 'I')},
                               {dbf::Version::Dbase3, dbf::Field::ofType("NOTE", 'M')},
                               {dbf::Version::Fox2, dbf::Field::ofType("PRICE", 'Y')},
                               {dbf::Version::Fox2, nullableText},
                               {dbf::Version::Visual, dbf::Field::text("1ST", 4)},
                               {dbf::Version::Visual, dbf::Field::text("ELEVENCHARS", 4)},
                               {dbf::Version::Visual, dbf::Field::text("WIDE", 300)},
                               {dbf::Version::Visual, dbf::Field::number("N", 4, 3)}};
  // These tables have no rows, so the refusal has to come from the field definition alone.
  for (const Refused& r : refused) {
    dbf::Table x;
    x.version = r.version;
    x.fields = {r.field};
    EXPECT_FALSE(dbf::write(dir.filePath("x.dbf"), x, &err)) << r.field.name.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.dbf")));
  }
}

TEST(DbfFormat, ATableWithoutMemosReplacesTheOldMemoFile) {
  QTemporaryDir dir;
  const QString p = dir.filePath("T.DBF");
  dbf::Table t;
  t.fields = {dbf::Field::ofType("NOTE", 'M')};
  t.rows.append(dbf::Row{false, {QStringLiteral("x")}});
  QString err;
  ASSERT_TRUE(dbf::write(p, t, &err)) << err.toStdString();
  EXPECT_TRUE(QFile::exists(dir.filePath("T.FPT")));
  // The row stays as it is, since its "x" is as good a value for a text field as for a memo.
  t.fields = {dbf::Field::text("NAME", 4)};
  ASSERT_TRUE(dbf::write(p, t, &err)) << err.toStdString();
  // T.FPT from the first write has to be gone, or a stale memo file would stay beside a table that
  // has no memos.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"T.DBF"});
  dbf::Table back;
  ASSERT_TRUE(dbf::read(p, &back, &err)) << err.toStdString();
  EXPECT_EQ(back.value(0, "NAME").toString(), "x");
}

// ---------------------------------------------------------------- damaged files

// A version 30 table: NAME C(8), AMT N(8,2), DDATE D, NOTE M; 3 rows. Header 424, record 29 bytes.
class Damaged : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests below write at fixed offsets in a record: NAME at 1, AMT at 9, DDATE at 17, NOTE
    // at 25. Changing a field here, or making one nullable, moves them.
    dbf::Table t;
    t.fields = {dbf::Field::text("NAME", 8), dbf::Field::number("AMT", 8, 2), dbf::Field::ofType("DDATE", 'D'),
                dbf::Field::ofType("NOTE", 'M')};
    for (int i = 0; i < 3; ++i)
      t.rows.append(dbf::Row{false,
                             {QStringLiteral("列%1").arg(i), QVariant::fromValue(Decimal(i)), QDate(2021, 1, 1 + i),
                              QStringLiteral("備註%1").arg(i)}});
    QString err;
    ASSERT_TRUE(dbf::write(dir.filePath("good.dbf"), t, &err)) << err.toStdString();
    table = readAll(dir.filePath("good.dbf"));
    memo = readAll(dir.filePath("good.fpt"));
    ASSERT_EQ(table.size(), 424 + 3 * 29 + 1);
  }
  // Offset of a record, counted from 1 as in the error messages: row(2) is 424 + 29 = 453.
  static int row(int n) { return 424 + (n - 1) * 29; }
  // Writes the pair as bad.dbf/bad.fpt and reads it; the error, empty when it read.
  QString readDamaged(const QByteArray& t, const QByteArray* m) {
    // The memo file of an earlier call would otherwise stand in for the missing one when m is
    // null.
    QFile::remove(dir.filePath("bad.fpt"));
    writeAll(dir.filePath("bad.dbf"), t);
    if (m) writeAll(dir.filePath("bad.fpt"), *m);
    dbf::Table out;
    QString err;
    // A failed read that left err unset would look like a success, so the callers also check that
    // a message is given.
    return dbf::read(dir.filePath("bad.dbf"), &out, &err) ? QString() : err;
  }
  QTemporaryDir dir;
  QByteArray table, memo;
};

TEST_F(Damaged, EachDamageGivesAnErrorNamingFileRowAndField) {
  struct Case {
    const char* name;
    std::function<void(QByteArray&, QByteArray&)> damage;
    QStringList says;
    bool noMemo = false;
  };
  // Each entry breaks one rule. Count 4 exceeds the three rows present, record length 30 disagrees
  // with the widths' 29, and block 1 lies inside the memo file's 512-byte header. Byte 516 is the
  // high byte of the first memo's length, so 0x7F there claims about two billion bytes.
  const QList<Case> cases{
      {"cut in a row", [](QByteArray& t, QByteArray&) { t.truncate(row(2) + 10); }, {"記錄數"}},
      {"count too high", [](QByteArray& t, QByteArray&) { putLe(t, 4, 4, 4); }, {"記錄數 4"}},
      {"count huge", [](QByteArray& t, QByteArray&) { putLe(t, 4, 0xFFFFFFFF, 4); }, {"記錄數"}},
      {"header beyond file", [](QByteArray& t, QByteArray&) { putLe(t, 8, 60000, 2); }, {"表頭長度"}},
      {"header too short", [](QByteArray& t, QByteArray&) { putLe(t, 8, 40, 2); }, {"表頭長度"}},
      {"record length", [](QByteArray& t, QByteArray&) { putLe(t, 10, 30, 2); }, {"記錄長度"}},
      {"record length 0", [](QByteArray& t, QByteArray&) { putLe(t, 10, 0, 2); }, {"記錄長度"}},
      {"field width 0", [](QByteArray& t, QByteArray&) { t[32 + 16] = 0; }, {"NAME", "寬度"}},
      {"field type", [](QByteArray& t, QByteArray&) { t[32 + 32 + 11] = 'Z'; }, {"AMT", "類型"}},
      {"file type", [](QByteArray& t, QByteArray&) { t[0] = 0x05; }, {"類型"}},
      {"no terminator", [](QByteArray& t, QByteArray&) { t[32 + 32 * 4] = 'A'; }, {"欄位"}},
      {"tiny file", [](QByteArray& t, QByteArray&) { t.truncate(40); }, {"太短"}},
      {"deleted mark", [](QByteArray& t, QByteArray&) { t[row(2)] = 'X'; }, {"第 2 筆", "刪除記號"}},
      {"number text",
       [](QByteArray& t, QByteArray&) { std::memcpy(t.data() + row(2) + 9, "12a45.00", 8); },
       {"第 2 筆", "AMT"}},
      {"two points",
       [](QByteArray& t, QByteArray&) { std::memcpy(t.data() + row(3) + 9, " 1.2.300", 8); },
       {"第 3 筆", "AMT"}},
      {"date",
       [](QByteArray& t, QByteArray&) { std::memcpy(t.data() + row(1) + 17, "20211345", 8); },
       {"第 1 筆", "DDATE"}},
      {"memo block beyond", [](QByteArray& t, QByteArray&) { putLe(t, row(1) + 25, 9999, 4); }, {"第 1 筆", "NOTE"}},
      {"memo block in header", [](QByteArray& t, QByteArray&) { putLe(t, row(2) + 25, 1, 4); }, {"第 2 筆", "NOTE"}},
      {"memo length", [](QByteArray&, QByteArray& m) { m[512 + 4] = char(0x7F); }, {"第 1 筆", "NOTE"}},
      {"memo block size 0", [](QByteArray&, QByteArray& m) { m[6] = 0, m[7] = 0; }, {"bad.fpt", "區塊大小"}},
      {"memo header cut", [](QByteArray&, QByteArray& m) { m.truncate(4); }, {"bad.fpt"}},
      {"memo missing", [](QByteArray&, QByteArray&) {}, {"bad.fpt"}, true},
  };
  for (const Case& c : cases) {
    // Every case starts from fresh copies, so no damage carries over to the next.
    QByteArray t = table, m = memo;
    c.damage(t, m);
    const QString err = readDamaged(t, c.noMemo ? nullptr : &m);
    ASSERT_FALSE(err.isEmpty()) << c.name;
    // The prefix fits both bad.dbf and bad.fpt, as the fault may be in either.
    EXPECT_TRUE(err.contains("bad.")) << c.name << ": " << err.toStdString();
    for (const QString& s : c.says) EXPECT_TRUE(err.contains(s)) << c.name << ": " << err.toStdString();
  }
  EXPECT_TRUE(readDamaged(table, &memo).isEmpty());  // the undamaged pair reads
}

TEST_F(Damaged, AHalfCharacterAtTheEndOfATextIsLeftOut) {
  QByteArray t = table;
  // A4 A4 is one character in Big5. Seven such bytes after the "A" leave a lead byte without its
  // partner at the end of the field.
  std::memcpy(t.data() + row(1) + 1, "A\xA4\xA4\xA4\xA4\xA4\xA4\xA4", 8);  // "A" and three and a half 中
  EXPECT_TRUE(readDamaged(t, &memo).isEmpty());
  // readDamaged returns only the error, so the file it left on disk is read again for the value.
  dbf::Table out;
  QString err;
  ASSERT_TRUE(dbf::read(dir.filePath("bad.dbf"), &out, &err)) << err.toStdString();
  EXPECT_EQ(out.value(0, "NAME").toString(), QStringLiteral("A中中中"));
}

// The cut character goes before the padding is trimmed; NULs are padding too. Each value
// reads as it reads again once written back.
TEST_F(Damaged, ACutCharacterBeforeThePaddingIsLeftOutAndThePaddingTrimmed) {
  // The length is passed because the bytes contain NULs, at which a plain C string would end. In
  // "x \0\0\xA4\xA4\xA4" the literal's own terminator is the eighth byte: the last A4 is dropped,
  // and the blank and two NULs before the character read as three blanks.
  const struct {
    QByteArray bytes;  // NAME, 8 bytes
    const char* want;
  } cases[] = {
      {QByteArray("B002  \xA4 ", 8), "B002"},          {QByteArray("x  \0\0\xA4\0\0", 8), "x"},
      {QByteArray("x \0\0\xA4\xA4\xA4", 8), "x   中"},  // a NUL inside is a blank
      {QByteArray("a\0b\0\0\0\0\0", 8), "a b"},        {QByteArray("\xA4\xA4  \xA4\0  ", 8), "中"},
      {QByteArray("\n  \xAC\0\xF9 \0", 8), "\n"},  // the pair cut, its NUL a blank at the end
  };
  for (const auto& c : cases) {
    QByteArray t = table;
    std::memcpy(t.data() + row(1) + 1, c.bytes.constData(), 8);
    ASSERT_TRUE(readDamaged(t, &memo).isEmpty());
    dbf::Table out;
    QString err;
    ASSERT_TRUE(dbf::read(dir.filePath("bad.dbf"), &out, &err)) << err.toStdString();
    EXPECT_EQ(out.value(0, "NAME").toString(), QString::fromUtf8(c.want)) << c.bytes.toHex().toStdString();
    ASSERT_TRUE(dbf::write(dir.filePath("again.dbf"), out, &err)) << err.toStdString();
    dbf::Table again;
    ASSERT_TRUE(dbf::read(dir.filePath("again.dbf"), &again, &err)) << err.toStdString();
    EXPECT_EQ(again.value(0, "NAME"), out.value(0, "NAME"));
  }
}

TEST_F(Damaged, TruncatedAndScrambledFilesNeverCrash) {
  // The loop stops short of the cut that removes only the end mark; every shorter length loses
  // part of a row or of the header and must give an error.
  for (int n = 0; n < table.size() - 1; ++n)
    EXPECT_FALSE(readDamaged(table.left(n), &memo).isEmpty()) << "cut at " << n;
  // Whether such a cut matters depends on where it falls, so only the return of the call is
  // tested.
  for (int n = 0; n < memo.size(); n += 7) {
    const QByteArray m = memo.left(n);
    readDamaged(table, &m);
  }
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  QRandomGenerator gen(119);
  for (int i = 0; i < 3000; ++i) {
    QByteArray t = table, m = memo;
    // Every third round damages the memo file, the others the table.
    QByteArray& target = (i % 3 == 0) ? m : t;
    const int flips = 1 + int(gen.bounded(4));
    // One to four bytes are replaced, but a new byte may equal the old one, so a round can leave
    // the file intact and no error may be demanded.
    for (int k = 0; k < flips; ++k) target[int(gen.bounded(int(target.size())))] = char(gen.bounded(256));
    readDamaged(t, &m);  // an error or a table, never a crash
  }
}

}  // namespace
