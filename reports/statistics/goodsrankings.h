#pragma once
// The goods statistics over the net sales lines of a period: pogtot "貨品銷售排名列印", the
// goods ranked by amount or quantity (optionally the first N only, in goods-code order, or as a
// chart), and pgktot "貨品類別銷售統計表", the same lines totalled per goods category. Both select
// lines by goods code, date and the employee of the bill, subtract the period's returns when
// rptreturns is "0" and value the lines with or without tax by rptaxmode.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportscreen.h"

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

void registerGoodsRankingReports();

struct LineRules {
  bool kindKey = false;    // the key is the goods' category (else the goods code)
  bool dataGroup = false;  // the data-group limit on the lines' dtgno
  bool returns = false;    // the period's return lines, subtracted
  bool withTax = false;
  int decimals = 0;
};

// The pieces its classes share.
namespace goodslines {
inline const QString kMessage = QStringLiteral("W無此資料");
// The statements of one run: SQL pieces and their bound values in the order they appear.
struct Sql {
  QString text;
  QVariantList binds;
  void add(const QString& s, const QVariantList& b = {}) {
    text += s;
    binds += b;
  }
};
void setLineVariables(ReportOutput& out, const GoodsLineSelection& s);
struct GroupRules {
  bool rank = false;  // line_no takes the rank
  bool byQuantity = false;
  bool byCode = true;  // the rows by key (else by rank)
  int ranks = 0;       // rank <= N when not 0
  bool kindColumn = false;
};
// The prepared rows as one SELECT: one row per key, the sums, the rank, and every other column
// from the group's first line (a sales line, else a return line, each with its header).
Sql groupedSql(db::Database& db, const GoodsLineSelection& s, const LineRules& lr, const GroupRules& gr);
bool fillGrouped(ReportOutput& out, PreparedTable& t, db::Database& db, const GoodsLineSelection& s,
                 const LineRules& lr, const GroupRules& gr);
LineRules lineRules(bool kindKey);
LineRules rankLineRules();
GroupRules rankGroupRules(const GoodsRankSelection& s);
// The chart table of the ranking rows, in their order: gengraph's template row of the kind.
std::unique_ptr<db::Cursor> chartTable(const db::Cursor& ranking, int kind, QString* error);
}  // namespace goodslines

}  // namespace sp::reports
