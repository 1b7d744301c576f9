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
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/benchsize.h"
#include "bench/bulkload.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "pos/rules/checkoutsave.h"
#include "pos/rules/orderbill.h"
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

// Prepared statements of one connection, run and reset in one call, bound as a C program binds
// them: the blanks of an insert once, when it is prepared (bindings stay through sqlite3_reset),
// and per save only the fields it sets, straight from C values; nothing read is converted.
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
  // An insert of every field of the table, each bound to its blank as stored; `set` names the
  // fields a save binds, whose parameter numbers at(k) answers in that order.
  struct Insert {
    sqlite3_stmt* st = nullptr;
    std::vector<int> columns;
    int at(int k) const { return columns[static_cast<size_t>(k)]; }
  };
  Insert insertAll(const QString& schemaName, const db::TableDef& t, std::initializer_list<const char*> set) {
    QStringList cols, marks;
    for (const auto& fd : t.fields) cols << db::Database::quote(fd.name), marks << QStringLiteral("?");
    Insert ins;
    ins.st = prepare(QStringLiteral("INSERT INTO \"%1\".\"%2\" (%3) VALUES (%4)")
                         .arg(schemaName, t.name, cols.join(','), marks.join(',')));
    for (int i = 0; i < t.fields.size(); ++i) {
      const db::FieldDef& fd = t.fields[i];
      const QVariant blank = db::toStorage(fd, db::normalize(fd, QVariant()));
      if (blank.typeId() == QMetaType::LongLong) sqlite3_bind_int64(ins.st, i + 1, blank.toLongLong());
      else if (blank.typeId() == QMetaType::Double) sqlite3_bind_double(ins.st, i + 1, blank.toDouble());
      else if (blank.isNull()) sqlite3_bind_null(ins.st, i + 1);
      else sqlite3_bind_text(ins.st, i + 1, "", 0, SQLITE_STATIC);
    }
    for (const char* f : set) {
      const int i = t.fieldIndex(QLatin1String(f));
      if (i < 0) qFatal("no field %s.%s", qPrintable(t.name), f);
      ins.columns.push_back(i + 1);
    }
    return ins;
  }
  // A field's stored number for `units` of its value (an amount of 840 is 8400000 at four decimals).
  static sqlite3_int64 stored(const db::TableDef* t, const char* field, qint64 units) {
    return db::toStorage(*t->field(QLatin1String(field)), db::Decimal(units)).toLongLong();
  }
  static void text(sqlite3_stmt* st, int i, const char* s) { sqlite3_bind_text(st, i, s, -1, SQLITE_STATIC); }
  static void integer(sqlite3_stmt* st, int i, sqlite3_int64 v) { sqlite3_bind_int64(st, i, v); }
  bool step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  // A read whose answer the save does not need beyond its row being there.
  void read(sqlite3_stmt* st) {
    if (sqlite3_step(st) == SQLITE_ROW) (void)sqlite3_column_text(st, 0);
    sqlite3_reset(st);
  }
};

