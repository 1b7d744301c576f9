/*
 * Switches a one-grid list between browsing and editing, and saves or reverts the whole list at
 * once. A click goes through click(), where a screen's handler takes the place of the built-in
 * command. The commands end in setEditing(), which keeps the buttons and the form's flags in step.
 * Leaving goes through confirmLeave(), which learns from lastOk_ whether the save it started went
 * through.
 */
#include "forms/framework/screens/listsavebar.h"

#include <QHBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/recordbar.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"

namespace sp::forms {

namespace {
// Rows are in the order of the Button enum, as the constructor uses one index for the row, the
// button and the command sent. A right of 0 names no right.
const BarButtonDef kDefs[ListSaveBar::kButtons] = {
    {"savebtn", "存檔", 'S', "存檔", "zqsave.bmp", 0},
    {"abortbtn", "還原", 'U', "還原", "zqundo.bmp", 0},
    {"prnbtn", "列印", 'P', "列印", "zqprint.bmp", RightPrint},
    {"closebtn", "離開", 'C', "離開", "zqclose.bmp", 0},
    {"editbtn", "修改", 'E', "修改", "zqedit.bmp", RightEdit},
    {"seabtn", "查詢", 'R', "查詢", "zqlocate.bmp", RightSearch},
    {"showbtn", "調整", 'O', "調整", "zqsource.bmp", RightAdjust},
};
}  // namespace

ListSaveBar::ListSaveBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("cmdmenu1"));
  setFrameShape(QFrame::Box);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = makeBarButton(kDefs[i], this);
    lay->addWidget(b);
    buttons_[i] = b;
    connect(b, &QPushButton::clicked, this, [this, i] { click(Button(i)); });
  }
  // The list starts closed, so there is nothing to save or undo until editing begins.
  buttons_[Save]->setSwitch(false);
  buttons_[Undo]->setSwitch(false);
  if (frame::setting::adjustButtons() == frame::setting::AdjustButtons::Hidden) buttons_[Adjust]->hideForGood();
}

FormSet* ListSaveBar::form() const { return FormSet::of(this); }

void ListSaveBar::setHandler(Button b, std::function<void()> handler) { handlers_[b] = std::move(handler); }

void ListSaveBar::click(Button b) {
  // A window of the screen is open over it: only 離開, which closes that window first, acts.
  if (b != Close && !leaving_ && form() && form()->hasOpenChild()) return;
  // The handler replaces the command entirely. To add steps it must call doSave() or its like
  // itself; calling click() with the same button would come back here without end.
  if (handlers_[b]) {
    handlers_[b]();
    return;
  }
  switch (b) {
    case Save: doSave(); break;
    case Undo: doUndo(); break;
    case Print: doPrint(); break;
    case Close: doClose(); break;
    case Edit: doEdit(); break;
    case Search: doSearch(); break;
    case Adjust: doAdjust(); break;
  }
}

void ListSaveBar::applyRights() {
  for (Button b : {Print, Edit, Search, Adjust}) buttons_[b]->checkRight();
}

void ListSaveBar::setEditing(FormSet* f, bool editing) {
  buttons_[Save]->setSwitch(editing);
  buttons_[Undo]->setSwitch(editing);
  // The opposite of save and undo: printing, leaving and searching wait until the edit is saved or
  // undone.
  for (Button b : {Print, Close, Edit, Search}) buttons_[b]->setSwitch(!editing);
  f->setCondFlag(editing ? EditState::Edit : EditState::Browse);
  f->newFlag = false;
  f->updMode = editing;
  // Last, so that the redisplay sees the new state and flags.
  f->refresh();
}

void ListSaveBar::doEdit() {
  FormSet* f = form();
  if (!f || !f->allows(RightEdit)) return;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  setEditing(f, true);
}

void ListSaveBar::doPrint() {
  FormSet* f = form();
  if (!f || !f->allows(RightPrint)) return;
  if (printOperation) printOperation();
  // The form returns to browsing even when no printOperation is set.
  setEditing(f, false);
}

void ListSaveBar::doSearch() {
  FormSet* f = form();
  if (!f || !f->allows(RightSearch)) return;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  if (seekOperation) seekOperation();
  setEditing(f, false);
}

