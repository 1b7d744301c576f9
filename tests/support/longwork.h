#pragma once
// Pressing 取消 on the window of long work (frame::LongWork) as a user would, once it is up.
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <memory>

#include "frame/longwork.h"

namespace sp::test {

// While it lives, the window of long work comes up at once and 取消 is clicked on it as soon as
// it is up (from within the work, which keeps the event loop turning). `pressed` counts the clicks.
class CancelLongWork {
 public:
  CancelLongWork() : before_(frame::LongWork::showAfter()), timer_(std::make_unique<QTimer>()) {
    frame::LongWork::setShowAfter(0);
    timer_->setInterval(1);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QProgressDialog*>(w);
        if (!d || !d->isVisible()) continue;
        shown = d->accessibleName();
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
          if (b->accessibleName() == QStringLiteral("取消") && b->isVisible()) {
            ++pressed;
            QTest::mouseClick(b, Qt::LeftButton);
            return;
          }
      }
    });
    timer_->start();
  }
  ~CancelLongWork() { frame::LongWork::setShowAfter(before_); }
  CancelLongWork(const CancelLongWork&) = delete;
  CancelLongWork& operator=(const CancelLongWork&) = delete;

  int pressed = 0;
  QString shown;  // the caption of the window it pressed 取消 on

 private:
  int before_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace sp::test
