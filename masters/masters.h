#pragma once
// The screens, pickers and windows of goods, catalogue, combo meals, customers and
// the reference lists, registered by name so that menus, front-menu zones and code
// boxes open them.

namespace sp::masters {

// Registers every screen and picker of this area; the program calls it once at start.
void registerMastersScreens();

}  // namespace sp::masters
