/*
 * Prints a billing month's statements for a range of customers through one shared loop, run(),
 * which hands every finished statement to a callback. That loop takes the settings and the boxes
 * once, asks CustomerStatement for the customer list and all figures, then builds variables and
 * detail lines customer by customer. output() supplies a callback that goes to the panel's
 * printer, preview or export, renderTo() one that writes files. stop_ links the F4 action with the
 * loop, which polls it through stopped(). The registration at the end also gives the layouts their
 * getsize function.
 */
#include "receivables/statements/pctmdescreen.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "receivables/customerrange.h"
#include "receivables/statements/colorstatement.h"

namespace sp::receivables {

using namespace sp::forms;

namespace {

// Shared by choice(), which cuts codes to this width, and commonVariables(), which pads the range
// ends to it, so the heading shows the range that was queried.
constexpr int kCodeWidth = 10;

QVariant num(const Decimal& d) { return report::number(d); }

}  // namespace

PctmdeScreen::PctmdeScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("客戶對帳單明細表"), parent) {
  // run() reads this property to decide on the prepaid money. While it is false, prepaid() isn't
  // called and the lnTprepay group of variables isn't set.
  declareProperty(QStringLiteral("pctmprepay"), false);
  setCondFlag(EditState::Edit);  // a report screen's inputs are open
}

bool PctmdeScreen::setup() { return true; }

void PctmdeScreen::build() {
  // Made ahead of the form because rangeCell() below places an existing picker.
  range_ = customerRange(this, QStringLiteral("pchoice_w1"));
  const QString all = QStringLiteral("空白表示全部");
  const bool bom = StatementSettings::fromSettings(frame::globals()).bomprint2;
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::text(QStringLiteral("Text1"), QStringLiteral("對帳月份"), {}, 4).maxLength(4).into(&month_)},
               {rangeCell(range_)},
               {Field::combo(QStringLiteral("Combo1"), QStringLiteral("單據類別"), {}, {}, {}, 14)
                    .into(&kind_)
                    .with(Field::note(all))},
               {Field::combo(QStringLiteral("Combo2"), QStringLiteral("部       門"), {}, {}, {}, 22).into(&dept_)},
               {Field::check(QStringLiteral("Check1"), QStringLiteral("印組立"), {})
                    .shownWhen(bom)
                    .into(&components_)
                    .with(Field::note(QStringLiteral("註:參考組立表"), QStringLiteral("bomnote")).shownWhen(bom))},
               {Field::note(QStringLiteral("按F4中斷列印"), QStringLiteral("Label9"))}}}};
  // The into() members are null until the form is built, so components_ and the others may be
  // touched only after this call.
  FormBuilder(this).build(form);
  components_->setChecked(bom);

  // F4 anywhere in the screen stops a run between two customers (the run lets events through).
  auto* stop = new QAction(this);
  stop->setShortcut(QKeySequence(Qt::Key_F4));
  stop->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The action just raises the flag. Nothing is interrupted at once: the loop in run() sees it at
  // its next call of stopped().
  connect(stop, &QAction::triggered, this, [this] { stop_ = true; });
  addAction(stop);

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
}

void PctmdeScreen::created() {
  // Four characters, two for the year and two for the month: May 2024 is year 113 in Taiwan and
  // gives "1305", with A.D. years "2405".
  month_->box()->setText(
      currentBillingMonth(StatementSettings::fromSettings(frame::globals()).republicYears, frame::globals().xtoday));
  kind_->setItems(
      tableChoices(database(), QStringLiteral("tkind"), QStringLiteral("tkindno"), QStringLiteral("tkindno")));
  dept_->setItems(tableChoices(database(), QStringLiteral("dept"), QStringLiteral("deptno"), QStringLiteral("deptno"),
                               QStringLiteral("deptname")));
  kind_->setCurrentIndex(0);
  dept_->setCurrentIndex(0);
  range_->fill();
}

