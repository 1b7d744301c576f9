/*
 * Collects the customers that match the screen's choices into an in-memory list, lets the user
 * edit it in a dialog, expands it to one row per copy and hands that to a report layout. run()
 * drives this path for both output() and renderTo(): choice(), gatherLabelList(), the editor,
 * labelPrintRows(), then the report. While the dialog works on it, the list lives in the workspace
 * under kListAlias, and both ways out of run() after the edit close that alias. Quitting the
 * editor ends the run with an empty result.
 */
#include "masters/customers/plabelcscreen.h"
#include "masters/customers/plabbrocdialog.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/pctm.h"
#include "masters/masternames.h"
#include "platform/db/database.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {

// Range ends and customer codes are all brought to this width before they are compared.
constexpr int kCodeWidth = 10;
const QString kListAlias = QStringLiteral("plabel_w");

// The index is the address choice minus one. gatherLabelList() and labelAddress() share this
// order, so it has to stay in step with the options of addrChoice_ and with "#1".."#5".
const char* const kAddressFields[] = {"addressc", "addressr", "addresss", "addresss2", "addresss3"};

}  // namespace

// Copies the definitions from the ctm table, so widths and types follow the table. A field the
// table lacks is left out, and without a ctm table the list is empty.
QList<db::FieldDef> labelColumns(db::Database& db) {
  QList<db::FieldDef> out;
  const db::TableDef* ctm = db.tableDef(QStringLiteral("ctm"));
  for (const char* f : {"ctmno", "ctmname", "addressc", "addressr", "addresss", "addresss2", "addresss3", "attention",
                        "credit", "areano", "ctmkname", "udcname1", "udcname2", "udcname3", "udcname4", "udcname5"})
    if (const db::FieldDef* d = ctm ? ctm->field(QLatin1String(f)) : nullptr) out << *d;
  return out;
}

