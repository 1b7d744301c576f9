// The checkout's save: the rows each payment kind stores, the numbers taken inside the save, a
// failed save that leaves the bill and every counter as they were, and two tills on the same
// goods, prepaid balance and invoice range.
#include "pos_fixture.h"

#include <QThread>
#include <functional>
#include <thread>

#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "pos/rules/checkoutsave.h"
#include "schema/held_orders.h"
#include "support/diskfaults.h"

namespace sp::pos::test {

namespace st = frame::setting;

namespace {

// Amounts are written as text and parsed, so an expected value never passes through binary
// floating point.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
QVariant V(const char* s) { return QVariant::fromValue(D(s)); }

// What is tendered on one bill. Every kind defaults to "0", so a case names only the kinds it
// uses; designated initializers must keep the order of these members. fillBill maps them to
// cashpay, crdpay, ckpay, billpay, prepay and debtamt.
struct Pay {
  const char* cash = "0";
  const char* card = "0";
  const char* cheque = "0";
  const char* voucher = "0";
  const char* prepaid = "0";
  const char* debt = "0";
};

// A bill of its own on a connection: what a second till holds.
struct Till {
  // The bill holds references to the two cursors opened through ws. Members are destroyed in
  // reverse order of declaration, so bill, declared last, goes before the workspace; keep that
  // order. The appended head row is the bill being entered, and it stays in the Appended state
  // until a save stores it.
  explicit Till(db::Database& db) : ws(db) {
    head = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row);
    items = ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table);
    head->append();
    bill = std::make_unique<OrderBill>(db, *head, *items);
  }
  frame::Workspace ws;
  db::Cursor* head = nullptr;
  db::Cursor* items = nullptr;
  std::unique_ptr<OrderBill> bill;
};

}  // namespace

