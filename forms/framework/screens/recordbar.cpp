/*
 * Carries a record screen through browsing, adding, editing and deleting. A click runs the handler
 * installed for the button or else the default do...() function. Between them the defaults move
 * the form set's condFlag, newFlag and updMode and switch the buttons to match; after doNew or
 * doEdit the input state lasts until doSave or doUndo ends it through toBrowse. Save and delete
 * put the main cursor and the line cursors into one SaveTransaction. The slot code it returns
 * stays in lastCode_, where confirmLeave looks for a failed save.
 */
#include "forms/framework/screens/recordbar.h"

#include <QHBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/navigator.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/savetransaction.h"

namespace sp::forms {

namespace {

// Rows must stand in the order of RecordBar::Button, because the constructor uses one index for
// the row, the buttons_ slot and the clicked Button. Close, Save and Undo carry 0 instead of a
// right; doSave and doUndo test the edit state.
const BarButtonDef kDefs[RecordBar::kButtons] = {
    {"newbtn", "新增", 'A', "新增", "zqadd.bmp", RightNew},
    {"seabtn", "查詢", 'R', "查詢", "zqlocate.bmp", RightSearch},
    {"editbtn", "修改", 'E', "修改", "zqedit.bmp", RightEdit},
    {"delbtn", "刪除", 'D', "刪除", "zqdelete.bmp", RightDelete},
    {"closebtn", "離開", 'C', "離開", "zqclose.bmp", 0},
    {"savebtn", "存檔", 'S', "存檔", "zqsave.bmp", 0},
    {"abortbtn", "還原", 'U', "放棄", "zqundo.bmp", 0},
    {"prnbtn", "列印", 'P', "列印", "zqprint.bmp", RightPrint},
    {"showbtn", "調整", 'O', "劃面及報表調整功能", "zqsource.bmp", RightAdjust},
};

// The buttons a code letter switches.
QList<RecordBar::Button> buttonsOf(QChar letter) {
  switch (letter.toUpper().unicode()) {
    case u'N':
    case u'1': return {RecordBar::New};
    case u'S':
    case u'2': return {RecordBar::Search};
    case u'E':
    case u'3': return {RecordBar::Edit};
    case u'D':
    case u'4': return {RecordBar::Delete};
    case u'I':
    case u'5': return {RecordBar::Save};
    case u'A':
    case u'6': return {RecordBar::Undo};
    case u'P':
    case u'7': return {RecordBar::Print, RecordBar::Adjust};
    case u'C':
    case u'8': return {RecordBar::Close};
    default: return {};
  }
}

void removeAllRows(db::Cursor* c) {
  c->first();
  while (!c->eof()) {
    // The state is read before remove(), which changes the row. The loop relies on the removal of
    // an appended row to bring up the following one by itself, so next() there would skip a row.
    const bool appended = c->state() == db::RowState::Appended;
    c->remove();
    if (!appended) c->next();
  }
}

}  // namespace

RecordBar::RecordBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("cmdmenu1"));
  setFrameShape(QFrame::Box);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  for (int i = 0; i < kButtons; ++i) {
    auto* b = makeBarButton(kDefs[i], this);
    fitToCaption(b);
    lay->addWidget(b);
    buttons_[i] = b;
    connect(b, &QPushButton::clicked, this, [this, i] { click(Button(i)); });
  }
  // This reserves capacity only; the list stays empty until the screen fills it, which is why
  // lineCursors() reads it with value(), giving an empty name past the end.
  itemTables.reserve(kLineSlots);
  if (frame::setting::adjustButtons() == frame::setting::AdjustButtons::Hidden) buttons_[Adjust]->hideForGood();
  onoffcmd({QStringLiteral("ALL")});
}

void RecordBar::setHandler(Button b, std::function<void()> handler) { handlers_[b] = std::move(handler); }

// While leaving_ is set, the Save and Undo clicks made by confirmLeave() pass this test even with
// a child window open.
void RecordBar::click(Button b) {
  // A window of the screen is open over it (reached only through the accessibility interface
  // or a hook): only 離開, which closes that window first, acts.
  if (b != Close && !leaving_ && form() && form()->hasOpenChild()) return;
  // A handler that wraps the default must call the do...() function, since click() with the same
  // button would find the handler again and recurse endlessly.
  if (handlers_[b]) {
    handlers_[b]();
    return;
  }
  switch (b) {
    case New: doNew(); break;
    case Search: doSearch(); break;
    case Edit: doEdit(); break;
    case Delete: doDelete(); break;
    case Close: doClose(); break;
    case Save: doSave(); break;
    case Undo: doUndo(); break;
    case Print: doPrint(); break;
    case Adjust: doAdjust(); break;
  }
}

