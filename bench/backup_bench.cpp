// 資料備份處理 and 資料還原處理 at --rows=N bills (100,000 unless told; each with three lines and
// a cash receipt), against copying the same files in the same run: on SQLite the databases'
// files, on PostgreSQL the files the server keeps the store's schemas in (after a checkpoint, which
// writes the rows into them); each copy written to the disk (fsync), as a backup must be. The backup (SQLite backup API
// and its check of the copy, or pg_dump) and the copy in turns over a few rounds, then the restore (the copy checked in
// full and put in place, or pg_restore). Counters: backup_s, copy_s, restore_s (medians) and
// ratio (backup / copy; bound 2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <vector>

#include "admin/databackup.h"
#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "bench/numberedrows.h"
#include "platform/db/database.h"
#include "schema/builder.h"

using namespace sp;

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Store : bench::BenchProgram {
  Store()
      : BenchProgram([](db::Database& d, QString* err) {
          for (const schema::DatabaseBuild& b : schema::databaseBuilds())
            if (!b.build(d, {}, err)) return false;
          return true;
        }) {
    const qint64 n = bench::rows(100000);
    auto q = [&](const char* t) { return db->qualified(QStringLiteral("ST"), QLatin1String(t)); };
    using bench::numberedCode;
    const QString bill = numberedCode(*db, "S", "i", 9), ofLine = numberedCode(*db, "S", "i / 3", 9);
    const QString customer = numberedCode(*db, "C", "i % 5000");
    const QStringList fills = {
        bench::insertNumbered(*db, q("outp"),
                              "\"tradeno\", \"tradedate\", \"ctmno\", \"amount\", \"tax\", \"tamount\", \"cashpay\", "
                              "\"remark\", \"recpno\"",
                              bill + ", '2024-05-20', " + customer +
                                  ", 3000000, 150000, 3150000, 3150000, '前檯收銀找零:0', 'KM' || (10000000 + i)",
                              n),
        bench::insertNumbered(*db, q("opitem"),
                              "\"tradeno\", \"tradedate\", \"ctmno\", \"goodno\", \"tradeqty\", \"saleprice\", "
                              "\"pkno\", \"line_no\"",
                              ofLine + ", '2024-05-20', " + numberedCode(*db, "C", "i / 3 % 5000") + ", " +
                                  numberedCode(*db, "G", "i * 7 % 2000", 6) +
                                  ", 1000, 1000000, i % 3 + 1, (i % 3 + 1) * 10",
                              3 * n),
        bench::insertNumbered(
            *db, q("cashin"), "\"cashino\", \"ctmno\", \"datadate\", \"cashpay\", \"totpay\", \"remark\"",
            numberedCode(*db, "R", "i", 9) + ", " + customer + ", '2024-05-20', 3150000, 3150000, '前台收銀轉帳'", n),
    };
    const QList<const db::TableDef*> tables = {db->tableDef("outp", "ST"), db->tableDef("opitem", "ST"),
                                               db->tableDef("cashin", "ST")};
    bool ok = db->begin();
    for (const db::TableDef* t : tables) ok = ok && db->dropIndexes(*t);
    for (const QString& sql : fills) ok = ok && db->exec(sql);
    ok = ok && db->rebuildIndexes(tables) && db->commit();
    if (!ok) qFatal("cannot fill: %s", qPrintable(db->lastError()));
    if (!db->isSqlite()) db->exec(QStringLiteral("ANALYZE")), db->exec(QStringLiteral("CHECKPOINT"));
  }

  // The files the data are in: SQLite's database files; the server's files of the store's schemas.
  QStringList dataFiles() {
    QStringList out;
    if (db->isSqlite()) {
      for (const QString& d : db->localDatabases()) {
        const QString f = QDir(db->settings().dataDir).filePath(d.toUpper());
        if (QFileInfo::exists(f)) out << f;
      }
      return out;
    }
    const QString home = db->scalar(QStringLiteral("SHOW data_directory")).toString();
    QStringList schemas;
    QVariantList binds;
    for (const QString& d : db->localDatabases()) {
      schemas << QStringLiteral("?");
      binds << db->schemaOf(d);
    }
    QList<QVariantList> rows;
    if (home.isEmpty() ||
        !db->select(QStringLiteral("SELECT pg_relation_filepath(c.oid) FROM pg_class c JOIN pg_namespace s ON s.oid = "
                                   "c.relnamespace WHERE s.nspname IN (%1) AND c.relkind IN ('r', 'i', 't', 'S') "
                                   "UNION ALL SELECT pg_relation_filepath(c.reltoastrelid) FROM pg_class c JOIN "
                                   "pg_namespace s ON s.oid = c.relnamespace WHERE s.nspname IN (%1) AND "
                                   "c.reltoastrelid <> 0")
                        .arg(schemas.join(QStringLiteral(", "))),
                    binds + binds, &rows))
      qFatal("the server's files: %s", qPrintable(db->lastError()));
    for (const QVariantList& r : rows) {
      const QFileInfo main(QDir(home).filePath(r.value(0).toString()));
      // The relation's segments and forks: 16384, 16384.1, 16384_fsm, 16384_vm.
      for (const QFileInfo& f : main.dir().entryInfoList({main.fileName() + QStringLiteral("*")}, QDir::Files))
        if (f.fileName() == main.fileName() || f.fileName().startsWith(main.fileName() + QLatin1Char('.')) ||
            f.fileName().startsWith(main.fileName() + QLatin1Char('_')))
          out << f.absoluteFilePath();
    }
    return out;
  }
};

