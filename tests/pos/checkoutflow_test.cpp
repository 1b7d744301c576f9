// Checkout confirmation on the ordering screen with the save, prints and drawer as fakes: what
// each invoice-device setting checks, takes, prints, saves and sends to the drawer, in order.
#include "pos_fixture.h"

#include "forms/framework/inputs/goodstile.h"
#include "frame/procedures/format.h"
#include "platform/devices/ptypair.h"
#include "pos/parts/checkoutflow.h"
#include "pos/parts/checkoutpart.h"
#include "pos/rules/entrymodes.h"
#include "pos/rules/salesslip.h"
#include "pos/widgets/quickcashpanel.h"

namespace sp::pos::test {

namespace st = frame::setting;
using db::Decimal;

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Records every hook the flow calls, in order.
struct Fakes {
  QStringList log;
  QString refusal;  // what the checks answer
  bool saveOk = true;
  QString saveMessage;
  int meals = 0;
  OrderingScreen* screen = nullptr;
  Decimal savedCash, savedTotal;
  int savedLines = 0;

  // What the flow reads of the settings: a numbering scheme that counts, the invoice printer on
  // its COM port, no invoice, receipts or pole display until a test says otherwise.
  CheckoutSettings settings = [] {
    CheckoutSettings c;
    c.invoicePrinting = st::InvoicePrinting::None;
    c.invoicePort = st::InvoicePort::Com;
    c.receiptPrint = st::ReceiptPrint::None;
    c.billNumber = true;
    return c;
  }();

  CheckoutFlow::Hooks hooks() {
    CheckoutFlow::Hooks h;
    h.settings = [this] { return settings; };
    h.checkInvoice = [this](OrderBill&) { return log << QStringLiteral("checkInvoice"), refusal; };
    h.checkTicket = [this](OrderBill&, int pages) {
      return log << QStringLiteral("checkTicket %1").arg(pages), refusal;
    };
    h.ticketPages = [](int lines) { return (lines + 6) / 7 + 1; };  // two pages for one line: numbers per page
    h.save = [this](OrderBill& b, bool take, int pages, const QString& held) {
      log << QStringLiteral("save %1 %2 %3").arg(take).arg(pages).arg(held);
      savedCash = b.num(QStringLiteral("cashpay"));
      savedTotal = b.num(QStringLiteral("tamount"));
      savedLines = b.lineCount();
      SaveOutcome r;
      r.ok = saveOk;
      r.message = saveMessage;
      if (!saveOk) return r;
      r.tradeno = QStringLiteral("T1");
      for (int p = 1; p <= pages; ++p) r.invoiceNumbers << QStringLiteral("AB%1").arg(p, 8, 10, QLatin1Char('0'));
      return r;
    };
    h.printTicket = [this](const QString& t, const QStringList& n) {
      log << QStringLiteral("ticket %1 %2").arg(t, n.join(','));
    };
    h.printInvoice = [this](const QString& t, const QStringList& n) {
      log << QStringLiteral("invoice %1 %2").arg(t, n.join(','));
    };
    h.printInvoiceReport = [this](const QString& t) { log << QStringLiteral("rprecps2 ") + t; };
    h.printSlip = [this](const QString& t) { log << QStringLiteral("slip ") + t; };
    h.queueReceipts = [this](const QString& t) { log << QStringLiteral("receipts ") + t; };
    h.drawer = [this](char p) { log << QStringLiteral("drawer ") + QLatin1Char(p); };
    h.openPayPanel = [this] { log << QStringLiteral("open"); };
    h.closePayPanel = [this] { log << QStringLiteral("close"); };
    h.play = [this](const QString& f) { log << QStringLiteral("play ") + f; };
    h.mealNumber = [this] { return qlonglong(++meals); };
    h.newBill = [this] {
      log << QStringLiteral("new");
      screen->newBill();
    };
    return h;
  }
};

class CheckoutFlowTest : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    if (HasFatalFailure()) return;
    addGoods(QStringLiteral("A1"), QStringLiteral("排骨飯"), QStringLiteral("100"));
    addGoods(QStringLiteral("Z0"), QStringLiteral("白開水"), QStringLiteral("0"));
    // As the fakes' settings, for the screen's own checkout hooks.
    st::put(st::billnoscheme, '0');
    st::put(st::invport, '0');
    s = openScreen();
    ASSERT_TRUE(s);
    fakes.screen = s;
    flow = std::make_shared<CheckoutFlow>(*s, fakes.hooks());
    s->setCheckout(flow);
  }
  void TearDown() override {
    if (s) s->setCheckout(nullptr);
    flow.reset();
    PosFixture::TearDown();
  }
  void pay(const char* cash) { s->bill().setField(QStringLiteral("cashpay"), dec(cash)); }
  // Goods of no tax: a TOTAL of their prices.
  void ring(const char* code) {
    scan(s, QString::fromLatin1(code));
    s->bill().setTaxKind(QString::fromUtf8(kDuplicate));
    s->bill().billtotals();
  }

  OrderingScreen* s = nullptr;
  Fakes fakes;
  std::shared_ptr<CheckoutFlow> flow;
};

