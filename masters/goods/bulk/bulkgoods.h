#pragma once
// The bulk goods selection ogoodadd: the work table's fields, the load that appends the goods
// meeting the criteria (loads add up), the list's columns, the close that empties the list,
// and the opener's hand-over with its addlines blank lines.
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <optional>

#include "forms/framework/search/cursormodel.h"
#include "frame/settings/decimals.h"
#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

inline constexpr char kMsgBulkNoRows[] = "S 無資料代入";

// The work table's fields: chktype, every field of goods, tradeqty, saleprice2, saleprice.
QList<db::FieldDef> bulkWorkFields(const db::Database& db);

struct BulkGoodsCriteria {
  QString fromCode, toCode;          // inclusive, as 20-character codes; a blank upper bound matches none
  QString kindFrom, kindTo;          // applied only when kindTo is not blank
  QString name, spec;                // contains the trimmed text (case-sensitive, literal)
  QString gbarcode, supno, sgoodno;  // equal, taken as 25, 10 and 30 characters
  std::array<QString, 15> custom;    // C1 .. C15 begins with; only for the shown fields
};

// The boxes' starting values: the first and last goods code, the highest category code.
struct BulkGoodsDefaults {
  QString fromCode, toCode, kindTo;
};
BulkGoodsDefaults bulkGoodsDefaults(db::Database& db, QString* error = nullptr);

struct ListColumn {
  QString caption, field;
  std::optional<frame::Figure> figure = {};  // a number whose decimals the settings give
};
// "選擇", "貨品代號", "貨品名稱", "目前庫存", "本次數量", "單位", "標準售價", then getcolumn's
// custom fields from the eighth column on.
QList<ListColumn> bulkListColumns();
// The list's grid columns, the numbers with their settings' decimals.
QList<forms::GridColumn> listGridColumns(const QList<ListColumn>& columns);

// The goods a bulk selection handed back, appended to a screen's lines: a line for each code
// with the goods fields `fields` names (line field, goods field) copied when the goods exist,
// then `blanks` blank lines; the first line is made current.
void appendGoodsLines(db::Database& db, db::Cursor& lines, const QStringList& goodsCodes,
                      const QList<QPair<QString, QString>>& fields, int blanks);

}  // namespace sp::masters
