/*
 * Declares the selection screen of the goods detail listing; prepare() reads the controls through
 * selection() at that moment and passes the result straight to GoodsDetailReport::run.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesquery.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/listings/goodsdetailreport.h"

class QMenu;

namespace sp::reports {

class GoodsDetailScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdayogk";
  explicit GoodsDetailScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::ComboBox* kindBox() const { return kind_; }
  forms::LabeledText* brandBox() const { return brand_; }
  forms::LabeledText* modelBox() const { return model_; }
  GoodsDetailSelection selection() const;
  ReportOutput prepare() override { return GoodsDetailReport::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // The controls are null until buildSelection creates them. selection() and fillDefaults() use
  // them unchecked, so both depend on that call having come first.
  forms::RangePicker* period_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::LabeledText *brand_ = nullptr, *model_ = nullptr;
};

}  // namespace sp::reports
