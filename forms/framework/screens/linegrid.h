#pragma once
// xbrowse: the grid of a document's lines or of a small list, with buttons that insert,
// delete and copy a line while the screen is adding or editing. LineOps holds the rules
// (where the new line goes, which line becomes current, the renumbering) over a cursor.
#include <QKeySequence>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/linetable.h"
#include "forms/framework/search/cursormodel.h"

class QAction;

namespace sp::forms {

namespace LineOps {
// The line-number field: a numeric line_no, else a numeric no; empty when there is none.
QString lineNumberField(const db::Cursor& c);
// Numbers the visible lines 1 to n in their order.
void renumber(db::Cursor& c);
// A blank line after the current one (at the end when past the last); always renumbered;
// the new line becomes current.
void insertAfterCurrent(db::Cursor& c);
// Deletes the current line; renumbers when `renumberAfter`; the line before it (or the
// first) becomes current. False when there is no current line.
bool deleteCurrent(db::Cursor& c, bool renumberAfter);
// A copy of the current line at the end; every line renumbered; the copy becomes current.
bool copyCurrent(db::Cursor& c);
}  // namespace LineOps

class LineGrid;

// The width column n (0-based) of a grid over a cursor needs: its caption, and the widest text
// its field, width or picture can show in the grid's font (a whole date, a whole code, a number
// at its decimals), and the widest text of the first lines shown.
int gridColumnNeed(const QTableView& view, const CursorModel& model, int column);
// Every column at the width it needs; with onlyGrow, no column narrower than it is now.
void fitGridColumns(QTableView& view, const CursorModel& model, bool onlyGrow);
// The width a view takes to show all its columns: their widths, its row header, frame and
// vertical scroll bar.
int gridColumnsWidth(const QTableView& view);
// As its window is first shown, the window grows as wide as `view` needs to show every column,
// up to the screen, and stays centred where it was placed and on the screen: only a grid wider
// than the screen scrolls sideways. The rule of every pick and browse window and line grid.
void widenWindowToColumns(QTableView* view);

// A key of a grid's cells: a QAction with its shortcut on the view (not on an open cell
// editor, which keeps its own keys), on only while `applies` holds for the current cell (an
// invalid index when there is none), so that elsewhere the key stays the view's own (F2
// opens the editor). Checked again whenever the current cell or the form's edit state changes.
QAction* addCellKey(QTableView* view, const QKeySequence& key, std::function<bool(const QModelIndex& cell)> applies,
                    std::function<void(const QModelIndex& cell)> run);

class LineGrid : public QWidget, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit LineGrid(const QString& browSelect = QStringLiteral("opitem_v"), QWidget* parent = nullptr);

  QString browSelect;                            // pbrowselect: the cursor the grid shows
  QString browMark = QStringLiteral("1111111");  // pbrowmark: "0" at n makes column n read-only
  int activeRow = 1, activeCol = 1;              // pactiverow, pactivecol (1-based)
  int nowRecno = 0;                              // pnowrecno

  void setColumns(const QList<GridColumn>& columns);
  LineTable* grid() const { return grid_; }
  CursorModel* model() const { return model_; }
  CommandButton* insertButton() const { return insert_; }
  CommandButton* deleteButton() const { return delete_; }
  CommandButton* copyButton() const { return copy_; }
  db::Cursor* cursor() const;

  bool linesOpen() const;                 // adding or editing
  bool columnEditable(int column) const;  // 0-based, by the mask

  // Entering the grid: an empty list gets a blank line while lines may be edited.
  void enter();
  void insertLine();
  void deleteLine();
  void copyLine();
  // Moving down past the last line.
  void appendLine();

  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

  // The grid row of the cursor's current line is selected (after a change of lines).
  void showCurrent();

  // Sizes the columns (fitGridColumns); at a redisplay a column only grows, unless the cursor
  // or the columns changed.
  void fitColumns();

 private:
  friend class LineTable;
  const db::Cursor* fittedTo_ = nullptr;
  bool fitted_ = false;
  LineTable* grid_;
  CursorModel* model_;
  CommandButton *insert_, *delete_, *copy_;
};

}  // namespace sp::forms
