// Traditional/simplified conversion of texts and tables, and the header repairs of table and memo files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/data/convert.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;

namespace {

// Tests byte-order helpers, repairs of damaged table and memo file headers, and conversion between
// traditional and simplified Chinese. The repair tests build small files byte by byte, run the
// repair and compare the bytes on disk, so an unwanted write shows as well. The conversion tests
// begin with plain texts and end with a database table converted in place by setdb_code. For that,
// a fixture stores three rows and closes the table, because a table still open in the workspace is
// refused; columns are then read back through a separate cursor.
QByteArray readAll(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& p, const QByteArray& b) {
  // Truncate matters when a test writes the same path again: a shorter file would otherwise keep
  // the tail of the longer one.
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(b);
}
QByteArray bytes(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b += char(x);
  return b;
}
// A table file header: type, record count, header length, record length, padded to size bytes.
QByteArray dbfFile(int type, quint32 count, int headerLen, int recLen, int size) {
  QByteArray b(size, ' ');
  b.replace(0, 12, QByteArray(12, '\0'));
  b[0] = char(type);
  // Bytes 4 to 7 hold the record count, lowest byte first: 12 becomes 0C 00 00 00.
  for (int i = 0; i < 4; ++i) b[4 + i] = char((count >> (8 * i)) & 0xFF);
  // Two-byte lengths are also lowest byte first: 296 is 0x0128 and is stored as 28 01.
  b[8] = char(headerLen & 0xFF), b[9] = char(headerLen >> 8);
  b[10] = char(recLen & 0xFF), b[11] = char(recLen >> 8);
  return b;
}

// ---------------------------------------------------------------- byte helpers

TEST(Convert, ByteHelpers) {
  // Highest byte first: 258 = 1 x 256 + 2 gives 01 02. With one byte asked for, the low byte is
  // kept and the rest is lost.
  EXPECT_EQ(ToMSBLSB(258, 2), bytes({0x01, 0x02}));
  EXPECT_EQ(ToMSBLSB(258, 1), bytes({0x02}));
  EXPECT_EQ(ToMSBLSB(258, QStringLiteral("x")), bytes({0x02}));  // a count that is no number counts 1
  EXPECT_EQ(ToMSBLSB(258, 2.9), bytes({0x01, 0x02}));            // cut to its whole part
  // 70000 is 0x00011170, so four bytes are filled from the left with a zero.
  EXPECT_EQ(ToMSBLSB(70000, 4), bytes({0x00, 0x01, 0x11, 0x70}));
  EXPECT_EQ(UnMSBLSB(bytes({0x01, 0x02})), 258u);
  EXPECT_EQ(UnMSBLSB(bytes({0x00, 0x00, 0x00, 0x64})), 100u);
  // The Word pair runs the other way, lowest byte first: 2 + 1 x 256 = 258. A single byte counts
  // by itself and bytes after the second are ignored.
  EXPECT_EQ(Word2Dec(bytes({0x02, 0x01})), 258);
  EXPECT_EQ(Word2Dec(bytes({0x02})), 2);
  EXPECT_EQ(Word2Dec(bytes({0x02, 0x01, 0xFF})), 258);
  EXPECT_EQ(Dec2Word(258), bytes({0x02, 0x01}));
  EXPECT_EQ(Dec2Word(65535), bytes({0xFF, 0xFF}));
}

// ---------------------------------------------------------------- header repairs

class Repair : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const char* n) const { return dir.filePath(n); }
};

TEST_F(Repair, RecordCountIsRewrittenToTheRecordsThatFit) {
  const QString p = path("t.dbf");
  // The header claims 12 records, but (797 - 296) / 50 leaves room for 10 whole ones, with one
  // byte over.
  writeAll(p, dbfFile(0x30, 12, 296, 50, 797));  // 296 + 10 x 50 + one end-of-file byte
  // A repair answers with the file's type byte, here 0x30; 0 means the count was already right, as
  // the second run shows.
  EXPECT_EQ(UFIXDBF(p), 0x30);
  const QByteArray once = readAll(p);
  EXPECT_EQ(once.mid(4, 4), bytes({10, 0, 0, 0}));
  EXPECT_EQ(UFIXDBF(p), 0);
  EXPECT_EQ(readAll(p), once);

  // 70000 records of one byte need more than two count bytes: 0x00011170 is stored as 70 11 01 00.
  // This catches a repair that fills just the low half.
  writeAll(p, dbfFile(0x03, 0, 296, 1, 296 + 70000));
  EXPECT_EQ(UFIXDBF(p), 3);
  EXPECT_EQ(readAll(p).mid(4, 4), bytes({0x70, 0x11, 0x01, 0x00}));
}

