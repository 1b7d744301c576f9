#pragma once
#include "masters/goods/goodssatellites.h"

namespace sp::masters {

// looksqty and looksqprice: a list the goods form prepared; every button closes.
class GoodsListWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { Stock, Quotations };
  GoodsListWindow(Kind kind, forms::FormSet* caller, const QString& alias);
  forms::PickGrid* list() const { return grid_; }

 protected:
  void build() override;

 private:
  Kind kind_;
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

}  // namespace sp::masters
