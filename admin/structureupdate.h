#pragma once
// The structure update: rebuilds the databases that are not linked with the current definitions
// and carries the rows over by field name, from the backup, the sample folder, a typed folder, or
// not at all ("NEW"). Built and filled in staging, swapped in only when every table passed; a
// stop of its progress throws staging away and leaves the data as they were.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "admin/sampleday.h"
#include "platform/db/progress.h"
#include "schema/builder.h"

namespace sp::db {
class Database;
}

namespace sp::admin {

class StructureUpdate {
 public:
  // `programDir` is the installation folder (with `bak`, `SMP`, `sysinit.ovl`).
  StructureUpdate(db::Database& db, QString programDir);

  // The run's long work: its steps as texts (the offline test, the backups, the builders' lines),
  // and the tables carried over of all the lists' tables, counted after every table.
  db::Progress* progress = nullptr;

  // Tables of the processed databases that the source of `commandText` lacks (for the one
  // question before a run); empty for "BAK\" and "NEW".
  QStringList tablesWithoutSource(const QString& commandText) const;

  // Runs the road that `commandText` names ("BAK\" in any case, "SMP\", "NEW", else a folder).
  // True with `message` "S資料結構更新完成"; false with the message to show (none after a stop),
  // `Data` unchanged.
  // The sample road also gives the sample its dated part (SampleDay) and then puts the settings
  // that name the sample's machine, discount goods, retail customer and invoice range.
  bool run(const QString& commandText, QString* message);

  // The builders to run (the program's own unless set): lets a test put a failing one in.
  void setBuilds(const QList<schema::DatabaseBuild>& builds) { builds_ = builds; }

 private:
  enum class Road { Backup, Sample, Empty, Folder };
  struct Source;
  Road roadOf(const QString& commandText) const;
  QString sourceFolder(Road road, const QString& commandText) const;
  bool update(Road road, const QString& commandText, QString* error);
  void say(const QString& text) const;

  db::Database& db_;
  QString programDir_;
  QList<schema::DatabaseBuild> builds_;
  std::optional<SampleSettings> sampleSettings_;  // from the dated part of the sample just loaded
};

}  // namespace sp::admin
