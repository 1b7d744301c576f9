/*
 * Puts a document's lines in an editable grid and carries out the insert, delete and copy buttons
 * under it. The lines live in a database cursor that LineGrid looks up through its FormSet at each
 * use; CursorModel reads the same cursor for the table. LineOps changes the cursor alone and knows
 * nothing of the grid, so each button handler reloads the model afterwards and then moves the
 * current cell to the cursor's position. The remaining code measures columns from field types,
 * headers and shown texts, and widens the window once when it first appears.
 */
#include "forms/framework/screens/linegrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "frame/procedures/format.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"

namespace sp::forms {

// ---- LineOps

namespace LineOps {

// Looks for line_no before no, and accepts only a numeric or integer column. A line_no of another
// type ends the search, so a numeric no beside it is left alone too. An empty result means the
// lines carry no number to maintain.
QString lineNumberField(const db::Cursor& c) {
  for (const char* name : {"line_no", "no"}) {
    const int i = c.columnIndex(QLatin1String(name));
    if (i < 0) continue;
    const db::FieldType t = c.column(i).type.type;
    if (t == db::FieldType::Numeric || t == db::FieldType::Integer) return QLatin1String(name);
    if (QLatin1String(name) == QLatin1String("line_no")) return {};  // a text line_no is never renumbered
  }
  return {};
}

// Writes 1, 2, 3 ... down the lines in shown order. The walk moves the cursor, so the current
// record is remembered by recno and found again at the end; without one the cursor goes to eof.
void renumber(db::Cursor& c) {
  const QString f = lineNumberField(c);
  if (f.isEmpty()) return;
  const int keep = c.recno();
  int n = 0;
  for (bool ok = c.first(); ok; ok = c.next()) {
    ++n;
    // Compared first, so a line that already has its number is not written.
    if (db::toDecimal(c.value(f)) != db::Decimal(n)) c.setValue(f, QVariant::fromValue(db::Decimal(n)));
  }
  if (keep == 0 || !c.goRecno(keep)) c.go(-1);
}

namespace {

using Values = QList<QVariant>;

// Copies the values out by column position, so they outlive the removal of the row and can be
// written back with the same indexes.
Values rowValues(const db::Cursor& c) {
  Values v;
  for (int i = 0; i < c.columnCount(); ++i) v << c.value(i);
  return v;
}

// The lines as they are shown, from the top.
QList<Values> visibleLines(db::Cursor& c) {
  QList<Values> out;
  for (bool ok = c.first(); ok; ok = c.next()) out << rowValues(c);
  return out;
}

// Replaces every line with `lines`, in that order (the save deletes the old lines and adds
// these), and puts the cursor on line `current` (0-based; eof when out of range).
void rewrite(db::Cursor& c, const QList<Values>& lines, int current) {
  c.first();
  while (!c.eof()) {
    // The state must be read before remove(). A removed appended row is gone at once and the
    // cursor already stands on the following one, so calling next() there would skip a line; any
    // other row needs the step.
    const bool appended = c.state() == db::RowState::Appended;
    c.remove();
    if (!appended) c.next();
  }
  for (const Values& v : lines) {
    c.append();
    for (int i = 0; i < v.size(); ++i) c.setValue(i, v[i]);
  }
  c.go(current);
}

// The position of the current line counted from the top (1-based), the line count at eof.
int currentNumber(const db::Cursor& c) { return c.eof() ? c.count() : c.position() + 1; }

}  // namespace

// The number is taken before visibleLines(), which walks the cursor to its end. Being 1-based, it
// is also the 0-based index just below the current line: on the second of three lines k is 2, the
// blank goes in at index 2 and becomes the third line, and the cursor ends on it. At eof k is the
// line count, so the blank goes last.
void insertAfterCurrent(db::Cursor& c) {
  const int k = currentNumber(c);
  QList<Values> lines = visibleLines(c);
  Values blank;
  for (int i = 0; i < c.columnCount(); ++i) blank << db::blankValue(c.column(i).type);
  lines.insert(k, blank);
  rewrite(c, lines, k);
  renumber(c);
}

// Returns false at eof, with nothing changed. Otherwise the remaining lines are rewritten and the
// cursor goes to the line above the deleted one: deleting the third gives k = 3 and index 1, the
// second line. Deleting the first leaves it on the new first line. Without renumberAfter the old
// numbers stay, gap included.
bool deleteCurrent(db::Cursor& c, bool renumberAfter) {
  if (c.eof()) return false;
  const int k = currentNumber(c);
  c.remove();
  const QList<Values> lines = visibleLines(c);
  rewrite(c, lines, k >= 2 ? k - 2 : 0);
  if (renumberAfter) renumber(c);
  return true;
}

// The values are read before append(), which moves the cursor to the new row. The copy goes to the
// end, not below its source, and takes the source's line number with it until renumber() corrects
// it. As renumber() puts the cursor back where it was, last() makes the copy current whatever
// happened before.
bool copyCurrent(db::Cursor& c) {
  if (c.eof()) return false;
  const Values v = rowValues(c);
  c.append();
  for (int i = 0; i < v.size(); ++i) c.setValue(i, v[i]);
  renumber(c);
  c.last();
  return true;
}

}  // namespace LineOps

// ---- LineTable

QAction* addCellKey(QTableView* view, const QKeySequence& key, std::function<bool(const QModelIndex& cell)> applies,
                    std::function<void(const QModelIndex& cell)> run) {
  // The action belongs to the view and fires only while the view itself has the focus. It is
  // disabled wherever applies() says no, so the key then keeps its ordinary meaning there. The
  // view needs its model before this is called, because the connections are made to the model and
  // selection model it has now.
  auto* a = new QAction(view);
  a->setShortcut(key);
  a->setShortcutContext(Qt::WidgetShortcut);
  view->addAction(a);
  // Run again on every event that can change the answer: another current cell, rows added or
  // removed, a model reset, or a new state of the form set.
  auto update = [view, a, applies] { a->setEnabled(applies(view->currentIndex())); };
  update();
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, a, update);
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, a, update);
  QObject::connect(view->model(), &QAbstractItemModel::rowsRemoved, a, update);
  QObject::connect(view->model(), &QAbstractItemModel::modelReset, a, update);
  if (FormSet* f = FormSet::of(view)) QObject::connect(f, &FormSet::stateChanged, a, update);
  QObject::connect(a, &QAction::triggered, view, [view, run] { run(view->currentIndex()); });
  return a;
}

