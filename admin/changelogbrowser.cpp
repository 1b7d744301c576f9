/*
 * Shows the change log through a filter form, a read-only grid and a printed report. The form
 * moves between two states: filters open with no result, and filters closed with a result on
 * display. runQuery takes a snapshot of the filters in shown_, runs the query and puts its rows
 * under alias_; clearResult puts an empty cursor there and opens the filters again. Grid and
 * report both read the cursor that result() gives, and the report's heading values come from the
 * snapshot.
 */
#include "admin/changelogbrowser.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/printpanel.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"

namespace sp::admin {

using namespace sp::forms;

namespace {

// The result grid's captions, one per column of the log in its order.
const char* const kCaptions[] = {"日期",     "功能名稱", "單號",   "時間",     "異動別",
                                 "電腦名稱", "OS登錄者", "使用者", "執行結果", "備註"};

// Both the shown width and the typing limit of the five text filters.
constexpr int kFilterChars = 20;

CommandButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new CommandButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAccessibleName(caption);
  return b;
}

}  // namespace

ChangeLogBrowser::ChangeLogBrowser(QWidget* parent)
    : FormSet(QString::fromLatin1(kName), QStringLiteral("異動記錄查詢系統"), parent, Data::Shared) {}

bool ChangeLogBrowser::setup() {
  // The result table lives as long as the browser, under a name of its own.
  alias_ = frame::tempfile(QStringLiteral("C")).toLower();
  // An empty cursor with the log's columns stands under the alias from the start, so the grid has
  // something to read before the first query.
  ws().adopt(db::Cursor::inMemory(ChangeLogQuery::columns()), alias_);
  ownAlias(alias_);
  return true;
}

// The order matters: period_ must exist before filters() places it, and action_ and order_ are
// filled in through into(), so their starting values can be set only after the form is built.
void ChangeLogBrowser::build() {
  period_ = new RangePicker(this);
  period_->setObjectName(QStringLiteral("pchoice_x1"));
  period_->setCaption(QStringLiteral("異動日期 從"));
  const db::FieldDef date = db::D(QStringLiteral("datadate"));
  period_->beginBox()->setType(date);
  period_->endBox()->setType(date);
  period_->beginFill.dispValue = 0;  // the month of the working date, set below
  period_->endFill.dispValue = 0;
  FormLayout form;
  form.sections = {filters()};
  FormBuilder(this).build(form);
  action_->setValue(kChangeLogAllActions);
  order_->setValue(1);
  makeResultGrid();
  makeButtons();
}

// The period, the five text filters, the action and the order.
Section ChangeLogBrowser::filters() {
  // Takes the address of the member pointer, so that the box made for the field ends up in the
  // member that criteria() and setFiltersOpen() use later.
  const auto filter = [](const char* name, const char* caption, LabeledText** member) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), QString(), kFilterChars)
        .maxLength(kFilterChars)
        .into(member);
  };
  Section s;
  s.rows = {{Field::control(period_).spans(2)},
            {filter("getkey1", "功能名稱", &sysname_), filter("getkey2", "電腦名稱", &hostid_)},
            {filter("getkey3", "使  用  者", &dbuser_), filter("getkey4", "單         號 ", &tradeno_)},
            {filter("getkey5", "OS登錄者", &osuser_)},
            {Field::optionGroup(QStringLiteral("opkey1"), QStringLiteral("異  動  別"), QString(), changeLogActions())
                 .spans(2)
                 .into(&action_)},
            {Field::optionGroup(QStringLiteral("opkey2"), QStringLiteral("排列方式"), QString(), changeLogOrders())
                 .spans(2)
                 .into(&order_)}};
  return s;
}

