/*
 * Appends one row per logged action to the log table and moves a grown log out to a CSV file. Both
 * insertlog forms check the setting, build the column values and send them over the SQL channel or
 * store them through the db layer. The definition from zqlogTableDef ties the parts together: its
 * field order is also the order of the values, the INSERT columns and the CSV cells. archivezqlog
 * takes an exclusive name, then the file lock, writes the file and empties the table last, so a
 * failed copy leaves the rows in place.
 */
#include "frame/data/changelog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include "frame/data/sqlchannel.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

setting::ChangeLog changelogon() { return setting::changeLog(); }

// Registered once per name; the table itself is made on demand.
const db::TableDef* registered(const db::TableDef& def) {
  // The pointer handed back belongs to the registry, not to the argument: insertlog passes a
  // definition that lives only as long as its own call.
  db::Registry& reg = db::Registry::instance();
  if (const db::TableDef* t = reg.table(def.name, QStringLiteral("ST"))) return t;
  reg.addTable(def);
  return reg.table(def.name, QStringLiteral("ST"));
}

// Creates the table when missing, under the file lock so that two workstations starting
// together never make it twice (a second create would replace the first one's rows).
bool ensureTable(db::Database& db, const db::TableDef& def) {
  const db::TableDef* t = registered(def);
  if (!t) return false;
  // The usual case ends here without taking the lock, which matters because insertlog comes
  // through for each local row.
  if (db.tableExists(t->database, t->name)) return true;
  // Must be read before beginFileLock. When the caller already has a transaction open, the new
  // table becomes part of it and the commit is left to the caller.
  const bool opened = !db.inTransaction();
  if (!beginFileLock(db, {QStringLiteral("_locks")})) return false;
  // Looks again under the lock, since another workstation may have made the table between the
  // first look and the lock.
  bool ok = db.tableExists(t->database, t->name) || db.createTable(*t);
  if (opened) {
    if (ok) ok = db.commit();
    // Covers both a failed create and a failed commit, but only for a transaction that was opened
    // here.
    if (!ok) db.rollback();
  }
  return ok;
}

// Encloses the text in quotes and doubles the quotes inside it, so 5" pipe becomes "5"" pipe".
// Commas and line breaks then stay within their cell.
QString csvText(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// A question needs a message sink or a widget application. Without either, archivezqlog postpones
// instead of waiting for an answer.
bool canAsk() { return hasMessageSink() || qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace

// The suffix goes into a table name, which cannot be bound as a value, so the pattern limits its
// characters. " AB " gives syszqlog_ab, "a-b" gives nullopt, and a blank suffix gives the plain
// table.
std::optional<db::TableDef> zqlogTableDef(const QString& suffix) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]*$"));
  const QString s = suffix.trimmed();
  if (!plain.match(s).hasMatch()) return std::nullopt;
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = s.isEmpty() ? QString::fromLatin1(kZqlogTable)
                       : QString::fromLatin1(kZqlogTable) + QLatin1Char('_') + s.toLower();
  using namespace db;
  // zqlogValues fills these ten fields by position. A field added or moved here needs the same
  // change there, or values land in the wrong columns.
  t.add(D("datadate")).add(C("sysname", 20)).add(C("tradeno", 20)).add(C("starttime", 15)).add(C("cmdname", 15));
  t.add(C("hostid", 20)).add(C("osuser", 20)).add(C("dbuser", 20)).add(C("okmark", 15)).add(C("transnote", 20));
  return t;
}

// Dereferencing without a test holds because the empty suffix matches the pattern in
// zqlogTableDef.
bool crtzqlog(db::Database& db) { return ensureTable(db, *zqlogTableDef()); }

bool crtzqlog() { return database() && crtzqlog(*database()); }

QString zqlogCommand(const QString& cmdname) {
  static const QHash<QString, QString> words{
      {QStringLiteral("NEWBTN"), QStringLiteral("新增")},  {QStringLiteral("SEABTN"), QStringLiteral("查詢")},
      {QStringLiteral("EDITBTN"), QStringLiteral("修改")}, {QStringLiteral("DELBTN"), QStringLiteral("刪除")},
      {QStringLiteral("SAVEBTN"), QStringLiteral("存檔")}, {QStringLiteral("ABORTBTN"), QStringLiteral("放棄")},
      {QStringLiteral("PRNBTN"), QStringLiteral("列印")},  {QStringLiteral("SHOWBTN"), QStringLiteral("調整")},
  };
  // The lookup ignores case and outer blanks, so " savebtn " is found, while an unknown name comes
  // back exactly as passed, blanks included.
  return words.value(cmdname.trimmed().toUpper(), cmdname);
}

