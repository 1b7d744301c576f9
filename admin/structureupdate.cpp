#include "admin/structureupdate.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "admin/carryover.h"
#include "admin/databackup.h"
#include "admin/databaselists.h"
#include "admin/phrases/phrasefix.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace sp::admin {

using db::Database;

namespace {

const QString kDone = QStringLiteral("S資料結構更新完成");
const QStringList kStagingDatabases = {QStringLiteral("ST"), QStringLiteral("TAX"), QStringLiteral("CK"),
                                       QStringLiteral("GA")};

QString failed(const QString& why) { return QStringLiteral("W資料結構更新失敗,原資料未變動:") + why; }

QString stagingSchemaName(const QString& database) { return QStringLiteral("stg_") + database.toLower(); }
QString sourceSchemaName(const QString& database) { return QStringLiteral("src_") + database.toLower(); }

// The databases this run rebuilds, in list order.
QStringList processedOf(const QList<MaintainedDatabase>& lists) {
  QStringList out;
  for (const MaintainedDatabase& d : lists)
    if (!d.linked) out << d.name;
  return out;
}

// Releases the exclusive claim however the run ends.
struct AloneClaim {
  Database& db;
  bool held = false;
  ~AloneClaim() {
    if (held) db.releaseAlone();
  }
};

}  // namespace

// Where the rows of one table come from.
struct StructureUpdate::Source {
  QString name;      // qualified name on the staging connection
  db::TableDef def;  // its fields as stored
  QString tempName;  // a temporary table made for it, dropped after use
};

StructureUpdate::StructureUpdate(db::Database& db, QString programDir)
    : db_(db), programDir_(std::move(programDir)), builds_(schema::databaseBuilds()) {}

void StructureUpdate::say(const QString& text) const {
  if (progress) progress->setText(text);
}

StructureUpdate::Road StructureUpdate::roadOf(const QString& commandText) const {
  const QString t = commandText.trimmed();
  if (t.compare(QLatin1String("BAK\\"), Qt::CaseInsensitive) == 0) return Road::Backup;
  if (t == QLatin1String("SMP\\")) return Road::Sample;
  if (t == QLatin1String("NEW")) return Road::Empty;
  return Road::Folder;
}

QString StructureUpdate::sourceFolder(Road road, const QString& commandText) const {
  switch (road) {
    case Road::Backup: return QDir(programDir_).filePath(QStringLiteral("bak"));
    case Road::Sample: {
      // The sample ships beside the program; a data home of its own may hold another.
      const QString own = QDir(programDir_).filePath(QStringLiteral("SMP"));
      const QString shipped = frame::shippedFolder(QStringLiteral("SMP"));
      return QFileInfo::exists(own) || !QFileInfo::exists(shipped) ? own : shipped;
    }
    case Road::Empty: return {};
    case Road::Folder: break;
  }
  QString t = commandText.trimmed();
  t.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A relative folder is taken from the data folder (from the program folder on a server database).
  const QString base = db_.isSqlite() ? db_.settings().dataDir : programDir_;
  return QDir::cleanPath(QDir(base).absoluteFilePath(t));
}

namespace {

// Sources in one folder: a database file of ours, else a DBF table file.
QString databaseFileIn(const QString& folder, const QString& database) {
  return findFile(folder, database, {QString(), QStringLiteral("db")});
}

bool folderHolds(const QString& folder, const QString& database, const QString& table) {
  if (databaseFileHolds(databaseFileIn(folder, database), table)) return true;
  return !findFile(folder, table, {QStringLiteral("dbf")}).isEmpty();
}

}  // namespace

QStringList StructureUpdate::tablesWithoutSource(const QString& commandText) const {
  const Road road = roadOf(commandText);
  if (road == Road::Backup || road == Road::Empty) return {};
  const QString folder = sourceFolder(road, commandText);
  QStringList out;
  for (const MaintainedDatabase& d : maintenanceLists(db_)) {
    if (d.linked) continue;
    for (const QString& t : d.tables)
      if (!folderHolds(folder, d.name, t)) out << t;
  }
  return out;
}