TEST_P(CheckoutFlowTest, EachInvoiceDeviceChecksSavesOnceThenPrintsFromTheStoredBill) {
  struct Case {
    char mode;
    bool zeroTotal, noInvoice;
    const char* log;
  };
  const Case cases[] = {
      {'0', false, false, "save 1 0 |receipts T1|new|close"},
      {'1', false, false, "checkInvoice|save 1 1 |invoice T1 AB00000001|receipts T1|new|close"},
      {'1', false, true, "save 1 0 |receipts T1|new|close"},
      {'1', true, false, "save 1 0 |receipts T1|new|close"},
      {'2', false, false, "checkTicket 2|save 1 2 |ticket T1 AB00000001,AB00000002|receipts T1|new|close"},
      {'2', false, true, "checkTicket 0|save 1 0 |drawer A|receipts T1|new|close"},
      {'2', true, false, "checkTicket 0|save 1 0 |drawer A|receipts T1|new|close"},
      {'3', false, false, "save 1 0 |slip T1|receipts T1|new|close"},
      {'3', true, false, "save 1 0 |receipts T1|new|close"},
      {'4', false, false, "save 1 0 |receipts T1|new|drawer A|close"},
      {'4', true, true, "save 1 0 |receipts T1|new|drawer A|close"},
      {'5', false, false, "save 1 0 |slip T1|receipts T1|new|close"},
      {'5', false, true, "save 1 0 |receipts T1|new|close"},
      {'9', false, false, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + (c.zeroTotal ? " total 0" : "") + (c.noInvoice ? " 不列發票" : ""));
    fakes.settings.invoicePrinting = st::option<st::InvoicePrinting>(c.mode);
    s->newBill();
    ring(c.zeroTotal ? "Z0" : "A1");
    if (c.noInvoice) s->setEntryMode(QString::fromUtf8(kModeNoInvoice));
    pay(c.zeroTotal ? "0" : "100");
    fakes.log.clear();
    EXPECT_TRUE(flow->confirm()) << shown.join('|').toStdString() << s->bill().lineCount();
    EXPECT_EQ(fakes.log.join('|').toStdString(), c.log);
    for (int n = 1; n <= 30; ++n) EXPECT_FALSE(s->tile(n)->isHidden());
  }
  // A mode outside "0" to "5" leaves the bill on the screen.
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();

  // The 4th mode with receipts that open the drawer: the drawer key's bytes, then pulse A.
  fakes.settings.invoicePrinting = st::InvoicePrinting::Drawer;
  fakes.settings.receiptPrint = st::ReceiptPrint::PrintAndDrawer;
  s->newBill();
  ring("A1");
  pay("100");
  fakes.log.clear();
  EXPECT_TRUE(flow->confirm());
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("save 1 0 |receipts T1|drawer K|new|drawer A|close"));

  // A typed bill number scheme, a recalled held order: no number taken, the link saved.
  fakes.settings.billNumber = false;  // billnoscheme "1": typed
  ring("A1");
  pay("100");
  s->setProp(QStringLiteral("pttemp"), QStringLiteral("H7"));
  fakes.log.clear();
  EXPECT_TRUE(flow->confirm());
  EXPECT_TRUE(fakes.log.value(0) == QStringLiteral("save 0 0 H7")) << fakes.log.join('|').toStdString();
}

