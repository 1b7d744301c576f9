/*
 * Ties multi-line text to a field. Typing only sets a dirty flag; flushToData writes the text if
 * the flag is set and the edit state allows input, while refreshFromData reloads it and clears the
 * flag.
 */
#include "forms/framework/inputs/remarkbox.h"

#include <QContextMenuEvent>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/textbox.h"
#include "frame/messages/msgbox.h"
#include "platform/db/values.h"

namespace sp::forms {

RemarkBox::RemarkBox(const QString& source, QWidget* parent) : QPlainTextEdit(parent) {
  bind(source);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { dirty_ = true; });
}

void RemarkBox::applyState(EditState s) {
  const bool open = inputOpen(s);
  setReadOnly(!open);
  setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
  if (!open && hasFocus()) clearFocus();
}

void RemarkBox::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  setPlainText(db::toText(binding_.read(this)));
  dirty_ = false;
}

void RemarkBox::flushToData() {
  if (!binding_.isBound() || !dirty_ || !inputOpen(stateOf(this))) return;
  // Cleared before the write, so that a flush set off by the write itself finds nothing left to
  // do.
  dirty_ = false;
  binding_.write(this, toPlainText());
}

void RemarkBox::focusInEvent(QFocusEvent* e) {
  if (!inputOpen(stateOf(this))) {
    focusNextChild();
    return;
  }
  setReadOnly(false);
  QPlainTextEdit::focusInEvent(e);
}

void RemarkBox::contextMenuEvent(QContextMenuEvent* e) { showEditMenu(this, e->globalPos()); }

void RemarkBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseDoubleClickEvent(e);
  if (!enablePhrase || !inputOpen(stateOf(this))) return;
  // The phrase picker of a text box, over the remark box's text.
  TextBox proxy(this);
  // The picker works on a TextBox, so an unbound one carries the text there and back; its own
  // flush has no field to write.
  proxy.setText(toPlainText());
  pickPhrase(&proxy, phraseFilter, showForm, lookForm, showRow, showCol, false);
  if (proxy.text() != toPlainText().trimmed()) setPlainText(proxy.text());
  // Replacing the text above raised textChanged and so the dirty flag, which lets this write the
  // phrase at once.
  flushToData();
  setFocus();
}

}  // namespace sp::forms
