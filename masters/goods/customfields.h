#pragma once
// The goods custom fields C1 to C30 (udcname1 .. udcname30): their shown flags and 8-character
// captions in the flag strings, read afresh at every call, and the pick columns they add.
#include <QList>
#include <QString>

namespace sp::masters {

inline constexpr int kCustomFields = 30;
inline constexpr int kPickCustomFields = 15;  // pick lists, search dialogs and bulk selection stop at C15

QString customFieldName(int k);     // "udcname<k>"
bool customFieldShown(int k);       // its flag is "1"; false outside 1..30
QString customFieldCaption(int k);  // the caption setting, trimmed (empty when blank)
QString customFieldLabel(int k);    // the caption, or "自定(C<k>)" when the setting is blank

struct PickColumn {
  int column = 0;   // 1-based column of the list
  int field = 0;    // k of Ck
  QString caption;  // the header
  QString name;     // "udcname<k>"
};

// getcolumn: after `fixedColumns` columns, one column for each of C1..C15 whose flag is "1",
// in field order without gaps, headed by its trimmed caption (empty when blank).
QList<PickColumn> getcolumn(int fixedColumns);

// The goods picker's own custom columns after its four: C1, then C2, each only when shown
// and captioned.
QList<PickColumn> seekgoodCustomColumns(int fixedColumns = 4);

}  // namespace sp::masters
