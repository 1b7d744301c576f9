/*
 * Takes a report from its selection controls to printed, shown or exported output. Opening the
 * screen lays out the rows that buildSelection() declares above the print panel, then fills the
 * ranges and the screen's defaults. Both run(), called by the panel, and renderTo(), which writes
 * a file, start with prepared(), which checks the dates, calls the screen's prepare() and settles
 * failure, emptiness and cancelling. The run's rows and variables live in a local ReportOutput
 * that must outlast the driver call, while last_ keeps the result for lastResult(). The free
 * functions below open screens and set up code look-ups and right-click searches.
 */
#include "reports/framework/reportscreen.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/rights.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "reports/framework/exportprofile.h"

namespace sp::reports {

using namespace sp::forms;

ReportScreen::ReportScreen(ReportScreenInfo info, QWidget* parent)
    : FormSet(info.name, info.caption, parent, info.sharedWorkspace ? Data::Shared : Data::Private),
      info_(std::move(info)) {
  setModal(info_.modal);
}

bool ReportScreen::setup() {
  // A private workspace gets its environment from the form set; the shared one is set here.
  if (info_.sharedWorkspace) frame::init(frame::LoadType::Workspace);
  return true;
}

void ReportScreen::build() {
  // The order matters: buildSelection() fills rows_ through addRow(), the form builder then lays
  // those rows out, and the list is emptied because it has served its purpose. The print panel is
  // added last, so it stands below the selection.
  buildSelection();
  FormLayout form;
  form.sections = {Section{{}, rows_}};
  FormBuilder(this).build(form);
  rows_.clear();
  panel_ = new PrintPanel(this);
  panel_->setObjectName(info_.panelName);
  panel_->setRunHandler([this](const PrintRun& r) { run(r); });
  body()->addWidget(panel_);
}

void ReportScreen::created() {
  setCondFlag(EditState::Edit);
  // One rule for every screen's ranges: each end as its picker declares it, before the
  // screen's own defaults (a date range of today is set there).
  for (RangePicker* r : findChildren<RangePicker*>()) r->fill();
  for (CodeRangePicker* r : findChildren<CodeRangePicker*>()) r->fill();
  // Runs after the ranges are filled, so a value a screen sets here replaces the one its picker
  // found in the table.
  fillDefaults();
}

// Works in two passes: it first collects the boxes that hold dates, then returns the message for
// the first one whose text cannot be read. An empty result means the run may go on.
QString ReportScreen::unreadableDate() const {
  // The date boxes: range ends typed as dates, and boxes with the calendar.
  QList<const TextBox*> boxes;
  for (const TextBox* b : findChildren<TextBox*>()) {
    const auto* range = qobject_cast<const RangeBox*>(b);
    const auto* labeled = qobject_cast<const LabeledText*>(b->parentWidget());
    // A range box counts only when its field type is known and is a date. Another box counts when
    // it has the calendar itself, or when it is the inner box of a captioned control that has it.
    if (range ? range->type() && range->type()->type == db::FieldType::Date
              : b->enableCalendar || (labeled && labeled->enableCalendar && labeled->box() == b))
      boxes << b;
  }
  for (const TextBox* b : boxes) {
    // Asks whether the box would show if the screen did, so the check also works while the screen
    // itself is not shown; a box hidden on purpose cannot stop a run.
    if (!b->isVisibleTo(this)) continue;
    // An empty date shows only its separators.
    const QString t = b->text();
    const auto* range = qobject_cast<const RangeBox*>(b);
    const bool read = range ? range->rangeValue().toDate().isValid() : frame::parseDateText(t).isValid();
    // A text without digits counts as empty and passes. One typed digit is enough to demand a
    // complete, valid date.
    if (std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }) && !read)
      return dateMessage(b->accessibleName(), t.trimmed());
  }
  return {};
}

// Both texts go in with one arg() call, so a "%1" typed into the box is shown as it is and not
// taken for a placeholder.
QString ReportScreen::dateMessage(const QString& caption, const QString& typed) {
  return QStringLiteral("%1「%2」日期錯誤,請重新輸入").arg(caption, typed);
}

