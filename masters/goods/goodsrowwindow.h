#pragma once
#include "masters/goods/goodssatellites.h"

namespace sp::masters {

// The windows bound to the caller's goods row: goodsn, goodsusr, moreprice, goodspg.
class GoodsRowWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { More, CustomFields, DealerPrices, Picture };
  GoodsRowWindow(Kind kind, forms::FormSet* caller);
  void close();           // what was typed goes into the row
  void openDetailSpec();  // goodsn: 詳細規格 for desc11
  void openCalendar();    // goodsn: the calendar on datadate

 protected:
  void build() override;
  void created() override;

 private:
  forms::Section moreRows();
  forms::Section customFieldRows();
  forms::Section dealerPriceRows();
  void addMoreButtons();
  void addPicture();
  void showPicture();
  Kind kind_;
  forms::FormSet* caller_;
  forms::LabeledText* date_ = nullptr;
  forms::ImageField* photo_ = nullptr;
};

}  // namespace sp::masters
