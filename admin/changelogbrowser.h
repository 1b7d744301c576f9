#pragma once
// pstlog "異動記錄查詢系統": the administrator's browser over the change log. The filters
// open, 查詢 fills the result table (and closes the filters), 列印 previews it with the
// layout rpstlog, 清除 empties it and opens the filters again. The log is only read.
#include <QTableView>

#include "admin/changelogquery.h"
#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/cursormodel.h"
#include "platform/report/expression.h"

namespace sp::admin {

class ChangeLogBrowser : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pstlog";
  explicit ChangeLogBrowser(QWidget* parent = nullptr);

  forms::RangePicker* period() const { return period_; }
  forms::LabeledText* sysnameBox() const { return sysname_; }
  forms::LabeledText* hostidBox() const { return hostid_; }
  forms::LabeledText* dbuserBox() const { return dbuser_; }
  forms::LabeledText* tradenoBox() const { return tradeno_; }
  forms::LabeledText* osuserBox() const { return osuser_; }
  forms::OptionGroup* actionChoice() const { return action_; }
  forms::OptionGroup* orderChoice() const { return order_; }
  forms::CommandButton* queryButton() const { return query_; }
  forms::CommandButton* printButton() const { return print_; }
  forms::CommandButton* clearButton() const { return clear_; }
  forms::CommandButton* exitButton() const { return exit_; }
  QTableView* grid() const { return grid_; }

  // The result table (the tempfile name the browser took when it opened).
  QString resultAlias() const { return alias_; }
  db::Cursor* result() const { return cursor(alias_); }

  // The filters as they stand.
  ChangeLogCriteria criteria() const;
  // What the layout receives besides the rows.
  report::Variables printVariables() const;

  void runQuery();     // 查詢
  void printResult();  // 列印
  void clearResult();  // 清除

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::Section filters();
  void makeResultGrid();
  void makeButtons();
  void setFiltersOpen(bool open);
  void showResult(std::unique_ptr<db::Cursor> rows);
  forms::RangePicker* period_ = nullptr;
  forms::LabeledText *sysname_ = nullptr, *hostid_ = nullptr, *dbuser_ = nullptr, *tradeno_ = nullptr,
                     *osuser_ = nullptr;
  forms::OptionGroup *action_ = nullptr, *order_ = nullptr;
  forms::CommandButton *query_ = nullptr, *print_ = nullptr, *clear_ = nullptr, *exit_ = nullptr;
  QTableView* grid_ = nullptr;
  forms::CursorModel* model_ = nullptr;
  QString alias_;
  ChangeLogCriteria shown_;  // the criteria of the rows shown
};

// Registers pstlog.
void registerChangeLogBrowser();

}  // namespace sp::admin