// Takes a snapshot of the boxes. The month goes out as typed, since CustomerStatement fills it to
// four characters itself; a blank kind, department or range end means no restriction.
StatementChoice PctmdeScreen::choice() const {
  StatementChoice c;
  c.month = month_->box()->text();
  c.from = text::big5Left(range_->beginValue(), kCodeWidth);
  c.to = text::big5Left(range_->endValue(), kCodeWidth);
  c.kind = text::big5Left(kind_->currentText().trimmed(), kCodeWidth);
  // The list shows code and name; the code is the first word.
  c.dept = dept_->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
  // The box is offered only with bomprint "2".
  c.components = StatementSettings::fromSettings(frame::globals()).bomprint2 && components_->isChecked();
  return c;
}

// Key presses wait in the event queue while run() works, so F4 can take effect only if events are
// processed here before the flag is read.
bool PctmdeScreen::stopped() {
  QApplication::processEvents();
  return stop_;
}

namespace {

// The report's variables every customer's statement shares.
report::Variables commonVariables(CustomerStatement& statement, const StatementChoice& c, const StatementSettings& s) {
  report::Variables base;
  base.set(QStringLiteral("cTitle"), frame::globals().xtitle);
  // Taken from the statement rather than from the choice, because month() is the blank-filled form
  // that is really used.
  base.set(QStringLiteral("lcMonthsec"), statement.month());
  base.set(QStringLiteral("lxBeginno"), text::big5Pad(c.from, kCodeWidth));
  base.set(QStringLiteral("lxEndno"), text::big5Pad(c.to, kCodeWidth));
  base.set(QStringLiteral("lcTkindno"), c.kind);
  base.set(QStringLiteral("lcDeptno"), c.dept);
  base.set(QStringLiteral("cQtydec"), QString::number(s.qtyDecimals));
  base.set(QStringLiteral("cPridec"), QString::number(s.priceDecimals));
  base.set(QStringLiteral("cAmodec"), QString::number(s.amountDecimals));
  // The setting's character is passed as stored, not as the settledListed flag derived from it,
  // since the layout tests it as cPmark.
  base.set(QStringLiteral("cPmark"), QString(s.stmtpaid));
  return base;
}

// One customer's name and addresses, prepaid money (when asked) and figures; false when the
// prepaid money cannot be read.
bool customerVariables(CustomerStatement& statement, const QString& ctmno, const StatementFigures& f, bool withPrepaid,
                       report::Variables* vars, QString* err) {
  // A customer that is not on file comes back with blank fields, so its statement still prints,
  // with the code alone in the heading.
  const StatementCustomer ctm = statement.customer(ctmno);
  vars->set(QStringLiteral("lcCtmno"), ctmno);
  vars->set(QStringLiteral("lcCtmname"), ctm.name);
  vars->set(QStringLiteral("lcTel"), ctm.tel);
  vars->set(QStringLiteral("lcFax"), ctm.fax);
  vars->set(QStringLiteral("lcAddresss"), ctm.addresss);
  vars->set(QStringLiteral("lcAreano"), ctm.areano);
  vars->set(QStringLiteral("lcAddressc"), ctm.addressc);
  if (withPrepaid) {
    PrepaidFigures p;
    if (!statement.prepaid(ctmno, &p, err)) return false;
    vars->set(QStringLiteral("lnTprepay"), num(p.tprepay));
    vars->set(QStringLiteral("lnTbprepay"), num(p.tbprepay));
    vars->set(QStringLiteral("lnTcsprepay"), num(p.tcsprepay));
    vars->set(QStringLiteral("lnTucsprepay"), num(p.tucsprepay));
  }
  vars->set(QStringLiteral("lnPredebt"), num(f.predebt));
  vars->set(QStringLiteral("lnPredent"), num(f.predent));
  vars->set(QStringLiteral("lnPredent1"), num(f.predent1));
  vars->set(QStringLiteral("lnAmount"), num(f.amount));
  vars->set(QStringLiteral("lnTax"), num(f.tax));
  vars->set(QStringLiteral("lnTotpay"), num(f.totpay));
  return true;
}

}  // namespace

