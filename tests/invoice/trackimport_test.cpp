// The track file loaded through the table-file reader and imported into rphead/rphitem.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "invoice/recphead.h"
#include "platform/dbf/dbf.h"
#include "recplist_fixture.h"

using namespace sp;
using namespace sp::invoice;
using sp::invoice::test::RecpData;

namespace {

// One row as a test wants it in the file, sound or not. The deletion mark comes last with a
// default, so most rows can leave it out of their braces.
struct FileRow {
  QString monthno;
  QDate b, e;
  db::Decimal line;
  QString taxtype, head, rem;
  bool deleted = false;
};

class TrackImport : public RecpData {
 protected:
  // Writes the rows to a new table file and returns its path. The column layout is a parameter, so
  // the same rows can be put into a wrong or wider file.
  QString writeFile(const QList<FileRow>& rows, const QList<dbf::Field>& fields = standardFields()) {
    dbf::Table t;
    t.version = dbf::Version::Dbase3;
    t.fields = fields;
    for (const FileRow& r : rows) {
      dbf::Row row = t.blankRow();
      row.deleted = r.deleted;
      auto set = [&](const char* f, const QVariant& v) {
        const int i = t.fieldIndex(QLatin1String(f));
        // A column missing from the layout is skipped, which lets a row be written to a file that
        // lacks one of its fields.
        if (i >= 0) row.values[i] = v;
      };
      set("monthno", r.monthno);
      set("rpbdate", r.b);
      set("rpedate", r.e);
      set("line_no", QVariant::fromValue(r.line));
      set("taxtype", r.taxtype);
      set("recphead", r.head);
      set("rem", r.rem);
      t.rows << row;
    }
    // The counter gives each call its own name, so a later file never overwrites an earlier one in
    // the same test.
    const QString path = dir_.filePath(QStringLiteral("tracks%1.dbf").arg(++files_));
    QString err;
    EXPECT_TRUE(dbf::write(path, t, &err)) << err.toStdString();
    return path;
  }
  // The layout the loader accepts. TAXTYPE and RECPHEAD are wider than what is kept from them,
  // leaving room for values that must be cut, and OTHER is an extra column that must not disturb
  // the load. Tests change REM and LINE_NO by index, 6 and 3, so the order matters.
  static QList<dbf::Field> standardFields() {
    return {dbf::Field::text("MONTHNO", 12),     dbf::Field::ofType("RPBDATE", 'D'), dbf::Field::ofType("RPEDATE", 'D'),
            dbf::Field::number("LINE_NO", 5, 1), dbf::Field::text("TAXTYPE", 3),     dbf::Field::text("RECPHEAD", 4),
            dbf::Field::text("REM", 40),         dbf::Field::text("OTHER", 5)};
  }
  // Turns each record into one line of text, so a whole table can be compared with a list. A
  // missing date leaves an empty part, as in 11202||1|3|AA|.
  QStringList stored(const char* table) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QLatin1String(table), db::Buffering::Row, &err, {}, {},
                                   {QStringLiteral("monthno")});
    EXPECT_TRUE(c) << err.toStdString();
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next()) {
      QString s = c->text("monthno") + '|' + c->date("rpbdate").toString(Qt::ISODate);
      if (QLatin1String(table) == QLatin1String("rphitem"))
        s += '|' + c->num("line_no").toString() + '|' + c->text("taxtype") + '|' + c->text("recphead") + '|' +
             c->text("rem");
      out << s;
    }
    // The cursor orders by month alone; sorting fixes the order of several items within one month
    // on every backend.
    out.sort();
    return out;
  }
  // Old data in two years. The tests import nothing for 112, so its records must survive, while
  // 113 is in the imported files and its old records must go.
  void storeOld() {
    add("rphead", {{"monthno", "11202"}, {"rpbdate", QDate(2023, 1, 1)}});
    add("rphead", {{"monthno", "11302"}, {"rpbdate", QDate(2024, 1, 1)}});
    add("rphead", {{"monthno", "11312"}, {"rpbdate", QDate(2024, 11, 1)}});  // not in the file: goes
    add("rphitem", {{"monthno", "11202"}, {"line_no", 1}, {"taxtype", "3"}, {"recphead", "AA"}});
    add("rphitem", {{"monthno", "11302"}, {"line_no", 1}, {"taxtype", "3"}, {"recphead", "BB"}});
    add("rphitem", {{"monthno", "11312"}, {"line_no", 1}, {"taxtype", "2"}, {"recphead", "CC"}});
  }
  QTemporaryDir dir_;
  int files_ = 0;
};

