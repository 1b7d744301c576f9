/*
 * Builds the window of one customer code range and runs a rebuild over it. build makes the range
 * picker and the two keys, created fills the range once the picker exists, and confirm calls the
 * recompute that a derived window supplies. That recompute can read its limits through from and
 * to, and its result stays in last_ until the next confirm.
 */
#include "receivables/pointsrangewindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <tuple>

#include "forms/framework/buttons.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/msgbox.h"
#include "platform/text/big5.h"
#include "receivables/pointsrules.h"

namespace sp::receivables {

using namespace sp::forms;

// Stores a handler in the box that uses both pointers later, so the form has to live as long as
// the box can be clicked. The box text changes only when the search gives a non-blank code; a
// cancelled or blank answer leaves the typing as it was.
void customerSearchOnRightClick(KeyBox* box, FormSet* form) {
  box->onRightClick = [box, form](const QPoint&) {
    if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
    const auto answer = openPicker(QStringLiteral("ctmsfmt"), {form, box->text(), 5, 20, {}});
    if (!answer || isNoShow(*answer)) return;
    const QString code = answer->toString();
    if (!code.trimmed().isEmpty()) box->setText(code);
  };
  box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"));
}

PointsRangeWindow::PointsRangeWindow(const QString& name, const QString& caption, QWidget* parent)
    : FormSet(name, caption, parent, Data::Private) {}

void PointsRangeWindow::build() {
  const int cw = fontMetrics().averageCharWidth();
  range_ = new CodeRangePicker(this);
  range_->setObjectName(QStringLiteral("pchoice_w1"));
  range_->setCaption(QStringLiteral("客戶代號 從"));
  range_->label2()->setCaption(QStringLiteral("至"));
  range_->setLookup(KeyLookup::customer());
  range_->beginDispValue = 1;
  range_->endDispValue = 2;
  range_->endBox()->setAccessibleName(QStringLiteral("至"));
  for (KeyBox* b : {static_cast<KeyBox*>(range_->beginBox()), static_cast<KeyBox*>(range_->endBox())}) {
    customerSearchOnRightClick(b, this);
    b->setMinimumWidth(cw * 12);
  }
  addField(range_);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = addConfirmQuit(this, bottomRow(), "cmdok", "cmdquit");
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { release(); });
}

void PointsRangeWindow::created() { range_->fill(); }

QString PointsRangeWindow::from() const { return text::big5Left(range_->beginValue(), 10); }
QString PointsRangeWindow::to() const { return text::big5Left(range_->endValue(), 10); }

// Runs the rebuild in the calling thread, so the window does not react until it ends. The wait
// cursor is taken off before the message box opens, or the user would answer it under an
// hourglass.
void PointsRangeWindow::confirm() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The header only declares RecomputeResult; the shared pointer is made here, where the type is
  // complete.
  last_ = std::make_shared<RecomputeResult>(recompute());
  QApplication::restoreOverrideCursor();
  // The technical error goes to the log, while the user reads message() whether the rebuild worked
  // or not.
  if (!last_->ok && !last_->error.isEmpty()) qWarning("%s: %s", qPrintable(objectName()), qPrintable(last_->error));
  frame::msgbox(last_->message());
}

}  // namespace sp::receivables
