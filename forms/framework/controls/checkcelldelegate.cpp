/*
 * Draws a grid cell as a check box and reports clicks and the space bar to its owner. Both
 * callbacks come from the owner: isOn_ supplies the state for drawing and toggling, and toggled_
 * receives the opposite state. The model is not written here.
 */
#include "forms/framework/controls/checkcelldelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace sp::forms {

CheckCellDelegate::CheckCellDelegate(QAbstractItemView* view, IsOn isOn, Toggled toggled)
    : QStyledItemDelegate(view), view_(view), isOn_(std::move(isOn)), toggled_(std::move(toggled)) {}

void CheckCellDelegate::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const {
  // The base call comes first because it fills the option from the model; the lines after it
  // override that, and clearing the text keeps a stored "1" or "0" from being drawn.
  QStyledItemDelegate::initStyleOption(o, index);
  o->features |= QStyleOptionViewItem::HasCheckIndicator;
  o->checkState = isOn(index) ? Qt::Checked : Qt::Unchecked;
  o->text.clear();
  o->displayAlignment = Qt::AlignCenter;
}

bool CheckCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                    const QModelIndex& index) {
  // Returning false leaves the event unhandled, so a read-only cell never toggles.
  if (!(model->flags(index) & Qt::ItemIsEditable)) return false;
  bool toggle = false;
  switch (event->type()) {
    case QEvent::MouseButtonRelease: toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton; break;
    case QEvent::KeyPress: toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space; break;
    default: break;
  }
  if (!toggle) return false;
  if (toggled_) toggled_(index, !isOn(index));
  return true;
}

}  // namespace sp::forms