// Works in two stages: src becomes either the whole customer table or one row per trading
// customer, then a single filter loop copies the matches. A source that can't be opened gives an
// empty list; the error text is not passed on.
std::unique_ptr<db::Cursor> gatherLabelList(db::Database& db, const LabelChoice& ch, bool oneCopyEach) {
  const QList<db::FieldDef> cols = labelColumns(db);
  auto list = db::Cursor::inMemory(cols);
  list->setAlias(kListAlias);
  QString err;
  std::unique_ptr<db::Cursor> src;
  if (ch.traded) {
    // One row per distinct customer of the period's documents, in code order; a missing
    // customer record leaves its columns empty.
    auto docs = db::Cursor::openTable(db, QStringLiteral("outp"), db::Buffering::Row, &err,
                                      db::Database::quote(QStringLiteral("tradedate")) + QStringLiteral(" >= ? AND ") +
                                          db::Database::quote(QStringLiteral("tradedate")) + QStringLiteral(" <= ?"),
                                      {ch.tradeFrom.toString(Qt::ISODate), ch.tradeTo.toString(Qt::ISODate)},
                                      {QStringLiteral("ctmno")});
    // Has the same columns as the customer fields read below, so the filter loop need not know
    // which source it got.
    src = db::Cursor::inMemory(cols);
    QString last;
    bool any = false;
    for (bool ok = docs && docs->first(); ok; ok = docs->next()) {
      const QString code = docs->text(QStringLiteral("ctmno"));
      // Dropping repeats by comparing with the previous code relies on the code order: A, A, B
      // gives two rows. `any` lets the first document through even when its code is blank, which
      // equals the initial `last`.
      if (any && code == last) continue;
      any = true;
      last = code;
      src->append();
      // Set before the lookup, so a customer without a ctm record still has a code for the range
      // test.
      src->setValue(QStringLiteral("ctmno"), QVariant(code));
      auto c = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), code, &err);
      if (c && c->first())
        for (const db::FieldDef& f : cols) src->setValue(f.name, c->value(f.name));
    }
  } else {
    src = db::Cursor::openTable(db, QStringLiteral("ctm"), db::Buffering::Row, &err);
  }
  const QString from = text::big5Pad(text::big5Left(ch.from, kCodeWidth), kCodeWidth);
  const QString to = text::big5Pad(text::big5Left(ch.to, kCodeWidth), kCodeWidth);
  const QString address = ch.address.trimmed();
  const QString category = ch.category.trimmed();
  // With 0 the user has to enter counts in the editor, because labelPrintRows() makes nothing of a
  // row with 0 copies.
  const int copies = oneCopyEach ? 1 : 0;
  // Out-of-range choices fall to the nearest end: 0 gives index 0 and 9 gives index 4.
  const int pick = std::clamp(ch.addressChoice, 1, 5) - 1;
  for (bool ok = src && src->first(); ok; ok = src->next()) {
    const QString code = text::big5Pad(src->text(QStringLiteral("ctmno")), kCodeWidth);
    if (text::big5Compare(code, from) < 0 || text::big5Compare(code, to) > 0) continue;
    // Tests the company address in src, whichever address will be printed; the replacement further
    // down touches only the list row.
    if (!address.isEmpty() && !src->text(QStringLiteral("addressc")).contains(address, Qt::CaseSensitive)) continue;
    if (!category.isEmpty() && src->text(QStringLiteral("ctmkname")) != category) continue;
    bool keep = true;
    for (int i = 0; i < 5 && keep; ++i) {
      // The cut at 20 bytes can leave a blank at the end, hence the second trim. The match is on
      // the whole value, not on a part of it.
      const QString want = text::rtrim(text::big5Left(ch.custom[i].trimmed(), 20));
      if (!want.isEmpty() && src->text(QStringLiteral("udcname%1").arg(i + 1)) != want) keep = false;
    }
    if (!keep) continue;
    list->append();
    // The full copy has to come first: `credit` is reused as the number of copies and `addressc`
    // as the address to print, and copying later would bring the stored values back.
    for (const db::FieldDef& f : cols) list->setValue(f.name, src->value(f.name));
    list->setValue(QStringLiteral("credit"), copies);
    list->setValue(QStringLiteral("addressc"), src->value(QLatin1String(kAddressFields[pick])));
  }
  list->first();
  return list;
}

// Only a two-character text counts as a shortcut, after trimming: " #3 " reads index 2, addresss,
// while "#6" and "#12" come back exactly as typed.
QString labelAddress(db::Database& db, const QString& ctmno, const QString& typed) {
  const QString t = typed.trimmed();
  if (t.size() != 2 || t[0] != QLatin1Char('#') || t[1] < QLatin1Char('1') || t[1] > QLatin1Char('5')) return typed;
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno, &err);
  if (!c || !c->first()) return {};
  return c->text(QLatin1String(kAddressFields[t[1].digitValue() - 1]));
}

// Repeats each row as often as its `credit` says: counts 2, 0 and 3 give five rows. Only the five
// columns copied below are filled, and the walk moves the caller's position in `list`.
std::unique_ptr<db::Cursor> labelPrintRows(db::Database& db, db::Cursor& list) {
  auto out = db::Cursor::inMemory(labelColumns(db));
  out->setAlias(QStringLiteral("plabel_p"));
  for (bool ok = list.first(); ok; ok = list.next()) {
    if (list.text(QStringLiteral("ctmno")).trimmed().isEmpty()) continue;
    const qlonglong n = list.num(QStringLiteral("credit")).toLongLong();
    for (qlonglong i = 0; i < n; ++i) {
      out->append();
      for (const char* f : {"ctmno", "ctmname", "attention", "addressc", "areano"})
        out->setValue(QLatin1String(f), list.value(QLatin1String(f)));
    }
  }
  out->first();
  return out;
}

