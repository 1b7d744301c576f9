#pragma once
// The taste and package price pad's window outprem3 "包裝價目選擇視窗" (PackagePad's rules,
// pos/widgets/packagepad.h).
#include <QList>
#include <memory>

#include "pos/widgets/packagepad.h"
#include "pos/widgets/padwindow.h"

class QLineEdit;

namespace sp::forms {
class CommandButton;
}

namespace sp::pos {

class PackagePadWindow : public PadWindow {
  Q_OBJECT
 public:
  PackagePadWindow(PackagePad::Line line, forms::FormSet* caller);

  const PackagePad& pad() const { return *pad_; }
  PackagePad::Result result() const { return result_; }
  forms::CommandButton* packageKey(int n) const;  // 1-based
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
  PackagePad::Line line_;
  int dec_ = 0;
  std::unique_ptr<PackagePad> pad_;
  PackagePad::Result result_;
  QList<forms::CommandButton*> packageKeys_;
  QLineEdit* price_ = nullptr;
};

// Opens the pad modally over the caller for the line and waits; a cancel hands back the line's
// own values unconfirmed.
PackagePad::Result openPackagePad(forms::FormSet* caller, const PackagePad::Line& line);

}  // namespace sp::pos
