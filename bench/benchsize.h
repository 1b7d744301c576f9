#pragma once
// The data size of a bench: `--rows=N` on its command line or STOREPOS_BENCH_ROWS=N, else the
// bench's own size, so that runs at 10,000, 100,000 and 1,000,000 rows show how the time grows.
#include <QByteArray>
#include <cstdio>
#include <cstring>

namespace sp::bench {

inline int& rowsFlag() {
  static int n = 0;
  return n;
}

// Takes --rows=N out of the arguments; call before benchmark::Initialize.
inline void takeRowsFlag(int* argc, char** argv) {
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0) {
      rowsFlag() = QByteArray(argv[i] + 7).toInt();
      continue;
    }
    argv[out++] = argv[i];
  }
  *argc = out;
  argv[out] = nullptr;
}

inline int rows(int fallback) {
  if (rowsFlag() > 0) return rowsFlag();
  const int n = qEnvironmentVariableIntValue("STOREPOS_BENCH_ROWS");
  return n > 0 ? n : fallback;
}

}  // namespace sp::bench
