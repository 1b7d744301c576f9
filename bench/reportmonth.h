#pragma once
// The generated month every report bench runs over: 30 days of point-of-sale bills with one line
// each (3 shifts, 50 employees, 5,000 goods in 40 categories, 5,000 buying customers, mixed tax
// kinds and rates, a quarter paid by card), a return for every hundredth bill, a cash receipt
// per bill and a customer master of a tenth of the bills (at least 5,000). The month has
// 1,000,000 lines unless --lines=N or STOREPOS_BENCH_LINES says otherwise. On SQLite each size
// is made once and kept in the build folder (a new kMonthVersion makes it again); on PostgreSQL
// (STOREPOS_BENCH_BACKEND=postgres, the server of scripts/test-postgres) once a run, in a schema
// set of its own dropped at the end.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "bulkload.h"
#include "platform/db/database.h"
#include "schema/doc_totals.h"
#include "support/testdb.h"

namespace sp::bench {

inline int& monthLines() {
  static int n = 1000000;
  return n;
}
constexpr int kMonthGoods = 5000;
constexpr int kMonthBuyers = 5000;
// The customers on file: a tenth of the lines, at least every buying customer.
inline int monthCustomers() { return std::max(kMonthBuyers, monthLines() / 10); }
// The month's make; 4: customers, card numbers, returns and cash receipts beside the bills; 5: the
// bills marked as the ordering screen's, but every 25th (a back-office bill).
constexpr char kMonthVersion[] = "5";

inline bool monthOnPostgres() { return qEnvironmentVariable("STOREPOS_BENCH_BACKEND") == QLatin1String("postgres"); }

// --lines=N, else STOREPOS_BENCH_LINES, else a million; the flag is taken out before the bench's own.
inline void takeLinesFlag(int& argc, char** argv) {
  bool ok = false;
  const int env = qEnvironmentVariableIntValue("STOREPOS_BENCH_LINES", &ok);
  if (ok && env > 0) monthLines() = env;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (!a.startsWith("--lines=")) {
      argv[out++] = argv[i];
      continue;
    }
    const int n = a.mid(8).toInt(&ok);
    if (!ok || n <= 0) qFatal("--lines takes a positive number of lines: %s", argv[i]);
    monthLines() = n;
  }
  argc = out;
}

namespace detail {

// The SQL pieces of the fill, on either engine.
struct MonthSql {
  db::Database& db;
  bool pg;
  explicit MonthSql(db::Database& d) : db(d), pg(!d.isSqlite()) {}
  QString st(const char* table) const { return db.qualified(QStringLiteral("ST"), QLatin1String(table)); }
  // The last n digits of x, zero-padded.
  QString digits(const QString& x, int n) const {
    return pg ? QStringLiteral("lpad(CAST((%1) AS text), %2, '0')").arg(x).arg(n)
              : QStringLiteral("substr('%1' || (%2), -%3, %3)").arg(QString(n - 1, QLatin1Char('0')), x).arg(n);
  }
  // The date `days` after `from`.
  QString day(const QString& days, const char* from = "2024-05-01") const {
    return pg ? QStringLiteral("to_char(date '%1' + CAST(%2 AS integer), 'YYYY-MM-DD')").arg(QLatin1String(from), days)
              : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(QLatin1String(from), days);
  }
  QString series(qlonglong last) const {
    return pg ? QStringLiteral("WITH n(i) AS (SELECT CAST(generate_series(0, %1) AS bigint)) ").arg(last)
              : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                    .arg(last);
  }
};

}  // namespace detail

