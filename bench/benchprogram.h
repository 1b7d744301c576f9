#pragma once
// What the benches share: the backend they run on, the program started on fresh databases of it,
// and goods names as a tea shop or grocery keeps them.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"
#include "support/testdb.h"

namespace sp::bench {

// Runs the registered benchmarks with every message answered OK, as no one is there to press it.
inline int runBenchmarks(int* argc, char** argv) {
  frame::setMessageSink([](const frame::Message&) { return int(frame::kMsgOk); });
  ::benchmark::Initialize(argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  frame::setMessageSink({});
  return 0;
}

// SQLite; PostgreSQL with STOREPOS_BENCH_BACKEND=postgres on the server of scripts/test-postgres.
inline test::Backend benchBackend() {
  return qEnvironmentVariable("STOREPOS_BENCH_BACKEND") == QLatin1String("postgres") ? test::Backend::PostgreSQL
                                                                                     : test::Backend::SQLite;
}

// Fresh globals, program and temporary folders, and the program's connection on databases that
// `build` makes; a bench that cannot have them stops.
struct BenchProgram {
  QTemporaryDir dir, temp;
  std::unique_ptr<test::TestDatabase> tdb;
  db::Database* db = nullptr;

  explicit BenchProgram(const std::function<bool(db::Database&, QString*)>& build) {
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtemppath = temp.path() + QLatin1Char('/');
    frame::setProgramFolder(dir.path());
    tdb = std::make_unique<test::TestDatabase>(benchBackend());
    QString err;
    auto d = tdb->connect(&err);
    if (!d || !build(*d, &err)) qFatal("cannot build the databases: %s", qPrintable(err));
    db = d.get();
    frame::setDatabase(std::move(d));
  }
};

// Two to five common characters and the number's last three digits.
inline QString benchGoodsName(QRandomGenerator& rng, int i) {
  static const QString pool = QStringLiteral("紅綠奶茶咖啡檸檬蜂蜜珍珠冰熱大中小杯鮮果汁烏龍抹香草莓芒椰子巧克力焦糖");
  QString name;
  const int len = 2 + rng.bounded(4);
  for (int k = 0; k < len; ++k) name += pool.at(rng.bounded(pool.size()));
  return name + QString::number(i % 1000);
}

}  // namespace sp::bench
