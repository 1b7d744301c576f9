#include "frame/startup/startup.h"

#include <errno.h>
#include <signal.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include "frame/data/changelog.h"
#include "frame/data/sqlchannel.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/menus/framedialogs.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/mainwindow.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/about.h"
#include "frame/startup/login.h"
#include "frame/startup/zqtool.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"
#include "schema/builder.h"
#include "schema/st_builder.h"

namespace sp::frame {

// ---- program folder and connection -----------------------------------------------

QString resolveProgramFolder(const QString& homeArgument) {
  QString folder = homeArgument;
  if (folder.isEmpty()) folder = qEnvironmentVariable("STOREPOS_HOME");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

// ---- search path -------------------------------------------------------------------

PathRoots PathRoots::fromEnvironment() {
  PathRoots r;
  const QString root = qEnvironmentVariable("STOREPOS_ROOT");
  if (!root.isEmpty()) r.programDrive = root;
  for (char l = 'A'; l <= 'Z'; ++l) {
    const QString v = qEnvironmentVariable(qPrintable(QStringLiteral("STOREPOS_ROOT_") + QLatin1Char(l)));
    if (!v.isEmpty()) r.drives.insert(QLatin1Char(l), v);
  }
  return r;
}

QString PathRoots::drive(QChar letter) const { return drives.value(letter.toUpper(), programDrive); }

QString mapLegacyPath(const QString& path, const PathRoots& roots, const QString& base) {
  QString p = path.trimmed();
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.isEmpty()) return {};
  auto under = [](const QString& root, const QString& rest) { return QDir::cleanPath(root + QLatin1Char('/') + rest); };
  if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter() && p[0].unicode() < 128)
    return under(roots.drive(p[0]), p.mid(2));
  if (p.startsWith(QLatin1Char('/'))) return under(roots.programDrive, p.mid(1));
  return QDir::cleanPath(QDir(base).absoluteFilePath(p));
}

QStringList linkedDataFolders(const Globals& g) {
  using setting::Link;
  return {setting::linkedFolder(Link::Inventory, g), setting::linkedFolder(Link::Invoice, g),
          setting::linkedFolder(Link::Accounting, g)};
}

namespace {
struct LinkRule {
  setting::Link link;
  const char* caption;  // the setting's caption in the parameter editor
  QStringList databases;
};
QList<LinkRule> linkRules() {
  using setting::Link;
  return {{Link::Inventory, "進銷存後抬連結", {QStringLiteral("ST"), QStringLiteral("CK")}},
          {Link::Invoice, "發票系統連結", {QStringLiteral("TAX")}},
          {Link::Accounting, "會計系統連結", {QStringLiteral("GA")}}};
}
}  // namespace

bool applyLinks(DatabaseConfig* config, const Globals& g, const PathRoots& roots, const QString& programFolder,
                QString* error) {
  db::ConnectionSettings& s = config->settings;
  s.linked.clear();
  for (const LinkRule& r : linkRules()) {
    if (!setting::linked(r.link, g)) continue;
    if (s.backend == db::Backend::SQLite) {
      const QString folder = mapLegacyPath(setting::folder(r.link, g), roots, programFolder);
      if (folder.isEmpty()) {
        if (error) *error = QString::fromUtf8(r.caption) + QStringLiteral("未設定資料目錄,請於系統參數設定輸入");
        return false;
      }
      for (const QString& d : r.databases) s.linked.insert(d, folder);
    } else {
      for (const QString& d : r.databases) {
        const QString schema = config->linkSchemas.value(d);
        if (schema.isEmpty()) {
          if (error)
            *error = QString::fromUtf8(r.caption) + QStringLiteral(":連線設定檔 [link] 未指定 ") + d.toLower() +
                     QStringLiteral(" 的資料結構");
          return false;
        }
        s.linked.insert(d, schema);
      }
    }
  }
  return true;
}

bool linkedDatabase(const QString& database, const db::Database* db) {
  if (db && db->isLinked(database)) return true;
  for (const LinkRule& r : linkRules())
    if (r.databases.contains(database.toUpper())) return setting::linked(r.link);
  return false;
}