TEST_F(Repair, DamagedHeadersAndFailedOpensGiveTheirNumbersAndWriteNothing) {
  struct Case {
    const char* name;
    QByteArray file;
    int result;
  };
  // A file of 64 bytes gives -11, an unaccepted type byte -12, and header or record lengths that
  // cannot be right -13. A record length of 0 must be caught before it is used as a divisor.
  const QList<Case> cases{
      {"64 bytes", dbfFile(0x30, 1, 40, 10, 64), -11},
      {"type 05", dbfFile(0x05, 1, 296, 50, 797), -12},
      {"header 64", dbfFile(0x30, 1, 64, 10, 797), -13},
      {"header beyond file", dbfFile(0x30, 1, 900, 10, 797), -13},
      {"record length 0", dbfFile(0x30, 12, 296, 0, 797), -13},
  };
  for (const Case& c : cases) {
    const QString p = path("bad.dbf");
    writeAll(p, c.file);
    EXPECT_EQ(UFIXDBF(p), c.result) << c.name;
    // Each refused file must stay byte for byte as it was.
    EXPECT_EQ(readAll(p), c.file) << c.name;
  }
  EXPECT_EQ(UFIXDBF(path("missing.dbf")), -2);
  EXPECT_EQ(UFIXFPT(path("missing.fpt")), -2);
  EXPECT_EQ(UFIXDBF(dir.path()), -1);  // a folder: neither missing nor denied

  // Seven bytes, one short of the eight that the memo header takes up.
  writeAll(path("short.fpt"), bytes({0, 0, 0, 9, 0, 0, 0}));
  EXPECT_EQ(UFIXFPT(path("short.fpt")), -11);
  EXPECT_EQ(readAll(path("short.fpt")), bytes({0, 0, 0, 9, 0, 0, 0}));
}