// ---- LineGrid

LineGrid::LineGrid(const QString& select, QWidget* parent) : QWidget(parent), browSelect(select) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  grid_ = new LineTable(this);
  grid_->setObjectName(QStringLiteral("Grid1"));
  // The model gets a function, not a pointer, so it follows whatever cursor the form set holds at
  // the time.
  model_ = new CursorModel([this] { return cursor(); }, this);
  model_->editable = [this](int col) { return columnEditable(col); };
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setFixedHeight(25);
  grid_->verticalHeader()->setDefaultSectionSize(25);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  widenWindowToColumns(grid_);
  lay->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto make = [&](const char* name, const QString& tip, const char* icon) {
    auto* b = new CommandButton(tip, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    showJpgIcon(b, QLatin1String(icon));
    buttons->addWidget(b);
    return b;
  };
  insert_ = make("Scmdbtn1", QStringLiteral("插入一行"), "zqinsert.bmp");
  delete_ = make("Scmdbtn2", QStringLiteral("刪除一行"), "zqdelline.bmp");
  copy_ = make("Scmdbtn3", QStringLiteral("複製一行"), "zqcopy.bmp");
  buttons->addStretch(1);
  lay->addLayout(buttons);
  connect(insert_, &QPushButton::clicked, this, &LineGrid::insertLine);
  connect(delete_, &QPushButton::clicked, this, &LineGrid::deleteLine);
  connect(copy_, &QPushButton::clicked, this, &LineGrid::copyLine);
}

