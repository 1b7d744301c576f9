#pragma once
// The stopped-sale list endsales: the test the ordering screen applies before it sells a goods
// item, the rules the list's save applies to its rows, and the names and checks of its
// exchange file.
#include <QDate>
#include <QString>

#include "frame/settings/globals.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

inline constexpr char kMsgStopImportNotList[] = "S所選擇匯入的檔案,不是停售貨品檔,無法匯入";
inline constexpr char kMsgStopExportNoPath[] = "S請輸入匯出路徑";
inline constexpr char kMsgStopImportReplace[] = "Y此停售貨品檔已有資料,是否刪除重新匯入";

// One row's stop on a day: not resumed (gmark 0) and besdate <= day <= eesdate, a blank date
// counting earlier than every date (a blank end stops nothing, a blank start sets no lower bound).
bool stopsOn(int gmark, const QDate& besdate, const QDate& eesdate, const QDate& day);

struct StopSale {
  bool stopped = false;
  QDate besdate, eesdate;  // of the deciding row
  QString message;         // stopped: "S 此商品目前於" + start + "~" + end + "停賣狀態,請選擇其它商品"
  QString error;           // the read failed (then not stopped)
};
// The test for a goods code on a day: the first row of the code (tag order, then stored order)
// decides alone.
StopSale stopsale(db::Database& db, const QString& goodno, const QDate& day);
// The refusal text, the dates in the display form.
QString stopSaleMessage(const QDate& besdate, const QDate& eesdate);

// Before the list is saved, over every visible row of the buffered list (endsales_v or a cursor
// with its fields): datadate becomes `today`, a resumed row (gmark 1) loses both dates, and rows
// whose goods code is blank are removed.
void prepareStopListSave(db::Cursor& list, const QDate& today);

// The exchange file's name on a day: "ES" + YYMMDD + ".DBF", the year as the date mode shows
// it (the Republic of China year in its form).
QString stopListFileName(const QDate& day, frame::DateMode mode);
// An import path must hold "ES" (capitals, anywhere, folders included).
bool isStopListPath(const QString& path);

}  // namespace sp::masters
