/*
 * Collects customer filters, selects the matching point balances and sends them to the output
 * chosen on the print panel or to a file. build() lays out the fields and stores the control
 * pointers, created() fills the lists, and choice() reads the controls, so it may run only after
 * build(). output() and renderTo() share prepare() and record their result in last_.
 */
#include "receivables/points/pctmpointscreen.h"

#include <QBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "receivables/customerrange.h"
#include "receivables/points/pointsreport.h"
#include "receivables/points/pointsrules.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

namespace {
constexpr char kLayout[] = "rpctmpoint";
}

// Creates no controls; the pointers stay null until build() has run.
PctmpointScreen::PctmpointScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("客戶點數餘額明細表"), parent) {
  setCondFlag(EditState::Edit);
}

void PctmpointScreen::build() {
  range_ = customerRange(this, QStringLiteral("pchoice_w1"));
  const Field all = Field::note(QStringLiteral("(空白表全部)"));
  auto combo = [&](const char* name, const QString& caption) {
    return Field::combo(QLatin1String(name), caption, {}, {}, {}, 24).with(all).spans(2);
  };
  QList<Row> rows = {
      {rangeCell(range_).spans(2)},
      {Field::text(QStringLiteral("Text1"), QStringLiteral("地        址"), {}, 40).spans(2).into(&address_)},
      {Field::text(QStringLiteral("Text2"), QStringLiteral("區  域  別"), {}, 30).spans(2).into(&area_)},
      {combo("Combo1", QStringLiteral("類        別")).into(&category_)},
      {combo("Combo2", QStringLiteral("業務代號")).into(&sales_)},
  };
  // The customer's own fields, two a row.
  for (int i = 0; i < 5; ++i) {
    // Even i opens a new row before the field is appended, so rows.last() is the right one: fields
    // 1 and 2, then 3 and 4, then 5 alone.
    if (i % 2 == 0) rows << Row{};
    const st::CustomField own = st::customField(st::FieldOwner::Customer, i + 1);
    // into() has to fill the pointer for hidden fields too, as choice() dereferences all five.
    rows.last()
        << Field::text(QStringLiteral("Text%1").arg(i + 3), own.label, {}, 20).shownWhen(own.shown).into(&custom_[i]);
  }
  FormLayout form;
  form.sections = {Section{{}, rows}};
  FormBuilder(this).build(form);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
}

void PctmpointScreen::created() {
  category_->setItems(
      tableChoices(database(), QStringLiteral("ctmkind"), QStringLiteral("line_no"), QStringLiteral("ctmkname")));
  sales_->setItems(tableChoices(database(), QStringLiteral("sales"), QStringLiteral("salesno"),
                                QStringLiteral("salesno"), QStringLiteral("salesname")));
  category_->setCurrentIndex(0);
  sales_->setCurrentIndex(0);
  range_->fill();
}

masters::CustomerListChoice PctmpointScreen::choice() const {
  masters::CustomerListChoice c;
  // Both ends are cut to 10, the width CodeRange also uses for customer codes.
  c.from = text::big5Left(range_->beginValue(), 10);
  c.to = text::big5Left(range_->endValue(), 10);
  c.address = address_->box()->text().trimmed();
  c.areas = area_->box()->text().trimmed();
  c.category = category_->currentText().trimmed();
  // The list entries are built from salesno and salesname, and only the part up to the first blank
  // is passed on: "S01 North" becomes "S01". The category, by contrast, goes on whole.
  c.salesno = sales_->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
  for (int i = 0; i < 5; ++i) c.custom[i] = custom_[i]->box()->text().trimmed();
  return c;
}

bool PctmpointScreen::prepare(masters::CustomerList* list, report::Variables* vars) {
  *list = selectPointBalances(database(), choice());
  // Null rows and zero rows end the same way, with the message and false; the variables are then
  // left unset and the callers stop.
  if (!list->rows || list->rows->isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNoData));
    return false;
  }
  vars->set(QStringLiteral("lcCkname"), list->lcCkname);
  setDecimalVariables(*vars, true);
  return true;
}

void PctmpointScreen::output(const PrintRun& run) {
  // Cleared first so that a run without rows does not leave the previous result behind.
  last_ = {};
  masters::CustomerList list;
  report::Variables vars;
  if (!prepare(&list, &vars)) return;
  last_ = printTable(this, *list.rows, vars, QLatin1String(kLayout), run);
}

report::ReportResult PctmpointScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  masters::CustomerList list;
  report::Variables vars;
  if (!prepare(&list, &vars)) return last_;
  last_ = renderTable(*list.rows, vars, QLatin1String(kLayout), file, mode);
  return last_;
}

void registerPctmpoint() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(PctmpointScreen::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* w = new PctmpointScreen;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // start() gets the pad and entry only when the screen was opened with arguments. If it
        // fails, the window is deleted here and the registry receives null.
        if (!(a ? w->start(a->pad, a->entry) : w->start())) {
          delete w;
          return nullptr;
        }
        return w;
      },
      frame::ScreenMode::Modal);
}

}  // namespace sp::receivables