// Gives back one result per statement sent. An error on the way shows its message and ends the
// run, but the results collected so far are kept.
QList<report::ReportResult> PctmdeScreen::run(int mode, const Send& send) {
  QList<report::ReportResult> results;
  const StatementSettings s = StatementSettings::fromSettings(frame::globals());
  const StatementChoice c = choice();
  // Settings and choice are fixed before the loop. stopped() lets the user work in the screen
  // during a run, and reading the boxes again would mix two selections in one print.
  CustomerStatement statement(database(), s, c, frame::globals().xtoday);
  QString err;
  QStringList customers;
  if (!statement.customers(&customers, &err)) {
    frame::msgbox(QStringLiteral("S") + err);
    return results;
  }
  // The list covers documents of any month, so this message means the range has none at all; a
  // customer without lines in the chosen month is dealt with inside the loop.
  if (customers.isEmpty()) {
    frame::msgbox(QStringLiteral("S無此查詢資料"));
    return results;
  }
  // Fetched for the whole range in one pass. A customer missing from the hash gets a default
  // StatementFigures from value() below, which means all zeros.
  QHash<QString, StatementFigures> figures;
  if (!statement.figures(&figures, &err)) {
    frame::msgbox(QStringLiteral("S") + err);
    return results;
  }
  const bool withPrepaid = prop(QStringLiteral("pctmprepay")).toBool();
  const SizeTable sizes = SizeTable::fromSettings(frame::globals());

  const report::Variables base = commonVariables(statement, c, s);

  // Cleared right before the loop; a stop left over from an earlier run would otherwise end this
  // one at its first customer.
  stop_ = false;
  int index = 0;
  for (const QString& ctmno : customers) {
    if (stopped()) break;
    // A fresh copy for each customer, so that nothing set for one statement can show up on the
    // next.
    report::Variables vars = base;
    if (!customerVariables(statement, ctmno, figures.value(ctmno), withPrepaid, &vars, &err)) {
      frame::msgbox(QStringLiteral("S") + err);
      break;
    }
    auto detail = statement.detail(ctmno, &err);
    if (!detail) {
      frame::msgbox(QStringLiteral("S") + err);
      break;
    }
    // Asked again because reading the lines may take a while; a stop here leaves this customer
    // unprinted.
    if (stopped()) break;
    if (s.colourAndSize()) {
      ColourStatement colour = buildColourStatement(*detail);
      // The layout's names count from 1: column 0 becomes lcColor1 with its size name in lcFs1,
      // column 7 becomes lcColor8 and lcFs8.
      for (int i = 0; i < 8; ++i) {
        vars.set(QStringLiteral("lcColor%1").arg(i + 1), colour.columns[i]);
        vars.set(QStringLiteral("lcFs%1").arg(i + 1), sizes.name(colour.columns[i]));
      }
      results << send(*colour.rows, vars, s.layout(), index++);
    } else {
      // Changes the rows in place, so it must come before send(). A document of three lines with
      // amount 100 then adds up to 100 in the exported column, not to 300.
      if (mode == PrintToFile || mode == PrintExport) CustomerStatement::keepAmountsOnLastRow(*detail);
      if (detail->isEmpty()) {
        // In a range, customers without lines this month are passed over silently; a message
        // appears only when a single customer was asked for.
        if (statement.oneCustomer()) frame::msgbox(QStringLiteral("S 查無資料"));
      } else {
        // index grows only when something is sent, so skipped customers leave no gap in the file
        // numbers of renderTo().
        results << send(*detail, vars, s.layout(), index++);
      }
    }
    // The list can still be empty here when the customers so far had no lines, and last() must not
    // be called on an empty list.
    if (!results.isEmpty() && !results.last().ok) break;  // the runtime has shown why
    if (stopped()) break;
  }
  return results;
}

