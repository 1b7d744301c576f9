// Settling a sales document's receivable on both backends: the postings of the cash-only and the
// eight-kind settle against the stored document, the receipt numbers, the refusals, a change made
// by another workstation meanwhile, and the button's flow through the dialogs opened by name.
#include <QApplication>
#include <QLineEdit>

#include "forms/framework/search/pickers.h"
#include "frame/data/counters.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "sales/dialogs/calculators/settledialog.h"
#include "sales/documents/salessettle.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::sales {
namespace {

using db::Decimal;
namespace setting = frame::setting;
using Mode = SalesSettle::Mode;

// Text keeps the amounts exact, so that 476.19 and 23.81 add up to 500 with no remainder to upset
// a settled mark.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Fixture with customer C1, two open documents and the sales form standing on its view. Posting
// goes through the form's cursor, while the checks read the tables again, so they see what was
// stored and not what the form still holds.
class SettleTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    // The program date is fixed to the day that the documents carry and that the tests pass for
    // posting, so the expected paydate does not depend on the clock.
    startProgram(QDate(2024, 5, 20));
    createTables({"outp", "opitem", "cashin", "cashtra", "cashtrb", "cprepay", "ctm", "seqno"});
    // Settling needs serial receipt numbers; with another scheme the button is refused, as the
    // last database test shows.
    setting::put(setting::cashnoscheme, '0');
    add("ctm", {{"ctmno", "C1"},
                {"ctmname", "王大明"},
                {"usecredit", QVariant::fromValue(dec("600"))},
                {"prepay", QVariant::fromValue(dec("50"))}});
    // The prepaid balance is kept twice, here per currency and in the customer row. Both start at
    // 50, and a settle has to lower both.
    add("cprepay", {{"ctmno", "C1"}, {"curtype", "NTD"}, {"prepay", QVariant::fromValue(dec("50"))}});
    document("T001", "95", "5", "100", "0");
    // Open here is 500 - 100 = 400, since the discount already given counts as settled; T001 is
    // open for its full 100.
    document("T002", "476.19", "23.81", "500", "100");
    // The dialogs are opened by name, so they must be registered before a test presses the button.
    registerSettleDialogs();
    form_ = std::make_unique<forms::FormSet>(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統"));
    ASSERT_TRUE(form_->start());
    ASSERT_TRUE(form_->openCursor(QStringLiteral("outp_v")));
  }
  void TearDown() override {
    // The form holds cursors on the program's database, so it goes before the program is stopped.
    form_.reset();
    stopProgram();
  }
  void document(const char* no, const char* amount, const char* tax, const char* tamount, const char* discount) {
    add("outp", {{"tradeno", no},
                 {"tradedate", QDate(2024, 5, 20)},
                 {"ctmno", "C1"},
                 {"curtype", "NTD"},
                 {"exrate", QVariant::fromValue(dec("1"))},
                 {"monthsec", "1305"},
                 {"amount", QVariant::fromValue(dec(amount))},
                 {"tax", QVariant::fromValue(dec(tax))},
                 {"tamount", QVariant::fromValue(dec(tamount))},
                 {"discount", QVariant::fromValue(dec(discount))},
                 {"remark", "老客戶"},
                 {"crdno", "OLD"}});
  }
  // Moves the form's own cursor and returns it, so the reference follows later moves. The number
  // is trimmed before it is compared, which means a number with a leading blank cannot be found
  // this way.
  db::Cursor& onDocument(const char* tradeno) {
    db::Cursor* c = form_->cursor(QStringLiteral("outp_v"));
    // A fatal assertion needs a function that returns void, so this one can just record the
    // failure and go on.
    EXPECT_TRUE(c->locate([&](const db::Cursor& r) { return r.text(QStringLiteral("tradeno")).trimmed() == tradeno; }));
    return *c;
  }
  std::unique_ptr<db::Cursor> stored(const char* table, const char* where) {
    return rows(table, QString::fromUtf8(where));
  }
  // Posts without the dialog, on the row as the form last read it. A document added after the form
  // was opened needs a requery first.
  SettleResult settle(Mode mode, const char* tradeno, const SettlePayment& p) {
    SalesSettle s(db(), 0);
    return s.post(mode, onDocument(tradeno), p, QDate(2024, 5, 20));
  }
  // Leaving the card out gives an empty card number, and posting that clears the number stored on
  // the document.
  static SettlePayment cash(const char* amount, const QString& card = {}) {
    SettlePayment p;
    p.cash = dec(amount);
    p.cardNo = card;
    return p;
  }
  Decimal usecredit() {
    auto c = stored("ctm", "ctmno = 'C1'");
    // With no customer row the result is -1, a value that no test expects, so a missing row shows
    // as a failed comparison.
    return c && c->first() ? c->num(QStringLiteral("usecredit")) : Decimal(-1);
  }

