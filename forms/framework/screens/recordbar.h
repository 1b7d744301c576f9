#pragma once
// cmdmenu: the command bar of the record screens. Moves the screen between browsing and
// editing, keeps its buttons and the navigator in step with the edit state, and saves or
// deletes the record in one transaction over the main table or view and up to ten line
// views. Every button runs a handler that a screen may replace or wrap; the defaults are
// the do...() functions, each of which checks its right itself.
#include <QFrame>
#include <QStringList>
#include <array>
#include <functional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"

namespace sp::db {
class Cursor;
}

namespace sp::forms {

class FormSet;

// The two-character button codes of onoffcmd ("N1", "I0", "P0" ...); "ALL" first is the browse set.
inline const QStringList kBrowseSet = {"N1", "S1", "E1", "D1", "C1", "I0", "A0", "P1"};
inline const QStringList kEditSet = {"N0", "S0", "E0", "D0", "C0", "I1", "A1", "P0"};
inline const QStringList kAllOffSet = {"N0", "S0", "E0", "D0", "C0", "I0", "A0", "P0"};

class RecordBar : public QFrame, public GuardedBar {
  Q_OBJECT
 public:
  enum Button { New, Search, Edit, Delete, Close, Save, Undo, Print, Adjust };
  static constexpr int kButtons = 9;
  static constexpr int kLineSlots = 10;

  explicit RecordBar(QWidget* parent = nullptr);

  // The screen names its tables (RecordScreen::header() and lines()).
  QString tableName;       // ptablename
  QString mainField;       // pmainfield
  bool potom = false;      // potom: the record has lines
  bool viewDbf = false;    // pviewdbf: main and lines are views
  QStringList itemTables;  // pitemtable .. pitemtablea (ten slots)
  bool delAsk = true;      // pdelask
  // The header of a record with lines is written forced unless this is false: then a header
  // row changed meanwhile by another workstation (a counter it keeps for its lines) fails the save.
  bool forceHeader = true;

  GuardedButton* button(Button b) const { return buttons_[b]; }

  // What a click does: the default, a screen's replacement, or the default wrapped.
  void setHandler(Button b, std::function<void()> handler);
  void click(Button b);
  // What search and print run (seekprg, printprg); nothing by default.
  std::function<void()> seekOperation, printOperation;
  // A check of the save run inside its transaction before the rows are written; false rolls
  // back and leaves the screen as it was, buffers and state, to say why itself.
  std::function<bool()> saveGuard;
  // The last save was stopped by saveGuard.
  bool lastSaveRefused() const { return lastRefused_; }

  // The default handlers.
  void doNew();
  void doSearch();
  void doEdit();
  void doDelete();
  void doClose();
  void doSave();
  void doUndo();
  void doPrint();
  void doAdjust();

  // Button codes; a code whose letter is unknown is ignored; P switches print and adjust.
  void onoffcmd(const QStringList& codes);
  // Navigator codes T/1 B/2 N/3 E/4 on the form set's navigator; "ALL" is T1 B1 N1 E1.
  void onoffpor(const QStringList& codes);

  void applyRights() override;

  // What was typed in the record or its lines while adding or editing, not yet saved.
  bool hasUnsavedTyping();
  // Before the screen is left: true when nothing is unsaved, or after "是否存檔" when the
  // answer saved the record (Yes) or undid the typing (No); false stays (Cancel, a save that
  // did not go through, or one that goes on with the next record).
  bool confirmLeave();

  // The slot code of the last save: one "1" or "0" per slot, header first.
  QString lastCode() const { return lastCode_; }

 private:
  FormSet* form() const;
  db::Cursor* mainCursor() const;
  QList<db::Cursor*> lineCursors() const;  // the named line views when potom (null for blank slots)
  void toBrowse(FormSet* f);
  void requeryLines();

  std::array<GuardedButton*, kButtons> buttons_{};
  std::array<std::function<void()>, kButtons> handlers_{};
  bool leaving_ = false;  // confirmLeave() saves or undoes on the way out
  QString lastCode_;
  bool lastRefused_ = false;
};

// Opens the adjust window of a screen: the window of its hook name, else the generic one
// (scr_stdadj) with that name.
void openAdjustWindow(FormSet* f);

}  // namespace sp::forms
