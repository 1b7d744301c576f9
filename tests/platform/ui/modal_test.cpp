// Modal runs as a closing window sees them: a dialog whose loop still waits under a window
// opened over it counts as running, hidden or not, until the loop has returned; a dialog run
// from the heap is freed after its loop, also when its parent window freed it first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/ui/modal.h"

namespace sp::ui {
namespace {

// A window with a dialog that opens a second one over itself and, from inside that one's loop,
// is closed: the first dialog is hidden while its loop still waits under the second.
struct TwoLevels {
  QWidget window;
  QList<QDialog*> underInner;  // openChildWindows(window) seen from inside the inner loop
  bool innerFirst = false;
  bool outerRunsUnderInner = false;
  bool outerRunsAfter = true;

  void run(bool marked) {
    auto* outer = new QDialog(&window);
    QTimer::singleShot(0, outer, [this, outer, marked] {
      QDialog inner(outer);
      QTimer::singleShot(0, &inner, [this, outer, &inner] {
        outer->accept();  // hides it; its loop ends only once this one has
        underInner = openChildWindows(&window);
        innerFirst = underInner == QList<QDialog*>{&inner, outer};
        outerRunsUnderInner = inModalLoop(outer);
        inner.accept();
      });
      marked ? runModal(inner) : inner.exec();
    });
    marked ? runModal(*outer) : outer->exec();
    outerRunsAfter = inModalLoop(outer);
    delete outer;
  }
};

TEST(ModalRuns, ALoopWaitingUnderAnotherCountsUntilItReturns) {
  watchModalRuns();
  for (bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked runs" : "plain exec()");
    TwoLevels t;
    t.run(marked);
    EXPECT_TRUE(t.outerRunsUnderInner);
    EXPECT_EQ(t.underInner.size(), 2);
    EXPECT_TRUE(t.innerFirst) << "the inner dialog first, then the hidden outer one";
    EXPECT_FALSE(t.outerRunsAfter);
    EXPECT_TRUE(openChildWindows(&t.window).isEmpty());
  }
}

TEST(ModalRuns, AnOwnedDialogGoesAfterItsLoopOrWithItsParent) {
  auto parent = std::make_unique<QWidget>();
  QPointer<QDialog> d = new QDialog(parent.get());
  QTimer::singleShot(0, d, [&] { d->accept(); });
  bool read = false;
  EXPECT_EQ(runOwned(d.data(), [&](QDialog& shown) { read = shown.result() == QDialog::Accepted; }), QDialog::Accepted);
  EXPECT_TRUE(read);
  EXPECT_TRUE(d.isNull());

  d = new QDialog(parent.get());
  QTimer::singleShot(0, [&] { parent.reset(); });  // the window goes while the dialog runs
  EXPECT_EQ(runOwned(d.data()), QDialog::Rejected);
  EXPECT_TRUE(d.isNull());
}

}  // namespace
}  // namespace sp::ui
