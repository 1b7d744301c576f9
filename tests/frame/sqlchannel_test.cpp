// The SQL channel against the test PostgreSQL server (skipped without one) and against a
// closed port: typed empty results, bound keys, retries and their messages, the server copy
// of the flag strings, the server change log and the transaction procedures.
#include <unistd.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QWidget>

#include "frame/data/changelog.h"
#include "frame/data/sqlchannel.h"
#include "frame/settings/settings.h"
#include "frametest.h"
#include "platform/text/big5.h"
#include "support/testdb.h"

using namespace sp::frame;

namespace {

QAtomicInt g_schema;

// The test server's login, from STOREPOS_TEST_PG.
SqlLogin testServer() {
  SqlLogin l;
  l.driver = "QPSQL";
  const QString conn = QProcessEnvironment::systemEnvironment().value("STOREPOS_TEST_PG");
  for (const QString& part : conn.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
    const QString k = part.section('=', 0, 0), v = part.section('=', 1);
    if (k == "host") l.server = v;
    else if (k == "port") l.port = v.toInt();
    else if (k == "dbname") l.database = v;
    else if (k == "user") l.user = v;
    else if (k == "password") l.password = v;
  }
  return l;
}

// A local port that nothing listens on.
int closedPort() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 1;
  const int port = s.serverPort();
  s.close();
  return port;
}

class Channel : public test::FrameTest {
 protected:
  Channel() : FrameTest(sp::test::Flags::Filled) {}
  void TearDown() override {
    sqldisconnectAll();
    FrameTest::TearDown();
  }
  int statuses(const QString& text) const { return shown.count("|" + text); }
};

