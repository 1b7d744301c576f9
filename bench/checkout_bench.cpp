// The whole checkout save of the ordering screen (bill and its number, eight lines, stock, cash
// receipt, invoice number, points) through pos::CheckoutSave, against the same statements on the
// raw SQLite C API with ST and TAX attached, the same journal and sync, each on its own copy of
// the same files. The disk's sync time wanders on a shared machine, so single saves alternate
// (ours, raw, raw, ours, ...) over many rounds and the medians are compared; prints both and the
// share ours keeps of the raw rate (bound 95%). Goods on file: --rows=N or STOREPOS_BENCH_ROWS (100).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/benchsize.h"
#include "bench/bulkload.h"
#include "frame/globals.h"
#include "frame/settings.h"
#include "frame/settingscatalog.h"
#include "frame/workspace.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/rules/bill.h"
#include "pos/rules/checkoutsave.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"

using namespace sp;

namespace {

constexpr int kLines = 8;
const QDate kDay(2024, 5, 20);

QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }
int goodsRows() { return bench::rows(100); }
// The goods of line `line` of save `round`, spread over the goods on file.
QString lineGoods(int round, int line) {
  return goodsCode(static_cast<int>((static_cast<qint64>(round) * kLines + line) * 7919 % goodsRows()));
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The files both saves start from, made once: the goods in one statement with their indexes
// made after them, as a re-index leaves them. Each save then works on its own copy, so the two
// start from the very same pages.
// ST and TAX of a folder, on one connection.
std::unique_ptr<db::Database> openData(const QString& dir, QString* err) {
  db::ConnectionSettings s;
  s.dataDir = dir;
  s.databases = {QStringLiteral("ST"), QStringLiteral("TAX")};
  return db::Database::open(s, err);
}

struct Template {
  QTemporaryDir dir;
  Template() {
    QString err;
    std::unique_ptr<db::Database> db = openData(dir.path(), &err);
    if (!db || !schema::_indextax(*db, {}, &err) || !schema::_indexst(*db, {}, &err))
      qFatal("cannot build: %s", qPrintable(err));
    const bool loaded = bench::bulkLoad(*db, QStringLiteral("goods"), [&] {
      return db->exec(QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"quantity\") WITH RECURSIVE n(i) AS "
                                     "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                     "SELECT 'G' || substr('000000' || i, -6), '貨品' || i, 0 FROM n")
                          .arg(db->qualified("ST", "goods")),
                      {goodsRows()});
    });
    db->begin();
    db->exec(QStringLiteral("INSERT INTO %1 (\"ctmno\") VALUES ('C1')").arg(db->qualified("ST", "ctm")));
    db->exec(QStringLiteral("INSERT INTO %1 (\"outseqno\", \"ocashseqno\") VALUES ('A00000', 'R00000')")
                 .arg(db->qualified("ST", "seqno")));
    db->exec(
        QStringLiteral(
            "INSERT INTO %1 (\"tradeno\", \"rphead3\", \"init3\", \"final3\", \"rphead2\", \"init2\", \"final2\", "
            "\"brecpmoth\", \"erecpmoth\", \"rfixmark\", \"clsmark\") VALUES ('0001', 'KM', '00000001', '99999999', "
            "'AB', '00000001', '99999999', '11305', '11306', 1, 0)")
            .arg(db->qualified("TAX", "recpseq")));
    if (!loaded || !db->commit() ||
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db->qualified("ST", "goods"))).toInt() != goodsRows())
      qFatal("cannot fill: %s", qPrintable(db->lastError()));
  }
};

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  explicit Fixture(const Template& from) {
    for (const QString& f : {QStringLiteral("ST"), QStringLiteral("TAX")})
      if (!QFile::copy(from.dir.filePath(f), dir.filePath(f))) qFatal("cannot copy %s", qPrintable(f));
    QString err;
    db = openData(dir.path(), &err);
    if (!db) qFatal("cannot open: %s", qPrintable(err));
  }
};

