#pragma once
// The flavour pad's window outprem (FlavourPad's rules, pos/widgets/flavourpad.h).
#include <QString>
#include <memory>

#include "pos/widgets/flavourpad.h"
#include "pos/widgets/padwindow.h"

class QLineEdit;

namespace sp::pos {

class FlavourPadWindow : public PadWindow {
  Q_OBJECT
 public:
  FlavourPadWindow(const Decimal& unitPrice, const QString& currentRem, forms::FormSet* caller);

  const FlavourPad& pad() const { return *pad_; }
  FlavourPad::Result result() const { return result_; }
  QLineEdit* surchargeBox() const { return surcharge_; }
  QLineEdit* priceBox() const { return price_; }

 protected:
  void build() override;
  void created() override;
  void flavourTouched(int n) override;
  void resetTouched() override;
  void confirmTouched() override;
  void cancelTouched() override;

 private:
  void show_();
  Decimal unitPrice_;
  QString currentRem_;
  int dec_ = 0;
  std::unique_ptr<FlavourPad> pad_;
  FlavourPad::Result result_;
  QLineEdit *surcharge_ = nullptr, *price_ = nullptr;
};

// Opens the flavour pad modally over the caller with the line's price and flavour text and
// waits; the adjust key follows the caller's rights.
FlavourPad::Result openFlavourPad(forms::FormSet* caller, const Decimal& unitPrice, const QString& currentRem);

}  // namespace sp::pos
