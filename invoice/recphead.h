#pragma once
// The invoice tracks of the periods (rphead, rphitem in TAX): the track file loaded into a list
// and the list imported. An import replaces, in one transaction, every year the list holds in
// both tables; a failure leaves both as they were, and no workstation sees a year's lines
// without its headers.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::invoice {

inline constexpr char kMsgTrackNoPath[] = "W載入發票字軌檔路徑沒有輸入";
inline constexpr char kMsgTrackNoFile[] = "W找不到檔案";
inline constexpr char kMsgTrackWrongFile[] = "W所選擇的匯入檔不對，請查明";
inline constexpr char kMsgTrackNothing[] = "W沒有要匯入的資料";
inline constexpr char kMsgTrackDone[] = "S匯入成功，請再執行[執行維護]";

// One line of the list, cut to rphitem's widths.
struct TrackLine {
  QString monthno;
  QDate rpbdate, rpedate;
  db::Decimal line_no;
  QString taxtype, recphead, rem;
};

// The year of a period key: trimmed, without its last two characters.
QString trackYear(const QString& monthno);

// What is wrong with a line, in the words the refusal shows; empty for a sound line. A line
// holds a period (its first and last invoice date, the last in an even month, the first not before
// the odd month before it, and the key the Taiwan year and month of the last: "11302"), a line
// number that rphitem holds (above 0, below 1000, one decimal), the kind "3" or "2" and two
// capital letters.
QString trackLineFault(const TrackLine& line);

struct TrackLoad {
  QList<TrackLine> lines;  // empty on a refusal
  QString message;         // a refusal
  QString error;           // what the reader could not trust
};
// Reads a track file: the seven fields must be there with their types; deleted rows skipped. A
// file with one line that is not sound (trackLineFault, or a line number twice in a period) is
// refused whole, naming the line's record number and the fault.
TrackLoad loadTrackFile(const QString& path);

// The years the list holds, in order of first appearance.
QStringList trackYears(const QList<TrackLine>& lines);
// The question asked before an import: names every year replaced.
QString trackImportQuestion(const QList<TrackLine>& lines);

// Replaces every year of the list in rphead and rphitem in one transaction. `midway` (tests)
// runs between the two tables' writes; false from it fails the import.
bool importTracks(db::Database& db, const QList<TrackLine>& lines, QString* error,
                  const std::function<bool()>& midway = {});

}  // namespace sp::invoice