void settings() {
  namespace st = frame::setting;
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  frame::globals().xtoday = kDay;
  st::put(st::tillno, QStringLiteral("T01"));
  st::put(st::billnoscheme, '0');
  st::put(st::billnohead, QStringLiteral("A"));
  st::put(st::cashnoscheme, '0');
  st::put(st::cashnohead, QStringLiteral("R"));
  st::put(st::recpsetno, QStringLiteral("0001"));
  st::put(st::pointmode, '1');
}

double g_pos = 0, g_raw = 0;  // median milliseconds a save

// Our save: the bill is made untimed, the save alone is timed.
struct Ours {
  explicit Ours(const Template& t) : f(t) {
    plan.invoicePages = 1;
    plan.points = [](const pos::OrderBill& b) {
      return std::pair<db::Decimal, db::Decimal>{b.num(QStringLiteral("amount")).divided(db::Decimal(100), 0),
                                                 db::Decimal(0)};
    };
  }
  Fixture f;
  pos::CheckoutSave save{*f.db};
  pos::SavePlan plan;
  QString error;
  double once(int round) {
    frame::Workspace ws(*f.db);
    db::Cursor* head = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row);
    db::Cursor* items = ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table);
    head->append();
    pos::OrderBill bill(*f.db, *head, *items);
    bill.setTaxKind(QString::fromUtf8(pos::kTriplicate));
    bill.setField(QStringLiteral("tradedate"), QVariant(kDay));
    bill.setField(QStringLiteral("ctmno"), QStringLiteral("C1"));
    bill.setField(QStringLiteral("stno"), QStringLiteral("T01"));
    for (int i = 0; i < kLines; ++i) {
      const int row = bill.appendLine();
      items->setValue(QStringLiteral("goodno"), lineGoods(round, i));
      items->setValue(QStringLiteral("tradeqty"), db::Decimal(1));
      items->setValue(QStringLiteral("saleprice"), db::Decimal(100));
      items->setValue(QStringLiteral("line_no"), i + 1);
      items->setValue(QStringLiteral("pkno"), i + 1);
      bill.lineEdited(row);
    }
    bill.billtotals();
    bill.setField(QStringLiteral("cashpay"), bill.num(QStringLiteral("tamount")));
    const Clock::time_point t = Clock::now();
    const pos::SaveResult r = save.save(bill, plan);
    const double ms = msSince(t);
    if (!r.ok) error = r.message + QLatin1Char(' ') + r.error;
    return ms;
  }
};

// Prepared statements of one connection, run and reset in one call.
struct Raw {
  sqlite3* h = nullptr;
  QList<sqlite3_stmt*> all;
  sqlite3_stmt* prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(h));
    all << st;
    return st;
  }
  // An insert of every field of the table, blanks bound.
  sqlite3_stmt* insertAll(const QString& schemaName, const db::TableDef& t) {
    QStringList cols, marks;
    for (const auto& fd : t.fields) cols << db::Database::quote(fd.name), marks << QStringLiteral("?");
    return prepare(QStringLiteral("INSERT INTO \"%1\".\"%2\" (%3) VALUES (%4)")
                       .arg(schemaName, t.name, cols.join(','), marks.join(',')));
  }
  static void bind(sqlite3_stmt* st, int i, const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::LongLong:
      case QMetaType::Int:
      case QMetaType::Bool: sqlite3_bind_int64(st, i, v.toLongLong()); break;
      case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); break;
      default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
      }
    }
  }
  // Binds a full row: every field blank except the ones given (stored forms).
  static void bindRow(sqlite3_stmt* st, const db::TableDef& t, const QMap<QString, QVariant>& values) {
    for (int i = 0; i < t.fields.size(); ++i) {
      const db::FieldDef& fd = t.fields[i];
      const auto it = values.constFind(fd.name);
      bind(st, i + 1, db::toStorage(fd, db::normalize(fd, it == values.cend() ? QVariant() : *it)));
    }
  }
  bool step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  QString text(sqlite3_stmt* st) {
    QString s;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return s;
  }
};

