// The track import screen worked as a user would: path, load, import, the question and its answer.
#include <QTest>

#include "invoice/recpheadscreen.h"
#include "platform/dbf/dbf.h"
#include "recplist_screens_fixture.h"

using namespace sp;
using namespace sp::invoice;
using sp::invoice::test::RecpScreens;

namespace {

class RecpHeadScreens : public RecpScreens {
 protected:
  // A track file in the temporary folder.
  void writeTracks(const QString& name, const QStringList& periods) {
    dbf::Table t;
    t.version = dbf::Version::Dbase3;
    t.fields = {dbf::Field::text("MONTHNO", 10), dbf::Field::ofType("RPBDATE", 'D'), dbf::Field::ofType("RPEDATE", 'D'),
                dbf::Field::number("LINE_NO", 5, 1), dbf::Field::text("TAXTYPE", 1), dbf::Field::text("RECPHEAD", 2),
                dbf::Field::text("REM", 20)};
    int n = 0;
    for (const QString& p : periods) {
      dbf::Row r = t.blankRow();
      r.values = {p, QDate(2024, 1, 1), QDate(2024, 2, 29), QVariant::fromValue(db::Decimal(++n)), "3",
                  QStringLiteral("K%1").arg(QChar('A' + n)), "r"};
      t.rows << r;
    }
    QString err;
    ASSERT_TRUE(dbf::write(file("tmp/" + name), t, &err)) << err.toStdString();
  }
  int count(const char* table) {
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified("TAX", QLatin1String(table)))).toInt();
  }
};

TEST_P(RecpHeadScreens, ImportScreenLoadsAndReplacesTheYear) {
  add("rphead", {{"monthno", "11302"}});
  add("rphitem", {{"monthno", "11302"}, {"line_no", 1}, {"recphead", "ZZ"}});
  add("rphead", {{"monthno", "11202"}});
  writeTracks("tracks.dbf", {"11302", "11302", "11304"});

  auto* s = openScreen<RecpHeadTranScreen>("recpheadtran", 7, 14);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "發票字軌轉入系統");
  EXPECT_EQ(s->path()->text(), "C:\\TEMP\\");

  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);  // a folder, not a file
  s->path()->clear();
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"沒有要匯入的資料", "找不到檔案", "載入發票字軌檔路徑沒有輸入"}));
  shown.clear();

  QTest::keyClicks(s->path(), "C:\\TEMP\\tracks.dbf");
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  ASSERT_EQ(s->list()->rowCount(), 3);
  EXPECT_EQ(s->list()->item(0, 0)->text(), "11302");
  EXPECT_EQ(s->list()->item(2, 3)->text(), "KD");

  // No: nothing changes and the list stays.
  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"會刪除原資料庫,所屬年度為[ 113 ] 年度的資料，確定執行嗎?"});
  EXPECT_EQ(count("rphitem"), 1);
  EXPECT_EQ(s->list()->rowCount(), 3);
  shown.clear();

  answers = {frame::kMsgYes};
  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  EXPECT_EQ(shown.value(1), "匯入成功，請再執行[執行維護]");
  EXPECT_EQ(count("rphitem"), 3);
  EXPECT_EQ(count("rphead"), 3);  // 11202 kept, 11302 and 11304
  EXPECT_EQ(s->list()->rowCount(), 0);
}

}  // namespace

RECP_SCREENS_BACKENDS(RecpHeadScreens);