QStringList buildSearchPath(const Globals& g, const PathRoots& roots, const QString& programFolder) {
  QStringList out;
  for (const char* tool : {"\\zqtools\\dll", "\\zqtools\\jpg", "\\zqtools\\prg", "\\zqtools\\tools", "\\zqtools\\vcx",
                           "\\zqtools\\preview"})
    out << mapLegacyPath(QLatin1String(tool), roots, programFolder);
  // The program's own list takes ";" and "," alike.
  for (const QString& f : g.xsyspath.trimmed().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
    if (!f.trimmed().isEmpty()) out << mapLegacyPath(f, roots, programFolder);
  for (const QString& f : linkedDataFolders(g))
    if (!f.isEmpty()) out << mapLegacyPath(f, roots, programFolder);
  return out;
}

namespace {
QStringList& searchPathRef() {
  static QStringList p;
  return p;
}
}  // namespace

QStringList searchPath() { return searchPathRef(); }
void setSearchPath(const QStringList& folders) { searchPathRef() = folders; }

QString findOnSearchPath(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty()) return {};
  QStringList folders{programFolder()};
  folders << searchPathRef();
  for (const QString& f : folders) {
    const QString p = QDir(f).filePath(n);
    if (QFileInfo::exists(p)) return p;
  }
  return {};
}

// ---- data --------------------------------------------------------------------------

namespace {
bool holdsTables(db::Database& db, const QString& database) {
  for (const db::TableDef* t : db::Registry::instance().tables(database)) {
    // The change log is made by whoever logs first (the maintenance console too): it is no
    // sign that the builder has run.
    if (t->name.startsWith(QLatin1String(kZqlogTable), Qt::CaseInsensitive)) continue;
    if (db.tableExists(t->database, t->name)) return true;
  }
  return false;
}
}  // namespace

namespace {
constexpr char kDataVersionTable[] = "_dataversion";
}  // namespace

QString storedDataVersion(db::Database& db) {
  if (db.isLinked(QStringLiteral("ST")) || !db.tableExists(QStringLiteral("ST"), QLatin1String(kDataVersionTable)))
    return {};
  return db
      .scalar(QStringLiteral("SELECT version FROM %1")
                  .arg(db.qualified(QStringLiteral("ST"), QLatin1String(kDataVersionTable))))
      .toString()
      .trimmed();
}

bool storeDataVersion(db::Database& db, const QString& version) {
  // A linked ST is the other program's: its version is its own business.
  if (db.isLinked(QStringLiteral("ST"))) return true;
  const QString t = db.qualified(QStringLiteral("ST"), QLatin1String(kDataVersionTable));
  return db.withFileLock({}, [&] {
    return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version TEXT NOT NULL)").arg(t)) &&
           db.exec(QStringLiteral("DELETE FROM %1").arg(t)) &&
           db.exec(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(t), {version});
  });
}

bool databaseIsEmpty(db::Database& db) {
  schema::registerAll();
  return !holdsTables(db, QStringLiteral("ST"));
}

bool databaseHoldsTables(db::Database& db, const QString& database) {
  schema::registerAll();
  return holdsTables(db, database.toUpper());
}

QString databaseLocation(const db::Database& db, const QString& database) {
  const QString name = database.toUpper();
  if (db.isSqlite()) {
    const QString folder = db.isLinked(name) ? db.linkedLocation(name) : db.settings().dataDir;
    return QDir::toNativeSeparators(QDir(folder).absoluteFilePath(name));
  }
  return QStringLiteral("伺服器資料庫 %1 的資料結構 %2").arg(db.settings().dbName, db.schemaOf(name));
}

QStringList databasesWithoutTables(db::Database& db) {
  schema::registerAll();
  QStringList out;
  for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
    // A linked database belongs to its own program: never built here.
    if (linkedDatabase(b.database, &db)) continue;
    if (!holdsTables(db, b.database)) out << b.database;
  }
  return out;
}

bool buildDatabases(db::Database& db, const std::function<void(const QString&)>& status, QString* error) {
  // In building order; a database that holds tables already keeps them: building replaces tables.
  const QStringList missing = databasesWithoutTables(db);
  for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
    if (!missing.contains(b.database)) continue;
    // One transaction per database: a build that is cut off leaves it without tables, so the next
    // start builds it again instead of keeping half of it for good.
    QString err;
    const bool ok = db.begin() && b.build(db, status, &err) && db.commit();
    if (!ok) {
      if (err.isEmpty()) err = db.lastError();
      if (db.inTransaction()) db.rollback();
      if (error) *error = b.database + QStringLiteral(": ") + err;
      return false;
    }
  }
  return true;
}

