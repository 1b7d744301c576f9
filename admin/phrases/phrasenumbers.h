#pragma once
// The phrase library's rules, without a window: the serial numbers of a group's phrases.
//
// A group row (phmst) keeps in imaxno the last number given to one of its phrases. A phrase
// takes the next number once, the group's counter moves with it, and numbers are never given
// back. The counter is written with the phrases, and the group row is written unforced: when
// another workstation moved the same counter meanwhile, the save fails whole, so that no
// number is given twice.
#include <QString>

namespace sp::db {
class Cursor;
}

namespace sp::admin {

class PhraseNumbers {
 public:
  // The group's next number (imaxno + 1), recorded in the group's current row.
  static int take(db::Cursor& group);
  // The current phrase takes the next number when it has none; true when it took one.
  static bool numberCurrent(db::Cursor& group, db::Cursor& phrases);
  // The current phrase (a copy just made of a numbered one) takes a number of its own.
  static void renumberCurrent(db::Cursor& group, db::Cursor& phrases);
  // Every phrase still without a number takes one, in the order shown; the count numbered.
  static int numberRest(db::Cursor& group, db::Cursor& phrases);
};

}  // namespace sp::admin
