/*
 * Puts a FlavourPad behind the touch window. Key touches change the pad and show_() then copies
 * its state into the boxes, so the pad and not the boxes holds the data. Confirm or cancel stores
 * result_ and releases the form, after which openFlavourPad() returns it.
 */
#include "pos/widgets/flavourpadwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "masters/adjustwindow.h"
#include "platform/text/big5.h"
#include "pos/parts/fixtures.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

FlavourPadWindow::FlavourPadWindow(const Decimal& unitPrice, const QString& currentRem, forms::FormSet* caller)
    : PadWindow(QString::fromUtf8(kPadCaption), caller), unitPrice_(unitPrice), currentRem_(currentRem) {}

void FlavourPadWindow::build() {
  PadWindow::build();
  // Makes a caption at col with its read-only box at col + 1, hence the calls with 0 and 2.
  auto label = [this](const QString& caption, int col) {
    auto* l = new QLabel(caption, this);
    l->setAccessibleName(caption);
    extraArea()->addWidget(l, 0, col, Qt::AlignRight);
    auto* e = new QLineEdit(this);
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    extraArea()->addWidget(e, 0, col + 1);
    return e;
  };
  surcharge_ = label(QStringLiteral("附加價格"), 0);
  surcharge_->setObjectName(QStringLiteral("Stextbox4"));
  price_ = label(QStringLiteral("單品價格"), 2);
  price_->setObjectName(QStringLiteral("Stextbox5"));
}

// pad_ is null until this point, so show_() and the touch handlers depend on it having run. One
// dec_ serves the keys, the pad and the price boxes, which keeps their decimals alike.
void FlavourPadWindow::created() {
  setCondFlag(forms::EditState::Edit);
  dec_ = Decimals::fromSettings().price;
  prepareFlavourKeys(dec_);
  pad_ = std::make_unique<FlavourPad>(hookOptions(), unitPrice_, currentRem_, dec_);
  currentBox()->setText(currentRem_);
  show_();
}

void FlavourPadWindow::show_() {
  flavourBox()->setText(pad_->flavour());
  // The note separates name and price with a carriage return, shown as a space in the one-line
  // box. The replacement works on a copy, so the pad's note keeps its own form.
  noteBox()->setText(QString(pad_->priceNote()).replace(QChar(13), QLatin1Char(' ')));
  surcharge_->setText(pad_->surcharge().toString(dec_));
  price_->setText(pad_->unitPrice().toString(dec_));
}

void FlavourPadWindow::flavourTouched(int n) {
  pad_->touch(n);
  show_();
}

void FlavourPadWindow::resetTouched() {
  pad_->reset();
  show_();
}

void FlavourPadWindow::confirmTouched() {
  result_ = pad_->confirm();
  release();
}

void FlavourPadWindow::cancelTouched() {
  // A default result has confirmed false, which tells the caller to disregard its empty texts and
  // zero price.
  result_ = FlavourPad::Result{};
  release();
}

FlavourPad::Result openFlavourPad(forms::FormSet* caller, const Decimal& unitPrice, const QString& currentRem) {
  FlavourPadWindow w(unitPrice, currentRem, caller);
  // A form that does not start answers like a cancel. Without a caller the window's rights are
  // left as they are.
  if (!w.start()) return {};
  if (caller) w.setUserRight(caller->userRight());
  w.exec();
  return w.result();
}

}  // namespace sp::pos
