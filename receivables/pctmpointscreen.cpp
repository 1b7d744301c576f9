/*
 * Asks for customer filters and prints the point balances they select through one report layout.
 * The constructor creates the controls, created() fills the choice lists from the database, and
 * choice() turns the entries into a filter record. Both outputs, the panel's output() and the file
 * writer renderTo(), go through prepare(), which selects the rows and sets the report variables or
 * stops with a message when nothing matches. The outcome of the latest run stays in last_.
 */
#include "receivables/pctmpointscreen.h"

#include <QHBoxLayout>

#include "frame/msgbox.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"
#include "platform/text/big5.h"
#include "receivables/pointsrangewindow.h"
#include "receivables/pointsreport.h"
#include "receivables/pointsrules.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

namespace {

constexpr char kLayout[] = "rpctmpoint";

LabeledText* freeText(FormSet* form, const QString& name, const QString& caption, int width) {
  auto* t = new LabeledText(caption, {}, form);
  t->setObjectName(name);
  t->box()->setAccessibleName(caption);
  // Width counts average characters of the box's own font: 40 at 8 pixels each gives at least 320
  // pixels. It is a minimum size only and puts no limit on the text length.
  t->box()->setMinimumWidth(t->box()->fontMetrics().averageCharWidth() * width);
  return t;
}

}  // namespace

PctmpointScreen::PctmpointScreen(QWidget* parent)
    : FormSet(QStringLiteral("pctmpoint"), QStringLiteral("客戶點數餘額明細表"), parent) {
  const int cw = fontMetrics().averageCharWidth();
  range_ = new CodeRangePicker(this);
  range_->setObjectName(QStringLiteral("pchoice_w1"));
  range_->setCaption(QStringLiteral("客戶代號 從"));
  range_->label2()->setCaption(QStringLiteral("至"));
  range_->setLookup(KeyLookup::customer());
  range_->beginDispValue = 1;
  range_->endDispValue = 2;
  range_->endBox()->setAccessibleName(QStringLiteral("至"));
  // The casts give both ends one pointer type, which the braced list needs for its type to be
  // deduced.
  for (KeyBox* b : {static_cast<KeyBox*>(range_->beginBox()), static_cast<KeyBox*>(range_->endBox())}) {
    customerSearchOnRightClick(b, this);
    b->setMinimumWidth(cw * 12);
  }
  addField(range_, 0, 0, 1, 2);
  address_ = freeText(this, QStringLiteral("Text1"), QStringLiteral("地        址"), 40);
  addField(address_, 1, 0, 1, 2);
  area_ = freeText(this, QStringLiteral("Text2"), QStringLiteral("區  域  別"), 30);
  addField(area_, 2, 0, 1, 2);

  // Returns the inner combo box, although the wrapper holding caption, box and note is what goes
  // into the grid, so the members point at the control that is later filled and read.
  auto combo = [&](const QString& name, const QString& caption, int row) {
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* c = new ComboBox({}, w);
    c->setObjectName(name);
    c->setEditable(true);
    c->setAccessibleName(caption);
    c->setMinimumWidth(cw * 24);
    l->addWidget(new Label(caption, w));
    l->addWidget(c);
    l->addWidget(new Label(QStringLiteral("(空白表全部)"), w));
    l->addStretch(1);
    addField(w, row, 0, 1, 2);
    return c;
  };
  category_ = combo(QStringLiteral("Combo1"), QStringLiteral("類        別"), 3);
  sales_ = combo(QStringLiteral("Combo2"), QStringLiteral("業務代號"), 4);
  for (int i = 0; i < 5; ++i) {
    const auto f = st::customField(st::FieldOwner::Customer, i + 1);
    custom_[i] = freeText(this, QStringLiteral("Text%1").arg(i + 3), f.label, 20);
    // A field switched off in the settings is hidden but still created, because choice() reads all
    // five boxes.
    custom_[i]->setVisible(f.shown);
    // Integer division pairs the fields: i = 3 goes to row 6, column 1, and i = 4 alone to row 7,
    // column 0.
    addField(custom_[i], 5 + i / 2, i % 2);
  }
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);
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
  c.from = text::big5Left(range_->beginValue(), 10);
  c.to = text::big5Left(range_->endValue(), 10);
  c.address = address_->box()->text().trimmed();
  c.areas = area_->box()->text().trimmed();
  c.category = category_->currentText().trimmed();
  // Keeps the text before the first blank, so "A01 North" gives "A01"; trimming first stops a
  // leading blank from producing an empty code.
  c.salesno = sales_->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
  for (int i = 0; i < 5; ++i) c.custom[i] = custom_[i]->box()->text().trimmed();
  return c;
}

bool PctmpointScreen::prepare(masters::CustomerList* list, report::Variables* vars) {
  *list = selectPointBalances(database(), choice());
  // Past this check rows is non-null and holds at least one row, which lets both callers
  // dereference it.
  if (!list->rows || list->rows->isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNoData));
    return false;
  }
  vars->set(QStringLiteral("lcCkname"), list->lcCkname);
  setDecimalVariables(*vars, true);
  return true;
}

void PctmpointScreen::output(const PrintRun& run) {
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
      QStringLiteral("pctmpoint"),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* w = new PctmpointScreen;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A screen that fails to start is deleted here and reported as null; one that starts
        // deletes itself on closing, so a pointer kept to it goes stale then.
        if (!(a ? w->start(a->pad, a->entry) : w->start())) {
          delete w;
          return nullptr;
        }
        return w;
      },
      frame::ScreenMode::Modal);
}

}  // namespace sp::receivables