void PctmdeScreen::output(const PrintRun& pr) {
  QString err;
  auto goods = db::Cursor::openTable(database(), QStringLiteral("goods"), db::Buffering::Row, &err);
  if (!goods) {
    frame::msgbox(QStringLiteral("S") + err);
    return;
  }
  // The callback keeps a pointer to this source for every statement, so the cursor and the source
  // have to outlive run().
  frame::CursorDataSource goodsData(*goods);
  run(pr.mode, [&](db::Cursor& table, report::Variables& vars, const QString& layout, int) {
    // Built anew per statement, so the page range of the panel applies to each customer's
    // statement by itself and not to the run as a whole.
    frame::ReportCall call;
    call.table = &table;
    call.variables = vars;
    call.variables.set(QStringLiteral("nTotpage"), report::number(Decimal(-1)));  // counted first
    call.relations.emplace_back(QStringLiteral("goods"), &goodsData, QStringLiteral("goodno"),
                                QStringLiteral("goodno"));
    call.printerName = pr.printer;
    call.parent = this;
    return frame::xreport2(call, pr.mode, layout, pr.firstPage, pr.lastPage, pr.exportProgram);
  });
}

// Shows no message when goods cannot be opened: the caller gets an empty list.
QList<report::ReportResult> PctmdeScreen::renderTo(const QString& file, report::OutputMode output, int mode) {
  QString err;
  auto goods = db::Cursor::openTable(database(), QStringLiteral("goods"), db::Buffering::Row, &err);
  if (!goods) return {};
  frame::CursorDataSource goodsData(*goods);
  return run(mode, [&](db::Cursor& table, report::Variables& vars, const QString& layout, int index) {
    const QFileInfo fi(file);
    // For "out/st.pdf" the first statement goes to out/st.pdf, the second (index 1) to
    // out/st_2.pdf, the third to out/st_3.pdf.
    const QString target = index == 0 ? file
                                      : fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                                            QStringLiteral("_%1.").arg(index + 1) + fi.suffix();
    frame::CursorDataSource data(table);
    // A fixed 1 here, where output() passes -1 to have the pages counted.
    vars.set(QStringLiteral("nTotpage"), report::number(Decimal(1)));
    report::ReportRequest req = frame::reportRequest(layout, data, table.alias(), &vars);
    req.relations.emplace_back(QStringLiteral("goods"), &goodsData, QStringLiteral("goodno"), QStringLiteral("goodno"));
    req.mode = output;
    req.outputFile = target;
    return report::runReport(req);
  });
}

void registerStatementWindows() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QLatin1String(PctmdeScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* s = new PctmdeScreen;
    // A screen whose start fails is deleted here and null returned, so the caller never holds a
    // half-started screen.
    const bool ok = a ? s->start(a->pad, a->entry) : s->start();
    if (ok) return s;
    delete s;
    return nullptr;
  });
  // The Report item opens the layout the statement prints under the settings of the moment.
  forms::registerPicker(QStringLiteral("scr_pctmde"), [](const forms::PickRequest& req) {
    masters::AdjustPart p;
    p.name = QStringLiteral("scr_pctmde");
    p.caption = QStringLiteral("調整處理視窗");
    p.screen = QStringLiteral("pctmde");
    p.items = {masters::AdjustPart::Report, masters::AdjustPart::Screen, masters::AdjustPart::Export};
    p.layouts = {StatementSettings::fromSettings(frame::globals()).adjustLayout()};
    p.exportProgram = QStringLiteral("ex_pctmde");
    p.createMissingLayout = true;
    masters::AdjustWindow w(p, req.caller);
    w.future2 = req.value.toString().trimmed();
    if (w.start()) w.exec();
    // The window yields no picked value, hence the empty result.
    return QVariant();
  });
  // Takes exactly one argument, a size code. The names come from the same SizeTable that fills
  // lcFs1 to lcFs8, built from the settings at the time of the call.
  report::FunctionRegistry::shared().add(
      QStringLiteral("getsize"), 1, 1, [](const QVariantList& a, const report::EvalContext&) {
        return QVariant(SizeTable::fromSettings(frame::globals()).name(a[0].toString()));
      });
}

}  // namespace sp::receivables
