/*
 * Declares the selection screen of the sales detail query and ties it to SalesQueryReport. The
 * controls feed selection(), and prepare() passes that result with the workspace to the report,
 * which holds the query itself. The menu functions are public beside the event handler, so the
 * menu and the goods detail screen can also be reached without a mouse event.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesquery.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/listings/salesqueryreport.h"

class QMenu;

namespace sp::reports {

class SalesQueryScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdayoa";
  explicit SalesQueryScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* customers() const { return customers_; }
  forms::CodeRangePicker* goods() const { return goods_; }
  forms::CodeRangePicker* staff() const { return staff_; }
  forms::CheckBox* totalsBox() const { return totals_; }
  forms::ComboBox* categoryBox() const { return category_; }
  SalesQuerySelection selection() const;
  // Reads the controls anew on each call, so a report reflects the choices at that moment.
  ReportOutput prepare() override { return SalesQueryReport::run(ws(), selection()); }

  // The form's right-click menu: the edit items, the site's items and "貨品銷貨明細列印".
  QMenu* contextMenu();
  // Opens pdayogk with this screen's rights (its menu pair, or none).
  QWidget* openGoodsDetail();

 protected:
  void buildSelection() override;
  void fillDefaults() override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Null until buildSelection has run; selection() dereferences these without a test.
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker *customers_ = nullptr, *goods_ = nullptr, *staff_ = nullptr;
  forms::CheckBox* totals_ = nullptr;
  forms::ComboBox* category_ = nullptr;
};

}  // namespace sp::reports
