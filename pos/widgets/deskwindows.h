#pragma once
// The desk board windows: lookdeskstatus lists the desks with their state and the time their
// order has been running, shows a held order's lines (lookdeskitem) and hands back the key of
// the order to recall.
#include <QList>

namespace sp::forms {
class PickGrid;
}

namespace sp::pos {

// Double-clicks on these columns of a board window's grid do nothing; on the others they pick
// the row and close.
void deadColumns(forms::PickGrid* pick, const QList<int>& dead);

// Registers lookdeskstatus and lookdeskitem (pickers) and the wzdeskmark screen.
void registerDesks();

}  // namespace sp::pos
