#pragma once
// Modal runs that the windows under them can see. A window being closed waits for the loops of
// its child windows to return before it goes, so that no dialog is deleted from under its own
// loop, nor its opener's code from under the loop's return. A dialog's loop can outlast its
// window: once it has hidden itself, the loop still waits on the stack while a window opened
// over it (a message) is open.
//
// A dialog run through runModal() or runOwned(), or marked by its own exec() (the form sets),
// is known to loop exactly while it does. Of any other dialog shown modally, the loop level it
// was shown from is noted: while a deeper loop runs, its own may still be on the stack.
#include <QList>
#include <QPointer>

#include "platform/ui/modalloopmark.h"

class QDialog;
class QWidget;

namespace sp::ui {

// Starts noting the dialogs of the application as they are shown (once; the form framework
// does it as its first window is made).
void watchModalRuns();

// Runs the dialog's own loop, marked; its result (Rejected when it was deleted meanwhile).
int runModal(QDialog& dialog);
// The same for a dialog made with new: deleted once its loop has returned, unless a window
// deleted it first (then Rejected). What the caller reads of it is read in `done`.
int runOwned(QDialog* dialog);
template <class D, class Done>
int runOwned(D* dialog, Done&& done);

// The dialog's loop runs, or (a dialog not marked) may still run.
bool inModalLoop(const QDialog* dialog);
// The windows under `w` that are open or whose loops run: its child dialogs and theirs, and
// the dialogs parented to its controls, the innermost first.
QList<QDialog*> openChildWindows(const QWidget* w);

}  // namespace sp::ui

template <class D, class Done>
int sp::ui::runOwned(D* dialog, Done&& done) {
  const QPointer<D> alive(dialog);
  const int r = runModal(*dialog);
  if (!alive) return 0;  // QDialog::Rejected
  done(*alive);
  delete alive.data();
  return r;
}
