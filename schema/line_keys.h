#pragma once
// Line keys of sales documents (opitem, opitembl): each line takes the header's imaxno + 1 and
// imaxno follows at once, so a key is never given twice, also after lines were removed.
// The key tags write the key in five characters (tradeno + STR(pkno,5,0)), so keys must stay
// below 100000: past that two keys could print alike and the tag no longer keeps them unique.
#include <QString>
#include <optional>

namespace sp::db {
class Cursor;
}

namespace sp::schema {

inline constexpr int kLineKeyLimit = 100000;  // first key that no longer fits the key tags

// Shown when a document has used up its line keys.
QString lineKeyLimitMessage();

// The key after imaxno; nullopt (with the message) when it would reach kLineKeyLimit.
std::optional<int> nextLineKey(int imaxno, QString* message = nullptr);

// Gives every visible line whose pkno is 0 the next key of the header's imaxno (raised as it
// goes) and, when line_no is 0, its row number. false with the message when the keys run out;
// the lines keyed before that keep their keys.
bool assignLineKeys(db::Cursor& header, db::Cursor& lines, QString* message = nullptr);

// Before a save: every visible line's key lies in 1 .. kLineKeyLimit - 1.
bool checkLineKeys(db::Cursor& lines, QString* message = nullptr);

}  // namespace sp::schema
