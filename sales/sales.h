#pragma once
// The back-office sales documents: the form `output`, its dialogs and its prints.

namespace sp::sales {

// Registers every screen, dialog and print of this folder.
void registerSalesScreens();

}  // namespace sp::sales