// The gate shared by run() and renderTo(). True means that out holds at least one row and no
// error; on false any message has been shown already and the caller just returns.
bool ReportScreen::prepared(ReportOutput& out, db::Progress& work) {
  report::Variables decimals;
  setRunDecimals(info_.decimals, decimals);
  // A date that cannot be read would silently widen or empty the selection: nothing runs on it.
  if (const QString bad = unreadableDate(); !bad.isEmpty()) {
    frame::msgbox(QStringLiteral("W") + bad);
    return false;
  }
  {
    // The inner block ends the watch on the database as soon as prepare() returns, so only the
    // preparation's statements report to work.
    const db::ProgressScope watch(database(), &work);
    out = prepare();
  }
  work.finish();  // a message may follow
  // Stopped: the temporary tables are gone with the run, and no message comes but the note.
  if (work.stopped()) return false;
  // The run's decimals fill gaps only: a variable of the same name that prepare() set itself keeps
  // its value.
  for (const QString& n : decimals.names())
    if (!out.variables.contains(n)) out.variables.set(n, decimals.get(n));
  // Failure is tested before emptiness, so that a failed statement is reported as an error and not
  // as a selection without data.
  if (out.failed()) {
    qWarning("%s: %s", qPrintable(info_.name), qPrintable(out.error));
    // The statement itself goes to the log only.
    const int stmt = out.error.indexOf(QStringLiteral(" ["));
    // The text is cut at the first " [": "no such table: x [SELECT ...]" is shown as "no such
    // table: x". A text that begins with " [" has nothing before it and is shown whole.
    frame::msgbox(QStringLiteral("W") + (stmt > 0 ? out.error.left(stmt) : out.error));
    return false;
  }
  if (out.empty()) {
    // The message of this run goes before the screen's general one. When both are empty the run
    // ends without a word.
    const QString message = out.emptyMessage.isEmpty() ? info_.emptyMessage : out.emptyMessage;
    if (!message.isEmpty()) frame::msgbox(message);
    return false;
  }
  return true;
}

void ReportScreen::run(const PrintRun& run) {
  last_ = {};
  frame::LongWork work(QStringLiteral("報表資料整理中,請稍後!...."), this);
  ReportOutput out;
  if (!prepared(out, work)) return;
  // A run that counted its own pages keeps the count; the driver counts again only when told to.
  if (!out.variables.contains(QStringLiteral("nTotpage")))
    out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  out.rows->first();
  // The call holds bare pointers to the rows and to work, and the export callback below refers to
  // other locals by reference. All of them must stay alive until xreport2 returns, so the call
  // must not be stored or run later.
  frame::ReportCall call;
  call.table = out.rows.get();
  call.variables = out.variables;
  call.relations = out.relations();
  call.printerName = run.printer;
  call.parent = this;
  call.progress = &work;
  const report::Variables& vars = out.variables;
  const db::Cursor& rows = *out.rows;
  QString written;
  // Gives the driver a way to write an export profile from the same rows and variables. The name
  // of a file made this way comes back through written and is added to the result's files
  // afterwards.
  call.runExportProgram = [&vars, &rows, &written, &work](const QString& path) {
    frame::CursorDataSource data(rows);
    return runExportProfile(path, data, vars, &written, &work);
  };
  const QString exportName = run.mode == PrintExport ? run.exportProgram : QString();
  last_ = frame::xreport2(call, run.mode, out.layout, run.firstPage, run.lastPage, exportName);
  if (!written.isEmpty()) last_.files << written;
  // A profile made from the template keeps the bare name the adjust window edits.
  if (run.mode == PrintExport) {
    for (QString& f : last_.files) {
      const QFileInfo fi(f);
      // Only a file named after the export program with some suffix is renamed: for the program
      // "stock", "Stock.xls" qualifies, while "stock.v2.xls" (base name "stock.v2") and a bare
      // "stock" are left alone.
      if (fi.completeBaseName().compare(exportName, Qt::CaseInsensitive) != 0 || fi.suffix().isEmpty()) continue;
      const QString bare = fi.dir().filePath(exportName);
      // QFile::rename does not overwrite, so the file of an earlier export has to go first. If the
      // renaming fails, the list keeps the name the file really has.
      QFile::remove(bare);
      if (QFile::rename(f, bare)) f = bare;
    }
  }
}

