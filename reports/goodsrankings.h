#pragma once
// The goods statistics over the net sales lines of a period: pogtot "貨品銷售排名列印", the
// goods ranked by amount or quantity (optionally the first N only, in goods-code order, or as a
// chart), and pgktot "貨品類別銷售統計表", the same lines totalled per goods category. Both select
// lines by goods code, date and the employee of the bill, subtract the period's returns when
// rptreturns is "0" and value the lines with or without tax by rptaxmode.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct GoodsLineSelection {
  QString fromGoods, toGoods;  // a blank "from": from the lowest
  QDate from, to;              // an invalid "from": from the first day on file
  QString fromSales, toSales;  // the employee of the bill or return
  OpenEnds goods{}, period{}, sales{};
};

struct GoodsRankSelection : GoodsLineSelection {
  int ranks = 0;            // N: 0 prints every rank; a negative N leaves none
  bool byQuantity = false;  // 依數量排名次
  bool byCode = false;      // 依貨號排列: goods-code order, the ranks kept in line_no
  int chart = 12;           // 1 to 11 a chart kind; 12 the ranking table
};

// One row per goods code: the columns of one line of the goods (the group's first), saleprice
// the net amount, tradeqty the net quantity, line_no the rank, the taxmark and salesno of that
// line's bill; related to goods by goodno. A chart kind gives the chart table instead.
class Pogtot {
 public:
  static constexpr char kLayout[] = "rpogtot";
  static constexpr char kChartLayout[] = "rpogtoto";
  static ReportOutput run(frame::Workspace& ws, const GoodsRankSelection& s);
  // The SELECT that fills the prepared table, with its bound values (for timing it alone).
  static QString statement(db::Database& db, const GoodsRankSelection& s, QVariantList* binds);
};

// One row per goods category (gkindno: the kindno of the line's goods, blank when the goods
// are not on file), saleprice and tradeqty summed; by category.
class Pgktot {
 public:
  static constexpr char kLayout[] = "rpgktot";
  static ReportOutput run(frame::Workspace& ws, const GoodsLineSelection& s);
};

// The selection both share: goods, period and employee ranges.
class GoodsLinesScreen : public ReportScreen {
  Q_OBJECT
 public:
  GoodsLinesScreen(ReportScreenInfo info, QString salesCaption, QWidget* parent = nullptr);
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* salesRange() const { return sales_; }
  GoodsLineSelection lineSelection() const;

 protected:
  void buildSelection() override;

 private:
  QString salesCaption_;  // the employee range's caption, without " 從"
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* sales_ = nullptr;
};

class GoodsRankScreen : public GoodsLinesScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pogtot";
  explicit GoodsRankScreen(QWidget* parent = nullptr);
  forms::LabeledText* ranksBox() const { return ranks_; }
  forms::CheckBox* byQuantityBox() const { return byQty_; }
  forms::CheckBox* byCodeBox() const { return byCode_; }
  forms::OptionGroup* chartOption() const { return chart_; }
  GoodsRankSelection selection() const;
  ReportOutput prepare() override { return Pogtot::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::LabeledText* ranks_ = nullptr;
  forms::CheckBox* byQty_ = nullptr;
  forms::CheckBox* byCode_ = nullptr;
  forms::OptionGroup* chart_ = nullptr;
};

class GoodsKindScreen : public GoodsLinesScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pgktot";
  explicit GoodsKindScreen(QWidget* parent = nullptr);
  GoodsLineSelection selection() const { return lineSelection(); }
  ReportOutput prepare() override { return Pgktot::run(ws(), selection()); }
};

void registerGoodsRankingReports();

}  // namespace sp::reports
