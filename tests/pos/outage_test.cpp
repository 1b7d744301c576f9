// The till's server stopped while a cashier sells and started again: a touch and a checkout say
// the link is down in the system's words, the bill stays on the screen, and once the server is
// back the same bill is paid and the counter sells on without a restart.
#include <QThread>

#include "forms/framework/inputs/goodstile.h"
#include "frame/data/tableaccess.h"
#include "platform/text/literals.h"
#include "pos/parts/paypart.h"
#include "pos/widgets/paypanel.h"
#include "pos_fixture.h"
#include "support/privatepg.h"

namespace sp::pos::test {
namespace {

using sp::text::U;

// The program on a server of the test's own, which the test stops and starts.
class ServerOutage : public PosFixture {
 protected:
  void SetUp() override {
    if (sp::test::PrivateServer::programs().isEmpty()) {
      if (sp::test::postgresRequired()) FAIL() << "CI=true but no PostgreSQL server programs are installed";
      GTEST_SKIP() << "no PostgreSQL server programs installed";
    }
    sp::test::resetProgramState(folder());
    frame::globals().xtoday = QDate(2024, 5, 20);
    QDir(folder()).mkpath(QStringLiteral("tmp"));
    frame::globals().xtemppath = file(QStringLiteral("tmp")) + QLatin1Char('/');
    schema::registerSt();
    QString err;
    ASSERT_TRUE(server_.start(&err)) << err.toStdString();
    auto d = db::Database::open(server_.settings(), &err);
    ASSERT_TRUE(d) << err.toStdString();
    db_ = d.get();
    frame::installLockWaitHandler(*d);
    frame::setDatabase(std::move(d));
    sp::test::recordMessages(shown, sp::test::queued(answers, unqueued), sp::test::Record::Answered);
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    registerPosScreens();
  }
  void TearDown() override {
    if (db_) stopProgram();
  }
  void touch(OrderingScreen* s, int n) {
    forms::GoodsTile* tile = s->tile(n);
    QWidget* face = tile->childAt(tile->rect().center());
    QTest::mouseClick(face ? face : tile, Qt::LeftButton, {}, face ? face->rect().center() : tile->rect().center());
  }
  void restart() {
    QString err;
    ASSERT_TRUE(server_.start(&err)) << err.toStdString();
    QThread::msleep(db::Database::kReconnectPauseMs + 100);  // the till asks again after its pause
  }

  sp::test::PrivateServer server_;
};

TEST_P(ServerOutage, TheTillSaysTheLinkIsDownKeepsTheBillAndSellsOnWhenItIsBack) {
  namespace st = frame::setting;
  st::put(st::tillno, U("T01"));
  st::putStored(st::invprintmode.id, "0");  // no invoice device
  add("stock", {{"stno", U("T01")}});
  add("goods", {{"goodno", U("G1")},
                {"goodname", U("雞腿飯")},
                {"listprice", QVariant::fromValue(db::Decimal(100))},
                {"quantity", QVariant::fromValue(db::Decimal(50))}});
  add("posgset", {{"thno", U("P1")}, {"thname", U("便當")}, {"tindex", U("01")}, {"goodno1", U("G1")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  touch(s, 1);
  ASSERT_EQ(s->bill().lineCount(), 1);

  QString err;
  ASSERT_TRUE(server_.stop(&err)) << err.toStdString();
  shown.clear();
  touch(s, 1);
  EXPECT_EQ(shown, QStringList{U("資料庫連線中斷,請稍後再試")});
  EXPECT_EQ(s->bill().lineCount(), 1);

  // 結帳 with 200 cash: refused with the reason; the bill and the panel stay.
  press(s, U("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  for (const char* k : {"2", "00"}) press(p, U(k));
  press(p, U("現金"));
  shown.clear();
  press(p, U("確認"));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(U("存檔不成功!請檢查及重新輸入!("))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(U("資料庫連線中斷"))) << shown[0].toStdString();
  EXPECT_FALSE(shown[0].contains(U("SELECT")) || shown[0].contains(U("INSERT"))) << shown[0].toStdString();
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_TRUE(p->isVisible());

  // The server back: the same confirmation stores the bill once, and the next sale goes on.
  restart();
  shown.clear();
  press(p, U("確認"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();
  auto bills = rows("outp");
  ASSERT_EQ(bills->count(), 1);
  bills->first();
  EXPECT_EQ(bills->num(U("cashpay")), db::Decimal(200));
  EXPECT_EQ(rows("opitem")->count(), 1);
  EXPECT_EQ(rows("cashin")->count(), 1);
  EXPECT_EQ(s->bill().lineCount(), 0);
  touch(s, 1);
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, ServerOutage, ::testing::Values(sp::test::Backend::PostgreSQL), backendParamName);

}  // namespace
}  // namespace sp::pos::test