// Renders in two steps: the first lays out the document and counts its pages, the second writes
// that document to the file. A stopped run ends without a message in either step.
report::ReportResult ReportScreen::renderTo(const QString& file, report::OutputMode mode, report::ExportKind kind) {
  last_ = {};
  frame::LongWork work(QStringLiteral("報表資料整理中,請稍後!...."), this);
  ReportOutput out;
  if (!prepared(out, work)) {
    // Lets the caller tell a cancelled run from one that failed or found no rows.
    last_.stopped = work.stopped();
    return last_;
  }
  frame::CursorDataSource data(*out.rows);
  // The request is given the address of out.variables, so out must outlive it. This also sets the
  // page total to 0 for the counting step.
  report::ReportRequest req = outputRequest(out, data);
  req.progress = &work;
  work.stage(work.text(), out.rows->count(), QStringLiteral("筆"));
  // The page total as the driver counts it, in the same run.
  req.pageTotalVariable = QStringLiteral("nTotpage");
  report::ReportDocument doc;
  report::ReportResult counted = report::renderRequest(req, &doc);
  if (!counted.ok) {
    if (!counted.stopped) frame::msgbox(QStringLiteral("W") + counted.message);
    return last_ = counted;
  }
  // The real total replaces the 0 before output: a document of 12 pages now has nTotpage 12. It
  // has to be set between the two steps, since the count is known only after the first.
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(counted.pageCount)));
  req.mode = mode;
  req.exportKind = kind;
  req.outputFile = file;
  last_ = report::outputDocument(req, doc);
  if (!last_.ok && !last_.stopped) frame::msgbox(QStringLiteral("W") + last_.message);
  return last_;
}

// Range pickers and captioned boxes bring a label of their own, which becomes the cell's caption;
// another control uses the caption passed in.
Field ReportScreen::cell(QWidget* control, const QString& caption) {
  Field f = Field::control(control, caption);
  if (auto* r = qobject_cast<RangePicker*>(control)) f.captionedBy(r->label1());
  else if (auto* c = qobject_cast<CodeRangePicker*>(control)) f.captionedBy(c->label1());
  else if (auto* t = qobject_cast<LabeledText*>(control)) f.captionedBy(t->label());
  return f;
}

RangePicker* ReportScreen::dateRange(const QString& objectName, const QString& caption, int widthChars) {
  const int cw = fontMetrics().averageCharWidth();
  auto* p = new RangePicker(this);
  p->setObjectName(objectName);
  p->setCaption(caption + QStringLiteral(" 從"));
  p->label2()->setCaption(QStringLiteral("至"));
  // The end box's own label says only 至, so its accessible name repeats the caption.
  // unreadableDate() puts that name in its message, which then tells the user which end is wrong.
  p->endBox()->setAccessibleName(caption + QStringLiteral(" 至"));
  p->beginBox()->setMinimumWidth(cw * widthChars);
  p->endBox()->setMinimumWidth(cw * widthChars);
  return p;
}

CodeRangePicker* ReportScreen::codeRange(const QString& objectName, const QString& caption, const KeyLookup& lookup,
                                         int widthChars) {
  const int cw = fontMetrics().averageCharWidth();
  auto* p = new CodeRangePicker(this);
  p->setObjectName(objectName);
  p->setCaption(caption + QStringLiteral(" 從"));
  p->label2()->setCaption(QStringLiteral("至"));
  p->setLookup(lookup);
  // 1 and 2 ask for the lowest and the highest code, the same numbers fillFromTable() gives a date
  // range. The values arrive when created() calls fill().
  p->beginDispValue = 1;
  p->endDispValue = 2;
  p->endBox()->setAccessibleName(caption + QStringLiteral(" 至"));
  p->beginBox()->setMinimumWidth(cw * widthChars);
  p->endBox()->setMinimumWidth(cw * widthChars);
  return p;
}

