/*
 * Provides the range entry and confirm sequence that the rebuild windows inherit. build() makes
 * the range picker and both buttons; confirm() calls the subclass's recompute(), which reads
 * from() and to(), then keeps the result and shows its message.
 */
#include "receivables/points/pointsrangewindow.h"

#include <QBoxLayout>

#include <QApplication>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"
#include "platform/text/big5.h"
#include "receivables/customerrange.h"
#include "receivables/points/pointsrules.h"

namespace sp::receivables {

using namespace sp::forms;

PointsRangeWindow::PointsRangeWindow(const QString& name, const QString& caption, QWidget* parent)
    : FormSet(name, caption, parent, Data::Private) {}

void PointsRangeWindow::build() {
  range_ = customerRange(this, QStringLiteral("pchoice_w1"));
  FormLayout form;
  form.sections = {Section{{}, {{rangeCell(range_)}}}};
  FormBuilder(this).build(form);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = addConfirmQuit(this, bottomRow(), "cmdok", "cmdquit");
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
}

void PointsRangeWindow::created() { range_->fill(); }

QString PointsRangeWindow::from() const { return text::big5Left(range_->beginValue(), 10); }
QString PointsRangeWindow::to() const { return text::big5Left(range_->endValue(), 10); }

void PointsRangeWindow::confirm() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Runs synchronously under the wait cursor. The header only forward-declares RecomputeResult,
  // which shared_ptr permits; the full type is needed here.
  last_ = std::make_shared<RecomputeResult>(recompute());
  // Restored before the message box, so the user does not answer it under a wait cursor.
  QApplication::restoreOverrideCursor();
  // Only failures carrying an error text are logged; the user gets message() in either case.
  if (!last_->ok && !last_->error.isEmpty()) qWarning("%s: %s", qPrintable(objectName()), qPrintable(last_->error));
  frame::msgbox(last_->message());
}

}  // namespace sp::receivables
