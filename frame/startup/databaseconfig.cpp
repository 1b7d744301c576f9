/*
 * Reads the connection settings file and turns it into a DatabaseConfig. readDatabaseConfig()
 * loads the file, parseConfigText() checks it line by line into entries with their line numbers,
 * and databaseConfigFrom() applies the defaults and the rules of each backend. Problems are not
 * thrown but come back as text in `error`, so a caller must look there before using the settings.
 * configText() goes the other way, from entries to file text.
 */
#include "frame/startup/databaseconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace sp::frame {

namespace {

// The sections the file may hold and the keys of each.
const QList<std::pair<QString, QStringList>>& knownSections() {
  // Names must be in lower case, since the parser lowers what it reads before looking here.
  // `password` is listed so that it passes the parser and earns a warning later instead of
  // stopping the program as an unknown key.
  static const QList<std::pair<QString, QStringList>> s = {
      {QStringLiteral("database"),
       {QStringLiteral("backend"), QStringLiteral("datadir"), QStringLiteral("host"), QStringLiteral("port"),
        QStringLiteral("dbname"), QStringLiteral("user"), QStringLiteral("schemaprefix"), QStringLiteral("options"),
        QStringLiteral("password")}},
      {QStringLiteral("counter"), {QStringLiteral("tillno")}},
      {QStringLiteral("link"),
       {QStringLiteral("st"), QStringLiteral("ck"), QStringLiteral("tax"), QStringLiteral("ga")}},
      {QStringLiteral("keyboard"), {QStringLiteral("command")}},
  };
  return s;
}

// The pointer leads into the static list above and stays valid.
const QStringList* keysOf(const QString& section) {
  for (const auto& [name, keys] : knownSections())
    if (name == section) return &keys;
  return nullptr;
}

bool isControl(QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// All or nothing: after a failure `entries` is empty, even when earlier lines were good. `error`
// may be null, `entries` may not.
bool parseConfigText(const QByteArray& text, QList<ConfigEntry>* entries, QString* error) {
  entries->clear();
  QByteArray t = text;
  if (t.startsWith("\xEF\xBB\xBF")) t.remove(0, 3);  // the mark some editors put first
  const QList<QByteArray> lines = t.split('\n');
  QString section;
  QSet<QString> sections, keys;
  for (int i = 0; i < lines.size(); ++i) {
    const int lineNo = i + 1;
    auto fail = [&](const QString& what) {
      if (error) *error = QStringLiteral("第 %1 行:%2").arg(lineNo).arg(what);
      entries->clear();
      return false;
    };
    QByteArray raw = lines[i];
    // Without this, each line of a file with Windows line ends would be refused for its carriage
    // return, which isControl() rejects.
    if (raw.endsWith('\r')) raw.chop(1);
    // Each line gets its own decoder, so a bad byte is reported at its own line. Stateless makes a
    // character cut off at the line's end an error too. Splitting before decoding is sound because
    // no multi-byte UTF-8 character contains a newline byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(raw);
    if (utf8.hasError()) return fail(QStringLiteral("不是 UTF-8 文字,請以 UTF-8 編碼存檔"));
    for (QChar c : s)
      if (isControl(c)) return fail(QStringLiteral("含有控制字元"));
    const QString l = s.trimmed();
    // Remarks take whole lines; a "#" or ";" after a value is part of the value.
    if (l.isEmpty() || l.startsWith(QLatin1Char('#')) || l.startsWith(QLatin1Char(';'))) continue;
    if (l.startsWith(QLatin1Char('['))) {
      if (!l.endsWith(QLatin1Char(']'))) return fail(QStringLiteral("區段須寫成一行 [名稱]"));
      const QString name = l.mid(1, l.size() - 2).trimmed().toLower();
      if (!keysOf(name))
        return fail(QStringLiteral("沒有 [%1] 這個區段(只有 [database]、[counter]、[link]、[keyboard])").arg(name));
      if (sections.contains(name)) return fail(QStringLiteral("[%1] 重複").arg(name));
      sections.insert(name);
      section = name;
      // Duplicates are judged within a section. As a section can open just once, clearing loses
      // nothing.
      keys.clear();
      continue;
    }
    // The first "=" divides the line, so a value may contain more of them: "options=-c a=b" gives
    // the value "-c a=b".
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    if (eq < 0) return fail(QStringLiteral("不是 [區段] 也不是 名稱=值"));
    const QString key = l.left(eq).trimmed().toLower();
    const QString value = l.mid(eq + 1).trimmed();
    if (key.isEmpty()) return fail(QStringLiteral("等號前沒有名稱"));
    if (section.isEmpty()) return fail(QStringLiteral("%1 不在任何區段內,請寫在 [database] 等區段之下").arg(key));
    // Not null here, because `section` is set only after keysOf() has found it.
    const QStringList* known = keysOf(section);
    if (!known->contains(key))
      return fail(
          QStringLiteral("[%1] 沒有 %2 這個設定(只有 %3)").arg(section, key, known->join(QStringLiteral("、"))));
    if (keys.contains(key)) return fail(QStringLiteral("[%1] 的 %2 重複").arg(section, key));
    // A value is taken as written; quotes around it would become part of a folder or a name.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
      return fail(QStringLiteral("%1 的值不可加引號,請直接寫出").arg(key));
    keys.insert(key);
    entries->append({section, key, value, lineNo});
  }
  return true;
}

QByteArray configText(const QList<ConfigEntry>& entries) {
  QByteArray out;
  QString section;
  for (const ConfigEntry& e : entries) {
    // Entries of one section must stand together. If a section came back later its heading would
    // be written twice, and parseConfigText() would refuse the result.
    if (e.section != section) {
      if (!out.isEmpty()) out += '\n';
      out += '[' + e.section.toUtf8() + "]\n";
      section = e.section;
    }
    out += e.key.toUtf8() + '=' + e.value.toUtf8() + '\n';
  }
  return out;
}

DatabaseConfig databaseConfigFrom(const QList<ConfigEntry>& entries, const QString& programFolder,
                                  const QString& path) {
  DatabaseConfig c;
  c.settings.backend = db::Backend::SQLite;
  c.settings.dataDir = QDir(programFolder).filePath(QStringLiteral("data"));
  // find() sees a key even when its value is empty, while value() below treats an empty value as
  // absent. The checks that must tell the two apart use find().
  auto find = [&](const char* section, const char* key) -> const ConfigEntry* {
    for (const ConfigEntry& e : entries)
      if (e.section == QLatin1String(section) && e.key == QLatin1String(key)) return &e;
    return nullptr;
  };
  auto value = [&](const char* section, const char* key, const QString& fallback = {}) {
    const ConfigEntry* e = find(section, key);
    return e && !e->value.isEmpty() ? e->value : fallback;
  };
  // Returns a copy of the configuration with what was filled so far, so that a rule can fail in
  // one statement. Without an entry the message leaves out the line number.
  auto wrong = [&](const ConfigEntry* e, const QString& what) {
    c.error = e ? QStringLiteral("連線設定檔 %1 第 %2 行:%3").arg(native(path)).arg(e->line).arg(what)
                : QStringLiteral("連線設定檔 %1:%2").arg(native(path), what);
    return c;
  };

  // The till, keyboard and link settings are taken before any database check, so they are present
  // even when the result carries an error.
  c.tillno = value("counter", "tillno");
  c.keyboardCommand = value("keyboard", "command");
  for (const ConfigEntry& e : entries)
    if (e.section == QLatin1String("link") && !e.value.isEmpty()) c.linkSchemas.insert(e.key.toUpper(), e.value);
  if (find("database", "password"))
    c.warnings << QStringLiteral("連線設定檔不可存放密碼,已略過 password (請改用 ~/.pgpass 或 PGPASSWORD)");

  const ConfigEntry* backendLine = find("database", "backend");
  // A missing or empty backend means SQLite, and case does not matter.
  const QString backend = value("database", "backend", QStringLiteral("sqlite")).toLower();
  if (backend == QLatin1String("sqlite")) {
    if (const ConfigEntry* e = find("database", "datadir")) {
      // A folder named is that folder: never the default, never made anew.
      if (e->value.isEmpty()) return wrong(e, QStringLiteral("datadir 未寫出資料夾"));
      // A relative folder starts from the program folder, not the current one; an absolute path is
      // kept. cleanPath() then resolves any "..".
      const QString dir = QDir::cleanPath(QDir(programFolder).absoluteFilePath(e->value));
      if (!QFileInfo(dir).isDir()) return wrong(e, QStringLiteral("datadir 指定的資料夾不存在:") + native(dir));
      c.settings.dataDir = dir;
    }
    return c;
  }
  if (backend != QLatin1String("postgresql"))
    return wrong(backendLine, QStringLiteral("backend 只可為 sqlite 或 postgresql:") + backend);
  c.settings.backend = db::Backend::PostgreSQL;
  // The default folder set at the top applies to SQLite alone.
  c.settings.dataDir.clear();
  c.settings.host = value("database", "host", c.settings.host);
  if (const ConfigEntry* e = find("database", "port"); e && !e->value.isEmpty()) {
    // At most five characters keeps toInt() well within range. "05432" gives 5432; "543x" and
    // "123456" become 0 and fail the range check below. An empty port leaves the default.
    bool digits = e->value.size() <= 5;
    for (QChar ch : e->value) digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    const int port = digits ? e->value.toInt() : 0;
    if (port < 1 || port > 65535) return wrong(e, QStringLiteral("port 須為 1 到 65535 的數字:") + e->value);
    c.settings.port = port;
  }
  c.settings.dbName = value("database", "dbname");
  c.settings.user = value("database", "user");
  c.settings.schemaPrefix = value("database", "schemaprefix");
  c.settings.options = value("database", "options");
  // The one setting PostgreSQL cannot do without here; an empty host or port falls back to the
  // default, and user may stay blank.
  if (c.settings.dbName.isEmpty()) return wrong(find("database", "dbname"), QStringLiteral("未指定 dbname"));
  return c;
}

DatabaseConfig readDatabaseConfig(const QString& programFolder) {
  const QString path = QDir(programFolder).filePath(QLatin1String(kDatabaseConfigFile));
  // Having no file is a normal case and gives SQLite in the data folder under the program. A file
  // that exists but cannot be opened is an error, so it does not quietly lead to the default
  // database.
  if (!QFileInfo::exists(path)) return databaseConfigFrom({}, programFolder, path);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    DatabaseConfig c;
    c.error = QStringLiteral("連線設定檔無法讀取:") + native(path);
    return c;
  }
  QList<ConfigEntry> entries;
  QString err;
  if (!parseConfigText(f.readAll(), &entries, &err)) {
    DatabaseConfig c;
    // `err` already opens with the line number, so only the path is put before it.
    c.error = QStringLiteral("連線設定檔 %1 %2").arg(native(path), err);
    return c;
  }
  return databaseConfigFrom(entries, programFolder, path);
}

}  // namespace sp::frame