namespace {
bool& structureUpdated() {
  static bool done = false;
  return done;
}
}  // namespace

void noteStructureUpdated() { structureUpdated() = true; }

namespace {
// Builds what holds no table yet and stores the version, in the settings and with the data.
bool buildAndStoreVersion(db::Database& db) {
  Globals& g = globals();
  if (!databasesWithoutTables(db).isEmpty()) {
    QString error;
    const ScopedStatus note;
    if (!buildDatabases(
            db, [](const QString& line) { msgbox(QStringLiteral("C") + line); }, &error)) {
      msgbox(QStringLiteral("W資料庫建立失敗:") + error);
      return false;
    }
  }
  g.xoldverno = g.xverno;
  saveSettings();
  if (!storeDataVersion(db, g.xverno)) qWarning("data version not stored: %s", qUtf8Printable(db.lastError()));
  return true;
}

// Where the store's data are, for the message of a new store.
QString dataPlace(const db::Database& db) {
  if (db.isSqlite()) return QDir::toNativeSeparators(QDir(db.settings().dataDir).absolutePath());
  return QStringLiteral("伺服器資料庫 %1").arg(db.settings().dbName);
}
}  // namespace

VersionStep dataVersionStep(db::Database& db, bool* signedIn, bool newProgramFolder) {
  Globals& g = globals();
  const QString refusal = QStringLiteral("S請重新確認後再執行本系統!");
  // A data folder that lost its tables, or lacks a database this build added (or a new server
  // database), is due as well: the program never runs on databases without their tables.
  const bool missing = !databasesWithoutTables(db).isEmpty();
  const bool versionDue = g.xoldverno.trimmed().isEmpty() || g.xoldverno != g.xverno;
  if (!missing && !versionDue) {
    // Data brought up to date before the data kept their version learn it now, so that a new
    // counter on them finds it.
    if (storedDataVersion(db).isEmpty()) storeDataVersion(db, g.xverno);
    return VersionStep::NotDue;
  }
  // A new store: nothing holds data, so there is nothing to back up and nobody to ask.
  bool anyData = false;
  for (const QString& d : db.settings().databases) anyData = anyData || holdsTables(db, d.toUpper());
  if (!anyData && g.xoldverno.trimmed().isEmpty()) {
    if (!buildAndStoreVersion(db)) return VersionStep::Failed;
    msgbox(QStringLiteral("S已建立新門市資料庫:") + dataPlace(db) +
           (newProgramFolder ? QStringLiteral("\n系統參數為預設值,請於 系統維護 > 系統參數設定 輸入門市資料")
                             : QString()));
    return VersionStep::Updated;
  }
  if (msgbox(QStringLiteral("Y請確認已先作備份及所有使用者已離線,是否繼續")) != kMsgYes) {
    msgbox(refusal);
    return VersionStep::Refused;
  }
  // Data of another version go through a structure update; a first start has nothing to carry.
  if (versionDue && !databaseIsEmpty(db)) {
    ScreenRegistry& screens = ScreenRegistry::instance();
    if (setting::loginMode() == setting::LoginMode::Passwords) {
      if (!getpass(db, screens.host())) {
        msgbox(refusal);
        return VersionStep::Refused;
      }
      if (!g.rights(7, 1).startsWith(QLatin1Char('1'))) {
        msgbox(QString::fromUtf8(kRightsDenied));
        msgbox(refusal);
        return VersionStep::Refused;
      }
      if (signedIn) *signedIn = true;
    }
    structureUpdated() = false;
    if (screens.exists(QStringLiteral("autondx")))
      screens.open(QStringLiteral("autondx"));  // modal, all its functions allowed
    const bool updated = structureUpdated();
    structureUpdated() = false;
    if (!updated) {
      msgbox(refusal);
      return VersionStep::Refused;
    }
  }
  // What is still without tables (a database this build added) is built empty; databases
  // holding tables are left as they are.
  if (!buildAndStoreVersion(db)) return VersionStep::Failed;
  msgbox(QStringLiteral("S版本已更新為") + g.xverno);
  return VersionStep::Updated;
}

