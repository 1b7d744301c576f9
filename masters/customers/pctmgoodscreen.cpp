/*
 * Prints one customer's special-price lines with the goods data that belongs to them. Each run,
 * whether from the print panel or into a file, first calls prepare(), which copies the lines to a
 * work cursor, collects the goods they name in a second cursor and fills the report variables. The
 * report then joins the two through a relation on goodno. The customer code reaches the
 * constructor through a file-level string that openSpecialPriceList() sets and
 * takeSpecialPriceListCode() empties.
 */
#include "masters/customers/pctmgoodscreen.h"

#include <QSet>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/ctmgood.h"
#include "masters/customers/pctm.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {
QString pendingCode;
}

PctmgoodScreen::PctmgoodScreen(const QString& ctmno, QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("客戶貨號明細列印"), parent), ctmno_(ctmno) {
  FormLayout form;
  form.sections = {Section{
      {}, {{Field::text(QStringLiteral("getkey1"), QStringLiteral("客戶代號"), {}, 12).shownOnly().into(&code_)}}}};
  FormBuilder(this).build(form);
  // For display only, since prepare() reads ctmno_ and not this box. The pointer is filled in by
  // build(), which therefore has to run first.
  code_->box()->setText(ctmno);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);
}

PctmgoodScreen::~PctmgoodScreen() = default;

bool PctmgoodScreen::prepare() {
  // The three decimal settings are placed twice, in the globals here and among the report
  // variables below, and are read again at each run so that a changed setting takes effect.
  auto& g = frame::globals();
  g.cqtydec = setting::stored(setting::qtydec);
  g.cpridec = setting::stored(setting::pricedec);
  g.camodec = setting::stored(setting::amtdec);
  QString err;
  auto head = db::Cursor::openByKey(database(), QStringLiteral("ctmgood"), QStringLiteral("ctmno"), ctmno_, &err);
  auto lines = db::Cursor::openByKey(database(), QStringLiteral("cgitem"), QStringLiteral("ctmno"), ctmno_, &err);
  const db::TableDef* cg = database().tableDef(QStringLiteral("cgitem"));
  const db::TableDef* gd = database().tableDef(QStringLiteral("goods"));
  // Only the lines and the two table definitions are required. A missing ctmgood record does not
  // stop the run; its date and remark are then left empty.
  if (!lines || !cg || !gd || lines->isEmpty()) {
    frame::msgbox(QStringLiteral("S無資料"));
    return false;
  }
  // Has to come before the loop, because the rows of work_ are appended in the order they are read
  // here.
  lines->setOrder({QStringLiteral("ctmno"), QStringLiteral("goodno")});  // the line view's order
  work_ = db::Cursor::inMemory(cg->fields);
  work_->setAlias(QStringLiteral("pctmgood_w"));
  goods_ = db::Cursor::inMemory(gd->fields);
  goods_->setAlias(QStringLiteral("goods"));
  // Keeps each goods code to one row in goods_ while every line still goes to work_: lines for A,
  // A and B give three work rows and at most two goods rows.
  QSet<QString> seen;
  for (bool ok = lines->first(); ok; ok = lines->next()) {
    work_->append();
    for (int i = 0; i < lines->columnCount(); ++i) work_->setValue(lines->column(i).name, lines->value(i));
    const QString code = lines->text(QStringLiteral("goodno"));
    if (seen.contains(code)) continue;
    seen.insert(code);
    // Goods no longer on file print with empty goods fields.
    auto gr = db::Cursor::openByKey(database(), QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
    if (gr && gr->first()) {
      goods_->append();
      for (int i = 0; i < gr->columnCount(); ++i) goods_->setValue(gr->column(i).name, gr->value(i));
    }
  }
  work_->first();
  // The source is built on the cursor goods_ points to, so it has to be renewed whenever prepare()
  // replaces that cursor.
  goodsSource_ = std::make_unique<frame::CursorDataSource>(*goods_);
  vars_.clear();
  vars_.set(QStringLiteral("cCtmno"), ctmno_);
  vars_.set(QStringLiteral("dIndate"), head && head->first() ? head->date(QStringLiteral("indate")) : QDate());
  vars_.set(QStringLiteral("cRem"), head && head->first() ? head->text(QStringLiteral("rem")) : QString());
  vars_.set(QStringLiteral("cCtmname"), customerName(database(), ctmno_));
  vars_.set(QStringLiteral("cqtydec"), setting::number(setting::qtydec));
  vars_.set(QStringLiteral("cpridec"), setting::number(setting::pricedec));
  vars_.set(QStringLiteral("camodec"), setting::number(setting::amtdec));
  vars_.set(QStringLiteral("cTitle"), g.xtitle);
  return true;
}

void PctmgoodScreen::output(const PrintRun& run) {
  // Cleared first, so that a run without data does not leave the previous run's result in
  // lastResult().
  last_ = {};
  if (!prepare()) return;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  frame::ReportCall call;
  // A plain pointer: work_ must stay alive until xreport2() returns and is released only after
  // that.
  call.table = work_.get();
  call.variables = vars_;
  call.relations.emplace_back(QStringLiteral("goods"), goodsSource_.get(), QStringLiteral("goodno"),
                              QStringLiteral("goodno"));
  call.printerName = run.printer;
  call.parent = this;
  last_ = frame::xreport2(call, run.mode, QStringLiteral("rpctmg"), run.firstPage, run.lastPage, run.exportProgram);
  work_.reset();
}

report::ReportResult PctmgoodScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  if (!prepare()) return last_;
  vars_.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  frame::CursorDataSource data(*work_);
  report::ReportRequest req = frame::reportRequest(QStringLiteral("rpctmg"), data, work_->alias(), &vars_);
  req.relations.emplace_back(QStringLiteral("goods"), goodsSource_.get(), QStringLiteral("goodno"),
                             QStringLiteral("goodno"));
  req.mode = mode;
  req.outputFile = file;
  last_ = report::runReport(req);
  work_.reset();
  return last_;
}

void openSpecialPriceList(const QString& ctmno, FormSet* opener) {
  // Code and rights must both be set before open(), because the registered factory takes the code
  // while it constructs the screen. A null opener leaves the rights empty, and takeOpenerRights()
  // then looks among the active windows.
  pendingCode = ctmno;
  setOpenerRights(opener ? opener->userRight() : QString());
  frame::ScreenRegistry::instance().open(QLatin1String(PctmgoodScreen::kName));
}

// Emptied on reading, so a window opened later by another way gets an empty code and not the last
// customer's.
QString takeSpecialPriceListCode() {
  QString c = pendingCode;
  pendingCode.clear();
  return c;
}

}  // namespace sp::masters
