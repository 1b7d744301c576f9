/*
 * Asks the user for one percentage figure and hands it back to the caller as an answer string.
 * rateDialogDef supplies the captions, start number and cancel answer for a kind; RateDialog
 * builds its number box and buttons from them. The picker registered for each kind runs the dialog
 * and returns its key value, which the two buttons set before they release the window.
 */
#include "sales/ratedialogs.h"

#include <QHBoxLayout>

#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "sales/calcdialogs.h"
#include "sales/calctexts.h"

namespace sp::sales {

using db::Decimal;

RateDialogDef rateDialogDef(RateKind kind) {
  switch (kind) {
    case RateKind::Discount:
      return {QStringLiteral("getdiscount"), QStringLiteral("請輸入折數"), QStringLiteral("折數"), Decimal(0),
              QStringLiteral("N")};
    case RateKind::PriceRate:
      return {QStringLiteral("getdiscrate"), QStringLiteral("請輸入折數"), QStringLiteral("折數"), Decimal(100),
              QStringLiteral(" ")};
    case RateKind::TaxRate: break;
  }
  return {QStringLiteral("getotax"), QStringLiteral("請輸入稅率"), QStringLiteral("稅率"), Decimal(5),
          QStringLiteral(" ")};
}

QString RateTexts::answer(const Decimal& rate) { return QStringLiteral("Y") + CalcTexts::slot(rate, 8, 2); }

RateDialog::RateDialog(forms::FormSet* caller, RateKind kind)
    : FormSet(rateDialogDef(kind).name, rateDialogDef(kind).caption, caller), def_(rateDialogDef(kind)) {
  // The cancel answer stands from the start, so a dialog that does not start, or ends without
  // either button, still returns it: "N" for Discount, a blank for the other kinds.
  setKeyValue(def_.cancelAnswer);
  setCondFlag(forms::EditState::Edit);
}

void RateDialog::build() {
  // The mask "99999.99".
  box_ = new NumberField(def_.label, 8, 2, this);
  box_->setObjectName(QStringLiteral("rate"));
  box_->setNumber(def_.start);
  box_->layout()->addWidget(new forms::Label(QStringLiteral("％"), box_));
  addField(box_);
  auto* okb = new forms::CommandButton(QStringLiteral("確定"), this);
  okb->setObjectName(QStringLiteral("okbtn"));
  auto* quit = new forms::CommandButton(QStringLiteral("取消"), this);
  quit->setObjectName(QStringLiteral("cancelbtn"));
  for (auto [b, icon] : {std::pair{okb, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    const QIcon ic = forms::jpgIcon(QLatin1String(icon));
    // The tooltip keeps the caption readable once an icon replaces the button's text; without an
    // icon the text stays.
    b->setToolTip(b->caption());
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
  }
  connect(okb, &QPushButton::clicked, this, [this] { ok(); });
  connect(quit, &QPushButton::clicked, this, [this] { cancel(); });
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(okb);
  bottomRow()->addWidget(quit);
}

void RateDialog::created() {
  box_->box()->setFocus();
  box_->box()->selectAll();
}

void RateDialog::ok() {
  setKeyValue(RateTexts::answer(box_->number()));
  release();
}

void RateDialog::cancel() {
  setKeyValue(def_.cancelAnswer);
  release();
}

void registerRateDialogs() {
  for (RateKind kind : {RateKind::Discount, RateKind::PriceRate, RateKind::TaxRate}) {
    // Captures the kind by value, because the picker runs after the loop variable is gone.
    forms::registerPicker(rateDialogDef(kind).name, [kind](const forms::PickRequest& r) {
      RateDialog w(r.caller, kind);
      if (w.start()) w.exec();
      return w.keyValue();
    });
  }
}

}  // namespace sp::sales
