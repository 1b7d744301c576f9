#pragma once
// What a key field looks its code up in, and the rule that decides whether the code may be left.
#include <QString>

#include "forms/framework/screens/rights.h"

namespace sp::frame {
class Workspace;
}

namespace sp::forms {

// The lookup properties of a key field. None names a table until its screen says which
// (of(), customer()).
struct KeyLookup {
  QString showForm;        // pshowform: the pick window
  QString showSelect;      // pshowselect: the table the code names a row of
  QString showOrder;       // pshoworder: its index tag on the key
  QString showKey;         // pshowkey: the key field
  bool exitCond = false;   // pexitcond: true lets a code outside the table stand
  int showRow = 5;         // pshowrow
  int showCol = 20;        // pshowcol (5 for the bare box)
  bool mainKey = false;    // pmainkey: the field holds the screen's own main key
  bool quickSeek = false;  // pquickseek (fgetkey): search the open table instead of a query

  // A code of `table` by its key field `key` (index tag `order`), picked in the window `form`.
  static KeyLookup of(const char* form, const char* table, const char* order, const char* key, bool exitCond = false) {
    KeyLookup lk;
    lk.showForm = QLatin1String(form);
    lk.showSelect = QLatin1String(table);
    lk.showOrder = QLatin1String(order);
    lk.showKey = QLatin1String(key);
    lk.exitCond = exitCond;
    return lk;
  }
  // A customer code (seekctm over ctm).
  static KeyLookup customer() { return of("seekctm", "ctm", "ctmn", "ctmno"); }
};

// How a code is compared with the keys of its table.
enum class KeyMatch {
  Exact,   // the value padded or cut to the key width (fgetkey's query, every index search)
  Prefix,  // a key beginning with the value (bgetkey's query, setting 61 "1")
};

// Looks the value up in lk.showSelect. Index search: when the table is open in the
// workspace under its own name it is searched there and left on the found row (unless its
// current row holds an unsaved change, which keeps it where it is); otherwise a query.
bool lookupKey(frame::Workspace& ws, const KeyLookup& lk, const QString& value, KeyMatch match, bool indexSearch);

enum class KeyVerdict { Accept, AlreadyExists, NotInTable };
// The leaving rule once the value was looked up: a blank value and the cancelled state
// pass; a main key being added must be new; any other code must exist unless exitCond.
KeyVerdict keyVerdict(EditState state, bool blank, bool mainKey, bool found, bool exitCond);

}  // namespace sp::forms
