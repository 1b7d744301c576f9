#pragma once
// A small writer of zip archives with stored (uncompressed) entries, enough for the
// OpenDocument files the word-processor export writes.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace sp::report {

quint32 crc32(const QByteArray& data);

class ZipWriter {
 public:
  void add(const QString& name, const QByteArray& data);
  QByteArray archive() const;
  bool write(const QString& path, QString* error) const;

 private:
  struct Entry {
    QByteArray name;
    QByteArray data;
    quint32 crc = 0;
  };
  std::vector<Entry> entries_;
  QDateTime stamp_ = QDateTime::currentDateTime();
};

}  // namespace sp::report