int createDataFolder(const QString& dir, const std::function<void(const QString&)>& status, QString* error) {
  auto fail = [&](const QString& e, int code) {
    if (error) *error = e;
    return code;
  };
  if (dir.trimmed().isEmpty()) return fail(QStringLiteral("no data folder given"), 1);
  const QString folder = QDir(dir).absolutePath();
  if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create ") + folder, 1);
  schema::registerAll();
  db::ConnectionSettings s;
  s.backend = db::Backend::SQLite;
  s.dataDir = folder;
  QString err;
  auto d = db::Database::open(s, &err);
  if (!d) return fail(err, 1);
  // Building replaces tables: only the databases that hold none are built.
  if (databasesWithoutTables(*d).isEmpty()) return fail(folder + QStringLiteral(" already holds tables"), 2);
  if (!buildDatabases(*d, status, &err)) return fail(err, 1);
  return 0;
}

QString machineNumberText(const QString& typed) { return text::big5Left(typed.trimmed(), kMachineNumberWidth); }

QString askMachineNumber(QWidget* parent) {
  const FrameDialogs& d = frameDialogs();
  if (!d.machineNumber) {
    qWarning("startup: no machine number dialog installed");
    return {};
  }
  return machineNumberText(d.machineNumber(parent));
}

void logRunEvent(const QString& event) {
  insertlog(event, globals().xsysidkey, QStringLiteral("TIREL"), QString(), QString(), QString(),
            QStringLiteral("DBF"));
}

// ---- the run's mark ----------------------------------------------------------------

namespace {
QString runMarkPath(const QString& programFolder) { return QDir(programFolder).filePath(QLatin1String(kRunMarkFile)); }

qint64 markedProcess(const QString& programFolder) {
  QFile f(runMarkPath(programFolder));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  bool ok = false;
  const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
  return ok && pid > 0 ? pid : -1;  // -1: a mark that names no process
}

// Whether the process is another run of this program (its number may have been given again).
bool anotherRunGoing(qint64 pid) {
  if (pid <= 0 || pid == QCoreApplication::applicationPid()) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
  const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(pid));
  if (!exe.exists()) return true;  // cannot tell: counted as running
  return exe.symLinkTarget() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}
}  // namespace

bool markRun(const QString& programFolder) {
  const qint64 before = markedProcess(programFolder);
  const bool clean = before == 0 || anotherRunGoing(before);
  QSaveFile out(runMarkPath(programFolder));
  if (out.open(QIODevice::WriteOnly)) {
    out.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    if (!out.commit()) qWarning("startup: run mark not written");
  }
  return clean;
}

void unmarkRun(const QString& programFolder) {
  if (markedProcess(programFolder) == QCoreApplication::applicationPid()) QFile::remove(runMarkPath(programFolder));
}

