#pragma once
// The delegate that edits and paints the one-grid lists' cells of every kind but plain text.
#include <QStyledItemDelegate>
#include <functional>

#include "masters/reflists/reflistgrid.h"

class QAbstractItemView;

namespace sp::masters {

class ListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ListCellDelegate(CellKind kind, QAbstractItemView* view);
  // Masked: the input mask ("9" a digit, "," a separator shown, "." the decimal point).
  QString mask;
  // Button: the caption painted on every row.
  QString buttonCaption;
  // Checked: true when the typed value may stay; false after the cell's own message.
  std::function<bool(const QString&)> accept;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QString displayText(const QVariant& value, const QLocale& locale) const override;

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  CellKind kind_;
  QAbstractItemView* view_;
};

}  // namespace sp::masters