void ListSaveBar::startOpen() {
  FormSet* f = form();
  if (!f) return;
  // Typing is open only where it can be saved.
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  setEditing(f, true);
  // After setEditing(), which has just switched this button off.
  buttons_[Close]->setSwitch(true);
}

bool ListSaveBar::hasUnsavedTyping() {
  FormSet* f = form();
  db::Cursor* c = f ? f->cursor(tableName) : nullptr;
  if (!c || !inputOpen(f->condFlag())) return false;
  // Text still in an open control reaches the cursor first, otherwise hasTyping() would miss it.
  f->flush();
  return hasTyping(*c);
}

bool ListSaveBar::confirmLeave() {
  FormSet* f = form();
  if (!f || !hasUnsavedTyping()) return true;
  // The save goes through click() so that a screen's own handler runs too. lastOk_ is cleared
  // beforehand because such a handler may return before doSave() is reached, and an earlier
  // success would then count as this one.
  return leaveAfterAsking(
      leaving_,
      [&] {
        lastOk_ = false;
        click(Save);
        // Refused by the screen's own check, or failed: the screen stays.
        return lastOk_ && f->condFlag() == EditState::Browse;
      },
      [&] {
        if (db::Cursor* c = f->cursor(tableName)) c->revertAll();
      });
}

bool ListSaveBar::rowIsBlank(const db::Cursor& c) const {
  if (isBlankRow) return isBlankRow(c);
  const int col = c.columnIndex(blankField);
  // A field name the cursor does not have gives -1, and the row then counts as filled and is kept.
  return col >= 0 && db::isBlank(c.column(col).type, c.value(col));
}

void ListSaveBar::doSave() {
  lastOk_ = false;
  FormSet* f = form();
  // Only while the list is open for editing.
  if (!f || f->condFlag() != EditState::Edit || !buttons_[Save]->switchedOn()) return;
  db::Cursor* c = f->cursor(tableName);
  if (!c) return;
  // The order matters: pending field checks may still refuse, then the typing is written to the
  // cursor, then beforeSave sees the full list, and after that blank rows go.
  if (!f->checkPendingFields()) return;
  f->flush();
  if (beforeSave && !beforeSave()) return;
  const QString noted = f->selectedAlias().isEmpty() ? tableName : f->selectedAlias();
  f->select(tableName);
  for (c->first(); !c->eof();) {
    if (rowIsBlank(*c)) {
      const bool appended = c->state() == db::RowState::Appended;
      c->remove();
      // A row that was never stored is gone after remove() and the next one has taken its place,
      // so stepping on would skip it. With rows A, new blank, B the loop looks at B next. A stored
      // row is stepped past instead.
      if (appended) continue;
    }
    c->next();
  }
  db::SaveTransaction tx(f->database());
  tx.addCursor(c, true, true);  // forced: the last workstation to save a row wins
  const auto r = tx.run();
  lastOk_ = r.ok;
  if (!r.ok) {
    if (!r.error.isEmpty()) qWarning("save %s: %s", qPrintable(tableName), qPrintable(r.error));
    frame::msgbox(db::withFailureReason(QStringLiteral("W存檔不成功!請重存!"), r.failure, f->database().backend()));
  } else {
    frame::msgbox(QStringLiteral("S存檔完畢!"));
  }
  if (viewDbf) c->requery();
  f->select(noted);
  setEditing(f, false);
}

void ListSaveBar::doUndo() {
  FormSet* f = form();
  db::Cursor* c = f ? f->cursor(tableName) : nullptr;
  // With undo switched off, as in browsing, nothing is reverted.
  if (!c || !buttons_[Undo]->switchedOn()) return;
  const QString noted = f->selectedAlias().isEmpty() ? tableName : f->selectedAlias();
  c->revertAll();
  if (viewDbf) c->requery();
  f->select(noted);
  setEditing(f, false);
}

void ListSaveBar::doClose() {
  FormSet* f = form();
  // The form is released only when nothing is unsaved or the question was answered with a
  // completed save or a drop.
  if (f && confirmLeave()) f->release();
}

void ListSaveBar::doAdjust() {
  FormSet* f = form();
  if (!f || !f->allows(RightAdjust)) return;
  openAdjustWindow(f);
}

}  // namespace sp::forms