// The same save on the C API: statements prepared once, every round binds and steps them.
struct RawSave {
  Fixture f;
  Raw r;
  const db::TableDef *outp, *opitem, *cashin, *cashtra, *dgoods, *cprepay, *recplog;
  sqlite3_stmt *lock, *selBill, *maxBill, *updBill, *selCash, *maxCash, *updCash, *selInv, *logged, *onBill, *updInv,
      *referrers, *cost, *updGoods, *updDgoods, *points, *updPre;
  Raw::Insert insLog, insOutp, insItem, insDgoods, insCash, insTra, insPre;
  // The stored forms of the save's numbers, worked out once as a C program has them as constants.
  sqlite3_int64 amount, tax, tamount, one, hundredPrice, oneQty, minusOne, cashTotal, tpay, pointsDelta, addpoint,
      lineNo, minusOneStock;
  int serial = 0, cashSerial = 0, invoice = 0;
  char no[16] = {}, cno[16] = {}, inv[16] = {}, invSerial[16] = {}, goods[kLines][16] = {};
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
    insLog = r.insertAll("tax", *recplog, {"recpno", "tradeno", "billno"});
    referrers = r.prepare("SELECT \"rctmno1\", \"rctmno2\" FROM \"main\".\"ctm\" WHERE \"ctmno\" = 'C1'");
    insOutp = r.insertAll(
        "main", *outp,
        {"tradeno", "ctmno", "tradedate", "recpno", "taxmark", "amount", "tax", "tamount", "moneypay", "cashpay",
         "remark", "tkname", "curtype", "exrate", "rctmno1", "rctmno2", "addpoint", "stno", "tradetime"});
    cost = r.prepare("SELECT \"cost\" FROM \"main\".\"goods\" WHERE \"goodno\" = ?");
    insItem = r.insertAll("main", *opitem,
                          {"tradeno", "ctmno", "tradedate", "goodno", "tradeqty", "saleprice", "line_no", "pkno"});
    updGoods = r.prepare(
        "UPDATE \"main\".\"goods\" SET \"quantity\" = \"quantity\" + ?, \"lastout\" = CASE WHEN "
        "\"lastout\" < ? THEN ? ELSE \"lastout\" END WHERE \"goodno\" = ?");
    updDgoods = r.prepare(
        "UPDATE \"main\".\"dgoods\" SET \"quantity\" = \"quantity\" + ? WHERE \"stno\" = 'T01' AND \"goodno\" = ?");
    insDgoods = r.insertAll("main", *dgoods, {"stno", "goodno", "quantity"});
    insCash = r.insertAll("main", *cashin,
                          {"cashino", "ctmno", "datadate", "curtype", "exrate", "cashpay", "totpay", "remark"});
    insTra = r.insertAll("main", *cashtra, {"cashino", "tradeno", "tpay"});
    points = r.prepare("UPDATE \"main\".\"ctm\" SET \"pointqty\" = \"pointqty\" + ? WHERE \"ctmno\" = 'C1'");
    updPre = r.prepare(
        "UPDATE \"main\".\"cprepay\" SET \"prepay\" = \"prepay\" + 0 WHERE \"ctmno\" = 'C1' AND \"curtype\" = 'NTD'");
    insPre = r.insertAll("main", *cprepay, {"ctmno", "curtype"});
    amount = Raw::stored(outp, "amount", 800), tax = Raw::stored(outp, "tax", 40);
    tamount = Raw::stored(outp, "tamount", 840), one = Raw::stored(outp, "exrate", 1);
    addpoint = Raw::stored(outp, "addpoint", 8);
    hundredPrice = Raw::stored(opitem, "saleprice", 100), oneQty = Raw::stored(opitem, "tradeqty", 1);
    lineNo = Raw::stored(opitem, "line_no", 1);
    minusOne = Raw::stored(opitem, "tradeqty", -1), minusOneStock = Raw::stored(dgoods, "quantity", -1);
    cashTotal = Raw::stored(cashin, "cashpay", 840), tpay = Raw::stored(cashtra, "tpay", 840);
    pointsDelta = Raw::stored(reg.table("ctm", "ST"), "pointqty", 8);
  }

  ~RawSave() {
    for (sqlite3_stmt* st : r.all) sqlite3_finalize(st);
    sqlite3_close(r.h);
  }

  double once(int round) {
    static const char* const kDayText = "2024-05-20";
    for (int i = 0; i < kLines; ++i)  // the bill's goods, as the till has them
      std::snprintf(goods[i], sizeof goods[i], "%s", qPrintable(lineGoods(round, i)));
    const Clock::time_point t = Clock::now();
    bool ok = sqlite3_exec(r.h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && r.step(lock);
    // Numbers: bill, cash receipt, invoice, each moved past the stored ones.
    r.read(selBill);
    r.read(maxBill);
    std::snprintf(no, sizeof no, "A%05d", ++serial);
    Raw::text(updBill, 1, no);
    ok = ok && r.step(updBill);
    r.read(selCash);
    r.read(maxCash);
    std::snprintf(cno, sizeof cno, "R%05d", ++cashSerial);
    Raw::text(updCash, 1, cno);
    ok = ok && r.step(updCash);
    r.read(selInv);
    std::snprintf(inv, sizeof inv, "KM%08d", ++invoice);
    std::snprintf(invSerial, sizeof invSerial, "%08d", invoice);
    Raw::text(logged, 1, inv);
    r.read(logged);
    Raw::text(onBill, 1, inv);
    r.read(onBill);
    Raw::text(updInv, 1, invSerial);
    ok = ok && r.step(updInv);
    Raw::text(insLog.st, insLog.at(0), inv);
    Raw::text(insLog.st, insLog.at(1), "0001");
    Raw::text(insLog.st, insLog.at(2), no);
    ok = ok && r.step(insLog.st);
    r.read(referrers);
    {
      sqlite3_stmt* st = insOutp.st;
      int k = 0;
      Raw::text(st, insOutp.at(k++), no);
      Raw::text(st, insOutp.at(k++), "C1");
      Raw::text(st, insOutp.at(k++), kDayText);
      Raw::text(st, insOutp.at(k++), inv);
      Raw::integer(st, insOutp.at(k++), 1);
      Raw::integer(st, insOutp.at(k++), amount);
      Raw::integer(st, insOutp.at(k++), tax);
      Raw::integer(st, insOutp.at(k++), tamount);
      Raw::integer(st, insOutp.at(k++), tamount);
      Raw::integer(st, insOutp.at(k++), tamount);
      Raw::text(st, insOutp.at(k++), "前檯");
      Raw::text(st, insOutp.at(k++), "前台收銀");
      Raw::text(st, insOutp.at(k++), "NTD");
      Raw::integer(st, insOutp.at(k++), one);
      Raw::text(st, insOutp.at(k++), "C1");
      Raw::text(st, insOutp.at(k++), "C1");
      Raw::integer(st, insOutp.at(k++), addpoint);
      Raw::text(st, insOutp.at(k++), "T01");
      Raw::text(st, insOutp.at(k++), "12:00");
      ok = ok && r.step(st);
    }
    for (int i = 0; i < kLines; ++i) {
      Raw::text(cost, 1, goods[i]);
      r.read(cost);
      sqlite3_stmt* st = insItem.st;
      Raw::text(st, insItem.at(0), no);
      Raw::text(st, insItem.at(1), "C1");
      Raw::text(st, insItem.at(2), kDayText);
      Raw::text(st, insItem.at(3), goods[i]);
      Raw::integer(st, insItem.at(4), oneQty);
      Raw::integer(st, insItem.at(5), hundredPrice);
      Raw::integer(st, insItem.at(6), lineNo * (i + 1));
      Raw::integer(st, insItem.at(7), i + 1);
      ok = ok && r.step(st);
    }
    for (int i = 0; i < kLines; ++i) {
      Raw::integer(updGoods, 1, minusOne);
      Raw::text(updGoods, 2, kDayText);
      Raw::text(updGoods, 3, kDayText);
      Raw::text(updGoods, 4, goods[i]);
      ok = ok && r.step(updGoods);
    }
    for (int i = 0; i < kLines; ++i) {
      Raw::integer(updDgoods, 1, minusOneStock);
      Raw::text(updDgoods, 2, goods[i]);
      ok = ok && r.step(updDgoods);
      if (sqlite3_changes(r.h) == 0) {
        Raw::text(insDgoods.st, insDgoods.at(0), "T01");
        Raw::text(insDgoods.st, insDgoods.at(1), goods[i]);
        Raw::integer(insDgoods.st, insDgoods.at(2), minusOneStock);
        ok = ok && r.step(insDgoods.st);
      }
    }
    {
      sqlite3_stmt* st = insCash.st;
      Raw::text(st, insCash.at(0), cno);
      Raw::text(st, insCash.at(1), "C1");
      Raw::text(st, insCash.at(2), kDayText);
      Raw::text(st, insCash.at(3), "NTD");
      Raw::integer(st, insCash.at(4), one);
      Raw::integer(st, insCash.at(5), cashTotal);
      Raw::integer(st, insCash.at(6), cashTotal);
      Raw::text(st, insCash.at(7), "前台收銀轉帳");
      ok = ok && r.step(st);
    }
    Raw::text(insTra.st, insTra.at(0), cno);
    Raw::text(insTra.st, insTra.at(1), no);
    Raw::integer(insTra.st, insTra.at(2), tpay);
    ok = ok && r.step(insTra.st);
    Raw::integer(points, 1, pointsDelta);
    ok = ok && r.step(points);
    ok = ok && r.step(updPre);
    if (sqlite3_changes(r.h) == 0) {
      Raw::text(insPre.st, insPre.at(0), "C1");
      Raw::text(insPre.st, insPre.at(1), "NTD");
      ok = ok && r.step(insPre.st);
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
