// A till killed at any moment of its checkout: every bill is whole or absent, stock and receipts
// follow the stored bills, and no bill number is used without its bill.
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "frame/data/workspace.h"
#include "pos/rules/checkoutsave.h"
#include "pos/rules/orderbill.h"
#include "pos_fixture.h"
#include "schema/tax_tables.h"

namespace sp::pos::test {
namespace {

constexpr char kChildEnv[] = "STOREPOS_CHECKOUT_CHILD";

// The connection settings a child process reopens (one line of fields).
QString encode(const db::ConnectionSettings& s) {
  return QStringList{s.backend == db::Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("pg"),
                     s.dataDir,
                     s.host,
                     QString::number(s.port),
                     s.dbName,
                     s.user,
                     s.password,
                     s.schemaPrefix}
      .join(QChar(0x1f));
}
db::ConnectionSettings decode(const QString& t) {
  const QStringList f = t.split(QChar(0x1f));
  db::ConnectionSettings s;
  s.backend = f.value(0) == QLatin1String("sqlite") ? db::Backend::SQLite : db::Backend::PostgreSQL;
  s.dataDir = f.value(1);
  s.host = f.value(2);
  s.port = f.value(3).toInt();
  s.dbName = f.value(4);
  s.user = f.value(5);
  s.password = f.value(6);
  s.schemaPrefix = f.value(7);
  s.busyTimeoutMs = 5000;
  return s;
}

// One bill of two lines paid in cash, as the till stores it.
bool checkoutOnce(db::Database& d, QString* error) {
  frame::Workspace ws(d);
  db::Cursor* head = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row, error);
  db::Cursor* items = ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table, error);
  if (!head || !items) return false;
  head->append();
  OrderBill bill(d, *head, *items);
  bill.setDecimals(Decimals{0, 0, 0});
  bill.setTaxKind(QString::fromUtf8(kDuplicate));
  bill.setField(QStringLiteral("tradedate"), QVariant(QDate(2024, 5, 20)));
  bill.setField(QStringLiteral("ctmno"), QStringLiteral("C1"));
  int key = 0;
  for (const auto& [code, qty] : {std::pair{"G1", 1}, std::pair{"G2", 2}}) {
    const int row = bill.appendLine();
    items->setValue(QStringLiteral("goodno"), QString::fromLatin1(code));
    items->setValue(QStringLiteral("tradeqty"), db::Decimal(qty));
    items->setValue(QStringLiteral("saleprice"), db::Decimal(50));
    items->setValue(QStringLiteral("line_no"), ++key);
    items->setValue(QStringLiteral("pkno"), key);
    bill.lineEdited(row);
  }
  bill.setField(QStringLiteral("imaxno"), QVariant(key));
  const Totals t = bill.billtotals();
  bill.setField(QStringLiteral("cashpay"), t.total);
  SavePlan plan;
  const SaveResult r = CheckoutSave(d).save(bill, plan);
  if (!r.ok && error) *error = r.message + QLatin1Char(' ') + r.error;
  return r.ok;
}

}  // namespace

// The till a parent kills: checks out until it is killed (skipped unless started as that child).
TEST(CheckoutChild, ChecksOutUntilKilled) {
  const QByteArray env = qgetenv(kChildEnv);
  if (env.isEmpty()) GTEST_SKIP() << "run by CheckoutCrash only";
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  frame::globals().xtoday = QDate(2024, 5, 20);
  schema::registerSt();
  QString err;
  auto d = db::Database::open(decode(QString::fromUtf8(env)), &err);
  ASSERT_TRUE(d) << err.toStdString();
  for (int n = 1;; ++n) {
    if (!checkoutOnce(*d, &err)) {
      fprintf(stderr, "checkout failed: %s\n", qPrintable(err));
      QThread::msleep(5);
      continue;
    }
    printf("stored %d\n", n);
    fflush(stdout);
  }
}

using CheckoutCrash = PosFixture;

TEST_P(CheckoutCrash, BillsAreWholeOrAbsentWhereverTheTillDies) {
  add("goods", {{"goodno", "G1"}, {"goodname", "雞腿飯"}, {"quantity", QVariant::fromValue(db::Decimal(100000))}});
  add("goods", {{"goodno", "G2"}, {"goodname", "紅茶"}, {"quantity", QVariant::fromValue(db::Decimal(100000))}});
  add("ctm", {{"ctmno", "C1"}, {"ctmname", "王小明"}});
  const QString settings = encode(settingsOf());
  auto* rng = QRandomGenerator::global();
  int kills = 0;
  for (int round = 0; round < 20; ++round) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), settings);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CheckoutChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Once it stores, kill it somewhere inside a later checkout.
    child.waitForReadyRead(20000);
    QThread::msleep(rng->bounded(5, 120));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    ++kills;
  }
  EXPECT_EQ(kills, 20);

  // Every stored bill is whole: its two lines, its receipt, its stock.
  auto bills = rows("outp");
  const int n = bills->count();
  EXPECT_GT(n, 0);
  RecordProperty("bills", n);
  QStringList numbers;
  for (bool ok = bills->first(); ok; ok = bills->next()) {
    const QString no = bills->text("tradeno");
    numbers << no;
    EXPECT_EQ(rows("opitem", QStringLiteral("\"tradeno\" = '%1'").arg(no))->count(), 2) << no.toStdString();
  }
  EXPECT_EQ(rows("opitem")->count(), 2 * n);
  EXPECT_EQ(rows("cashin")->count(), n);
  auto g1 = rows("goods", QStringLiteral("\"goodno\" = 'G1'"));
  auto g2 = rows("goods", QStringLiteral("\"goodno\" = 'G2'"));
  ASSERT_TRUE(g1->first() && g2->first());
  EXPECT_EQ(g1->num("quantity"), db::Decimal(100000 - n));
  EXPECT_EQ(g2->num("quantity"), db::Decimal(100000 - 2 * n));
  // The bill numbers run without a gap: a killed checkout took none.
  numbers.sort();
  for (int i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].right(5).toInt(), i + 1) << numbers[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, CheckoutCrash, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