class ServerChannel : public Channel {
 protected:
  void SetUp() override {
    Channel::SetUp();
    if (!sp::test::postgresAvailable()) GTEST_SKIP() << "no test PostgreSQL server";
    handle = sqlconnect(testServer());
    ASSERT_GT(handle, 0);
    globals().xconnectionid = handle;
    schema = QString("sqlch_%1_%2").arg(::getpid()).arg(g_schema.fetchAndAddRelaxed(1));
    ASSERT_TRUE(sqlrun("CREATE SCHEMA " + schema));
    ASSERT_TRUE(sqlrun("SET search_path TO " + schema));
  }
  void TearDown() override {
    if (handle > 0) {
      globals().xconnectionid = handle;
      sqlrun("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    }
    Channel::TearDown();
  }
  int rows(const QString& table) {
    SqlRows r;
    if (!sqlrun("SELECT COUNT(*) FROM " + table, {}, &r) || r.rows.isEmpty()) return -1;
    return r.rows[0][0].toInt();
  }
  void makeGoods() {
    ASSERT_TRUE(
        sqlrun("CREATE TABLE goods (goodno varchar(20), name varchar(40), price numeric(14,4), "
               "qty integer, sold date, active boolean)"));
    ASSERT_TRUE(
        sqlrun("INSERT INTO goods VALUES ('A1', '紅茶', 30.5, 7, '2024-05-20', true), "
               "('B2', NULL, NULL, NULL, NULL, NULL)"));
  }

  int handle = 0;
  QString schema;
};

}  // namespace

TEST_F(ServerChannel, LookupsGiveTypedEmptyValuesAndBoundKeys) {
  makeGoods();
  struct Case {
    const char* key;
    const char* field;
    QVariant want;
  } cases[] = {
      {"A1", "name", QString("紅茶")},
      {"A1", "qty", 7},
      {"A1", "sold", QDate(2024, 5, 20)},
      {"A1", "active", true},
      {"ZZ", "name", QString(" ")},
      {"ZZ", "qty", 0},
      {"ZZ", "price", 0.0},
      {"ZZ", "sold", QDate()},
      {"ZZ", "active", false},
      {"B2", "name", QString(" ")},
      {"B2", "qty", 0},
      {"B2", "sold", QDate()},
      {"B2", "active", false},
      // A key is a value, never part of the statement.
      {"x'; DROP TABLE goods; --", "name", QString(" ")},
      {"A1' OR '1'='1", "name", QString(" ")},
  };
  for (const Case& c : cases) {
    const QVariant got = getsqlname(QString(c.key), "goods", "goodno", "goodno,name,price,qty,sold,active", c.field);
    EXPECT_EQ(got, c.want) << c.key << " " << c.field << " got " << got.toString().toStdString();
  }
  EXPECT_DOUBLE_EQ(getsqlname(QString("A1"), "goods", "goodno", "price", "price").toDouble(), 30.5);
  EXPECT_TRUE(shown.isEmpty()) << "every lookup took a single attempt";
  EXPECT_EQ(rows("goods"), 2);

  EXPECT_EQ(get2sqlname(QString("A1"), 7, "goods", "goodno", "qty", "name", "name"), QVariant(QString("紅茶")));
  EXPECT_EQ(get3sqlname(QString("A1"), 7, true, "goods", "goodno", "qty", "active", "name", "name"),
            QVariant(QString("紅茶")));
  EXPECT_EQ(get2sqlname(QString("A1"), 8, "goods", "goodno", "qty", "name", "name"), QVariant(QString(" ")));

  // Names that are no plain identifiers are refused before anything is sent.
  for (auto [table, list, field] : {std::tuple{"goods; DROP TABLE goods", "name", "name"},
                                    {"goods", "name, (SELECT 1)", "name"},
                                    {"goods", "name", "na\"me"}}) {
    EXPECT_EQ(getsqlname(QString("A1"), table, "goodno", list, field), QVariant(QString(" "))) << table << list;
  }
  EXPECT_EQ(getsqlname(QString("A1"), "goods", "goodno = goodno OR 1", "name", "name"), QVariant(QString(" ")));
  EXPECT_EQ(rows("goods"), 2);
}

TEST_F(ServerChannel, LostConnectionIsMadeAgainOnTheNextAttempt) {
  makeGoods();
  setmark(101, 3, "005");
  // The server ends this session; the next lookup fails once, connects again and answers.
  sqlrun("SELECT pg_terminate_backend(pg_backend_pid())");
  shown.clear();
  const QString goods = schema + ".goods";  // a new session starts without the search path
  EXPECT_EQ(getsqlname(QString("A1"), goods, "goodno", "name", "name"), QVariant(QString("紅茶")));
  EXPECT_LE(statuses("遠端存取中.........#3"), 1);
  // A returned field missing from the result retries as #1 up to the limit.
  shown.clear();
  EXPECT_EQ(getsqlname(QString("A1"), goods, "goodno", "name", "qty"), QVariant(QString(" ")));
  EXPECT_EQ(statuses("遠端存取中.........#1"), 5);
}

TEST_F(ServerChannel, FlagStringsRoundTripThroughTheServer) {
  ASSERT_TRUE(
      sqlrun("CREATE TABLE sysinit (prgname varchar(20), sysmark varchar(500), sysmark1 varchar(500), "
             "sysmark2 varchar(500), sysmark3 varchar(500), sysmark4 varchar(500), sysmark5 varchar(500), "
             "sysmark6 varchar(500), sysmark7 varchar(500), sysmark8 varchar(500), sysmark9 varchar(500), "
             "sysmark0 varchar(500))"));
  for (const char* bad : {"sysmark1", "sysmark10", "prgname", "sysmark0; DROP TABLE sysinit"})
    EXPECT_EQ(savesqlmark("storepos", bad), -4) << bad;
  EXPECT_EQ(rows("sysinit"), 0);

  setnmark("0", 31, 1, "2");
  const QString tenth = globals().xsysmark0;
  EXPECT_EQ(savesqlmark("storepos", "sysmark0"), 1);  // inserted
  EXPECT_EQ(rows("sysinit"), 1);
  setmark(1, 3, "ABC");
  const QString first = globals().xsysmark;
  EXPECT_EQ(savesqlmark("storepos", "SYSMARK"), 1);  // the same row, updated
  EXPECT_EQ(rows("sysinit"), 1);

  globals().xsysmark.clear();
  globals().xsysmark0.clear();
  EXPECT_EQ(getsqlmark("storepos"), 1);
  EXPECT_EQ(globals().xsysmark0, tenth);
  EXPECT_EQ(globals().xsysmark, first);
  EXPECT_EQ(getnmark("0", 31, 1), "2");
  EXPECT_EQ(sp::text::big5Width(globals().xsysmark2), 500);  // a column left empty still gives 500 characters

  EXPECT_EQ(getsqlmark("nobody"), -2);
  EXPECT_EQ(getsqlmark("x'; DROP TABLE sysinit; --"), -2);
  EXPECT_EQ(rows("sysinit"), 1);

  ASSERT_TRUE(sqlrun("DROP TABLE sysinit"));
  EXPECT_EQ(savesqlmark("storepos", "sysmark"), -1);
  EXPECT_EQ(getsqlmark("storepos"), -1);
}

TEST_F(ServerChannel, ServerChangeLogBindsEveryValue) {
  ASSERT_TRUE(
      sqlrun("CREATE TABLE syszqlog (datadate varchar(8), sysname varchar(20), tradeno varchar(20), "
             "starttime varchar(15), cmdname varchar(15), hostid varchar(20), osuser varchar(20), "
             "dbuser varchar(20), okmark varchar(15), transnote varchar(20))"));
  setmark(104, 1, "1");
  globals().xtoday = QDate(2024, 5, 20);
  globals().xnowuser = "cash1";
  const QString key = "x'); DROP TABLE syszqlog; --";
  EXPECT_TRUE(insertlog("銷貨單據維護作業處理畫面", key, " savebtn ", "START", "", "", "SQL"));
  SqlRows r;
  ASSERT_TRUE(sqlrun("SELECT datadate, sysname, tradeno, cmdname, dbuser, okmark FROM syszqlog", {}, &r));
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.rows[0][0].toString(), "20240520");
  EXPECT_EQ(r.rows[0][1].toString(), "銷貨單據維護作業處理");  // cut to 20 bytes
  EXPECT_EQ(r.rows[0][2].toString(), sp::text::big5Left(key, 20));
  EXPECT_EQ(r.rows[0][3].toString(), "存檔");
  EXPECT_EQ(r.rows[0][4].toString(), "cash1");
  EXPECT_EQ(r.rows[0][5].toString(), "START");
  EXPECT_TRUE(shown.isEmpty());

