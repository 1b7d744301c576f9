/*
 * Takes the criteria of a customer statement and produces one report for each customer that has
 * something to send. run() is the common loop: it reads the choice once, gets customers and
 * figures from CustomerStatement, fills the report variables and hands each detail table to a Send
 * callback. output() and renderTo() supply that callback, one for the print panel and one for
 * files. F4 sets stop_ through an application-wide event filter, and the loop polls it between
 * steps. The registration at the end adds the screen, its adjust window and a report function.
 */
#include "receivables/pctmdescreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "forms/framework/binding.h"
#include "forms/framework/pickers.h"
#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/reportout.h"
#include "frame/screens.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "receivables/colorstatement.h"

namespace sp::receivables {

using namespace sp::forms;

namespace {

// Customer codes and the document kind are cut to this width in choice(), and run() pads the range
// ends to it for the report.
constexpr int kCodeWidth = 10;

// A customer code box's right-click: the customer search, whose non-blank code replaces the box's.
void searchInto(KeyBox* box, FormSet* form) {
  // The box is left alone when no search is registered, when the search is dismissed and when it
  // answers a blank code. The closure keeps plain pointers, so the form has to live as long as the
  // box.
  box->onRightClick = [box, form](const QPoint&) {
    if (!hasPicker(QStringLiteral("ctmsfmt"))) return;
    const auto answer = openPicker(QStringLiteral("ctmsfmt"), {form, box->text(), 5, 20, {}});
    if (!answer || isNoShow(*answer)) return;
    const QString code = answer->toString();
    if (!code.trimmed().isEmpty()) box->setText(code);
  };
  box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"));
}

// Puts the widgets side by side in a holder that becomes their parent, which is why labels and
// combos may be passed in without one. The stretch at the end keeps them to the left.
QWidget* row(FormSet* f, std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget(f);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  for (QWidget* x : widgets) {
    x->setParent(w);
    l->addWidget(x);
  }
  l->addStretch(1);
  return w;
}

// Created without a parent, so the caller must place it, here through row(), for it to be owned.
// It is editable, so its text need not be one of the listed items.
ComboBox* combo(const QString& name, const QString& caption, int chars) {
  auto* c = new ComboBox(QString());
  c->setObjectName(name);
  c->setEditable(true);
  c->setAccessibleName(caption);
  c->setMinimumWidth(c->fontMetrics().averageCharWidth() * chars);
  return c;
}

QVariant num(const Decimal& d) { return report::number(d); }

}  // namespace

PctmdeScreen::PctmdeScreen(QWidget* parent)
    : FormSet(QStringLiteral("pctmde"), QStringLiteral("客戶對帳單明細表"), parent) {
  // Off unless someone sets it; when on, run() also reads the prepaid figures of each customer and
  // sets the four variables for them.
  declareProperty(QStringLiteral("pctmprepay"), false);
  const int cw = fontMetrics().averageCharWidth();

  month_ = new LabeledText(QStringLiteral("對帳月份"), {}, this);
  month_->setObjectName(QStringLiteral("Text1"));
  month_->box()->setAccessibleName(QStringLiteral("對帳月份"));
  month_->box()->setMaxLength(4);
  month_->box()->setMinimumWidth(cw * 8);
  addField(row(this, {month_}), 0, 0, 1, 2);

  range_ = new CodeRangePicker(this);
  range_->setCaption(QStringLiteral("客戶代號 從"));
  range_->label2()->setCaption(QStringLiteral("至"));
  range_->setLookup(KeyLookup::customer());
  range_->beginDispValue = 1;
  range_->endDispValue = 2;
  range_->endBox()->setAccessibleName(QStringLiteral("至"));
  for (KeyBox* b : {static_cast<KeyBox*>(range_->beginBox()), static_cast<KeyBox*>(range_->endBox())}) {
    searchInto(b, this);
    b->setMinimumWidth(cw * 12);
  }
  addField(row(this, {range_}), 1, 0, 1, 2);

  kind_ = combo(QStringLiteral("Combo1"), QStringLiteral("單據類別"), 14);
  auto* kindNote = new Label(QStringLiteral("空白表示全部"));
  addField(row(this, {new Label(QStringLiteral("單據類別")), kind_, kindNote}), 2, 0, 1, 2);
  dept_ = combo(QStringLiteral("Combo2"), QStringLiteral("部       門"), 22);
  addField(row(this, {new Label(QStringLiteral("部       門")), dept_}), 3, 0, 1, 2);

  components_ = new CheckBox(QStringLiteral("印組立"), {}, this);
  components_->setObjectName(QStringLiteral("Check1"));
  components_->setAccessibleName(QStringLiteral("印組立"));
  auto* bomNote = new Label(QStringLiteral("註:參考組立表"));
  addField(row(this, {components_, bomNote}), 4, 0, 1, 2);
  // Without the setting the box and its note are hidden and the box is unticked; with it, the box
  // starts ticked.
  const bool bom = StatementSettings::fromSettings(frame::globals()).bomprint2;
  components_->setVisible(bom);
  bomNote->setVisible(bom);
  components_->setChecked(bom);

  auto* stopNote = new Label(QStringLiteral("按F4中斷列印"), this);
  stopNote->setObjectName(QStringLiteral("Label9"));
  addField(stopNote, 5, 0);

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);  // a report screen's inputs are open
}

