#pragma once
// lookgoodbrs, "貨品基本資料瀏覽": every goods (stopped ones too) with its main supplier's name in
// one read-only grid of 19 columns, six sorts, a quick find in the current sort, and the pick
// into the opener's cGoodno. The table may hold a million goods: the grid reads the page it
// shows, from the index of the sort column, and reads on as it scrolls.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QTableView>
#include <QVector>
#include <algorithm>
#include <array>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "masters/goods/browsemodel.h"
#include "platform/db/schema.h"

namespace sp::masters {

class GoodsBrowse : public forms::FormSet {
  Q_OBJECT
 public:
  // cGoodno: the opener's variable, left as it is by a quit.
  GoodsBrowse(forms::FormSet* caller, const QString& cGoodno);

  QString code() const { return code_; }
  forms::ComboBox* sortBox() const { return sort_; }
  forms::LabeledText* findBox() const { return find_; }
  QTableView* grid() const { return grid_; }
  BrowseModel* model() const { return model_; }
  const BrowseRows& rows() const { return rows_; }
  void setFindCountLimit(int rows) { rows_.setFindCountLimit(rows); }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::CommandButton* hookButton() const { return hook_; }
  // The current row, -1 when none (a quick find past every value).
  int currentRow() const;

  // What the sort box and the quick-find box do (a change of the box's text; leaving the box).
  void sortChanged(const QString& text);
  void quickFind();
  void pick();
  // The hook button: the window's hook in the adjust window, or a message when there is none.
  void editHook();

  static QString run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void buildGrid();
  void connectSteps();
  forms::FormSet* caller_;
  QString code_;
  BrowseRows rows_;
  BrowseModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  forms::ComboBox* sort_ = nullptr;
  forms::LabeledText* find_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr, *hook_ = nullptr;
  bool finding_ = false;
};

}  // namespace sp::masters
