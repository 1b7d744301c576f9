#pragma once
// The sales details of a period: pclasssales "班別銷售明細表" (the bills totalled per date and
// shift), psales "營業人員銷售表" (one row per bill with its staff and shift names), pcard
// "信用卡刷卡明細表" (the bills paid by card, of one card kind or all) and pgoodsales
// "期間貨品銷貨明細表" (one row per sales line with its bill, in a chosen order).
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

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

// One row per date and shift code with bills: every column of the pair's first bill, the
// sums, then schname (empty when the shift is not on file); by date, then shift code.
class Pclasssales {
 public:
  static constexpr char kLayout[] = "rpclasssales";
  static ReportOutput run(frame::Workspace& ws, const ShiftSalesSelection& s);
};

// One row per bill: every column of outp, salesname and schname; by date, bill number, shift.
class Psales {
 public:
  static constexpr char kLayout[] = "rpsales";
  static ReportOutput run(frame::Workspace& ws, const StaffSalesSelection& s);
};

// One row per bill with a card amount (crdpay not 0) of the chosen kind: every column of outp
// and cdname; by date.
class Pcard {
 public:
  static constexpr char kLayout[] = "rpcard";
  static ReportOutput run(frame::Workspace& ws, const CardSalesSelection& s);
};

// One row per sales line whose bill is on file: saleprice, tradeqty, every column of the
// bill, schname, goodno and goodname of the goods master (empty when the goods is not on
// file), salesname; in the chosen order.
class Pgoodsales {
 public:
  static constexpr char kLayout[] = "rpgoodsales";
  static ReportOutput run(frame::Workspace& ws, const GoodsSalesSelection& s);
};

// ---- screens

class ShiftSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pclasssales";
  explicit ShiftSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  ShiftSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* shifts_ = nullptr;
};

class StaffSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "psales";
  explicit StaffSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* staffRange() const { return staff_; }
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  StaffSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* staff_ = nullptr;
  forms::CodeRangePicker* shifts_ = nullptr;
};

class CardSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pcard";
  explicit CardSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::OptionGroup* cardKind() const { return kind_; }
  CardSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::OptionGroup* kind_ = nullptr;
};

class GoodsSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pgoodsales";
  explicit GoodsSalesScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  forms::CodeRangePicker* cashierRange() const { return staff_; }
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::OptionGroup* order() const { return order_; }
  forms::RangePicker* period() const { return period_; }
  GoodsSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::CodeRangePicker* shifts_ = nullptr;
  forms::CodeRangePicker* staff_ = nullptr;
  forms::CodeRangePicker* goods_ = nullptr;
  forms::OptionGroup* order_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

void registerSalesDetailReports();

}  // namespace sp::reports
