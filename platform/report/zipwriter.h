#pragma once
// Zip archives for the OpenDocument files the word-processor export writes, through libzip.
#include <QByteArray>
#include <QString>
#include <vector>

namespace sp::report {

class ZipWriter {
 public:
  enum class Method { Stored, Deflated };
  // Entries are written in the order added; an OpenDocument mimetype must come first, stored.
  void add(const QString& name, const QByteArray& data, Method method = Method::Deflated);
  // Writes the whole archive, replacing path only once it is complete.
  bool write(const QString& path, QString* error) const;

 private:
  struct Entry {
    QByteArray name;
    QByteArray data;
    Method method;
  };
  std::vector<Entry> entries_;
};

}  // namespace sp::report
