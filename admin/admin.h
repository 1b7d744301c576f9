#pragma once
// The administration screens: parameters, users and rights, phrases, the change log, backup,
// restore, the data link and the structure maintenance.

namespace sp::admin {

// Registers every screen, picker and window of this folder with the registries.
void registerAdminScreens();

}  // namespace sp::admin