void ChangeLogBrowser::makeResultGrid() {
  // The result, read-only: no line buttons, no typing.
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("xbrowse1"));
  grid_->setAccessibleName(QStringLiteral("異動記錄"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The model asks for the cursor through this callback instead of keeping a pointer, because
  // showResult() replaces the cursor with each query and each clearing.
  model_ = new CursorModel([this] { return result(); }, grid_);
  QList<GridColumn> cols;
  const QList<db::FieldDef> fields = ChangeLogQuery::columns();
  // Captions are matched to columns by position alone, so a column added to or moved in
  // ChangeLogQuery::columns() needs the same change in kCaptions. Date columns take 12 characters
  // instead of their field width.
  for (int i = 0; i < fields.size(); ++i)
    cols << GridColumn(QString::fromUtf8(kCaptions[i]), fields[i].name,
                       fields[i].type == db::FieldType::Date ? 12 : fields[i].width);
  model_->setColumns(cols);
  grid_->setModel(model_);
  // Two characters of padding are added to each column: a date column of 12 gets the width of 14
  // average characters, or 112 pixels where such a character is 8 pixels wide.
  for (int i = 0; i < cols.size(); ++i)
    grid_->setColumnWidth(i, grid_->fontMetrics().averageCharWidth() * (cols[i].width + 2));
  widenWindowToColumns(grid_);
  body()->addWidget(grid_, 1);
}

void ChangeLogBrowser::makeButtons() {
  query_ = button(this, "querybtn", QStringLiteral("查詢"));
  print_ = button(this, "printbtn", QStringLiteral("列印"));
  clear_ = button(this, "clearbtn", QStringLiteral("清除"));
  exit_ = button(this, "exitbtn", QStringLiteral("結束"));
  bottomRow()->addStretch(1);
  for (CommandButton* b : {query_, print_, clear_, exit_}) bottomRow()->addWidget(b);
  connect(query_, &QPushButton::clicked, this, &ChangeLogBrowser::runQuery);
  connect(print_, &QPushButton::clicked, this, &ChangeLogBrowser::printResult);
  connect(clear_, &QPushButton::clicked, this, &ChangeLogBrowser::clearResult);
  connect(exit_, &QPushButton::clicked, this, &FormSet::release);
}

void ChangeLogBrowser::created() {
  setCondFlag(EditState::Edit);  // the boxes take typing
  const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
  // The period starts as the whole month of the working date, or of the system date when no
  // working date is set. Going one month on and one day back finds the last day whatever the
  // month's length: 15 February 2024 gives 1 to 29 February.
  const QDate first(today.year(), today.month(), 1);
  period_->beginBox()->setRangeValue(first);
  period_->endBox()->setRangeValue(first.addMonths(1).addDays(-1));
  query_->setEnabled(true);
  exit_->setEnabled(true);
  print_->setEnabled(false);
  clear_->setEnabled(false);
}

// Text filters are trimmed, so a box holding only spaces counts as empty.
ChangeLogCriteria ChangeLogBrowser::criteria() const {
  ChangeLogCriteria c;
  c.from = period_->beginValue().toDate();
  c.to = period_->endValue().toDate();
  c.sysname = sysname_->box()->text().trimmed();
  c.hostid = hostid_->box()->text().trimmed();
  c.dbuser = dbuser_->box()->text().trimmed();
  c.tradeno = tradeno_->box()->text().trimmed();
  c.osuser = osuser_->box()->text().trimmed();
  c.action = action_->value();
  c.order = order_->value();
  return c;
}

// Closed filters keep the boxes on screen in step with the criteria that the displayed result was
// read with.
void ChangeLogBrowser::setFiltersOpen(bool open) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{period_, sysname_, hostid_, dbuser_, tradeno_, osuser_, action_, order_})
    w->setEnabled(open);
}

// The new cursor takes the place of the old one under the same alias, and the model must reload
// before a row is selected. With no rows, first() fails and no cell is made current.
void ChangeLogBrowser::showResult(std::unique_ptr<db::Cursor> rows) {
  ws().adopt(std::move(rows), alias_);
  model_->reload();
  if (db::Cursor* c = result(); c && c->first()) grid_->setCurrentIndex(model_->index(0, 0));
}