// Clearing fitted_ makes the next fit set exact widths, so columns may also become narrower than
// before.
void LineGrid::setColumns(const QList<GridColumn>& columns) {
  model_->setColumns(columns);
  fitted_ = false;
  fitColumns();
  QStringList heads;
  for (const GridColumn& c : columns) heads << c.header;
  grid_->setAccessibleName(heads.join(QLatin1Char(' ')));
}

namespace {

// The lines measured for their texts: a document's lines, or a list's first screenfuls.
constexpr int kMeasuredRows = 100;

// The room a cell's text needs beside it: the item view's text margins and the grid line.
int cellMargin(const QWidget* w) {
  return 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1) + 3;
}

// The advance of n characters of text in a field of n characters (Big5 bytes): n code
// characters (digits and capitals), or n / 2 Chinese characters, whichever is wider.
int textAdvance(const QFontMetrics& fm, int n) {
  static const QString codeChars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The average advance of the 36 code characters, rounded up: a total of 250 pixels gives (250 +
  // 35) / 36 = 7.
  const int code = (fm.horizontalAdvance(codeChars) + int(codeChars.size()) - 1) / int(codeChars.size());
  // An odd n rounds up to a whole Chinese character: n = 5 leaves room for three.
  return std::max(n * code, (n + 1) / 2 * fm.horizontalAdvance(QChar(0x570B)));
}

}  // namespace

// The first matching case decides the room for a value: a picture, a date, a numeric field without
// a set width, other numbers, a logical, then text. The header and the lines already present can
// only raise it. An unknown column needs 0.
int gridColumnNeed(const QTableView& view, const CursorModel& model, int column) {
  const QList<GridColumn>& cols = model.columns();
  if (column < 0 || column >= cols.size()) return 0;
  const GridColumn& gc = cols[column];
  const QFontMetrics fm = view.fontMetrics();
  const int digit = fm.horizontalAdvance(QLatin1Char('0'));
  const db::FieldDef* t = model.fieldType(column);
  int value = 0;
  if (!gc.picture.isEmpty()) {
    // Each 9 of the picture stands for a digit, so it is measured as one; separators keep their
    // own width.
    value = fm.horizontalAdvance(QString(gc.picture).replace(QLatin1Char('9'), QLatin1Char('0')));
  } else if (t && t->type == db::FieldType::Date) {
    value = std::max(fm.horizontalAdvance(frame::dateText(QDate(2000, 12, 28))), digit * gc.width);
  } else if (t && t->type == db::FieldType::Numeric && gc.width <= 0) {
    // The field's width holds the sign, the whole digits, the point and its decimals.
    const int shown = model.shownDecimals(column);
    // Decimals are counted as shown, not as stored. A field of width 10 with 2 decimals has 10 - 3
    // = 7 whole places; showing 2 decimals needs 10 digits of room, showing none needs 7.
    const int whole = t->width - (t->decimals > 0 ? t->decimals + 1 : 0);
    value = digit * (whole + (shown > 0 ? shown + 1 : 0));
  } else if (model.isNumber(column) || (t && (t->type == db::FieldType::Numeric || t->type == db::FieldType::Integer ||
                                              t->type == db::FieldType::Double))) {
    value = digit * std::max(gc.width, 1);
  } else if (t && t->type == db::FieldType::Logical) {
    value = fm.horizontalAdvance(QLatin1Char('Y'));
  } else {
    value = textAdvance(fm, gc.width > 0 ? gc.width : (t ? t->width : 0));
  }
  const int margin = cellMargin(&view);
  int need = std::max(value + margin, view.horizontalHeader()->sectionSizeHint(column));
  // What the first lines show, in full.
  const int rows = std::min(model.rowCount(), kMeasuredRows);
  for (int r = 0; r < rows; ++r) need = std::max(need, fm.horizontalAdvance(model.text(r, column)) + margin);
  return need;
}