TEST_F(Repair, DeniedAccessGivesMinusFive) {
  const QString p = path("locked.dbf");
  const QByteArray file = dbfFile(0x30, 12, 296, 50, 797);
  writeAll(p, file);
  ::chmod(QFile::encodeName(p).constData(), 0400);
  // File permissions do not stop root, so as root the same check has to run under another user.
  if (::geteuid() != 0) {
    EXPECT_EQ(UFIXDBF(p), -5);
    EXPECT_EQ(UFIXFPT(p), -5);
  } else {
    // Root is never denied: the repairs run in a child that gives up root first.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group is given up first, because after setuid the process may no longer change it.
      // Code 99 tells a failed change of user from a wrong repair result, which gives 1.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
      ::_exit(UFIXDBF(p) == -5 && UFIXFPT(p) == -5 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's findings reach the parent only through its exit status, as a test failure
    // recorded in the child would stay in the child's memory.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(readAll(p), file);
}

TEST_F(Repair, MemoHeaderGetsTheBlocksOfTheFile) {
  const QString p = path("t.fpt");
  QByteArray m(6400, '\0');
  // Bytes 0 to 3 are the block count and bytes 6 and 7 the block size, both highest byte first.
  // With 0x40 = 64 bytes a block, 6400 / 64 = 100 = 0x64; the 12 34 between them is cleared.
  m.replace(0, 8, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x00, 0x40}));
  writeAll(p, m);
  EXPECT_EQ(UFIXFPT(p), 0);
  EXPECT_EQ(readAll(p).left(8), bytes({0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x40}));
  EXPECT_EQ(readAll(p).size(), 6400);

  // With the size taken as 1, the count is 6400 = 0x1900. The size field itself stays 0, and
  // dividing by it directly would fail.
  m.replace(0, 8, bytes({0, 0, 0, 0, 0, 0, 0, 0}));  // block size 0 counts as 1
  writeAll(p, m);
  EXPECT_EQ(UFIXFPT(p), 0);
  EXPECT_EQ(readAll(p).left(8), bytes({0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(Repair, ARepairedTableReadsAgain) {
  dbf::Table t;
  t.fields = {dbf::Field::text("NAME", 10), dbf::Field::ofType("NOTE", 'M')};
  for (int i = 1; i <= 10; ++i)
    t.rows.append(dbf::Row{false, {QStringLiteral("貨品%1").arg(i), QStringLiteral("備註%1").arg(i)}});
  const QString p = path("goods.dbf");
  QString err;
  ASSERT_TRUE(dbf::write(p, t, &err)) << err.toStdString();
  QByteArray b = readAll(p);
  // Changing the low count byte is enough, since 10 and 12 both fit into it.
  b[4] = 12;  // the header says 12 rows, the file holds 10
  writeAll(p, b);
  dbf::Table back;
  // The reader refuses a table whose header promises more rows than it holds, so success further
  // down is due to the repair.
  EXPECT_FALSE(dbf::read(p, &back, &err));
  EXPECT_EQ(UFIXDBF(p), 0x30);
  EXPECT_EQ(UFIXFPT(dbf::memoPath(p)), 0);
  ASSERT_TRUE(dbf::read(p, &back, &err)) << err.toStdString();
  ASSERT_EQ(back.rows.size(), 10);
  EXPECT_EQ(back.value(9, "NAME").toString(), QStringLiteral("貨品10"));
  EXPECT_EQ(back.value(9, "NOTE").toString(), QStringLiteral("備註10"));
}

// ---------------------------------------------------------------- text conversion

TEST(Convert, Big5AndGbKeepTheirWidths) {
  const QByteArray big5 = text::toBig5(QStringLiteral("國語這個ABC測試"));
  // With false the traditional characters are kept and just their codes change; with true they
  // become simplified ones. The text has six two-byte characters and three letters, 15 bytes in
  // each form.
  const QByteArray gbTrad = big2gb(big5, false);
  EXPECT_EQ(gbTrad.size(), big5.size());
  EXPECT_EQ(gb2big(gbTrad), big5);  // back to the starting Big5

  const QByteArray gbSimp = big2gb(big5, true);
  EXPECT_EQ(gbSimp.size(), big5.size());
  // 国语这个ABC测试 in GB
  EXPECT_EQ(gbSimp, bytes({0xB9, 0xFA, 0xD3, 0xEF, 0xD5, 0xE2, 0xB8, 0xF6, 'A', 'B', 'C', 0xB2, 0xE2, 0xCA, 0xD4}));
  EXPECT_EQ(gb2big(gbSimp), big5);

  // A GB character without a Big5 counterpart keeps its two bytes as a stand-in.
  EXPECT_EQ(gb2big(bytes({0x81, 0x40, 'A'})), bytes({0xA1, 0xBC, 'A'}));
  EXPECT_EQ(convertText(QStringLiteral("國語"), QStringLiteral("gb")), QStringLiteral("国语"));
  EXPECT_EQ(convertText(QStringLiteral("国语"), QStringLiteral("Big")), QStringLiteral("國語"));
  // The target name is read without regard to case. GB2 keeps traditional characters, so as
  // Unicode text nothing changes; an unknown target also leaves the text alone.
  EXPECT_EQ(convertText(QStringLiteral("國語"), QStringLiteral("GB2")), QStringLiteral("國語"));
  EXPECT_EQ(convertText(QStringLiteral("國語"), QStringLiteral("XX")), QStringLiteral("國語"));
}

class SetDbCode : public frame::test::FrameDbTest, public ::testing::WithParamInterface<sp::test::Backend> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    db::TableDef t;
    t.database = "ST";
    t.name = "cvtext";
    t.add(db::C("code", 4))
        .add(db::C("name", 10))
        .add(db::M("note"))
        .add(db::N("qty", 8, 2))
        .add(db::D("day"))
        .add(db::L("ok"));
    // The definition is registered as well as used for createTable, because the later opens name
    // the table without passing a definition.
    db::Registry::instance().addTable(t);
    // A second table that is not converted; a test selects it to see that the selection survives.
    db::TableDef other;
    other.database = "ST";
    other.name = "cvother";
    other.add(db::C("code", 4));
    db::Registry::instance().addTable(other);
    openDatabase(GetParam());
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(db_->createTable(t));
    ASSERT_TRUE(db_->createTable(other));
    ws_ = std::make_unique<Workspace>(*db_);
    // Table buffering holds the three appended rows until the single save below.
    db::Cursor* c = ws_->open("cvtext", db::Buffering::Table, &err);
    ASSERT_TRUE(c) << err.toStdString();
    const QList<QStringList> rows{{"A", "臺灣", "國語備註"}, {"B", "國語", "這個"}, {"C", "ABC", ""}};
    for (const QStringList& r : rows) {
      c->append();
      c->setValue("code", r[0]);
      c->setValue("name", r[1]);
      c->setValue("note", r[2]);
      c->setValue("qty", db::Decimal::fromString("12.50"));
      c->setValue("day", QDate(2021, 1, 15));
      c->setValue("ok", true);
    }
    ASSERT_TRUE(c->save(true, &err)) << err.toStdString();
    // Closed again, since setdb_code refuses a table that is open in this workspace.
    ws_->close("cvtext");
  }
  void TearDown() override {
    // The workspace was built on *db_, so it goes before the base class tears the database down.
    ws_.reset();
    FrameDbTest::TearDown();
  }
  QStringList column(const QString& field) {
    QString err;
    // A fresh cursor ordered by code reads what is stored, whatever the workspace holds, and makes
    // the row order predictable.
    auto c = db::Cursor::openTable(*db_, "cvtext", db::Buffering::Row, &err, {}, {}, {"code"});
    QStringList out;
    for (c->first(); !c->eof(); c->next()) out << c->text(field);
    return out;
  }
  std::unique_ptr<Workspace> ws_;
};

TEST_P(SetDbCode, ConvertsTextAndMemoFieldsOnly) {
  // Leaves cvother selected, so the test can see that converting another table restores the
  // selection.
  ASSERT_TRUE(ws_->open("cvother"));
  const QString selected = ws_->selectedAlias();
  ASSERT_EQ(selected, "cvother");
  EXPECT_TRUE(setdb_code("cvtext", "gb", *ws_));
  EXPECT_EQ(column("name"), (QStringList{"台湾", "国语", "ABC"}));
  EXPECT_EQ(column("note"), (QStringList{"国语备注", "这个", ""}));
  // Numbers must pass through unchanged; 12.50 reads back without its trailing zero.
  EXPECT_EQ(column("qty"), (QStringList{"12.5", "12.5", "12.5"}));
  EXPECT_EQ(ws_->selectedAlias(), selected);
  EXPECT_FALSE(ws_->isOpen("cvtext"));

  // One character for one: 注 is traditional too, so 註 does not come back.
  EXPECT_TRUE(setdb_code("cvtext", "BIG", *ws_));
  // 臺 was turned into 台 on the way to GB and comes back here as 臺, so the names survive the round
  // trip although one of the notes does not.
  EXPECT_EQ(column("name"), (QStringList{"臺灣", "國語", "ABC"}));
  EXPECT_EQ(column("note"), (QStringList{"國語備注", "這個", ""}));
  QString err;
  auto c = db::Cursor::openTable(*db_, "cvtext", db::Buffering::Row, &err);
  EXPECT_EQ(c->date("day"), QDate(2021, 1, 15));
  EXPECT_TRUE(c->flag("ok"));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_P(SetDbCode, ATableStillOpenHereIsRefused) {
  ws_->open("cvtext", db::Buffering::Row);
  EXPECT_FALSE(setdb_code("cvtext", "GB", *ws_));
  EXPECT_EQ(shown, QStringList{QStringLiteral("警示視窗|檔案使用中(cvtext)")});
  EXPECT_EQ(column("name"), (QStringList{"臺灣", "國語", "ABC"}));
}

TEST_P(SetDbCode, AFailedRowLeavesTheWholeTableAsItWas) {
  // The second row's update is refused by a trigger, after the first row was written.
  const QString table = db_->qualified("ST", "cvtext");
  // The refusing trigger is written twice because SQLite raises the error in the trigger body,
  // while the other dialect needs a separate trigger function first.
  if (GetParam() == sp::test::Backend::SQLite) {
    ASSERT_TRUE(
        db_->exec(QStringLiteral("CREATE TRIGGER cvrefuse BEFORE UPDATE ON cvtext WHEN NEW.\"code\" = 'B' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")))
        << db_->lastError().toStdString();
  } else {
    const QString fn = db_->qualified("ST", "cvrefuse");
    ASSERT_TRUE(db_->exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF NEW.\"code\" = 'B' THEN "
                                         "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                              .arg(fn)))
        << db_->lastError().toStdString();
    ASSERT_TRUE(
        db_->exec(QStringLiteral("CREATE TRIGGER cvrefuse BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION %2()")
                      .arg(table, fn)))
        << db_->lastError().toStdString();
  }
  EXPECT_FALSE(setdb_code("cvtext", "GB", *ws_));
  // Row A would have converted without trouble; that it still reads 臺灣 shows its update was undone
  // along with the refused row B.
  EXPECT_EQ(column("name"), (QStringList{"臺灣", "國語", "ABC"}));
  EXPECT_EQ(column("note"), (QStringList{"國語備註", "這個", ""}));
}

// Covers the table tests alone; the byte, repair and text tests need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, SetDbCode, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& i) { return std::string(sp::test::backendName(i.param)); });

}  // namespace
