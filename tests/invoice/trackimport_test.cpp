// The track file loaded through the table-file reader and imported into rphead/rphitem.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "invoice/recphead.h"
#include "platform/dbf/dbf.h"
#include "recplist_fixture.h"

using namespace sp;
using namespace sp::invoice;
using sp::invoice::test::RecpData;

namespace {

struct FileRow {
  QString monthno;
  QDate b, e;
  int line;
  QString taxtype, head, rem;
  bool deleted = false;
};

class TrackImport : public RecpData {
 protected:
  QString writeFile(const QList<FileRow>& rows, const QList<dbf::Field>& fields = standardFields()) {
    dbf::Table t;
    t.version = dbf::Version::Dbase3;
    t.fields = fields;
    for (const FileRow& r : rows) {
      dbf::Row row = t.blankRow();
      row.deleted = r.deleted;
      auto set = [&](const char* f, const QVariant& v) {
        const int i = t.fieldIndex(QLatin1String(f));
        if (i >= 0) row.values[i] = v;
      };
      set("monthno", r.monthno);
      set("rpbdate", r.b);
      set("rpedate", r.e);
      set("line_no", QVariant::fromValue(db::Decimal(r.line)));
      set("taxtype", r.taxtype);
      set("recphead", r.head);
      set("rem", r.rem);
      t.rows << row;
    }
    const QString path = dir_.filePath(QStringLiteral("tracks%1.dbf").arg(++files_));
    QString err;
    EXPECT_TRUE(dbf::write(path, t, &err)) << err.toStdString();
    return path;
  }
  static QList<dbf::Field> standardFields() {
    return {dbf::Field::text("MONTHNO", 12),     dbf::Field::ofType("RPBDATE", 'D'), dbf::Field::ofType("RPEDATE", 'D'),
            dbf::Field::number("LINE_NO", 5, 1), dbf::Field::text("TAXTYPE", 3),     dbf::Field::text("RECPHEAD", 4),
            dbf::Field::text("REM", 40),         dbf::Field::text("OTHER", 5)};
  }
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
    out.sort();
    return out;
  }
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
  EXPECT_EQ(loadTrackFile("  ").message, QString::fromUtf8(kMsgTrackNoPath));
  EXPECT_EQ(loadTrackFile(dir_.filePath("none.dbf")).message, QString::fromUtf8(kMsgTrackNoFile));
  QList<dbf::Field> missing = standardFields();
  missing.removeAt(6);  // no rem
  const FileRow one{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", "x"};
  auto l = loadTrackFile(writeFile({one}, missing));
  EXPECT_EQ(l.message, QString::fromUtf8(kMsgTrackWrongFile));
  EXPECT_TRUE(l.lines.isEmpty());
  QList<dbf::Field> wrong = standardFields();
  wrong[3] = dbf::Field::text("LINE_NO", 5);
  EXPECT_EQ(loadTrackFile(writeFile({one}, wrong)).message, QString::fromUtf8(kMsgTrackWrongFile));

  FileRow gone = one;
  gone.head = "ZZ";
  gone.deleted = true;
  FileRow longer{"113020000099",
                 QDate(2024, 1, 1),
                 QDate(2024, 2, 29),
                 2,
                 "23",
                 "ABCD",
                 QString::fromUtf8("統一發票字軌備註文字超過二十位元組")};
  l = loadTrackFile(writeFile({one, gone, longer}));
  EXPECT_TRUE(l.message.isEmpty()) << l.message.toStdString() << l.error.toStdString();
  ASSERT_EQ(l.lines.size(), 2);
  EXPECT_EQ(l.lines[0].recphead, "KM");
  EXPECT_EQ(l.lines[1].monthno, "1130200000");
  EXPECT_EQ(l.lines[1].taxtype, "2");
  EXPECT_EQ(l.lines[1].recphead, "AB");
  EXPECT_EQ(l.lines[1].rem, QString::fromUtf8("統一發票字軌備註文字"));  // 20 Big5 bytes
  EXPECT_EQ(l.lines[1].rpedate, QDate(2024, 2, 29));
}

TEST_P(TrackImport, EveryYearOfTheListIsReplaced) {
  storeOld();
  const auto l = loadTrackFile(writeFile({{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", ""},
                                          {"11302", QDate(2024, 1, 5), QDate(2024, 2, 29), 2, "2", "KN", ""},
                                          {"11304", QDate(2024, 3, 1), QDate(2024, 4, 30), 1, "3", "LM", "r"},
                                          {"11402", QDate(2025, 1, 1), QDate(2025, 2, 28), 1, "3", "NP", ""}}));
  ASSERT_EQ(l.lines.size(), 4);
  EXPECT_EQ(trackImportQuestion(l.lines),
            QString::fromUtf8("Y會刪除原資料庫,所屬年度為[ 113, 114 ] 年度的資料，確定執行嗎?"));
  QString err;
  ASSERT_TRUE(importTracks(*db_, l.lines, &err)) << err.toStdString();
  EXPECT_EQ(stored("rphead"),
            (QStringList{"11202|2023-01-01", "11302|2024-01-01", "11304|2024-03-01", "11402|2025-01-01"}));
  EXPECT_EQ(stored("rphitem"), (QStringList{"11202||1|3|AA|", "11302|2024-01-01|1|3|KM|", "11302|2024-01-05|2|2|KN|",
                                            "11304|2024-03-01|1|3|LM|r", "11402|2025-01-01|1|3|NP|"}));
}

TEST_P(TrackImport, AFailureMidwayChangesNothing) {
  storeOld();
  const QStringList heads = stored("rphead"), items = stored("rphitem");
  const auto l = loadTrackFile(writeFile({{"11302", QDate(2024, 1, 1), QDate(2024, 2, 29), 1, "3", "KM", ""}}));
  QString err;
  EXPECT_FALSE(importTracks(*db_, l.lines, &err, [] { return false; }));
  EXPECT_EQ(stored("rphead"), heads);
  EXPECT_EQ(stored("rphitem"), items);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, TrackImport, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