Store& store() {
  static Store s;
  return s;
}

// Copies the files into `to` (emptied first), each synced to the disk.
bool copyFiles(const QStringList& files, const QString& to) {
  QDir(to).removeRecursively();
  if (!QDir().mkpath(to)) return false;
  int serial = 0;
  for (const QString& f : files) {
    const QString target = QDir(to).filePath(QString::number(++serial) + QLatin1Char('_') + QFileInfo(f).fileName());
    if (!QFile::copy(f, target)) return false;
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) return false;
    ::close(fd);
  }
  return true;
}

void BackupAgainstCopy(benchmark::State& state) {
  Store& s = store();
  const QStringList files = s.dataFiles();
  qint64 bytes = 0;  // before the restore, which on PostgreSQL makes the tables' files anew
  for (const QString& f : files) bytes += QFileInfo(f).size();
  const QString work = QDir(s.temp.path()).filePath(QStringLiteral("backup-bench"));
  const QString bak = QDir(work).filePath(QStringLiteral("bak")), copy = QDir(work).filePath(QStringLiteral("copy"));
  QDir().mkpath(bak);
  admin::DataBackup backup(*s.db, s.dir.path());
  std::vector<double> backups, copies, restores;
  bool backupFirst = true;
  for (auto _ : state) {
    for (bool b : {backupFirst, !backupFirst}) {
      const Clock::time_point t = Clock::now();
      QString err;
      // The server's files hold the rows once its buffers are written out: a copy of them starts there.
      const bool copied =
          b || ((s.db->isSqlite() || s.db->exec(QStringLiteral("CHECKPOINT"))) && copyFiles(files, copy));
      if (b ? !backup.backup(bak, true, &err) : !copied) {
        state.SkipWithError(qPrintable(b ? err : QStringLiteral("cannot copy the files")));
        return;
      }
      (b ? backups : copies).push_back(secondsSince(t));
    }
    backupFirst = !backupFirst;
    state.SetIterationTime(backups.back());
  }
  QDir(copy).removeRecursively();
  // The restore of the last copy, twice.
  for (int k = 0; k < 2; ++k) {
    const Clock::time_point t = Clock::now();
    QString err;
    if (!backup.restore(bak, &err)) {
      state.SkipWithError(qPrintable(err));
      return;
    }
    restores.push_back(secondsSince(t));
  }
  QDir(work).removeRecursively();
  state.counters["backup_s"] = median(backups);
  state.counters["copy_s"] = median(copies);
  state.counters["restore_s"] = median(restores);
  state.counters["ratio"] = median(copies) > 0 ? median(backups) / median(copies) : 0;
  state.counters["files"] = files.size();
  state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BackupAgainstCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerAll();
  return bench::runBenchmarks(&argc, argv);
}