TEST_P(TrackImport, LoadRefusesWrongFilesAndSkipsDeletedRows) {
  // A path of blanks counts as no path, which has a message of its own apart from that of a file
  // not found.
  EXPECT_EQ(loadTrackFile("  ").message, QString::fromUtf8(kMsgTrackNoPath));
  EXPECT_EQ(loadTrackFile(dir_.filePath("none.dbf")).message, QString::fromUtf8(kMsgTrackNoFile));
  QList<dbf::Field> missing = standardFields();
  missing.removeAt(6);  // no rem
  const FileRow one{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", "x"};
  auto l = loadTrackFile(writeFile({one}, missing));
  EXPECT_EQ(l.message, QString::fromUtf8(kMsgTrackWrongFile));
  EXPECT_TRUE(l.lines.isEmpty());
  QList<dbf::Field> wrong = standardFields();
  // The name is right but the type is text, and that alone makes it the wrong file.
  wrong[3] = dbf::Field::text("LINE_NO", 5);
  EXPECT_EQ(loadTrackFile(writeFile({one}, wrong)).message, QString::fromUtf8(kMsgTrackWrongFile));

  // A sound line apart from its deletion mark, so its absence from the result can only come from
  // that mark.
  FileRow gone = one;
  gone.head = "ZZ";
  gone.deleted = true;
  FileRow longer{"11302",
                 QDate(2024, 1, 1),
                 QDate(2024, 2, 29),
                 2,
                 "23",
                 "ABCD",
                 QString::fromUtf8("統一發票字軌備註文字超過二十位元組")};
  // The overlong values are cut and not refused: type 23 becomes 2, track ABCD becomes AB, and the
  // remark stops after ten characters of two bytes each.
  l = loadTrackFile(writeFile({one, gone, longer}));
  EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString() << l.error.toStdString();
  // ASSERT, because the lines are indexed below.
  ASSERT_EQ(l.lines.size(), 2);
  EXPECT_EQ(l.lines[0].recphead, "KM");
  EXPECT_EQ(l.lines[1].monthno, "11302");
  EXPECT_EQ(l.lines[1].taxtype, "2");
  EXPECT_EQ(l.lines[1].recphead, "AB");
  EXPECT_EQ(l.lines[1].rem, QString::fromUtf8("統一發票字軌備註文字"));  // 20 Big5 bytes
  EXPECT_EQ(l.lines[1].rpedate, QDate(2024, 2, 29));
}

// One line that is not sound refuses the whole file, naming its record number and what is wrong.
TEST_P(TrackImport, ABadLineRefusesTheFile) {
  const FileRow good{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", ""};
  // Varies a copy of the good line that already has line number 2 and track KN. Both lines stand
  // in the same file and month, so an unchanged number would bring in the repeated-line fault and
  // hide the one being tested.
  auto with = [&](const std::function<void(FileRow&)>& change) {
    FileRow r = good;
    r.line = 2;
    r.head = "KN";
    change(r);
    return r;
  };
  // These texts are shared by several cases. Each is only the middle of the message; the record
  // number goes before it and a fixed ending after it.
  const QString lineNo = QStringLiteral("項次須大於 0、小於 1000,至多一位小數");
  const QString period = QStringLiteral("發票日期須在同一期(單月起、雙月止)內");
  const QString key = QStringLiteral("所屬年月須為發票日期迄日的民國年月(11302)");
  const QString head = QStringLiteral("字軌須為兩個大寫英文字母");
  const QString kind = QStringLiteral("稅別須為 3(三聯) 或 2(二聯)");
  const struct {
    const char* name;
    FileRow row;
    QString fault;
  } cases[] = {
      {"negative line", with([](FileRow& r) { r.line = -1; }), lineNo},
      {"line 0", with([](FileRow& r) { r.line = 0; }), lineNo},
      {"12 digits", with([](FileRow& r) { r.line = db::Decimal(123456789012LL); }), lineNo},
      {"20 digits", with([](FileRow& r) { r.line = db::Decimal::fromString("12345678901234567890"); }), lineNo},
      {"two decimals", with([](FileRow& r) { r.line = db::Decimal::fromString("2.25"); }), lineNo},
      {"same line twice", with([](FileRow& r) { r.line = 1; }), QStringLiteral("同一所屬年月的項次重複")},
      {"end before start", with([](FileRow& r) { r.b = QDate(2024, 2, 10), r.e = QDate(2024, 2, 1); }),
       QStringLiteral("發票日期起日晚於迄日")},
      {"no start", with([](FileRow& r) { r.b = QDate(); }), QStringLiteral("發票日期未輸入")},
      {"odd end month", with([](FileRow& r) { r.e = QDate(2024, 3, 31), r.monthno = "11303"; }), period},
      {"three months", with([](FileRow& r) { r.b = QDate(2023, 12, 1); }), period},
      {"key not the end month", with([](FileRow& r) { r.monthno = "11301"; }), key},
      {"key with more", with([](FileRow& r) { r.monthno = "113020000099"; }), key},
      {"western year", with([](FileRow& r) { r.monthno = "202402"; }), key},
      {"head 中", with([](FileRow& r) { r.head = "中"; }), head},
      {"small letters", with([](FileRow& r) { r.head = "kn"; }), head},
      {"one letter", with([](FileRow& r) { r.head = "K"; }), head},
      {"digits", with([](FileRow& r) { r.head = "12"; }), head},
      {"kind 1", with([](FileRow& r) { r.taxtype = "1"; }), kind},
      {"no kind", with([](FileRow& r) { r.taxtype = ""; }), kind},
  };
  // Room for the long numbers another program may write: two decimals, or twenty digits.
  QList<dbf::Field> wide = standardFields(), widest = standardFields();
  wide[3] = dbf::Field::number("LINE_NO", 20, 2);
  widest[3] = dbf::Field::number("LINE_NO", 20, 0);
  // This row's track would be refused if it were read. It leads every file here to show that
  // deleted rows are not checked, yet still count in the record number.
  FileRow gone = good;
  gone.deleted = true;
  gone.head = "??";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad line is the third record in the file, after the deleted one and the good one, hence
    // the 3 in the message. Numbers longer than 15 characters go to the layout without decimals,
    // since twenty digits leave no room for a decimal part.
    const auto l = loadTrackFile(writeFile({gone, good, c.row}, c.row.line.toString().size() > 15 ? widest : wide));
    EXPECT_EQ(l.message, QStringLiteral("W發票字軌檔第 3 筆:") + c.fault + QStringLiteral("，請查明"));
    // The good line before the bad one is not handed over either.
    EXPECT_TRUE(l.lines.isEmpty());
  }
  // The sound lines of the same kinds load.
  const auto l =
      loadTrackFile(writeFile({gone,
                               good,
                               with([](FileRow& r) { r.line = db::Decimal::fromString("1.5"), r.taxtype = "2"; }),
                               {"11312", QDate(2024, 11, 15), QDate(2024, 12, 31), 1, "3", "ZZ", ""},
                               {"9902", QDate(2010, 1, 1), QDate(2010, 2, 28), 1, "3", "AB", ""}},
                              wide));
  EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString();
  // Five rows are written and the deleted one is left out. The others show the edges that pass:
  // one decimal in the line number, a start in mid-month, and a two-digit year, 2010 being year 99
  // (2010 - 1911).
  EXPECT_EQ(l.lines.size(), 4);
}

TEST_P(TrackImport, EveryYearOfTheListIsReplaced) {
  storeOld();
  // Two lines share 11302 with different start dates, and the file spans years 113 and 114.
  const auto l = loadTrackFile(writeFile({{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", ""},
                                          {"11302", QDate(2024, 1, 5), QDate(2024, 2, 29), 2, "2", "KN", ""},
                                          {"11304", QDate(2024, 3, 1), QDate(2024, 4, 30), 1, "3", "LM", "r"},
                                          {"11402", QDate(2025, 1, 1), QDate(2025, 2, 28), 1, "3", "NP", ""}}));
  ASSERT_EQ(l.lines.size(), 4);
  // Each year is named once, though 113 appears in three lines.
  EXPECT_EQ(trackImportQuestion(l.lines),
            QString::fromUtf8("Y會刪除原資料庫,所屬年度為[ 113, 114 ] 年度的資料，確定執行嗎?"));
  QString err;
  ASSERT_TRUE(importTracks(*db_, l.lines, &err)) << err.toStdString();
  // One head per month: the two lines of 11302 give a single record with the start date 1 January.
  // The old 11312 is gone although the file has no such month, because the whole year is replaced.
  EXPECT_EQ(stored("rphead"),
            (QStringList{"11202|2023-01-01", "11302|2024-01-01", "11304|2024-03-01", "11402|2025-01-01"}));
  // Each line keeps its own start date. The 11202 item was stored without one and is untouched.
  EXPECT_EQ(stored("rphitem"), (QStringList{"11202||1|3|AA|", "11302|2024-01-01|1|3|KM|", "11302|2024-01-05|2|2|KN|",
                                            "11304|2024-03-01|1|3|LM|r", "11402|2025-01-01|1|3|NP|"}));
}

TEST_P(TrackImport, AFailureMidwayChangesNothing) {
  storeOld();
  // Taken before the attempt, so both tables can be compared line by line afterwards.
  const QStringList heads = stored("rphead"), items = stored("rphitem");
  const auto l = loadTrackFile(writeFile({{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", ""}}));
  QString err;
  // The last argument is a hook that answers false, which makes the import fail. The old 113
  // records must then still be there and the new KM line must not: deletions and additions stand
  // or fall together.
  EXPECT_FALSE(importTracks(*db_, l.lines, &err, [] { return false; }));
  EXPECT_EQ(stored("rphead"), heads);
  EXPECT_EQ(stored("rphitem"), items);
}

}  // namespace

// Runs the tests above once for each backend, with the backend's name in the test name so a
// failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, TrackImport, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
