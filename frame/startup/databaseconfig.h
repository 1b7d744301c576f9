#pragma once
// The connection file database.conf of the program folder, read strictly: UTF-8 text of
// `[section]` lines, `key=value` lines under them, blank lines and whole-line comments (# or ;).
// A value is the rest of its line as written (commas, semicolons, quotes are part of it); a
// section or key the file may not hold, a key twice, a value in quotes, a control character or
// text that is no UTF-8 stops the start with the file, the line and what is wrong. No password:
// libpq's ~/.pgpass or PGPASSWORD supplies it. Without the file, or with backend=sqlite, the
// SQLite data folder `data` of the program folder, or the existing folder `datadir` names.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/db/database.h"

namespace sp::frame {

inline constexpr char kDatabaseConfigFile[] = "database.conf";

// On a server the linked programs' schemas are named in the section [link] (st=, ck=, tax=, ga=),
// a new counter may take its machine number from [counter] tillno=, and [keyboard] command= is
// the on-screen keyboard of the purchase-serial window.
struct DatabaseConfig {
  db::ConnectionSettings settings;
  QMap<QString, QString> linkSchemas;  // "ST" -> schema, as [link] names them
  QString tillno;                      // [counter] tillno
  QString keyboardCommand;             // [keyboard] command
  QStringList warnings;                // shown, the start goes on
  QString error;                       // the file cannot be used: the start ends
};

// One `key=value` line of the file: names in small letters, the value with the blanks at its
// ends removed.
struct ConfigEntry {
  QString section, key, value;
  int line = 0;
  bool operator==(const ConfigEntry& o) const { return section == o.section && key == o.key && value == o.value; }
};

// The lines of the file's text in order; false with `error` ("第 3 行:...") at the first line
// that is not of the syntax.
bool parseConfigText(const QByteArray& text, QList<ConfigEntry>* entries, QString* error);
// The text of the entries as this program writes it: each section once, its keys under it.
QByteArray configText(const QList<ConfigEntry>& entries);
// The connection the entries give; `path` names the file in the messages, a relative `datadir`
// is taken from `programFolder` and must be an existing folder.
DatabaseConfig databaseConfigFrom(const QList<ConfigEntry>& entries, const QString& programFolder, const QString& path);

DatabaseConfig readDatabaseConfig(const QString& programFolder);

}  // namespace sp::frame
