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

// Encodes one character (one or two UTF-16 units) to CP950; empty when it has no CP950 form.
QByteArray encodeChar(const QString& ch) {
  thread_local QHash<QString, QByteArray> cache;
  auto it = cache.constFind(ch);
  if (it != cache.constEnd()) return *it;
  const QByteArray out = encodeCharIn("CP950", ch);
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

QByteArray toBig5(const QString& s) {
  if (isAscii(s)) return s.toLatin1();
  QByteArray out;
  forEachChar(s, [&](const QString& ch, int bytes) {
    if (bytes == 1 && ch.at(0).unicode() < 0x80) {
      out += static_cast<char>(ch.at(0).unicode());
    } else {
      QByteArray b = encodeChar(ch);
      out += b.isEmpty() ? QByteArray("\xA1\xBC", 2) : b;  // 〼 stands in for characters Big5 lacks
    }
    return true;
  });
  return out;
}

QString fromCodePage(const char* codePage, const QByteArray& bytes) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (iconvFailed(cd)) return QString::fromLatin1(bytes);
  QByteArray in = bytes;
  QByteArray out(in.size() * 3 + 8, '\0');
  char* inp = in.data();
  size_t inleft = static_cast<size_t>(in.size());
  char* outp = out.data();
  size_t outleft = static_cast<size_t>(out.size());
  while (inleft > 0) {
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) {
      if (errno == EILSEQ || errno == EINVAL) {  // skip a byte that starts no character
        ++inp;
        --inleft;
        if (outleft > 0) {
          *outp++ = '?';
          --outleft;
        }
        continue;
      }
      break;
    }
  }
  iconv_close(cd);
  out.truncate(static_cast<int>(out.size() - static_cast<int>(outleft)));
  return QString::fromUtf8(out);
}

QString fromBig5(const QByteArray& bytes) { return fromCodePage("CP950", bytes); }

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