// The same save on the C API: statements prepared once, every round binds and steps them.
struct RawSave {
  Fixture f;
  Raw r;
  const db::TableDef *outp, *opitem, *cashin, *cashtra, *dgoods, *cprepay, *recplog;
  sqlite3_stmt *lock, *selBill, *maxBill, *updBill, *selCash, *maxCash, *updCash, *selInv, *logged, *onBill, *updInv,
      *insLog, *referrers, *insOutp, *cost, *insItem, *updGoods, *updDgoods, *insDgoods, *insCash, *insTra, *points,
      *updPre, *insPre;
  QVariant day, minusOne, pointsDelta;
  int serial = 0, cashSerial = 0, invoice = 0;
  QString error;

  explicit RawSave(const Template& t) : f(t) {
    const QString dir = f.dir.path();
    f.db.reset();
    sqlite3_open((dir + QStringLiteral("/ST")).toUtf8().constData(), &r.h);
    // The store's own text order: its indexes are in it, so any program writing its files must
    // compare keys the same way (Big5 bytes, blanks at the end ignored).
    db::Database::addSqliteCollations(r.h);
    sqlite3_exec(r.h, ("ATTACH DATABASE '" + (dir + QStringLiteral("/TAX")).toUtf8() + "' AS \"tax\"").constData(),
                 nullptr, nullptr, nullptr);
    sqlite3_exec(r.h,
                 "PRAGMA main.journal_mode=DELETE; PRAGMA main.synchronous=FULL; PRAGMA tax.journal_mode=DELETE; "
                 "PRAGMA tax.synchronous=FULL; PRAGMA busy_timeout=3000;",
                 nullptr, nullptr, nullptr);
    auto& reg = db::Registry::instance();
    outp = reg.table("outp", "ST"), opitem = reg.table("opitem", "ST"), cashin = reg.table("cashin", "ST");
    cashtra = reg.table("cashtra", "ST"), dgoods = reg.table("dgoods", "ST"), cprepay = reg.table("cprepay", "ST");
    recplog = reg.table("recplog", "TAX");
    lock = r.prepare("DELETE FROM \"main\".\"_locks\" WHERE 0 = 1");
    selBill = r.prepare("SELECT \"outseqno\" FROM \"main\".\"seqno\"");
    maxBill = r.prepare("SELECT MAX(\"tradeno\") FROM \"main\".\"outp\" WHERE \"tradeno\" LIKE 'A_____'");
    updBill = r.prepare("UPDATE \"main\".\"seqno\" SET \"outseqno\" = ?");
    selCash = r.prepare("SELECT \"ocashseqno\" FROM \"main\".\"seqno\"");
    maxCash = r.prepare("SELECT MAX(\"cashino\") FROM \"main\".\"cashin\" WHERE \"cashino\" LIKE 'R_____'");
    updCash = r.prepare("UPDATE \"main\".\"seqno\" SET \"ocashseqno\" = ?");
    selInv = r.prepare("SELECT \"nowcount3\" FROM \"tax\".\"recpseq\" WHERE \"tradeno\" = '0001'");
    logged = r.prepare("SELECT COUNT(*) FROM \"tax\".\"recplog\" WHERE \"recpno\" = ?");
    onBill = r.prepare("SELECT COUNT(*) FROM \"main\".\"outp\" WHERE \"recpno\" = ?");
    updInv = r.prepare("UPDATE \"tax\".\"recpseq\" SET \"nowcount3\" = ? WHERE \"tradeno\" = '0001'");
    insLog = r.insertAll("tax", *recplog);
    referrers = r.prepare("SELECT \"rctmno1\", \"rctmno2\" FROM \"main\".\"ctm\" WHERE \"ctmno\" = 'C1'");
    insOutp = r.insertAll("main", *outp);
    cost = r.prepare("SELECT \"cost\" FROM \"main\".\"goods\" WHERE \"goodno\" = ?");
    insItem = r.insertAll("main", *opitem);
    updGoods = r.prepare(
        "UPDATE \"main\".\"goods\" SET \"quantity\" = \"quantity\" + ?, \"lastout\" = CASE WHEN "
        "\"lastout\" < ? THEN ? ELSE \"lastout\" END WHERE \"goodno\" = ?");
    updDgoods = r.prepare(
        "UPDATE \"main\".\"dgoods\" SET \"quantity\" = \"quantity\" + ? WHERE \"stno\" = 'T01' AND \"goodno\" = ?");
    insDgoods = r.insertAll("main", *dgoods);
    insCash = r.insertAll("main", *cashin);
    insTra = r.insertAll("main", *cashtra);
    points = r.prepare("UPDATE \"main\".\"ctm\" SET \"pointqty\" = \"pointqty\" + ? WHERE \"ctmno\" = 'C1'");
    updPre = r.prepare(
        "UPDATE \"main\".\"cprepay\" SET \"prepay\" = \"prepay\" + 0 WHERE \"ctmno\" = 'C1' AND \"curtype\" = 'NTD'");
    insPre = r.insertAll("main", *cprepay);
    day = db::toStorage(*outp->field("tradedate"), kDay);
    minusOne = db::toStorage(*opitem->field("tradeqty"), QVariant::fromValue(db::Decimal(-1)));
    pointsDelta = db::toStorage(*reg.table("ctm", "ST")->field("pointqty"), QVariant::fromValue(db::Decimal(8)));
  }

