#pragma once
// pgoods: the goods list print. Its controls give the selection of goodslist.h; each output
// button of the print panel selects the goods again and prints them in the chosen layout.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "masters/goods/goodslist.h"

namespace sp::masters {

class PGoodsScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pgoods";
  explicit PGoodsScreen(QWidget* parent = nullptr);

  forms::CodeRangePicker* codes() const { return codes_; }
  forms::ComboBox* kind() const { return kind_; }
  forms::TextBox* stocks() const { return stocks_; }
  forms::RangePicker* dates() const { return dates_; }
  forms::TextBox* priceFrom() const { return priceFrom_; }
  forms::TextBox* priceTo() const { return priceTo_; }
  forms::KeyField* supplier() const { return sup_; }
  forms::TextBox* supplierName() const { return supName_; }
  forms::LabeledText* spec() const { return spec_; }
  forms::LabeledText* model() const { return model_; }
  forms::LabeledText* size1() const { return size1_; }
  forms::LabeledText* goodname() const { return goodname_; }
  forms::LabeledText* desc2() const { return desc2_; }
  forms::OptionGroup* stopped() const { return stopped_; }
  forms::OptionGroup* combo() const { return combo_; }
  forms::OptionGroup* layout() const { return layout_; }
  forms::PrintPanel* panel() const { return panel_; }

  // The selection the controls give now.
  GoodsListCriteria criteria() const;
  const GoodsListLayout& chosenLayout() const;
  // One output: select, print with the chosen layout, drop the work table. False when nothing
  // was printed ("W無此資料", or the report's own message).
  bool output(const forms::PrintRun& run);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void makeRanges();
  QWidget* makeChoices();
  forms::Section choiceFields(QWidget* side);
  void showSupplierName();
  void searchSupplier();

  forms::CodeRangePicker* codes_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::TextBox* stocks_ = nullptr;
  forms::RangePicker* dates_ = nullptr;
  forms::TextBox *priceFrom_ = nullptr, *priceTo_ = nullptr;
  forms::KeyField* sup_ = nullptr;
  forms::TextBox* supName_ = nullptr;
  forms::LabeledText *spec_ = nullptr, *model_ = nullptr, *size1_ = nullptr, *goodname_ = nullptr, *desc2_ = nullptr;
  forms::OptionGroup *stopped_ = nullptr, *combo_ = nullptr, *layout_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
};

// Registers pgoods (modal).
void registerPGoods();

}  // namespace sp::masters
