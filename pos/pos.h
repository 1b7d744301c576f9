#pragma once

namespace sp::pos {

// Registers the ordering screen and the windows it opens by name.
void registerPosScreens();

}  // namespace sp::pos