  ~RawSave() {
    for (sqlite3_stmt* st : r.all) sqlite3_finalize(st);
    sqlite3_close(r.h);
  }

  double once(int round) {
    const Clock::time_point t = Clock::now();
    bool ok = sqlite3_exec(r.h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && r.step(lock);
    // Numbers: bill, cash receipt, invoice, each moved past the stored ones.
    r.text(selBill);
    r.text(maxBill);
    const QString no = QStringLiteral("A%1").arg(++serial, 5, 10, QLatin1Char('0'));
    Raw::bind(updBill, 1, no);
    ok = ok && r.step(updBill);
    r.text(selCash);
    r.text(maxCash);
    const QString cno = QStringLiteral("R%1").arg(++cashSerial, 5, 10, QLatin1Char('0'));
    Raw::bind(updCash, 1, cno);
    ok = ok && r.step(updCash);
    r.text(selInv);
    const QString inv = QStringLiteral("KM%1").arg(++invoice, 8, 10, QLatin1Char('0'));
    Raw::bind(logged, 1, inv);
    r.text(logged);
    Raw::bind(onBill, 1, inv);
    r.text(onBill);
    Raw::bind(updInv, 1, inv.mid(2));
    ok = ok && r.step(updInv);
    Raw::bindRow(insLog, *recplog, {{"recpno", inv}, {"tradeno", QStringLiteral("0001")}, {"billno", no}});
    ok = ok && r.step(insLog);
    r.text(referrers);
    Raw::bindRow(insOutp, *outp,
                 {{"tradeno", no},
                  {"ctmno", QStringLiteral("C1")},
                  {"tradedate", kDay},
                  {"recpno", inv},
                  {"taxmark", 1},
                  {"amount", QVariant::fromValue(db::Decimal(800))},
                  {"tax", QVariant::fromValue(db::Decimal(40))},
                  {"tamount", QVariant::fromValue(db::Decimal(840))},
                  {"moneypay", QVariant::fromValue(db::Decimal(840))},
                  {"cashpay", QVariant::fromValue(db::Decimal(840))},
                  {"remark", QStringLiteral("前檯")},
                  {"tkname", QStringLiteral("前台收銀")},
                  {"curtype", QStringLiteral("NTD")},
                  {"exrate", 1},
                  {"rctmno1", QStringLiteral("C1")},
                  {"rctmno2", QStringLiteral("C1")},
                  {"addpoint", 8},
                  {"stno", QStringLiteral("T01")},
                  {"tradetime", QStringLiteral("12:00")}});
    ok = ok && r.step(insOutp);
    for (int i = 0; i < kLines; ++i) {
      const QString g = lineGoods(round, i);
      Raw::bind(cost, 1, g);
      r.text(cost);
      Raw::bindRow(insItem, *opitem,
                   {{"tradeno", no},
                    {"ctmno", QStringLiteral("C1")},
                    {"tradedate", kDay},
                    {"goodno", g},
                    {"tradeqty", 1},
                    {"saleprice", 100},
                    {"line_no", i + 1},
                    {"pkno", i + 1}});
      ok = ok && r.step(insItem);
    }
    for (int i = 0; i < kLines; ++i) {
      Raw::bind(updGoods, 1, minusOne);
      Raw::bind(updGoods, 2, day);
      Raw::bind(updGoods, 3, day);
      Raw::bind(updGoods, 4, lineGoods(round, i));
      ok = ok && r.step(updGoods);
    }
    for (int i = 0; i < kLines; ++i) {
      Raw::bind(updDgoods, 1, minusOne);
      Raw::bind(updDgoods, 2, lineGoods(round, i));
      ok = ok && r.step(updDgoods);
      if (sqlite3_changes(r.h) == 0) {
        Raw::bindRow(insDgoods, *dgoods,
                     {{"stno", QStringLiteral("T01")}, {"goodno", lineGoods(round, i)}, {"quantity", -1}});
        ok = ok && r.step(insDgoods);
      }
    }
    Raw::bindRow(insCash, *cashin,
                 {{"cashino", cno},
                  {"ctmno", QStringLiteral("C1")},
                  {"datadate", kDay},
                  {"curtype", QStringLiteral("NTD")},
                  {"exrate", 1},
                  {"cashpay", 840},
                  {"totpay", 840},
                  {"remark", QStringLiteral("前台收銀轉帳")}});
    ok = ok && r.step(insCash);
    Raw::bindRow(insTra, *cashtra, {{"cashino", cno}, {"tradeno", no}, {"tpay", 840}});
    ok = ok && r.step(insTra);
    Raw::bind(points, 1, pointsDelta);
    ok = ok && r.step(points);
    ok = ok && r.step(updPre);
    if (sqlite3_changes(r.h) == 0) {
      Raw::bindRow(insPre, *cprepay, {{"ctmno", QStringLiteral("C1")}, {"curtype", QStringLiteral("NTD")}});
      ok = ok && r.step(insPre);
    }
    if (!ok || sqlite3_exec(r.h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = QString::fromUtf8(sqlite3_errmsg(r.h));
      sqlite3_exec(r.h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return msSince(t);
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One round: one save of each, in turns first, each on its own files. The benchmark's time is ours.
void CheckoutSaveAgainstRaw(benchmark::State& state) {
  settings();
  auto files = std::make_unique<Template>();
  Ours ours(*files);
  RawSave raw(*files);
  files.reset();  // the copies are all the run needs
  std::vector<double> a, b;
  int round = 0;
  for (auto _ : state) {
    double x, y;
    if (round % 2 == 0) {
      x = ours.once(round);
      y = raw.once(round);
    } else {
      y = raw.once(round);
      x = ours.once(round);
    }
    ++round;
    if (!ours.error.isEmpty() || !raw.error.isEmpty()) {
      state.SkipWithError(qPrintable(ours.error + QLatin1Char(' ') + raw.error));
      break;
    }
    a.push_back(x);
    b.push_back(y);
    state.SetIterationTime(x / 1000.0);
  }
  g_pos = median(a);
  g_raw = median(b);
  state.counters["pos_ms"] = g_pos;
  state.counters["raw_ms"] = g_raw;
  state.counters["goods"] = goodsRows();
}

}  // namespace

// Rounds: STOREPOS_BENCH_ROUNDS (400).
BENCHMARK(CheckoutSaveAgainstRaw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qEnvironmentVariableIntValue("STOREPOS_BENCH_ROUNDS") > 0
                     ? qEnvironmentVariableIntValue("STOREPOS_BENCH_ROUNDS")
                     : 400);

// Both medians and the share of the raw rate after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (g_pos > 0 && g_raw > 0)
      std::printf(
          "checkout save (medians of single saves): pos %.3f ms, raw SQLite %.3f ms, pos keeps %.1f%% of the raw "
          "rate%s\n",
          g_pos, g_raw, 100.0 * g_raw / g_pos, g_raw >= 0.95 * g_pos ? "" : "  -- below 95%");
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerTax();
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  return 0;
}
