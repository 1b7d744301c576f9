/*
 * Lets the user pick a combo code, a level type and whether to show costs, then prints or exports
 * the combo's list. Both output and renderTo begin with prepare, which explodes the code from the
 * stored tables, fills an in-memory cursor and sets the report variables. The layout then runs
 * over that cursor and those variables, and the cursor is dropped. A code for a newly opened
 * screen travels through a file-level variable, set by openComboList and emptied by
 * takeComboListCode.
 */
#include "masters/combos/pbomscreen.h"

#include <QHBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {
QString pendingCode;
constexpr int kCodeWidth = 20;
}  // namespace

PbomScreen::PbomScreen(const QString& prodno, QWidget* parent)
    : FormSet(QStringLiteral("pbom"), QStringLiteral("貨品組立資料列印"), parent) {
  const QString tip = QStringLiteral("按此鈕可查詢貨品資料");
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::text(QStringLiteral("getkey1"), QStringLiteral("成品代號"), {}, kCodeWidth + 4)
                    .shownOnly()
                    .into(&code_)
                    .button({QStringLiteral("Command1"), QStringLiteral("..."), tip, tip,
                             [this] {
                               const QString g = searchGoods(this);
                               // A blank answer from the picker leaves the shown code as it was.
                               if (!g.trimmed().isEmpty()) code_->box()->setText(g);
                             }})},
               {Field::optionGroup(QStringLiteral("opkey1"), QStringLiteral("資料型態"), {},
                                   {QStringLiteral("單階"), QStringLiteral("多階"), QStringLiteral("尾階")})
                    .into(&type_)},
               {Field::check(QStringLiteral("chkbox1"), QStringLiteral("顯示成本"), {}).into(&cost_)}}}};
  // The members named in the into calls are null until the form is built, so the starting values
  // can only be set after this.
  FormBuilder(this).build(form);
  code_->box()->setText(prodno);
  type_->setValue(1);
  cost_->setChecked(false);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  // The panel only supplies the run's mode, printer and pages; the code, type and cost tick are
  // read from the fields at each run, so changes between two outputs take effect.
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);  // a report screen's inputs are open
}

// Defined here, where cursor.h is included, because destroying work_ needs the complete Cursor
// type.
PbomScreen::~PbomScreen() = default;

// The choices count from 1 in the order of their captions, so 2 is 多階 and 3 is 尾階; any other value
// falls back to the combo's own lines.
BomType PbomScreen::bomType() const {
  switch (type_->value()) {
    case 2: return BomType::Multi;
    case 3: return BomType::Final;
    default: return BomType::Single;
  }
}

QString PbomScreen::layoutName() const {
  return bomType() == BomType::Single ? QStringLiteral("rpbom") : QStringLiteral("rpbom_m");
}

