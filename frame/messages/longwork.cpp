/*
 * Shows an application-modal progress window once work outlasts a delay, with a button that calls
 * stop(). Outside construction, poll() compares the time since started_ with showAfter(), opens
 * the window when due, then runs pending events. changed() refreshes an open window through
 * fill(). close() deletes it and restarts the clock, so the delay counts afresh.
 */
#include "frame/messages/longwork.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <climits>

#include "frame/messages/msgbox.h"
#include "platform/ui/placement.h"

namespace sp::frame {

namespace {
int& showAfterRef() {
  static int ms = LongWork::kShowAfterMs;
  return ms;
}
constexpr int kWidth = 420;
}  // namespace

int LongWork::showAfter() { return showAfterRef(); }
void LongWork::setShowAfter(int ms) { showAfterRef() = ms; }

LongWork::LongWork(const QString& text, QWidget* over) : over_(over) {
  started_.start();
  quiet_ = true;
  stage(text);
  quiet_ = false;
}

LongWork::~LongWork() {
  close();
  if (stopped()) msgbox(QString::fromUtf8(kWorkStopped));
}

void LongWork::close() {
  // Deleting the dialog also deletes label_ and bar_, its children, and clears the QPointer;
  // callers of fill() rely on dialog_ being set before those raw pointers are used.
  if (dialog_) {
    dialog_->hide();
    delete dialog_.data();
  }
  started_.start();
}

void LongWork::open() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QWidget* over = over_ ? over_->window() : QApplication::activeWindow();
  auto* d = new QProgressDialog(over);
  d->setWindowTitle(QString::fromUtf8(kTitle));
  d->setWindowModality(Qt::ApplicationModal);
  // Reaching the maximum would otherwise reset and hide the dialog, even if work goes on.
  d->setAutoClose(false);
  d->setAutoReset(false);
  d->setMinimumDuration(0);
  label_ = new QLabel(d);
  label_->setWordWrap(true);
  label_->setObjectName(QStringLiteral("worktext"));
  d->setLabel(label_);
  bar_ = new QProgressBar(d);
  bar_->setObjectName(QStringLiteral("workbar"));
  bar_->setAccessibleName(QStringLiteral("進度"));
  d->setBar(bar_);
  auto* cancel = new QPushButton(QStringLiteral("取消"), d);
  cancel->setObjectName(QStringLiteral("workcancel"));
  cancel->setAccessibleName(QStringLiteral("取消"));
  d->setCancelButton(cancel);
  QObject::connect(d, &QProgressDialog::canceled, d, [this] { stop(); });
  dialog_ = d;
  fill();
  d->setFixedWidth(kWidth);
  d->adjustSize();
  d->show();
  ui::centreOn(d, over);
}

void LongWork::fill() {
  const QString far = howFar();
  const QString shown = far.isEmpty() ? text() : text() + QLatin1Char('\n') + far;
  label_->setText(shown);
  label_->setAccessibleName(shown);
  dialog_->setAccessibleName(text());
  // A count not known shows the bar moving to and fro.
  const qint64 units = std::max<qint64>(total(), 0);
  // QProgressBar takes int, so larger totals are scaled down: 5,000,000,000 units give 2 + 1 = 3
  // and a range of 0 to 1,666,666,666. Done is capped at the total first.
  const qint64 scale = units > INT_MAX ? units / INT_MAX + 1 : 1;
  bar_->setRange(0, int(units / scale));
  bar_->setValue(int(std::min(done(), units) / scale));
}

void LongWork::changed() {
  if (dialog_) fill();
}

void LongWork::poll() {
  if (quiet_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!dialog_ && started_.elapsed() >= showAfter()) open();
  // Before the window holds the program modal, the user's keys and clicks wait in the queue.
  QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace sp::frame
