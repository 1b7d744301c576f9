/*
 * Puts PackagePad's rules behind touch keys. build() lays out blank package keys, created() loads
 * the goods' packages and captions them, and from then on each touch goes to the pad object first
 * and show_() redraws the boxes from it. The boxes are thus never a source of data.
 * openPackagePad() runs the window and reads the result once it has ended.
 */
#include "pos/widgets/packagepadwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "forms/framework/controls/buttons.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

PackagePadWindow::PackagePadWindow(PackagePad::Line line, forms::FormSet* caller)
    : PadWindow(QString::fromUtf8(kPadCaption), caller), line_(std::move(line)) {}

forms::CommandButton* PackagePadWindow::packageKey(int n) const {
  return n >= 1 && n <= packageKeys_.size() ? packageKeys_[n - 1] : nullptr;
}

void PackagePadWindow::build() {
  PadWindow::build();
  for (int n = 1; n <= kPackageKeys; ++n) {
    auto* b = new forms::CommandButton(QString(), this);
    b->setObjectName(QStringLiteral("Gpbtn%1").arg(n));
    b->setAccessibleName(b->objectName());
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(96, 44);
    // Two rows of five: package 7 lands in row 1, column 1.
    extraArea()->addWidget(b, (n - 1) / 5, (n - 1) % 5);
    connect(b, &QPushButton::clicked, this, [this, n] {
      if (pad_->touchPackage(n)) show_();
    });
    packageKeys_ << b;
  }
  price_ = new QLineEdit(this);
  price_->setObjectName(QStringLiteral("Stextbox4"));
  price_->setAccessibleName(QStringLiteral("價格"));
  price_->setReadOnly(true);
  price_->setFocusPolicy(Qt::NoFocus);
  price_->setAlignment(Qt::AlignRight);
  extraArea()->addWidget(price_, 0, 5, 2, 1);
}

void PackagePadWindow::created() {
  setCondFlag(forms::EditState::Edit);
  // One number of decimals serves the key captions, the rounding of package prices and the price
  // box, so it is read before all three.
  dec_ = Decimals::fromSettings().price;
  prepareFlavourKeys(dec_);
  pad_ = std::make_unique<PackagePad>(hookOptions(), readPackages(database(), line_.goodno, dec_), line_, dec_);
  for (int n = 1; n <= kPackageKeys; ++n) {
    const PackageSlot& s = pad_->packages()[n - 1];
    forms::CommandButton* b = packageKeys_[n - 1];
    b->setCaption(s.name);
    b->setAccessibleName(s.name.isEmpty() ? b->objectName() : s.name);
    b->setToolTip(s.priceText);
    b->setEnabled(!s.isEmpty());
  }
  currentBox()->setText(line_.rem);
  // The result starts as the untouched line, so it is valid and unconfirmed before any key is
  // pressed.
  result_ = pad_->cancel();
  show_();
}

void PackagePadWindow::show_() {
  flavourBox()->setText(pad_->remark());
  // Priced captions carry a line break, character 13, which a one-line box shows as a blank; the
  // note inside the pad keeps the break.
  noteBox()->setText(QString(pad_->priceNote()).replace(QChar(13), QLatin1Char(' ')));
  price_->setText(pad_->price().toString(dec_));
}

void PackagePadWindow::flavourTouched(int n) {
  pad_->touchFlavour(n);
  show_();
}

void PackagePadWindow::resetTouched() {
  pad_->reset();
  show_();
}

void PackagePadWindow::confirmTouched() {
  // Stored before the window is released, because openPackagePad() picks it up as soon as exec()
  // returns.
  result_ = pad_->confirm();
  release();
}

void PackagePadWindow::cancelTouched() {
  result_ = pad_->cancel();
  release();
}

PackagePad::Result openPackagePad(forms::FormSet* caller, const PackagePad::Line& line) {
  PackagePadWindow w(line, caller);
  // Prepared up front for the case that the window does not start: the caller then gets its own
  // line back, unconfirmed.
  PackagePad::Result r;
  r.rem = line.rem;
  r.rem2 = line.rem2;
  r.goodno = line.goodno;
  r.price = line.price;
  if (!w.start()) return r;
  if (caller) w.setUserRight(caller->userRight());
  w.exec();
  return w.result();
}

}  // namespace sp::pos