// The buttons and filters switch before the query runs and stay so whatever its outcome. After an
// empty or failed query too, the user goes through 清除 before asking again.
void ChangeLogBrowser::runQuery() {
  query_->setEnabled(false);
  print_->setEnabled(true);
  clear_->setEnabled(true);
  exit_->setEnabled(true);
  // Kept for printVariables(), which needs the criteria of this result.
  shown_ = criteria();
  setFiltersOpen(false);
  ChangeLogResult r;
  {
    // The inner block ends the waiting note before any message box opens.
    const frame::ScopedStatus note(QStringLiteral("處理中,請稍待"));
    r = ChangeLogQuery(database()).run(shown_);
  }
  // The error's detail goes to the program's log, while the user gets a general message further
  // down.
  if (!r.ok()) qWarning("pstlog: %s", qPrintable(r.error));
  showResult(std::move(r.rows));
  if (!r.ok()) frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
  else if (result()->isEmpty()) frame::msgbox(QStringLiteral("W無此期間資料"));
}

report::Variables ChangeLogBrowser::printVariables() const {
  report::Variables v;
  v.set(QStringLiteral("ldBdate"), shown_.from);
  v.set(QStringLiteral("ldEdate"), shown_.to);
  v.set(QStringLiteral("lcSysname"), shown_.sysname);
  v.set(QStringLiteral("lcHostid"), shown_.hostid);
  v.set(QStringLiteral("lcDbuser"), shown_.dbuser);
  v.set(QStringLiteral("lcTradeno"), shown_.tradeno);
  v.set(QStringLiteral("lcOsuser"), shown_.osuser);
  // Action and order count from 1 while the lists count from 0, so action 2 reads entry 1. A value
  // outside the range, such as 0 when nothing is chosen, falls back to all actions or to the first
  // order, which keeps at() within its list.
  const int action = shown_.action >= 1 && shown_.action <= kChangeLogAllActions ? shown_.action : kChangeLogAllActions;
  const int order = shown_.order >= 1 && shown_.order <= changeLogOrders().size() ? shown_.order : 1;
  v.set(QStringLiteral("lnDatatype"), QVariant::fromValue(db::Decimal(action)));
  v.set(QStringLiteral("lcDatatype"), changeLogActions().at(action - 1));
  v.set(QStringLiteral("lnOrder"), QVariant::fromValue(db::Decimal(order)));
  v.set(QStringLiteral("lcOrder"), changeLogOrders().at(order - 1));
  v.set(QStringLiteral("nTotpage"), QVariant::fromValue(db::Decimal(-1)));
  return v;
}

// The report works on the grid's own cursor, so it is moved to its first row beforehand. The
// printer name is read after the printer dialog, so that a new choice takes effect.
void ChangeLogBrowser::printResult() {
  db::Cursor* rows = result();
  if (!rows) return;
  rows->first();
  forms::getprn(this);  // a cancel keeps the current printer
  frame::ReportCall call;
  call.table = rows;
  call.parent = this;
  call.printerName = forms::outputPrinter();
  call.variables = printVariables();
  frame::xreport2(call, forms::PrintPreview, QStringLiteral("rpstlog"));
  // The same result prints once: a new print needs 清除 and a new query.
  query_->setEnabled(false);
  print_->setEnabled(false);
  clear_->setEnabled(true);
  exit_->setEnabled(true);
}

// Brings back the button states that created() set, but leaves the filter values as they were, so
// the user can adjust the last query. The empty cursor has the same columns, so the grid keeps its
// layout.
void ChangeLogBrowser::clearResult() {
  query_->setEnabled(true);
  setFiltersOpen(true);
  exit_->setEnabled(true);
  print_->setEnabled(false);
  clear_->setEnabled(false);
  showResult(db::Cursor::inMemory(ChangeLogQuery::columns()));
}

// The screen deletes itself on close, but one whose start() fails is never handed over to be
// closed, so it is deleted here and the caller gets a null pointer. Without arguments it starts
// with no pad or entry.
void registerChangeLogBrowser() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(ChangeLogBrowser::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new ChangeLogBrowser(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        if (args ? s->start(args->pad, args->entry) : s->start()) return s;
        delete s;
        return nullptr;
      });
}

}  // namespace sp::admin
