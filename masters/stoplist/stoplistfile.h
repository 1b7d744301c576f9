#pragma once
// The stopped-sale exchange file ESyymmdd.DBF: a dBASE-family table (version 30, gmark a
// 4-byte integer) with the seven fields of endsales. Reading checks the whole file before
// anything uses it; writing goes through the table writer's temporary file and rename.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/progress.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::masters {

inline constexpr char kMsgStopExportExists[] = "Y匯出檔案已存在,是否覆蓋?";
inline constexpr char kMsgStopExportDone[] = "S匯出成功!";
inline constexpr char kMsgStopExportFailed[] = "W匯出不成功,請檢查匯出路徑!";

struct StopListRow {
  int lineNo = 0;
  QString goodno;
  int gmark = 0;
  QDate besdate, eesdate, datadate;
  QString rem;
};

struct StopListRead {
  bool ok = false;
  QList<StopListRow> rows;  // the rows not marked deleted, in stored order
  QString error;            // for the log: file, row and field
};

// Reads the file at a path of this system. Refused whole when it cannot be read, lacks one of
// the seven fields (looked up by name), holds a field of a type its value cannot come from, or
// a value that endsales cannot hold (a code or remark wider than 20 bytes or holding a NUL byte,
// which a memo may, a line number that is not a whole number of up to 5 digits). The rows read
// are counted on `progress`; a stop ends the read as a refusal (nothing to put in the list).
StopListRead readStopListFile(const QString& path, db::Progress* progress = nullptr);

// Writes the rows as the exchange file; false with the reason, the old file left as it was.
bool writeStopListFile(const QString& path, const QList<StopListRow>& rows, QString* error);

// The stored rows of endsales, in stored order.
bool storedStopList(db::Database& db, QList<StopListRow>* rows, QString* error);

// Replaces every row of the buffered list with the rows (appended in order).
void replaceStopList(db::Cursor& list, const QList<StopListRow>& rows);

// A path as typed in the windows ("C:\TEMP\", "\\zq\ES100115.DBF") made a path of this system:
// "/" separators and the configured drive roots; relative paths under the program folder.
QString stopListLocalPath(const QString& typed);

}  // namespace sp::masters
