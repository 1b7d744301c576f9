// The replay form of a fuzz target: runs the target once on every file named, or on every file
// of every folder named (a missing folder counts as empty), in name order. A fault aborts.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QFileInfo fi(arg);
    if (fi.isDir()) {
      const QDir dir(arg);
      for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) files << dir.filePath(f);
    } else if (fi.isFile()) {
      files << arg;
    }
  }
  for (const QString& path : files) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
      return 1;
    }
    const QByteArray bytes = f.readAll();
    std::fprintf(stderr, "replay: %s\n", qPrintable(path));
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
  }
  std::printf("replayed %lld files\n", static_cast<long long>(files.size()));
  if (files.isEmpty()) {
    std::fprintf(stderr, "replay: no input\n");
    return 1;
  }
  return 0;
}
