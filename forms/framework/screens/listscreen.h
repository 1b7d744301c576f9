#pragma once
// One editable list in a grid with the list-editor save bar. See docs/screens.md.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/goodstile.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/listsavebar.h"
#include "forms/framework/screens/navigator.h"
#include "forms/framework/screens/recordbar.h"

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
