/*
 * Converts text between the Big5 and GB code pages with character-by-character OpenCC mapping,
 * applies that to the text columns of a table, and repairs table and memo file headers.
 * convertText sends a string through the byte converters, and setdb_code calls it for each text
 * cell before saving through one transaction. The converters share process-wide tables that
 * decl_winapi must open before the first lookup. The two repairs work directly on the file by
 * descriptor and return numeric results instead of showing messages.
 */
#include "frame/data/convert.h"

#include <fcntl.h>
#include <iconv.h>
#include <opencc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <cerrno>
#include <limits>

#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "platform/db/savetransaction.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

// ---------------------------------------------------------------- code pages

template <typename F>
void forEachChar(const QString& s, F&& f) {
  // A surrogate pair is passed on as one character of two units. A surrogate without its partner
  // goes through alone, so the loop advances on malformed text too.
  for (int i = 0; i < s.size();) {
    const int len = (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
    f(s.mid(i, len));
    i += len;
  }
}

// Text to GB bytes, a character at a time; a character GB lacks takes the stand-in "？".
QByteArray toGb(const QString& s) {
  thread_local QHash<QString, QByteArray> cache;
  QByteArray out;
  forEachChar(s, [&](const QString& ch) {
    if (ch.size() == 1 && ch.at(0).unicode() < 0x80) {
      out += static_cast<char>(ch.at(0).unicode());
      return;
    }
    auto it = cache.constFind(ch);
    if (it == cache.constEnd()) {
      QByteArray b = text::encodeCharIn("CP936", ch);
      it = cache.insert(ch, b.isEmpty() ? QByteArray("\xA3\xBF", 2) : b);
    }
    out += *it;
  });
  return out;
}

QString fromGb(const QByteArray& b) { return text::fromCodePage("CP936", b); }

// ---------------------------------------------------------------- character tables

// What opencc_open answers when it fails, and what a converter not yet opened holds.
const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);  // NOLINT(performance-no-int-to-ptr): opencc's own value

// Holds the two converters with the answers already found for each direction. kNoConverter marks a
// direction that is not open, and mapOne then leaves its characters as they are.
struct Tables {
  opencc_t toSimp = kNoConverter;
  opencc_t toTrad = kNoConverter;
  QHash<QString, QString> simp, trad;
};

Tables& tables() {
  static Tables t;
  return t;
}

// The one character that the table gives for ch; ch itself when the table gives none or several.
QString mapOne(opencc_t od, QHash<QString, QString>& cache, const QString& ch) {
  auto it = cache.constFind(ch);
  if (it != cache.constEnd()) return *it;
  QString out = ch;
  if (od != kNoConverter) {
    const QByteArray in = ch.toUtf8();
    if (char* r = opencc_convert_utf8(od, in.constData(), static_cast<size_t>(in.size()))) {
      const QString m = QString::fromUtf8(r);
      opencc_convert_utf8_free(r);
      // Accepts one UTF-16 unit or one surrogate pair. A longer answer is dropped, so the text
      // keeps its number of characters.
      const bool one = m.size() == 1 || (m.size() == 2 && m.at(0).isHighSurrogate());
      if (one) out = m;
    }
  }
  cache.insert(ch, out);
  return out;
}

QString mapChars(const QString& s, bool toSimplified) {
  // Must precede the lookups: mapOne caches unmapped answers too, so a lookup before the tables
  // are open would fix a character to itself.
  decl_winapi();
  Tables& t = tables();
  QString out;
  out.reserve(s.size());
  forEachChar(s, [&](const QString& ch) {
    // ASCII skips the tables and their caches.
    if (ch.size() == 1 && ch.at(0).unicode() < 0x80) out += ch;
    else out += toSimplified ? mapOne(t.toSimp, t.simp, ch) : mapOne(t.toTrad, t.trad, ch);
  });
  return out;
}

// ---------------------------------------------------------------- repairs

// The result number of a failed open, read or write.
int osCode(int err) {
  if (err == ENOENT) return -2;
  if (err == EACCES || err == EPERM) return -5;
  return -1;
}

