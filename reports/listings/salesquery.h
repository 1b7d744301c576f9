#pragma once
// The sales detail query: pdayoa "銷貨明細查詢表", the sales lines of a period within customer,
// goods and employee ranges with each document's totals on its last selected line (or, with
// "總計表", one row per document), narrowed by a customer category; and pdayogk "貨品銷貨明細列印",
// the lines of a period for one goods category, brand and model, offered on pdayoa's right-click.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/framework/selection.h"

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

struct GoodsDetailSelection {
  QDate from, to;
  QString kind;   // kindno; blank: every category
  QString brand;  // the goods' model; blank: all
  QString model;  // the goods' size1; blank: all
  OpenEnds period{};
};

void registerSalesQueryReports();

// The pieces its classes share.
namespace salesquery {
inline const QString kMessage = QStringLiteral("S無資料");
QString q(const QString& name);
QString q(const char* name);
const db::FieldDef* fieldOf(db::Database& db, const char* table, const char* field);
// A category keeps the rows whose customer (the first on file with the code) has it.
void categoryTerm(db::Database& db, Selection& w, const QString& ctmnoExpr, const QString& category);
// The values of one column of a small list table, each once, after a blank: by `order`, then
// in stored order (by stored order alone without one).
QStringList listItems(db::Database& db, const char* table, const char* column, const char* order = nullptr);
// A caption and a drop-down list, the list named by the caption.
forms::ComboBox* comboBox(forms::FormSet* form, const char* name);
}  // namespace salesquery

}  // namespace sp::reports
