#include "platform/report/zipwriter.h"

#include <QFile>
#include <QtEndian>
#include <array>

namespace sp::report {

quint32 crc32(const QByteArray& data) {
  static const auto table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  quint32 c = 0xFFFFFFFFu;
  for (char ch : data) c = table[(c ^ static_cast<quint8>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void ZipWriter::add(const QString& name, const QByteArray& data) {
  entries_.push_back(Entry{name.toUtf8(), data, crc32(data)});
}

namespace {
void put16(QByteArray& b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}
void put32(QByteArray& b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}
}  // namespace

QByteArray ZipWriter::archive() const {
  const QDate d = stamp_.date();
  const QTime t = stamp_.time();
  const quint16 dosTime = static_cast<quint16>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
  const quint16 dosDate = static_cast<quint16>(((std::max(1980, d.year()) - 1980) << 9) | (d.month() << 5) | d.day());
  QByteArray out, central;
  for (const Entry& e : entries_) {
    const quint32 offset = static_cast<quint32>(out.size());
    put32(out, 0x04034b50);
    put16(out, 20);      // version needed
    put16(out, 0x0800);  // names are UTF-8
    put16(out, 0);       // stored
    put16(out, dosTime);
    put16(out, dosDate);
    put32(out, e.crc);
    put32(out, static_cast<quint32>(e.data.size()));
    put32(out, static_cast<quint32>(e.data.size()));
    put16(out, static_cast<quint16>(e.name.size()));
    put16(out, 0);
    out.append(e.name);
    out.append(e.data);

    put32(central, 0x02014b50);
    put16(central, 20);
    put16(central, 20);
    put16(central, 0x0800);
    put16(central, 0);
    put16(central, dosTime);
    put16(central, dosDate);
    put32(central, e.crc);
    put32(central, static_cast<quint32>(e.data.size()));
    put32(central, static_cast<quint32>(e.data.size()));
    put16(central, static_cast<quint16>(e.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, offset);
    central.append(e.name);
  }
  const quint32 centralOffset = static_cast<quint32>(out.size());
  out.append(central);
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<quint16>(entries_.size()));
  put16(out, static_cast<quint16>(entries_.size()));
  put32(out, static_cast<quint32>(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

bool ZipWriter::write(const QString& path, QString* error) const {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(archive()) < 0 || !f.flush()) {
    if (error) *error = QStringLiteral("無法寫入檔案 %1:%2").arg(path, f.errorString());
    return false;
  }
  return true;
}

}  // namespace sp::report