// With onlyGrow a column that is already wide enough keeps its width, including one the user
// dragged wider. Without it each column is set to exactly what it needs.
void fitGridColumns(QTableView& view, const CursorModel& model, bool onlyGrow) {
  for (int i = 0; i < model.columnCount(); ++i) {
    const int need = gridColumnNeed(view, model, i);
    const int now = view.isColumnHidden(i) ? 0 : view.columnWidth(i);
    if (!onlyGrow || need > now) view.setColumnWidth(i, onlyGrow ? std::max(need, now) : need);
  }
}

// Room for the vertical scroll bar is included whether or not it is showing, so its later
// appearance does not cover the last column.
int gridColumnsWidth(const QTableView& view) {
  const int rows = view.verticalHeader()->isHidden() ? 0 : view.verticalHeader()->sizeHint().width();
  return view.horizontalHeader()->length() + rows + 2 * view.frameWidth() +
         view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
}

namespace {

// Set as a property on the window itself, which lets all the views inside it share one mark.
const char kColumnsFitted[] = "spColumnsFitted";

// The width of `view` its window shows: a view inside a scrolling area shows only its part.
int shownWidth(const QTableView& view) {
  // The visible region is empty while the view is not on screen; its full width then stands in.
  const QRect seen = view.visibleRegion().boundingRect();
  return seen.isEmpty() ? view.width() : seen.width();
}

// Owned by the view it watches, and so deleted with it.
class WidenOnShow : public QObject {
 public:
  explicit WidenOnShow(QTableView* view) : QObject(view), view_(view) { view->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == view_ && e->type() == QEvent::Show && !done_) {
      done_ = true;
      QWidget* w = view_->window();
      // Once per window, when it is first shown with every view it shows then; a page shown
      // later leaves the window as the user has it.
      if (w && w != view_ && !w->property(kColumnsFitted).toBool()) {
        w->setProperty(kColumnsFitted, true);
        // Delayed to the next turn of the event loop, when the show has finished and the sizes can
        // be measured. With the window as context, the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, w, [w] { widen(w); });
      }
    }
    // The event is only observed; the view still handles it.
    return false;
  }

 private:
  static void widen(QWidget* w) {
    // Starting from the present width means the window is never narrowed. What a view needs is its
    // columns plus all the window shows beside it: columns of 650 in a view showing 500 of an 800
    // wide window ask for 650 + 300 = 950.
    int want = w->width();
    for (QTableView* v : w->findChildren<QTableView*>())
      if (v->findChild<WidenOnShow*>(QString(), Qt::FindDirectChildrenOnly) && v->isVisibleTo(w))
        want = std::max(want, gridColumnsWidth(*v) + w->width() - shownWidth(*v));
    const QRect room = w->screen() ? w->screen()->availableGeometry() : QRect(QPoint(0, 0), FormSet::screenRoom(w));
    // The window borders lie outside width(), so they are taken off the screen's room separately.
    const int frame = w->frameGeometry().width() - w->width();
    want = std::min({want, FormSet::screenRoom(w).width(), room.width() - frame});
    if (want <= w->width()) return;
    // Centred where it was placed, and on the screen.
    const int grow = want - w->width();
    // Half the growth goes to each side. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp requires; the + 1 is there because QRect::right() is the
    // last pixel inside.
    const int x = std::clamp(w->x() - grow / 2, room.left(), std::max(room.left(), room.right() + 1 - want - frame));
    w->setGeometry(QRect(QPoint(x, w->geometry().y()), QSize(want, w->height())));
  }
  QTableView* view_;
  bool done_ = false;
};

}  // namespace

void widenWindowToColumns(QTableView* view) {
  if (view) new WidenOnShow(view);
}

// Exact widths are set the first time, after setColumns(), and when the cursor is a different one.
// On later refreshes of the same cursor columns only grow, so widths the user has set are not
// taken back.
void LineGrid::fitColumns() {
  const db::Cursor* c = cursor();
  const bool fresh = !fitted_ || c != fittedTo_;
  fitted_ = true;
  fittedTo_ = c;
  fitGridColumns(*grid_, *model_, !fresh);
}

// Null outside a form set, so callers check it before use.
db::Cursor* LineGrid::cursor() const {
  FormSet* f = FormSet::of(this);
  return f ? f->cursor(browSelect) : nullptr;
}

