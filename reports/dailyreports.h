#pragma once
// The daily reports of the point-of-sale bills: pdateclass "每日交班日報表", the bills of one
// day totalled per shift with each shift's bill count, and pdatesales "每日銷售日報表", the bills
// of one day one by one in bill-number order. Both select a day and a shift range.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct DailySelection {
  QDate date;
  QString fromShift;  // blank: from the lowest
  QString toShift;
  OpenEnds shifts{};  // the screen's own filling left alone: bills of any shift, blank included
};

// The columns outp's bills are summed over per shift (billpay: the gift vouchers the shift took).
inline const QStringList kShiftSums = {QStringLiteral("amount"),  QStringLiteral("crdpay"),  QStringLiteral("cashpay"),
                                       QStringLiteral("debtamt"), QStringLiteral("tamount"), QStringLiteral("retcash"),
                                       QStringLiteral("billpay")};

// Both reports read the ordering screen's bills only (tkname "前台收銀"), and add `cashkept`, the
// cash handed over less the change: what the drawer holds.
//
// One row per shift with bills on the day: every column of the shift's first bill, its name
// (empty when the shift is not on file), the sums, A the number of bills (the shift's guests),
// B 0, cashkept and recpcount, the invoices issued (bills holding an invoice number); by shift code.
class Pdateclass {
 public:
  static constexpr char kLayout[] = "rpdateclass";
  static ReportOutput run(frame::Workspace& ws, const DailySelection& s);
};

// Every bill of the day within the shift range, all its columns and cashkept, by bill number;
// the layout may print the bill's customer (relation ctm by ctmno).
class Pdatesales {
 public:
  static constexpr char kLayout[] = "rpdatesales";
  static ReportOutput run(frame::Workspace& ws, const DailySelection& s);
};

// The selection panel both share: the day and the shift range.
class DailyReportScreen : public ReportScreen {
  Q_OBJECT
 public:
  DailyReportScreen(ReportScreenInfo info, QString dateCaption, QWidget* parent = nullptr);
  forms::LabeledText* dateBox() const { return date_; }
  forms::CodeRangePicker* shiftRange() const { return range_; }
  DailySelection selection() const;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  QString dateCaption_;
  forms::LabeledText* date_ = nullptr;
  forms::CodeRangePicker* range_ = nullptr;
};

class ShiftDayReportScreen : public DailyReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdateclass";
  explicit ShiftDayReportScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return Pdateclass::run(ws(), selection()); }
};

class SalesDayReportScreen : public DailyReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdatesales";
  explicit SalesDayReportScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return Pdatesales::run(ws(), selection()); }
};

void registerDailyReports();

}  // namespace sp::reports