// USER is read only when USERNAME is empty. With both empty the result ends in "#", and the log
// row gets a blank osuser.
QString workstationIdentity() {
  QString user = qEnvironmentVariable("USERNAME");
  if (user.isEmpty()) user = qEnvironmentVariable("USER");
  return QSysInfo::machineHostName() + QLatin1Char('#') + user;
}

namespace {

bool isServerKind(const QString& kind) {
  return kind.trimmed().compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}

QVariantList zqlogValues(const QString& sysname, const QString& tradeno, const QString& cmdname, const QString& mark,
                         const QString& note) {
  // Split again below at the first "#": section 0 is the computer, and everything after that mark
  // is the user, even if the user name holds another "#".
  const QString id = workstationIdentity();
  // The date is the program's working date while the time comes from the clock, so the two need
  // not belong to the same day.
  return {globals().xtoday,
          sysname,
          tradeno,
          QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
          zqlogCommand(cmdname),
          id.section(QLatin1Char('#'), 0, 0).trimmed(),
          id.section(QLatin1Char('#'), 1).trimmed(),
          globals().xnowuser,
          mark,
          note};
}

// The row into the server's log table over the SQL channel, every value bound; the date
// as eight digits year, month, day.
bool insertServerLog(const db::TableDef& def, const QVariantList& values) {
  // Columns, marks and binds grow together in one loop, which keeps each "?" matched to its value.
  QStringList cols, marks;
  QVariantList binds;
  for (int i = 0; i < def.fields.size(); ++i) {
    const db::FieldDef& f = def.fields[i];
    cols << quoteSqlName(f.name);
    marks << QStringLiteral("?");
    if (f.type == db::FieldType::Date) binds << values.value(i).toDate().toString(QStringLiteral("yyyyMMdd"));
    else binds << text::big5Left(values.value(i).toString(), f.width);
  }
  // Only quoted names and question marks enter the statement text; the logged texts travel as
  // binds.
  const QString sql =
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(quoteSqlName(def.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  if (sqlrun(sql, binds)) return true;
  msgbox(QStringLiteral("WLOG通道無法建立!"));
  return false;
}

}  // namespace

bool insertlog(db::Database& db, const QString& sysname, const QString& tradeno, const QString& cmdname,
               const QString& mark, const QString& note, const QString& table, const QString& kind) {
  // A switched-off log also answers false, so a caller cannot tell it from a failed write by the
  // result alone.
  if (changelogon() == setting::ChangeLog::Off) return false;
  const std::optional<db::TableDef> def = zqlogTableDef(table);
  if (!def) return false;
  const QVariantList values = zqlogValues(sysname, tradeno, cmdname, mark, note);
  // Decided before ensureTable, so logging to the server creates no local table.
  if (isServerKind(kind)) return insertServerLog(*def, values);
  // Comes before begin() below, because ensureTable commits or rolls back a transaction that it
  // opened itself.
  if (!ensureTable(db, *def)) return false;
  QStringList cols, marks;
  QVariantList binds;
  for (int i = 0; i < def->fields.size(); ++i) {
    const db::FieldDef& f = def->fields[i];
    cols << db::Database::quote(f.name);
    marks << QStringLiteral("?");
    binds << db::toStorage(f, db::normalize(f, values.value(i)));
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(db.qualified(*def), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  // No commit or rollback here: the log row stands or falls with the caller's work.
  if (db.inTransaction()) return db.exec(sql, binds);  // part of the caller's transaction
  if (!db.begin()) return false;                       // a writer elsewhere: waits through the lock-wait handler
  if (db.exec(sql, binds) && db.commit()) return true;
  qWarning("insertlog: %s", qUtf8Printable(db.lastError()));
  db.rollback();
  return false;
}

bool insertlog(const QString& sysname, const QString& tradeno, const QString& cmdname, const QString& mark,
               const QString& note, const QString& table, const QString& kind) {
  // The server kind is handled before the connection is looked at, so it also works when
  // database() is null.
  if (isServerKind(kind)) {
    if (changelogon() == setting::ChangeLog::Off) return false;
    const std::optional<db::TableDef> def = zqlogTableDef(table);
    return def && insertServerLog(*def, zqlogValues(sysname, tradeno, cmdname, mark, note));
  }
  return database() && insertlog(*database(), sysname, tradeno, cmdname, mark, note, table, kind);
}

// Minutes are left out of the name: 14:05 and 14:50 of one day both give a file ending in
// "_14.csv".
QString zqlogArchivePath(const QDate& day, const QTime& time) {
  return QDir(programFolder())
      .filePath(QStringLiteral("upd/zqlog") + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') +
                time.toString(QStringLiteral("HH")) + QStringLiteral(".csv"));
}

ZqlogArchiveResult archivezqlog(db::Database& db, const QTime& now) {
  ZqlogArchiveResult r;
  // Any setting other than Recorded leaves the status at its default, Off. A blank setting
  // therefore still logs rows but does not archive them.
  if (changelogon() != setting::ChangeLog::Recorded) return r;
  const db::TableDef def = *zqlogTableDef();
  if (db.inTransaction()) {  // the copy and the emptying need a transaction of their own
    r.status = ZqlogArchive::Failed;
    r.error = QStringLiteral("a transaction is open");
    return r;
  }
  if (!crtzqlog(db)) {
    r.status = ZqlogArchive::Failed;
    r.error = db.lastError();
    return r;
  }
  const QString table = db.qualified(def);
  r.rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
  r.status = ZqlogArchive::NotDue;
  // The limit itself is allowed: 10000 rows stay, 10001 are archived.
  if (r.rows <= kZqlogArchiveRows) return r;
  const ScopedStatus note(QStringLiteral("封存異動記錄檔中,請稍後........."));

  // One archiver at a time, seen by every workstation.
  while (!db.acquireExclusive(def.name)) {
    // Answering no tries the name again, and any other answer postpones. canAsk comes first, so a
    // program without a user interface leaves the loop at once.
    if (!canAsk() || msgbox(QStringLiteral("Y異動記錄檔使用中無法封存,下次封存(是)或要等待(否)")) != kMsgNo) {
      r.status = ZqlogArchive::Postponed;
      return r;
    }
  }
  // Gives the exclusive name back on every return below, after the commit or rollback has been
  // done.
  struct Release {
    db::Database& db;
    QString name;
    ~Release() { db.releaseExclusive(name); }
  } release{db, def.name};

  // Each later failure goes through here, so an open transaction is undone before the result is
  // returned. rows and file keep what was set so far, so the status must be checked before file is
  // used.
  auto fail = [&](const QString& e) {
    if (db.inTransaction()) db.rollback();
    r.status = ZqlogArchive::Failed;
    r.error = e;
    return r;
  };
  // The log is held against every writer from the copy to the emptying.
  if (!beginFileLock(db, {def.name})) {
    r.status = ZqlogArchive::Postponed;
    r.error = db.lastError();
    return r;
  }
  QStringList cols;
  for (const db::FieldDef& f : def.fields) cols << db::Database::quote(f.name);
  QList<QVariantList> rows;
  // Row id order keeps the rows in the file in the sequence in which they are numbered in the
  // table.
  if (!db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"_rowid\"").arg(cols.join(QStringLiteral(", ")), table),
                 {}, &rows))
    return fail(db.lastError());

  QString out;
  QStringList head;
  for (const db::FieldDef& f : def.fields) head << f.name;
  out += head.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  for (const QVariantList& raw : rows) {
    QStringList cells;
    for (int i = 0; i < def.fields.size(); ++i) {
      const db::FieldDef& f = def.fields[i];
      const QVariant v = db::fromStorage(f, raw.value(i));
      // Dates are written without quotes, and an invalid date becomes an empty cell, so the later
      // cells keep their columns.
      if (f.type == db::FieldType::Date)
        cells << (v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString());
      else cells << csvText(v.toString());
    }
    out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  const QDate day = globals().xtoday.isValid() ? globals().xtoday : QDate::currentDate();
  r.file = zqlogArchivePath(day, now);
  if (!QDir().mkpath(QFileInfo(r.file).absolutePath()))
    return fail(QStringLiteral("cannot create %1").arg(QFileInfo(r.file).absolutePath()));
  QSaveFile file(r.file);  // an earlier archive of the same hour is replaced whole, never half
  // A byte-order mark lets spreadsheets read the Chinese text as UTF-8.
  if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF") < 0 || file.write(out.toUtf8()) < 0 ||
      !file.commit())
    return fail(QStringLiteral("cannot write %1: %2").arg(r.file, file.errorString()));
  // Runs only after file.commit() has succeeded. If the delete or the commit below fails, the rows
  // remain in the table and the finished file remains on disk as well.
  if (!db.exec(QStringLiteral("DELETE FROM %1").arg(table))) return fail(db.lastError());
  if (!db.commit()) return fail(db.lastError());
  r.status = ZqlogArchive::Archived;
  return r;
}

ZqlogArchiveResult archivezqlog() {
  if (!database()) {
    ZqlogArchiveResult r;
    r.status = ZqlogArchive::Failed;
    r.error = QStringLiteral("no database connection");
    return r;
  }
  return archivezqlog(*database());
}

}  // namespace sp::frame
