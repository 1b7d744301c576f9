#pragma once
// Text widths and ordering as the stored data sees them: every text is held
// in Big5 (code page 950), widths count bytes and a Chinese character takes two.
#include <QByteArray>
#include <QString>

namespace sp::text {

// The longest text the layout evaluator and the formatting procedures build (characters).
inline constexpr int kMaxTextLength = 65535;

// Bytes the text takes in CP950. A character that CP950 cannot hold counts
// two bytes (it would be stored as a two-byte replacement).
int big5Width(const QString& s);

// The longest leading part of s that fits in maxBytes, never splitting a character.
QString big5Left(const QString& s, int maxBytes);

// s cut to maxBytes and padded with blanks to exactly maxBytes.
QString big5Pad(const QString& s, int maxBytes);

// The part of s from byte position `from` (1-based, as the settings strings count)
// for `len` bytes; a character cut in two at either end is left out.
QString big5Mid(const QString& s, int from, int len);

// Replaces the bytes [from, from+len) of s (1-based) with value padded or cut to len bytes.
// s is padded with blanks first when shorter than from+len-1 bytes.
QString big5Stuff(const QString& s, int from, int len, const QString& value);

// Big5 as code page 950 has it, with its user-defined areas (造字: FA40-FEFE, 8E40-A0FE, 8140-8DFE,
// C6A1-C8FE) as the private-use characters from U+E000 that the CP950 tables of Windows give them,
// both ways, so that a user-defined character read comes back as the same two bytes. Every Big5
// conversion of the program goes through these.
// A character Big5 lacks becomes `standIn` (〼, A1BC, unless given).
QByteArray toBig5(const QString& s);
QByteArray toBig5(const QString& s, const QByteArray& standIn);
// A byte that starts no character becomes "?".
QString fromBig5(const QByteArray& bytes);
QString fromBig5(const char* bytes, qsizetype size);
// The same for another code page of iconv ("CP936" ...): a byte that starts no character
// becomes "?".
QString fromCodePage(const char* codePage, const QByteArray& bytes);
// One character's bytes in a code page of iconv; empty when the code page lacks it.
QByteArray encodeCharIn(const char* codePage, const QString& ch);

// Sort key in Big5 byte order with trailing blanks removed, so that comparison
// of two keys matches the MACHINE collation of the original tables.
QByteArray big5Key(const QString& s);
int big5Compare(const QString& a, const QString& b);

QString rtrim(const QString& s);

}  // namespace sp::text