  std::unique_ptr<forms::FormSet> form_;
};

// Of the 150 handed over, 100 is applied and 50 goes back as change. The receipt and its line
// therefore carry 100, and the 50 appears just in the remark.
TEST_P(SettleTest, CashAboveTheOpenAmountIsChange) {
  const SettleResult r = settle(Mode::CashOnly, "T001", cash("150"));
  ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.error.toStdString();
  EXPECT_EQ(r.message, "s此筆收帳沖完!");
  // No head is set and no receipt exists yet, so the number is a blank head and the first serial
  // number. The blank is part of the stored number.
  EXPECT_EQ(r.cashino, " 00001");
  auto d = stored("outp", "tradeno = 'T001'");
  ASSERT_TRUE(d->first());
  EXPECT_EQ(d->num("moneypay"), dec("100"));
  EXPECT_EQ(d->num("unpay"), dec("0"));
  EXPECT_EQ(d->text("clsmark"), "Y");
  EXPECT_EQ(d->date("paydate"), QDate(2024, 5, 20));
  EXPECT_EQ(d->text("remark"), "老客戶 前台找零:50");
  EXPECT_EQ(d->text("crdno"), "") << "an empty card box clears the card number";
  auto h = stored("cashin", "");
  ASSERT_EQ(h->count(), 1);
  h->first();
  EXPECT_EQ(h->text("cashino"), " 00001");
  EXPECT_EQ(h->num("totpay"), dec("100"));
  EXPECT_EQ(h->num("cashpay"), dec("100"));
  EXPECT_EQ(h->text("ctmno"), "C1");
  EXPECT_EQ(h->text("monthsec"), "1305");
  // The cash-only settle leaves this blank; the eight-kind settle writes the document number here.
  EXPECT_EQ(h->text("otradeno"), "");
  auto l = stored("cashtra", "");
  ASSERT_EQ(l->count(), 1);
  l->first();
  EXPECT_EQ(l->text("tradeno"), "T001");
  EXPECT_EQ(l->num("tpay"), dec("100"));
  EXPECT_EQ(l->num("tdis"), dec("0"));
  EXPECT_EQ(usecredit(), dec("500")) << "the receipt lowers the used credit, as the receipt form takes it back";
  auto seq = stored("seqno", "");
  ASSERT_TRUE(seq->first());
  EXPECT_EQ(seq->text("ocashseqno"), " 00001");
}