// Opens for writing from the start, so a file that may not be changed fails here with -5, before
// its header is examined.
int openForRepair(const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC); }

// A short read counts as a failure, so a header is not judged from a partly filled buffer.
bool readAt(int fd, char* buf, size_t n, off_t at) { return ::pread(fd, buf, n, at) == static_cast<ssize_t>(n); }

// Writes n bytes at `at` and flushes them; the error's result number, or 1.
int writeAt(int fd, const char* buf, size_t n, off_t at) {
  if (::pwrite(fd, buf, n, at) != static_cast<ssize_t>(n)) return osCode(errno);
  if (::fsync(fd) != 0) return osCode(errno);
  return 1;
}

bool acceptedType(unsigned char t) {
  switch (t) {
    case 0x02:
    case 0x03:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0xCB:
    case 0xF5:
    case 0xFB: return true;
    default: return false;
  }
}

}  // namespace

void decl_winapi() {
  Tables& t = tables();
  // Each direction is tested separately. One that failed to open still holds kNoConverter and is
  // tried again on the next call.
  if (t.toSimp == kNoConverter) t.toSimp = opencc_open("t2s.json");
  if (t.toTrad == kNoConverter) t.toTrad = opencc_open("s2t.json");
}

QByteArray big2gb(const QByteArray& big5, bool simplified) {
  QString s = text::fromBig5(big5);
  if (simplified) s = mapChars(s, true);
  return toGb(s);
}

QByteArray gb2big(const QByteArray& gb) { return text::toBig5(mapChars(fromGb(gb), false)); }

QString convertText(const QString& s, const QString& target) {
  const QString t = target.trimmed().toUpper();
  if (t == QLatin1String("BIG")) return text::fromBig5(gb2big(toGb(s)));
  if (t == QLatin1String("GB")) return fromGb(big2gb(text::toBig5(s), true));
  if (t == QLatin1String("GB2")) return fromGb(big2gb(text::toBig5(s), false));
  return s;
}

bool setdb_code(const QString& table, const QString& target, Workspace& ws) {
  const QString t = target.trimmed().toUpper();
  const QString before = ws.selectedAlias();
  // openonly takes its table name from this global. The old name is put back straight after the
  // call, before the result is tested, so both outcomes restore it.
  const QString savedName = globals().ctablename;
  globals().ctablename = table;
  QString error;
  db::Cursor* c = openonly(ws, db::Buffering::Table, &error);
  globals().ctablename = savedName;
  if (!c) {
    ws.select(before);
    return false;
  }
  // Copied while the cursor is open, because closefile needs the alias after the save.
  const QString alias = c->alias();
  bool ok = true;
  if (t == QLatin1String("BIG") || t == QLatin1String("GB") || t == QLatin1String("GB2")) {
    for (const db::CursorColumn& col : c->columns()) {
      if (col.type.type != db::FieldType::Char && col.type.type != db::FieldType::Memo) continue;
      const QString name = col.name;
      c->replaceAll(name, [&](const db::Cursor& cur) { return QVariant(convertText(cur.text(name), t)); });
    }
    // Without a changed cell no transaction is started, and the table still counts as converted.
    if (c->hasChanges()) {
      db::SaveTransaction tx(ws.db());
      tx.addCursor(c, true);
      ok = tx.run().ok;
    }
  }
  closefile(alias, ws);
  ws.select(before);
  return ok;
}

bool setdb_code(const QString& table, const QString& target) {
  return database() ? setdb_code(table, target, defaultWorkspace()) : false;
}

