#pragma once
// outpstype, "用餐方式選擇視窗": how the guest eats (內用, 外帶, 外送, 其它). It shows the
// bill's current mode and answers the option chosen, or the current mode unchanged when the
// cashier confirms without a choice or cancels.
#include <QString>
#include <QVariant>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"

class QLineEdit;

namespace sp::forms {
class CommandButton;
class OptionGroup;
}  // namespace sp::forms

namespace sp::pos {

class DineModeWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "outpstype";
  DineModeWindow(forms::FormSet* caller, const QString& current);

  // The answer for an option 1 .. 4 chosen (0: none).
  static QString answer(const QString& current, int option);

  QLineEdit* currentBox() const { return current_; }
  forms::OptionGroup* options() const { return options_; }
  QString result() const { return result_; }

  // Opens the window modally with the current mode (request.value) and answers the mode.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;
  void created() override;

 private:
  forms::FormSet* caller_;
  QString currentMode_, result_;
  QLineEdit* current_ = nullptr;
  forms::OptionGroup* options_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *cancel_ = nullptr;
};

}  // namespace sp::pos