// Paper 1 and any number outside 2..5 take the default layout.
QString labelLayout(int paper) {
  switch (paper) {
    case 2: return QStringLiteral("lplabelc");
    case 3: return QStringLiteral("lplabelm");
    case 4: return QStringLiteral("lplabelm1");
    case 5: return QStringLiteral("rppost2");
    default: return QStringLiteral("lplabelt");
  }
}

void setSenderVariables(report::Variables& vars) {
  const auto& g = frame::globals();
  vars.set(QStringLiteral("xTitle"), g.xtitle);
  vars.set(QStringLiteral("xEtitle"), g.xetitle);
  vars.set(QStringLiteral("xAddress"), g.xaddress);
  vars.set(QStringLiteral("xEaddress1"), g.xeaddress1);
  vars.set(QStringLiteral("xEaddress2"), g.xeaddress2);
  vars.set(QStringLiteral("xMail"), g.xmail);
  vars.set(QStringLiteral("xFax"), g.xfax);
  vars.set(QStringLiteral("xTel"), g.xtel);
}

// ---- plabbroc

// ---- plabelc

PlabelcScreen::PlabelcScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("客戶郵寄標籤列印"), parent) {
  // The paper, address, range and period controls have to exist before choiceFields() places them
  // in the form.
  makePaperChoice();
  addrChoice_ = new OptionGroup({QStringLiteral("公司地址"), QStringLiteral("發票地址"), QStringLiteral("送貨一"),
                                 QStringLiteral("送貨二"), QStringLiteral("送貨三")},
                                {}, this);
  addrChoice_->setObjectName(QStringLiteral("opkey2"));
  addrChoice_->setTitle(QStringLiteral("地址選擇"));
  addrChoice_->setAccessibleName(QStringLiteral("地址選擇"));
  addrChoice_->setValue(1);
  range_ = customerCodeRange(this);
  period_ = new RangePicker(this);
  period_->setObjectName(QStringLiteral("period1"));
  period_->setCaption(QStringLiteral("銷貨期間 從"));
  period_->label2()->setCaption(QStringLiteral("至"));
  period_->endBox()->setAccessibleName(QStringLiteral("至"));
  period_->beginFill = {1, QStringLiteral("tradedate"), QStringLiteral("outp")};
  period_->endFill = {2, QStringLiteral("tradedate"), QStringLiteral("outp")};
  FormLayout form;
  form.sections = {choiceFields()};
  FormBuilder(this).build(form);
  // traded_ is null until the builder has made the tick box, so this connection can't move above
  // build().
  connect(traded_, &QCheckBox::toggled, this, [this](bool on) { tradedToggled(on); });
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  body()->addWidget(panel_);
  // Labels are printed or previewed only.
  panel_->button(PrintPanel::ToFile)->hideForGood();
  panel_->button(PrintPanel::Export)->hideForGood();
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);
}

// The papers, each with its size note beside it.
void PlabelcScreen::makePaperChoice() {
  paper_ = new OptionGroup({QStringLiteral("連續標籤紙"), QStringLiteral("A4 標籤紙"), QStringLiteral("自定標籤"),
                            QStringLiteral("制式標籤"), QStringLiteral("大宗郵件")},
                           {}, this);
  paper_->setObjectName(QStringLiteral("opkey1"));
  paper_->setTitle(QStringLiteral("紙張格式"));
  paper_->setAccessibleName(QStringLiteral("紙張格式"));
  paper_->setValue(1);
  // A widget takes only one layout, so the group's own must go before the grid is installed. The
  // radio buttons survive, since they belong to the widget and not to the layout.
  delete paper_->layout();
  auto* pl = new QGridLayout(paper_);
  int n = 0;
  for (const char* note : {"1排(10.10*3.8)cm, 版面配置(10.10*3.8)cm", "2排(10*3.8cm,前留1.8cm), 版面配置(A4)",
                           "1排(11*7.7)cm, 版面配置(11*7.7)cm", "1排(11*7.4)cm, 版面配置(11*7.4)cm", "A4"}) {
    auto* l = new Label(QString::fromUtf8(note), paper_);
    l->setObjectName(QStringLiteral("Label%1").arg(10 + n));
    // Buttons are numbered from 1 and grid rows from 0; the notes must therefore stay in the order
    // of the paper options.
    pl->addWidget(paper_->button(n + 1), n, 0);
    pl->addWidget(l, n, 1);
    ++n;
  }
}