// Seeds the settings, goods, customer and invoice range the saves work on, and reads the stored
// rows back. The expected numbers and balances in the tests are worked out from these seeds, so
// changing one here changes many of them.
class CheckoutSaveTest : public BillFixture {
 protected:
  void SetUp() override {
    BillFixture::SetUp();
    // A fatal assertion only leaves the function it stands in, so a failed base SetUp comes back
    // here and must be asked about before the database is touched.
    if (HasFatalFailure()) return;
    // Scheme '0' with heads A and R gives numbers such as A00001 and R00001. The set number 0001
    // names the recpseq row added below.
    st::put(st::tillno, QStringLiteral("T01"));
    st::put(st::billnoscheme, '0');
    st::put(st::billnohead, QStringLiteral("A"));
    st::put(st::cashnoscheme, '0');
    st::put(st::cashnohead, QStringLiteral("R"));
    st::put(st::recpsetno, QStringLiteral("0001"));
    // The two costs differ on purpose: a stored line shows by 30 or 12 which of them it took.
    for (const char* g : {"G1", "G2"})
      add("goods", {{"goodno", QString::fromLatin1(g)}, {"quantity", V("100")}, {"cost", V("30")}, {"scost", V("12")}});
    // The prepaid balance lives in two places, the customer's own row and a row per currency in
    // cprepay. Both start at 150, and the tests expect a save to move them together.
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"prepay", V("150")}});
    add("cprepay", {{"ctmno", QStringLiteral("C1")}, {"curtype", QStringLiteral("NTD")}, {"prepay", V("150")}});
    // Two number sets with different heads: the bills here are of the duplicate kind and must draw
    // from AB, so a number starting with KM would show the wrong set was used. The range holds 100
    // numbers and no count has been taken from it yet.
    add("recpseq", {{"tradeno", QStringLiteral("0001")},
                    {"rphead3", QStringLiteral("KM")},
                    {"init3", QStringLiteral("00000001")},
                    {"final3", QStringLiteral("00000100")},
                    {"rphead2", QStringLiteral("AB")},
                    {"init2", QStringLiteral("00000001")},
                    {"final2", QStringLiteral("00000100")},
                    {"brecpmoth", QStringLiteral("11305")},
                    {"erecpmoth", QStringLiteral("11306")}});
  }

  // G1 x 2 and G2 x 1 at 100 (二聯, TOTAL 300), with a line of no quantity that is not stored.
  static void fillBill(OrderBill& b, const Pay& pay, const QString& ctmno = QStringLiteral("C1"),
                       const QString& g2 = QStringLiteral("G2")) {
    // Lines first, then billtotals, then the payments. The TOTAL is 2 x 100 + 1 x 100 = 300, and
    // the third line adds nothing. The number is left unset, since most tests expect the save to
    // take it.
    b.setTaxKind(QString::fromUtf8(kDuplicate));
    b.setField(QStringLiteral("tradedate"), QVariant(QDate(2024, 5, 20)));
    b.setField(QStringLiteral("ctmno"), ctmno);
    b.setField(QStringLiteral("stno"), QStringLiteral("T01"));
    int n = 0;
    const std::pair<QString, const char*> items[] = {
        {QStringLiteral("G1"), "2"}, {g2, "1"}, {QStringLiteral("G1"), "0"}};
    for (const auto& [g, q] : items) {
      // The values below go to the row appendLine has just made current. lineEdited then lets the
      // bill work out that row from them, so it has to come after the last setValue.
      const int row = b.appendLine();
      db::Cursor& l = b.lines();
      l.setValue(QStringLiteral("goodno"), g);
      l.setValue(QStringLiteral("tradeqty"), D(q));
      l.setValue(QStringLiteral("saleprice"), D("100"));
      l.setValue(QStringLiteral("line_no"), ++n);
      l.setValue(QStringLiteral("pkno"), n);
      b.lineEdited(row);
    }
    b.billtotals();
    b.setField(QStringLiteral("cashpay"), D(pay.cash));
    b.setField(QStringLiteral("crdpay"), D(pay.card));
    b.setField(QStringLiteral("ckpay"), D(pay.cheque));
    b.setField(QStringLiteral("billpay"), D(pay.voucher));
    b.setField(QStringLiteral("prepay"), D(pay.prepaid));
    b.setField(QStringLiteral("debtamt"), D(pay.debt));
  }

  // Opens the rows of one key. The key is passed on exactly as given, blanks included, which the
  // numbers under a blank head depend on. A failed open is recorded against the test with its
  // error text.
  std::unique_ptr<db::Cursor> byKey(const char* table, const char* field, const QString& key) {
    QString err;
    auto c = db::Cursor::openByKey(db(), QLatin1String(table), QLatin1String(field), key, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // A missing row gives -999999, a value no test expects, so it cannot pass for a stored 0.
  Decimal num(const char* table, const char* keyField, const QString& key, const char* field) {
    auto c = byKey(table, keyField, key);
    return c && c->first() ? c->num(QLatin1String(field)) : Decimal(-999999);
  }
  // Adds up every cprepay row of the customer. Each row must be in NTD, otherwise the sum would
  // mix currencies.
  Decimal prepaidOf(const QString& ctmno) {
    auto c = byKey("cprepay", "ctmno", ctmno);
    Decimal sum;
    for (bool more = c->first(); more; more = c->next()) {
      EXPECT_EQ(c->text(QStringLiteral("curtype")).trimmed(), QStringLiteral("NTD"));
      sum += c->num(QStringLiteral("prepay"));
    }
    return sum;
  }
  int count(const char* table) { return rows(table)->count(); }
  // The text is blank while seqno has no row, which is how the tests see that no number was ever
  // taken. Trimming would also drop a blank head, so this suits only numbers with a visible one.
  QString counter(const char* field) {
    auto c = rows("seqno");
    return c->first() ? c->text(QLatin1String(field)).trimmed() : QString();
  }
  // The count of the AB set, read from the single recpseq row. It stays blank until a first
  // invoice number has been taken and committed.
  QString invoiceCounter() {
    return db()
        .scalar(QStringLiteral("SELECT \"nowcount2\" FROM %1")
                    .arg(db().qualified(QStringLiteral("TAX"), QStringLiteral("recpseq"))))
        .toString()
        .trimmed();
  }
};

// Seven bills of TOTAL 300 are saved one after another on the same data, one per way of paying, so
// the expected stock, credit and prepaid balance carry over from case to case.
TEST_P(CheckoutSaveTest, RowsOfEachPaymentKind) {
  struct Case {
    const char* name;
    Pay pay;
    // The change figure in the remark is cash less TOTAL, whatever else was paid: 500 gives 200, a
    // card alone gives 0 - 300 = -300. Only the card case adds its own amount to the text.
    const char* remark;
    // The part settled at the till, which is the TOTAL less what goes on account: with 200 on
    // account it is 300 - 200 = 100.
    const char* moneypay;
    // The receipt's cash column also takes card and voucher amounts, and it leaves out the change:
    // 500 tendered is stored as 300. Cheques and prepaid money have columns of their own, and
    // totpay is the sum of the three.
    const char* cashpay;  // cashin
    const char* checkpay;
    const char* prepay;
    const char* totpay;
    const char* usecredit;  // rise
  } const cases[] = {
      {"cash with change", {.cash = "500"}, "前檯收銀找零:200", "300", "300", "0", "0", "300", "0"},
      {"card only", {.card = "300"}, "前檯收銀找零:-300刷卡金額:300", "300", "300", "0", "0", "300", "0"},
      {"cheque", {.cheque = "300"}, "前檯收銀找零:-300", "300", "0", "300", "0", "300", "0"},
      {"voucher and cash", {.cash = "100", .voucher = "200"}, "前檯收銀找零:-200", "300", "300", "0", "0", "300", "0"},
      {"prepaid and cash",
       {.cash = "200", .prepaid = "100"},
       "前檯收銀找零:-100",
       "300",
       "200",
       "0",
       "100",
       "300",
       "0"},
      {"on account", {.debt = "300"}, "前檯收銀找零:-300", "0", "0", "0", "0", "0", "300"},
      {"part on account", {.cash = "100", .debt = "200"}, "前檯收銀找零:-200", "100", "100", "0", "0", "100", "200"},
  };
  // Running expectations. Each case sells two G1, so stock goes 100, 98, 96 and so on to 86. The
  // prepaid balance drops once, from 150 to 50.
  Decimal stock = D("100"), credit, prepaid = D("150");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Till till(db());
    fillBill(*till.bill, c.pay);
    SavePlan plan;
    // A fixed time, so that the stored tradetime can be compared below.
    plan.now = QTime(12, 34);
    const SaveResult r = CheckoutSave(db()).save(*till.bill, plan);
    ASSERT_TRUE(r.ok) << r.message.toStdString() << " " << r.error.toStdString();
    // The number is taken inside the save and written back into the bill on the screen.
    EXPECT_EQ(till.bill->text(QStringLiteral("tradeno")), r.tradeno);

    auto h = byKey("outp", "tradeno", r.tradeno);
    ASSERT_TRUE(h->first());
    EXPECT_EQ(h->text(QStringLiteral("tkname")).trimmed(), QStringLiteral("前台收銀"));
    EXPECT_EQ(h->text(QStringLiteral("remark")).trimmed(), QString::fromUtf8(c.remark));
    EXPECT_EQ(h->num(QStringLiteral("moneypay")), D(c.moneypay));
    // The plan asks for no invoice pages, yet taxmark is 2, the same value
    // InvoicePagesEachRecorded finds with three pages: it follows the tax kind and not the
    // printing.
    EXPECT_EQ(h->num(QStringLiteral("taxmark")), Decimal(2));
    EXPECT_EQ(h->text(QStringLiteral("curtype")).trimmed(), QStringLiteral("NTD"));
    EXPECT_EQ(h->text(QStringLiteral("tradetime")), QStringLiteral("12:34"));
    EXPECT_EQ(h->text(QStringLiteral("rctmno1")).trimmed(), QStringLiteral("C1"));  // blank referrers: the customer
    EXPECT_EQ(h->text(QStringLiteral("rctmno2")).trimmed(), QStringLiteral("C1"));

    auto l = byKey("opitem", "tradeno", r.tradeno);
    ASSERT_EQ(l->count(), 2);  // the line of no quantity is not stored
    // fillBill sets the customer and date on the head only and gives the lines no cost, so the
    // save must have copied the first two down and fetched the cost from the goods row.
    for (bool more = l->first(); more; more = l->next()) {
      EXPECT_EQ(l->text(QStringLiteral("ctmno")).trimmed(), QStringLiteral("C1"));
      EXPECT_EQ(l->date(QStringLiteral("tradedate")), QDate(2024, 5, 20));
      EXPECT_EQ(l->num(QStringLiteral("cost")), D("30"));
    }
    stock = stock - D("2");
    EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), stock);
    auto g = byKey("goods", "goodno", QStringLiteral("G1"));
    ASSERT_TRUE(g->first());
    EXPECT_EQ(g->date(QStringLiteral("lastout")), QDate(2024, 5, 20));
    // Stock per place. No dgoods row is seeded, so the save creates it and counts from 0: after
    // the first bill it holds 98 - 100 = -2 while goods holds 98.
    auto dg = rows("dgoods");
    ASSERT_TRUE(dg->locate(
        [](const db::Cursor& x) { return x.text(QStringLiteral("goodno")).trimmed() == QStringLiteral("G1"); }));
    EXPECT_EQ(dg->text(QStringLiteral("stno")).trimmed(), QStringLiteral("T01"));
    EXPECT_EQ(dg->num(QStringLiteral("quantity")), stock - D("100"));

    auto ci = byKey("cashin", "cashino", r.cashino);
    ASSERT_TRUE(ci->first());
    EXPECT_EQ(ci->text(QStringLiteral("ctmno")).trimmed(), QStringLiteral("C1"));
    EXPECT_EQ(ci->num(QStringLiteral("cashpay")), D(c.cashpay));
    EXPECT_EQ(ci->num(QStringLiteral("checkpay")), D(c.checkpay));
    EXPECT_EQ(ci->num(QStringLiteral("prepay")), D(c.prepay));
    EXPECT_EQ(ci->num(QStringLiteral("totpay")), D(c.totpay));
    EXPECT_EQ(ci->text(QStringLiteral("remark")).trimmed(), QStringLiteral("前台收銀轉帳"));
    // The cashtra row ties the receipt to the bill it pays. Its amount equals moneypay, so it is 0
    // for a sale wholly on account.
    auto ct = byKey("cashtra", "cashino", r.cashino);
    ASSERT_TRUE(ct->first());
    EXPECT_EQ(ct->text(QStringLiteral("tradeno")), r.tradeno);
    EXPECT_EQ(ct->num(QStringLiteral("tpay")), D(c.moneypay));

    // Only the debt raises the used credit, and only prepaid money lowers the balance, which must
    // agree in both places it is kept.
    credit = credit + D(c.usecredit);
    prepaid = prepaid - D(c.prepay);
    EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C1"), "usecredit"), credit);
    EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C1"), "prepay"), prepaid);
    EXPECT_EQ(prepaidOf(QStringLiteral("C1")), prepaid);
    EXPECT_EQ(count("preout"), 0);
  }
  // One receipt per bill, the sale wholly on account included, although its totpay is 0.
  EXPECT_EQ(count("outp"), 7);
  EXPECT_EQ(count("cashin"), 7);
}

