#pragma once
// The note dialogs of a cash receipt: the transfer's number, date and note (getttrem) and the
// notes on other payments 1 and 2 (geto1rem, geto2rem). Each works on the current header row
// of its caller's cashin_v and takes the caller's edit state, so it only shows while browsing;
// what was typed is stored or thrown away with the receipt.
#include <QString>

namespace sp::forms {
class FormSet;
}

namespace sp::receivables {

// Opens one of the three by name; false for another name.
bool openReceiptNote(const QString& dialog, forms::FormSet* caller);

// Registers the three as pickers of that name.
void registerReceiptNotes();

}  // namespace sp::receivables
