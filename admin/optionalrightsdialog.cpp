/*
 * Shows the optional rights rows in a modal grid and passes ticks and header clicks to
 * OptionalRights, which holds the rules. Opening goes through the registered picker: it settles
 * the edit state and the account, prepares the rows in the caller's workspace, runs the window and
 * refreshes the caller. The window keeps no copy of the rows; it changes the caller's cursor
 * directly, then tells the grid's model which cells to draw again. Column numbers are turned into
 * flag numbers by subtracting kFirstFlagColumn.
 */
#include "admin/optionalrightsdialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "admin/flagcelldelegate.h"
#include "admin/optionalrights.h"
#include "admin/rightsprintscreen.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"

namespace sp::admin {

using namespace sp::forms;

namespace {

const QString kFunnoField = QStringLiteral("funno");

// 代號 with its main item in red and its sub item in the grid's text colour, as the window's
// note describes them.
class FunnoDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text is taken out of the option before the style draws the cell, so background, selection
  // and focus look as usual and the number is not drawn twice. The two parts are then painted by
  // hand over it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const QRect r = o.rect.adjusted(4, 0, -2, 0);
    // "03-07" is split into "03" and "-07", so the hyphen takes the colour of the sub item.
    const QString head = text.left(2), rest = text.mid(2);
    painter->save();
    painter->setFont(o.font);
    painter->setPen(QColor(Qt::red));
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, head);
    // The second part starts where the first ends, measured with the same font the painter was
    // given.
    const int w = o.fontMetrics.horizontalAdvance(head);
    const bool selected = o.state & QStyle::State_Selected;
    painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(w, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rest);
    painter->restore();
  }
};

}  // namespace

OptionalRightsDialog::OptionalRightsDialog(FormSet* caller, EditState state, const QString& account)
    : FormSet(QStringLiteral("usermark2"), QStringLiteral("選購權限設定視窗"), caller),
      state_(state),
      accountText_(account) {
  setModal(true);
}

// The view must already be open in the caller's workspace, as this window does not open it;
// without it the user gets a message and the result is false.
bool OptionalRightsDialog::setup() {
  if (cursor(QLatin1String(kView))) return true;
  qWarning("usermark2: %s is not open in the caller's workspace", kView);
  frame::msgbox(QStringLiteral("W資料表無法開啟:") + QLatin1String(kView));
  return false;
}

void OptionalRightsDialog::build() {
  grid_ = new LineGrid(QLatin1String(kView), this);
  grid_->setObjectName(QStringLiteral("xbrowse1"));
  QList<GridColumn> cols{{QStringLiteral("代 號"), kFunnoField, 6},
                         {QStringLiteral("功能說明"), QStringLiteral("funname"), 26}};
  const QStringList flags{QStringLiteral("可用"), QStringLiteral("新增"), QStringLiteral("查詢"),
                          QStringLiteral("修改"), QStringLiteral("刪除"), QStringLiteral("列印"),
                          QStringLiteral("螢幕"), QStringLiteral("印表"), QStringLiteral("檔案"),
                          QStringLiteral("預留")};
  // Flag f lands in column kFirstFlagColumn + f, because two columns were put in before the loop.
  // The order of the captions is therefore the order of ok0 to ok9, and tick() and
  // headerRightClick() count on it.
  for (int f = 0; f < flags.size(); ++f) cols.append({flags[f], OptionalRights::flagField(f), 4});
  cols.append({QStringLiteral("特  別  說  明"), QStringLiteral("rem"), 20});
  grid_->setColumns(cols);
  // Thirteen characters for thirteen columns (2 + 10 flags + 1); keep the two in step when a
  // column is added or removed.
  grid_->browMark = QStringLiteral("0111111111110");
  QTableView* table = grid_->grid();
  table->setItemDelegateForColumn(0, new FunnoDelegate(table));
  // The delegates are children of the table and are freed with it. They don't write to the data
  // themselves: a tick comes back through tick(), so that the rule linking flag 0 to the others is
  // applied.
  for (int c = kFirstFlagColumn; c < kFirstFlagColumn + OptionalRights::kFlags; ++c)
    table->setItemDelegateForColumn(
        c, new FlagCellDelegate(table, [this](const QModelIndex& i, bool on) { tick(i.row(), i.column(), on); }));
  QHeaderView* header = table->horizontalHeader();
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this,
          [this, header](const QPoint& at) { headerRightClick(header->logicalIndexAt(at)); });
  // A flag column shows a tick, yet its caption is whole.
  auto wholeCaptions = [this, header, flags] {
    // Columns are only ever widened here, to the caption's width plus 12 pixels; one that is
    // already wider keeps its width. This runs again after each refresh of the form.
    for (int c = kFirstFlagColumn; c < kFirstFlagColumn + OptionalRights::kFlags; ++c) {
      const int need = header->fontMetrics().horizontalAdvance(flags[c - kFirstFlagColumn]) + 12;
      if (grid_->grid()->columnWidth(c) < need) grid_->grid()->setColumnWidth(c, need);
    }
  };
  wholeCaptions();
  connect(this, &FormSet::refreshed, this, wholeCaptions);
  // Every column shown, as far as the screen allows.
  grid_->setMinimumSize(std::min(gridColumnsWidth(*table), screenRoom(this).width() - 60), 300);

  FormLayout form;
  Section top;
  top.rows = {
      {Field::note(QStringLiteral("使用識別碼"), QStringLiteral("Slabel1")),
       Field::box(QStringLiteral("Stextbox1"), QStringLiteral("使用識別碼"), {}, 20).shownOnly().into(&account_)}};
  Section rest;
  rest.ownGrid = true;
  rest.rows = {{Field::control(grid_)}};
  const std::pair<const char*, const char*> notes[] = {
      {"Slabel2", "選購權限設定說明"},
      {"Slabel3", "[1]紅色的01-20表大項,黑色01-19為子項功能"},
      {"Slabel4", "[2]每個大項可以對應19個子項,可以配合上面的權限設定"},
      {"Slabel5", "     做權限上的設定"},
      {"Slabel6", "[3]功能說明欄則可配合使用者所選購的名稱,做備註說明"}};
  for (const auto& [name, text] : notes) rest.rows << Row{Field::note(QString::fromUtf8(text), QLatin1String(name))};
  form.sections = {top, rest};
  form.commands = {
      SideButton(QStringLiteral("Scmdbtn1"), QStringLiteral("離開"), {}, {}, [this] { release(); }).into(&exit_)};
  FormBuilder(this).build(form);
  // This must follow the builder, which fills account_ through into().
  account_->setReadOnly(true);
}

