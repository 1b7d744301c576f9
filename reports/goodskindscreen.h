/*
 * Ties the goods category report to the common goods, period and employee selection: prepare()
 * reads the controls afresh through selection() and hands them, with the screen's workspace, to
 * the report's rules class.
 */
#pragma once
#include <QDate>
#include "reports/goodsrankings.h"

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/goodskindreport.h"
#include "reports/goodslinesscreen.h"
#include "reports/reportscreen.h"

namespace sp::reports {

class GoodsKindScreen : public GoodsLinesScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pgktot";
  explicit GoodsKindScreen(QWidget* parent = nullptr);
  GoodsLineSelection selection() const { return lineSelection(); }
  ReportOutput prepare() override { return GoodsKindReport::run(ws(), selection()); }
};

}  // namespace sp::reports
