#pragma once
// getwzpoint "點數精靈處理視窗": the points of the bill being built (point and bonus customers,
// earned, cash and redeemed points, redeemer, note), edited in the bill's header row of the
// caller's workspace; nothing is written to a table here, the checkout save stores and posts them.
// Opened as a picker: the caller's form set (its workspace holds outp_v), the customer code as
// the value, extra = {TOTAL, total quantity} as Decimals. Answers nothing.
#include <QString>

#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"

namespace sp::forms {
class CommandButton;
class KeyField;
class TextBox;
class RemarkBox;
}  // namespace sp::forms

namespace sp::pos {

inline constexpr char kWzPointName[] = "getwzpoint";

class WzPointWindow : public forms::FormSet {
  Q_OBJECT
 public:
  WzPointWindow(forms::FormSet* caller, const QString& ctmno, const db::Decimal& total, const db::Decimal& qty);

  // 點數計算: the formula's results into 新增點數 and 現金點數. With pointmode "1" it runs on the
  // bill's amount before tax, as the save does, so the points shown are those stored.
  void compute();
  // The confirm key: the typed values stay in the bill's row; the window closes.
  void confirm();
  // The adjust picture: edits prg/set_point (right 7 with login on).
  void adjust();

  forms::CommandButton* computeButton() const { return compute_; }
  forms::CommandButton* confirmButton() const { return ok_; }
  forms::CommandButton* adjustButton() const { return adjust_; }

 protected:
  bool setup() override;
  void build() override;
  void buildButtons();
  void created() override;

 private:
  forms::FormSet* caller_;
  QString ctmno_;
  db::Decimal total_, qty_;
  bool computed_ = false;
  forms::CommandButton* compute_ = nullptr;
  forms::CommandButton* ok_ = nullptr;
  forms::CommandButton* adjust_ = nullptr;
};

// Edits the points formula file in the text window until it compiles (stored then, true) or
// the editor is left; the messages are the adjust picture's.
bool editPointsFormula(QWidget* parent, const QString& path);

// Registers the pickers getwzpoint and snoset (and snoset as a screen).
void registerPointsWindows();

}  // namespace sp::pos
