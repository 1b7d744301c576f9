/*
 * Joins the shared goods-line form to the category report: prepare() takes the base's
 * lineSelection() through selection() and passes it to GoodsKindReport::run().
 */
#pragma once
#include <QDate>
#include "reports/statistics/goodsrankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/statistics/goodskindreport.h"
#include "reports/statistics/goodslinesscreen.h"

namespace sp::reports {

class GoodsKindScreen : public GoodsLinesScreen {
  Q_OBJECT
 public:
  // Same text as GoodsKindReport::kName; the constructor hands this one to the base.
  static constexpr char kName[] = "pgktot";
  explicit GoodsKindScreen(QWidget* parent = nullptr);
  GoodsLineSelection selection() const { return lineSelection(); }
  ReportOutput prepare() override { return GoodsKindReport::run(ws(), selection()); }
};

}  // namespace sp::reports
