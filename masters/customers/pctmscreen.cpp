/*
 * Shows the criteria of the customer list and prints the customers they select. The constructor
 * builds the controls, created() fills the lists and the code range, and each run goes through
 * prepare(), which reads the controls with choice(), has selectCustomerList() build the rows and
 * sets the report variables. output() then sends them to the printing procedure and renderTo()
 * writes them to a file. Both drop the rows when the report is done, so every run selects afresh.
 */
#include "masters/customers/pctmscreen.h"

#include <QApplication>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using customer_list::kCodeWidth;
using customer_list::kCustomWidth;

using namespace sp::forms;
namespace setting = frame::setting;

PctmScreen::PctmScreen(QWidget* parent) : FormSet(QLatin1String(kName), QStringLiteral("客戶基本資料列印"), parent) {
  // Needed before choiceFields(), which places this control and its label in the first row.
  range_ = customerCodeRange(this);
  FormLayout form;
  form.sections = {choiceFields()};
  FormBuilder(this).build(form);
  // The starting values are set before the signal is connected, so layoutChosen() runs only for
  // later changes. With layout 1 it would have nothing to restrict.
  layout_->setValue(1);
  sort_->setValue(1);
  connect(layout_, &OptionGroup::valueChanged, this, [this](int v) { layoutChosen(v); });
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);  // a report screen's inputs are open
}

// The code range, the address, areas, category, salesperson and custom fields chosen, and how
// the list is laid out and ordered.
Section PctmScreen::choiceFields() {
  const QString all = QStringLiteral("(空白表全部)");
  auto text = [](const char* name, const QString& caption, int width) {
    return Field::text(QLatin1String(name), caption, {}, width);
  };
  auto combo = [](const char* name, const char* caption) {
    return Field::combo(QLatin1String(name), QString::fromUtf8(caption), {}, {}, {}, 24);
  };
  Section fields;
  fields.rows = {
      {Field::control(range_).captionedBy(range_->label1()).with(Field::note(all, QStringLiteral("Label7"))).spans(2)},
      {text("Text1", QStringLiteral("地        址"), 40).spans(2).into(&address_)},
      {text("Text2", QStringLiteral("區  域  別"), 30)
           .with(Field::note(QStringLiteral("(以','分隔,如:A01,A02)"), QStringLiteral("Label8")))
           .spans(2)
           .into(&area_)},
      {combo("Combo1", "類        別").with(Field::note(all, QStringLiteral("Label9"))).into(&category_)},
      {combo("Combo2", "業務代號").into(&sales_)},
  };
  // Two custom fields share a row, and the inner limit of 5 leaves the last row with one: Text3
  // and Text4, Text5 and Text6, then Text7. Index k is custom field k + 1 and box Text(k + 3).
  for (int i = 0; i < 5; i += 2) {
    Row r;
    for (int k = i; k < std::min(i + 2, 5); ++k) {
      const setting::CustomField cf = setting::customField(setting::FieldOwner::Customer, k + 1);
      // The Latin-1 bytes are a temporary that lasts until the end of this statement, so the name
      // must not be kept as a pointer beyond it.
      r << text(QStringLiteral("Text%1").arg(k + 3).toLatin1().constData(), cf.label, kCustomWidth)
               .shownWhen(cf.shown)
               .into(&custom_[k]);
    }
    fields.rows << r;
  }
  fields.rows << Row{Field::optionGroup(QStringLiteral("opkey1"), QStringLiteral("列印方式"), {},
                                        {QStringLiteral("一 般"), QStringLiteral("地 址"), QStringLiteral("區域別")})
                         .spans(2)
                         .into(&layout_)};
  fields.rows << Row{Field::optionGroup(QStringLiteral("opkey2"), QStringLiteral("排序方式"), {},
                                        {QStringLiteral("代號"), QStringLiteral("公司地址"), QStringLiteral("發票地址"),
                                         QStringLiteral("送貨1"), QStringLiteral("區域別")})
                         .spans(2)
                         .into(&sort_)};
  return fields;
}

PctmScreen::~PctmScreen() = default;

bool PctmScreen::setup() { return true; }

void PctmScreen::created() {
  category_->setItems(
      tableChoices(database(), QStringLiteral("ctmkind"), QStringLiteral("line_no"), QStringLiteral("ctmkname")));
  sales_->setItems(tableChoices(database(), QStringLiteral("sales"), QStringLiteral("salesno"),
                                QStringLiteral("salesno"), QStringLiteral("salesname")));
  // Selected after setItems(), as an index needs an item to point to.
  category_->setCurrentIndex(0);
  sales_->setCurrentIndex(0);
  range_->fill();
}

// The area layout goes with sort 5 only, so that order is set and the other four buttons are
// closed. Going back to layout 1 or 2 opens them again but leaves sort 5 selected until the user
// picks another.
void PctmScreen::layoutChosen(int layout) {
  const bool byArea = layout == 3;
  if (byArea) sort_->setValue(5);
  for (int i = 1; i <= 4; ++i) sort_->button(i)->setEnabled(!byArea);
}

// Turns the controls into plain values, where an empty text means no restriction. The layout is
// carried along, but selectCustomerList() does not use it; the runs read it from the control when
// they name the report.
CustomerListChoice PctmScreen::choice() const {
  CustomerListChoice c;
  c.from = text::big5Left(range_->beginValue(), kCodeWidth);
  c.to = text::big5Left(range_->endValue(), kCodeWidth);
  c.address = address_->box()->text().trimmed();
  c.areas = area_->box()->text().trimmed();
  c.category = category_->currentText().trimmed();
  // The list shows code and name; the code is the first word.
  c.salesno = sales_->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
  // Trimmed before it is split, since a leading blank would make the first word empty: "S01 Wang"
  // gives "S01", and a blank entry gives an empty code, which keeps every salesperson.
  for (int i = 0; i < 5; ++i) c.custom[i] = custom_[i]->box()->text().trimmed();
  c.layout = layout_->value();
  c.sort = sort_->value();
  return c;
}

bool PctmScreen::prepare() {
  list_ = selectCustomerList(database(), choice());
  // Covers both outcomes of selectCustomerList(), a null cursor and one without rows. The list is
  // emptied, so nothing stays behind from a run that is refused.
  if (!list_.rows || list_.rows->isEmpty()) {
    frame::msgbox(QStringLiteral("S無資料"));
    list_ = {};
    return false;
  }
  vars_.clear();
  vars_.set(QStringLiteral("lcCkname"), list_.lcCkname);
  vars_.set(QStringLiteral("cTitle"), frame::globals().xtitle);
  return true;
}

void PctmScreen::output(const PrintRun& run) {
  // Reset before prepare(), so that lastResult() after a run without data is not that of an
  // earlier one.
  last_ = {};
  if (!prepare()) return;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  frame::ReportCall call;
  // The call holds only a pointer to the rows, so list_ may be emptied only after xreport2() has
  // returned.
  call.table = list_.rows.get();
  call.variables = vars_;
  call.printerName = run.printer;
  call.parent = this;
  last_ = frame::xreport2(call, run.mode, customerListLayout(layout_->value()), run.firstPage, run.lastPage,
                          run.exportProgram);
  list_ = {};
}

report::ReportResult PctmScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  if (!prepare()) return last_;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  frame::CursorDataSource data(*list_.rows);
  report::ReportRequest req =
      frame::reportRequest(customerListLayout(layout_->value()), data, list_.rows->alias(), &vars_);
  req.mode = mode;
  req.outputFile = file;
  last_ = report::runReport(req);
  list_ = {};
  return last_;
}

}  // namespace sp::masters
