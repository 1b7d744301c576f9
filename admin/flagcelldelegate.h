#pragma once
// The flag cells of the optional rights grid.
#include "forms/framework/controls/checkcelldelegate.h"

namespace sp::admin {

// A logical cell as a check box that looks disabled while the grid does not let it be
// edited; a tick hands the new value to `toggled`.
class FlagCellDelegate : public forms::CheckCellDelegate {
  Q_OBJECT
 public:
  FlagCellDelegate(QAbstractItemView* view, Toggled toggled);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Y, 1, T or .T. in any case, blanks aside.
  static bool flagOn(const QModelIndex& index);
};

}  // namespace sp::admin
