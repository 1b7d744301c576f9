#pragma once
// Customer points and prepaid balances off the checkout: the points mode setting, the two lists
// (balances and movements), and the rebuild of ctm.pointqty, cprepay.prepay and ctm.prepay from
// the stored documents. A rebuild reads and writes inside one write transaction, so a checkout or
// receipt saved meanwhile waits for it and is counted, never overwritten.
#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "frame/settings/settingscatalog.h"
#include "masters/customers/pctm.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"

namespace sp::receivables {

using db::Decimal;

inline constexpr char kMsgRecomputeDone[] = "S檢核完畢!";
inline constexpr char kMsgNoData[] = "S無資料";

// The decimals the balance postings round home-currency amounts with (amtdec, or altdec when
// amtdecmode is not "0"), so that a rebuild agrees with what the saves posted.
int postingDecimals();

struct RecomputeResult {
  bool ok = false;
  QString code;                             // one digit per table written in order: "1" written, "0" failed
  QString error;                            // the first failure, for the log
  int changed = 0;                          // balance rows whose stored value was not the rebuilt one
  int filled = 0;                           // bills whose blank point or bonus customer was filled
  db::Failure failure = db::Failure::None;  // why it failed, told beside the message
  db::Backend backend = db::Backend::SQLite;
  // "S檢核完畢!" or "S存檔不成功!請重存!(" + code + ")", with the reason of the failure.
  QString message() const;
};

// ctm.pointqty of every customer in the range = sum of addpoint - usepoint over the bills whose
// point customer it is; first every bill's blank rctmno1 / rctmno2 takes its customer. Writes ctm,
// then outp.
RecomputeResult recomputePoints(db::Database& db, const QString& from, const QString& to);

// cprepay.prepay per currency (advance receipts' preamt less cash receipts' prepay, unconverted)
// and ctm.prepay (each amount at its rate, 0 as 1, rounded to `decimals`) of every customer in
// the range. `progress` hears "ctmno/curtype" for each currency total. Writes cprepay, then ctm.
RecomputeResult recomputePrepaid(db::Database& db, const QString& from, const QString& to, int decimals,
                                 const std::function<void(const QString&)>& progress = {});

// pointmode (string 7, 257): "0" typed, "1" computed. Writes that position only, saves the
// settings file whole, with the change-log rows "START" before and "END" after.
inline constexpr char kPointsSettingsCaption[] = "點數精靈參數設定處理";
bool savePointMode(QChar mode);
// Any other stored value reads as typed.
frame::setting::PointMode pointMode();

// The points formula file: an empty text stands; otherwise it must compile. The fault message
// ("W程式" + path + "編寫錯誤,請修正") is empty when the text is sound.
QString formulaFault(const QString& path, const QString& text, int* line = nullptr);

// Kept by the area list of the balance list: its trimmed area code is one of the trimmed codes
// between the commas (a blank area never).
bool areaInList(const QString& areas, const QString& placeno);

// The point balance list: the customer list's selection with the area rule above.
masters::CustomerList selectPointBalances(db::Database& db, const masters::CustomerListChoice& choice);

struct PointMovementChoice {
  QDate from, to;  // bill dates, ends included; a null end is open
  QString ctmno;
};
// Bills of the period naming the customer as bill, point or bonus customer, in date order, every
// outp field, the points cut to the customer's share (usepoint as bill customer, addpoint as
// point customer, addcash as bonus customer); rows left with no points and no prepaid money are
// dropped. nullptr with `error` when the table cannot be read.
std::unique_ptr<db::Cursor> selectPointMovements(db::Database& db, const PointMovementChoice& choice,
                                                 QString* error = nullptr);

}  // namespace sp::receivables