// Apart from arranging the rows, this names through into() the members that receive the built
// controls. address_, category_, traded_ and custom_ stay null until the builder has run.
Section PlabelcScreen::choiceFields() {
  Section fields;
  fields.rows = {
      {Field::control(paper_).spans(2).with(Field::control(addrChoice_))},
      {Field::text(QStringLiteral("Text1"), QStringLiteral("地        址"), {}, 40).spans(2).into(&address_)},
      {Field::combo(QStringLiteral("Combo1"), QStringLiteral("類別"), {}, {}, {}, 24).into(&category_)},
      {Field::control(range_).captionedBy(range_->label1()).spans(2)},
      {Field::check(QStringLiteral("Check1"), QStringLiteral("交易客戶"), {})
           .with(Field::control(period_))
           .spans(2)
           .into(&traded_)},
  };
  // Puts two custom fields on a row: 1 and 2, 3 and 4, then 5 alone. The object names run from
  // Text2 to Text6 because Text1 is the address box.
  for (int i = 0; i < 5; i += 2) {
    Row r;
    for (int k = i; k < std::min(i + 2, 5); ++k) {
      const setting::CustomField cf = setting::customField(setting::FieldOwner::Customer, k + 1);
      // A field that is switched off is still declared here rather than skipped, as choice() reads
      // all five boxes.
      r << Field::text(QStringLiteral("Text%1").arg(k + 2), cf.label, {}, 20).shownWhen(cf.shown).into(&custom_[k]);
    }
    fields.rows << r;
  }
  return fields;
}

PlabelcScreen::~PlabelcScreen() = default;

// Fills what depends on the database, then closes both period boxes; tradedToggled() opens them
// once the tick is accepted.
void PlabelcScreen::created() {
  category_->setItems(MasterNames(database()).customerKinds());
  category_->setCurrentIndex(0);
  range_->fill();
  period_->fill();
  for (RangeBox* b : {period_->beginBox(), period_->endBox()}) {
    b->setAlwaysClosed(true);
    b->applyState(condFlag());
  }
}

// Accepts the tick only when outp holds at least one row. A count that can't be read is treated
// like an empty table, with the same message.
void PlabelcScreen::tradedToggled(bool on) {
  if (on) {
    QString err;
    auto any = db::Cursor::fromQuery(
        database(),
        QStringLiteral("SELECT COUNT(*) FROM ") + database().qualified(QStringLiteral("ST"), QStringLiteral("outp")),
        {}, {db::N(QStringLiteral("n"), 10)}, &err);
    if (!any || !any->first() || any->num(QStringLiteral("n")).toLongLong() == 0) {
      frame::msgbox(QStringLiteral("W無銷貨資料,無法選取此功能"));
      // Without the blocker, clearing the tick would call this slot again. Since the signal is
      // held back, `on` is set by hand so that the loop below closes the period.
      QSignalBlocker block(traded_);
      traded_->setChecked(false);
      on = false;
    }
  }
  for (RangeBox* b : {period_->beginBox(), period_->endBox()}) {
    b->setAlwaysClosed(!on);
    b->applyState(condFlag());
  }
}

