#pragma once
// The pages of the ordering catalogue (posgset): thirty goods slots in six rows of five, and
// the order in which the ordering screen shows the pages.
#include <QList>
#include <QString>
#include <QStringList>

namespace sp::db {
class Database;
}

namespace sp::masters {

inline constexpr int kCatalogRows = 6;
inline constexpr int kCatalogColumns = 5;
inline constexpr int kCatalogSlots = kCatalogRows * kCatalogColumns;

// Slot n = (r - 1) x 5 + c of row r (1..6) and column c (1..5); 0 outside the page.
int catalogSlot(int row, int column);
// "goodno1" .. "goodno30"; empty outside 1..30.
QString catalogSlotField(int slot);
// The slot box's caption: "[r-c]商品".
QString catalogSlotCaption(int row, int column);

struct CatalogPage {
  QString thno, thname, tindex;
  QStringList goods;  // the thirty slots, goodno1 first; blank for an empty slot
};

// Page order: tindex, then thno, each compared as text (Big5 bytes, trailing blanks ignored),
// so "10" comes before "2".
bool catalogPageBefore(const CatalogPage& a, const CatalogPage& b);

// Every stored page in that order, stored order among equal keys. `error` gets the engine's
// error when the read failed (then empty).
QList<CatalogPage> catalogPages(db::Database& db, QString* error = nullptr);

}  // namespace sp::masters