// The generated month in fresh tables; false with the engine's message in db.lastError().
inline bool fillMonth(db::Database& db) {
  const detail::MonthSql m(db);
  const int bills = monthLines(), returns = std::max(1, bills / 100);
  for (const char* t :
       {"outp", "possch", "opitem", "goods", "sales", "ctm", "cashin", "outback", "obitem", "currency"}) {
    db.dropTable(QStringLiteral("ST"), QLatin1String(t));
    if (!db.createTable(*db.tableDef(QLatin1String(t)))) return false;
  }
  if (!db.begin()) return false;
  bool ok = true;
  auto exec = [&](const QString& sql, const QVariantList& binds = {}) { ok = ok && db.exec(sql, binds); };
  for (int i = 1; i <= 3; ++i)
    exec(QStringLiteral("INSERT INTO %1 (\"schno\", \"schname\") VALUES (?, ?)").arg(m.st("possch")),
         {QStringLiteral("S%1").arg(i), QStringLiteral("班別%1").arg(i)});
  exec(QStringLiteral("INSERT INTO %1 (\"curtype\", \"exrate\", \"curname\", \"curdec\") VALUES ('NT', 10000, "
                      "'新台幣', 0)")
           .arg(m.st("currency")));
  // Amounts N(14,4) and rates N(10,4) are stored as counts of 1/10000. No printf widths in these
  // texts: QString::arg would take "%02" for its second argument.
  const QString buyer = QStringLiteral("'C' || %1").arg(m.digits(QStringLiteral("(i * 13) % %1").arg(kMonthBuyers), 6));
  ok = ok && bulkLoad(db, QStringLiteral("outp"), [&] {
         return db.exec(
             m.series(bills - 1) +
             QStringLiteral(
                 "INSERT INTO %1 (\"tradeno\", \"tradedate\", \"tradetime\", \"schno\", \"salesno\", \"ctmno\", "
                 "\"taxmark\", \"exrate\", \"amount\", \"tax\", \"tamount\", \"cashpay\", \"crdpay\", \"cardtype\", "
                 "\"crdno\", \"retcash\", \"debtamt\", \"recpno\", \"dtgno\", \"tkname\") "
                 "SELECT 'B' || %2, %3, %4 || ':' || %5, 'S' || (i % 3 + 1), 'E' || %6, %7, i % 3 + 1, "
                 "CASE i % 3 WHEN 0 THEN 0 WHEN 1 THEN 10000 ELSE 300000 END, (100 + i % 500) * 10000, "
                 "(100 + i % 500) * 500, (100 + i % 500) * 10500, "
                 "CASE i % 4 WHEN 0 THEN 0 ELSE (100 + i % 500) * 10500 END, "
                 "CASE i % 4 WHEN 0 THEN (100 + i % 500) * 10500 ELSE 0 END, i % 6, "
                 "CASE i % 4 WHEN 0 THEN '4311' || %8 ELSE '' END, CASE i % 10 WHEN 0 THEN 50000 ELSE 0 END, 0, "
                 "'AB' || %8, 'DBUSER', CASE i % 25 WHEN 24 THEN '' ELSE '%9' END FROM n")
                 .arg(m.st("outp"), m.digits(QStringLiteral("i"), 9), m.day(QStringLiteral("i * 30 / %1").arg(bills)),
                      m.digits(QStringLiteral("(i / 60) % 24"), 2), m.digits(QStringLiteral("i % 60"), 2),
                      m.digits(QStringLiteral("i % 50"), 2), buyer)
                 .arg(m.digits(QStringLiteral("i"), 8), QString::fromUtf8(schema::kBillSource)));
       });
  // One line per bill: its goods, 1 to 5 pieces at 20 to 219, the rate and customer of its bill.
  ok = ok && bulkLoad(db, QStringLiteral("opitem"), [&] {
         return db.exec(
             QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"line_no\", \"goodno\", "
                            "\"saleprice\", \"tradeqty\", \"exrate\", \"dtgno\") SELECT o.\"tradeno\", "
                            "o.\"tradedate\", o.\"ctmno\", 10, 'G' || %2, (20 + o.\"_rowid\" % 200) * 10000, "
                            "(1 + o.\"_rowid\" % 5) * 1000, o.\"exrate\", 'DBUSER' FROM %3 o ORDER BY o.\"_rowid\"")
                 .arg(m.st("opitem"), m.digits(QStringLiteral("(o.\"_rowid\" * 7) % %1").arg(kMonthGoods), 4),
                      m.st("outp")));
       });
  // A return of one piece of the line of every hundredth bill, a day later within the month.
  exec(m.series(returns - 1) +
       QStringLiteral("INSERT INTO %1 (\"tradeno\", \"otradeno\", \"ctmno\", \"tradedate\", \"taxmark\", "
                      "\"amount\", \"tax\", \"tamount\", \"salesno\", \"exrate\", \"dtgno\") "
                      "SELECT 'R' || %2, 'B' || %3, %4, %5, i % 3 + 1, 30000, 1500, 31500, 'E' || %6, 10000, "
                      "'DBUSER' FROM n")
           .arg(m.st("outback"), m.digits(QStringLiteral("i"), 9), m.digits(QStringLiteral("i * 100"), 9),
                QStringLiteral("'C' || %1").arg(m.digits(QStringLiteral("(i * 100 * 13) % %1").arg(kMonthBuyers), 6)),
                m.day(QStringLiteral("(i * 100 * 30 / %1 + 1) % 30").arg(bills)),
                m.digits(QStringLiteral("i * 100 % 50"), 2)));
  exec(QStringLiteral("INSERT INTO %1 (\"tradeno\", \"ctmno\", \"line_no\", \"tradedate\", \"goodno\", \"saleprice\", "
                      "\"tradeqty\", \"exrate\", \"dtgno\") SELECT b.\"tradeno\", b.\"ctmno\", 10, b.\"tradedate\", "
                      "i.\"goodno\", i.\"saleprice\", 1000, 10000, 'DBUSER' FROM %2 b JOIN %3 i ON i.\"tradeno\" = "
                      "b.\"otradeno\" ORDER BY b.\"_rowid\"")
           .arg(m.st("obitem"), m.st("outback"), m.st("opitem")));
  // The cash receipt the checkout writes with each bill.
  ok = ok && bulkLoad(db, QStringLiteral("cashin"), [&] {
         return db.exec(QStringLiteral("INSERT INTO %1 (\"cashino\", \"datadate\", \"ctmno\", \"cashpay\", "
                                       "\"totpay\", \"curtype\", \"exrate\", \"salesno\", \"remark\") "
                                       "SELECT 'K' || substr(o.\"tradeno\", 2), o.\"tradedate\", o.\"ctmno\", "
                                       "o.\"cashpay\", o.\"tamount\", 'NT', 10000, o.\"salesno\", '前台收銀轉帳' "
                                       "FROM %2 o ORDER BY o.\"_rowid\"")
                            .arg(m.st("cashin"), m.st("outp")));
       });
  ok = ok && bulkLoad(db, QStringLiteral("ctm"), [&] {
         return db.exec(
             m.series(monthCustomers() - 1) +
             QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\", \"shortname\", \"ctmkname\", \"datadate\", "
                            "\"birthdate\", \"sex\", \"tel1\", \"addresss\", \"dtgno\") "
                            "SELECT 'C' || %2, '客戶' || i, '客' || i, CASE i % 3 WHEN 0 THEN '一般' WHEN 1 THEN "
                            "'會員' ELSE '批發' END, %3, %4, i % 2 + 1, '02-' || %5, '台北市中山路' || (i % 300) "
                            "|| '號', 'DBUSER' FROM n")
                 .arg(m.st("ctm"), m.digits(QStringLiteral("i"), 6), m.day(QStringLiteral("i % 1500"), "2020-01-01"),
                      m.day(QStringLiteral("(i % 40) * 365 + (i % 12) * 30 + 10"), "1965-01-01"),
                      m.digits(QStringLiteral("i"), 8)));
       });
  exec(m.series(kMonthGoods - 1) +
       QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"kindno\", \"unit\", \"model\") "
                      "SELECT 'G' || %2, '貨品' || i, 'K' || %3, '個', 'M' || (i % 7) FROM n")
           .arg(m.st("goods"), m.digits(QStringLiteral("i"), 4), m.digits(QStringLiteral("i % 40"), 2)));
  exec(m.series(49) + QStringLiteral("INSERT INTO %1 (\"salesno\", \"salesname\") SELECT 'E' || %2, '員工' || i FROM n")
                          .arg(m.st("sales"), m.digits(QStringLiteral("i"), 2)));
  if (!ok) {
    db.rollback();
    return false;
  }
  return db.commit();
}

