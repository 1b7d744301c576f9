#include "platform/text/big5.h"

#include <iconv.h>

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace sp::text {
namespace {
// iconv_open's failure is the handle (iconv_t)-1: compared as a number, not made from one.
bool iconvFailed(iconv_t cd) { return reinterpret_cast<std::intptr_t>(cd) == -1; }
}  // namespace

namespace {

// The user-defined areas of Big5 (造字) and the private-use code points they stand for, as the
// CP950 tables of Windows give them (glibc's CP950 has the last area only, with the same points):
// rows of 157 cells (trail bytes 40-7E, then A1-FE), one area after another from U+E000.
struct UserArea {
  unsigned char firstLead, lastLead;
  int firstCell;  // the cell of the first lead byte's row the area starts at
  char16_t firstCode;
};
constexpr int kRowCells = 157;
constexpr UserArea kUserAreas[] = {
    {0xFA, 0xFE, 0, 0xE000},   // FA40-FEFE: U+E000-U+E310
    {0x8E, 0xA0, 0, 0xE311},   // 8E40-A0FE: U+E311-U+EEB7
    {0x81, 0x8D, 0, 0xEEB8},   // 8140-8DFE: U+EEB8-U+F6B0
    {0xC6, 0xC8, 63, 0xF6B1},  // C6A1-C8FE: U+F6B1-U+F848
};

int cellOf(unsigned char trail) {
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0xA1 && trail <= 0xFE) return trail - 0xA1 + 63;
  return -1;
}

// The private-use character of a user-defined pair; 0 when the pair is none.
char16_t userCharOf(unsigned char lead, unsigned char trail) {
  const int cell = cellOf(trail);
  if (cell < 0) return 0;
  for (const UserArea& a : kUserAreas) {
    if (lead < a.firstLead || lead > a.lastLead) continue;
    const int index = (lead - a.firstLead) * kRowCells + cell - a.firstCell;
    return index < 0 ? 0 : static_cast<char16_t>(a.firstCode + index);
  }
  return 0;
}

// The pair of a private-use character; empty when it is not one of the areas.
QByteArray userBytesOf(char16_t u) {
  for (const UserArea& a : kUserAreas) {
    const int size = (a.lastLead - a.firstLead + 1) * kRowCells - a.firstCell;
    const int index = u - a.firstCode;
    if (index < 0 || index >= size) continue;
    const int at = index + a.firstCell;
    const int cell = at % kRowCells;
    const char bytes[2] = {static_cast<char>(a.firstLead + at / kRowCells),
                           static_cast<char>(cell < 63 ? 0x40 + cell : 0xA1 + cell - 63)};
    return QByteArray(bytes, 2);
  }
  return {};
}

// Encodes one character (one or two UTF-16 units) to CP950; empty when it has no CP950 form.
QByteArray encodeChar(const QString& ch) {
  thread_local QHash<QString, QByteArray> cache;
  auto it = cache.constFind(ch);
  if (it != cache.constEnd()) return *it;
  QByteArray out = ch.size() == 1 ? userBytesOf(ch.at(0).unicode()) : QByteArray();
  if (out.isEmpty()) out = encodeCharIn("CP950", ch);
  cache.insert(ch, out);
  return out;
}

// Calls f(characterText, bytesInCp950) for each character of s.
template <typename F>
void forEachChar(const QString& s, F&& f) {
  const int n = s.size();
  for (int i = 0; i < n;) {
    const QChar c = s.at(i);
    if (c.unicode() < 0x80) {
      if (!f(QString(c), 1)) return;
      ++i;
      continue;
    }
    int len = (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
    QString ch = s.mid(i, len);
    QByteArray b = encodeChar(ch);
    if (!f(ch, b.isEmpty() ? 2 : static_cast<int>(b.size()))) return;
    i += len;
  }
}

bool isAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

int big5Width(const QString& s) {
  if (isAscii(s)) return static_cast<int>(s.size());
  int w = 0;
  forEachChar(s, [&](const QString&, int bytes) {
    w += bytes;
    return true;
  });
  return w;
}

QString big5Left(const QString& s, int maxBytes) {
  if (maxBytes <= 0) return {};
  // No character takes more than two bytes: a short text fits without being measured.
  if (s.size() * 2 <= maxBytes) return s;
  if (isAscii(s)) return s.left(maxBytes);
  QString out;
  int w = 0;
  forEachChar(s, [&](const QString& ch, int bytes) {
    if (w + bytes > maxBytes) return false;
    w += bytes;
    out += ch;
    return true;
  });
  return out;
}

QString big5Pad(const QString& s, int maxBytes) {
  QString out = big5Left(s, maxBytes);
  int w = big5Width(out);
  if (w < maxBytes) out += QString(maxBytes - w, QLatin1Char(' '));
  return out;
}

QString big5Mid(const QString& s, int from, int len) {
  if (from < 1 || len <= 0) return {};
  QString out;
  long long pos = 1;                                         // byte position of the next character
  const long long end = static_cast<long long>(from) + len;  // first byte not taken, past int for a length to the end
  forEachChar(s, [&](const QString& ch, int bytes) {
    if (pos >= end) return false;
    if (pos >= from && pos + bytes <= end) out += ch;
    pos += bytes;
    return true;
  });
  return out;
}

QString big5Stuff(const QString& s, int from, int len, const QString& value) {
  if (from < 1 || len <= 0) return s;
  // The result is padded out to from + len: keep it within the longest text built.
  if (from > kMaxTextLength) return s;
  len = std::min(len, kMaxTextLength - from + 1);
  QString base = s;
  const int need = from + len - 1;
  int w = big5Width(base);
  if (w < need) base += QString(need - w, QLatin1Char(' '));
  QString head = big5Mid(base, 1, from - 1);
  // A double-byte character across the start boundary is replaced by a blank.
  int hw = big5Width(head);
  if (hw < from - 1) head += QString(from - 1 - hw, QLatin1Char(' '));
  QString tail;
  int pos = 1;
  const int tailFrom = from + len;
  forEachChar(base, [&](const QString& ch, int bytes) {
    if (pos >= tailFrom) tail += ch;
    else if (pos + bytes > tailFrom) tail += QString(pos + bytes - tailFrom, QLatin1Char(' '));
    pos += bytes;
    return true;
  });
  return head + big5Pad(value, len) + tail;
}

QByteArray toBig5(const QString& s) { return toBig5(s, QByteArray("\xA1\xBC", 2)); }  // 〼

QByteArray toBig5(const QString& s, const QByteArray& standIn) {
  if (isAscii(s)) return s.toLatin1();
  QByteArray out;
  forEachChar(s, [&](const QString& ch, int bytes) {
    if (bytes == 1 && ch.at(0).unicode() < 0x80) {
      out += static_cast<char>(ch.at(0).unicode());
    } else {
      QByteArray b = encodeChar(ch);
      out += b.isEmpty() ? standIn : b;
    }
    return true;
  });
  return out;
}

namespace {

// The bytes through an open converter to UTF-8, a byte that starts no character as "?".
void convertRun(iconv_t cd, const char* p, qsizetype n, QByteArray* utf8) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const qsizetype start = utf8->size();
  utf8->resize(start + n * 3 + 8);
  char* inp = const_cast<char*>(p);
  size_t inleft = static_cast<size_t>(n);
  char* outp = utf8->data() + start;
  size_t outleft = static_cast<size_t>(n * 3 + 8);
  while (inleft > 0) {
    if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    ++inp;  // skip a byte that starts no character
    --inleft;
    if (outleft > 0) {
      *outp++ = '?';
      --outleft;
    }
  }
  utf8->truncate(utf8->size() - static_cast<qsizetype>(outleft));
}

}  // namespace

QString fromCodePage(const char* codePage, const QByteArray& bytes) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (iconvFailed(cd)) return QString::fromLatin1(bytes);
  QByteArray out;
  convertRun(cd, bytes.constData(), bytes.size(), &out);
  iconv_close(cd);
  return QString::fromUtf8(out);
}