  // A log table the server lacks: the statement's message, then the log's own.
  EXPECT_FALSE(insertlog("x", "", "", "", "", "shop2", "SQL"));
  EXPECT_EQ(shown, QStringList({"警示視窗|通道無法建立,請重新進入", "警示視窗|LOG通道無法建立!"}));
  // Switched off: nothing is sent.
  shown.clear();
  setmark(104, 1, "0");
  EXPECT_FALSE(insertlog("x", "", "", "", "", "shop2", "SQL"));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ServerChannel, ManualTransactionsCommitOrRollBack) {
  ASSERT_TRUE(sqlrun("CREATE TABLE t (a integer)"));
  EXPECT_EQ(sqlsettrans(handle, 2), 1);
  ASSERT_TRUE(sqlrun("INSERT INTO t VALUES (1)"));
  EXPECT_EQ(sqlsetcomi(handle), 1);
  ASSERT_TRUE(sqlrun("INSERT INTO t VALUES (2)"));  // inside the next transaction
  EXPECT_EQ(sqlsettrans(handle, 1), 1);             // not committed: gone
  EXPECT_EQ(rows("t"), 1);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Channel, ClosedPortRetriesAsTheSettingsSay) {
  SqlLogin l;
  l.driver = "QPSQL";
  l.server = "127.0.0.1," + QString::number(closedPort());
  l.database = "ZQERP";
  const int h = sqlconnect(l);
  EXPECT_EQ(h, kSqlConnectFailed);
  globals().xconnectionid = h;
  setmark(101, 3, "005");
  setmark(81, 3, "001");

  EXPECT_EQ(getsqlname(QString("A1"), "goods", "goodno", "name", "name"), QVariant(QString(" ")));
  EXPECT_EQ(statuses("遠端存取中.........#3"), 5);
  EXPECT_EQ(shown.size(), 5);

  shown.clear();
  EXPECT_LT(sqlsettrans(h, 2), 0);
  EXPECT_EQ(shown, QStringList({"警示視窗|通道連結不成功(Set Trans. Error),請重存"}));
  shown.clear();
  EXPECT_LT(sqlsetcomi(h), 0);
  EXPECT_EQ(shown, QStringList({"警示視窗|存檔通道連結不成功(Set Commit. Error),請重存"}));

  // Blank: 20 attempts, the status numbering the second to the twentieth.
  shown.clear();
  setmark(81, 3, "   ");
  EXPECT_LT(sqlsetcomi(h), 0);
  ASSERT_EQ(shown.size(), 20);
  EXPECT_EQ(shown[0], "|通道品質不良,請檢查通道<commimt error>...#    2");
  EXPECT_EQ(shown[18], "|通道品質不良,請檢查通道<commimt error>...#   20");
  EXPECT_EQ(shown[19], "警示視窗|存檔通道連結不成功(Set Commit. Error),請重存");

  shown.clear();
  EXPECT_FALSE(sqlrun("SELECT 1"));
  EXPECT_EQ(shown, QStringList({"警示視窗|通道無法建立,請重新進入"}));

  // A null key sends nothing and shows nothing.
  shown.clear();
  EXPECT_EQ(getsqlname(QVariant(), "goods", "goodno", "name", "name"), QVariant(QString(" ")));
  EXPECT_EQ(get2sqlname(QVariant(), QString("x"), "goods", "goodno", "qty", "name", "name"), QVariant(QString(" ")));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Channel, TabEndsTheRetries) {
  globals().xconnectionid = kSqlConnectFailed;
  setmark(101, 3, "999");
  QWidget target;  // the window in use
  target.show();
  target.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&target));
  int seen = 0;
  setMessageSink([&](const Message&) {
    if (++seen == 3) QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return 0;
  });
  EXPECT_EQ(getsqlname(QString("A1"), "goods", "goodno", "name", "name"), QVariant(QString(" ")));
  EXPECT_EQ(seen, 3);
}