TEST_P(CheckoutFlowTest, RefusalsAndAFailedSaveKeepTheBillAndItsMealNumber) {
  fakes.settings.invoicePrinting = st::InvoicePrinting::SalesSlip;
  s->setProp(QStringLiteral("pspeak_enable"), true);
  ring("A1");
  ring("Z0");
  pay("50");
  EXPECT_FALSE(flow->confirm());
  EXPECT_EQ(shown.join('|'), QStringLiteral("結帳金額小於應收總計"));
  EXPECT_EQ(s->bill().num(QStringLiteral("retcash")), dec("-50"));
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("play zqthank.wav"));  // the sound on every press

  // The save fails: its text is shown; nothing printed, no New, everything still there.
  fakes.saveOk = false;
  fakes.saveMessage = QStringLiteral("S 存檔失敗:outp(23505)");
  pay("200");
  fakes.log.clear();
  shown.clear();
  EXPECT_FALSE(flow->confirm());
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("play zqthank.wav|save 1 0 "));
  EXPECT_EQ(shown.join('|'), QStringLiteral("存檔失敗:outp(23505)"));
  EXPECT_EQ(s->bill().lineCount(), 2);
  EXPECT_EQ(s->bill().text(QStringLiteral("useno")), QStringLiteral("1"));
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), dec("200"));

  // Confirmed again it goes once, with the first meal number.
  fakes.saveOk = true;
  fakes.log.clear();
  EXPECT_TRUE(flow->confirm());
  EXPECT_EQ(fakes.meals, 1);
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("play zqthank.wav|save 1 0 |slip T1|receipts T1|new|close"));

  // A refused invoice check takes nothing and saves nothing.
  fakes.settings.invoicePrinting = st::InvoicePrinting::DotMatrix;
  s->setProp(QStringLiteral("pspeak_enable"), false);
  ring("A1");
  pay("100");
  fakes.refusal = QStringLiteral("S 發票購買序號設定有誤,請檢查");
  fakes.log.clear();
  shown.clear();
  EXPECT_FALSE(flow->confirm());
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("checkInvoice"));
  EXPECT_EQ(shown.join('|'), QStringLiteral("發票購買序號設定有誤,請檢查"));
}

TEST_P(CheckoutFlowTest, CheckoutKeyAddsTheServiceChargeAndPaysAtOnceInQuickPay) {
  st::put(st::svcgoodno, QStringLiteral("SVC"));
  st::put(st::svcrate, dec("10"));
  fakes.settings.invoicePrinting = st::InvoicePrinting::InvoicePrinter;
  addGoods(QStringLiteral("B2"), QStringLiteral("套餐"), QStringLiteral("250"));
  scan(s, QStringLiteral("B2"));
  s->bill().setTaxKind(QString::fromUtf8(kTriplicate));
  s->bill().billtotals();

  // Without quick pay: the panel opens over the hidden catalogue.
  press(s, QStringLiteral("結帳"));
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("open"));
  EXPECT_TRUE(s->tile(1)->isHidden());
  EXPECT_EQ(s->bill().lineCount(), 2);
  EXPECT_EQ(s->bill().num(QStringLiteral("amount")), dec("275"));
  EXPECT_EQ(s->bill().num(QStringLiteral("tax")), dec("14"));
  EXPECT_EQ(s->bill().num(QStringLiteral("tamount")), dec("289"));
  s->lines().last();
  EXPECT_EQ(s->lines().text(QStringLiteral("goodno")), QStringLiteral("SVC"));
  EXPECT_EQ(s->lines().num(QStringLiteral("saleprice")), dec("25"));
  EXPECT_EQ(s->lines().num(QStringLiteral("line_no")), dec("2"));

  // Quick pay refused by the ticket check: the payment panel shows.
  s->newBill();
  s->setProp(QStringLiteral("ppaymark"), true);
  scan(s, QStringLiteral("B2"));
  fakes.refusal = QStringLiteral("S 發票購買序號不屬於此銷貨月份,請檢查");
  fakes.log.clear();
  press(s, QStringLiteral("結帳"));
  EXPECT_EQ(fakes.log.join('|'), QStringLiteral("checkTicket 2|open"));
  EXPECT_EQ(s->bill().lineCount(), 2);

  // Quick pay: the TOTAL with the service charge paid in cash and saved.
  s->newBill();
  scan(s, QStringLiteral("B2"));
  fakes.refusal.clear();
  fakes.log.clear();
  press(s, QStringLiteral("結帳"));
  EXPECT_EQ(fakes.log.value(1), QStringLiteral("save 1 2 "));
  EXPECT_EQ(fakes.savedLines, 2);
  EXPECT_EQ(fakes.savedCash, fakes.savedTotal);
  EXPECT_EQ(fakes.savedTotal, dec("289"));

  // No service goods: no line.
  st::put(st::svcgoodno, QString());
  s->setProp(QStringLiteral("ppaymark"), false);
  scan(s, QStringLiteral("B2"));
  press(s, QStringLiteral("結帳"));
  EXPECT_EQ(s->bill().lineCount(), 1);
}

