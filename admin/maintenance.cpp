/*
 * Carries out the word typed in the folder box on the databases that are not linked. execute()
 * answers the quit, refused and repair words at once; for a run it goes through the ZAP question,
 * the offline claim and the dated backup, then calls reindex() or repairRun() and gives the claim
 * back. repair_ lasts between calls, so a repair word only changes what the next run does. Both
 * runs count their tables through report(), which also tells them of a stop.
 */
#include "admin/maintenance.h"

#include <QDir>
#include <QRegularExpression>

#include "forms/framework/screens/hook.h"
#include "platform/db/database.h"
#include "platform/db/progress.h"
#include "platform/db/schema.h"

namespace sp::admin {

namespace {

// The one assignment an "@" word may make, written as in a hook file.
bool isRepairAssignment(const QString& rest) {
  // The pattern's \s would match a line break too, so a text of several lines is turned away
  // first.
  if (rest.contains(QLatin1Char('\n')) || rest.contains(QLatin1Char('\r'))) return false;
  static const QRegularExpression re(QStringLiteral(R"(^\s*thisformset\s*\.\s*pfixdbf\s*=\s*(.+?)\s*$)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(rest);
  if (!m.hasMatch()) return false;
  const auto v = forms::parseHookValue(m.captured(1));
  // Only logical true counts: "@thisformset.pfixdbf = .F." ends as Refused and does not switch
  // repair mode off.
  return v && v->kind == forms::HookValue::Kind::Logical && v->logical;
}

const QString kHelpTable = QStringLiteral("HELPZQ");

}  // namespace

MaintenanceWord readMaintenanceWord(const QString& folderBoxText) {
  MaintenanceWord w;
  w.text = folderBoxText.trimmed();
  if (w.text.startsWith(QLatin1Char('@'))) {
    w.rest = w.text.mid(1);
    // The rest is not trimmed here: "@ FIX" leaves " FIX" and is refused, while the assignment's
    // pattern allows blanks around its parts.
    const QString up = w.rest.toUpper();
    if (up == QLatin1String("QUIT")) w.kind = MaintenanceWord::Kind::Quit;
    else if (up == QLatin1String("FIX") || isRepairAssignment(w.rest)) w.kind = MaintenanceWord::Kind::Repair;
    else w.kind = MaintenanceWord::Kind::Refused;
    return w;
  }
  // A "#" word would run its command on one table: no command runs here.
  if (w.text.startsWith(QLatin1Char('#')) && w.text.contains(QLatin1Char('@'))) {
    w.kind = MaintenanceWord::Kind::Refused;
    return w;
  }
  if (w.text == QLatin1String("ZAP")) w.kind = MaintenanceWord::Kind::Zap;
  return w;
}

QString offlineRefusal(const QString& database) {
  return QStringLiteral("W資料庫:") + database + QStringLiteral("使用中,請離線後,確認無使用者正在使用");
}

// `lists` is declared before db_ and so initialised before it; it has to read the parameter, not
// the member.
Maintenance::Maintenance(db::Database& db, QString programDir)
    : lists(maintenanceLists(db)), db_(db), programDir_(std::move(programDir)) {}

QList<MaintainedDatabase> Maintenance::processed() const {
  QList<MaintainedDatabase> out;
  for (const MaintainedDatabase& d : lists)
    if (!d.linked) out << d;
  return out;
}

MaintenanceResult Maintenance::execute(const QString& folderBoxText) {
  const MaintenanceWord w = readMaintenanceWord(folderBoxText);
  switch (w.kind) {
    case MaintenanceWord::Kind::Quit: return {QStringLiteral("S結束資料維護"), false};
    case MaintenanceWord::Kind::Repair:
      repair_ = true;
      return {QStringLiteral("S完成") + w.rest + QStringLiteral("指令,請繼續<@QUIT結束>"), false};
    case MaintenanceWord::Kind::Refused: return {QStringLiteral("W不支援的維護指令:") + w.text, false};
    case MaintenanceWord::Kind::Reindex:
    case MaintenanceWord::Kind::Zap: break;
  }

  // Every database linked: nothing to open, the run ends at once.
  if (processed().isEmpty()) {
    begin(QStringLiteral("索引重建中,請稍後!"), 0);
    report(0);
    return {QString::fromUtf8(kIndexDone), true};
  }
  // Repair mode outranks ZAP: with repair_ on, the word "ZAP" asks nothing, empties nothing and
  // leads to repairRun().
  const bool zap = w.kind == MaintenanceWord::Kind::Zap && !repair_;
  // With no `ask` set the answer counts as No. The empty result shows no message and leaves the
  // screen open.
  if (zap && !(ask && ask(QString::fromUtf8(kZapQuestion)))) return {};

  QString message;
  // The claim comes before the backup, so that the data copied are the data emptied, with no other
  // user's work in between.
  if (!claimOffline(&message)) return {message, true};
  if (zap) {
    const QString bak = QDir(programDir_).filePath(QStringLiteral("bak"));
    QString made, error;
    // The chain ends at the first failure, and an unset datedBackup counts as one: without a copy
    // nothing is emptied. If no error text came back, the message names the backup folder instead.
    const bool saved = QDir().mkpath(bak) && datedBackup && datedBackup(bak, &made, &error);
    if (!saved) {
      releaseOffline();
      if (error.isEmpty()) error = QDir::toNativeSeparators(bak);
      return {QStringLiteral("W資料備份失敗,未清除資料:") + error, true};
    }
  }
  // The bool results are not needed here: `message` tells how the run ended, and a stop is asked
  // for separately below.
  if (repair_) repairRun(&message);
  else reindex(zap, &message);
  releaseOffline();
  if (stopped()) return {QString(), false, true};
  return {message, true};
}

bool Maintenance::claimOffline(QString* message) {
  // If the connection already holds the data alone, claimed_ stays false and releaseOffline()
  // leaves that earlier claim in place.
  if (db_.holdsAlone()) return true;
  QString why;
  if (db_.claimAlone(&why)) {
    claimed_ = true;
    return true;
  }
  const QList<MaintainedDatabase> work = processed();
  if (message) *message = offlineRefusal(work.isEmpty() ? QStringLiteral("ST") : work.first().name);
  return false;
}

void Maintenance::releaseOffline() {
  if (claimed_) db_.releaseAlone();
  claimed_ = false;
}

bool Maintenance::reindex(bool zap, QString* message) {
  const QList<MaintainedDatabase> work = processed();
  const int total = tablesToProcess(lists);
  int done = 0;
  begin(zap ? QStringLiteral("資料清除及索引重建中,請稍後!") : QStringLiteral("索引重建中,請稍後!"), total);
  report(0);
  // The long statements (an index over a million rows) keep the window alive and stop with it.
  const db::ProgressScope watch(db_, progress);
  // Shared exit for failures: rolls back if the transaction is open. A statement cut off by a stop
  // also arrives here as failed, so stopped() decides between an empty message and an error.
  auto fail = [&](const QString& where, const QString& why) {
    if (db_.inTransaction()) db_.rollback();
    if (message) *message = stopped() ? QString() : QStringLiteral("W資料索引失敗:") + where + QLatin1Char(' ') + why;
    return false;
  };
  // All or nothing: a run cut off keeps every table and index as it was.
  if (!db_.begin()) return fail(QString(), db_.lastError());
  struct Table {
    QString where;
    const db::TableDef* def;
    bool spared;
  };
  QList<Table> tables;
  QList<const db::TableDef*> defs;
  // Every table is looked up before anything is changed, so an unknown definition or a missing
  // table ends the run before the first drop or delete.
  for (const MaintainedDatabase& d : work) {
    for (const QString& x : d.tables) {
      const QString where = d.name + QLatin1Char('.') + x;
      const db::TableDef* def = db::Registry::instance().table(x.toLower(), d.name);
      if (!def) return fail(where, QStringLiteral("無此資料表定義"));
      if (!db_.tableExists(d.name, def->name)) return fail(where, QStringLiteral("資料表不存在,請執行結構更新"));
      tables.append({where, def, x == kHelpTable});  // the help topics are spared by ZAP
      defs << def;
    }
  }
  // The side tables go first and come back once at the end, each filled in one statement: none
  // is kept row by row while ZAP empties its tables, nor filled twice from its two tables.
  db_.dropSideTables(defs);
  // Emptying comes before the rebuild, so after a ZAP the indexes are made over an empty table. A
  // table counts as done only when both steps are through.
  for (const Table& t : tables) {
    if (zap && !t.spared && !db_.exec(QStringLiteral("DELETE FROM %1").arg(db_.qualified(*t.def))))
      return fail(t.where, db_.lastError());
    if (!db_.rebuildIndexes(*t.def, db::Database::Indexing::WithoutSides)) return fail(t.where, db_.lastError());
    if (!report(++done)) return fail(t.where, QString());
  }
  db_.createSideTables(defs);
  if (!db_.commit()) return fail(QString(), db_.lastError());
  report(total);
  if (message) *message = QString::fromUtf8(kIndexDone);
  return true;
}

bool Maintenance::checkIntegrity(const QString& database, QString* detail) {
  QList<QVariantList> rows;
  if (!db_.select(QStringLiteral("PRAGMA %1.integrity_check").arg(db::Database::quote(db_.schemaOf(database))), {},
                  &rows)) {
    if (detail) *detail = db_.lastError();
    return false;
  }
  // SQLite answers with the single row "ok" for a sound file and with its findings otherwise;
  // `detail` takes the first. A test that cannot run returns false as well.
  const bool ok = rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok");
  if (!ok && detail && !rows.isEmpty()) *detail = rows.first().value(0).toString();
  return ok;
}

bool Maintenance::repairRun(QString* message, QStringList* damagedOut) {
  const QList<MaintainedDatabase> work = processed();
  const int total = tablesToProcess(lists);
  int done = 0;
  begin(QStringLiteral("資料庫修復中,請稍後!"), total);
  report(0);
  // No transaction is opened here, since VACUUM cannot run inside one on either database. Tables
  // finished before a stop therefore stay finished.
  const db::ProgressScope watch(db_, progress);
  QStringList damaged, notes;
  for (const MaintainedDatabase& d : work) {
    if (stopped()) break;
    QString detail;
    // SQLite tests the file first; PostgreSQL reports a damaged index when it rebuilds it.
    bool bad = db_.isSqlite() && !checkIntegrity(d.name, &detail);
    // `bad` decides whether the database is reported, `failed` whether it can be called repaired.
    // SQLite sets `bad` by its file test, PostgreSQL by a REINDEX that fails.
    bool failed = false;
    for (const QString& x : d.tables) {
      const db::TableDef* def = db::Registry::instance().table(x.toLower(), d.name);
      // Unlike in reindex(), a table without a definition or not in the database is passed over,
      // yet still counted, so that the count reaches the total.
      if (def && db_.tableExists(d.name, def->name)) {
        const QString name = db_.qualified(*def);
        if (!db_.exec((db_.isSqlite() ? QStringLiteral("REINDEX %1") : QStringLiteral("REINDEX TABLE %1")).arg(name))) {
          failed = true;
          if (!db_.isSqlite()) bad = true;
        }
        if (!db_.isSqlite() && !db_.exec(QStringLiteral("VACUUM %1").arg(name))) failed = true;
      }
      if (!report(++done)) break;
    }
    // The break above leaves only the inner loop; this one ends the run before the next VACUUM.
    if (stopped()) break;
    // SQLite vacuums a whole database at once, so this waits for all its tables; PostgreSQL has
    // done it table by table above.
    if (db_.isSqlite() && !db_.exec(QStringLiteral("VACUUM %1").arg(db::Database::quote(db_.schemaOf(d.name)))))
      failed = true;
    if (!bad) continue;
    // Passed afterwards only when the test now finds nothing and every step ran.
    const bool still = failed || (db_.isSqlite() && !checkIntegrity(d.name, nullptr));
    damaged << d.name;
    notes << d.name + (still ? QStringLiteral("(無法修復,請由備份還原)") : QStringLiteral("(已修復)"));
  }
  if (stopped()) {
    if (message) message->clear();
    return false;
  }
  report(total);
  if (damagedOut) *damagedOut = damaged;
  if (damaged.isEmpty()) {
    if (message) *message = QString::fromUtf8(kIndexDone);
    return true;
  }
  if (message) *message = QStringLiteral("W資料庫損壞:") + notes.join(QStringLiteral("、"));
  // False even when every damaged database passed afterwards: the result tells whether damage was
  // found, the notes how it ended.
  return false;
}

}  // namespace sp::admin