// Hands the edit state to the form's own flag, which headerRightClick() reads later, and fills the
// account box made in build().
void OptionalRightsDialog::created() {
  setCondFlag(state_);
  account_->setText(accountText_);
  if (db::Cursor* c = cursor(QLatin1String(kView))) c->first();
}

void OptionalRightsDialog::tick(int row, int column, bool on) {
  // Column 2 is flag 0 and column 11 is flag 9; the columns on either side fall outside 0 to 9 and
  // are turned away below.
  const int flag = column - kFirstFlagColumn;
  db::Cursor* c = cursor(QLatin1String(kView));
  // go() comes last in the test because it moves the cursor: the row is left alone when the column
  // is refused, and setFlag() then acts on the row that was ticked.
  if (!c || flag < 0 || flag >= OptionalRights::kFlags || !grid_->columnEditable(column) || !c->go(row)) return;
  OptionalRights::setFlag(*c, flag, on);
  CursorModel* m = grid_->model();
  // The whole row is reported as changed, since a tick on flag 0 can alter the nine other flags
  // too.
  emit m->dataChanged(m->index(row, 0), m->index(row, m->columnCount() - 1));
}

void OptionalRightsDialog::headerRightClick(int column) {
  const int flag = column - kFirstFlagColumn;
  db::Cursor* c = cursor(QLatin1String(kView));
  if (!c || flag < 0 || flag >= OptionalRights::kFlags || !inputOpen(condFlag())) return;
  // What is being typed goes in first; the focus goes to 代號 of the row.
  LineTable* table = grid_->grid();
  // The commit must come before the position is read and the column is inverted, so that a pending
  // entry is part of what gets inverted and cannot overwrite the result afterwards.
  table->commitCurrent();
  // The position can be negative when no row is current; row 0 is used then.
  const int row = std::max(c->position(), 0);
  table->setCurrentIndex(grid_->model()->index(row, 0));
  if (!OptionalRights::invertColumn(*c, flag, condFlag())) return;
  CursorModel* m = grid_->model();
  // An empty grid has no last row to name, so nothing is reported for it.
  if (m->rowCount() > 0) emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
}

QString shownAccount(const FormSet* usersForm) {
  if (!usersForm) return {};
  // When there is a key box its text is the answer even if it is blank; the cursor is asked only
  // when the form has no such box.
  if (auto* box = qobject_cast<QLineEdit*>(usersForm->keyInput())) return box->text().trimmed();
  if (db::Cursor* u = usersForm->cursor(QStringLiteral("psusermark_v")))
    return u->text(QStringLiteral("logno")).trimmed();
  return {};
}

void registerRightsDialogs() {
  // value: the account shown; extra: the users form's edit state (else the form's own).
  registerPicker(QStringLiteral("usermark2"), [](const PickRequest& r) {
    EditState state = r.caller ? r.caller->condFlag() : EditState::Browse;
    bool isNumber = false;
    const int n = r.extra.isEmpty() ? 0 : r.extra.first().toInt(&isNumber);
    // Only these values may replace the caller's state. An extra of "5", or text that is not a
    // number, leaves the caller's own state in force, and Browse when there is no caller.
    if (isNumber && (n == 1 || n == 2 || n == 3 || n == 4 || n == 7)) state = static_cast<EditState>(n);
    QString account = r.value.toString().trimmed();
    if (account.isEmpty()) account = shownAccount(r.caller);
    // Made ready here as well, so that the window never shows a partial set while editing.
    if (r.caller)
      if (db::Cursor* rows = r.caller->cursor(QLatin1String(OptionalRightsDialog::kView)))
        OptionalRights::prepare(*rows, state);
    OptionalRightsDialog d(r.caller, state, account);
    // exec() blocks until the window closes. The caller is refreshed afterwards even when start()
    // failed, because prepare() may already have changed its rows.
    if (d.start()) d.exec();
    if (r.caller) r.caller->refresh();
    return QVariant();
  });
  registerPusermark();
}

}  // namespace sp::admin
