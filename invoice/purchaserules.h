#pragma once
// The rules of the purchased invoice-number ranges (recpseq of TAX) that the purchase screen
// applies: the checks at save, the default end month, the record's serial, and the
// code-to-name lookup of its company box. Plain functions, so that tests run them without a window.
#include <QDate>
#include <QString>

#include "frame/data/counters.h"

namespace sp::db {
class Database;
}
namespace sp::frame {
class Workspace;
}

namespace sp::invoice {

inline constexpr char kMsgEndBelowFirst[] = "W發票終止號碼不可小於啟始號碼";
inline constexpr char kMsgTrackMissing[] = "W發票字軌未輸入,請檢查";
inline constexpr char kMsgNumberNotEightDigits[] = "W發票號碼必須為8碼數字,請檢查";
inline constexpr char kMsgCurrentOutOfRange[] = "W目前號碼不在啟始號碼與終止號碼範圍內,請檢查";
inline constexpr char kMsgMonthsWrong[] = "W始迄月份不正確,請檢查";
inline constexpr char kMsgNotOnFile[] = "S資料不在檔內";
inline constexpr char kMsgSerialExists[] = "此編號已存在檔內";

// One row of the block: track letters, first, end and current (last issued) number.
struct PurchaseRange {
  QString track, first, end, current;
};

struct PurchaseInput {
  PurchaseRange triplicate, duplicate;
  bool merged = false;           // rfixmark 1: the duplicate row is not shown and not checked
  QString firstMonth, endMonth;  // brecpmoth, erecpmoth: Taiwan year + two-digit month
  bool perPeriod = false;        // the company files per two-month period (busitypeno "1")
};

// The message of the first rule the record breaks, empty when it passes. The end-below-first
// test of both rows comes first (compared as the stored texts), then each shown row: its track,
// its first and end numbers as eight digits, its current number blank or inside first-1 .. end;
// then the months.
QString checkPurchase(const PurchaseInput& in);

// A month text "9010", "11305": the year (at least 1) and month 1-12; false for anything else.
bool parsePurchaseMonth(const QString& text, int* year = nullptr, int* month = nullptr);

// The month text of a date ("11511" for 2026-11) and the hint beside the month boxes, whose
// example is that of `today`, so that it reads like the five-digit months the boxes hold.
QString purchaseMonthText(const QDate& date);
QString purchaseMonthHint(const QDate& today);

// The end month given the first month when the end box is blank and the company is known:
// the next month of the same year for a per-period filer, the first month for others.
// Empty when the first month is no month, or a per-period December (no month 13).
QString defaultEndMonth(const QString& firstMonth, bool perPeriod);

// recpsetscheme "0": serials are counted in seqno.recpseqno with the head recpsethead; any
// other value lets the user type them.
bool purchaseSerialCounted();
// The counter's next serial: Peek shows it, Take takes it. The take moves past the serials
// already stored in recpseq of the head's shape (typed earlier under the other scheme).
frame::CounterResult purchaseSerial(frame::CounterMode mode, db::Database* db = nullptr);
// True when a record of that serial (trailing blanks ignored) is stored; false with *error on
// failure. Run inside the save's transaction, it sees what other workstations committed.
bool purchaseSerialStored(db::Database& db, const QString& serial, bool* stored, QString* error = nullptr);

// getnotna: the name of the row of `table` (open in the workspace) whose key field equals the
// code; empty for a blank code; "1" when no row has it (the screen says kMsgNotOnFile). The
// alias the caller had selected is selected again.
QString getnotna(frame::Workspace& ws, const QString& code, const QString& table, const QString& keyField,
                 const QString& nameField);

}  // namespace sp::invoice
