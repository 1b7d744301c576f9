#pragma once
// The rules of a customer's special-price list (header ctmgood, lines cgitem) that the
// screen ctmgood applies to its buffered lines: the save's clean-up, the copy from another
// customer, the bulk add of goods and the end-date carry.
#include <QString>
#include <QStringList>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

// Before the save: lines without a goods code go, the others take the header's code.
void prepareSpecialPriceSave(db::Cursor& lines, const QString& ctmno);

// Replaces the lines by the saved lines of customer `from` (they keep its code until the save).
void copySpecialPrices(db::Database& db, db::Cursor& lines, const QString& from);

// The blank lines a bulk add appends: the stored addlines value, 0 (also blank or not a
// number) meaning 20.
int bulkAddBlankLines(const QString& stored);

// Bulk add: blank lines go, then a line for each goods code with its list price, lowest
// price and main supplier, then `blanks` blank lines. The first line is made current.
void appendBulkGoods(db::Database& db, db::Cursor& lines, const QStringList& goodsCodes, int blanks);

// Entering the end-date column on visible line `position` (0-based): a blank end date takes
// the one of the line above. True when the line changed.
bool carryEndDate(db::Cursor& lines, int position);

// The customer's name in ctm; blank when there is none.
QString customerName(db::Database& db, const QString& ctmno);

}  // namespace sp::masters
