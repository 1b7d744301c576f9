// The track import screen worked as a user would: path, load, import, the question and its answer.
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "invoice/recpheadscreen.h"
#include "invoice/recpheadtranscreen.h"
#include "platform/dbf/dbf.h"
#include "recplist_screens_fixture.h"
#include "support/fitcheck.h"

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
    t.fields = {dbf::Field::text("MONTHNO", 10),    dbf::Field::ofType("RPBDATE", 'D'),
                dbf::Field::ofType("RPEDATE", 'D'), dbf::Field::number("LINE_NO", 5, 1),
                dbf::Field::text("TAXTYPE", 1),     dbf::Field::text("RECPHEAD", 2),
                dbf::Field::text("REM", 20)};
    // The counter runs over the whole file and does not restart with a new period, so two rows of
    // the same period still get different line numbers.
    int n = 0;
    for (const QString& p : periods) {
      // The dates of the period the key names ("11304": March and April of 2024).
      const QDate end = QDate(1911 + p.left(3).toInt(), p.mid(3).toInt(), 1).addMonths(1).addDays(-1);
      dbf::Row r = t.blankRow();
      // Braced values are evaluated left to right, so the line number raises n before the track is
      // formed: the first row gets KB and the third KD. The start date is the first of the month
      // before the end, so a key must name February or later; 11302 gives 2024-01-01 to
      // 2024-02-29.
      r.values = {p,   QDate(end.year(), end.month() - 1, 1),     end, QVariant::fromValue(db::Decimal(++n)),
                  "3", QStringLiteral("K%1").arg(QChar('A' + n)), "r"};
      t.rows << r;
    }
    QString err;
    // A failed write returns from this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(dbf::write(file("tmp/" + name), t, &err)) << err.toStdString();
  }
  int count(const char* table) {
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified("TAX", QLatin1String(table))))
        .toInt();
  }
};

// The old data holds one track line in 11302 and a head in the year before, so a replaced year and
// an untouched one can be told apart.
TEST_P(RecpHeadScreens, ImportScreenLoadsAndReplacesTheYear) {
  add("rphead", {{"monthno", "11302"}});
  add("rphitem", {{"monthno", "11302"}, {"line_no", 1}, {"recphead", "ZZ"}});
  add("rphead", {{"monthno", "11202"}});
  writeTracks("tracks.dbf", {"11302", "11302", "11304"});

  auto* s = openScreen<RecpHeadTranScreen>("recpheadtran", 7, 14);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "發票字軌轉入系統");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("recpheadtran"));
  // The box offers the settings' temporary folder, where the file is.
  const QString offered = s->path()->text();
  EXPECT_EQ(offered, QDir::toNativeSeparators("tmp/"));

  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);  // a folder, not a file
  s->path()->clear();
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"沒有要匯入的資料", "找不到檔案", "載入發票字軌檔路徑沒有輸入"}));
  shown.clear();

  QTest::keyClicks(s->path(), offered + "tracks.dbf");
  QTest::mouseClick(s->loadButton(), Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  ASSERT_EQ(s->list()->rowCount(), 3);
  EXPECT_EQ(s->list()->item(0, 0)->text(), "11302");
  EXPECT_EQ(s->list()->item(2, 3)->text(), "KD");

  // No: nothing changes and the list stays.
  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  // No answer is queued yet, and the screen takes that as a refusal.
  EXPECT_EQ(shown, QStringList{"會刪除原資料庫,所屬年度為[ 113 ] 年度的資料，確定執行嗎?"});
  EXPECT_EQ(count("rphitem"), 1);
  EXPECT_EQ(s->list()->rowCount(), 3);
  shown.clear();

  answers = {frame::kMsgYes};
  QTest::mouseClick(s->importButton(), Qt::LeftButton);
  // The question is message 0 and the notice message 1. Asking with value() gives an empty text,
  // not a crash, when the notice did not come.
  EXPECT_EQ(shown.value(1), "匯入成功，請再執行[執行維護]");
  // The file's three lines only: had the old ZZ line survived, there would be four. The two lines
  // of 11302 share one head in the count below.
  EXPECT_EQ(count("rphitem"), 3);
  EXPECT_EQ(count("rphead"), 3);  // 11202 kept, 11302 and 11304
  EXPECT_EQ(s->list()->rowCount(), 0);
}

