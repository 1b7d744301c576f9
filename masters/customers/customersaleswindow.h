#pragma once
#include "masters/customers/ctmsatellites.h"

namespace sp::masters {

// lookctmprice: "客戶銷貨記錄查詢視窗", the list the master prepared; every button closes.
class CustomerSalesWindow : public forms::FormSet {
  Q_OBJECT
 public:
  CustomerSalesWindow(forms::FormSet* caller, const QString& alias);
  forms::PickGrid* list() const { return grid_; }

 protected:
  void build() override;

 private:
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

}  // namespace sp::masters
