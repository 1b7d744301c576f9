#pragma once
// Table files of the dBASE family, as other programs exchange them: version 03 (no memos),
// F5 (FoxPro 2 with an .FPT memo file) and 30, 31, 32 (with .FPT memos, binary fields and
// null flags). Text is Big5 (code page 950).
//
// The reader trusts nothing in a file: counts, lengths, offsets and memo blocks are checked
// against the file itself, and anything that does not add up gives an error naming the file,
// the row and the field, never a guessed value. The writer writes the memo file and then the
// table through temporary files renamed over the old ones, so a failed write leaves the old pair.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace sp::dbf {

// The first byte of the file.
enum class Version : std::uint8_t {
  Dbase3 = 0x03,      // no memo fields
  Fox2 = 0xF5,        // FoxPro 2 with memos (10-character block numbers)
  Visual = 0x30,      // memos as 4-byte block numbers, I/T/B/Y fields, null flags
  VisualAuto = 0x31,  // the same with auto-increment fields
  VisualVar = 0x32,   // the same with variable-length fields
};
bool isVisual(Version v);

// One field. Types: C text, N and F decimal numbers, D date, L logical, I 32-bit integer,
// M memo text, T date and time, B double, Y currency (four decimals).
struct Field {
  QString name;  // stored in capitals, at most 10 characters; looked up in any case
  char type = 'C';
  int width = 0;          // bytes in the record; fixed for D L I M T B Y
  int decimals = 0;       // N, F, B
  bool nullable = false;  // versions 30-32: a bit in the null flags

  static Field text(const QString& name, int width);
  static Field number(const QString& name, int width, int decimals = 0);
  static Field ofType(const QString& name, char type);  // D L I M T B Y (width from the type)
};

// One row. Values by type: C and M QString (C right-trimmed); N, F and Y sp::db::Decimal (a blank
// number reads as 0; a number reads as its text says, even with more decimals than its field,
// and is written at the field's decimals, rounded); D QDate (null for an empty date); L bool; I int; T QDateTime
// (invalid when empty); B double. A field whose null flag is set holds an invalid QVariant.
struct Row {
  bool deleted = false;
  QList<QVariant> values;
};

struct Table {
  Version version = Version::Visual;
  QList<Field> fields;
  QList<Row> rows;
  QDate updated;  // the header's date of last update

  // Position of a field, any case; -1 when missing.
  int fieldIndex(const QString& name) const;
  bool hasMemo() const;
  // The value of a row's field by name (an invalid QVariant for an unknown name).
  QVariant value(int row, const QString& field) const;
  // A row of blank values of each field's type, to fill and append.
  Row blankRow() const;
};

// Reads a table file and its memo file (beside it, .fpt in any case). Every row is read,
// the deleted ones with their mark. false with the error when the file cannot be trusted.
bool read(const QString& path, Table* table, QString* error);

// Writes table to path (and its memo file when it has memo fields; a memo file of the old table
// is removed when the new one has none). Refuses, writing nothing: a field the version cannot
// hold, a bad name or width, a number too wide for its field, a null in a field without null flag.
bool write(const QString& path, const Table& table, QString* error);

// The memo file that belongs to a table file: same folder and stem, ".fpt" (".FPT" when the
// table's extension is in capitals), or an existing file of that name in another case.
QString memoPath(const QString& tablePath);

}  // namespace sp::dbf
