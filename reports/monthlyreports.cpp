#include "reports/monthlyreports.h"

#include "frame/screens.h"
#include "platform/report/value.h"

namespace sp::reports {

using namespace sp::forms;

ReportOutput Pmonthsales::run(frame::Workspace& ws, const MonthSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBschno"), s.fromShift);
  out.variables.set(QStringLiteral("cEschno"), s.toShift);
  db::Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  PreparedTable t(db);
  if (!t.create(outp)) {
    out.error = t.error();
    return out;
  }
  Selection w(db);
  w.dateRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("tradedate")), s.from, s.to);
  w.codeRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("schno")), s.fromShift, s.toShift);
  // Stored dates (yyyy-MM-dd) sort as dates.
  const QString sql = groupedSelect(db, QStringLiteral("outp"), outp, QStringLiteral("tradedate"), kDaySums, w, {}, false);
  if (!t.fill(sql, w.binds())) {
    out.error = t.error();
    return out;
  }
  out.rows = t.read();
  if (!out.rows) out.error = t.error();
  return out;
}

MonthSalesScreen::MonthSalesScreen(QWidget* parent)
    : ReportScreen({QStringLiteral("pmonthsales"), QStringLiteral("每月銷售月報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent) {}

void MonthSalesScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  shifts_ = new CodeRangePicker(this);
  shifts_->setObjectName(QStringLiteral("Pchoice_w1"));
  shifts_->setCaption(QStringLiteral("班別代號 從"));
  shifts_->label2()->setCaption(QStringLiteral("至"));
  KeyLookup lk;
  lk.showForm = QStringLiteral("seekpossch");
  lk.showSelect = QStringLiteral("possch");
  lk.showOrder = QStringLiteral("posschn");
  lk.showKey = QStringLiteral("schno");
  shifts_->setLookup(lk);
  shifts_->beginDispValue = 1;
  shifts_->endDispValue = 2;
  shifts_->endBox()->setAccessibleName(QStringLiteral("班別代號 至"));
  shifts_->beginBox()->setMinimumWidth(cw * 12);
  shifts_->endBox()->setMinimumWidth(cw * 12);
  addField(shifts_, 0, 0);

  period_ = new RangePicker(this);
  period_->setObjectName(QStringLiteral("Pchoice_x1"));
  period_->setCaption(QStringLiteral("營業期間 從"));
  period_->label2()->setCaption(QStringLiteral("至"));
  period_->beginFill = {1, QStringLiteral("tradedate"), QStringLiteral("outp")};
  period_->endFill = {2, QStringLiteral("tradedate"), QStringLiteral("outp")};
  period_->endBox()->setAccessibleName(QStringLiteral("營業期間 至"));
  period_->beginBox()->setMinimumWidth(cw * 12);
  period_->endBox()->setMinimumWidth(cw * 12);
  addField(period_, 1, 0);
}

void MonthSalesScreen::fillDefaults() {
  shifts_->fill();
  period_->fill();
}

MonthSelection MonthSalesScreen::selection() const {
  MonthSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromShift = shifts_->beginValue();
  s.toShift = shifts_->endValue();
  return s;
}

void registerMonthlyReports() {
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("pmonthsales"), [](const frame::ScreenArgs& a) {
    return startReportScreen(new MonthSalesScreen,
                             a ? std::optional<std::pair<int, int>>({a->pad, a->entry}) : std::nullopt);
  });
}

}  // namespace sp::reports
