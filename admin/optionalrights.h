#pragma once
// The optional rights of a user: 20 main items of 19 sub items each, every row with the ten
// flags of a rights row and a free description. The users form keeps them in psuseritem2_v
// and saves, stamps and deletes them with the user; these rules make and rebuild the set and
// carry the grid's ticks.
#include <QString>

#include "forms/framework/screens/rights.h"
#include "platform/db/cursor.h"

namespace sp::admin {

class OptionalRights {
 public:
  static constexpr int kMainItems = 20;
  static constexpr int kSubItems = 19;
  static constexpr int kRows = kMainItems * kSubItems;
  static constexpr int kFlags = 10;

  // "01-01" .. "20-19".
  static QString funno(int main, int sub);
  // ok0 .. ok9.
  static QString flagField(int flag);

  // 選購權限 before the dialog opens. While adding or editing: an empty set gets the 380 rows
  // (main item outer, sub item inner, every flag false); any other set is rebuilt to exactly
  // those rows, each keeping the flags and description of the row of its number (blanks at both
  // ends ignored), so rows of other numbers and a second row of one number go. In every state
  // the first row becomes current.
  static void prepare(db::Cursor& rows, forms::EditState state);

  // A tick on the current row. 可用 (flag 0): off clears the nine others; on ticks all nine
  // when none of them is set and changes nothing else otherwise.
  static void setFlag(db::Cursor& rows, int flag, bool on);

  // The right-click on a flag column's header, while adding or editing only (false and
  // nothing changed otherwise): 可用 inverts ok0 of every row and sets the nine others of the
  // row equal to it; any other flag is inverted on every row by itself.
  static bool invertColumn(db::Cursor& rows, int flag, forms::EditState state);

  // Whether the rows are the 380 of the set in order, numbered as made.
  static bool isFullSet(const db::Cursor& rows);
};

}  // namespace sp::admin
