#pragma once
#include <QTableView>

namespace sp::forms {

class LineGrid;

// The grid itself: moving down past the last row adds a line while lines may be edited.
class LineTable : public QTableView {
  Q_OBJECT
 public:
  explicit LineTable(LineGrid* owner);
  // An open cell editor writes its value and closes.
  void commitCurrent();
  // What a double-click on a cell does: true when it was taken, and the cell editor stays
  // closed; false (or unset) opens the editor as usual.
  std::function<bool(const QModelIndex& index)> onDoubleClick;

 signals:
  // The focus came into or left the grid (a cell editor counts as out); the reason says
  // whether a window or popup coming and going moved it.
  void focusEntered(Qt::FocusReason reason);
  void focusLeft(Qt::FocusReason reason);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  LineGrid* owner_;
};

}  // namespace sp::forms
