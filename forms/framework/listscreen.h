#pragma once
// One editable list in a grid with the list-editor save bar. See docs/screens.md.
#include "forms/framework/formset.h"
#include "forms/framework/goodstile.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/linegrid.h"
#include "forms/framework/listsavebar.h"
#include "forms/framework/navigator.h"
#include "forms/framework/recordbar.h"

namespace sp::forms {

class ListScreen : public FormSet {
  Q_OBJECT
 public:
  ListScreen(const QString& name, const QString& caption, QWidget* parent = nullptr, Data data = Data::Private);
  ListSaveBar* bar() const { return bar_; }
  LineGrid* lineGrid() const { return grid_; }

 protected:
  // In setup(): the list view; rows whose blankField is blank are deleted by the save.
  db::Cursor* list(const QString& view, const QString& blankField);
  // In build(): the grid of the list.
  LineGrid* grid(const QList<GridColumn>& columns, const QString& mask = {});
  // Buttons the screen does not show.
  void hideButtons(const QList<ListSaveBar::Button>& buttons);

  // Steps before the save; false stops it and leaves the list open.
  virtual bool beforeSave() { return true; }

 private:
  ListSaveBar* bar_;
  LineGrid* grid_ = nullptr;
};

}  // namespace sp::forms
