#pragma once
// The settings store: the file sysinit.ovl of named, typed values (format in
// docs/settings-file.md) and the readers and writers of the ten flag strings.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::frame {

struct Globals;

// One named value of the settings file: text, number, date, logical, or an array
// of those (rows x columns, row by row).
struct StoredValue {
  enum class Type { Text, Number, Date, Logical, Array };
  Type type = Type::Text;
  QString text;
  db::Decimal number;
  QDate date;  // a null date is the empty date
  bool logical = false;
  int rows = 0, cols = 0;
  QList<StoredValue> elements;  // scalars only

  static StoredValue ofText(const QString& v);
  static StoredValue ofNumber(const db::Decimal& v);
  static StoredValue ofDate(const QDate& v);
  static StoredValue ofLogical(bool v);
  static StoredValue ofArray(int rows, int cols, const QList<StoredValue>& elements);
  bool operator==(const StoredValue& o) const;
};

struct NamedValue {
  QString name;  // lower case, as stored
  StoredValue value;
};

inline constexpr char kSettingsFileName[] = "sysinit.ovl";
inline constexpr int kSettingsFormatVersion = 1;

enum class SettingsReadStatus { Ok, Missing, Damaged, WrongVersion };

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::Missing;
  QList<NamedValue> values;  // empty unless Ok
  QString detail;            // what was wrong, for the log
};

// The file format itself, independent of the globals.
QByteArray encodeSettings(const QList<NamedValue>& values);
SettingsReadResult decodeSettings(const QByteArray& bytes);
// Written through a temporary file in the same folder, synced and renamed over the old one.
bool writeSettingsFile(const QString& path, const QList<NamedValue>& values, QString* error = nullptr);
SettingsReadResult readSettingsFile(const QString& path);

QString settingsFilePath();  // sysinit.ovl in the program folder

// The values of `g` that the file keeps: the flag strings, company identity, paths,
// colour, data version and the extras. Never the user, rights or passwords.
QList<NamedValue> persistentValues(const Globals& g);

// Reads the file into `g` whole, or nothing of it when the file is missing, damaged
// or of another version; then says so with one message (a missing file only when
// `announceMissing`). Returns the read status.
SettingsReadStatus restoreSettings(Globals& g, bool announceMissing = true);
// Saves the globals' settings whole; a failure is shown and answered false.
bool saveSettings();

// Readers of the flag strings; positions count Big5 bytes from 1.
QString getmark(int pos, int len);
QString get2mark(int pos, int len);
// n: "2" .. "9", or "0" for the tenth string; any other text gives empty text.
QString getnmark(const QString& n, int pos, int len);

// Writers: replace [pos, pos+len) of a string in memory (the value padded or cut
// to len); false when the range leaves the 500 characters. Save with saveSettings().
bool setmark(int pos, int len, const QString& value);
bool set2mark(int pos, int len, const QString& value);
bool setnmark(const QString& n, int pos, int len, const QString& value);

}  // namespace sp::frame
