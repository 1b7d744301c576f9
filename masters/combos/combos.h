#pragma once
// Combo meals (bom with its lines in bitem): the unit-cost fill of a line, the cost roll-up
// tcost, the remark rebuilt at save, the save's clean-up of the lines, and the explosion
// bomexplode of a combo through the combos its components are themselves.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

class ComboLines;

inline constexpr char kMsgBomNoHeader[] = "S組立表中無此成品代號資料";

// ---- The combo form's lines ----

// What a line takes from its component's goods row.
struct ComponentGoods {
  bool found = false;
  db::Decimal cost, scost;
  QString mgoodno;
};
ComponentGoods componentGoods(db::Database& db, const QString& goodno, QString* error = nullptr);

// The unit cost a line with unit cost 0 takes: cost under the moving average (costrule), else
// scost; 0 when the code is not a goods code.
db::Decimal filledUnitCost(const ComponentGoods& goods, frame::setting::CostRule costrule);
// Leaving the quantity cell of the current line of the lines cursor (bitem_v): a unit cost of
// 0 is filled, a blank material code takes the goods' mgoodno; the rest stays.
void fillComboLine(db::Cursor& lines, db::Database& db);

// The cells of the line grid; only entering the quantity or the unit cost recomputes tcost.
enum class ComboCell { GoodsCode, Quantity, UnitCost, Description, Material, MaterialQuantity };
bool rollsUpCost(ComboCell cell);

struct CostLine {
  db::Decimal bomqty, unitcost;
};
// tcost: the sum of bomqty x unitcost, each product rounded to priceDecimals, the sum not again.
db::Decimal comboCost(const QList<CostLine>& lines, int priceDecimals);
db::Decimal comboCost(db::Cursor& lines, int priceDecimals);  // over the visible lines

// The remark rebuilt at save from the component codes in grid order: each code trimmed and
// padded to 20 characters (or, when names is given, the trimmed name in its place), followed by
// the separator, the last separator dropped; empty without lines.
QString comboRemark(const QStringList& codes, const QString& separator, const QStringList& names = {});

// Save of the combo: lines with a blank component code are removed, every other line takes the
// header's code. When bomremsep (second string, 170) is not blank the new remark is returned in
// *remark (with bindName the components' goods names stand in place of the codes) and true;
// false when the remark is kept.
bool prepareComboSave(db::Cursor& lines, const QString& prodno, db::Database& db, QString* remark,
                      bool bindName = false);

// ---- Explosion ----

enum class BomType { Single, Multi, Final };  // "單階", "多階", "尾階"
QString bomTypeCaption(BomType type);

// The deepest level of an explosion: bomlevels (first string, 266-267); 0 reads as 1.
int bomLevels();

struct BomHeader {
  QString prodno;
  QDate datadate;
  db::Decimal stdqty, tcost;
  QString rem;
  QString goodname, unit;  // of the combo code's goods row
};

// A row of the work table: every field of bitem and the component's name and unit.
struct BomRow {
  QString prodno, goodno;
  db::Decimal bomqty, unitcost;
  QString desc2;
  db::Decimal badrate, line_no;
  int bomlevel = 0;
  QString bomfinal;
  QString mgoodno;
  db::Decimal mbomqty;
  QString supno;
  db::Decimal lminqty;
  QString goodname, unit;
  int origin = -1;  // the starting row a row descends from (the walk carries it down)
};

struct BomExplosion {
  bool found = false;  // the code has a header
  BomHeader header;
  QList<BomRow> rows;      // in print order
  QString message;         // not found: kMsgBomNoHeader
  QString error;           // the read failed
  bool truncated = false;  // the walk stopped at kMaxBomRows rows
};

// A combo's lines that hold themselves several times over would double at every level.
inline constexpr int kMaxBomRows = 100000;

// The breadth-first walk of an explosion over `rows`, the rows appended during the walk included:
// a row whose level is below `deepest` and whose goods has lines appends them at its level + 1,
// each quantity its bomqty x the row's, rounded to qtyDecimals, with the row's origin, and stays
// not final; every other row is marked final ("*"). At kMaxBomRows rows it appends no more and
// sets *truncated. false with the error when a read fails.
bool walkBreadthFirst(ComboLines& lines, QList<BomRow>& rows, int deepest, int qtyDecimals, bool* truncated,
                      QString* error);

// The work table of the combo list for a code (stored tables, not a form's buffers).
// Single: the combo's own lines by line_no. Multi and Final: the lines exploded first in, first
// out down to level `levels` (below 1 counts as 1), quantities multiplied by the parent row's,
// ordered by level, then the parent's code, then the order they came in; Final keeps only the
// last-level rows (bomfinal "*").
BomExplosion bomexplode(db::Database& db, const QString& prodno, BomType type, int levels);
BomExplosion bomexplode(db::Database& db, const QString& prodno, BomType type);  // levels from bomLevels()

// What the combo files share.
namespace combo {
bool blank(const QString& s);
BomRow rowOf(const db::Cursor& c);
}  // namespace combo

}  // namespace sp::masters
