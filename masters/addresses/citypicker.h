#pragma once
#include "masters/addresses/addressscreens.h"

namespace sp::masters {

// seekcity1 "縣市資料瀏覽": the nodes of the caller's current list (addr_sv); answers the
// 24-character name, code and postal number, or "NOSHOW".
class CityPicker : public forms::FormSet {
  Q_OBJECT
 public:
  explicit CityPicker(forms::FormSet* caller);
  forms::PickGrid* pickGrid() const { return grid_; }
  QString answer() const { return keyValue().toString(); }

 protected:
  void build() override;

 private:
  forms::FormSet* caller_;
  forms::PickGrid* grid_ = nullptr;
};

}  // namespace sp::masters