TEST_P(CheckoutFlowTest, DrawerSendersGoToTheBoxPortInOrder) {
  sp::test::PtyPair drawer;
  ASSERT_TRUE(drawer.ok());
  frame::globals().extras.insert(QStringLiteral("_xcomport1"), frame::StoredValue::ofText(drawer.path()));
  // The screen's drawer senders read the settings: so does the flow here.
  CheckoutFlow::Hooks h = fakes.hooks();
  h.drawer = screenCheckoutHooks(*s).drawer;
  h.settings = &CheckoutSettings::read;
  s->setCheckout(nullptr);
  flow = std::make_shared<CheckoutFlow>(*s, h);
  s->setCheckout(flow);
  st::put(st::invprintmode, '4');
  st::put(st::rcpprint, '2');
  ring("A1");
  pay("100");
  ASSERT_TRUE(flow->confirm());
  // The drawer key's bytes after the receipts, then pulse A.
  EXPECT_EQ(drawer.read(13), QByteArray("\x1b\x70\x00\x19\xfa\x0a\x05\x01\x1b\x70\x30\x32\xfa", 13));

  // Quick cash in mode "4": pulse B and the tail before the save, then the receipts' drawer.
  ring("A1");
  press(s, QStringLiteral("現金結帳"));
  EXPECT_EQ(drawer.read(16), QByteArray("\x1b\x70\x00\x19\xfa\x0a\x05\x01\x1b\x70\x00\x19\xfa\x0a\x05\x01", 16));
  QTest::qWait(50);
  EXPECT_TRUE(drawer.read(1, 100).isEmpty());
}

TEST_P(CheckoutFlowTest, WithoutASaveTheCheckoutKeysStayDisabled) {
  s->setCheckout(nullptr);
  CheckoutFlow::Hooks h = screenCheckoutHooks(*s);
  h.save = nullptr;
  installCheckout(*s, h);
  for (const char* k : {"結帳", "現金結帳", "快速結帳"}) EXPECT_FALSE(s->key(QString::fromUtf8(k))->isEnabled()) << k;
  EXPECT_EQ(s->checkout(), nullptr);
}

TEST_P(CheckoutFlowTest, SalesSlipOfTheStoredBill) {
  add("outp", {{"tradeno", QStringLiteral("S0001")},
               {"tradedate", QDate(2024, 5, 20)},
               {"ctmno", QStringLiteral("NOSUCH")},
               {"salesno", QStringLiteral("E1")},
               {"amount", QVariant::fromValue(dec("300"))},
               {"tax", QVariant::fromValue(dec("15"))}});
  add("sales", {{"salesno", QStringLiteral("E1")}, {"salesname", QStringLiteral("王小明")}});
  for (int i = 1; i <= 3; ++i)
    add("opitem", {{"tradeno", QStringLiteral("S0001")},
                   {"pkno", i},
                   {"line_no", QVariant::fromValue(Decimal(i))},
                   {"goodno", i == 2 ? QStringLiteral("Z0") : QStringLiteral("A1")}});
  SalesSlip slip = gatherSalesSlip(db(), QStringLiteral("S0001"));
  ASSERT_TRUE(slip.error.isEmpty()) << slip.error.toStdString();
  ASSERT_EQ(slip.lines->count(), 10);
  slip.lines->go(3);
  EXPECT_EQ(slip.lines->text(QStringLiteral("goodno")), QString::fromUtf8(kSlipBlankMark));
  slip.lines->go(4);
  EXPECT_EQ(slip.lines->text(QStringLiteral("goodno")), QString());
  EXPECT_EQ(slip.goods->count(), 2);
  const report::Variables& v = slip.values;
  EXPECT_EQ(v.get(QStringLiteral("cTradeno")).toString(), QStringLiteral("S0001"));
  EXPECT_EQ(v.get(QStringLiteral("cSalesname")).toString().trimmed(), QStringLiteral("王小明"));
  EXPECT_EQ(v.get(QStringLiteral("cIdno")).toString(), QString(8, QLatin1Char(' ')));
  EXPECT_EQ(v.get(QStringLiteral("cAttention")).toString(), QString(30, QLatin1Char(' ')));
  EXPECT_EQ(v.get(QStringLiteral("cCapprice")).toString(), frame::capprice(dec("315")));
  EXPECT_FALSE(gatherSalesSlip(db(), QStringLiteral("S0002")).error.isEmpty());

  // No layout beside the program: said once; the page-range setting is left as it was.
  st::put(st::pagepick, '1');
  const PrintOutcome printed = printSalesSlip(db(), QStringLiteral("S0001"));
  EXPECT_FALSE(printed.ok);
  EXPECT_EQ(shown.size() + (printed.notice.isEmpty() ? 0 : 1), 1) << shown.join('|').toStdString();
  EXPECT_EQ(st::flag(st::pagepick), QLatin1Char('1'));
}

INSTANTIATE_TEST_SUITE_P(Backends, CheckoutFlowTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
