/*
 * Links the grid's keys, mouse and focus to its LineGrid and to the cursor behind it. Each change
 * of the current cell moves the cursor to the same row and notes the position in the owner, so
 * code that works on the current line finds the one the user sees. Down on the last row and a real
 * entry into the grid are passed to the owner, which decides about new lines.
 */
#include "forms/framework/screens/linetable.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "frame/procedures/format.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"

namespace sp::forms {

LineTable::LineTable(LineGrid* owner) : QTableView(owner), owner_(owner) {}

void LineTable::commitCurrent() {
  // The editor is found through the focus, so text in an editor without the focus is left alone.
  // The value is committed before the editor closes.
  if (state() != EditingState) return;
  QWidget* editor = QApplication::focusWidget();
  if (editor && viewport()->isAncestorOf(editor)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void LineTable::keyPressEvent(QKeyEvent* e) {
  // Without a current cell the row is -1, which equals 0 - 1 in an empty grid, so Down there adds
  // the first line.
  if (e->key() == Qt::Key_Down && owner_->linesOpen() && currentIndex().row() == model()->rowCount() - 1) {
    const int col = std::max(currentIndex().column(), 0);
    owner_->appendLine();
    setCurrentIndex(model()->index(model()->rowCount() - 1, col));
    return;
  }
  QTableView::keyPressEvent(e);
}

void LineTable::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  if (index.isValid() && onDoubleClick) {
    setCurrentIndex(index);
    if (onDoubleClick(index)) {
      e->accept();
      return;
    }
  }
  QTableView::mouseDoubleClickEvent(e);
}

void LineTable::focusOutEvent(QFocusEvent* e) {
  QTableView::focusOutEvent(e);
  emit focusLeft(e->reason());
}

void LineTable::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  emit focusEntered(e->reason());
  // A window or popup coming and going is not an entry, so it adds no blank line.
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) owner_->enter();
}

void LineTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid()) return;
  db::Cursor* c = owner_->cursor();
  // Moved only when the positions differ, since the cursor itself may have led the change.
  if (c && c->position() != current.row()) c->go(current.row());
  owner_->activeCol = current.column() + 1;
  // Counted from the top visible row: row 5 with row 3 on top gives 5 - 3 + 1 = 3.
  owner_->activeRow = current.row() - rowAt(0) + 1;
  owner_->nowRecno = c ? c->recno() : 0;
}

}  // namespace sp::forms