// run() takes this snapshot before the editor opens and also picks the layout from it.
LabelChoice PlabelcScreen::choice() const {
  LabelChoice c;
  c.from = range_->beginValue();
  c.to = range_->endValue();
  c.paper = paper_->value();
  c.addressChoice = addrChoice_->value();
  c.address = address_->box()->text().trimmed();
  c.category = category_->currentText().trimmed();
  for (int i = 0; i < 5; ++i) c.custom[i] = custom_[i]->box()->text().trimmed();
  c.traded = traded_->isChecked();
  c.tradeFrom = period_->beginValue().toDate();
  c.tradeTo = period_->endValue().toDate();
  return c;
}

// The empty file name makes run() choose between printer and preview by r.mode; the PDF mode
// passed along is then not used.
void PlabelcScreen::output(const PrintRun& r) {
  last_ = run(r.mode, r.firstPage, r.lastPage, r.printer, {}, report::OutputMode::Pdf);
}

// The file name decides the target in run(), so PrintPreview matters only if `file` is empty, when
// the preview opens.
report::ReportResult PlabelcScreen::renderTo(const QString& file, report::OutputMode mode) {
  last_ = run(PrintPreview, 0, 0, {}, file, mode);
  return last_;
}

report::ReportResult PlabelcScreen::run(int mode, int firstPage, int lastPage, const QString& printer,
                                        const QString& file, report::OutputMode fileMode) {
  // Reset first, so that a run that is quit reports no labels from the run before.
  lastCount_ = 0;
  const LabelChoice ch = choice();
  report::Variables vars;
  setSenderVariables(vars);
  auto list = gatherLabelList(database(), ch, setting::off(setting::labelcopies));  // labelcopies "0": one each
  // The workspace takes over the list; `l` only borrows it and is invalid once the alias is
  // closed.
  db::Cursor* l = ws().adopt(std::move(list), kListAlias);
  bool quitted = false;
  {
    auto* editor = new PlabbrocDialog(this, kListAlias, &quitted);
    // The dialog deletes itself on closing. If start() refuses, it is never executed or closed, so
    // it has to be deleted by hand.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (editor->start()) editor->exec();
    else delete editor;
  }
  report::ReportResult res;
  if (quitted || !l) {
    ws().close(kListAlias);
    return res;
  }
  // The search is repeated after each removal until no row with a blank code is left.
  while (l->locate([](const db::Cursor& c) { return c.text(QStringLiteral("ctmno")).trimmed().isEmpty(); }, true))
    l->remove();
  auto rows = labelPrintRows(database(), *l);
  // Counts labels, copies included, not customers. It is set before printing and keeps its value
  // when the report fails.
  lastCount_ = rows->count();
  // The list can go now, because `rows` holds its own copies of the values.
  ws().close(kListAlias);
  if (rows->isEmpty()) return res;  // nothing to print, without a message
  const QString layout = labelLayout(ch.paper);
  // Only bulk mail to the printer or preview takes this way, and only here is the page range
  // passed on. Bulk mail into a file uses the request below like the labels.
  if (ch.paper == 5 && file.isEmpty()) {
    vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
    frame::ReportCall call;
    call.table = rows.get();
    call.variables = vars;
    call.printerName = printer;
    call.parent = this;
    return frame::xreport2(call, mode, layout, firstPage, lastPage);
  }
  // Labels: every label, to the printer without a dialog or to the preview.
  vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  frame::CursorDataSource data(*rows);
  report::ReportRequest req = frame::reportRequest(layout, data, rows->alias(), &vars);
  req.parent = this;
  req.printerName = printer;
  // A file name takes precedence over `mode`; without one, anything but PrintToPrinter becomes a
  // preview.
  if (!file.isEmpty()) {
    req.mode = fileMode;
    req.outputFile = file;
  } else {
    req.mode = mode == PrintToPrinter ? report::OutputMode::Printer : report::OutputMode::Preview;
  }
  res = report::runReport(req);
  // A failure without a text shows no message box; the caller still sees it in the returned
  // result.
  if (!res.ok && !res.message.isEmpty()) frame::msgbox(QStringLiteral("W") + res.message);
  return res;
}

}  // namespace sp::masters