// Under the blank heads of a fresh install a bill and its receipt are numbered " 00001": the rows
// of each are stored and found by that number, leading blank and all.
TEST_P(CheckoutSaveTest, NumbersOfEitherHeadNameTheirRows) {
  for (const auto& [billHead, receiptHead] : {std::pair{" ", " "}, std::pair{"A", "R"}}) {
    SCOPED_TRACE(billHead);
    st::put(st::billnohead, QLatin1String(billHead));
    st::put(st::cashnohead, QLatin1String(receiptHead));
    Till till(db());
    fillBill(*till.bill, {.cash = "300"});
    SavePlan plan;
    plan.now = QTime(12, 0);
    const SaveResult r = CheckoutSave(db()).save(*till.bill, plan);
    ASSERT_TRUE(r.ok) << r.message.toStdString() << " " << r.error.toStdString();
    // Compared and looked up untrimmed, unlike in the other tests: trimming would turn " 00001"
    // into "00001" and hide a lost head.
    EXPECT_EQ(r.tradeno.left(1), QLatin1String(billHead));
    EXPECT_EQ(r.cashino.left(1), QLatin1String(receiptHead));
    EXPECT_EQ(num("outp", "tradeno", r.tradeno, "moneypay"), D("300"));
    EXPECT_EQ(byKey("opitem", "tradeno", r.tradeno)->count(), 2);
    auto line = byKey("cashtra", "cashino", r.cashino);
    ASSERT_TRUE(line->first());
    EXPECT_EQ(line->text(QStringLiteral("tradeno")), r.tradeno);
    EXPECT_EQ(num("cashin", "cashino", r.cashino, "totpay"), D("300"));
  }
  // Two bills of two G1 each: 100 - 4 = 96.
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("96"));
}