TEST_F(Channel, ConnectionNamesAndCredentialsNeverReachTheString) {
  struct Case {
    const char* driver;
    const char* server;
    const char* database;
    const char* password;
    int want;
  } cases[] = {
      {"QPSQL", "db1;UID=sa", "ZQERP", "", kSqlNameRefused},
      {"QPSQL", "db1", "ZQERP};DRIVER={x", "", kSqlNameRefused},
      {"QPSQL", "{db1}", "ZQERP", "", kSqlNameRefused},
      {"QPSQL", "db1,port", "ZQERP", "", kSqlNameRefused},
      {"QPSQL", "db1,70000", "ZQERP", "", kSqlNameRefused},
      {"QPSQL", "", "ZQERP", "", kSqlNameRefused},
      {"QODBC", "db1", "ZQERP", "pw;DATABASE=master", kSqlCredentialsRefused},
      {"QODBC:{x}", "db1", "ZQERP", "", kSqlNameRefused},
      {"QMYSQL", "db1", "ZQERP", "", kSqlDriverMissing},
  };
  for (const Case& c : cases) {
    SqlLogin l;
    l.driver = c.driver;
    l.server = c.server;
    l.database = c.database;
    l.password = c.password;
    EXPECT_EQ(sqlconnect(l), c.want) << c.driver << " " << c.server << " " << c.database;
  }
  // The driver comes from the setting when the login names none.
  globals().setVariable(kSqlDriverSetting, StoredValue::ofText("QMYSQL"));
  EXPECT_EQ(getcnt("db1", "ZQERP"), kSqlDriverMissing);

  for (const char* ok : {"goods", "_x1", "dbo.goods"}) EXPECT_TRUE(isPlainSqlName(ok)) << ok;
  for (const char* bad : {"", "1goods", "goods name", "a.b.c", "goods\"", "goods;", "品名"})
    EXPECT_FALSE(isPlainSqlName(bad)) << bad;
  EXPECT_EQ(quoteSqlName("dbo.goods"), "\"dbo\".\"goods\"");
}
