#pragma once
// cmdmenu2: the save bar of the one-grid list editors. 修改 opens the list, 存檔 drops the
// blank rows and writes the whole list in one transaction, 還原 throws every change away.
#include <QFrame>
#include <array>
#include <functional>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"

namespace sp::db {
class Cursor;
}

namespace sp::forms {

class FormSet;

class ListSaveBar : public QFrame, public GuardedBar {
  Q_OBJECT
 public:
  enum Button { Save, Undo, Print, Close, Edit, Search, Adjust };
  static constexpr int kButtons = 7;

  explicit ListSaveBar(QWidget* parent = nullptr);

  QString tableName;  // ptablename (ListScreen::list())
  // pdelkey: true for a blank row, deleted before the save. By default the field named by
  // blankField is blank.
  QString blankField;
  std::function<bool(const db::Cursor&)> isBlankRow;
  bool viewDbf = true;  // pviewdbf: run the view again after a save and an undo
  // The current row of the cursor is a blank row (pdelkey).
  bool rowIsBlank(const db::Cursor& c) const;

  // A screen's own steps before the save, run after the typing is written to the list and
  // before the blank rows go: false (after the screen's message) stops the save with
  // nothing deleted or written, and the list stays open for editing.
  std::function<bool()> beforeSave;

  // A list open from the start (sender): the edit state with 存檔 and 還原 on from the first
  // row typed, 修改 off, and 離開 on (leaving asks about anything typed). Called in the
  // screen's creation step.
  void startOpen();

  // What was typed in the list and not yet saved (an open cell's text included).
  bool hasUnsavedTyping();
  // Before the screen is left: true when nothing is unsaved, or after "是否存檔" when the
  // answer saved the list (Yes) or dropped the typing (No); false stays (Cancel, a save that
  // did not go through).
  bool confirmLeave();

  GuardedButton* button(Button b) const { return buttons_[b]; }
  void setHandler(Button b, std::function<void()> handler);
  void click(Button b);
  std::function<void()> seekOperation, printOperation;

  void doSave();
  void doUndo();
  void doPrint();
  void doClose();
  void doEdit();
  void doSearch();
  void doAdjust();

  void applyRights() override;
  bool lastSaveOk() const { return lastOk_; }

 private:
  FormSet* form() const;
  // The states of the buttons after a command (edit: only save and undo on).
  void setEditing(FormSet* f, bool editing);

  std::array<GuardedButton*, kButtons> buttons_{};
  std::array<std::function<void()>, kButtons> handlers_{};
  bool leaving_ = false;  // confirmLeave() saves or undoes on the way out
  bool lastOk_ = false;
};

}  // namespace sp::forms