TEST_P(CheckoutSaveTest, CashPointsGoToTheBonusCustomerThroughAnAdvanceReceipt) {
  st::put(st::pointmode, '1');
  add("ctm", {{"ctmno", QStringLiteral("C2")}});
  add("ctm", {{"ctmno", QStringLiteral("C3")}});
  // There is no WHERE, so every customer gets these referrers, C1 of the bill included. From here
  // on points belong to C3 (rctmno1) and cash to C2 (rctmno2).
  ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"rctmno1\" = 'C3', \"rctmno2\" = 'C2'")
                            .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("ctm")))));
  fillBill(*bill_, {.cash = "300"});
  bill_->setField(QStringLiteral("usepoint"), D("2"));
  SavePlan plan;
  Decimal seenAmount;
  // The formula gets the bill and returns points first, cash second; they are stored as addpoint
  // and addcash. The amount it sees shows that it is called with the totals already worked out.
  plan.points = [&](const OrderBill& b) {
    seenAmount = b.num(QStringLiteral("amount"));
    return std::pair<Decimal, Decimal>{D("7"), D("20")};
  };
  const SaveResult r = CheckoutSave(db()).save(*bill_, plan);
  ASSERT_TRUE(r.ok) << r.message.toStdString() << r.error.toStdString();
  EXPECT_EQ(seenAmount, D("300"));
  auto h = byKey("outp", "tradeno", r.tradeno);
  ASSERT_TRUE(h->first());
  EXPECT_EQ(h->num(QStringLiteral("addpoint")), D("7"));
  EXPECT_EQ(h->num(QStringLiteral("addcash")), D("20"));
  // The 7 points earned less the 2 used on this bill leave 5.
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C3"), "pointqty"), D("5"));
  auto p = byKey("preout", "cashino", r.advanceno);
  ASSERT_TRUE(p->first());
  EXPECT_EQ(p->text(QStringLiteral("ctmno")).trimmed(), QStringLiteral("C2"));
  EXPECT_EQ(p->num(QStringLiteral("preamt")), D("20"));
  EXPECT_EQ(p->num(QStringLiteral("cashpay")), D("20"));
  EXPECT_EQ(p->text(QStringLiteral("otradeno")), r.tradeno);
  EXPECT_EQ(p->text(QStringLiteral("rem")).trimmed(), QStringLiteral("前台點數轉單"));
  // The advance receipt is numbered by the bill's date and a serial of two digits, here the first
  // of that day.
  EXPECT_EQ(r.advanceno,
            frame::periodText(QDate(2024, 5, 20), frame::PeriodForm::YYYYMMDD, false) + QStringLiteral("01"));
  // C2 had no cprepay row, so the save must add one as well as raise the balance in ctm.
  EXPECT_EQ(prepaidOf(QStringLiteral("C2")), D("20"));
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C2"), "prepay"), D("20"));
  EXPECT_EQ(prepaidOf(QStringLiteral("C1")), D("150"));  // the bill's customer spent nothing

  // Without a formula the points are 0 and no advance receipt is written.
  Till next(db());
  fillBill(*next.bill, {.cash = "300"});
  const SaveResult r2 = CheckoutSave(db()).save(*next.bill, SavePlan{});
  ASSERT_TRUE(r2.ok);
  EXPECT_EQ(num("outp", "tradeno", r2.tradeno, "addcash"), Decimal(0));
  // Still the one row of the first save.
  EXPECT_EQ(count("preout"), 1);
}

// Each case stores a bill and a receipt under a number ahead of what the counters know, then
// expects the save to continue from the stored number and not to run into it.
TEST_P(CheckoutSaveTest, NumbersMovePastStoredOnes) {
  st::put(st::datemode, '0');
  const QDate day(2024, 5, 20);
  struct Case {
    char bill, cash;
    QString storedBill, billCounter, expectBill;
    QString storedCash, expectCash;
  };
  const QString yymmdd = frame::periodText(day, frame::PeriodForm::YYMMDD, true);
  const QString yymm = frame::periodText(day, frame::PeriodForm::YYMM, true);
  const QString yyyymmdd = frame::periodText(day, frame::PeriodForm::YYYYMMDD, true);
  // In scheme '0' the counter says A00002 but A00007 is stored, so the next is A00008. The other
  // two count within a period: bills use a serial of three digits after the day or four after the
  // month, and receipts of scheme '2' carry no head. 09 to 10 and 0099 to 0100 check that the
  // serial carries and keeps its width.
  const Case cases[] = {
      {'0', '0', "A00007", "A00002", "A00008", "R00041", "R00042"},
      {'2', '2', "A" + yymmdd + "004", {}, "A" + yymmdd + "005", yyyymmdd + "09", yyyymmdd + "10"},
      {'3', '3', "A" + yymm + "0009", {}, "A" + yymm + "0010", "R" + yymm + "0099", "R" + yymm + "0100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.bill));
    st::put(st::billnoscheme, c.bill);
    st::put(st::cashnoscheme, c.cash);
    add("outp", {{"tradeno", c.storedBill}});
    add("cashin", {{"cashino", c.storedCash}});
    if (!c.billCounter.isEmpty()) {  // the one-row counters behind the stored numbers (a restore)
      // The counters live in a single row, so an existing one is changed and never joined by a
      // second.
      if (rows("seqno")->isEmpty())
        add("seqno", {{"outseqno", c.billCounter}, {"ocashseqno", QStringLiteral("R00003")}});
      else
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"outseqno\" = ?, \"ocashseqno\" = ?")
                                  .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("seqno"))),
                              {c.billCounter, QStringLiteral("R00003")}));
    }
    Till till(db());
    fillBill(*till.bill, {.cash = "300"});
    const SaveResult r = CheckoutSave(db()).save(*till.bill, SavePlan{});
    ASSERT_TRUE(r.ok) << r.message.toStdString() << r.error.toStdString();
    EXPECT_EQ(r.tradeno.trimmed(), c.expectBill);
    EXPECT_EQ(r.cashino.trimmed(), c.expectCash);
  }
  // Read after all three cases: the first moved it from A00002 to A00008, and the two dated
  // schemes left it alone.
  EXPECT_EQ(counter("outseqno"), QStringLiteral("A00008"));  // the counter follows

  // A typed number: blank or stored is refused, a new one stands.
  st::put(st::billnoscheme, '1');
  // A00007 was stored by the first case above. A blank number is refused with the same message as
  // a taken one.
  for (const QString& typed : {QString(), QStringLiteral("A00007")}) {
    Till till(db());
    fillBill(*till.bill, {.cash = "300"});
    till.bill->setField(QStringLiteral("tradeno"), typed);
    const SaveResult r = CheckoutSave(db()).save(*till.bill, SavePlan{});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("此編號已存在檔內"));
  }
  Till till(db());
  fillBill(*till.bill, {.cash = "300"});
  till.bill->setField(QStringLiteral("tradeno"), QStringLiteral("X1"));
  const SaveResult r = CheckoutSave(db()).save(*till.bill, SavePlan{});
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.tradeno.trimmed(), QStringLiteral("X1"));
}

