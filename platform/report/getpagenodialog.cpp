/*
 * Builds the modal window that asks for a first and last page, and supplies the rule that puts a
 * reversed pair in order. The window does not apply that rule itself: values read from its two
 * boxes go through correctPageRange separately.
 */
#include "platform/report/getpagenodialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/report/named.h"

namespace sp::report {

// With first 8 and last 3 the result is 3 to 8, and the message gives both numbers padded to five
// characters. An ordered or equal pair comes back unchanged with an empty message.
PageNoChoice correctPageRange(int first, int last) {
  PageNoChoice c{first, last, QString()};
  if (last < first) {
    c.message = QStringLiteral("頁數起迄輸入錯誤,電腦自動調整為從") + QString::number(last).rightJustified(5) +
                QStringLiteral(" 至 ") + QString::number(first).rightJustified(5);
    std::swap(c.first, c.last);
  }
  return c;
}

GetPageNoDialog::GetPageNoDialog(int total, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("列印頁數選擇視窗"));
  setAccessibleName(windowTitle());
  setModal(true);
  auto* v = new QVBoxLayout(this);
  QString totalText = QStringLiteral("總頁數:") + QString::number(total);
  v->addWidget(named(new QLabel(totalText), totalText));
  auto* h = new QHBoxLayout;
  h->addWidget(named(new QLabel(QStringLiteral("列印頁數:從")), QStringLiteral("列印頁數:從")));
  first_ = named(new QSpinBox, QStringLiteral("列印頁數:從"));
  // The range is set before the value because a spin box starts with a maximum of 99 and would cut
  // a larger total.
  first_->setRange(0, 9999);
  first_->setValue(1);
  h->addWidget(first_);
  h->addWidget(named(new QLabel(QStringLiteral(" 至")), QStringLiteral(" 至")));
  last_ = named(new QSpinBox, QStringLiteral(" 至"));
  last_->setRange(0, 9999);
  last_->setValue(total);
  h->addWidget(last_);
  v->addLayout(h);
  auto* ok = named(new QPushButton(QStringLiteral("確定")), QStringLiteral("確定"));
  ok->setDefault(true);
  v->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace sp::report