FormSet* RecordBar::form() const { return FormSet::of(this); }

db::Cursor* RecordBar::mainCursor() const {
  FormSet* f = form();
  return f ? f->cursor(tableName) : nullptr;
}

QList<db::Cursor*> RecordBar::lineCursors() const {
  // The result has one entry for each of the ten slots, null where nothing is to be used, so a
  // cursor's index matches its slot in itemTables. Callers must test each entry.
  QList<db::Cursor*> out;
  FormSet* f = form();
  for (int i = 0; i < kLineSlots; ++i) {
    const QString name = itemTables.value(i).trimmed();
    out << (potom && f && !name.isEmpty() ? f->cursor(name) : nullptr);
  }
  return out;
}

void RecordBar::requeryLines() {
  if (!potom || !viewDbf) return;
  for (db::Cursor* c : lineCursors())
    if (c) c->requery();
}

void RecordBar::onoffcmd(const QStringList& codes) {
  // ALL counts only as the first entry, and the codes after it are then ignored. Buttons that no
  // code names keep their switch.
  const QStringList list =
      !codes.isEmpty() && codes.first().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0 ? kBrowseSet : codes;
  for (const QString& code : list) {
    if (code.isEmpty()) continue;
    // Only a 0 in second place switches off: "N0" is off, while "N1" and a bare "N" are on.
    const bool on = code.size() < 2 || code.at(1) != QLatin1Char('0');
    for (Button b : buttonsOf(code.at(0))) buttons_[b]->setSwitch(on);
  }
}

void RecordBar::onoffpor(const QStringList& codes) {
  FormSet* f = form();
  Navigator* n = f ? f->pointer() : nullptr;
  if (!n) return;
  const QStringList list = !codes.isEmpty() && codes.first().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
                               ? QStringList{"T1", "B1", "N1", "E1"}
                               : codes;
  for (const QString& code : list) {
    if (code.isEmpty()) continue;
    const bool on = code.size() < 2 || code.at(1) != QLatin1Char('0');
    CommandButton* b = nullptr;
    switch (code.at(0).toUpper().unicode()) {
      case u'T':
      case u'1': b = n->topButton(); break;
      case u'B':
      case u'2': b = n->backButton(); break;
      case u'N':
      case u'3': b = n->nextButton(); break;
      case u'E':
      case u'4': b = n->endButton(); break;
      default: break;
    }
    if (!b) continue;
    b->setEnabled(on);
    // One code that switches on is enough to enable browsing; a list of off codes leaves that
    // setting alone.
    if (on) n->enableBrowse(true);
  }
}

void RecordBar::applyRights() {
  for (Button b : {New, Search, Edit, Delete, Print, Adjust}) buttons_[b]->checkRight();
}

// The navigator is not touched here, so callers restore it themselves, with setAllEnabled() or
// onoffpor().
void RecordBar::toBrowse(FormSet* f) {
  f->setCondFlag(EditState::Browse);
  f->newFlag = false;
  f->updMode = false;
  onoffcmd({QStringLiteral("ALL")});
}

void RecordBar::doNew() {
  FormSet* f = form();
  db::Cursor* main = mainCursor();
  if (!f || !main || !f->allows(RightNew)) return;
  // Taken before select() and append(), which would change the selected cursor or its row.
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  f->newFlag = true;
  f->updMode = true;
  f->select(tableName);
  main->append();
  f->setCondFlag(EditState::Add);
  // Runs after append(), so that the line views are fetched with the new record as the current
  // one, and before refresh() shows them.
  requeryLines();
  f->refresh();
  onoffcmd(kEditSet);
  if (Navigator* n = f->pointer()) n->setAllEnabled(false);
  f->focusKeyField();
}

void RecordBar::doEdit() {
  FormSet* f = form();
  if (!f || !f->allows(RightEdit)) return;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  f->newFlag = false;
  f->updMode = true;
  f->setCondFlag(EditState::Edit);
  f->refresh();
  onoffcmd(kEditSet);
  if (Navigator* n = f->pointer()) n->setAllEnabled(false);
  f->focusKeyField();
}