// A run handles events while it works, so the filter may still be installed here. Removing one
// that is not installed does nothing.
PctmdeScreen::~PctmdeScreen() { qApp->removeEventFilter(this); }

bool PctmdeScreen::setup() { return true; }

void PctmdeScreen::created() {
  month_->box()->setText(
      currentBillingMonth(StatementSettings::fromSettings(frame::globals()).datemode, frame::globals().xtoday));
  kind_->setItems(
      tableChoices(database(), QStringLiteral("tkind"), QStringLiteral("tkindno"), QStringLiteral("tkindno")));
  dept_->setItems(tableChoices(database(), QStringLiteral("dept"), QStringLiteral("deptno"), QStringLiteral("deptno"),
                               QStringLiteral("deptname")));
  // The first entry can be selected only once the items are loaded.
  kind_->setCurrentIndex(0);
  dept_->setCurrentIndex(0);
  range_->fill();
}

// Reads the inputs as they stand. Both combos can hold typed text, so it is trimmed first; a
// department shown as "D01 Sales" gives D01, and an empty box gives an empty string.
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

// During a run this sees the key presses of the whole application, so F4 works whichever widget
// has the focus. Returning true swallows the key, which would otherwise open the list of a focused
// combo box.
bool PctmdeScreen::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
    stop_ = true;
    return true;
  }
  return FormSet::eventFilter(o, e);
}

// The loop runs on the GUI thread, so a pressed F4 stays in the queue until events are processed;
// without this call stop_ would not change. Other queued events are delivered here as well.
bool PctmdeScreen::stopped() {
  QApplication::processEvents();
  return stop_;
}

