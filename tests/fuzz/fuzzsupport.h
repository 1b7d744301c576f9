#pragma once
// Shared by the fuzz targets: the application object, a private folder for the readers that
// take a path, and the check that turns a disagreement into a crash the fuzzer keeps.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace sp::fuzz {

// A QApplication (widgets) or QCoreApplication on the offscreen platform, made once.
void ensureApp(bool widgets);

// A folder of this process, made once and removed at exit.
QString scratchFolder();
QString scratchPath(const QString& name);
void writeFile(const QString& path, const QByteArray& bytes);
void removeFile(const QString& path);

// A table file input: the table's bytes, then optionally kMemoMark and the memo file's bytes.
inline constexpr char kMemoMark[] = "<<FPT>>";
struct TableInput {
  QByteArray table;
  QByteArray memo;
  bool hasMemo = false;
};
TableInput splitTableInput(const std::uint8_t* data, std::size_t size);
// Writes the input as `<stem>.dbf` (and `<stem>.fpt` when it has a memo part, else no memo
// file) in the scratch folder; returns the table's path.
QString placeTableInput(const TableInput& in, const QString& stem);

// Text for the log: every character outside printable ASCII as \uXXXX, in quotes.
QString printable(const QString& s);

// Prints the disagreement and aborts, so that the fuzzer saves the input.
[[noreturn]] void fail(const char* target, const QString& what);

}  // namespace sp::fuzz

#define FUZZ_CHECK(target, cond, what)           \
  do {                                           \
    if (!(cond)) ::sp::fuzz::fail(target, what); \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
