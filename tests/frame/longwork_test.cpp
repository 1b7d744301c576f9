// The window of long work: up only once the work lasts, captioned, within the counter's screen,
// the program's windows painted meanwhile, 取消 stopping the work and the SQLite statement
// under way.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "frame/messages/longwork.h"
#include "frametest.h"
#include "support/longwork.h"

namespace sp::frame::test {
namespace {

// Counts its paint events instead of drawing, so a test can tell whether a window was repainted
// while the event loop was held.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

using LongWorkTest = FrameDbTest;

TEST_F(LongWorkTest, ComesUpAfterTheDelayCaptionedAndKeepsWindowsPainted) {
  PaintCounter screen;
  screen.resize(200, 100);
  screen.show();
  // Lets the paints caused by show() happen now, before paintsBefore is read, so that a later rise
  // speaks for the update() below.
  QCoreApplication::processEvents();
  LongWork work(QStringLiteral("索引重建中"));
  work.stage(QStringLiteral("索引重建中"), 91, QStringLiteral("個資料表"));
  QElapsedTimer t;
  t.start();
  // Work that holds the event loop: the screen asked to repaint is painted from within it.
  const int paintsBefore = screen.paints;
  // update() only posts a paint event, and the loop below never returns to the event loop, so the
  // count rises only if keepAlive() delivers it.
  screen.update();
  while (t.elapsed() < LongWork::kShowAfterMs / 2) work.keepAlive();
  EXPECT_GT(screen.paints, paintsBefore);
  // Half the delay has passed at this point, so no window has been made yet.
  EXPECT_EQ(work.window(), nullptr);

  // Counted against the 91 given to stage(): the label reads 12 / 91 and the bar stands at 12 of
  // 91.
  work.setDone(12);
  while (t.elapsed() < LongWork::kShowAfterMs + 100) work.keepAlive();
  QProgressDialog* d = work.window();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->isModal());
  EXPECT_EQ(d->accessibleName(), QStringLiteral("索引重建中"));
  const auto* label = d->findChild<QLabel*>(QStringLiteral("worktext"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->accessibleName(), QStringLiteral("索引重建中\n12 / 91 個資料表"));
  const auto* bar = d->findChild<QProgressBar*>(QStringLiteral("workbar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->accessibleName(), QStringLiteral("進度"));
  EXPECT_EQ(bar->value(), 12);
  EXPECT_EQ(bar->maximum(), 91);
  EXPECT_LE(d->frameGeometry().width(), 1024);
  EXPECT_LE(d->frameGeometry().height(), 768);
  EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(d->frameGeometry()));

  // 取消 stops the work; the window goes with it.
  EXPECT_FALSE(work.stopped());
  // The click is queued, so it happens inside the keepAlive() below; with d as its context it is
  // dropped if the window goes first.
  QTimer::singleShot(0, d, [d] {
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
      if (b->accessibleName() == QStringLiteral("取消")) b->click();
  });
  QThread::msleep(db::Progress::kPollMs);
  EXPECT_FALSE(work.keepAlive());
  EXPECT_TRUE(work.stopped());
  EXPECT_FALSE(work.advance());
  work.close();
  EXPECT_EQ(work.window(), nullptr);
}

TEST_F(LongWorkTest, CancelInterruptsTheStatementUnderWay) {
  openDatabase(sp::test::Backend::SQLite);
  ASSERT_TRUE(db_->exec(QStringLiteral("CREATE TEMPORARY TABLE w (n INTEGER)")));
  // Stands ready before the work begins; it presses 取消 when the window comes up and keeps the
  // count and the caption checked below.
  sp::test::CancelLongWork cancel;
  LongWork work(QStringLiteral("報表資料整理中"));
  QElapsedTimer t;
  t.start();
  {
    // The watch ends with this block, so the COUNT below runs outside it although the work is
    // already stopped.
    db::ProgressScope watch(*db_, &work);
    // The query would produce 500 million rows, so an early return with Cancelled shows that the
    // statement itself was interrupted.
    EXPECT_FALSE(
        db_->exec(QStringLiteral("INSERT INTO w WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                 "WHERE x < 500000000) SELECT x FROM c")));
    EXPECT_EQ(db_->lastFailure(), db::Failure::Cancelled);
  }
  EXPECT_LT(t.elapsed(), 20000);
  EXPECT_EQ(cancel.pressed, 1);
  EXPECT_EQ(cancel.shown, QStringLiteral("報表資料整理中"));
  EXPECT_TRUE(work.stopped());
  // SQLite undoes an interrupted INSERT, so none of the rows made before the cancel remain.
  EXPECT_EQ(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM w")).toInt(), 0);
}

}  // namespace
}  // namespace sp::frame::test
