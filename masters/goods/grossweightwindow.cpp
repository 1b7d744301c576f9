/*
 * Puts the gross weight calculation on screen as a modal window over the calling form. run creates
 * the window, starts and executes it, and reads the answer that a button handler stored before
 * releasing the window. The working values live in calc_: the formula box is copied into it just
 * before OK or try uses it, and the result box is refreshed from it.
 */
#include "masters/goods/grossweightwindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/messages/msgbox.h"

namespace sp::masters {

GrossWeightWindow::GrossWeightWindow(forms::FormSet* caller, const QString& passed)
    : FormSet(QStringLiteral("getgw"), QStringLiteral("單位毛重計算"), caller), caller_(caller), calc_(passed) {
  setModal(true);
}

void GrossWeightWindow::build() {
  forms::FormLayout form;
  form.sections = {forms::Section{
      {},
      {{forms::Field::text(QStringLiteral("Getkey1"), QStringLiteral("計算式:"), {}, kGwFormulaWidth)
            .maxLength(kGwFormulaWidth)
            .into(&formula_)
            .with(forms::Field::note(QStringLiteral("＝"), QStringLiteral("Label2")))
            .with(forms::Field::box(QStringLiteral("Text2"), QStringLiteral("單位毛重"), {}, 14).into(&result_))}}}};
  forms::FormBuilder(this).build(form);
  result_->setReadOnly(true);
  result_->setAlignment(Qt::AlignRight);

  bottomRow()->addStretch(1);
  ok_ = new forms::CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new forms::CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  try_ = new forms::CommandButton(QStringLiteral("試算"), this);
  try_->setObjectName(QStringLiteral("Command3"));
  for (forms::CommandButton* b : {ok_, quit_, try_}) bottomRow()->addWidget(b);
  bottomRow()->addStretch(1);
  // Takes the typed text without evaluating it: after trying 2*3 and then typing 2*4, the answer
  // holds 6 with the formula 2*4.
  connect(ok_, &QPushButton::clicked, this, [this] {
    calc_.setFormula(formula_->box()->text());
    answer_ = calc_.okAnswer();
    release();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    answer_ = GrossWeightCalc::quitAnswer();
    release();
  });
  connect(try_, &QPushButton::clicked, this, [this] { onTry(); });

  resize(sizeHint().width(), sizeHint().height());
  // Centres on the caller's window if there is a visible one, otherwise on the primary screen;
  // caller_ may be null.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void GrossWeightWindow::created() {
  // In adding and editing the formula, try and OK work; otherwise only quit.
  const bool editable = calc_.editable();
  setCondFlag(editable ? forms::EditState::Edit : forms::EditState::Browse);
  formula_->box()->setText(calc_.formula());
  ok_->setEnabled(editable);
  try_->setEnabled(editable);
  showResult();
}

void GrossWeightWindow::showResult() { result_->setText(calc_.resultText()); }

void GrossWeightWindow::onTry() {
  calc_.setFormula(formula_->box()->text());
  QString message;
  // A failure without a message means that the window is only browsing, so no box is shown.
  if (!calc_.tryFormula(&message) && !message.isEmpty()) frame::msgbox(message);
  showResult();
}

QString GrossWeightWindow::run(const forms::PickRequest& request) {
  GrossWeightWindow w(request.caller, request.value.toString());
  // A window that cannot start counts as quit, and so does one closed without a button, because
  // answer_ begins as the quit answer.
  if (!w.start()) return GrossWeightCalc::quitAnswer();
  w.exec();
  return w.answer();
}

}  // namespace sp::masters
