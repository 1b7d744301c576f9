#pragma once
// Pressing 取消 on the window of long work (frame::LongWork) as a user would, found by its
// accessible name, once it is up.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "frame/messages/longwork.h"
#include "support/stoppingwork.h"

namespace sp::test {

// While it lives, the window of long work comes up at once and 取消 is clicked on it as soon as it
// is shown (from within the work, which keeps the event loop turning). `pressed` counts the clicks.
class CancelLongWork : public QObject {
 public:
  CancelLongWork() : before_(frame::LongWork::showAfter()) {
    frame::LongWork::setShowAfter(0);
    qApp->installEventFilter(this);
  }
  ~CancelLongWork() override {
    qApp->removeEventFilter(this);
    frame::LongWork::setShowAfter(before_);
  }
  CancelLongWork(const CancelLongWork&) = delete;
  CancelLongWork& operator=(const CancelLongWork&) = delete;

  int pressed = 0;
  QString shown;  // the caption of the window it pressed 取消 on

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* d = qobject_cast<QProgressDialog*>(o);
    if (d && e->type() == QEvent::Show) {
      // Pressed once the window has come up, at the work's next turn of the event loop.
      QTimer::singleShot(0, this, [this, w = QPointer<QProgressDialog>(d)] {
        if (!w || !w->isVisible()) return;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
          if (b->accessibleName() == QStringLiteral("取消") && b->isVisible()) {
            shown = w->accessibleName();
            ++pressed;
            QTest::mouseClick(b, Qt::LeftButton);
            return;
          }
      });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  int before_;
};

}  // namespace sp::test