bool LineGrid::linesOpen() const { return inputOpen(stateOf(this)); }

// browMark holds one character per column, and 0 closes that column: with "101" the second is
// closed. Columns past its end are open, as long as the lines are.
bool LineGrid::columnEditable(int column) const {
  return linesOpen() && !(column < browMark.size() && browMark.at(column) == QLatin1Char('0'));
}

void LineGrid::applyState(EditState s) {
  const bool open = inputOpen(s);
  for (CommandButton* b : {insert_, delete_, copy_}) b->setEnabled(open);
  grid_->setEditTriggers(open ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

// Entering an empty grid while the lines are open gives the user a first line to type in.
// activeRow and activeCol count from 1, and 0 is taken as the first. With no lines the index is
// invalid and the current cell stays unchanged.
void LineGrid::enter() {
  db::Cursor* c = cursor();
  if (!c) return;
  if (linesOpen() && c->isEmpty()) {
    c->append();  // a blank line, numbered when the lines are
    model_->reload();
  }
  const QModelIndex idx = model_->index(std::max(activeRow - 1, 0), std::max(activeCol - 1, 0));
  if (idx.isValid() && grid_->currentIndex() != idx) grid_->setCurrentIndex(idx);
}

void LineGrid::appendLine() {
  db::Cursor* c = cursor();
  if (!c || !linesOpen()) return;
  c->append();
  model_->reload();
}

namespace {
// The work area selected before a line button, selected again after it.
class Reselect {
 public:
  // The alias is read on construction and selected again when the handler's scope ends, after the
  // grid has been updated. Nothing is selected when there was no form set or no alias.
  explicit Reselect(const QWidget* w) : f_(FormSet::of(w)), alias_(f_ ? f_->selectedAlias() : QString()) {}
  ~Reselect() {
    if (f_ && !alias_.isEmpty()) f_->select(alias_);
  }

 private:
  FormSet* f_;
  QString alias_;
};
}  // namespace

void LineGrid::insertLine() {
  db::Cursor* c = cursor();
  if (!c || !linesOpen()) return;
  Reselect keep(this);
  // Comes before the line operation, which copies the values from the cursor: text still in the
  // cell editor must be there by then.
  grid_->commitCurrent();
  LineOps::insertAfterCurrent(*c);
  model_->reload();
  showCurrent();
}

void LineGrid::deleteLine() {
  db::Cursor* c = cursor();
  if (!c || !linesOpen()) return;
  Reselect keep(this);
  // A setting decides whether the remaining lines close the gap in their numbers.
  LineOps::deleteCurrent(*c, frame::setting::deleteRenumber() == frame::setting::DeleteRenumber::Renumber);
  model_->reload();
  showCurrent();
}

void LineGrid::copyLine() {
  db::Cursor* c = cursor();
  if (!c || !linesOpen()) return;
  Reselect keep(this);
  grid_->commitCurrent();
  LineOps::copyCurrent(*c);
  model_->reload();
  showCurrent();
}

// Follows the cursor after a line operation, so the model must be reloaded first for the row to
// exist. The selection model's signals are blocked, so nothing connected to them reacts to this
// move as if the user had made it.
void LineGrid::showCurrent() {
  db::Cursor* c = cursor();
  if (!c) return;
  const int row = c->position();
  if (row < 0) return;
  const QSignalBlocker block(grid_->selectionModel());
  grid_->setCurrentIndex(model_->index(row, 0));
  grid_->setFocus();
}

// The reload comes first because the fit measures the model's texts. The current cell then follows
// the cursor but keeps the active column and, unlike showCurrent(), does not take the focus.
void LineGrid::refreshFromData() {
  model_->reload();
  fitColumns();
  db::Cursor* c = cursor();
  if (c && c->position() >= 0) {
    const QSignalBlocker block(grid_->selectionModel());
    grid_->setCurrentIndex(model_->index(c->position(), std::max(activeCol - 1, 0)));
  }
}

void LineGrid::flushToData() { grid_->commitCurrent(); }

}  // namespace sp::forms