TEST_P(RecpHeadScreens, TrackFormSavesAPeriodWithItsNumberedLines) {
  add("rphead", {{"monthno", "11302"}});
  // A failed ASSERT in the lambda leaves only the lambda, so this flag is what makes the test
  // itself stop when the form was not found.
  bool ran = false;
  // Opening the form does not return until it is released, so the steps are queued beforehand and
  // run from the event loop while it is up.
  QTimer::singleShot(50, [&] {
    auto* s = qobject_cast<RecpHeadScreen*>(QApplication::activeModalWidget());
    if (!s) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<RecpHeadScreen*>(w)) s = f;
    }
    ASSERT_TRUE(s);
    ran = true;
    EXPECT_EQ(s->windowTitle(), "發票字軌建立系統");
    sp::test::expectFitsSmallScreen(s, QStringLiteral("recphead"));
    {  // 至 stands beside its box.
      auto* to = s->findChild<forms::LabeledText*>(QStringLiteral("getkey2"));
      ASSERT_TRUE(to);
      // Both positions are mapped to the form, as the label and the box need not share a parent.
      // The label's size hint stands for the width of its text: a label at 100 with a hint of 20
      // and a box at 130 give a gap of 10, which passes.
      const int gap = to->box()->mapTo(s, QPoint(0, 0)).x() -
                      (to->label()->mapTo(s, QPoint(0, 0)).x() + to->label()->sizeHint().width());
      EXPECT_LE(gap, 12);
    }
    EXPECT_FALSE(s->bar()->button(forms::RecordBar::Search)->isVisible());
    EXPECT_FALSE(s->navigator()->browseButton()->isVisible());
    // A period that exists is refused.
    QTest::mouseClick(s->bar()->button(forms::RecordBar::New), Qt::LeftButton);
    QTest::keyClicks(s->period()->box(), "11302");
    QTest::keyClick(s->period()->box(), Qt::Key_Tab);
    EXPECT_TRUE(shown.contains("此編號已存在檔內")) << shown.join(';').toStdString();
    // Typed keys are added to what the box holds, so the refused period has to go first.
    s->period()->box()->clear();
    QTest::keyClicks(s->period()->box(), "11304");
    QTest::keyClick(s->period()->box(), Qt::Key_Tab);
    s->fromDate()->box()->setText("113.03.01");
    s->toDate()->box()->setText("113.04.30");
    forms::LineGrid* g = s->lineGrid();
    g->enter();
    auto* m = g->model();
    // Entering 項次 of the blank line numbers it.
    g->grid()->setCurrentIndex(m->index(0, 1));
    // Numbering hangs on entering the cell. Setting an index that is already current raises no
    // change, which is why the cursor went to the next column first.
    g->grid()->setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(m->index(0, 0).data().toString().trimmed().toDouble(), 1.0);
    // 稅別 from its list.
    g->grid()->setCurrentIndex(m->index(0, 1));
    g->grid()->edit(m->index(0, 1));
    // The box is looked up only after editing has begun, and its choice is committed before the
    // next cell is written.
    auto* kinds = g->grid()->findChild<QComboBox*>();
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->count(), 2);
    kinds->setCurrentIndex(0);
    g->grid()->commitCurrent();
    EXPECT_TRUE(m->setData(m->index(0, 2), "KM", Qt::EditRole));
    // A second line left at 0 is dropped at the save.
    g->insertLine();
    EXPECT_TRUE(m->setData(m->index(1, 2), "ZZ", Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(1, 0), "0", Qt::EditRole));
    QTest::mouseClick(s->bar()->button(forms::RecordBar::Save), Qt::LeftButton);
    // Ends the form, so that open returns and the stored rows can be read.
    s->release();
  });
  frame::ScreenRegistry::instance().open("recphead", frame::MenuPair{2, 7});
  ASSERT_TRUE(ran);
  QStringList rows;
  QList<QVariantList> got;
  ASSERT_TRUE(db_->select(QStringLiteral("SELECT \"monthno\", \"taxtype\", \"recphead\" FROM %1 ORDER BY \"recphead\"")
                              .arg(db_->qualified("TAX", "rphitem")),
                          {}, &got));
  for (const auto& r : got)
    rows << (r.value(0).toString().trimmed() + '|' + r.value(1).toString() + '|' + r.value(2).toString());
  // The first choice of the list is stored as 3, and the ZZ line numbered 0 has left no row.
  EXPECT_EQ(rows, QStringList{"11304|3|KM"});
  EXPECT_EQ(count("rphead"), 2);
}

}  // namespace

RECP_SCREENS_BACKENDS(RecpHeadScreens);
