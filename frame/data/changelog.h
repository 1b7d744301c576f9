#pragma once
// The change log: one row per logged action in the table syszqlog of the ST database
// (shared by every workstation), written when setting 104 of the first string
// (changelogon) is not "0", and archived to a comma-separated file in the upd folder
// when it grows past 10000 rows.
#include <QDate>
#include <QString>
#include <QTime>

#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace sp::frame {

inline constexpr char kZqlogTable[] = "syszqlog";
inline constexpr int kZqlogArchiveRows = 10000;  // more than this is archived

// The table's definition: syszqlog, or syszqlog_<suffix> for a suffix of letters, digits
// and "_" (nullopt for any other suffix).
std::optional<db::TableDef> zqlogTableDef(const QString& suffix = {});

// Creates the log table when it is missing (never emptying one that exists). true when
// the table is there afterwards.
bool crtzqlog(db::Database& db);
bool crtzqlog();  // on the program's connection

// Record-bar button names as the log stores them ("SAVEBTN" -> "存檔"); other text as passed.
QString zqlogCommand(const QString& cmdname);

// The workstation as "computer#user".
QString workstationIdentity();

// Appends one row unless changelogon is "0" (a blank counts as on); the table is created
// when missing. Texts are cut to their widths in Big5 bytes. `table` names the log
// syszqlog_<table> instead. Kind "SQL" writes the row into the table of that name on the
// server of the SQL channel (_xconnectionid) instead, every value bound and the date as
// eight digits; a failure there shows "LOG通道無法建立!". true when the row was written.
bool insertlog(db::Database& db, const QString& sysname, const QString& tradeno, const QString& cmdname,
               const QString& mark, const QString& note = {}, const QString& table = {},
               const QString& kind = QStringLiteral("DBF"));
bool insertlog(const QString& sysname, const QString& tradeno, const QString& cmdname, const QString& mark,
               const QString& note = {}, const QString& table = {}, const QString& kind = QStringLiteral("DBF"));

enum class ZqlogArchive {
  Off,        // changelogon is not "1"
  NotDue,     // 10000 rows or fewer
  Archived,   // copied to the file and emptied
  Postponed,  // the user chose to archive at a later start
  Failed,     // nothing emptied (see error)
};

struct ZqlogArchiveResult {
  ZqlogArchive status = ZqlogArchive::Off;
  int rows = 0;  // rows in the log when it was looked at
  QString file;  // the archive written
  QString error;
};

// The file an archive is written to: <program folder>/upd/zqlog<yyyymmdd>_<hh>.csv.
QString zqlogArchivePath(const QDate& day, const QTime& time);

// The start-up's change-log step, when changelogon is "1": creates the table when missing;
// when it holds more than 10000 rows, copies every row to the archive file (a first line of
// field names) and empties the table, in one transaction: when the copy fails nothing is
// emptied. While another workstation is archiving, asks whether to archive at a later start.
// The file is named by the working date and the hour of `now`.
ZqlogArchiveResult archivezqlog(db::Database& db, const QTime& now = QTime::currentTime());
ZqlogArchiveResult archivezqlog();  // on the program's connection

}  // namespace sp::frame
