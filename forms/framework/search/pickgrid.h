#pragma once
#include <QFrame>
#include <QTableView>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/cursormodel.h"

namespace sp::forms {

class PickGrid : public QFrame {
  Q_OBJECT
 public:
  explicit PickGrid(QWidget* parent = nullptr);
  QTableView* grid() const { return grid_; }
  CursorModel* model() const { return model_; }
  CommandButton* okButton() const { return ok_; }
  CommandButton* quitButton() const { return quit_; }
  void setSource(std::function<db::Cursor*()> source, const QList<GridColumn>& columns);

  // The key of the current row (the first column, its full width) to the form set, which
  // closes; a member may replace these steps.
  void pick();
  void quit();
  std::function<void()> onPick, onQuit;
  // A double-click it takes instead of picking (a cell that picks nothing): true when taken.
  std::function<bool(const QModelIndex& cell)> onDoubleClick;

  // As wide as its columns need, up to the screen, where a layout sizes it.
  QSize sizeHint() const override;

 private:
  QTableView* grid_;
  CursorModel* model_;
  CommandButton *ok_, *quit_;
};

}  // namespace sp::forms
