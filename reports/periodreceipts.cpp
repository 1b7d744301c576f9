#include "reports/periodreceipts.h"

#include "forms/framework/pickers.h"
#include "frame/screens.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {
QString q(const QString& name) { return Database::quote(name); }
}  // namespace

ReportOutput Pdayci::run(frame::Workspace& ws, const PeriodReceiptSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(s.separate ? kLayout : kLayout2);
  out.variables.set(QStringLiteral("lcBdayno"), s.from);
  out.variables.set(QStringLiteral("lcEdayno"), s.to);
  out.variables.set(QStringLiteral("lcBctmno"), s.fromCtm);
  out.variables.set(QStringLiteral("lcEctmno"), s.toCtm);
  out.variables.set(QStringLiteral("lChk"), s.separate);
  Database& db = ws.db();
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  const QString nameOf =
      QStringLiteral("COALESCE((SELECT m.%1 FROM %2 m WHERE m.%3 = %4 ORDER BY m.\"_rowid\"%5), '')")
          .arg(q(QStringLiteral("ctmname")), ctm, q(QStringLiteral("ctmno")), QStringLiteral("%1"), db.limit(1));

  // The heading's name: only a customer whose code is exactly the "from" code.
  QString name;
  const QString fromCode = s.fromCtm.trimmed();
  if (!fromCode.isEmpty()) {
    const QVariant v = db.scalar(QStringLiteral("SELECT %1").arg(nameOf.arg(QStringLiteral("?"))), {fromCode});
    name = text::rtrim(v.toString());
  }
  out.variables.set(QStringLiteral("lcCtmname"), name);

  const QList<db::FieldDef> cashin = tableFields(db, QStringLiteral("cashin"));
  QList<db::FieldDef> fields = cashin;
  const db::FieldDef* ctmname = db.tableDef(QStringLiteral("ctm"))->field(QStringLiteral("ctmname"));
  fields << db::C(QStringLiteral("ctmname"), ctmname ? ctmname->width : 50);
  PreparedTable t(db);
  if (!t.create(fields)) {
    out.error = t.error();
    return out;
  }
  QStringList cols;
  for (const db::FieldDef& f : cashin) cols << QStringLiteral("c.") + q(f.name);
  cols << nameOf.arg(QStringLiteral("c.") + q(QStringLiteral("ctmno")));
  Selection w(db);
  w.dateRange(QStringLiteral("c.") + q(QStringLiteral("datadate")), s.from, s.to);
  w.codeRange(QStringLiteral("c.") + q(QStringLiteral("ctmno")), s.fromCtm, s.toCtm);
  const QString sql = QStringLiteral("SELECT %1 FROM %2 c%3 ORDER BY %4, c.%5, c.\"_rowid\"")
                          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("cashin")),
                               w.where(), db.big5Order(QStringLiteral("c.") + q(QStringLiteral("ctmno"))),
                               q(QStringLiteral("datadate")));
  if (!t.fill(sql, w.binds())) {
    out.error = t.error();
    return out;
  }
  out.rows = t.read();
  if (!out.rows) {
    out.error = t.error();
    return out;
  }
  if (out.rows->isEmpty()) return out;
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno")) ||
      !out.relate(t, QStringLiteral("currency"), QStringLiteral("currency"), QStringLiteral("curtype")))
    out.rows.reset();
  return out;
}

void customerRangeControls(CodeRangePicker* range, FormSet* form) {
  range->setLookup(KeyLookup{});  // seekctm over ctm by ctmno
  range->beginDispValue = 1;
  range->endDispValue = 2;
  for (BareKeyField* box : {range->beginBox(), range->endBox()}) {
    box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"));
    box->onRightClick = [box, form](const QPoint&) {
      if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
      const auto answer = openPicker(QStringLiteral("ctmsfmt"), {form, {}, 5, 20, {}});
      if (!answer || isNoShow(*answer)) return;
      const QString code = answer->toString();
      if (!code.trimmed().isEmpty()) box->setText(code);
    };
  }
}

PeriodReceiptsScreen::PeriodReceiptsScreen(QWidget* parent)
    : ReportScreen({QStringLiteral("pdayci"), QStringLiteral("客戶期間收款明細表"), AmountDecimals::ByMode,
                    QStringLiteral("S無資料")},
                   parent) {}

void PeriodReceiptsScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  period_ = new RangePicker(this);
  period_->setObjectName(QStringLiteral("Pchoice_x1"));
  period_->setCaption(QStringLiteral("查詢期間 從"));
  period_->label2()->setCaption(QStringLiteral("至"));
  period_->beginFill = {1, QStringLiteral("datadate"), QStringLiteral("cashin")};
  period_->endFill = {2, QStringLiteral("datadate"), QStringLiteral("cashin")};
  period_->endBox()->setAccessibleName(QStringLiteral("查詢期間 至"));
  period_->beginBox()->setMinimumWidth(cw * 12);
  period_->endBox()->setMinimumWidth(cw * 12);
  addField(period_, 0, 0);

  customers_ = new CodeRangePicker(this);
  customers_->setObjectName(QStringLiteral("Pchoice_w1"));
  customers_->setCaption(QStringLiteral("客戶代號 從"));
  customers_->label2()->setCaption(QStringLiteral("至"));
  customerRangeControls(customers_, this);
  customers_->endBox()->setAccessibleName(QStringLiteral("客戶代號 至"));
  customers_->beginBox()->setMinimumWidth(cw * 12);
  customers_->endBox()->setMinimumWidth(cw * 12);
  addField(customers_, 1, 0);

  separate_ = new CheckBox(QStringLiteral("分張列印"), {}, this);
  separate_->setObjectName(QStringLiteral("Check1"));
  separate_->setAccessibleName(QStringLiteral("分張列印"));
  addField(separate_, 2, 0);
}

void PeriodReceiptsScreen::fillDefaults() {
  period_->fill();
  customers_->fill();
  separate_->setChecked(false);
}

PeriodReceiptSelection PeriodReceiptsScreen::selection() const {
  PeriodReceiptSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.separate = separate_->isChecked();
  return s;
}

void registerPeriodReceiptReports() {
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("pdayci"), [](const frame::ScreenArgs& a) {
    return startReportScreen(new PeriodReceiptsScreen,
                             a ? std::optional<std::pair<int, int>>({a->pad, a->entry}) : std::nullopt);
  });
}

}  // namespace sp::reports
