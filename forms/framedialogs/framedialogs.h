#pragma once
// The frame's own windows on the declared layout: the login form, the company title screen,
// the About box, the help window, the maintenance console and a new counter's machine number.
// The frame cannot make them (the form builder lies above it); installFrameDialogs hands them
// to it once, before the start-up runs.
class QLineEdit;

namespace sp::forms {

// Gives the frame its login form, machine number dialog, console and help window
// (frame/menus/framedialogs.h) and registers settitle (7, 5) and versview (7, 13) with the screen
// registry. Idempotent.
void installFrameDialogs();

// Keeps a box within a width of Big5 bytes while the user types.
void keepWithinBig5(QLineEdit* box, int bytes);

}  // namespace sp::forms
