/*
 * Gives the fuzz targets one Qt application, one scratch folder per process and a common way to
 * stop. A table input is split into table and memo bytes, then written under fixed names, so each
 * input replaces the one before it. Failures of the scratch files abort just as a failed check
 * does.
 */
#include "fuzzsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sp::fuzz {

void ensureApp(bool widgets) {
  // The first call decides the kind of application; a later call with another flag changes
  // nothing.
  if (QCoreApplication::instance()) return;
  // Set before the application is built, since Qt picks its platform then; a value already in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because Qt keeps referring to argc and argv while the application lives.
  static int argc = 1;
  static char name[] = "storepos-fuzz";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: the fuzzer leaves through exit().
  if (widgets) new QApplication(argc, argv);
  else new QCoreApplication(argc, argv);
}

QString scratchFolder() {
  // Built on first use. A normal exit removes the folder, an abort leaves it behind.
  static std::unique_ptr<QTemporaryDir> dir = [] {
    // A memory file system when there is one: every input is written and read back.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    auto d = std::make_unique<QTemporaryDir>(base + QStringLiteral("/storepos-fuzz-XXXXXX"));
    if (!d->isValid()) {
      std::fprintf(stderr, "fuzz: no scratch folder\n");
      std::abort();
    }
    return d;
  }();
  return dir->path();
}

QString scratchPath(const QString& name) { return QDir(scratchFolder()).filePath(name); }

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write counts as a failure too.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
    std::abort();
  }
}

void removeFile(const QString& path) { QFile::remove(path); }

TableInput splitTableInput(const std::uint8_t* data, std::size_t size) {
  TableInput in;
  const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype at = all.indexOf(kMemoMark);
  // Splits at the first mark: "AB<<FPT>>CD" gives AB and CD, and a later mark stays in the memo.
  if (at < 0) {
    in.table = all;
    return in;
  }
  in.table = all.left(at);
  // sizeof counts the closing zero, 8 - 1 = 7 bytes to skip.
  in.memo = all.mid(at + qsizetype(sizeof(kMemoMark) - 1));
  in.hasMemo = true;
  return in;
}

QString placeTableInput(const TableInput& in, const QString& stem) {
  const QString table = scratchPath(stem + QStringLiteral(".dbf"));
  const QString memo = scratchPath(stem + QStringLiteral(".fpt"));
  writeFile(table, in.table);
  // An empty memo part still makes a file; without a mark, an earlier input's memo must go, or it
  // would lie beside this table.
  if (in.hasMemo) writeFile(memo, in.memo);
  else removeFile(memo);
  return table;
}

QString printable(const QString& s) {
  QString out = QStringLiteral("\"");
  for (QChar c : s) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) out += c;
    else out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
  }
  return out + QLatin1Char('"');
}

void fail(const char* target, const QString& what) {
  std::fprintf(stderr, "fuzz %s: %s\n", target, qPrintable(what));
  std::fflush(stderr);
  std::abort();
}

}  // namespace sp::fuzz