// A document numbered under the blank head of a fresh install (" 00033") settles as one under a
// letter does: the document is held and written off by its number as stored.
TEST_P(SettleTest, DocumentsNumberedUnderEitherHeadSettle) {
  for (const char* no : {" 00033", "A00034"}) {
    SCOPED_TRACE(no);
    document(no, "95", "5", "100", "0");
    db::Cursor* c = form_->cursor(QStringLiteral("outp_v"));
    // The document was added after the view was opened, so the view has to be read again to find
    // it.
    ASSERT_TRUE(c->requery());
    // The comparison is made without trimming, since the leading blank is exactly what is being
    // tested. For the same reason the settle helper, which trims, is not used here.
    ASSERT_TRUE(c->locate([&](const db::Cursor& r) { return r.text(QStringLiteral("tradeno")) == QLatin1String(no); }));
    const SettleResult r = SalesSettle(db(), 0).post(Mode::CashOnly, *c, cash("100"), QDate(2024, 5, 20));
    ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.error.toStdString();
    const QString key = QStringLiteral("tradeno = '%1'").arg(QLatin1String(no));
    auto d = rows("outp", key);
    ASSERT_TRUE(d->first());
    EXPECT_EQ(d->num("moneypay"), dec("100"));
    EXPECT_EQ(d->num("unpay"), dec("0"));
    EXPECT_EQ(d->text("clsmark"), "Y");
    EXPECT_EQ(rows("cashtra", key)->count(), 1);
  }
  // Two documents of 100 each were settled: 600 - 200 = 400.
  EXPECT_EQ(usecredit(), dec("400"));
}

// A payment of nothing is accepted and not refused: a receipt and a line of 0 are written, the
// document stays open for 100 with the mark N, and the remark gets no note because there is no
// change.
TEST_P(SettleTest, CashZeroPostsAReceiptOfZero) {
  const SettleResult r = settle(Mode::CashOnly, "T001", cash("0"));
  ASSERT_TRUE(r.posted()) << r.error.toStdString();
  EXPECT_EQ(r.message, "s此筆應收帳未沖完!");
  auto d = stored("outp", "tradeno = 'T001'");
  ASSERT_TRUE(d->first());
  EXPECT_EQ(d->num("moneypay"), dec("0"));
  EXPECT_EQ(d->num("unpay"), dec("100"));
  EXPECT_EQ(d->text("clsmark"), "N");
  EXPECT_EQ(d->text("remark"), "老客戶");
  auto h = stored("cashin", "");
  ASSERT_EQ(h->count(), 1);
  h->first();
  EXPECT_EQ(h->num("totpay"), dec("0"));
  EXPECT_EQ(stored("cashtra", "")->count(), 1);
}

TEST_P(SettleTest, ReceiptNumberMovesPastTheStoredReceipts) {
  setting::put(setting::cashnohead, QStringLiteral("A"));
  // The counter lags behind the receipts. From A00005 alone the next number would be A00006, but
  // the result is A00010, one past the stored A00009, and the counter is brought up to it.
  add("seqno", {{"ocashseqno", "A00005"}});
  add("cashin", {{"cashino", "A00009"}, {"datadate", QDate(2024, 5, 1)}});
  const SettleResult r = settle(Mode::CashOnly, "T001", cash("40"));
  ASSERT_TRUE(r.posted()) << r.error.toStdString();
  EXPECT_EQ(r.cashino, "A00010");
  auto seq = stored("seqno", "");
  ASSERT_TRUE(seq->first());
  EXPECT_EQ(seq->text("ocashseqno"), "A00010");
  EXPECT_EQ(stored("cashtra", "cashino = 'A00010'")->count(), 1);
}

