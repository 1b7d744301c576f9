/*
 * The goods ranking screen: it extends the shared line selection with ranking options and hands
 * both to GoodsRankReport. prepare() reads the controls afresh through selection(), so each run
 * uses what they show at that moment.
 */
#pragma once
#include <QDate>
#include "reports/statistics/goodsrankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/statistics/goodslinesscreen.h"
#include "reports/statistics/goodsrankreport.h"

namespace sp::reports {

class GoodsRankScreen : public GoodsLinesScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pogtot";
  explicit GoodsRankScreen(QWidget* parent = nullptr);
  // This and the three accessors below return null until buildSelection() has created the
  // controls.
  forms::LabeledText* ranksBox() const { return ranks_; }
  forms::CheckBox* byQuantityBox() const { return byQty_; }
  forms::CheckBox* byCodeBox() const { return byCode_; }
  forms::OptionGroup* chartOption() const { return chart_; }
  GoodsRankSelection selection() const;
  ReportOutput prepare() override { return GoodsRankReport::run(ws(), selection()); }

 protected:
  // Extends the base version, which must still run, since selection() also reads the base ranges.
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::LabeledText* ranks_ = nullptr;
  forms::CheckBox* byQty_ = nullptr;
  forms::CheckBox* byCode_ = nullptr;
  forms::OptionGroup* chart_ = nullptr;
};

}  // namespace sp::reports