bool StructureUpdate::run(const QString& commandText, QString* message) {
  const Road road = roadOf(commandText);
  const QList<MaintainedDatabase> lists = maintenanceLists(db_);
  QString msg;
  auto finish = [&](bool ok, const QString& text) {
    if (message) *message = text;
    return ok;
  };
  if (db_.inTransaction()) return finish(false, failed(QStringLiteral("交易進行中")));
  // A mistyped folder would empty every table: a source folder must be there.
  if (road == Road::Sample || road == Road::Folder) {
    const QString folder = sourceFolder(road, commandText);
    if (!QFileInfo(folder).isDir())
      return finish(false, QStringLiteral("W找不到資料來源目錄:") + QDir::toNativeSeparators(folder));
    // A folder without a single table of ours (a dump, another program's files) would do what
    // "NEW" does; that has its own word.
    const int processedTables = tablesToProcess(lists);
    if (processedTables > 0 && tablesWithoutSource(commandText).size() == processedTables)
      return finish(false, QStringLiteral("W資料來源目錄內沒有可轉入的資料檔:") + QDir::toNativeSeparators(folder));
  }

  // Offline test: nobody else may be in the data while it is copied, rebuilt and swapped.
  say(QStringLiteral("資料庫離線檢查中,請稍後!"));
  AloneClaim claim{db_};
  const QStringList processed = processedOf(lists);
  if (!db_.claimAlone()) {
    const QString first = processed.isEmpty() ? QStringLiteral("ST") : processed.first();
    return finish(false, QStringLiteral("W資料庫:%1使用中,請離線後,確認無使用者正在使用").arg(first));
  }
  claim.held = true;

  // The copy the run starts from, and a dated one that no later run replaces.
  DataBackup backup(db_, programDir_);
  backup.progress = progress;  // a stop leaves the earlier copies as they were
  const auto backupFailed = [&](const QString& err) {
    return finish(false, progress && progress->stopped() ? QString() : failed(QStringLiteral("備份 ") + err));
  };
  const QString bak = QDir(programDir_).filePath(QStringLiteral("bak"));
  QString err;
  if (road == Road::Backup) {
    say(QStringLiteral("資料備份中(1)......,請稍後!"));
    if (!QDir().mkpath(bak) || !backup.backup(bak, false, &err)) return backupFailed(err);
  }
  say(QStringLiteral("資料備份中(2)......,請稍後!"));
  QString made;
  // Two runs within one second each keep a dated copy of their own.
  QDateTime when = QDateTime::currentDateTime();
  while (QFileInfo::exists(QDir(bak).filePath(when.toString(QStringLiteral("yyyyMMdd_HHmmss")))))
    when = when.addSecs(1);
  if (!QDir().mkpath(bak) || !backup.backupDated(bak, when, &made, &err)) return backupFailed(err);

  say(QStringLiteral("資料結構更新中,請稍後!............."));
  sampleSettings_.reset();
  if (!update(road, commandText, &err)) return finish(false, progress && progress->stopped() ? QString() : failed(err));
  // Only once the sample is in place do the settings point at it.
  if (sampleSettings_) SampleDay::putSettings(*sampleSettings_);
  return finish(true, kDone);
}