void RecordBar::doSearch() {
  FormSet* f = form();
  if (!f || !f->allows(RightSearch)) return;
  f->setCondFlag(EditState::Browse);
  f->newFlag = false;
  f->updMode = false;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  // The eight codes cover all nine buttons, P taking both Print and Adjust, so none stays switched
  // on while the search runs.
  onoffcmd(kAllOffSet);
  if (seekOperation) seekOperation();
  onoffcmd({QStringLiteral("ALL")});
}

void RecordBar::doPrint() {
  FormSet* f = form();
  if (!f || !f->allows(RightPrint)) return;
  f->setCondFlag(EditState::Browse);
  f->newFlag = false;
  f->updMode = false;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  onoffcmd(kAllOffSet);
  if (printOperation) printOperation();
  onoffcmd({QStringLiteral("ALL")});
}

void RecordBar::doUndo() {
  FormSet* f = form();
  db::Cursor* main = mainCursor();
  if (!f || !main || !inputOpen(f->condFlag())) return;
  f->select(tableName);
  // With table buffering every changed row is given up, otherwise only the current one.
  if (main->buffering() == db::Buffering::Table) main->revertAll();
  else main->revert();
  if (potom && viewDbf)
    for (db::Cursor* c : lineCursors())
      if (c) c->revertAll();
  f->setCondFlag(EditState::Cancel);
  // newFlag must be read before toBrowse() clears it. The added row is gone after the revert, so
  // the cursor goes to the last record, and the lines are requeried for that one.
  if (f->newFlag) main->last();
  requeryLines();
  toBrowse(f);
  f->refresh();
  if (Navigator* n = f->pointer()) n->setAllEnabled(true);
  f->focusKeyField();
}

void RecordBar::doSave() {
  FormSet* f = form();
  db::Cursor* main = mainCursor();
  if (!f || !main || !inputOpen(f->condFlag())) return;
  // A code typed and not yet checked is checked now: nothing unchecked is saved.
  if (!f->checkPendingFields()) return;
  f->flush();
  // The selection is kept because saving and requerying may move it; it is put back on the refused
  // path and at the end.
  const QString remembered = f->selectedAlias().isEmpty() ? tableName : f->selectedAlias();
  db::SaveTransaction tx(f->database());
  // With lines the writes are forced (unless the header must not be); a lone record refuses a
  // row changed meanwhile.
  tx.addCursor(main, potom && forceHeader, main->buffering() == db::Buffering::Table);
  // Null cursors are added as well, so each line slot keeps its place in the result code.
  for (db::Cursor* c : lineCursors()) tx.addCursor(c, true, true);
  if (saveGuard) tx.setGuard(saveGuard);
  const db::SaveTransaction::Result r = tx.run();
  lastCode_ = r.code;
  lastRefused_ = r.refused;
  // Returns before any state or button changes, so the user goes on with the same input.
  if (r.refused) {
    f->select(remembered);
    return;
  }
  if (!r.ok) {
    if (!r.error.isEmpty()) qWarning("save %s: %s", qPrintable(tableName), qPrintable(r.error));
    frame::msgbox(db::withFailureReason(QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + r.code + QStringLiteral(")"),
                                        r.failure, f->database().backend()));
    main->last();
    requeryLines();
    toBrowse(f);
    onoffpor({QStringLiteral("ALL")});
  } else {
    requeryLines();
    frame::globals().nchoice = 0;
    if (frame::msgbox(QStringLiteral("Y存檔完畢!是否繼續")) == frame::kMsgYes) {
      // condFlag still holds Add or Edit because toBrowse() has not run. After an add, Yes opens
      // another new record; after an edit, it reopens the same one. Going through click() lets a
      // screen's own handler take part.
      click(f->condFlag() == EditState::Add ? New : Edit);
    } else {
      toBrowse(f);
      onoffpor({QStringLiteral("ALL")});
      if (Navigator* n = f->pointer()) n->enableBrowse(true);
    }
  }
  f->select(remembered);
  f->refresh();
}

