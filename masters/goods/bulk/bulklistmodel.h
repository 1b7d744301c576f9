#pragma once
#include "masters/goods/bulk/ogoodadd.h"

namespace sp::masters {

// The list: "選擇" a check box, "本次數量" typed, every other cell read-only.
class BulkListModel : public forms::CursorModel {
  Q_OBJECT
 public:
  using forms::CursorModel::CursorModel;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  static constexpr int kTick = 0, kQuantity = 4;
};

}  // namespace sp::masters
