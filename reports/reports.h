#pragma once
// The report screens and their adjust windows.

namespace sp::reports {

// Registers every report screen and adjust window of this folder.
void registerReportsScreens();

}  // namespace sp::reports
