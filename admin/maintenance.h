#pragma once
// The work of "執行維護" on the structure maintenance screen: reading the folder box's word,
// the offline test, re-indexing every table of the databases that are not linked (emptying
// them first for "ZAP"), and the repair run. Nothing here shows a window: questions go
// through `ask`, how far it is through `progress`, and the closing message comes back. A stop
// of the progress leaves every table and index as it was before the run.
#include <QString>
#include <QStringList>
#include <functional>

#include "admin/databaselists.h"
#include "platform/db/progress.h"

namespace sp::db {
class Database;
}

namespace sp::admin {

// What the folder box's text asks "執行維護" to do. The text runs as no command: only these
// words are known.
struct MaintenanceWord {
  enum class Kind {
    Reindex,  // every other text ("zap" in small letters and a "#" word without "@" too)
    Zap,      // "ZAP" in capitals: every table but HELPZQ emptied, then re-indexed
    Quit,     // "@QUIT" in any case
    Repair,   // "@FIX" in any case, or "@thisformset.pfixdbf = .T.": repair mode on
    Refused,  // any other "@" text and every "#TABLE@..." word
  };
  Kind kind = Kind::Reindex;
  QString text;  // the box's text without blanks at both ends
  QString rest;  // after the "@" of an "@" word
};
MaintenanceWord readMaintenanceWord(const QString& folderBoxText);

// The question before ZAP empties the tables.
inline constexpr char kZapQuestion[] = "YZAP將會清除原有資料(HELPZQ除外),無法回覆";
inline constexpr char kIndexDone[] = "S資料索引完成";

// "W資料庫:" + name + "使用中,請離線後,確認無使用者正在使用"
QString offlineRefusal(const QString& database);

struct MaintenanceResult {
  QString message;           // to show (with its letter); empty: nothing to show
  bool closeScreen = false;  // a run ends the screen; "@" words, a No and a stop leave it open
  bool stopped = false;      // the user stopped the run: nothing was changed
};

class Maintenance {
 public:
  // `programDir` is the installation folder (with `bak`).
  Maintenance(db::Database& db, QString programDir);

  // The lists to work through; maintenanceLists() of the current settings unless set.
  QList<MaintainedDatabase> lists;

  std::function<bool(const QString& question)> ask;  // true for Yes
  // The run's long work: the tables done of the tables to do, counted at the start, after every
  // table and once at the end; its stop ends the run (MaintenanceResult::stopped).
  db::Progress* progress = nullptr;
  // The dated copy ZAP takes after the offline test and before it empties anything: a new
  // subfolder of `bakFolder`; false with `error` stops the ZAP.
  std::function<bool(const QString& bakFolder, QString* made, QString* error)> datedBackup;

  // The repair switch `pfixdbf`.
  bool repairMode() const { return repair_; }
  void setRepairMode(bool on) { repair_ = on; }

  // The button "執行維護" with the folder box's text.
  MaintenanceResult execute(const QString& folderBoxText);

  // The steps of a run, for callers that have made their own checks. The caller holds the
  // data alone (claimOffline) while they run.
  bool claimOffline(QString* message);
  void releaseOffline();
  // One transaction over every processed table: emptied (zap, HELPZQ spared) and its indexes
  // made again from the definitions. On failure or a stop nothing is changed and `message`
  // names the table (empty after a stop).
  bool reindex(bool zap, QString* message);
  // Per processed database: the integrity test (SQLite `PRAGMA integrity_check`; PostgreSQL
  // REINDEX reports damage itself), then REINDEX of every table and VACUUM. `damaged` gets the
  // databases whose test failed; `message` names them and whether they passed afterwards.
  // Each statement stands or falls whole: a stop ends the run after the one under way.
  bool repairRun(QString* message, QStringList* damaged = nullptr);

  // The databases a run works on: those not linked.
  QList<MaintainedDatabase> processed() const;

 private:
  // The count of the tables done; false once the run is stopped.
  bool report(int done) const { return !progress || progress->setDone(done); }
  void begin(const QString& text, int total) const {
    if (progress) progress->stage(text, total, QStringLiteral("個資料表"));
  }
  bool stopped() const { return progress && progress->stopped(); }
  bool checkIntegrity(const QString& database, QString* detail);

  db::Database& db_;
  QString programDir_;
  bool repair_ = false;
  bool claimed_ = false;  // the offline claim is this run's own
};

}  // namespace sp::admin
