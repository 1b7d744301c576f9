/*
 * Screen that asks for a period and one customer and prints that customer's point movements.
 * build() creates the controls, created() then fills the period, and the customer's name follows
 * the code, whether typed or picked. Printing and rendering to a file both go through prepare(),
 * which reads the controls by choice(), selects the rows and hands back nothing when there is
 * nothing to print. The result of the latest run is kept in last_.
 */
#include "receivables/points/ppointioscreen.h"

#include <QBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "platform/text/big5.h"
#include "receivables/customerrange.h"
#include "receivables/points/pointsreport.h"

namespace sp::receivables {

using namespace sp::forms;

namespace {
constexpr char kLayout[] = "rppointio";
}

PpointioScreen::PpointioScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("客戶點數異動明細表"), parent) {
  setCondFlag(EditState::Edit);
}

void PpointioScreen::build() {
  period_ = new RangePicker(this);
  period_->setObjectName(QStringLiteral("pchoice_x1"));
  period_->setCaption(QStringLiteral("查詢期間 從"));
  period_->label2()->setCaption(QStringLiteral("至"));
  period_->endBox()->setAccessibleName(QStringLiteral("至"));
  period_->beginFill = {1, QStringLiteral("tradedate"), QStringLiteral("outp")};
  period_->endFill = {2, QStringLiteral("tradedate"), QStringLiteral("outp")};
  FormLayout form;
  form.sections = {Section{{},
                           {{rangeCell(period_)},
                            {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("客戶代號"), {}, {}, 10)
                                 .into(&customer_)
                                 .button(SideButton(QStringLiteral("Command1"), QStringLiteral("....."),
                                                    QStringLiteral("按此鈕可查詢客戶資料"), QStringLiteral("....."),
                                                    [this] { searchCustomer(); })
                                             .into(&search_))},
                            {Field::text(QStringLiteral("Text1"), QStringLiteral("客戶名稱"), {}, 40).into(&name_)}}}};
  // Sets customer_, search_ and name_ through the into() targets above, so those pointers must not
  // be used before this call.
  FormBuilder(this).build(form);
  name_->box()->setReadOnly(true);
  // The name is derived from the code, so the box takes neither typing nor focus and the Tab key
  // passes over it.
  name_->box()->setFocusPolicy(Qt::NoFocus);
  // Fires when the user presses Enter or leaves the box, so the table is not read at each
  // keystroke.
  connect(customer_->box(), &QLineEdit::editingFinished, this, [this] { showName(); });

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
}

void PpointioScreen::created() { period_->fill(); }

// Starts from an empty name and sets it only when a row is found, so the name of an earlier
// customer does not stay beside a new code.
void PpointioScreen::showName() {
  const QString code = text::rtrim(customer_->box()->text());
  QString name;
  if (!code.isEmpty()) {
    QString err;
    if (auto c = db::Cursor::openByKey(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"), code, &err);
        c && c->first())
      name = c->text(QStringLiteral("ctmname"));
  }
  name_->box()->setText(name);
}

void PpointioScreen::searchCustomer() {
  // Without a registered picker the button does nothing.
  if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
  const auto answer = openPicker(QStringLiteral("ctmsfmt"), {this, customer_->box()->text(), 5, 20, {}});
  // A cancelled search, or an answer without a code, leaves the box and the name as they were.
  if (!answer || isNoShow(*answer)) return;
  const QString code = answer->toString();
  if (code.trimmed().isEmpty()) return;
  customer_->box()->setText(code);
  // Setting the text from code does not emit editingFinished, so the name has to be refreshed
  // here.
  showName();
  customer_->box()->setFocus();
}

// A period end that holds no date becomes a null QDate, which the selection treats as open. The
// code is cut to 10, the same figure the field is built with.
PointMovementChoice PpointioScreen::choice() const {
  PointMovementChoice c;
  c.from = period_->beginValue().toDate();
  c.to = period_->endValue().toDate();
  c.ctmno = text::big5Left(customer_->box()->text(), 10);
  return c;
}

// Returns null when there is nothing to print, and callers simply stop. A blank customer or an
// empty result is told to the user, a failed read goes to the log. `vars` is filled only when rows
// are returned.
std::unique_ptr<db::Cursor> PpointioScreen::prepare(report::Variables* vars) {
  const PointMovementChoice c = choice();
  if (c.ctmno.trimmed().isEmpty()) {
    frame::msgbox(QStringLiteral("W請輸入客戶代號!"));
    return nullptr;
  }
  QString err;
  auto rows = selectPointMovements(database(), c, &err);
  if (!rows) {
    qWarning("ppointio: %s", qPrintable(err));
    return nullptr;
  }
  if (rows->isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNoData));
    return nullptr;
  }
  setDecimalVariables(*vars, false);
  return rows;
}

void PpointioScreen::output(const PrintRun& run) {
  // Cleared first, so after a run that stops in prepare() lastResult() does not show the run
  // before it.
  last_ = {};
  report::Variables vars;
  auto rows = prepare(&vars);
  if (!rows) return;
  last_ = printTable(this, *rows, vars, QLatin1String(kLayout), run);
}

report::ReportResult PpointioScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  report::Variables vars;
  auto rows = prepare(&vars);
  // Returns the empty result just set above, not null or an error of its own.
  if (!rows) return last_;
  last_ = renderTable(*rows, vars, QLatin1String(kLayout), file, mode);
  return last_;
}

void registerPpointio() {
  frame::ScreenRegistry::instance().registerScreen(QLatin1String(PpointioScreen::kName),
                                                   [](const frame::ScreenArgs& a) -> QWidget* {
                                                     auto* w = new PpointioScreen;
                                                     // Once started, the window frees itself on closing;
                                                     // a window whose start fails was never handed over
                                                     // and is deleted here.
                                                     w->setAttribute(Qt::WA_DeleteOnClose);
                                                     if (!(a ? w->start(a->pad, a->entry) : w->start())) {
                                                       delete w;
                                                       return nullptr;
                                                     }
                                                     return w;
                                                   });
}

}  // namespace sp::receivables
