#pragma once
// The sales detail query: pdayoa "銷貨明細查詢表", the sales lines of a period within customer,
// goods and employee ranges with each document's totals on its last selected line (or, with
// "總計表", one row per document), narrowed by a customer category; and pdayogk "貨品銷貨明細列印",
// the lines of a period for one goods category, brand and model, offered on pdayoa's right-click.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

class QMenu;

namespace sp::reports {

struct SalesQuerySelection {
  QDate from, to;              // an invalid "from": from the first day on file
  QString fromCtm, toCtm;      // blank "from": from the lowest
  QString fromGoods, toGoods;  // not used for the document list
  QString fromSales, toSales;
  bool totals = false;  // 總計表: one row per document
  QString category;     // ctmkname; blank: every customer
  OpenEnds period{}, customers{}, goods{}, sales{};
};

// The line list: every column of opitem (recpno the document's), then the document's tax,
// salesno, remark, recpno1, amount and tamount, the three totals only on the document's last
// line in the list, by date, document and stored order. The document list: every column of
// outp, by date. A category keeps the rows whose customer is on file with that category.
class Pdayoa {
 public:
  static constexpr char kLayout[] = "rpdayoa";
  static constexpr char kTotalsLayout[] = "rpdayoat";
  static ReportOutput run(frame::Workspace& ws, const SalesQuerySelection& s);
};

struct GoodsDetailSelection {
  QDate from, to;
  QString kind;   // kindno; blank: every category
  QString brand;  // the goods' model; blank: all
  QString model;  // the goods' size1; blank: all
  OpenEnds period{};
};

// The lines of the period: dtgno, tradeno, ctmno, goodno, tradeqty, curtype, saleprice, the
// goods' kindno, goodname, model, size1 and unit (empty when not on file) and tradedate; by
// category, goods and date. A category, brand or model keeps only goods on file that match.
class Pdayogk {
 public:
  static constexpr char kLayout[] = "rpdayogk";
  static ReportOutput run(frame::Workspace& ws, const GoodsDetailSelection& s);
};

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
  ReportOutput prepare() override { return Pdayoa::run(ws(), selection()); }

  // The form's right-click menu: the edit items, the site's items and "貨品銷貨明細列印".
  QMenu* contextMenu();
  // Opens pdayogk with this screen's rights (its menu pair, or none).
  QWidget* openGoodsDetail();

 protected:
  void buildSelection() override;
  void fillDefaults() override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker *customers_ = nullptr, *goods_ = nullptr, *staff_ = nullptr;
  forms::CheckBox* totals_ = nullptr;
  forms::ComboBox* category_ = nullptr;
};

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
  ReportOutput prepare() override { return Pdayogk::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::LabeledText *brand_ = nullptr, *model_ = nullptr;
};

void registerSalesQueryReports();

}  // namespace sp::reports