// The open 400 is met by 300 cash and an allowance of 100. The allowance raises the discount from
// 100 to 200 and not the money paid, while the receipt total of 400 includes it. The used credit
// falls by the full 400.
TEST_P(SettleTest, EightKindsAddTheAllowanceAndSpendThePrepaidBalance) {
  SettlePayment p;
  p.cash = dec("300");
  p.allowance = dec("100");
  const SettleResult r = settle(Mode::EightKinds, "T002", p);
  ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.error.toStdString();
  EXPECT_EQ(r.message, "s此筆收帳沖完!");
  auto d = stored("outp", "tradeno = 'T002'");
  ASSERT_TRUE(d->first());
  EXPECT_EQ(d->num("discount"), dec("200"));
  EXPECT_EQ(d->num("moneypay"), dec("300"));
  EXPECT_EQ(d->num("unpay"), dec("0"));
  EXPECT_EQ(d->text("clsmark"), "Y");
  auto h = stored("cashin", "");
  ASSERT_TRUE(h->first());
  EXPECT_EQ(h->num("totpay"), dec("400"));
  EXPECT_EQ(h->num("cashpay"), dec("300"));
  EXPECT_EQ(h->num("dispay"), dec("100"));
  EXPECT_EQ(h->text("otradeno"), "T002");
  auto l = stored("cashtra", "");
  ASSERT_TRUE(l->first());
  EXPECT_EQ(l->num("tpay"), dec("400"));
  EXPECT_EQ(l->num("tdis"), dec("100"));
  EXPECT_EQ(usecredit(), dec("200"));

  // A second document paid with prepaid money, returns and a card: both balances go down.
  document("T003", "100", "0", "100", "0");
  form_->cursor(QStringLiteral("outp_v"))->requery();
  SettlePayment q;
  q.prepay = dec("50");
  q.returns = dec("20");
  q.cash = dec("100");
  q.cardNo = QStringLiteral("4000123412345678");
  const SettleResult r2 = settle(Mode::EightKinds, "T003", q);
  ASSERT_TRUE(r2.posted()) << r2.message.toStdString() << r2.error.toStdString();
  // Prepaid 50 and returns 20 leave 30 open, so of the 100 cash 30 is applied and 70 is change.
  EXPECT_EQ(r2.change, dec("70"));
  auto d3 = stored("outp", "tradeno = 'T003'");
  ASSERT_TRUE(d3->first());
  EXPECT_EQ(d3->num("moneypay"), dec("100"));
  EXPECT_EQ(d3->num("unpay"), dec("0"));
  EXPECT_EQ(d3->text("crdno"), "************5678");
  // The notes follow the old remark in a fixed order, change first and then the card, which
  // appears with its last four digits alone.
  EXPECT_EQ(d3->text("remark"), "老客戶 前台找零:70 卡號:************5678");
  auto h3 = stored("cashin", "otradeno = 'T003'");
  ASSERT_TRUE(h3->first());
  EXPECT_EQ(h3->num("prepay"), dec("50"));
  EXPECT_EQ(h3->num("backpay"), dec("20"));
  EXPECT_EQ(h3->num("cashpay"), dec("30"));
  EXPECT_EQ(h3->num("totpay"), dec("100"));
  auto pre = stored("cprepay", "ctmno = 'C1'");
  ASSERT_TRUE(pre->first());
  EXPECT_EQ(pre->num("prepay"), dec("0"));
  auto c = stored("ctm", "ctmno = 'C1'");
  ASSERT_TRUE(c->first());
  EXPECT_EQ(c->num("prepay"), dec("0"));
  // The used credit was 200 after the first settle and falls by the 100 of this document. Money
  // spent from the prepaid balance lowers it just as cash does.
  EXPECT_EQ(c->num("usecredit"), dec("100"));
}