report::ReportRequest outputRequest(ReportOutput& out, const frame::CursorDataSource& data) {
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(0)));
  report::ReportRequest req = frame::reportRequest(out.layout, data, out.rows->alias(), &out.variables);
  req.relations = out.relations();
  return req;
}

// Takes over the screen: one that refuses to start is deleted here, so the caller must not use s
// after a nullptr.
QWidget* startReportScreen(ReportScreen* s, const std::optional<std::pair<int, int>>& pair) {
  const bool ok = pair ? s->start(pair->first, pair->second) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

QWidget* startReportScreen(ReportScreen* s, const frame::ScreenArgs& args) {
  return startReportScreen(s, args ? std::optional<std::pair<int, int>>({args->pad, args->entry}) : std::nullopt);
}

// Without a picker both ends count as closed, so the selection applies whatever bounds it is
// given.
OpenEnds openEnds(const RangePicker* range) {
  return range ? OpenEnds{range->beginAsFilled(), range->endAsFilled()} : OpenEnds{};
}

OpenEnds openEnds(const CodeRangePicker* range) {
  return range ? OpenEnds{range->beginAsFilled(), range->endAsFilled()} : OpenEnds{};
}

void fillFromTable(RangePicker* range, const QString& field, const QString& table) {
  range->beginFill = {1, field, table};
  range->endFill = {2, field, table};
}

KeyLookup seekLookup(const QString& form, const QString& table, const QString& order, const QString& key) {
  KeyLookup lk;
  lk.showForm = form;
  lk.showSelect = table;
  lk.showOrder = order;
  lk.showKey = key;
  return lk;
}

KeyLookup goodsLookup() {
  return seekLookup(QStringLiteral("seekgood"), QStringLiteral("goods"), QStringLiteral("goodn"),
                    QStringLiteral("goodno"));
}

KeyLookup shiftLookup() {
  return seekLookup(QStringLiteral("seekpossch"), QStringLiteral("possch"), QStringLiteral("posschn"),
                    QStringLiteral("schno"));
}

KeyLookup salesLookup() {
  return seekLookup(QStringLiteral("seeksales"), QStringLiteral("sales"), QStringLiteral("salesn"),
                    QStringLiteral("salesno"));
}

void searchOnRightClick(KeyBox* box, FormSet* form, const QString& dialog, const QString& tip, bool seedWithText) {
  box->setToolTip(tip);
  box->onRightClick = [box, form, dialog, seedWithText](const QPoint&) {
    // Does nothing when the box is not open for input or when no dialog is registered under that
    // name.
    if (!inputOpen(stateOf(box)) || !hasPicker(dialog)) return;
    const std::optional<QVariant> a = openPicker(dialog, {form, seedWithText ? box->text() : QString(), 5, 20, {}});
    // A cancelled search, or a result that is blank, leaves the box's text as it was.
    if (!a || isNoShow(*a)) return;
    const QString code = a->toString();
    if (!code.trimmed().isEmpty()) box->setText(code);
  };
}

void searchOnRightClick(CodeRangePicker* range, FormSet* form, const QString& dialog, const QString& tip,
                        bool seedWithText) {
  for (BareKeyField* box : {range->beginBox(), range->endBox()})
    searchOnRightClick(box, form, dialog, tip, seedWithText);
}

void customerSearchOnRightClick(CodeRangePicker* range, FormSet* form, bool seedWithText) {
  searchOnRightClick(range, form, QStringLiteral("ctmsfmt"),
                     QStringLiteral("按滑鼠二下可瀏覽資料,按滑鼠右鍵可查詢客戶資料"), seedWithText);
}

}  // namespace sp::reports
