#pragma once
// precplist: the invoice status list of one invoice month. StatusList builds the table the
// layout rprecplist prints: per track, 31 day rows (a day with numbers from two purchase records
// gets one row each), first and last number, cash and card takings, voided numbers, and the
// running list of number ranges in `remark`.
#include <QDate>
#include <QString>
#include <memory>

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::invoice {

inline constexpr char kMsgStatusMonthWrong[] = "S 輸入查詢月份不正確,請檢查";
inline constexpr char kMsgStatusPeriodWrong[] = "S輸入查詢期間有誤,請檢查";
inline constexpr char kMsgStatusNone[] = "S 查無資料";

// The month key of the purchase records: Taiwan year without leading zeros, two-digit month
// (2006-02 gives 9502, 2024-05 gives 11305).
QString invoiceMonthKey(const QDate& d);

struct StatusListCriteria {
  int year = 0;  // Taiwan year
  int month = 0;
  QString titleno;  // blank: every issuer
  QDate from, to;
};

struct StatusListResult {
  std::unique_ptr<db::Cursor> rows;  // dayno brecpno erecpno cashpay cpay moneypay crdno badrem taxtype rtradeno remark
  QString message;                   // a refusal or "nothing to list"; rows is null then
  QString error;                     // the engine's error
  bool ok() const { return rows != nullptr; }
};

StatusListResult buildStatusList(db::Database& db, const StatusListCriteria& c);

}  // namespace sp::invoice
