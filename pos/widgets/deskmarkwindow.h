#pragma once
// wzdeskmark "桌況精靈參數設定處理": whether suspended desks show on the desk board
// (showclsdesk). The change is saved to the settings file at once; the board reads it when it
// is next built.
#include "forms/framework/screens/formset.h"

namespace sp::forms {
class OptionGroup;
}

namespace sp::pos {

class DeskMarkWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "wzdeskmark";
  explicit DeskMarkWindow(QWidget* parent = nullptr);
  forms::OptionGroup* option() const { return option_; }
  // OK: stores the choice and closes; the window stays open when the file could not be saved.
  void store();

 protected:
  void build() override;

 private:
  forms::OptionGroup* option_ = nullptr;
};

// Registers the screen wzdeskmark.
void registerDeskMark();

}  // namespace sp::pos
