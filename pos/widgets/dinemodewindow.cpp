/*
 * Asks for the dining mode in a small modal window and answers it as text. The caller's mode goes
 * into a read-only box, the two buttons set result_ from that box and the option group, and run()
 * returns result_ after exec(). The widgets made in build() must exist before created() fills
 * them.
 */
#include "pos/widgets/dinemodewindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "pos/rules/customerpanel.h"

namespace sp::pos {

// result_ starts as the current mode, so closing without either button changes nothing.
DineModeWindow::DineModeWindow(forms::FormSet* caller, const QString& current)
    : FormSet(QString::fromLatin1(kName), QStringLiteral("用餐方式選擇視窗"), caller),
      caller_(caller),
      currentMode_(current),
      result_(current) {
  setModal(true);
  // Neither minimised nor maximised; it ends through its own keys.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

// Options outside 1 to 4 keep the current text: with 外帶 current, option 0 answers 外帶, while option
// 1 answers diningText(1).
QString DineModeWindow::answer(const QString& current, int option) {
  return option >= 1 && option <= 4 ? diningText(option) : current;
}

void DineModeWindow::build() {
  current_ = new QLineEdit(this);
  current_->setObjectName(QStringLiteral("Text1"));
  current_->setAccessibleName(QStringLiteral("目前方式"));
  current_->setReadOnly(true);
  current_->setFocusPolicy(Qt::NoFocus);
  current_->setFixedWidth(forms::FormBuilder::boxWidth(fontMetrics(), 12));
  forms::FormLayout layout;
  layout.sections = {{QString(),
                      {{forms::Field::control(current_, QStringLiteral("目前方式"))},
                       {forms::Field::optionGroup(QStringLiteral("Optiongroup1"), QStringLiteral("用餐方式"), QString(),
                                                  {diningText(1), diningText(2), diningText(3), diningText(4)})
                            .into(&options_)}}}};
  forms::FormBuilder(this).build(layout);
  // Option buttons are numbered from 1, in step with diningText().
  for (int n = 1; n <= 4; ++n) options_->button(n)->setMinimumHeight(40);

  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  cancel_ = new forms::CommandButton(QStringLiteral("取消"), this);
  cancel_->setObjectName(QStringLiteral("Command2"));
  bottomRow()->addStretch(1);
  for (forms::CommandButton* b : {ok_, cancel_}) {
    b->setAccessibleName(b->caption());
    b->setMinimumHeight(40);
    bottomRow()->addWidget(b);
  }
  bottomRow()->addStretch(1);
  connect(ok_, &QPushButton::clicked, this, [this] {
    result_ = answer(current_->text(), options_->value());
    release();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    result_ = current_->text();
    release();
  });

  // Its own size (the form fits itself when shown), in the middle of the main window.
  setMinimumWidth(360);
  // The window has not been shown yet, so the size hint stands in for its size. A hint of 400 x
  // 300 puts the corner 200 left of and 150 above the centre of the area, which is the primary
  // screen when there is no visible main window.
  const QSize size = sizeHint();
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void DineModeWindow::created() {
  // Always open for input, whatever the caller's state; no option chosen at opening.
  setCondFlag(forms::EditState::Edit);
  current_->setText(currentMode_);
  // 0 selects no option, which is what makes answer() fall back to the current mode.
  options_->setValue(0);
}

QVariant DineModeWindow::run(const forms::PickRequest& request) {
  const QString current = request.value.toString();
  DineModeWindow w(request.caller, current);
  // When the form does not start, the caller gets its own value back.
  if (!w.start()) return current;
  w.exec();
  return w.result();
}

}  // namespace sp::pos