// Answers one result for each report sent. The list is empty when the customers or figures cannot
// be read or no customer matches, and the user has then been told; a run stopped midway still
// answers what was sent before.
QList<report::ReportResult> PctmdeScreen::run(int mode, const Send& send) {
  QList<report::ReportResult> results;
  const StatementSettings s = StatementSettings::fromSettings(frame::globals());
  const StatementChoice c = choice();
  CustomerStatement statement(database(), s, c, frame::globals().xtoday);
  QString err;
  QStringList customers;
  if (!statement.customers(&customers, &err)) {
    frame::msgbox(QStringLiteral("S") + err);
    return results;
  }
  if (customers.isEmpty()) {
    frame::msgbox(QStringLiteral("S無此查詢資料"));
    return results;
  }
  // Read once for all customers and looked up by customer number in the loop.
  QHash<QString, StatementFigures> figures;
  if (!statement.figures(&figures, &err)) {
    frame::msgbox(QStringLiteral("S") + err);
    return results;
  }
  const bool withPrepaid = prop(QStringLiteral("pctmprepay")).toBool();
  const SizeTable sizes = SizeTable::fromSettings(frame::globals());

  // Values common to all statements. Each customer starts from a fresh copy, so nothing set for
  // one carries over to the next.
  report::Variables base;
  base.set(QStringLiteral("cTitle"), frame::globals().xtitle);
  base.set(QStringLiteral("lcMonthsec"), statement.month());
  base.set(QStringLiteral("lxBeginno"), text::big5Pad(c.from, kCodeWidth));
  base.set(QStringLiteral("lxEndno"), text::big5Pad(c.to, kCodeWidth));
  base.set(QStringLiteral("lcTkindno"), c.kind);
  base.set(QStringLiteral("lcDeptno"), c.dept);
  base.set(QStringLiteral("cQtydec"), QString::number(s.qtyDecimals));
  base.set(QStringLiteral("cPridec"), QString::number(s.priceDecimals));
  base.set(QStringLiteral("cAmodec"), QString::number(s.amountDecimals));
  base.set(QStringLiteral("cPmark"), QString(s.stmtpaid));

  // Cleared before the filter goes in, so an F4 from an earlier run does not stop this one. From
  // here to the removal of the filter the loop must be left by break, not by return.
  stop_ = false;
  qApp->installEventFilter(this);
  int index = 0;
  for (const QString& ctmno : customers) {
    if (stopped()) break;
    report::Variables vars = base;
    QString name, tel, fax, addresss, areano, addressc;
    // A customer without a readable master record still gets a statement, with name, telephone,
    // fax and addresses empty.
    if (auto ctm = db::Cursor::openByKey(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
        ctm && ctm->first()) {
      name = ctm->text(QStringLiteral("ctmname"));
      tel = ctm->text(QStringLiteral("tel1"));
      fax = ctm->text(QStringLiteral("fax1"));
      addresss = ctm->text(QStringLiteral("addresss"));
      areano = ctm->text(QStringLiteral("areano"));
      addressc = ctm->text(QStringLiteral("addressc"));
    }
    vars.set(QStringLiteral("lcCtmno"), ctmno);
    vars.set(QStringLiteral("lcCtmname"), name);
    vars.set(QStringLiteral("lcTel"), tel);
    vars.set(QStringLiteral("lcFax"), fax);
    vars.set(QStringLiteral("lcAddresss"), addresss);
    vars.set(QStringLiteral("lcAreano"), areano);
    vars.set(QStringLiteral("lcAddressc"), addressc);
    if (withPrepaid) {
      PrepaidFigures p;
      // A failed read ends the run rather than printing a statement with missing prepaid amounts.
      if (!statement.prepaid(ctmno, &p, &err)) {
        frame::msgbox(QStringLiteral("S") + err);
        break;
      }
      vars.set(QStringLiteral("lnTprepay"), num(p.tprepay));
      vars.set(QStringLiteral("lnTbprepay"), num(p.tbprepay));
      vars.set(QStringLiteral("lnTcsprepay"), num(p.tcsprepay));
      vars.set(QStringLiteral("lnTucsprepay"), num(p.tucsprepay));
    }
    // A customer missing from the hash gets default-constructed figures.
    const StatementFigures f = figures.value(ctmno);
    vars.set(QStringLiteral("lnPredebt"), num(f.predebt));
    vars.set(QStringLiteral("lnPredent"), num(f.predent));
    vars.set(QStringLiteral("lnPredent1"), num(f.predent1));
    vars.set(QStringLiteral("lnAmount"), num(f.amount));
    vars.set(QStringLiteral("lnTax"), num(f.tax));
    vars.set(QStringLiteral("lnTotpay"), num(f.totpay));

    auto detail = statement.detail(ctmno, &err);
    if (!detail) {
      frame::msgbox(QStringLiteral("S") + err);
      break;
    }
    if (stopped()) break;
    if (s.colourAndSize()) {
      ColourStatement colour = buildColourStatement(*detail);
      // Report names count from 1: columns[0] goes to lcColor1, and its size names to lcFs1.
      for (int i = 0; i < 8; ++i) {
        vars.set(QStringLiteral("lcColor%1").arg(i + 1), colour.columns[i]);
        vars.set(QStringLiteral("lcFs%1").arg(i + 1), sizes.name(colour.columns[i]));
      }
      results << send(*colour.rows, vars, s.layout(), index++);
    } else {
      // Only these two modes pass the rows through keepAmountsOnLastRow; in other modes the detail
      // goes out as read.
      if (mode == PrintToFile || mode == PrintExport) CustomerStatement::keepAmountsOnLastRow(*detail);
      if (detail->isEmpty()) {
        // With several customers an empty one is skipped silently, so that the user is not
        // interrupted for each. It takes no index either, as index advances only when something is
        // sent.
        if (statement.oneCustomer()) frame::msgbox(QStringLiteral("S 查無資料"));
      } else {
        results << send(*detail, vars, s.layout(), index++);
      }
    }
    // The list can still be empty when the customers so far had no rows, and last() needs an
    // element.
    if (!results.isEmpty() && !results.last().ok) break;  // the runtime has shown why
    if (stopped()) break;
  }
  qApp->removeEventFilter(this);
  return results;
}

void PctmdeScreen::output(const PrintRun& pr) {
  QString err;
  auto goods = db::Cursor::openTable(database(), QStringLiteral("goods"), db::Buffering::Row, &err);
  if (!goods) {
    frame::msgbox(QStringLiteral("S") + err);
    return;
  }
  // Each report's relation points at this source, so it and the goods cursor are opened once here
  // and must outlive run().
  frame::CursorDataSource goodsData(*goods);
  run(pr.mode, [&](db::Cursor& table, report::Variables& vars, const QString& layout, int) {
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

// Renders to files without the print panel. The output argument sets the format of the request,
// while mode only steers run(). If the goods table cannot be opened, the list is empty and no
// message is shown.
QList<report::ReportResult> PctmdeScreen::renderTo(const QString& file, report::OutputMode output, int mode) {
  QString err;
  auto goods = db::Cursor::openTable(database(), QStringLiteral("goods"), db::Buffering::Row, &err);
  if (!goods) return {};
  frame::CursorDataSource goodsData(*goods);
  return run(mode, [&](db::Cursor& table, report::Variables& vars, const QString& layout, int index) {
    const QFileInfo fi(file);
    // The first report takes the given name and later ones a number: for out/stmt.pdf, index 1
    // gives out/stmt_2.pdf.
    const QString target = index == 0 ? file
                                      : fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                                            QStringLiteral("_%1.").arg(index + 1) + fi.suffix();
    frame::CursorDataSource data(table);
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
  r.registerScreen(QStringLiteral("pctmde"), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* s = new PctmdeScreen;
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
    // Runs modally on the stack; the empty answer means the picker hands no value back to its
    // caller.
    if (w.start()) w.exec();
    return QVariant();
  });
  // Lets a layout look up size names itself. The table is rebuilt from the settings on each call,
  // so a changed setting takes effect at once.
  report::FunctionRegistry::shared().add(
      QStringLiteral("getsize"), 1, 1, [](const QVariantList& a, const report::EvalContext&) {
        return QVariant(SizeTable::fromSettings(frame::globals()).name(a[0].toString()));
      });
}

}  // namespace sp::receivables
