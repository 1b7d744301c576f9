#pragma once
// showgrid, the pick grid, and the seek windows built on it. A seek window lists the rows
// of its seek list from the start value on, in key order, and hands back the chosen row's
// key, or "NOSHOW" when the user quits. It works in its caller's data workspace: its list
// is opened there while it is open and closed when it is released.
#include <QFrame>
#include <QTableView>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/cursormodel.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/pickgrid.h"

namespace sp::forms {

// Where a pick window opened for a field goes: `row` character rows down and `col` columns
// across `area` (the caller's window), yet wholly on the screen.
QPoint pickWindowPlace(const QWidget* window, const QRect& area, int row, int col);

struct SeekList {
  QString name;               // the window's name: seeksales ...
  QString caption;            // "業務選擇視窗"
  QString view;               // the seek list: sales_sv
  QList<GridColumn> columns;  // the first column holds the key handed back
  bool centred = false;       // placed in the middle of the main window, whatever row and column
};

class SeekWindow : public FormSet {
  Q_OBJECT
 public:
  SeekWindow(const SeekList& list, FormSet* caller);
  // Builds the list from the start value and places the window (row, col in character cells).
  bool begin(const QVariant& start, int row, int col);
  PickGrid* showGrid() const { return grid_; }
  db::Cursor* list() const;
  // The answer: the chosen key, "NOSHOW", or the start value when released otherwise.
  QVariant result() const { return keyValue(); }

  // Opens the window modally and answers.
  static QVariant run(const SeekList& list, const PickRequest& request);

 protected:
  bool setup() override;
  void build() override;

 private:
  SeekList list_;
  FormSet* caller_;
  QString alias_;
  PickGrid* grid_ = nullptr;
  int row_ = 5, col_ = 20;
};

// The seek windows of the framework, by name (seeksup, seeksales, seekpossch, seekdept,
// seekcase, seekoutp).
QList<SeekList> frameworkSeekWindows();

}  // namespace sp::forms