// PostgreSQL: the month of this run, made at the first call.
inline std::unique_ptr<test::TestDatabase>& postgresMonthDatabase() {
  static std::unique_ptr<test::TestDatabase> tdb;
  return tdb;
}

// A connection to the month, made first when there is none of this size.
inline std::unique_ptr<db::Database> openMonth() {
  QString err;
  if (monthOnPostgres()) {
    auto& tdb = postgresMonthDatabase();
    if (tdb) {
      auto db = tdb->connect(&err);
      if (!db) qFatal("cannot connect: %s", qPrintable(err));
      return db;
    }
    tdb = std::make_unique<test::TestDatabase>(test::Backend::PostgreSQL);
    auto db = tdb->connect(&err);
    if (!db) qFatal("cannot connect (scripts/test-postgres, pg_start): %s", qPrintable(err));
    if (!fillMonth(*db)) qFatal("%s", qPrintable(db->lastError()));
    for (const char* t : {"outp", "opitem", "goods", "sales", "possch", "ctm", "cashin", "outback", "obitem"})
      db->exec(QStringLiteral("ANALYZE %1").arg(db->qualified("ST", QLatin1String(t))));
    return db;
  }
  // Beside the program in the build folder.
  const QString folder = QCoreApplication::applicationDirPath() +
                         (monthLines() == 1000000 ? QStringLiteral("/report_month")
                                                  : QStringLiteral("/report_month_%1").arg(monthLines()));
  QFile version(folder + QStringLiteral("/version"));
  const bool current = version.open(QIODevice::ReadOnly) && version.readAll().trimmed() == kMonthVersion;
  version.close();
  if (!current) QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  db::ConnectionSettings s;
  s.dataDir = folder;
  auto db = db::Database::open(s, &err);
  if (!db) qFatal("cannot open: %s", qPrintable(err));
  if (current && db->tableExists(QStringLiteral("ST"), QStringLiteral("opitem")) &&
      db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->qualified("ST", "opitem"))).toInt() == monthLines())
    return db;
  if (!fillMonth(*db)) qFatal("%s", qPrintable(db->lastError()));
  db->exec(QStringLiteral("ANALYZE"));
  if (!version.open(QIODevice::WriteOnly) || version.write(kMonthVersion) < 0)
    qFatal("cannot write the month's version");
  return db;
}

}  // namespace sp::bench