TEST_P(SettleTest, RefusalsPostNothing) {
  struct Case {
    const char* name;
    Mode mode;
    const char* tradeno;
    SettlePayment pay;
    const char* message;
  };
  SettlePayment overPrepaid;
  // 60 is more than the balance of 50 but well within the open 400, so it is the balance that
  // refuses.
  overPrepaid.prepay = dec("60");
  SettlePayment overNonCash;
  overNonCash.transfer = dec("300");
  // 300 + 101 = 401, one more than the 400 open. Kinds other than cash cannot be given back as
  // change, so they may not exceed the open amount.
  overNonCash.cheque = dec("101");
  SettlePayment negative = cash("-5");
  for (const Case& c :
       {Case{"prepay above the balance", Mode::EightKinds, "T002", overPrepaid, "S 預收金額大於預收餘額,請檢查"},
        Case{"other kinds above the open amount", Mode::EightKinds, "T002", overNonCash,
             "S 非現金付款金額大於應收總計,請檢查"},
        Case{"a negative amount", Mode::CashOnly, "T001", negative, "S存檔不成功!"}}) {
    SCOPED_TRACE(c.name);
    const SettleResult r = settle(c.mode, c.tradeno, c.pay);
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(stored("cashin", "")->count(), 0);
  // A refused settle must not use up a receipt number, or the series would have a gap. The table
  // is still empty, so the counter row was not even created.
  EXPECT_EQ(stored("seqno", "")->count(), 0) << "no number was taken";
  EXPECT_EQ(usecredit(), dec("600"));

  // Settled in full, a second settle finds nothing open.
  ASSERT_TRUE(settle(Mode::CashOnly, "T001", cash("100")).posted());
  // The view is read again so that the second attempt starts from the settled row.
  form_->cursor(QStringLiteral("outp_v"))->requery();
  const SettleResult again = settle(Mode::CashOnly, "T001", cash("100"));
  // Refused is a rule that said no, while Failed is a save that did not go through; the
  // workstation test below meets the second.
  EXPECT_EQ(again.status, SettleResult::Status::Refused);
  EXPECT_EQ(again.message, "S 此筆應收帳款已沖完!!");
  EXPECT_EQ(stored("cashin", "")->count(), 1);

  EXPECT_EQ(SalesSettle::openingRefusal(false, setting::ReceiptNumbering::Serial), "S 此功能在查詢狀態下才可以使用");
  EXPECT_EQ(SalesSettle::openingRefusal(true, setting::ReceiptNumbering::Typed), "S 此功能收款單單號需選擇自動流水號");
  EXPECT_EQ(SalesSettle::openingRefusal(true, setting::ReceiptNumbering::Other), "S 此功能收款單單號需選擇自動流水號");
  EXPECT_EQ(SalesSettle::openingRefusal(true, setting::ReceiptNumbering::Serial), "");
}

TEST_P(SettleTest, AnotherWorkstationsChangeIsKept) {
  db::Cursor& doc = onDocument("T001");  // read before the other workstation's change
  ASSERT_EQ(doc.num("moneypay"), dec("0"));
  connectOther();
  db::Database::Posting paid;
  // A posting names its row by keys; add increases a stored number by the given amount, and set
  // replaces a value.
  paid.table = QStringLiteral("outp");
  paid.keys = {{QStringLiteral("tradeno"), QStringLiteral("T001")}};
  paid.add = {{QStringLiteral("moneypay"), dec("30")}};
  paid.set = {{QStringLiteral("salesno"), QStringLiteral("S9")}};
  ASSERT_TRUE(other().post(paid)) << other().lastError().toStdString();

  // The cash is applied to what is open now: 70, the rest is change.
  SalesSettle s(db(), 0);
  const SettleResult r = s.post(Mode::CashOnly, doc, cash("150"), QDate(2024, 5, 20));
  ASSERT_TRUE(r.posted()) << r.error.toStdString();
  // The cursor still shows 0 paid, but 30 has arrived since: 100 - 30 = 70 is applied and 150 - 70
  // = 80 is change. Working from the row as read would have paid the document 30 too much.
  EXPECT_EQ(r.applied, dec("70"));
  auto d = stored("outp", "tradeno = 'T001'");
  ASSERT_TRUE(d->first());
  EXPECT_EQ(d->num("moneypay"), dec("100"));
  EXPECT_EQ(d->num("unpay"), dec("0"));
  // The other workstation's salesperson survives, so the settle does not write the whole row back
  // from its older copy.
  EXPECT_EQ(d->text("salesno"), "S9");
  EXPECT_EQ(d->text("remark"), "老客戶 前台找零:80");

  // A remark changed elsewhere is not overwritten by the note: the settle fails whole.
  document("T004", "100", "0", "100", "0");
  form_->cursor(QStringLiteral("outp_v"))->requery();
  db::Cursor& doc4 = onDocument("T004");
  db::Database::Posting note;
  note.table = QStringLiteral("outp");
  note.keys = {{QStringLiteral("tradeno"), QStringLiteral("T004")}};
  note.set = {{QStringLiteral("remark"), QStringLiteral("改過")}};
  ASSERT_TRUE(other().post(note));
  // Cash of 120 against 100 open needs a note about the change, so the remark has to be written.
  // The stored remark is no longer the one that was read, and the post is given up instead of
  // replacing it.
  const SettleResult f = s.post(Mode::CashOnly, doc4, cash("120"), QDate(2024, 5, 20));
  EXPECT_EQ(f.status, SettleResult::Status::Failed);
  EXPECT_EQ(f.message, "S存檔不成功!");
  auto d4 = stored("outp", "tradeno = 'T004'");
  ASSERT_TRUE(d4->first());
  EXPECT_EQ(d4->text("remark"), "改過");
  EXPECT_EQ(d4->num("moneypay"), dec("0"));
  // The one receipt is that of T001; nothing from the failed settle remains.
  EXPECT_EQ(stored("cashin", "")->count(), 1);
  EXPECT_EQ(doc4.text("remark"), "老客戶") << "the row is reverted";
}

// These rules are static functions that need no database, so the test runs once and not per
// backend.
TEST(SettleRules, CardNotesAndMarks) {
  EXPECT_EQ(SalesSettle::maskedCard("4000123412345678"), "************5678");
  // With four characters or fewer there is nothing to hide, and the number is returned as it is.
  EXPECT_EQ(SalesSettle::maskedCard("123"), "123");
  EXPECT_EQ(SalesSettle::maskedCard("  "), "");
  // The note is cut to fit the remark. The 45 letters, the blank and the two characters that
  // remain make 48, or 50 when a Chinese character counts as two; the colon and the digits are
  // dropped.
  EXPECT_EQ(SalesSettle::withNote(QString(45, QLatin1Char('x')), " 卡號:1234"),
            QString(45, QLatin1Char('x')) + " 卡號");
  EXPECT_EQ(SalesSettle::settledMark(dec("95"), dec("5"), dec("90"), dec("10")), "Y");
  // 90 + 9.999 = 99.999 is below 95 + 5 = 100. The sums are compared without rounding, so a
  // thousandth missing keeps the document open.
  EXPECT_EQ(SalesSettle::settledMark(dec("95"), dec("5"), dec("90"), dec("9.999")), "N");
  EXPECT_EQ(SalesSettle::modeOf("0"), Mode::CashOnly);
  EXPECT_EQ(SalesSettle::modeOf("1"), Mode::ReceiptForm);
  EXPECT_EQ(SalesSettle::modeOf("2"), Mode::EightKinds);
  EXPECT_EQ(SalesSettle::modeOf(" "), Mode::Other);
  SettlePayment p;
  p.prepay = dec("10");
  // The arguments after the payment are the open amount and the prepaid balance. Spending exactly
  // the balance of 10 is allowed.
  EXPECT_EQ(SalesSettle::eightKindsRefusal(p, dec("100"), dec("10")), "");
  EXPECT_EQ(SalesSettle::eightKindsRefusal(p, dec("5"), dec("10")), "S 非現金付款金額大於應收總計,請檢查");
  p.prepay = dec("0");
  p.cash = dec("500");
  // A balance below zero does not refuse a payment that spends no prepaid money.
  EXPECT_EQ(SalesSettle::eightKindsRefusal(p, dec("5"), dec("-20")), "") << "cash beyond the open amount is change";
}

// With a blank customer the document is still paid off, 50 + 30 = 80, but there is no balance to
// keep. The one cprepay row is that of C1, and its used credit stays at 600.
TEST_P(SettleTest, ADocumentWithoutACustomerOnFileIsWrittenOffOnly) {
  add("outp", {{"tradeno", "T009"},
               {"ctmno", ""},
               {"curtype", "NTD"},
               {"amount", QVariant::fromValue(dec("80"))},
               {"tamount", QVariant::fromValue(dec("80"))}});
  form_->cursor(QStringLiteral("outp_v"))->requery();
  SettlePayment p;
  p.cash = dec("50");
  p.transfer = dec("30");
  const SettleResult r = settle(Mode::EightKinds, "T009", p);
  ASSERT_TRUE(r.posted()) << r.message.toStdString() << r.error.toStdString();
  auto d = stored("outp", "tradeno = 'T009'");
  ASSERT_TRUE(d->first());
  EXPECT_EQ(d->num("moneypay"), dec("80"));
  EXPECT_EQ(d->text("clsmark"), "Y");
  EXPECT_EQ(stored("cprepay", "")->count(), 1) << "no balance row for a customer not on file";
  EXPECT_EQ(usecredit(), dec("600"));
}

// The button's flow: getmoney opened by name, typed, confirmed; then the form is back on its document.
TEST_P(SettleTest, ButtonSettlesThroughTheDialog) {
  setting::put(setting::collectmode, '0');
  onDocument("T001");
  // The step is queued before the button is pressed, because settleDocument does not return until
  // the modal dialog has closed.
  driveModals({on("getmoney", [](QWidget* m) {
    auto* d = qobject_cast<SettleDialog*>(m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "結帳收款視窗");
    sp::test::expectFitsSmallScreen(d, QStringLiteral("getmoney"));
    EXPECT_EQ(d->field("應收")->box()->text(), "100");
    EXPECT_EQ(d->field("未收")->box()->text(), "100");
    d->activateWindow();
    QApplication::processEvents();
    sp::test::typeInto(d->field("收現")->box(), QStringLiteral("150"));
    EXPECT_EQ(d->field("收現")->box()->text(), "150");
    EXPECT_EQ(d->field("找零金額")->box()->text(), "50");
    sp::test::typeInto(d->field("信用卡號")->box(), QStringLiteral("12345678"));
    later(d->okButton());
  })});
  settleDocument(form_.get());
  // An empty queue proves that the dialog did open. Otherwise the checks inside the step would
  // have been passed over in silence.
  EXPECT_EQ(stepsLeft(), 0u);
  // The user sees the text without the leading letter that the message carries in the settle
  // result.
  EXPECT_EQ(shown, QStringList{"此筆收帳沖完!"});
  db::Cursor* doc = form_->cursor(QStringLiteral("outp_v"));
  EXPECT_EQ(doc->text("tradeno"), "T001") << "back on the document";
  EXPECT_EQ(doc->num("moneypay"), dec("100")) << "the view was read again";
  EXPECT_EQ(doc->text("crdno"), "****5678");
  EXPECT_EQ(doc->text("remark"), "老客戶 前台找零:50 卡號:****5678");
  EXPECT_EQ(form_->condFlag(), forms::EditState::Browse);

  // Quit: nothing; a settled document: no dialog at all.
  shown.clear();
  settleDocument(form_.get());
  EXPECT_EQ(shown, QStringList{"此筆應收帳款已沖完!!"});
  onDocument("T002");
  shown.clear();
  // This time the dialog is left by its quit button: no message is shown and the receipt from
  // before stays the only one.
  driveModals({pressIn("getmoney", "Command2")});
  settleDocument(form_.get());
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(stored("cashin", "")->count(), 1);
}

// 80 from the prepaid money would fit into the open 100 but not into the balance of 50, so the
// first confirmation is refused and the dialog keeps its entries. With 20 prepaid, 80 of the 100
// cash is applied and 20 is change.
TEST_P(SettleTest, EightKindDialogRefusesAndStaysOpen) {
  setting::put(setting::collectmode, '2');
  onDocument("T001");
  driveModals({on("getmoney", [](QWidget* m) {
    auto* d = qobject_cast<SettleDialog*>(m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->field("預收")->box()->text(), "50") << "starts at the prepaid balance";
    sp::test::expectFitsSmallScreen(d, QStringLiteral("getmoney2"));
    sp::test::typeInto(d->field("預收")->box(), QStringLiteral("80"));
    EXPECT_EQ(d->field("總計")->box()->text(), "80");
    d->confirm();  // refused, still open
    sp::test::typeInto(d->field("預收")->box(), QStringLiteral("20"));
    sp::test::typeInto(d->field("現金")->box(), QStringLiteral("100"));
    EXPECT_EQ(d->field("找零金額")->box()->text(), "20");
    later(d->okButton());
  })});
  settleDocument(form_.get());
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(shown, (QStringList{"預收金額大於預收餘額,請檢查", "此筆收帳沖完!"}));
  auto h = stored("cashin", "");
  ASSERT_TRUE(h->first());
  EXPECT_EQ(h->num("prepay"), dec("20"));
  EXPECT_EQ(h->num("cashpay"), dec("80"));
  EXPECT_EQ(h->num("totpay"), dec("100"));
}

// The receipt form is looked for in three situations: neither picker nor screen registered, a
// picker registered, and a screen registered. The settle itself posts nothing in this mode and
// just passes on the document it stands on.
TEST_P(SettleTest, ReceiptFormModeNeedsTheReceiptForm) {
  setting::put(setting::collectmode, '1');
  onDocument("T001");
  settleDocument(form_.get());
  EXPECT_EQ(shown, QStringList{"收款單作業尚未安裝,無法開啟"});
  QVariantList got;
  forms::registerPicker(QStringLiteral("cashin"), [&](const forms::PickRequest& r) {
    got = r.extra;
    return QVariant();
  });
  shown.clear();
  settleDocument(form_.get());
  // The handler captures locals of this test by reference, so it must be removed before they go
  // out of scope. Removing it here also makes the next call go to the screen registry.
  forms::unregisterPicker(QStringLiteral("cashin"));
  EXPECT_TRUE(shown.isEmpty());
  // The menu pair comes first, then customer, document and salesperson; the last is blank because
  // the fixture's documents have none.
  EXPECT_EQ(got, (QVariantList{4, 2, "C1", "T001", ""}));
  EXPECT_EQ(stored("cashin", "")->count(), 0);

  // Through the screen registry: the menu pair, and the customer, document and salesperson
  // read while the form is made.
  std::optional<frame::MenuPair> pair;
  QVariantList start;
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("cashin"),
                                                   [&](const frame::ScreenArgs& a) -> QWidget* {
                                                     pair = a;
                                                     start = frame::ScreenRegistry::instance().openingParams();
                                                     // No form is made. The test needs just the
                                                     // arguments, which are copied while this function
                                                     // runs.
                                                     return nullptr;
                                                   });
  settleDocument(form_.get());
  frame::ScreenRegistry::instance().unregisterScreen(QStringLiteral("cashin"));
  ASSERT_TRUE(pair);
  EXPECT_EQ(*pair, (frame::MenuPair{4, 2}));
  EXPECT_EQ(start, (QVariantList{"C1", "T001", ""}));

  // Neither a picker nor a screen is registered at this point, yet the message is about the
  // numbering. The scheme is therefore checked before the receipt form is looked for.
  setting::put(setting::cashnoscheme, ' ');
  shown.clear();
  settleDocument(form_.get());
  EXPECT_EQ(shown, QStringList{"此功能收款單單號需選擇自動流水號"});
}

// Applies to the tests built on the fixture; SettleRules stands outside it.
INSTANTIATE_TEST_SUITE_P(Backends, SettleTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::sales
