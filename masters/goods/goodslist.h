#pragma once
// The goods list print pgoods: its seven layouts and the selection of the goods it prints.
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

inline constexpr char kMsgGoodsListNone[] = "W無此資料";

struct GoodsListLayout {
  QString option;        // on the screen
  QString adjustOption;  // in the adjust window scr_pgoods
  QString title;         // cPtype
  QString layout;        // in rpt
};
// The seven layouts in the order of "報表類型"; the first is the default.
const QList<GoodsListLayout>& goodsListLayouts();

// "停產" and "組合": 全部, 排除 (drop the marked goods), 印停產 / 印組合 (only those).
enum class MarkChoice { All, Exclude, Only };

struct GoodsListCriteria {
  QString fromCode, toCode;                     // inclusive, as 20-character codes
  QString kindno;                               // blank: every category; else its first 10 positions
  QString stocks;                               // blank: every storage location; else equal to the trimmed text
  QDate fromDate, toDate;                       // datadate inclusive; the empty date comes before every date
  db::Decimal priceFrom, priceTo;               // both 0: no price selection; swapped when the first is greater
  QString supno;                                // blank: every supplier
  QString size1, model, spec, goodname, desc2;  // blank, or the trimmed text occurs (case-sensitive)
  MarkChoice stopped = MarkChoice::All;
  MarkChoice combo = MarkChoice::All;
};

struct GoodsListSelection {
  std::unique_ptr<db::Cursor> rows;  // every field of goods, in code order; held in memory
  QString message;                   // kMsgGoodsListNone when nothing is selected
  QString error;                     // the engine failed
  GoodsListSelection();
  GoodsListSelection(GoodsListSelection&&) noexcept;
  ~GoodsListSelection();
};
// The goods the list prints. The category compares the first 10 Big5 positions of kindno with
// the category text cut or padded to 10; every typed text is a bound value.
GoodsListSelection selectGoodsForList(db::Database& db, const GoodsListCriteria& criteria);

}  // namespace sp::masters
