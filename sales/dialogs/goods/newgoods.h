#pragma once
// newgoods, "貨品資料線上新增": a goods record made on the spot from a sales line. The caller
// appends a blank row to its goods_uv and opens the dialog with the typed code; the dialog fills
// that row, numbers a "?" + group code by groupserial under goodnoscheme "2", saves the row alone
// in its own transaction and answers the code saved (empty when abandoned or failed).
//
//   sales::NewGoods ng(db);
//   NewGoods::begin(*goodsUv, typed, today);
//   const NewGoodsResult r = ng.save(*goodsUv);   // messages shown as the counters show theirs
#include <QDate>
#include <QString>
#include <QVariant>
#include <map>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

inline constexpr char kMsgNewGoodsSaveFailed[] = "S存檔不成功,請重試!";
inline constexpr char kMsgNewGoodsCodeStored[] = "S此編號已存在檔內";
inline constexpr char kMsgNewGoodsSameBarcode[] = "S 有相同之條碼編號,貨品代號為 ";

struct NewGoodsResult {
  enum class Step {
    Saved,     // written: code holds the code saved; the dialog closes with it
    StayOpen,  // refused (numbering, a code already stored): nothing written, the row as typed
    Failed,    // the save failed: the row is discarded; the dialog closes with an empty code
  };
  Step step = Step::StayOpen;
  QString code;
};

class NewGoods {
 public:
  explicit NewGoods(db::Database& db);

  // Opening: the row takes the typed code and, as its creation date, the working day.
  static void begin(db::Cursor& row, const QString& typed, const QDate& today);

  // The warning for a barcode another goods already carries (the first found), else empty.
  QString barcodeWarning(const QString& barcode, const QString& goodno) const;

  // Confirm on the current row: a "?" code numbered by groupserial under the group scheme (a
  // serial taken stays taken), then this row alone written to goods in one transaction that
  // first checks, under the lock of goods, that no goods has the code yet.
  NewGoodsResult save(db::Cursor& row);

  // Quit: the appended row goes unsaved (a stored row is never touched).
  static void discard(db::Cursor& row);

 private:
  db::Database& db_;
};

}  // namespace sp::sales
