#pragma once
// Traditional/simplified Chinese conversion between the Big5 (CP950) and GB (CP936) code pages,
// for one text and for every text field of a table, and the repair of table and memo file headers.
//
// The character mapping is one character for one (OpenCC's character tables, never its phrases),
// so a converted text keeps its width in bytes: a fixed-width field still fits. A character the
// target code page lacks becomes a two-byte stand-in ("？" in GB, "〼" in Big5).
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace sp::frame {

class Workspace;

// Loads the character tables once; the converters call it themselves when it was not called.
void decl_winapi();

// Big5 bytes to GB bytes; with simplified, traditional characters become simplified ones.
QByteArray big2gb(const QByteArray& big5, bool simplified);
// GB bytes to Big5 bytes with traditional characters.
QByteArray gb2big(const QByteArray& gb);

// The same on text as the tables hold it: target "BIG" (simplified to traditional), "GB"
// (traditional to simplified) or "GB2" (through the GB code page, characters kept), any case.
// Any other target gives the text back unchanged.
QString convertText(const QString& s, const QString& target);

// Converts every text and memo field of every row of a table in one transaction; a failure leaves
// the table as it was. The table is opened exclusively in the workspace (openonly: while it is
// still open there, "檔案使用中" is shown and nothing happens); the selected alias stays selected.
// true when the table was converted (an unknown target converts nothing and is true too).
bool setdb_code(const QString& table, const QString& target, Workspace& ws);
bool setdb_code(const QString& table, const QString& target);

// Header repairs. Results: UFIXDBF the file type byte's value when the record count was
// rewritten to the records that fit, 0 when it was right, -11 for a file of 64 bytes or less,
// -12 for a file type that is no table, -13 for a header length of 64 or less or beyond the file
// or a record length of 0. UFIXFPT 0 after rewriting the memo header's next free block, -11 for a
// file shorter than its 8-byte header. Both: -2 when the file does not exist, -5 when access is
// denied, -1 for any other failure to open, read or write. Nothing is written on a failure.
int UFIXDBF(const QString& path);
int UFIXFPT(const QString& path);

// Byte helpers of the repairs.
QByteArray Dec2Word(qint64 n);                         // low 16 bits, little-endian
int Word2Dec(const QByteArray& bytes);                 // 1 or 2 bytes little-endian; more are ignored
quint64 UnMSBLSB(const QByteArray& bytes);             // unsigned big-endian (saturates beyond 64 bits)
QByteArray ToMSBLSB(qint64 n, const QVariant& count);  // the count lowest bytes, most significant first

}  // namespace sp::frame