bool StructureUpdate::update(Road road, const QString& commandText, QString* error) {
  const QList<MaintainedDatabase> lists = maintenanceLists(db_);
  const QStringList processed = processedOf(lists);
  const bool sqlite = db_.isSqlite();

  // ---- the staging databases: new files beside the data folder, or staging schemas ----
  db::ConnectionSettings st = db_.settings();
  st.databases = kStagingDatabases;
  st.workstation.clear();
  st.linked.clear();  // the staging databases are all new and all here
  QString stagingDir;
  auto dropStagingSchemas = [&] {
    const db::CleanUp cleaning(db_);
    for (const QString& d : kStagingDatabases)
      db_.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
                   .arg(Database::quote(st.schemaPrefix.toLower() + d.toLower())));
  };
  if (sqlite) {
    stagingDir = QDir::cleanPath(QDir(db_.settings().dataDir).absolutePath()) + QStringLiteral(".update");
    QDir(stagingDir).removeRecursively();
    st.dataDir = stagingDir;
  } else {
    st.schemaPrefix = db_.settings().schemaPrefix + QStringLiteral("upd_");
    dropStagingSchemas();
  }
  struct Cleanup {
    std::function<void()> f;
    ~Cleanup() { f(); }
  } cleanup{[&] {
    if (sqlite) QDir(stagingDir).removeRecursively();
    else dropStagingSchemas();
  }};

  QString err;
  std::unique_ptr<Database> stg = Database::open(st, &err);
  if (!stg) {
    if (error) *error = QStringLiteral("暫存資料庫: ") + err;
    return false;
  }
  if (sqlite) {
    // The staging files are thrown away on any failure: they need no flush to the disk.
    for (const QString& d : kStagingDatabases)
      stg->exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(Database::quote(stg->schemaOf(d))));
  }
  CarryOver carry(*stg);
  if (!carry.install(&err)) {
    if (error) *error = err;
    return false;
  }

  // Sources read in place: our database files attached (SQLite), the live schemas (a backup on a server).
  const QString folder = sourceFolder(road, commandText);
  QStringList attached;
  auto detachAll = [&] {
    const db::CleanUp cleaning(*stg);
    for (const QString& a : attached) stg->exec(QStringLiteral("DETACH DATABASE %1").arg(Database::quote(a)));
    attached.clear();
  };
  if (sqlite && road != Road::Empty) {
    for (const QString& d : processed) {
      const QString file = databaseFileIn(folder, d);
      if (file.isEmpty()) continue;
      if (!stg->exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Database::quote(sourceSchemaName(d))), {file})) {
        if (error) *error = QStringLiteral("%1: %2").arg(file, stg->lastError());
        detachAll();
        return false;
      }
      attached << sourceSchemaName(d);
    }
  }

  // Building, carrying over and the sample's day: long statements keep the window alive and stop
  // with it; staging then goes.
  std::optional<db::ProgressScope> watchStaging(std::in_place, *stg, progress);
  bool ok = stg->begin();
  if (!ok) err = stg->lastError();
  // ---- rebuild ----
  for (const schema::DatabaseBuild& b : builds_) {
    if (!ok) break;
    if (!processed.contains(b.database)) continue;
    QString berr;
    if (!b.build(
            *stg, [this](const QString& s) { say(s); }, &berr)) {
      err = QStringLiteral("%1 建立失敗: %2").arg(b.database, berr.isEmpty() ? stg->lastError() : berr);
      ok = false;
      break;
    }
    if (!writeStructure(*stg, b.database, &berr)) {
      err = QStringLiteral("%1: %2").arg(b.database, berr);
      ok = false;
    }
  }

  // ---- carry-over ----
  // The rows go in before the indexes and side tables of their tables: each is then made in one
  // sorted pass, and no trigger runs for every row carried.
  const QString plan = road == Road::Sample ? QDir(folder).filePath(QLatin1String(kSamplePlanFile)) : QString();
  const bool sampleDay = !plan.isEmpty() && QFileInfo::exists(plan);
  QList<const db::TableDef*> carried;
  if (ok && road != Road::Empty) {
    for (const MaintainedDatabase& d : lists)
      if (!d.linked)
        for (const QString& x : d.tables)
          if (const db::TableDef* t = db::Registry::instance().table(x.toLower(), d.name)) carried << t;
    for (const db::TableDef* t : carried) {
      if (!stg->dropIndexes(*t)) {
        err = QStringLiteral("%1: %2").arg(t->name.toUpper(), stg->lastError());
        ok = false;
        break;
      }
    }
  }
  if (ok && road != Road::Empty) {
    say(QStringLiteral("資料回覆中請稍後!............."));
    const int total = tablesInAll(lists);
    if (progress) progress->setTotal(total);
    int done = 0;
    int serial = 0;
    for (const MaintainedDatabase& d : lists) {
      if (!ok) break;
      if (d.linked) {
        done += d.tables.size();
        if (progress) progress->setDone(done);
        continue;
      }
      const QString dbFile = road == Road::Backup && !sqlite ? QString() : databaseFileIn(folder, d.name);
      for (const QString& x : d.tables) {
        const db::TableDef* target = db::Registry::instance().table(x.toLower(), d.name);
        if (!target) {
          err = QStringLiteral("%1: 無定義").arg(x);
          ok = false;
          break;
        }
        // Where X's rows are.
        std::optional<Source> src;
        QString serr;
        if (road == Road::Backup && !sqlite) {
          // The backup is a dump; the live schemas hold the same rows and stay untouched until the swap.
          if (auto def = storedTable(*stg, db_.schemaOf(d.name), x, d.name))
            src = Source{
                Database::quote(db_.schemaOf(d.name)) + QLatin1Char('.') + Database::quote(x.toLower()), *def, {}};
        } else if (sqlite && attached.contains(sourceSchemaName(d.name))) {
          if (auto def = storedTable(*stg, sourceSchemaName(d.name), x, d.name))
            src = Source{
                Database::quote(sourceSchemaName(d.name)) + QLatin1Char('.') + Database::quote(x.toLower()), *def, {}};
        } else if (!sqlite && databaseFileHolds(dbFile, x)) {
          const QString temp = QStringLiteral("carry_src_%1").arg(++serial);
          db::TableDef def;
          if (!loadDatabaseFileTable(*stg, dbFile, x, d.name, temp, &def, &serr)) {
            err = QStringLiteral("%1: %2").arg(x, serr);
            ok = false;
            break;
          }
          src = Source{stg->qualified(QStringLiteral("TEMP"), temp), def, temp};
        }
        if (!src) {
          const QString dbfFile = findFile(folder, x, {QStringLiteral("dbf")});
          if (!dbfFile.isEmpty()) {
            const QString temp = QStringLiteral("carry_src_%1").arg(++serial);
            db::TableDef def;
            if (!loadDbf(*stg, dbfFile, temp, &def, &serr)) {
              err = QStringLiteral("%1: %2").arg(x, serr);
              ok = false;
              break;
            }
            src = Source{stg->qualified(QStringLiteral("TEMP"), temp), def, temp};
          }
        }
        // A table without a source stays empty.
        if (src) {
          CarryCount count;
          if (!carry.carry(stg->qualified(d.name, x), *target, src->name, src->def, &count, &serr)) {
            err = serr;
            ok = false;
          }
          if (!src->tempName.isEmpty()) {
            stg->dropTable(QStringLiteral("TEMP"), src->tempName);
            stg->dropTemp(src->tempName);
          }
          if (!ok) break;
        }
        if (x == QLatin1String("PHRASE") && d.name == QLatin1String("ST")) {
          if (!fixPhrases(*stg, stg->qualified(QStringLiteral("ST"), QStringLiteral("phmst")),
                          stg->qualified(QStringLiteral("ST"), QStringLiteral("phrase")), nullptr, &serr)) {
            err = serr;
            ok = false;
            break;
          }
        }
        ++done;
        if (progress && !progress->setDone(done)) {
          err = QStringLiteral("stopped");
          ok = false;
          break;
        }
      }
    }
    if (ok && processed.contains(QLatin1String("ST"))) ok = hashCarriedPasswords(*stg, &err);
  }
  // On SQLite the rows are copied into the data bare and indexed there: staging needs its indexes
  // only for the sample's day, whose saves read and write it as the program does. PostgreSQL moves
  // the tables with their indexes and makes their side tables in place (below): staging makes them
  // only for the sample's day.
  if (ok && !carried.isEmpty() && sampleDay && !stg->rebuildIndexes(carried)) {
    err = stg->lastError();
    ok = false;
  }
  if (ok && !sqlite && !sampleDay)
    for (const db::TableDef* t : carried)
      if (!stg->rebuildIndexes(*t, Database::Indexing::WithoutSides)) {
        err = QStringLiteral("%1: %2").arg(t->name.toUpper(), stg->lastError());
        ok = false;
        break;
      }
  if (ok && !stg->commit()) {
    err = stg->lastError();
    ok = false;
  }
  // What the sample holds of the day it is loaded on, written into staging by the checkout's own
  // saves (one transaction each): a failure throws staging away like any other.
  if (ok && sampleDay) {
    const QDate today = frame::globals().xtoday.isValid() ? frame::globals().xtoday : QDate::currentDate();
    std::optional<SampleDay> day = SampleDay::read(plan, &err);
    // A linked database is not the sample's: nothing of the sample is written into it.
    ok = day && day->apply(*stg, today, processed.contains(QLatin1String("TAX")),
                           processed.contains(QLatin1String("ST")), &err);
    if (ok) sampleSettings_ = day->settings();
  }
  watchStaging.reset();
  if (!ok) {
    if (stg->inTransaction()) stg->rollback();
    detachAll();
    if (error) *error = err;
    return false;
  }
  detachAll();
  stg.reset();

  // ---- swap: every rebuilt table of the live data replaced in one transaction ----
  QStringList live;
  if (sqlite) {
    for (const QString& d : processed) {
      if (!db_.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Database::quote(stagingSchemaName(d))),
                    {QDir(stagingDir).filePath(d.toUpper())})) {
        err = db_.lastError();
        ok = false;
        break;
      }
      live << stagingSchemaName(d);
    }
  }
  auto detachLive = [&] {
    const db::CleanUp cleaning(db_);
    for (const QString& a : live) db_.exec(QStringLiteral("DETACH DATABASE %1").arg(Database::quote(a)));
  };
  // The swap is one transaction: a stop rolls it back.
  std::optional<db::ProgressScope> watchLive(std::in_place, db_, progress);
  if (ok && progress) ok = progress->keepAlive();
  if (ok && !db_.begin()) {
    err = db_.lastError();
    ok = false;
  }
  for (const MaintainedDatabase& d : lists) {
    if (!ok || d.linked) continue;
    QList<db::TableDef> defs;
    for (const QString& x : d.tables)
      if (const db::TableDef* t = db::Registry::instance().table(x.toLower(), d.name)) defs << *t;
    defs << structureTableDef(d.name);
    QList<const db::TableDef*> made;
    for (const db::TableDef& t : std::as_const(defs)) made << &t;
    for (const db::TableDef& t : defs) {
      const QString name = t.name.toLower();
      if (sqlite) {
        QStringList cols{QStringLiteral("\"_rowid\"")};
        for (const db::FieldDef& f : t.fields) cols << Database::quote(f.name.toLower());
        const QString c = cols.join(QStringLiteral(", "));
        // Bare, filled, then indexed below with its side tables in one pass.
        ok = db_.createTable(t, Database::Indexing::None) &&
             db_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%4 ORDER BY \"_rowid\"")
                          .arg(db_.qualified(t), c, Database::quote(stagingSchemaName(d.name)), Database::quote(name)));
      } else {
        ok = db_.dropTable(d.name, name) &&
             db_.exec(QStringLiteral("ALTER TABLE %1.%2 SET SCHEMA %3")
                          .arg(Database::quote(st.schemaPrefix.toLower() + d.name.toLower()), Database::quote(name),
                               Database::quote(db_.schemaOf(d.name))));
      }
      if (!ok) {
        err = QStringLiteral("%1: %2").arg(t.name.toUpper(), db_.lastError());
        break;
      }
    }
    if (ok && sqlite && !db_.rebuildIndexes(made)) {
      err = QStringLiteral("%1: %2").arg(d.name, db_.lastError());
      ok = false;
    }
    // A table moved in keeps the staging's triggers: its side tables are made again in place.
    if (ok && !sqlite) db_.createSideTables(made);
  }
  if (ok && !db_.commit()) {
    err = db_.lastError();
    ok = false;
  }
  if (!ok && db_.inTransaction()) db_.rollback();
  watchLive.reset();
  detachLive();
  if (!ok && error) *error = err;
  return ok;
}

}  // namespace sp::admin
