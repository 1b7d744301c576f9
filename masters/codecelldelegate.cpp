#include "masters/codecelldelegate.h"
#include "masters/browsewindow.h"
#include "masters/codedialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using forms::CommandButton;
using forms::FormSet;

CodeCellDelegate::CodeCellDelegate(QWidget* screen, QTableView* view, Accept accept, Enter enter)
    : QStyledItemDelegate(view), screen_(screen), view_(view), accept_(std::move(accept)), enter_(std::move(enter)) {}

void CodeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const QByteArray prop = editor->metaObject()->userProperty().name();
  const QString text = editor->property(prop.isEmpty() ? "text" : prop.constData()).toString();
  if (!accept_(index.column(), text)) {
    const QPersistentModelIndex cell(index);
    QPointer<QWidget> screen(screen_);
    QTableView* view = view_;
    // The view is still closing the editor (and may move on by its hint): the message and
    // the way back to the cell once it is done.
    QMetaObject::invokeMethod(
        view,
        [view, cell, screen] {
          if (screen) forms::platformBox(screen, QStringLiteral("此資料不在檔內"), forms::BoxIcon::Stop);
          if (!cell.isValid()) return;
          view->setCurrentIndex(cell);
          view->setFocus();
        },
        Qt::QueuedConnection);
    return;
  }
  // The entry may change other cells of the row, which the grid reads live from the cursor.
  if (enter_(index.row(), index.column(), text)) view_->viewport()->update();
}

}  // namespace sp::masters
