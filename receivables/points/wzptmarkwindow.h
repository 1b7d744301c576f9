#pragma once
// wzptmark "點數精靈參數設定處理": how a bill's points are obtained (typed, or computed by the
// points formula file prg/set_point), and the editing of that file. Modeless, in the default
// data workspace.
#include <QString>
#include <functional>
#include <optional>

#include "forms/framework/screens/formset.h"

namespace sp::forms {
class CommandButton;
class OptionGroup;
}  // namespace sp::forms

namespace sp::receivables {

class WzptmarkWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "wzptmark";
  explicit WzptmarkWindow(QWidget* parent = nullptr);

  forms::OptionGroup* mode() const { return mode_; }
  forms::CommandButton* formulaButton() const { return formula_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }

  // The text editor the formula button opens: the text edited, nullopt when left unstored.
  // `line` (1-based, 0 none) is where the cursor starts. The program's text window by default.
  using Editor = std::function<std::optional<QString>(const QString& title, const QString& text, int line)>;
  void setEditor(Editor e) { editor_ = std::move(e); }

  // 計算公式設定: edits the formula file until it compiles (then stores it) or the editor is
  // left; a missing file is offered to be made.
  void editFormula();
  // Confirm: logs, writes the mode, saves the settings file, logs, says so and closes.
  void store();

 protected:
  void build() override;

 private:
  forms::OptionGroup* mode_ = nullptr;
  forms::CommandButton *formula_ = nullptr, *ok_ = nullptr, *quit_ = nullptr;
  Editor editor_;
};

void registerWzptmark();

}  // namespace sp::receivables
