#pragma once
#include "masters/masterdialogs.h"

namespace sp::masters {

// A line grid's cell editor that hands its text to the screen: a code the screen refuses shows
// "此資料不在檔內" once the editor has closed (so that the box does not commit it a second time)
// and the refused cell stays current; accepted text is entered into the row.
class CodeCellDelegate : public QStyledItemDelegate {
 public:
  using Accept = std::function<bool(int column, const QString& text)>;
  using Enter = std::function<bool(int row, int column, const QString& text)>;
  CodeCellDelegate(QWidget* screen, QTableView* view, Accept accept, Enter enter);
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  QPointer<QWidget> screen_;
  QTableView* view_;
  Accept accept_;
  Enter enter_;
};

}  // namespace sp::masters