QString fromBig5(const QByteArray& bytes) { return fromBig5(bytes.constData(), bytes.size()); }

QString fromBig5(const char* p, qsizetype n) {
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
  if (ascii) return QString::fromLatin1(p, n);
  thread_local iconv_t cd = iconv_open("UTF-8", "CP950");
  if (iconvFailed(cd)) return QString::fromLatin1(p, n);
  // The user-defined pairs are taken here; the runs between them go through iconv.
  QByteArray utf8;
  utf8.reserve(n * 3);
  qsizetype run = 0;
  for (qsizetype i = 0; i < n;) {
    const auto lead = static_cast<unsigned char>(p[i]);
    if (lead < 0x81 || lead > 0xFE || i + 1 >= n) {
      ++i;
      continue;
    }
    const char16_t u = userCharOf(lead, static_cast<unsigned char>(p[i + 1]));
    if (u) {
      if (i > run) convertRun(cd, p + run, i - run, &utf8);
      utf8 += QString(QChar(u)).toUtf8();
      run = i + 2;
    }
    i += 2;
  }
  if (n > run) convertRun(cd, p + run, n - run, &utf8);
  return QString::fromUtf8(utf8);
}

QByteArray encodeCharIn(const char* codePage, const QString& ch) {
  QByteArray out;
  iconv_t cd = iconv_open(codePage, "UTF-8");
  if (iconvFailed(cd)) return out;
  QByteArray in = ch.toUtf8();
  char buf[16];
  char* inp = in.data();
  size_t inleft = static_cast<size_t>(in.size());
  char* outp = buf;
  size_t outleft = sizeof buf;
  if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) && inleft == 0)
    out = QByteArray(buf, static_cast<int>(sizeof buf - outleft));
  iconv_close(cd);
  return out;
}

QString rtrim(const QString& s) {
  int n = static_cast<int>(s.size());
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}

QByteArray big5Key(const QString& s) { return toBig5(rtrim(s)); }

int big5Compare(const QString& a, const QString& b) {
  QByteArray ka = big5Key(a), kb = big5Key(b);
  int n = std::min(ka.size(), kb.size());
  for (int i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(ka[i]), y = static_cast<unsigned char>(kb[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
}

}  // namespace sp::text