// Three pages take three invoice numbers. The bill keeps the last one, and the earlier pages go to
// badrecp with their page number, so that every number taken is accounted for.
TEST_P(CheckoutSaveTest, InvoicePagesEachRecorded) {
  fillBill(*bill_, {.cash = "300"});
  SavePlan plan;
  plan.invoicePages = 3;
  const SaveResult r = CheckoutSave(db()).save(*bill_, plan);
  ASSERT_TRUE(r.ok) << r.message.toStdString() << r.error.toStdString();
  EXPECT_EQ(r.invoiceNumbers, (QStringList{"AB00000001", "AB00000002", "AB00000003"}));
  EXPECT_EQ(num("outp", "tradeno", r.tradeno, "taxmark"), Decimal(2));
  auto h = byKey("outp", "tradeno", r.tradeno);
  ASSERT_TRUE(h->first());
  EXPECT_EQ(h->text(QStringLiteral("recpno")), QStringLiteral("AB00000003"));
  auto bad = rows("badrecp");
  // Sorted by number, so the running page count matches each row: page 1 is AB00000001, page 2 is
  // AB00000002.
  bad->setOrder({QStringLiteral("recpno")});
  ASSERT_EQ(bad->count(), 2);
  int page = 0;
  for (bool more = bad->first(); more; more = bad->next()) {
    ++page;
    EXPECT_EQ(bad->text(QStringLiteral("recpno")), QStringLiteral("AB0000000%1").arg(page));
    EXPECT_EQ(bad->date(QStringLiteral("datadate")), QDate(2024, 5, 20));
    EXPECT_TRUE(bad->text(QStringLiteral("rem")).contains(r.tradeno.trimmed()));
    EXPECT_TRUE(bad->text(QStringLiteral("rem")).contains(QStringLiteral("第%1頁").arg(page)));
  }
}

// Payments just past a limit are refused before anything is written, and a bill that fails after
// its number was taken gives the number back.
TEST_P(CheckoutSaveTest, RefusalsStoreNothing) {
  struct Case {
    const char* name;
    Pay pay;
    // The save returns its messages with a leading "S". The checkout flow removes it before
    // showing the text, as the expected messages in CheckoutFlowTest show.
    const char* message;
  } const cases[] = {
      {"card above TOTAL", {.card = "301"}, "S 非現金付款金額大於應收總計,請檢查"},
      {"card and account above TOTAL", {.card = "200", .debt = "101"}, "S 非現金付款金額大於應收總計,請檢查"},
      {"prepaid above the balance", {.cash = "100", .prepaid = "151"}, "S 預收金額大於預收餘額,請檢查"},
  };
  // Each case is over by 1: 301 against the TOTAL of 300, 200 + 101 = 301 for card and account
  // together, and 151 prepaid against a balance of 150.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Till till(db());
    fillBill(*till.bill, c.pay);
    SavePlan plan;
    // One invoice page is asked for, so a number taken before the refusal would show in
    // invoiceCounter below.
    plan.invoicePages = 1;
    const SaveResult r = CheckoutSave(db()).save(*till.bill, plan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(count("outp"), 0);
  EXPECT_EQ(count("cashin"), 0);
  EXPECT_EQ(counter("outseqno"), QString());
  EXPECT_EQ(invoiceCounter(), QString());
  EXPECT_EQ(prepaidOf(QStringLiteral("C1")), D("150"));

  // The invoice range used up: the bill number taken before it goes back with the rollback.
  ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"nowcount2\" = '00000100'")
                            .arg(db().qualified(QStringLiteral("TAX"), QStringLiteral("recpseq")))));
  Till till(db());
  fillBill(*till.bill, {.cash = "300"});
  SavePlan plan;
  plan.invoicePages = 1;
  const SaveResult r = CheckoutSave(db()).save(*till.bill, plan);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, QStringLiteral("S發票號碼已用完,請輸入另一組新的號碼"));
  EXPECT_EQ(counter("outseqno"), QString());
  EXPECT_EQ(count("outp"), 0);
}