bool PbomScreen::prepare() {
  const QString code = text::big5Pad(db::keyText(code_->box()->text(), kCodeWidth), kCodeWidth);
  const BomExplosion ex = bomexplode(database(), code, bomType());
  // Tested before found, because a failed header read also leaves found false and would otherwise
  // be reported as a missing combo.
  if (!ex.error.isEmpty()) {
    frame::msgbox(QStringLiteral("W") + ex.error);
    return false;
  }
  if (!ex.found) {
    frame::msgbox(QString::fromUtf8(kMsgBomNoHeader));
    return false;
  }
  // The work table: every field of bitem, then the component's name and unit.
  QList<db::FieldDef> fields;
  // Taking the columns from the table definition keeps their types and widths the same as in
  // bitem. The two added columns hold what the explosion looked up in goods.
  if (const db::TableDef* t = database().tableDef(QStringLiteral("bitem"))) fields = t->fields;
  fields << db::C(QStringLiteral("goodname"), 98) << db::C(QStringLiteral("unit"), 4);
  work_ = db::Cursor::inMemory(fields);
  work_->setAlias(QStringLiteral("pbom_w"));
  // Rows are appended in the explosion's order, which is the print order, so no sort follows. A
  // new field in BomRow needs its own line here to reach the layouts.
  for (const BomRow& r : ex.rows) {
    work_->append();
    work_->setValue(QStringLiteral("prodno"), QVariant(r.prodno));
    work_->setValue(QStringLiteral("goodno"), QVariant(r.goodno));
    work_->setValue(QStringLiteral("bomqty"), r.bomqty);
    work_->setValue(QStringLiteral("unitcost"), r.unitcost);
    work_->setValue(QStringLiteral("desc2"), QVariant(r.desc2));
    work_->setValue(QStringLiteral("badrate"), r.badrate);
    work_->setValue(QStringLiteral("line_no"), r.line_no);
    work_->setValue(QStringLiteral("bomlevel"), r.bomlevel);
    work_->setValue(QStringLiteral("bomfinal"), QVariant(r.bomfinal));
    work_->setValue(QStringLiteral("mgoodno"), QVariant(r.mgoodno));
    work_->setValue(QStringLiteral("mbomqty"), r.mbomqty);
    work_->setValue(QStringLiteral("supno"), QVariant(r.supno));
    work_->setValue(QStringLiteral("lminqty"), r.lminqty);
    work_->setValue(QStringLiteral("goodname"), QVariant(r.goodname));
    work_->setValue(QStringLiteral("unit"), QVariant(r.unit));
  }
  // Appending leaves the cursor on the last row, so it is put back to the start for the report.
  work_->first();
  // The values the layouts read besides the work table.
  vars_.clear();
  const BomHeader& h = ex.header;
  // This is the text as it stands in the box, while the lookup above used the padded key.
  vars_.set(QStringLiteral("cProdno"), code_->box()->text());
  vars_.set(QStringLiteral("dDatadate"), h.datadate);
  vars_.set(QStringLiteral("nStdqty"), report::number(h.stdqty));
  vars_.set(QStringLiteral("nTcost"), report::number(h.tcost));
  vars_.set(QStringLiteral("cRem"), h.rem);
  vars_.set(QStringLiteral("cGoodname"), h.goodname);
  vars_.set(QStringLiteral("cUnit"), h.unit);
  vars_.set(QStringLiteral("lcBomtype"), bomTypeCaption(bomType()));
  // Both names carry the same cost tick and have to be changed together.
  vars_.set(QStringLiteral("lChkmk"), cost_->isChecked());
  vars_.set(QStringLiteral("lChkmark"), cost_->isChecked());
  vars_.set(QStringLiteral("cTradeno"), QString());
  vars_.set(QStringLiteral("dChgdate"), QDate());
  vars_.set(QStringLiteral("cpridec"), setting::number(setting::pricedec));
  vars_.set(QStringLiteral("camodec"), setting::number(setting::amtdec));
  vars_.set(QStringLiteral("cbomdec"), setting::number(setting::bomdec));
  auto& g = frame::globals();
  // The same three decimals settings also go into the globals, here in their stored form instead
  // of as numbers.
  g.cpridec = setting::stored(setting::pricedec);
  g.camodec = setting::stored(setting::amtdec);
  g.cbomdec = setting::stored(setting::bomdec);
  return true;
}

void PbomScreen::output(const PrintRun& run) {
  // Cleared first, so that after a failed prepare lastResult does not return the previous run's
  // result.
  last_ = {};
  if (!prepare()) return;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));  // counted before the output
  frame::ReportCall call;
  // The call gets a bare pointer and work_ stays the owner, so the reset must wait until xreport2
  // has returned.
  call.table = work_.get();
  call.variables = vars_;
  call.printerName = run.printer;
  call.parent = this;
  last_ = frame::xreport2(call, run.mode, layoutName(), run.firstPage, run.lastPage, run.exportProgram);
  work_.reset();  // the work table goes with the output
}

report::ReportResult PbomScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  if (!prepare()) return last_;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  // The data source refers to the work table and the request is given the address of vars_, so
  // both must stay unchanged until runReport is done.
  frame::CursorDataSource data(*work_);
  report::ReportRequest req = frame::reportRequest(layoutName(), data, work_->alias(), &vars_);
  req.mode = mode;
  req.outputFile = file;
  last_ = report::runReport(req);
  work_.reset();
  return last_;
}

void openComboList(const QString& prodno, QWidget*) {
  // Stored before the open call, which passes only the screen's name and so cannot carry the code
  // itself.
  pendingCode = prodno;
  frame::ScreenRegistry::instance().open(QStringLiteral("pbom"));
}

// Taking the code empties the variable, so a second call returns an empty string and an old code
// does not turn up in a later screen.
QString takeComboListCode() {
  QString c = pendingCode;
  pendingCode.clear();
  return c;
}

}  // namespace sp::masters
