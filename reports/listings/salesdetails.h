#pragma once
// The sales details of a period: pclasssales "班別銷售明細表" (the bills totalled per date and
// shift), psales "營業人員銷售表" (one row per bill with its staff and shift names), pcard
// "信用卡刷卡明細表" (the bills paid by card, of one card kind or all) and pgoodsales
// "期間貨品銷貨明細表" (one row per sales line with its bill, in a chosen order).
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// An invalid "from" date or a blank "from" code sets no lower bound; both ends are included.
struct ShiftSalesSelection {
  QDate from, to;
  QString fromShift, toShift;
  OpenEnds period{}, shifts{};
};

struct StaffSalesSelection {
  QDate from, to;
  QString fromShift, toShift;
  QString fromStaff, toStaff;
  OpenEnds period{}, shifts{}, staff{};
};

struct CardSalesSelection {
  QDate from, to;
  int cardType = 1;  // 1 VISA ... 5 其它, 6 every kind
  OpenEnds period{};
};

struct GoodsSalesSelection {
  QDate from, to;
  QString fromShift, toShift;
  QString fromStaff, toStaff;  // the cashier
  QString fromGoods, toGoods;
  int order = 1;  // 1 by date, 2 by cashier, 3 by shift, 4 by goods
  OpenEnds period{}, shifts{}, staff{}, goods{};
};

// The sums of a date and shift.
inline const QStringList kShiftDaySums = {QStringLiteral("amount"), QStringLiteral("crdpay"), QStringLiteral("cashpay"),
                                          QStringLiteral("tamount"), QStringLiteral("retcash")};

// The card kinds by cardtype 1 to 5; any other type has no name. Option 6 is "全部".
const QStringList& cardKindNames();

// ---- screens

void registerSalesDetailReports();

// The pieces its classes share.
namespace salesdetails {
inline const QString kMessage = QStringLiteral("S此期間內沒有資料");
QString q(const QString& name);
QString col(const char* alias, const char* name);
QString st(db::Database& db, const char* table);
// Every column of outp as r.<name> (or the group's sum as g.<name>).
QStringList outpColumns(const QList<db::FieldDef>& outp, const char* alias, const QStringList& sums = {});
// A name table joined by its code: the code's first row in stored order, so that a code on
// file twice never doubles a bill; no row when the code is not on file.
QString firstRowJoin(db::Database& db, const char* table, const char* alias, const char* key, const QString& code);
QString nameOf(const char* alias, const char* field);
db::FieldDef fieldOf(db::Database& db, const char* table, const char* field, const db::FieldDef& fallback);
void setPeriod(ReportOutput& out, const QDate& from, const QDate& to);
void setCodes(ReportOutput& out, const char* from, const char* to, const QString& a, const QString& b);
// ---- the selection controls
// An option group; its caption, beside it, is also its accessible name.
forms::OptionGroup* optionGroup(ReportScreen* s, const QString& objectName, const QStringList& options);
}  // namespace salesdetails

}  // namespace sp::reports