TEST_P(CheckoutSaveTest, MissingCustomerAndGoodsStillStore) {
  st::put(st::costrule, '0');  // a line without cost takes the standard cost
  // Neither the customer nor GX exists, and 200 goes on account, so the save has to get past a
  // missing row for the credit as well as for the stock.
  fillBill(*bill_, {.cash = "100", .debt = "200"}, QStringLiteral("NOBODY"), QStringLiteral("GX"));
  const SaveResult r = CheckoutSave(db()).save(*bill_, SavePlan{});
  ASSERT_TRUE(r.ok) << r.message.toStdString() << r.error.toStdString();
  EXPECT_EQ(byKey("opitem", "tradeno", r.tradeno)->count(), 2);
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("98"));
  // The missing rows are passed over and not created.
  EXPECT_FALSE(byKey("goods", "goodno", QStringLiteral("GX"))->first());
  EXPECT_FALSE(byKey("ctm", "ctmno", QStringLiteral("NOBODY"))->first());
  auto l = byKey("opitem", "tradeno", r.tradeno);
  ASSERT_TRUE(l->locate(
      [](const db::Cursor& x) { return x.text(QStringLiteral("goodno")).trimmed() == QStringLiteral("GX"); }));
  // With no goods row to take a cost from, the line stores 0. G1 below takes 12, its scost, where
  // the other tests find 30.
  EXPECT_EQ(l->num(QStringLiteral("cost")), Decimal(0));
  ASSERT_TRUE(l->locate(
      [](const db::Cursor& x) { return x.text(QStringLiteral("goodno")).trimmed() == QStringLiteral("G1"); }));
  EXPECT_EQ(l->num(QStringLiteral("cost")), D("12"));
}

TEST_P(CheckoutSaveTest, FailedSaveKeepsBillAndCountersThenStoresOnce) {
  fillBill(*bill_, {.cash = "500"});
  bill_->setField(QStringLiteral("tradeno"), QStringLiteral("A00001"));  // the peeked number
  // Counts the line of no quantity too. The save does not store that line, so a failed one that
  // had dropped it from the bill would show here.
  const int linesBefore = bill_->lineCount();
  SavePlan plan;
  plan.invoicePages = 2;
  // The key names no held order, so the step that removes it fails and takes the whole save down
  // with it. That step is reported as '0' among the slot codes.
  plan.heldKey = QStringLiteral("_GONE00000");  // paid on another counter meanwhile
  const SaveResult bad = CheckoutSave(db()).save(*bill_, plan);
  ASSERT_FALSE(bad.ok);
  ASSERT_TRUE(bad.slotCodes.contains(QLatin1Char('0'))) << bad.slotCodes.toStdString();
  EXPECT_EQ(bad.message, QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + bad.slotCodes + QStringLiteral(")"));
  // The bill is on the screen as it was; nothing taken, nothing stored.
  EXPECT_EQ(bill_->lineCount(), linesBefore);
  EXPECT_EQ(bill_->num(QStringLiteral("cashpay")), D("500"));
  // The change remark belongs to a stored bill. It must not stay on the screen after a failure.
  EXPECT_EQ(bill_->text(QStringLiteral("remark")).trimmed(), QString());
  // Still a new row, so the retry inserts it.
  EXPECT_EQ(head_->state(), db::RowState::Appended);
  EXPECT_EQ(counter("outseqno"), QString());
  EXPECT_EQ(counter("ocashseqno"), QString());
  EXPECT_EQ(invoiceCounter(), QString());
  // The log of invoice numbers takes part in the rollback as well.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                            .arg(db().qualified(QStringLiteral("TAX"), QStringLiteral("recplog"))))
                .toInt(),
            0);
  for (const char* t : {"outp", "opitem", "cashin", "cashtra", "badrecp", "dgoods"}) EXPECT_EQ(count(t), 0) << t;
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("100"));

  // Held for real, confirmed again: stored once, the held order gone.
  bill_->setField(QStringLiteral("deskno"), QStringLiteral("D1"));
  // Holds the very cursors the bill is made of, so the second save has a real held order to
  // remove. Afterwards toutp and topitem are empty.
  const schema::HoldResult held = schema::holdOrder(db(), *head_, *items_);
  ASSERT_TRUE(held.ok) << held.error.toStdString() << held.message.toStdString();
  plan.heldKey = held.key;
  const SaveResult good = CheckoutSave(db()).save(*bill_, plan);
  ASSERT_TRUE(good.ok) << good.message.toStdString() << good.error.toStdString();
  EXPECT_EQ(good.tradeno.trimmed(), QStringLiteral("A00001"));
  // The same two numbers the failed save would have used: nothing was skipped.
  EXPECT_EQ(good.invoiceNumbers, (QStringList{"AB00000001", "AB00000002"}));
  EXPECT_EQ(count("outp"), 1);
  EXPECT_EQ(count("opitem"), 2);
  EXPECT_EQ(count("cashin"), 1);
  EXPECT_EQ(count("toutp"), 0);
  EXPECT_EQ(count("topitem"), 0);
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("98"));
}

