/*
 * Builds a form around one buffered list, its grid and a save bar. A derived screen calls list()
 * first and grid() after it, because the grid takes its cursor name from the bar.
 */
#include "forms/framework/screens/listscreen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include "platform/db/values.h"

namespace sp::forms {

ListScreen::ListScreen(const QString& name, const QString& caption, QWidget* parent, Data data)
    : FormSet(name, caption, parent, data) {
  bar_ = new ListSaveBar(this);
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(bar_);
  // Runs the screen's virtual beforeSave() on flushed data, then calls doSave() directly, since
  // click() would lead back to this handler.
  bar_->setHandler(ListSaveBar::Save, [this] {
    if (condFlag() != EditState::Edit || !checkPendingFields()) return;
    flush();
    if (!beforeSave()) return;
    bar_->doSave();
  });
}

db::Cursor* ListScreen::list(const QString& view, const QString& blankField) {
  db::Cursor* c = openCursor(view, db::Buffering::Table);
  if (!c) return nullptr;
  // The cursor's alias is used, not the view name passed in.
  bar_->tableName = c->alias();
  bar_->blankField = blankField;
  return c;
}

LineGrid* ListScreen::grid(const QList<GridColumn>& columns, const QString& mask) {
  grid_ = new LineGrid(bar_->tableName, this);
  grid_->setObjectName(QStringLiteral("xbrowse1"));
  // An empty mask leaves the grid's default mask in force.
  if (!mask.isEmpty()) grid_->browMark = mask;
  grid_->setColumns(columns);
  body()->addWidget(grid_, 1);
  return grid_;
}

void ListScreen::hideButtons(const QList<ListSaveBar::Button>& buttons) {
  for (ListSaveBar::Button b : buttons) bar_->button(b)->hideForGood();
}

}  // namespace sp::forms