int UFIXDBF(const QString& path) {
  const int fd = openForRepair(path);
  if (fd < 0) return osCode(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return osCode(errno);
  const qint64 size = st.st_size;
  if (size <= 64) return -11;
  unsigned char h[32];
  if (!readAt(fd, reinterpret_cast<char*>(h), sizeof h, 0)) return -1;
  if (!acceptedType(h[0])) return -12;
  // The count is little-endian: bytes 10 27 00 00 (hex) read as 0x2710, which is 10000.
  const quint32 stored = quint32(h[4]) | quint32(h[5]) << 8 | quint32(h[6]) << 16 | quint32(h[7]) << 24;
  const int headerLen = h[8] | h[9] << 8;
  const int recLen = h[10] | h[11] << 8;
  // A record length of 0 would leave the count undefined: treated as a damaged header.
  if (headerLen > size || headerLen <= 64 || recLen == 0) return -13;
  // Whole records only: a header of 296 bytes and records of 50 in a file of 10297 bytes give
  // 10001 / 50 = 200, and the odd last byte is ignored.
  const qint64 fit = (size - headerLen) / recLen;
  if (fit > qint64(std::numeric_limits<quint32>::max())) return -13;
  if (qint64(stored) == fit) return 0;
  char count[4];
  for (int i = 0; i < 4; ++i) count[i] = char((quint64(fit) >> (8 * i)) & 0xFF);
  const int w = writeAt(fd, count, 4, 4);
  // The accepted type bytes start at 2, so a rewritten count cannot be mistaken for 0 (already
  // right) or for an error.
  return w < 0 ? w : h[0];
}

int UFIXFPT(const QString& path) {
  const int fd = openForRepair(path);
  if (fd < 0) return osCode(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return osCode(errno);
  const qint64 size = st.st_size;
  if (size < 8) return -11;  // no header to rewrite
  unsigned char h[8];
  if (!readAt(fd, reinterpret_cast<char*>(h), sizeof h, 0)) return -1;
  int blockSize = h[6] << 8 | h[7];
  // Avoids dividing by zero. The header still gets its own two size bytes back, not this 1.
  if (blockSize == 0) blockSize = 1;
  // A file of 1024 bytes with blocks of 64 gives 16.
  const quint64 next = quint64(size) / quint64(blockSize);
  // This header is big-endian, unlike the table header above, so the highest byte goes first.
  char out[8] = {char((next >> 24) & 0xFF),
                 char((next >> 16) & 0xFF),
                 char((next >> 8) & 0xFF),
                 char(next & 0xFF),
                 0,
                 0,
                 char(h[6]),
                 char(h[7])};
  const int w = writeAt(fd, out, 8, 0);
  return w < 0 ? w : 0;
}

// 258 becomes the bytes 02 01. Higher bits are dropped, so -1 gives FF FF.
QByteArray Dec2Word(qint64 n) {
  const auto u = static_cast<quint64>(n);
  QByteArray out(2, '\0');
  out[0] = char(u & 0xFF);
  out[1] = char((u >> 8) & 0xFF);
  return out;
}

int Word2Dec(const QByteArray& bytes) {
  if (bytes.isEmpty()) return 0;
  const int lo = static_cast<unsigned char>(bytes[0]);
  const int hi = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
  return hi << 8 | lo;
}

quint64 UnMSBLSB(const QByteArray& bytes) {
  quint64 v = 0;
  for (char c : bytes) {
    // Tested before the shift, which would push the top bits out. Leading zero bytes do no harm,
    // so a longer text with a small value is still read exactly.
    if (v > (std::numeric_limits<quint64>::max() >> 8)) return std::numeric_limits<quint64>::max();
    v = v << 8 | static_cast<unsigned char>(c);
  }
  return v;
}

QByteArray ToMSBLSB(qint64 n, const QVariant& count) {
  bool ok = false;
  const double c = count.toDouble(&ok);
  // A missing count or one given as text means one byte. A fraction is cut, so 2.9 gives two
  // bytes.
  const bool number = ok && count.isValid() && count.metaType().id() != QMetaType::QString;
  qint64 k = number ? static_cast<qint64>(c) : 1;
  if (k <= 0) return {};
  if (k > 64) k = 64;
  const auto u = static_cast<quint64>(n);
  QByteArray out(static_cast<int>(k), '\0');
  // Filled from the last byte backwards: 300 in four bytes is 00 00 01 2C. Bytes beyond the eighth
  // are zero, also for a negative n, since shifting by 64 or more is undefined.
  for (qint64 i = 0; i < k; ++i) out[static_cast<int>(k - 1 - i)] = i < 8 ? char((u >> (8 * i)) & 0xFF) : char(0);
  return out;
}

}  // namespace sp::frame
