#pragma once
// gpprice "貨品包裝價目基本資料": the package price list of one goods item, opened modally from
// the goods screen with the item's code. Shows and edits slots 1 to 10 of the row; slots 11 to
// 20 keep what they hold.
#include <array>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

namespace sp::masters {

inline constexpr int kPackageSlotsShown = 10;

class GppriceScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  // goodno: the goods item's code (padded or not).
  static constexpr char kName[] = "gpprice";
  explicit GppriceScreen(const QString& goodno, QWidget* parent = nullptr);

  forms::TextBox* nameBox(int slot) const { return names_[slot - 1]; }
  forms::KeyBox* goodsBox(int slot) const { return goods_[slot - 1]; }
  forms::TextBox* priceBox(int slot) const { return prices_[slot - 1]; }
  forms::CommandButton* saveButton() const { return save_; }
  forms::CommandButton* giveUpButton() const { return giveUp_; }

  // The save of both save buttons; true when the row was stored.
  bool saveRow();

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::Section slotTable();
  void showGoodsName();
  QString goodno_;
  forms::TextBox* goodsName_ = nullptr;
  std::array<forms::TextBox*, kPackageSlotsShown> names_{};
  std::array<forms::KeyBox*, kPackageSlotsShown> goods_{};
  std::array<forms::TextBox*, kPackageSlotsShown> prices_{};
  forms::CommandButton *save_ = nullptr, *giveUp_ = nullptr;
};

// Opens gpprice through the screen registry for a goods code (what the goods screen's
// button "包裝價目" calls); returns when the window has closed.
void openPackagePrices(const QString& goodno);
// The code the next opening of the registered screen takes (openPackagePrices sets it).
void setPackagePricesGoods(const QString& goodno);
QString takePackagePricesGoods();

}  // namespace sp::masters