void RecordBar::doDelete() {
  FormSet* f = form();
  db::Cursor* main = mainCursor();
  if (!f || !main || !f->allows(RightDelete) || f->condFlag() != EditState::Browse) return;
  f->setCondFlag(EditState::Delete);
  f->newFlag = false;
  f->updMode = false;
  f->nowPos = f->selectedCursor() ? f->selectedCursor()->recno() : 0;
  onoffcmd(kAllOffSet);
  // With delAsk false the question is skipped and the answer counts as yes.
  const bool yes =
      !delAsk || platformBox(this, QStringLiteral("是否確定刪除?"), BoxIcon::Question, true) == frame::kMsgYes;
  const bool lines = potom && viewDbf;
  if (yes && !main->eof()) {
    // Remembered before remove(), to find the neighbouring record afterwards.
    const int pos = main->position();
    f->select(tableName);
    main->remove();
    db::SaveTransaction tx(f->database());
    tx.addCursor(main, true, false);
    for (db::Cursor* c : lineCursors()) {
      if (c && lines) removeAllRows(c);
      // Line rows are deleted only when potom and viewDbf are both set; otherwise the ten slots
      // are filled with nulls and the header alone is deleted.
      tx.addCursor(lines ? c : nullptr, true, true);
    }
    const db::SaveTransaction::Result r = tx.run();
    lastCode_ = r.code;
    if (!r.ok) {
      if (!r.error.isEmpty()) qWarning("delete %s: %s", qPrintable(tableName), qPrintable(r.error));
      frame::msgbox(db::withFailureReason(QStringLiteral("S存檔不成功!請重存!"), r.failure, f->database().backend()));
      main->last();
      requeryLines();
    } else {
      // Positions count from 0. Deleting the last of five rows gives pos 4 against a count of 4,
      // so the new last row is shown and next and end go off. Deleting at pos 1 goes to position 1
      // again, now the row that followed.
      if (pos >= main->count()) {
        if (lines) main->requery();
        main->last();
        onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
      } else {
        main->go(pos);
        if (lines) {
          const int col = main->columnIndex(mainField);
          // The key is read before requery(), which may put the record at another position.
          // Without a mainField column, or when the key is no longer found, the last record is
          // shown.
          const QVariant key = main->value(col);
          main->requery();
          if (col < 0 || !main->locate([&](const db::Cursor& c) { return c.value(col) == key; })) main->last();
        }
        onoffpor({QStringLiteral("ALL")});
      }
      requeryLines();
      f->select(tableName);
    }
  }
  f->refresh();
  onoffcmd({QStringLiteral("ALL")});
  // A refused question, an empty table and a failed delete all reach this point too, so the screen
  // does not stay in the Delete state.
  f->setCondFlag(EditState::Browse);
}

bool RecordBar::hasUnsavedTyping() {
  FormSet* f = form();
  db::Cursor* main = mainCursor();
  if (!f || !main || !inputOpen(f->condFlag())) return false;
  // A code typed and not yet checked is typing too.
  bool pending = false;
  f->forEachWidget([&](QWidget* w) {
    if (auto* c = dynamic_cast<LeaveChecked*>(w); c && c->checkPending()) pending = true;
  });
  // Answers before flush(), so a field still waiting for its check is not flushed by merely
  // asking.
  if (pending) return true;
  f->flush();
  if (hasTyping(*main)) return true;
  for (db::Cursor* c : lineCursors())
    if (c && hasTyping(*c)) return true;
  return false;
}

bool RecordBar::confirmLeave() {
  FormSet* f = form();
  if (!f || !hasUnsavedTyping()) return true;
  return leaveAfterAsking(
      leaving_,
      [&] {
        // Cleared so that a Save handler which never sets a code is not judged by a 0 left from an
        // earlier save.
        lastCode_.clear();
        click(Save);
        // A failed save went back to browsing too: the screen stays on its message.
        return f->condFlag() == EditState::Browse && !lastCode_.contains(QLatin1Char('0'));
      },
      [&] { click(Undo); });
}

void RecordBar::doClose() {
  FormSet* f = form();
  if (f && confirmLeave()) f->release();
}

void RecordBar::doAdjust() {
  FormSet* f = form();
  if (!f || !f->allows(RightAdjust)) return;
  openAdjustWindow(f);
}

void openAdjustWindow(FormSet* f) {
  // For a form set named ord01 with a blank scrPrg, the name is Scr_ord01. The generic window
  // opens only when openPicker() returns false for the name.
  const QString name = f->scrPrg.trimmed().isEmpty() ? QStringLiteral("Scr_") + f->objectName() : f->scrPrg.trimmed();
  if (openPicker(name, {f, name, 5, 20, {}})) return;
  // cAdjPrgname: the generic window edits the hook of that name.
  openPicker(QStringLiteral("scr_stdadj"), {f, QStringLiteral("Scr_") + f->objectName(), 5, 20, {}});
}

}  // namespace sp::forms
