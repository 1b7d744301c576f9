#pragma once
// The pick windows of a sales document's imports and delivery person: the source chooser
// salcref, the seek windows seeksalc (customer orders), seekquot (quotations), seekinp (purchase
// receipts) and seeksender (delivery persons), and lookinvo over the outside invoice list.
// All run in the caller's data workspace and keep the base form set's hook (Scr_stdforms).
#include <QString>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::forms {
class KeyField;
class PickGrid;
}  // namespace sp::forms

namespace sp::sales {

// The seek lists of seeksalc, seekquot, seekinp and seeksender.
QList<forms::SeekList> importSeekLists();

// Registers the windows above and the barcode panel getbarcode.
void registerImportPickers();

// What the pickers share.
namespace pickerparts {
inline constexpr char kStdHook[] = "Scr_stdforms";  // these dialogs keep the base form set's name
inline constexpr int kNumberWidth = 10;
}  // namespace pickerparts

}  // namespace sp::sales
