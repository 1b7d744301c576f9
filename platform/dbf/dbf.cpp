/*
 * Reads a whole DBF table file, with its memo file if it has memo fields, into a Table in memory,
 * and writes a Table back as such files. Reading checks the header, turns the field list into
 * record offsets and null bits, then decodes row by row; the first bad value ends it with an error
 * naming row and field. Writing works out the same layout from the fields, builds both files in
 * memory, and puts them in place through temporary files and renames. Text is Big5 on disk, table
 * integers are little-endian and memo headers big-endian. The two directions must agree on each
 * encoding, so a change to one needs its counterpart in the other.
 */
#include "platform/dbf/dbf.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/db/decimal.h"
#include "platform/text/big5.h"

namespace sp::dbf {
using db::Decimal;

namespace {

constexpr int kMemoHeader = 512;  // bytes before the first memo block
constexpr int kMemoBlock = 64;    // block size the writer uses
constexpr int kBacklink = 263;    // versions 30-32 keep this after the field list
// Goes into header byte 29 on writing. Reading does not consult that byte and decodes text as Big5
// whatever it says.
constexpr char kCodePageBig5 = 0x78;

// ---------------------------------------------------------------- bytes

quint32 le32(const char* p) {
  // Read as unsigned: a plain char of 0x80 or more may be negative, and its sign bits would spill
  // over the higher bytes.
  auto u = reinterpret_cast<const unsigned char*>(p);
  return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 le16(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return quint16(u[0] | u[1] << 8);
}
quint32 be32(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return quint32(u[3]) | quint32(u[2]) << 8 | quint32(u[1]) << 16 | quint32(u[0]) << 24;
}
quint16 be16(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return quint16(u[1] | u[0] << 8);
}
// Stores the low n bytes of v and drops the rest without notice, so callers check ranges first.
void putLe(char* p, quint64 v, int n) {
  for (int i = 0; i < n; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
void putBe(char* p, quint64 v, int n) {
  for (int i = 0; i < n; ++i) p[n - 1 - i] = char((v >> (8 * i)) & 0xFF);
}

// The bytes of p[0, n) that make whole Big5 characters: a lead byte left alone at the end
// (a text cut by another program in the middle of a character) is left out.
int wholeBig5Bytes(const char* p, int n) {
  // end moves only past complete characters. For the bytes 41 A4 it is 1 after the first, and the
  // lone A4 breaks the loop, so 1 is returned. The second byte of a pair is skipped without a
  // check, since it may look like ASCII.
  int end = 0;
  for (int i = 0; i < n;) {
    if (static_cast<unsigned char>(p[i]) >= 0x81) {
      if (i + 1 >= n) break;
      i += 2;
    } else {
      ++i;
    }
    end = i;
  }
  return end;
}

// Big5 bytes to text. A lead byte left alone at the end is dropped rather than shown as a
// wrong character.
QString decodeBig5(const char* p, int n) { return text::fromBig5(p, wholeBig5Bytes(p, n)); }

bool isAsciiText(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

// ASCII text has the same bytes in Big5, so it skips the conversion.
QByteArray encodeBig5(const QString& s) { return isAsciiText(s) ? s.toLatin1() : text::toBig5(s); }

// ---------------------------------------------------------------- field rules

bool knownVersion(quint8 b) { return b == 0x03 || b == 0xF5 || b == 0x30 || b == 0x31 || b == 0x32; }

// Two hex digits with a leading zero, as in "03" or "F5".
QString versionText(Version v) { return QStringLiteral("%1").arg(int(v), 2, 16, QLatin1Char('0')).toUpper(); }

bool typeAllowed(Version v, char t) {
  switch (t) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L': return true;
    // The plainest version has no memo fields; the binary types below need one of the Visual
    // versions.
    case 'M': return v != Version::Dbase3;
    case 'I':
    case 'T':
    case 'B':
    case 'Y': return isVisual(v);
    default: return false;
  }
}

// Width of a field of fixed size; 0 for C, N and F.
int fixedWidth(Version v, char t) {
  switch (t) {
    case 'D':
    case 'T':
    case 'B':
    case 'Y': return 8;
    case 'L': return 1;
    case 'I': return 4;
    // A memo field holds a block number: four binary bytes in the Visual versions, ten text digits
    // otherwise.
    case 'M': return isVisual(v) ? 4 : 10;
    default: return 0;
  }
}

QString headerError(const QString& path, const QString& what) {
  return QStringLiteral("表格檔 %1: %2").arg(QDir::toNativeSeparators(path), what);
}
QString fieldError(const QString& path, int row, const QString& field, const QString& what) {
  return QStringLiteral("表格檔 %1: 第 %2 筆, 欄位 %3: %4")
      .arg(QDir::toNativeSeparators(path))
      .arg(row)
      .arg(field, what);
}

// A number text as the table stores it: blanks, an optional sign, digits with at most one point.
std::optional<Decimal> parseNumber(const char* p, int n) {
  int a = 0, b = n;
  while (a < b && (p[a] == ' ' || p[a] == '\0')) ++a;
  while (b > a && (p[b - 1] == ' ' || p[b - 1] == '\0')) --b;
  // A field of blanks or NULs counts as zero and is no error, which also lets a blank memo pointer
  // mean "no memo".
  if (a == b) return Decimal(0);
  int i = a;
  if (p[i] == '-' || p[i] == '+') ++i;
  int digits = 0, points = 0;
  for (int k = i; k < b; ++k) {
    if (p[k] >= '0' && p[k] <= '9') ++digits;
    else if (p[k] == '.') ++points;
    else return std::nullopt;
  }
  // Refuses a sign or point without digits and a second point. A blank between digits was already
  // refused in the loop, so "12 5" is no number.
  if (digits == 0 || points > 1) return std::nullopt;
  return Decimal::parse(QString::fromLatin1(p + a, b - a));
}

// Where the parts of a record lie. Offsets count from the start of the record, whose byte 0 is the
// deletion mark, so the first field is at 1. The lists run parallel to the table's fields; the
// null flags are kept apart, as they are no field of the table.
struct Layout {
  QList<int> offsets;   // of each field in the record
  QList<int> nullBits;  // bit of each field in the null flags, -1 for none
  int nullOffset = -1, nullWidth = 0;
};

}  // namespace

bool isVisual(Version v) { return v == Version::Visual || v == Version::VisualAuto || v == Version::VisualVar; }

Field Field::text(const QString& name, int width) { return Field{name, 'C', width, 0, false}; }
Field Field::number(const QString& name, int width, int decimals) { return Field{name, 'N', width, decimals, false}; }
// Takes the Visual width, which write replaces with the width of its own version. For C, N and F
// the width is 0, which write refuses; those come from text and number.
Field Field::ofType(const QString& name, char type) {
  return Field{name, type, fixedWidth(Version::Visual, type), 0, false};
}

// Ignores case and blanks around the wanted name; -1 when no field has it.
int Table::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool Table::hasMemo() const {
  for (const Field& f : fields)
    if (f.type == 'M') return true;
  return false;
}

// An unknown field, a row out of range and a null cell all give an invalid QVariant, so a caller
// who must tell them apart checks fieldIndex and the row first.
QVariant Table::value(int row, const QString& field) const {
  const int i = fieldIndex(field);
  if (i < 0 || row < 0 || row >= rows.size() || i >= rows[row].values.size()) return {};
  return rows[row].values[i];
}

// One value for each field, in field order, as write pairs them by position. Nullable fields get a
// blank too, not a null.
Row Table::blankRow() const {
  Row r;
  for (const Field& f : fields) {
    switch (f.type) {
      case 'C':
      case 'M': r.values.append(QString()); break;
      case 'N':
      case 'F':
      case 'Y': r.values.append(QVariant::fromValue(Decimal(0))); break;
      case 'D': r.values.append(QDate()); break;
      case 'L': r.values.append(false); break;
      case 'I': r.values.append(0); break;
      case 'T': r.values.append(QDateTime()); break;
      case 'B': r.values.append(0.0); break;
      default: r.values.append(QVariant()); break;
    }
  }
  return r;
}

// Finds the memo file whatever the case of its name. The spelling that matches the table's suffix
// is preferred, so "A.DBF" looks for "A.FPT" first and then for any other spelling. With none on
// disk the preferred name is returned, and write creates the file under it.
QString memoPath(const QString& tablePath) {
  QFileInfo fi(tablePath);
  const QString suffix = fi.suffix();
  const bool capitals = !suffix.isEmpty() && suffix == suffix.toUpper();
  const QString stem = fi.completeBaseName();
  const QString wanted = stem + (capitals ? QStringLiteral(".FPT") : QStringLiteral(".fpt"));
  QDir dir = fi.absoluteDir();
  if (QFileInfo::exists(dir.filePath(wanted))) return dir.filePath(wanted);
  const QStringList all = dir.entryList(QDir::Files);
  for (const QString& n : all)
    if (n.compare(stem + QStringLiteral(".fpt"), Qt::CaseInsensitive) == 0) return dir.filePath(n);
  return dir.filePath(wanted);
}

// ---------------------------------------------------------------- reading

bool read(const QString& path, Table* table, QString* error) {
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(headerError(path, QStringLiteral("無法開啟(%1)").arg(f.errorString())));
  const QByteArray data = f.readAll();
  f.close();
  const qint64 size = data.size();
  const char* d = data.constData();
  // The least possible file is 65 bytes: the fixed header, one field definition and the
  // terminator.
  if (size < 32 + 32 + 1) return fail(headerError(path, QStringLiteral("檔案太短(%1 位元組)").arg(size)));
  const quint8 vb = static_cast<quint8>(d[0]);
  if (!knownVersion(vb))
    return fail(
        headerError(path, QStringLiteral("不支援的檔案類型 %1").arg(int(vb), 2, 16, QLatin1Char('0')).toUpper()));
  // Filled on the side and moved to the caller at the very end, so a failed read leaves the
  // caller's table unchanged.
  Table t;
  t.version = static_cast<Version>(vb);
  const bool visual = isVisual(t.version);
  {
    const int yy = static_cast<unsigned char>(d[1]), mm = static_cast<unsigned char>(d[2]),
              dd = static_cast<unsigned char>(d[3]);
    // The year byte is met in two forms. Below 100 it is two digits with a pivot at 80: 24 is 2024
    // and 99 is 1999. From 100 on it counts from 1900: 124 is 2024. An impossible date is dropped
    // without failing the read.
    QDate u(yy < 100 ? 1900 + yy + (yy < 80 ? 100 : 0) : 1900 + yy, mm, dd);
    t.updated = u.isValid() ? u : QDate();
  }
  const quint32 count = le32(d + 4);
  const int headerLen = le16(d + 8);
  const int recLen = le16(d + 10);
  // Everything up to headerLen is read without further size checks, so it must lie within the
  // data.
  if (headerLen < 32 + 32 + 1 || headerLen > size)
    return fail(headerError(path, QStringLiteral("表頭長度 %1 不合(檔案 %2 位元組)").arg(headerLen).arg(size)));
  if (recLen < 2) return fail(headerError(path, QStringLiteral("記錄長度 %1 不合").arg(recLen)));

  // Field list: 32 bytes a field up to the terminator.
  Layout lay;
  QList<char> rawFlags;
  // Definitions start after the 32 fixed bytes; offset starts at 1 to leave room for the deletion
  // mark.
  int pos = 32, offset = 1;
  bool terminated = false;
  bool nullFlagsSeen = false;
  while (pos < headerLen) {
    if (d[pos] == 0x0D) {
      terminated = true;
      break;
    }
    if (pos + 32 > headerLen) return fail(headerError(path, QStringLiteral("欄位定義不完整")));
    const char* fd = d + pos;
    int nameLen = 0;
    while (nameLen < 11 && fd[nameLen] != '\0') ++nameLen;
    QString name = QString::fromLatin1(fd, nameLen).trimmed();
    const char type = fd[11];
    const int width = static_cast<unsigned char>(fd[16]);
    const int decimals = static_cast<unsigned char>(fd[17]);
    const char flags = visual ? fd[18] : 0;
    const int fieldNo = static_cast<int>(t.fields.size()) + 1;
    bool nameOk = !name.isEmpty();
    for (QChar c : name)
      if (c.unicode() < 0x21 || c.unicode() > 0x7E) nameOk = false;
    if (!nameOk) return fail(headerError(path, QStringLiteral("第 %1 個欄位的名稱不合").arg(fieldNo)));
    // Its bytes take up room in the record, so offset moves on, but it is not added to the fields
    // and callers never see it.
    if (type == '0' && visual) {  // the null flags, a system field of their own
      if (nullFlagsSeen || width < 1) return fail(headerError(path, QStringLiteral("空值旗標欄位不合")));
      nullFlagsSeen = true;
      lay.nullOffset = offset;
      lay.nullWidth = width;
      offset += width;
      pos += 32;
      continue;
    }
    if (!typeAllowed(t.version, type))
      return fail(
          headerError(path, QStringLiteral("欄位 %1 的類型 '%2' 不支援").arg(name, QString::fromLatin1(&type, 1))));
    const int fixed = fixedWidth(t.version, type);
    bool widthOk = width >= 1;
    // Both memo pointer widths are accepted whatever the version, because the rows below are
    // decoded by width.
    if (fixed && width != fixed && !(type == 'M' && (width == 4 || width == 10))) widthOk = false;
    if ((type == 'N' || type == 'F') && (width > 20 || decimals >= width)) widthOk = false;
    if (type == 'B' && decimals > 18) widthOk = false;
    if (!widthOk)
      return fail(headerError(path, QStringLiteral("欄位 %1 的寬度 %2,%3 不合").arg(name).arg(width).arg(decimals)));
    // Names must differ without regard to case, or fieldIndex could never reach the second one.
    for (const Field& other : std::as_const(t.fields))
      if (other.name.compare(name, Qt::CaseInsensitive) == 0)
        return fail(headerError(path, QStringLiteral("欄位 %1 重複").arg(name)));
    Field fld;
    fld.name = name.toUpper();
    fld.type = type;
    fld.width = width;
    fld.decimals = (type == 'N' || type == 'F' || type == 'B') ? decimals : 0;
    fld.nullable = visual && (flags & 0x02);
    t.fields.append(fld);
    lay.offsets.append(offset);
    offset += width;
    pos += 32;
  }
  if (!terminated && pos != headerLen) return fail(headerError(path, QStringLiteral("欄位定義不完整")));
  if (t.fields.isEmpty()) return fail(headerError(path, QStringLiteral("沒有欄位")));
  // The deletion mark and all widths must add up to the stated length: C(10) and N(8) make 1 + 10
  // + 8 = 19. Otherwise each record after the first would be read from the wrong place.
  if (offset != recLen)
    return fail(headerError(path, QStringLiteral("記錄長度 %1 與欄位寬度合計 %2 不符").arg(recLen).arg(offset)));
  int nullable = 0;
  // Null bits are numbered over the nullable fields alone: with the first and third of three
  // fields nullable, the bits are 0, -1, 1.
  for (const Field& fld : std::as_const(t.fields)) lay.nullBits.append(fld.nullable ? nullable++ : -1);
  if (nullable > lay.nullWidth * 8)
    return fail(headerError(path, QStringLiteral("空值旗標欄位不足 %1 個欄位").arg(nullable)));
  // Whole records the file can hold. With count no greater than this, each record read below lies
  // inside the data; bytes after the last one are ignored.
  const qint64 fit = (size - headerLen) / recLen;
  if (qint64(count) > fit)
    return fail(headerError(path, QStringLiteral("表頭記錄數 %1 超過檔案所含 %2 筆").arg(count).arg(fit)));

  // Memo file.
  QByteArray memo;
  int blockSize = 0;
  QString mpath;
  // A table with a memo field needs its memo file even if no row points into it.
  if (t.hasMemo()) {
    mpath = memoPath(path);
    QFile mf(mpath);
    if (!mf.open(QIODevice::ReadOnly))
      return fail(headerError(
          path, QStringLiteral("備註檔 %1 無法開啟(%2)").arg(QDir::toNativeSeparators(mpath), mf.errorString())));
    memo = mf.readAll();
    if (memo.size() < 8) return fail(headerError(mpath, QStringLiteral("備註檔表頭不完整")));
    // The block size comes from the file, as other programs may use one that differs from the
    // writer's 64. Zero is refused, since it would put every block at position 0.
    blockSize = be16(memo.constData() + 6);
    if (blockSize == 0) return fail(headerError(mpath, QStringLiteral("備註檔區塊大小為 0")));
  }

  t.rows.reserve(static_cast<int>(count));
  for (quint32 r = 0; r < count; ++r) {
    // Widened before multiplying, so that large tables do not overflow an int.
    const char* rec = d + headerLen + qint64(r) * recLen;
    const int rowNo = static_cast<int>(r) + 1;
    Row row;
    if (rec[0] == '*') row.deleted = true;
    else if (rec[0] != ' ')
      return fail(fieldError(path, rowNo, QStringLiteral("(刪除記號)"), QStringLiteral("刪除記號不合")));
    row.values.reserve(t.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) {
      const Field& fld = t.fields[i];
      const char* p = rec + lay.offsets[i];
      const int bit = lay.nullBits[i];
      // Tested before decoding, so whatever bytes a null cell holds cannot fail the read. Bit 10,
      // for one, is bit 2 of the second flag byte.
      if (bit >= 0 && (static_cast<unsigned char>(rec[lay.nullOffset + bit / 8]) >> (bit % 8)) & 1) {
        row.values.append(QVariant());
        continue;
      }
      auto bad = [&](const QString& what) { return fail(fieldError(path, rowNo, fld.name, what)); };
      switch (fld.type) {
        case 'C': {
          // Blanks and NULs are padding. A character cut at the end goes first, then the
          // padding before it: "B002  \xA4   " reads "B002", as it reads once written back.
          auto padding = [&](int n) {
            while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
            return n;
          };
          // For the ten bytes of that example the inner call gives 7, the whole characters end at
          // 6, and the outer call takes off two more blanks to leave 4.
          const int n = padding(wholeBig5Bytes(p, padding(fld.width)));
          QString v = decodeBig5(p, n);
          // NULs inside the text become blanks, so they cannot cut it short later on.
          v.replace(QChar(0), QLatin1Char(' '));
          // What decoding leaves at the end (a NUL before a cut character, a blank after a byte
          // that is no Big5) is padding as well.
          qsizetype end = v.size();
          while (end > 0 && v.at(end - 1) == QLatin1Char(' ')) --end;
          v.truncate(end);
          row.values.append(v);
          break;
        }
        case 'N':
        case 'F': {
          auto v = parseNumber(p, fld.width);
          if (!v) return bad(QStringLiteral("數值 '%1' 不合").arg(QString::fromLatin1(p, fld.width).trimmed()));
          row.values.append(QVariant::fromValue(*v));
          break;
        }
        case 'D': {
          bool blank = true;
          // Zeros count as blank too, so "00000000" is the empty date and not an error.
          for (int k = 0; k < 8; ++k)
            if (p[k] != ' ' && p[k] != '\0' && p[k] != '0') blank = false;
          if (blank) {
            row.values.append(QDate());
            break;
          }
          bool digits = true;
          for (int k = 0; k < 8; ++k)
            if (p[k] < '0' || p[k] > '9') digits = false;
          QDate dt;
          if (digits) {
            auto num = [&](int a, int n) { return QByteArray(p + a, n).toInt(); };
            // Eight digits are not yet a date: 20230230 makes an invalid QDate and is refused
            // below.
            dt = QDate(num(0, 4), num(4, 2), num(6, 2));
          }
          if (!dt.isValid()) return bad(QStringLiteral("日期 '%1' 不合").arg(QString::fromLatin1(p, 8)));
          row.values.append(dt);
          break;
        }
        case 'L': {
          const char c = p[0];
          // A logical that was never filled in ('?', blank or NUL) reads as false, so the
          // difference is lost once the table is written back.
          if (c == 'T' || c == 't' || c == 'Y' || c == 'y') row.values.append(true);
          else if (c == 'F' || c == 'f' || c == 'N' || c == 'n' || c == '?' || c == ' ' || c == '\0')
            row.values.append(false);
          else return bad(QStringLiteral("邏輯值 '%1' 不合").arg(QString::fromLatin1(&c, 1)));
          break;
        }
        // The unsigned bytes are reinterpreted as signed: FF FF FF FF is -1.
        case 'I': row.values.append(static_cast<int>(static_cast<qint32>(le32(p)))); break;
        case 'T': {
          // A moment is two integers: the Julian day number, then the milliseconds since midnight.
          // Both zero is the empty value.
          const qint32 jd = static_cast<qint32>(le32(p));
          const qint32 ms = static_cast<qint32>(le32(p + 4));
          if (jd == 0 && ms == 0) {
            row.values.append(QDateTime());
            break;
          }
          const QDate dt = QDate::fromJulianDay(jd);
          if (jd <= 0 || ms < 0 || ms >= 86400000 || !dt.isValid()) return bad(QStringLiteral("日期時間不合"));
          row.values.append(QDateTime(dt, QTime::fromMSecsSinceStartOfDay(ms)));
          break;
        }
        case 'B': {
          // Put together from bytes, so the result does not depend on the byte order of the
          // machine.
          quint64 bits = quint64(le32(p)) | quint64(le32(p + 4)) << 32;
          double v;
          std::memcpy(&v, &bits, sizeof v);
          if (!std::isfinite(v)) return bad(QStringLiteral("數值不合"));
          row.values.append(v);
          break;
        }
        case 'Y': {
          const qint64 v = static_cast<qint64>(quint64(le32(p)) | quint64(le32(p + 4)) << 32);
          // A fixed count of ten-thousandths: 123456 is 12.3456.
          row.values.append(QVariant::fromValue(Decimal::fromScaled(v, 4)));
          break;
        }
        case 'M': {
          qint64 block = 0;
          // Decided by the field's width, not the version, to match the check of the field list.
          if (fld.width == 4) {
            block = le32(p);
          } else {
            auto v = parseNumber(p, fld.width);
            if (!v || v->scale() > 0 || v->isNegative())
              return bad(QStringLiteral("備註區塊編號 '%1' 不合").arg(QString::fromLatin1(p, fld.width).trimmed()));
            block = v->toLongLong();
          }
          // Block 0 would lie in the memo file's header, so it stands for an empty memo.
          if (block == 0) {
            row.values.append(QString());
            break;
          }
          // Blocks are counted from the start of the file, header included: with blocks of 64,
          // block 8 begins at 8 * 64 = 512, right after the header.
          const qint64 at = block * blockSize;
          const qint64 msize = memo.size();
          // The block's own 8-byte head must be inside the file before its kind and length are
          // read.
          if (at < kMemoHeader || at + 8 > msize)
            return bad(QStringLiteral("備註區塊 %1 超出備註檔 %2").arg(block).arg(QDir::toNativeSeparators(mpath)));
          const quint32 kind = be32(memo.constData() + at);
          const quint32 len = be32(memo.constData() + at + 4);
          if (kind > 2) return bad(QStringLiteral("備註區塊 %1 已損壞").arg(block));
          // The length does not count the 8 bytes before the text. Compared in 64 bits, so a huge
          // length cannot wrap past the check.
          if (qint64(len) > msize - at - 8)
            return bad(QStringLiteral("備註區塊 %1 的長度 %2 超出備註檔").arg(block).arg(len));
          row.values.append(decodeBig5(memo.constData() + at + 8, static_cast<int>(len)));
          break;
        }
        default: return bad(QStringLiteral("類型不支援"));
      }
    }
    t.rows.append(std::move(row));
  }
  *table = std::move(t);
  return true;
}

// ---------------------------------------------------------------- writing

namespace {

// No result means the value is no number, which the caller reports with row and field. Empty text,
// and so an invalid value too, is zero. A double is taken to 10 decimals, and one that is not
// finite is refused because no decimal can hold it.
std::optional<Decimal> toDecimal(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short: return Decimal(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double x = v.toDouble();
      if (!std::isfinite(x)) return std::nullopt;
      return Decimal::fromDouble(x, 10);
    }
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    default: break;
  }
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) return Decimal(0);
  return Decimal::parse(s);
}

// Writes the bytes to a temporary file and hands it over through out, still due for removal. It is
// made in the target's own directory because a rename works only within one file system.
bool writeFile(const QString& target, const QByteArray& bytes, std::unique_ptr<QTemporaryFile>* out, QString* error) {
  QFileInfo fi(target);
  auto tmp = std::make_unique<QTemporaryFile>(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                                              QStringLiteral(".XXXXXX"));
  if (!tmp->open()) {
    *error = headerError(target, QStringLiteral("無法建立暫存檔(%1)").arg(tmp->errorString()));
    return false;
  }
  // Temporary files are created for the owner alone, and the rename keeps the mode, so the table
  // would otherwise be unreadable to others.
  tmp->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
  // Forced to disk before any rename, so that the new name does not come to stand for bytes not
  // yet written.
  if (tmp->write(bytes) != bytes.size() || !tmp->flush() || ::fsync(tmp->handle()) != 0) {
    *error = headerError(target, QStringLiteral("寫入失敗(%1)").arg(tmp->errorString()));
    return false;
  }
  tmp->close();
  *out = std::move(tmp);
  return true;
}

bool renameOver(QTemporaryFile& tmp, const QString& target, QString* error) {
  if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
    *error = headerError(target, QStringLiteral("無法取代檔案(%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }
  // Given up only once the rename has worked. Until then the object deletes its file when
  // destroyed, so a failed write leaves no stray file behind.
  tmp.setAutoRemove(false);
  return true;
}

}  // namespace

bool write(const QString& path, const Table& table, QString* error) {
  // Takes the message when the caller passes no error, as the helpers below write through the
  // pointer unchecked.
  QString scratch;
  QString& err = error ? *error : scratch;
  auto fail = [&](const QString& e) {
    err = e;
    return false;
  };
  const Version v = table.version;
  if (!knownVersion(static_cast<quint8>(v))) return fail(headerError(path, QStringLiteral("不支援的檔案類型")));
  const bool visual = isVisual(v);
  if (table.fields.isEmpty() || table.fields.size() > 255) return fail(headerError(path, QStringLiteral("欄位數不合")));

  // Layout and checks of the field list.
  QList<Field> fields = table.fields;
  Layout lay;
  int offset = 1, nullable = 0;
  for (int i = 0; i < fields.size(); ++i) {
    // fields is a copy, so the names and widths put in order here leave the caller's table as it
    // was.
    Field& f = fields[i];
    f.name = f.name.trimmed().toUpper();
    // Stricter than reading, which takes any printable ASCII and up to 11 bytes: here at most 10
    // letters, digits or underscores, starting with a letter.
    bool nameOk = !f.name.isEmpty() && f.name.size() <= 10 && f.name.at(0).isLetter() && f.name.at(0).unicode() < 0x80;
    for (QChar c : f.name)
      if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_')))) nameOk = false;
    if (!nameOk) return fail(headerError(path, QStringLiteral("欄位名稱 '%1' 不合").arg(f.name)));
    for (int k = 0; k < i; ++k)
      if (fields[k].name == f.name) return fail(headerError(path, QStringLiteral("欄位 %1 重複").arg(f.name)));
    if (!typeAllowed(v, f.type))
      return fail(headerError(path, QStringLiteral("欄位 %1 的類型 '%2' 不能寫入 %3 類表格檔")
                                        .arg(f.name, QString::fromLatin1(&f.type, 1), versionText(v))));
    if (f.nullable && !visual)
      return fail(
          headerError(path, QStringLiteral("欄位 %1 允許空值, %2 類表格檔無空值旗標").arg(f.name, versionText(v))));
    // The caller's width gives way to the fixed one, so a memo field read at width 10 becomes 4
    // when written as a Visual version.
    if (const int fixed = fixedWidth(v, f.type)) f.width = fixed;
    if (f.type != 'N' && f.type != 'F' && f.type != 'B') f.decimals = 0;
    bool widthOk = f.width >= 1 && f.width <= 254;
    // With decimals there must be room for the point and one digit before it: N(5,3) can hold
    // "1.234", N(4,3) is refused.
    if ((f.type == 'N' || f.type == 'F') &&
        (f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2)))
      widthOk = false;
    if (f.type == 'B' && (f.decimals < 0 || f.decimals > 18)) widthOk = false;
    if (!widthOk)
      return fail(
          headerError(path, QStringLiteral("欄位 %1 的寬度 %2,%3 不合").arg(f.name).arg(f.width).arg(f.decimals)));
    lay.offsets.append(offset);
    offset += f.width;
    lay.nullBits.append(f.nullable ? nullable++ : -1);
  }
  if (nullable > 0) {
    lay.nullOffset = offset;
    // Rounded up to whole bytes: 9 nullable fields need (9 + 7) / 8 = 2.
    lay.nullWidth = (nullable + 7) / 8;
    offset += lay.nullWidth;
  }
  const int recLen = offset;
  // The header keeps the record length in two bytes, which end at 65535.
  if (recLen > 65500) return fail(headerError(path, QStringLiteral("記錄長度 %1 太長").arg(recLen)));
  const int nDesc = static_cast<int>(fields.size()) + (nullable > 0 ? 1 : 0);
  // For three fields without nulls this is 32 + 96 + 1 = 129, and 392 in a Visual version, which
  // adds the 263 bytes after the terminator.
  const int headerLen = 32 + 32 * nDesc + 1 + (visual ? kBacklink : 0);
  const bool memoFile = table.hasMemo();

  QByteArray memo;
  // The header takes up the first 512 / 64 = 8 blocks, so the first memo gets number 8.
  quint32 nextBlock = kMemoHeader / kMemoBlock;
  if (memoFile) memo.reserve(kMemoHeader + table.rows.size() * kMemoBlock);
  memo.fill('\0', memoFile ? kMemoHeader : 0);

  QByteArray out;
  out.reserve(headerLen + qsizetype(recLen) * table.rows.size() + 1);
  out.fill('\0', headerLen);
  // h points into out, so the header is completed before the first record is appended.
  char* h = out.data();
  h[0] = char(static_cast<quint8>(v));
  const QDate today = table.updated.isValid() ? table.updated : QDate::currentDate();
  // Counted from 1900 in one byte, so 2024 is stored as 124, which read turns back into 2024.
  h[1] = char(today.year() - 1900 > 255 ? 255 : today.year() - 1900);
  h[2] = char(today.month());
  h[3] = char(today.day());
  putLe(h + 4, quint64(table.rows.size()), 4);
  putLe(h + 8, quint64(headerLen), 2);
  putLe(h + 10, quint64(recLen), 2);
  if (visual && memoFile) h[28] = 0x02;
  h[29] = kCodePageBig5;
  auto descriptor = [&](int at, const QString& name, char type, int width, int decimals, int disp, char flags) {
    char* fd = h + 32 + 32 * at;
    const QByteArray n = name.toLatin1();
    // At most 10 of the 11 name bytes are filled; the last stays zero from the fill above and ends
    // the name.
    std::memcpy(fd, n.constData(), std::min<qsizetype>(n.size(), 10));
    fd[11] = type;
    if (visual) putLe(fd + 12, quint64(disp), 4);
    fd[16] = char(width);
    fd[17] = char(decimals);
    fd[18] = flags;
  };
  for (int i = 0; i < fields.size(); ++i)
    descriptor(i, fields[i].name, fields[i].type, fields[i].width, fields[i].decimals, lay.offsets[i],
               fields[i].nullable ? 0x02 : 0x00);
  // Last in the list, as its bytes are last in the record. Read knows it by its type '0', not by
  // its name.
  if (nullable > 0)
    descriptor(static_cast<int>(fields.size()), QStringLiteral("_NullFlags"), '0', lay.nullWidth, 0, lay.nullOffset,
               0x05);
  h[32 + 32 * nDesc] = 0x0D;

  QByteArray rec(recLen, ' ');
  for (int r = 0; r < table.rows.size(); ++r) {
    const Row& row = table.rows[r];
    const int rowNo = r + 1;
    // The buffer is shared by all rows. Blanking it pads short texts and keeps the previous row's
    // values from showing through where a case below writes nothing.
    rec.fill(' ');
    char* p0 = rec.data();
    p0[0] = row.deleted ? '*' : ' ';
    // The flags need zeros, not blanks: a blank is 0x20 and would mark the field of bit 5 as null.
    if (nullable > 0) std::memset(p0 + lay.nullOffset, 0, size_t(lay.nullWidth));
    for (int i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      char* p = p0 + lay.offsets[i];
      // A row with fewer values than fields is filled up with invalid ones, which become nulls or
      // blanks.
      const QVariant val = i < row.values.size() ? row.values[i] : QVariant();
      auto bad = [&](const QString& what) { return fail(fieldError(path, rowNo, f.name, what)); };
      const bool isNull = !val.isValid() || val.isNull();
      // Only an invalid value sets the null flag. A valid but null one, such as an empty QString
      // or QDate, is written as the type's blank.
      if (!val.isValid() && f.nullable) {
        const int bit = lay.nullBits[i];
        p0[lay.nullOffset + bit / 8] =
            char(static_cast<unsigned char>(p0[lay.nullOffset + bit / 8]) | (1u << (bit % 8)));
        // Binary fields get zeros in place of the blanks already there, which would form a number
        // of their own.
        if (f.type == 'I' || f.type == 'T' || f.type == 'B' || f.type == 'Y' || (f.type == 'M' && visual))
          std::memset(p, 0, size_t(f.width));
        continue;
      }
      switch (f.type) {
        case 'C': {
          // ASCII takes one byte a character, so a plain cut is right; other text is cut by Big5
          // bytes, which may be fewer characters than the width.
          const QByteArray b = encodeBig5(isAsciiText(val.toString()) ? val.toString().left(f.width)
                                                                      : text::big5Left(val.toString(), f.width));
          std::memcpy(p, b.constData(), size_t(std::min<qsizetype>(b.size(), f.width)));
          break;
        }
        case 'N':
        case 'F': {
          // Left blank, which reads back as zero.
          if (!val.isValid()) break;  // blank
          auto dnum = toDecimal(val);
          if (!dnum) return bad(QStringLiteral("數值 '%1' 不合").arg(val.toString()));
          const QByteArray s = dnum->rounded(f.decimals).toString(f.decimals).toLatin1();
          // A number too wide is an error and is never cut, as lost digits would leave a different
          // amount.
          if (s.size() > f.width)
            return bad(QStringLiteral("數值 %1 超過欄位寬度 %2").arg(QString::fromLatin1(s)).arg(f.width));
          // Right-aligned: "1234.56" in N(8,2) has 7 bytes and starts at the second, after one
          // blank.
          std::memcpy(p + f.width - s.size(), s.constData(), size_t(s.size()));
          break;
        }
        case 'D': {
          const QDate dt = val.metaType().id() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
          // The empty date stays as eight blanks.
          if (isNull || !dt.isValid()) break;
          if (dt.year() < 1 || dt.year() > 9999) return bad(QStringLiteral("日期超出範圍"));
          const QByteArray s = dt.toString(QStringLiteral("yyyyMMdd")).toLatin1();
          std::memcpy(p, s.constData(), 8);
          break;
        }
        case 'L': p[0] = val.toBool() ? 'T' : 'F'; break;
        case 'I': {
          auto dnum = isNull ? std::optional<Decimal>(Decimal(0)) : toDecimal(val);
          // Nothing is rounded silently: 3.00 passes, 3.5 is refused.
          if (!dnum || (dnum->scale() > 0 && dnum->rounded(0) != *dnum))
            return bad(QStringLiteral("整數 '%1' 不合").arg(val.toString()));
          const __int128 x = dnum->scaledTo(0);
          if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
            return bad(QStringLiteral("整數 %1 超出範圍").arg(dnum->toString()));
          // The casts keep the two's complement pattern in 32 bits, so -1 is written as FF FF FF
          // FF.
          putLe(p, quint64(static_cast<quint32>(static_cast<qint32>(x))), 4);
          break;
        }
        case 'T': {
          QDateTime dt =
              val.metaType().id() == QMetaType::QDate ? QDateTime(val.toDate(), QTime(0, 0)) : val.toDateTime();
          // Eight zero bytes, the pair that read takes as empty.
          if (isNull || !dt.isValid()) {
            std::memset(p, 0, 8);
            break;
          }
          putLe(p, quint64(static_cast<quint32>(dt.date().toJulianDay())), 4);
          putLe(p + 4, quint64(static_cast<quint32>(dt.time().msecsSinceStartOfDay())), 4);
          break;
        }
        case 'B': {
          double x = 0;
          if (!isNull) {
            if (val.metaType() == QMetaType::fromType<Decimal>()) x = val.value<Decimal>().toDouble();
            else {
              bool ok = false;
              x = val.toDouble(&ok);
              if (!ok || !std::isfinite(x)) return bad(QStringLiteral("數值 '%1' 不合").arg(val.toString()));
            }
          }
          quint64 bits;
          std::memcpy(&bits, &x, sizeof bits);
          putLe(p, bits, 8);
          break;
        }
        case 'Y': {
          auto dnum = isNull ? std::optional<Decimal>(Decimal(0)) : toDecimal(val);
          if (!dnum) return bad(QStringLiteral("數值 '%1' 不合").arg(val.toString()));
          // Stored in ten-thousandths: 12.5 goes out as 125000.
          const __int128 x = dnum->scaledTo(4);
          if (x < std::numeric_limits<qint64>::min() || x > std::numeric_limits<qint64>::max())
            return bad(QStringLiteral("金額 %1 超出範圍").arg(dnum->toString()));
          putLe(p, static_cast<quint64>(static_cast<qint64>(x)), 8);
          break;
        }
        case 'M': {
          const QByteArray b = isNull ? QByteArray() : encodeBig5(val.toString());
          // An empty memo takes no block. Its pointer is zero, or ten blanks in the text form, and
          // both read back as block 0.
          if (b.isEmpty()) {
            if (visual) std::memset(p, 0, 4);
            break;
          }
          // nextBlock times 64 equals the memo's size at this point; the padding below keeps it so
          // for the next memo.
          const quint32 block = nextBlock;
          const qsizetype at = memo.size();
          // Keeps the block numbers within the 32 bits the pointer has.
          if (qint64(at) + 8 + b.size() > qint64(std::numeric_limits<quint32>::max()) * kMemoBlock)
            return bad(QStringLiteral("備註檔太大"));
          memo.resize(at + 8);
          // The block's head is its kind, 1, and the length of the text without head or padding.
          putBe(memo.data() + at, 1, 4);
          putBe(memo.data() + at + 4, quint64(b.size()), 4);
          memo.append(b);
          // Filled up to a whole block: 100 bytes of text at block 8 bring the size to 512 + 8 +
          // 100 = 620, padded to 640, so the next memo starts at block 10.
          const qsizetype padded = (memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock;
          memo.append(QByteArray(padded - memo.size(), '\0'));
          nextBlock = static_cast<quint32>(padded / kMemoBlock);
          if (visual) putLe(p, block, 4);
          else {
            const QByteArray s = QByteArray::number(block);
            // Right-aligned in the ten digits, which hold even the largest 32-bit number.
            std::memcpy(p + 10 - s.size(), s.constData(), size_t(s.size()));
          }
          break;
        }
        default: return bad(QStringLiteral("類型不支援"));
      }
    }
    out.append(rec);
  }
  // One closing byte after the last record. Read goes by the record count and does not need it.
  out.append('\x1A');
  if (memoFile) {
    // The header is filled in last because the next free block is known only after all rows. Read
    // takes the block size from byte 6.
    putBe(memo.data(), nextBlock, 4);
    putBe(memo.data() + 6, kMemoBlock, 2);
  }

  // Both files complete beside their targets before either replaces anything: memo first, so
  // a table is never seen pointing into a memo file it was not written with.
  const QString mpath = memoPath(path);
  // Any return below destroys these, and with them the temporary files not yet renamed.
  std::unique_ptr<QTemporaryFile> tmpMemo, tmpTable;
  if (memoFile && !writeFile(mpath, memo, &tmpMemo, &err)) return false;
  if (!writeFile(path, out, &tmpTable, &err)) return false;
  if (memoFile && !renameOver(*tmpMemo, mpath, &err)) return false;
  if (!renameOver(*tmpTable, path, &err)) return false;
  // A memo file left from an earlier table of this name goes only after the new table is in place,
  // since the old table may still have pointed into it.
  if (!memoFile && QFileInfo::exists(mpath)) QFile::remove(mpath);
  return true;
}

}  // namespace sp::dbf
