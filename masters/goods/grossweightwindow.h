#pragma once
// getgw, "單位毛重計算": the goods form's unit gross weight formula. In: 65 characters (formula,
// edit state, unit gross weight); out: one blank for quit, else "Y", the result and the formula.
#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/grossweight.h"
#include "masters/goods/grossweightcalc.h"

namespace sp::masters {

class GrossWeightWindow : public forms::FormSet {
  Q_OBJECT
 public:
  GrossWeightWindow(forms::FormSet* caller, const QString& passed);

  forms::LabeledText* formulaBox() const { return formula_; }
  forms::TextBox* resultBox() const { return result_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::CommandButton* tryButton() const { return try_; }
  QString answer() const { return answer_; }

  static QString run(const forms::PickRequest& request);

 protected:
  void build() override;
  void created() override;

 private:
  void onTry();
  void showResult();

  forms::FormSet* caller_;
  GrossWeightCalc calc_;
  QString answer_ = GrossWeightCalc::quitAnswer();
  forms::LabeledText* formula_ = nullptr;
  forms::TextBox* result_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr, *try_ = nullptr;
};

}  // namespace sp::masters