// A save the data refuse (a full disk, a folder that takes no writing; on a server, the
// connection cut while the save waits on a row another till holds) says why beside its slots;
// nothing is taken or stored, and the retry stores the bill once, under the numbers the failed
// one would have had.
TEST_P(CheckoutSaveTest, AFaultOfTheDataIsToldAndTheRetryTakesTheSameNumbers) {
  // A till that waits long for a row, so that only the cut ends its wait.
  db::ConnectionSettings patient = testDatabase().settings();
  // The cutter thread polls for up to 1000 x 10 ms = 10 s, so the wait for the row has to last
  // longer than that. With a shorter one the save would fail on the timeout and give another
  // reason.
  patient.busyTimeoutMs = 20000;
  QString err;
  // The faults strike this connection only. The fixture's own db() stays usable for checking what
  // was stored.
  std::unique_ptr<db::Database> mine = db::Database::open(patient, &err);
  ASSERT_TRUE(mine) << err.toStdString();
  SavePlan plan;
  plan.invoicePages = 1;
  auto saveOn = [&](Till& till) { return CheckoutSave(*mine).save(*till.bill, plan); };
  // One way to make the data refuse. failing brings the fault about, saves once and lifts the
  // fault before it returns, so the retry meets working data. reason is the text the message must
  // contain.
  struct Fault {
    const char* reason;
    std::function<SaveResult(Till&)> failing;
  };
  QList<Fault> faults;
  if (mine->isSqlite()) {
    faults << Fault{"磁碟空間不足", [&](Till& till) {
                      int filler = 0;
                      // The filler rows get a number each, Z1, Z2 and so on. The Z lets the DELETE
                      // below remove them and nothing else; left in place they would upset the
                      // count of stored bills.
                      sp::test::fillUntilFull(*mine, "outp", [&](db::Cursor& c) {
                        c.setValue(QStringLiteral("tradeno"), QStringLiteral("Z%1").arg(++filler));
                      });
                      const SaveResult r = saveOn(till);
                      // Growth is allowed again before the DELETE, and the save's result is
                      // already held in r.
                      sp::test::unlimitGrowth(*mine);
                      EXPECT_TRUE(mine->exec(QStringLiteral("DELETE FROM %1 WHERE \"tradeno\" LIKE 'Z%'")
                                                 .arg(mine->qualified(QStringLiteral("ST"), QStringLiteral("outp")))));
                      return r;
                    }};
    faults << Fault{"資料夾無法寫入", [&](Till& till) {
                      // The folder stays unwritable while this object lives. The result is made
                      // before the destructor runs, so the save meets the fault and the retry does
                      // not.
                      sp::test::UnwritableFolder folder(patient.dataDir);
                      return saveOn(till);
                    }};
  } else {
    faults << Fault{
        "資料庫連線中斷", [&](Till& till) {
          // Asked for now, because this connection will be blocked inside the save when the cutter
          // needs to know which session to end.
          const qlonglong session = mine->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
          EXPECT_TRUE(other().begin());
          // Changes no value but locks the G1 row until the rollback. The save has to lower that
          // row's stock, so it waits here with its own transaction open.
          EXPECT_TRUE(other().exec(QStringLiteral("UPDATE %1 SET \"cost\" = \"cost\" WHERE \"goodno\" = 'G1'")
                                       .arg(other().qualified(QStringLiteral("ST"), QStringLiteral("goods")))));
          // Needs a third connection: one is blocked in the save and the other holds the lock.
          std::thread cutter([&] {
            std::unique_ptr<db::Database> conn = connectAnother(&err);
            if (!conn) return;
            for (int i = 0; i < 1000; ++i) {  // until the save waits on the row
              if (conn->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                              "wait_event_type = 'Lock'"),
                               {session})
                      .toInt() > 0)
                break;
              QThread::msleep(10);
            }
            // Runs even if the wait was never seen, so the save is not left hanging.
            conn->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {session});
          });
          const SaveResult r = saveOn(till);
          // Joined before err is read by the caller, since the thread may write it. The rollback
          // then frees the G1 row, which the retry needs.
          cutter.join();
          other().rollback();
          return r;
        }};
  }
  // Bills stored so far. Each fault is followed by one good save, so the expected rows, stock and
  // numbers are multiples of this.
  int stored = 0;
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.reason);
    Till till(*mine);
    fillBill(*till.bill, {.cash = "500"});
    const int linesBefore = till.bill->lineCount();
    const QString before = counter("outseqno");
    const SaveResult bad = f.failing(till);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    ASSERT_FALSE(bad.ok);
    // The usual text with its slot codes comes first and the reason follows it.
    EXPECT_TRUE(bad.message.startsWith(saveFailedText(bad.slotCodes))) << bad.message.toStdString();
    EXPECT_TRUE(bad.message.contains(QString::fromUtf8(f.reason)))
        << bad.message.toStdString() << " " << bad.error.toStdString();
    EXPECT_EQ(till.bill->lineCount(), linesBefore);
    EXPECT_EQ(till.head->state(), db::RowState::Appended);
    EXPECT_EQ(counter("outseqno"), before);
    for (const auto& [t, perBill] : {std::pair{"outp", 1}, {"opitem", 2}, {"cashin", 1}, {"cashtra", 1}})
      EXPECT_EQ(count(t), stored * perBill) << t;
    EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), Decimal(100 - 2 * stored));

    // The same till and the same bill, with nothing entered again. On a server this is also the
    // connection whose session was just ended, so the save has to work on it after the cut.
    const SaveResult good = saveOn(till);
    ++stored;
    ASSERT_TRUE(good.ok) << good.message.toStdString() << good.error.toStdString();
    // The first good save gets A00001 and R00001, the second A00002 and R00002: the failed ones
    // between them used none.
    EXPECT_EQ(good.tradeno.trimmed(), QStringLiteral("A%1").arg(stored, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(good.cashino.trimmed(), QStringLiteral("R%1").arg(stored, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(good.invoiceNumbers, QStringList{QStringLiteral("AB%1").arg(stored, 8, 10, QLatin1Char('0'))});
    EXPECT_EQ(count("outp"), stored);
    EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), Decimal(100 - 2 * stored));
  }
}

