/*
 * Checks a typed code against its table before the focus may go, and writes it to the data only
 * once it is accepted. A text that differs from accepted_ counts as pending; Tab, Enter and a lost
 * focus lead to runLeaveCheck, whose acceptance renews accepted_ and flushes. A pick notes its
 * text in picked_, which lets that same text pass later without a lookup. Check and pick both may
 * move the form set's selected work area, so each notes the alias first and selects it again.
 */
#include "forms/framework/controls/keybox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

namespace {
const QString kWindows = QStringLiteral("WINDOWS");
}  // namespace

KeyBox::KeyBox(bool bare, QWidget* parent) : TextBox(parent), bare_(bare) {
  setToolTip(kKeyBrowseTip);
  if (bare) lookup.showCol = 5;
  // textEdited comes from the user's typing only, so the setText below does not call this again.
  // The cursor is put back because setText moves it to the end.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (frame::setting::keyCase() != frame::setting::KeyCase::Upper) return;
    const QString up = t.toUpper();
    if (up == t) return;
    const int pos = cursorPosition();
    setText(up);
    setCursorPosition(pos);
  });
}

void KeyBox::applyState(EditState s) {
  setMainKey(lookup.mainKey);
  TextBox::applyState(s);
}

void KeyBox::refreshFromData() {
  TextBox::refreshFromData();
  // What comes from the data counts as accepted, so a redisplay leaves nothing pending and forgets
  // an earlier pick.
  accepted_ = text();
  picked_.reset();
}

void KeyBox::flushToData() {
  // A code is written only once it has been accepted.
  if (checkPending()) return;
  TextBox::flushToData();
}

bool KeyBox::checkPending() const { return isOpen() && text() != accepted_; }

bool KeyBox::runLeaveCheck() {
  // A check run now takes the place of one queued by focusOutEvent, which then finds the flag down
  // and does not ask twice.
  checkQueued_ = false;
  FormSet* f = FormSet::of(this);
  const EditState state = f ? f->condFlag() : EditState::Edit;
  const QString keepAlias = f ? f->selectedAlias() : QString();
  auto accept = [&] {
    accepted_ = text();
    dirty_ = true;
    TextBox::flushToData();
    if (f && !keepAlias.isEmpty()) f->select(keepAlias);
    return true;
  };
  // The mark of an opened pick window lasts for one check.
  if (f && f->future2.toString() == kWindows) f->future2 = QVariant();
  // A picked code is one already on file, which is just what a new main key must not be, so that
  // case still goes to the lookup.
  const bool addingMainKey = lookup.mainKey && state == EditState::Add;
  if (picked_ && *picked_ == text() && !addingMainKey) return accept();
  picked_.reset();
  const QString value = text();
  if (state == EditState::Cancel || value.trimmed().isEmpty() || !f) return accept();
  // A bare box under ByQuery matches by prefix, so "A1" stands when only "A10" is on file. Every
  // other combination compares the whole key, and quickSeek or the setting decides only where it
  // is searched.
  const bool index = bare_ ? frame::setting::codeLookup() != frame::setting::CodeLookup::ByQuery : lookup.quickSeek;
  const KeyMatch match = bare_ && !index ? KeyMatch::Prefix : KeyMatch::Exact;
  const bool found = lookupKey(f->ws(), lookup, bare_ && index ? db::keyText(value, 0) : value, match, index);
  if (found && bare_)
    if (db::Cursor* c = f->ws().cursor(keepAlias)) f->showFind = c->recno();
  if (!keepAlias.isEmpty()) f->select(keepAlias);
  // The blank flag is false because blank values have already been accepted above.
  switch (keyVerdict(state, false, lookup.mainKey, found, lookup.exitCond)) {
    case KeyVerdict::Accept: return accept();
    case KeyVerdict::AlreadyExists: platformBox(this, QStringLiteral("此編號已存在檔內"), BoxIcon::Stop); break;
    case KeyVerdict::NotInTable: platformBox(this, QStringLiteral("此資料不在檔內"), BoxIcon::Stop); break;
  }
  return false;
}

void KeyBox::pick() {
  FormSet* f = FormSet::of(this);
  if (!f || !isOpen() || !hasPicker(lookup.showForm)) return;
  const QString alias = f->selectedAlias();
  db::Cursor* area = bare_ ? f->selectedCursor() : nullptr;
  const int row = area ? area->recno() : 0;
  f->future2 = kWindows;
  const QVariant answer =
      openPicker(lookup.showForm, {f, text(), lookup.showRow, lookup.showCol, {}}).value_or(QVariant());
  if (!alias.isEmpty()) f->select(alias);
  // The alias must still lead to the same cursor; if the area was closed or reopened during the
  // pick, the old pointer is not used. A row that is gone gives way to the first one.
  if (area && f->ws().cursor(alias) == area) {
    if (row == 0 || !area->goRecno(row)) area->first();
  }
  if (!answer.isNull() && !isNoShow(answer)) {
    setText(answer.toString());
    // Read back from the box, not from the answer, because runLeaveCheck compares with the box's
    // text and a length limit may have cut it.
    picked_ = text();
    f->showMark = true;
    // A picked code stands without a lookup, except a main key being added: it must be new.
    if (!(lookup.mainKey && f->condFlag() == EditState::Add)) {
      accepted_ = text();
      dirty_ = true;
      TextBox::flushToData();
    }
  } else {
    picked_.reset();
    f->showMark = false;
  }
  setFocus();
}

void KeyBox::focusInEvent(QFocusEvent* e) {
  // Coming back from a popup or another window is not a new entry into the field, so showMark is
  // kept then.
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
    if (FormSet* f = FormSet::of(this)) f->showMark = false;
  TextBox::focusInEvent(e);
}

void KeyBox::focusOutEvent(QFocusEvent* e) {
  TextBox::focusOutEvent(e);
  // Leaving by the mouse: check once the new focus has settled (Qt is still moving it, and
  // the check may open a message and bring the focus back); a refusal brings it back.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || !checkPending()) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // If another check ran meanwhile and refused, the text is still pending: neither a second
        // message nor left() follows.
        if (!checkQueued_ || !checkPending()) {
          if (!checkPending()) emit left();  // accepted meanwhile (a save's check)
          return;
        }
        if (runLeaveCheck()) emit left();
        else setFocus();
      },
      Qt::QueuedConnection);
}

bool KeyBox::event(QEvent* e) {
  // Tab is taken before keyPressEvent: the check decides whether the focus may move on.
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    // After an accepted check the focus-out that follows finds nothing pending, so the table is
    // not searched a second time.
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !runLeaveCheck()) return true;
  }
  return TextBox::event(e);
}

void KeyBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F2: pick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (runLeaveCheck()) focusNextChild();  // a refusal keeps the focus and the value as typed
      return;
    default: TextBox::keyPressEvent(e);
  }
}

void KeyBox::mouseDoubleClickEvent(QMouseEvent*) { pick(); }

void KeyBox::contextMenuEvent(QContextMenuEvent* e) {
  if (!bare_) {
    TextBox::contextMenuEvent(e);
    return;
  }
  if (onRightClick) onRightClick(e->globalPos());
}

}  // namespace sp::forms