QStringList quickCheckDatabases(db::Database& db) {
  QStringList damaged;
  if (!db.isSqlite()) return damaged;
  for (const QString& n : db.localDatabases()) {
    QList<QVariantList> rows;
    if (!db.select(QStringLiteral("PRAGMA %1.quick_check(5)").arg(db::Database::quote(db.schemaOf(n))), {}, &rows)) {
      damaged << n + QStringLiteral(": ") + db.lastError();
      continue;
    }
    if (rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok")) continue;
    QStringList found;
    for (const QVariantList& r : rows) found << r.value(0).toString();
    damaged << n + QStringLiteral(": ") + found.join(QStringLiteral("; ")).left(300);
  }
  return damaged;
}

// ---- the run -----------------------------------------------------------------------

namespace {
bool flagIs(setting::FlagKey key, char value) { return setting::is(key, value); }
}  // namespace

StartUp::StartUp(StartOptions options) : options_(std::move(options)) {}

StartUp::~StartUp() { shutdown(); }

bool StartUp::connect(bool offerCorrection) {
  DatabaseConfig config = readDatabaseConfig(programFolder());
  for (const QString& w : config.warnings) msgbox(QStringLiteral("W") + w);
  if (!config.error.isEmpty()) {
    msgbox(QStringLiteral("W") + config.error);
    return false;
  }
  configTillno_ = config.tillno;
  QString linkError;
  if (!applyLinks(&config, globals(), PathRoots::fromEnvironment(), programFolder(), &linkError)) {
    msgbox(QStringLiteral("W") + linkError);
    if (offerCorrection) offerLinkCorrection();
    return false;
  }
  if (config.settings.backend == db::Backend::SQLite && !QDir().mkpath(config.settings.dataDir)) {
    msgbox(QStringLiteral("W資料夾無法建立:") + QDir::toNativeSeparators(config.settings.dataDir));
    return false;
  }
  QString err;
  std::unique_ptr<db::Database> d = db::Database::open(config.settings, &err);
  if (!d) {
    // A damaged file of this program's own can be set aside for the restore; a linked one is its
    // program's, and the link's own message names it.
    std::optional<db::Database::DamagedFile> damaged = db::Database::damagedFile(config.settings);
    if (damaged && damaged->linked) damaged.reset();
    msgbox(QStringLiteral("W資料庫無法開啟:") + err +
           (damaged ? QStringLiteral("\n無法開啟的檔案不能以系統資料索引 @FIX 修復,請由備份還原") : QString()));
    if (offerCorrection && damaged) {
      restoreOffered_ = offerDamagedRestore(*damaged, config.settings);
      return false;
    }
    if (offerCorrection && !config.settings.linked.isEmpty()) offerLinkCorrection();
    return false;
  }
  installLockWaitHandler(*d);
  setDatabase(std::move(d));
  return true;
}

namespace {
// With login on, what the start offers on data it cannot run on is for the administrator or a
// user holding its right. The users are read from the data when they hold them; otherwise only
// the administrator can sign in.
bool signInFor(db::Database* data, int pad, int entry) {
  if (setting::loginMode() != setting::LoginMode::Passwords) return true;
  QTemporaryDir scratch;
  std::unique_ptr<db::Database> aside;
  db::Database* users = data;
  if (!users || !users->tableExists(QStringLiteral("ST"), QStringLiteral("psusermark"))) {
    db::ConnectionSettings s;
    s.dataDir = scratch.path();
    QString err;
    aside = scratch.isValid() ? db::Database::open(s, &err) : nullptr;
    const db::TableDef* table = db::Registry::instance().table(QStringLiteral("psusermark"), QStringLiteral("ST"));
    if (!aside || !table || !aside->createTable(*table)) return false;
    users = aside.get();
  }
  if (!getpass(*users, ScreenRegistry::instance().host())) return false;
  if (globals().rights(pad, entry).startsWith(QLatin1Char('1'))) return true;
  msgbox(QString::fromUtf8(kRightsDenied));
  return false;
}

// Opens a screen of the registry and waits until it is closed.
void openAndWait(const QString& name, MenuPair pair) {
  QPointer<QWidget> screen = ScreenRegistry::instance().open(name, pair);
  if (!screen) return;
  QEventLoop wait;
  QObject::connect(screen.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
  wait.exec();
}

constexpr char kRestoreScreen[] = "preduce";
const QString kRefusal = QStringLiteral("S請重新確認後再執行本系統!");
}  // namespace

bool StartUp::offerDamagedRestore(const db::Database::DamagedFile& damaged, const db::ConnectionSettings& settings) {
  if (!ScreenRegistry::instance().exists(QLatin1String(kRestoreScreen))) return false;
  const QString aside = QDir(programFolder())
                            .filePath(QStringLiteral("bak/damaged_") +
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
  if (msgbox(QStringLiteral("Y是否將損壞的 %1 移至 %2,並開啟資料還原處理由備份還原?")
                 .arg(damaged.database, QDir::toNativeSeparators(aside))) != kMsgYes)
    return false;
  // The file and its journal go together: what was in the file stays where it can be looked at.
  bool ok = QDir().mkpath(aside);
  for (const QString& f : {damaged.path, damaged.path + QStringLiteral("-journal")})
    if (ok && QFileInfo::exists(f)) ok = QFile::rename(f, QDir(aside).filePath(QFileInfo(f).fileName()));
  if (!ok) {
    msgbox(QStringLiteral("W無法移動損壞的檔案:") + QDir::toNativeSeparators(damaged.path));
    return true;  // nothing more to do in this run
  }
  QString err;
  std::unique_ptr<db::Database> d = db::Database::open(settings, &err);
  if (!d) {
    msgbox(QStringLiteral("W資料庫無法開啟:") + err);
    return true;
  }
  installLockWaitHandler(*d);
  setDatabase(std::move(d));
  restoreStep();
  return true;
}

void StartUp::restoreStep() {
  db::Database* live = database();
  if (!live || !ScreenRegistry::instance().exists(QLatin1String(kRestoreScreen))) return;
  if (!signInFor(live, 7, 8)) {
    msgbox(kRefusal);
    return;
  }
  openAndWait(QLatin1String(kRestoreScreen), MenuPair{7, 8});
  // Restored or not, the run ends: the copy's settings take effect only at the next start.
  if (database() && !databaseHoldsTables(*database(), QStringLiteral("ST"))) msgbox(kRefusal);
}

void StartUp::checkAfterBrokenRun() {
  if (!database() || !database()->isSqlite()) return;
  msgbox(QStringLiteral("C上次未正常結束,資料庫檢查中,請稍後!"));
  const QStringList damaged = quickCheckDatabases(*database());
  clearStatus();
  if (damaged.isEmpty()) return;
  msgbox(QStringLiteral("W上次未正常結束,資料庫檢查發現損壞:\n") + damaged.join(QLatin1Char('\n')) +
         QStringLiteral("\n請於 系統維護 > 系統資料索引 的目錄欄輸入 @FIX 後執行維護;無法修復時請以 資料還原處理 "
                        "由備份還原"));
}

bool StartUp::mainDatabaseStep() {
  db::Database& db = *database();
  const QString st = QStringLiteral("ST");
  if (db.isLinked(st) || databaseHoldsTables(db, st)) return true;
  QStringList held;
  for (const QString& d : db.localDatabases())
    if (d != st && databaseHoldsTables(db, d)) held << d;
  // Nothing anywhere and no data known to the settings: a new store, which the version step builds.
  if (held.isEmpty() && globals().xoldverno.trimmed().isEmpty()) return true;

  // The data link prepared (the local ST and CK handed over) but not switched on yet.
  const QString backOffice = db.isSqlite() ? mapLegacyPath(setting::folder(setting::Link::Inventory),
                                                           PathRoots::fromEnvironment(), programFolder())
                                           : QString();
  auto holds = [&](const char* name) { return QFileInfo(QDir(backOffice).filePath(QLatin1String(name))).size() > 0; };
  if (!backOffice.isEmpty() && !setting::linked(setting::Link::Inventory) && holds("ST") && holds("CK") &&
      msgbox(QStringLiteral("Y本機主資料庫 ST 已移交後檯資料(%1),請於系統參數設定開啟[進銷存後抬連結]。\n"
                            "是否開啟系統參數設定?")
                 .arg(QDir::toNativeSeparators(backOffice))) == kMsgYes) {
    openSettingsEditorAside();
    return false;
  }

  QString text = QStringLiteral("Z主資料庫 ST 不存在或沒有資料:") + databaseLocation(db, st);
  if (!held.isEmpty()) text += QStringLiteral("\n(%1 仍有資料)").arg(held.join(QStringLiteral("、")));
  text += QStringLiteral("\n是:開啟資料還原處理,由備份還原\n否:建立空白的主資料庫\n取消:結束本系統");
  const int choice = msgbox(text);
  if (choice == kMsgYes) {
    restoreStep();
    return false;
  }
  if (choice != kMsgNo) {
    msgbox(kRefusal);
    return false;
  }
  if (!buildAndStoreVersion(db)) {
    exitCode_ = 1;
    return false;
  }
  msgbox(QStringLiteral("S已建立空白的主資料庫:") + databaseLocation(db, st));
  return true;
}

void StartUp::openSettingsEditorAside() {
  ScreenRegistry& screens = ScreenRegistry::instance();
  if (!screens.exists(QLatin1String(kSettingsEditorScreen))) return;
  // The editor needs a connection: one on an empty scratch folder, so that neither the local
  // data nor the linked ones are touched; its counter boxes find no counter there and stay closed.
  QTemporaryDir scratch;
  db::ConnectionSettings s;
  s.dataDir = scratch.path();
  QString err;
  std::unique_ptr<db::Database> d = scratch.isValid() ? db::Database::open(s, &err) : nullptr;
  if (!d) {
    msgbox(QStringLiteral("W系統參數設定無法開啟:") + err);
    return;
  }
  // Only the administrator signs in: the users' rows are in the data that cannot be opened.
  if (const db::TableDef* users = db::Registry::instance().table(QStringLiteral("psusermark"), QStringLiteral("ST")))
    d->createTable(*users);
  db::Database* scratchDb = d.get();
  setDatabase(std::move(d));
  if (signInFor(scratchDb, 7, 4)) openAndWait(QLatin1String(kSettingsEditorScreen), MenuPair{7, 4});
  setDatabase(nullptr);
}

void StartUp::offerLinkCorrection() {
  if (!ScreenRegistry::instance().exists(QLatin1String(kSettingsEditorScreen))) return;
  if (msgbox(QStringLiteral("Y是否開啟系統參數設定,修正連結設定")) != kMsgYes) return;
  openSettingsEditorAside();
}

bool StartUp::joinAsCounter(const QString& tillno) {
  QString machine = tillno.trimmed();
  if (machine.isEmpty()) machine = askMachineNumber(window_.get());
  if (machine.isEmpty()) {
    msgbox(QStringLiteral("S請重新確認後再執行本系統!"));
    return false;
  }
  Globals& g = globals();
  setting::put(setting::tillno, machine);
  g.xoldverno = g.xverno;
  if (!saveSettings()) return false;
  msgbox(QStringLiteral("S本機已加入為新櫃台,機台號碼:") + setting::text(setting::tillno).trimmed());
  return true;
}

void StartUp::setUpWindow() {
  window_ = std::make_unique<MainWindow>();
  ScreenRegistry::instance().setHost(window_.get());
  window_->setUp();
}

void StartUp::changeLogStep() {
  const ZqlogArchiveResult r = archivezqlog(*database());
  if (r.status == ZqlogArchive::Failed) msgbox(QStringLiteral("W異動記錄檔封存失敗:") + r.error);
}

StartUp::Outcome StartUp::runConsole() {
  // Connected first, so that the console's changes reach the change log; the console itself
  // corrects a link that cannot be opened.
  connect(false);
  const ConsoleEnd how = zqtool();
  if (how != ConsoleEnd::Finished) {
    exitCode_ = 1;  // the marker stays for the next try
    return Outcome::Ended;
  }
  const QString marker = consoleMarkerPath();
  if (QFile::exists(marker) && !QFile::remove(marker))
    msgbox(QStringLiteral("W維護主控台啟動檔無法刪除:") + QDir::toNativeSeparators(marker));
  return Outcome::Ended;
}

void StartUp::scheduleScreenshot() {
  if (options_.screenshot.isEmpty()) return;
  const QString file = options_.screenshot;
  QTimer::singleShot(1500, qApp, [this, file] {
    QPixmap pm;
    if (QScreen* s = QGuiApplication::primaryScreen()) pm = s->grabWindow(0);
    if (pm.isNull() && window_) pm = window_->grab();
    if (!pm.save(file)) qWarning("screenshot: cannot write %s", qUtf8Printable(file));
    exitCode_ = pm.isNull() ? 1 : 0;
    endRun();
  });
}

StartUp::Outcome StartUp::start() {
  // The definitions every run needs; the frame's own screens and windows come from the
  // layer above (forms::installFrameDialogs).
  schema::registerAll();

  const QString folder = resolveProgramFolder(options_.home);
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    msgbox(QStringLiteral("W程式資料夾無法建立:") + QDir::toNativeSeparators(folder));
    exitCode_ = 1;
    return Outcome::Failed;
  }
  setProgramFolder(folder);
  setInitHook([](LoadType type, bool) {
    if (type == LoadType::Shutdown) setDatabase(nullptr);
  });
  scheduleScreenshot();

  newFolder_ = !QFileInfo::exists(QDir(folder).filePath(QLatin1String(kSettingsFileName)));
  // A new program folder has no settings file by nature: the new store's message says so once.
  if (init(LoadType::Startup, newFolder_) == InitStatus::ConsoleRequested) return runConsole();
  startProgramDefaults();
  // The administrator password is kept only as a verifier; an installation without one
  // starts from the default.
  if (!globals().variable(QLatin1String(kAdminPasswordSetting)))
    setAdminPassword(QLatin1String(kDefaultAdminPassword), false);
  const bool brokenOff = !markRun(folder);
  markFolder_ = folder;

  if (!connect()) {
    if (restoreOffered_) return Outcome::Ended;
    exitCode_ = 1;
    return Outcome::Failed;
  }
  if (brokenOff) checkAfterBrokenRun();
  setSearchPath(buildSearchPath(globals(), PathRoots::fromEnvironment(), programFolder()));
  // A new program folder over data that are built and at this version is one more counter of
  // the store: it takes its own settings and goes to work, with no structure maintenance.
  if (newFolder_ && databasesWithoutTables(*database()).isEmpty() &&
      storedDataVersion(*database()) == globals().xverno && !joinAsCounter(configTillno_))
    return Outcome::Ended;
  if (!mainDatabaseStep()) return exitCode_ ? Outcome::Failed : Outcome::Ended;

  bool versionSignIn = false;  // the administrator signed in for the version step
  auto versionStep = [this, &versionSignIn]() -> bool {
    const VersionStep v = dataVersionStep(*database(), &versionSignIn, newFolder_);
    if (v == VersionStep::Refused) return false;
    if (v == VersionStep::Failed) {
      exitCode_ = 1;
      return false;
    }
    return true;
  };
  if (flagIs(setting::vercheckearly, '0') && !versionStep()) return exitCode_ ? Outcome::Failed : Outcome::Ended;

  setUpWindow();
  if (flagIs(setting::changelogon, '1')) changeLogStep();
  if (!flagIs(setting::vercheckskip, '!') && !versionStep()) return exitCode_ ? Outcome::Failed : Outcome::Ended;
  // Made for a date format chosen since the last re-index.
  database()->ensureShownDateIndexes();

  if (flagIs(setting::changelogon, '1')) logRunEvent(QStringLiteral("進入系統"));
  window_->setWindowTitle(mainCaption(QString::fromUtf8(kCaptionLead)));
  menu_ = mmenu(window_.get());

  signedIn_ = versionSignIn || !flagIs(setting::loginmode, '1') || getpass(*database(), window_.get());
  globals().xlogin_time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  menu_->refresh();

  front_ = fmenu(window_->desk());
  window_->setFrontMenu(front_);

  if (signedIn_ && globals().xposmark == 1) {
    const QString r = globals().rights(3, 1);
    if ((r.isEmpty() || r.startsWith(QLatin1Char('1'))) &&
        ScreenRegistry::instance().exists(QLatin1String(kShiftLoginScreen)))
      ScreenRegistry::instance().open(QLatin1String(kShiftLoginScreen));
  }
  if (!signedIn_) {
    if (flagIs(setting::changelogon, '1')) logRunEvent(QStringLiteral("密碼錯EXIT"));
    return Outcome::Ended;
  }
  return Outcome::Running;
}

int StartUp::run() {
  const Outcome o = start();
  if (o == Outcome::Running) {
    setEndRunHandler([] { QCoreApplication::exit(0); });
    QApplication::exec();
  }
  shutdown();
  return exitCode_;
}

void StartUp::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  setEndRunHandler({});
  // Every screen still open is released before the databases close.
  ScreenRegistry& screens = ScreenRegistry::instance();
  for (const QString& name : screens.openScreens())
    if (QWidget* w = screens.openScreen(name)) delete w;
  if (front_) {
    delete front_;
    front_ = nullptr;
  }
  sqldisconnectAll();
  init(LoadType::Shutdown);
  // A clean end: the next start finds no mark.
  if (!markFolder_.isEmpty()) unmarkRun(markFolder_);
  markFolder_.clear();
  screens.setHost(nullptr);
  setSearchPath({});
  if (window_) {
    window_->restorePlain();
    window_->allowClose();
  }
  menu_ = nullptr;
}

}  // namespace sp::frame