// Two connections take turns. Each bill spends 50 of a prepaid 250, so five go through and the
// last three of eight are refused. Every save has to see what the other connection stored just
// before it: the second bill is A00002 although its own connection has saved nothing yet.
TEST_P(CheckoutSaveTest, TwoTillsShareNumbersStockAndBalance) {
  add("ctm", {{"ctmno", QStringLiteral("C9")}, {"prepay", V("250")}});
  add("cprepay", {{"ctmno", QStringLiteral("C9")}, {"curtype", QStringLiteral("NTD")}, {"prepay", V("250")}});
  QStringList bills, cash, invoices;
  int refused = 0;
  for (int i = 0; i < 8; ++i) {
    db::Database& on = i % 2 ? other() : db();
    Till till(on);
    fillBill(*till.bill, {.cash = "250", .prepaid = "50"}, QStringLiteral("C9"));
    SavePlan plan;
    plan.invoicePages = 1;
    const SaveResult r = CheckoutSave(on).save(*till.bill, plan);
    if (!r.ok) {
      EXPECT_EQ(r.message, QStringLiteral("S 預收金額大於預收餘額,請檢查"));
      ++refused;
      continue;
    }
    bills << r.tradeno.trimmed();
    cash << r.cashino.trimmed();
    invoices << r.invoiceNumbers;
  }
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(bills, (QStringList{"A00001", "A00002", "A00003", "A00004", "A00005"}));
  EXPECT_EQ(cash, (QStringList{"R00001", "R00002", "R00003", "R00004", "R00005"}));
  EXPECT_EQ(invoices, (QStringList{"AB00000001", "AB00000002", "AB00000003", "AB00000004", "AB00000005"}));
  // Five bills of two G1 each: 100 - 10 = 90. The refused ones moved no stock.
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("90"));
  EXPECT_EQ(prepaidOf(QStringLiteral("C9")), Decimal(0));
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C9"), "prepay"), Decimal(0));
}

// The same at the same moment: a second till in a thread of its own keeps checking out until the
// prepaid balance is spent, while this one does the same.
TEST_P(CheckoutSaveTest, TwoTillsAtTheSameMoment) {
  add("ctm", {{"ctmno", QStringLiteral("C9")}, {"prepay", V("250")}});
  add("cprepay", {{"ctmno", QStringLiteral("C9")}, {"curtype", QStringLiteral("NTD")}, {"prepay", V("250")}});
  struct Outcome {
    int stored = 0, spent = 0;
    QStringList other;  // failures other than the spent balance
  };
  // Runs in both threads, each with its own connection and Outcome, so the two share nothing but
  // the database. It stops at the first refusal for the spent balance. Any other failure is noted
  // and tried again with a new bill, and the limit of 30 keeps a lasting failure from looping
  // forever.
  auto till = [](db::Database& on, Outcome& out) {
    CheckoutSave save(on);
    for (int attempt = 0; attempt < 30 && !out.spent; ++attempt) {
      Till t(on);
      fillBill(*t.bill, {.cash = "250", .prepaid = "50"}, QStringLiteral("C9"));
      SavePlan plan;
      plan.invoicePages = 1;
      const SaveResult r = save.save(*t.bill, plan);
      if (r.ok) ++out.stored;
      else if (r.message == QString::fromUtf8(kMsgPrepayOver)) ++out.spent;
      else out.other << r.message + QLatin1Char(' ') + r.error;
    }
  };
  Outcome mine, theirs;
  QString err;
  // The connection is opened inside the thread that uses it. err and theirs are read only after
  // the join.
  std::thread second([&] {
    std::unique_ptr<db::Database> conn = connectAnother(&err);
    if (conn) till(*conn, theirs);
  });
  till(db(), mine);
  second.join();
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  // How the five bills divide between the tills depends on timing, so only the sum is fixed. Other
  // failures are not errors in themselves; they are printed if the sum is wrong.
  EXPECT_EQ(mine.stored + theirs.stored, 5) << (mine.other + theirs.other).join(QLatin1Char('\n')).toStdString();
  // The loop ends at the first such refusal, so exactly 1 means this till ended on the spent
  // balance and not by running out of attempts.
  EXPECT_EQ(mine.spent, 1);
  EXPECT_EQ(theirs.spent, 1);

  QStringList bills, receipts, invoices;
  auto out = rows("outp");
  for (bool more = out->first(); more; more = out->next()) {
    bills << out->text(QStringLiteral("tradeno")).trimmed();
    invoices << out->text(QStringLiteral("recpno")).trimmed();
  }
  auto cash = rows("cashin");
  for (bool more = cash->first(); more; more = cash->next())
    receipts << cash->text(QStringLiteral("cashino")).trimmed();
  // The rows may come in any order. The numbers are padded with zeros, so sorting them as text
  // puts them in counting order, and a gap or a duplicate breaks the comparison.
  bills.sort();
  receipts.sort();
  invoices.sort();
  EXPECT_EQ(bills, (QStringList{"A00001", "A00002", "A00003", "A00004", "A00005"}));
  EXPECT_EQ(receipts, (QStringList{"R00001", "R00002", "R00003", "R00004", "R00005"}));
  EXPECT_EQ(invoices, (QStringList{"AB00000001", "AB00000002", "AB00000003", "AB00000004", "AB00000005"}));
  // Two stored lines for each of the five bills.
  EXPECT_EQ(count("opitem"), 10);
  EXPECT_EQ(num("goods", "goodno", QStringLiteral("G1"), "quantity"), D("90"));
  EXPECT_EQ(prepaidOf(QStringLiteral("C9")), Decimal(0));
  EXPECT_EQ(num("ctm", "ctmno", QStringLiteral("C9"), "prepay"), Decimal(0));
}

INSTANTIATE_TEST_SUITE_P(Backends, CheckoutSaveTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
