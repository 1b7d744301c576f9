/*
 * Draws a yes/no grid cell as a centred check box. The base delegate gets flagOn() as its test for
 * a ticked cell and `toggled` for the new value; paint() lets the style draw the cell itself first
 * and then sets the box on top.
 */
#include "admin/flagcelldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace sp::admin {

FlagCellDelegate::FlagCellDelegate(QAbstractItemView* view, Toggled toggled)
    : CheckCellDelegate(view, &FlagCellDelegate::flagOn, std::move(toggled)) {}

bool FlagCellDelegate::flagOn(const QModelIndex& index) {
  const QString v = index.data(Qt::EditRole).toString().trimmed().toUpper();
  return v == QLatin1String("Y") || v == QLatin1String("1") || v == QLatin1String("T") || v == QLatin1String(".T.");
}

void FlagCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  o.features &= ~QStyleOptionViewItem::HasCheckIndicator;  // the box is drawn below, greyed when closed
  QStyle* style = view() ? view()->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
  QStyleOptionButton b;
  const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
  b.rect = QRect(option.rect.center() - QPoint(box.width() / 2, box.height() / 2), box);
  // Whether the box looks enabled follows the cell's own ItemIsEditable flag, so a model that
  // closes a cell gets the grey box without telling the delegate.
  b.state = (index.flags() & Qt::ItemIsEditable ? QStyle::State_Enabled : QStyle::State_None) |
            (isOn(index) ? QStyle::State_On : QStyle::State_Off);
  style->drawControl(QStyle::CE_CheckBox, &b, painter);
}

}  // namespace sp::admin
