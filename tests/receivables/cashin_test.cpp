// Cash receipt save and delete: the postings of a save against the stored version, the
// refusals before the transaction, the numbering inside it, and two workstations at once.
#include <gtest/gtest.h>

#include <thread>

#include "frame/data/counters.h"
#include "frame/data/workspace.h"
#include "frame/settings/settingscatalog.h"
#include "receivables/cashreceipts/cashreceiptdata.h"
#include "receivables/cashreceipts/cashreceiptsave.h"
#include "schema/ck_builder.h"
#include "support/programfixture.h"

namespace sp::receivables::test {
namespace {

using db::Cursor;
using db::Decimal;
using Outcome = ReceiptSaveResult::Outcome;
namespace st = frame::setting;

// The day of every receipt here unless a test changes it. In numbers and messages it appears in
// the Minguo calendar: 2024 - 1911 = 113, written 0113.
const QDate kDay(2024, 3, 5);

// tpay includes tdis: a line of 600 with 100 pays 500 in money and writes off 100 as discount.
struct Line {
  const char* tradeno;
  double tpay, tdis;
};

// The receipt form's cursors, without the window.
struct Form {
  // Opens the four views on the caller's connection. Failures are recorded with EXPECT, since the
  // ASSERT macros cannot be used in a constructor.
  explicit Form(db::Database& db) : ws(db) {
    QString err;
    for (const char* v : {"cashin_v"})
      EXPECT_TRUE(ws.open(QLatin1String(v), db::Buffering::Row, &err)) << err.toStdString();
    // The detail views are table buffered, so several lines can be added, changed or removed and
    // stay pending until the save writes them together.
    for (const char* v : {"cashtra_v", "checkin_v", "cashtrb_v"})
      EXPECT_TRUE(ws.open(QLatin1String(v), db::Buffering::Table, &err)) << err.toStdString();
  }
  // The cursors are looked up by view name at each call: cashin_v is the header, cashtra_v the
  // lines, checkin_v the cheques and cashtrb_v the returns.
  Cursor& h() { return *ws.cursor(QStringLiteral("cashin_v")); }
  Cursor& l() { return *ws.cursor(QStringLiteral("cashtra_v")); }
  Cursor& k() { return *ws.cursor(QStringLiteral("checkin_v")); }
  Cursor& r() { return *ws.cursor(QStringLiteral("cashtrb_v")); }
  // Call this after the header has moved, so that lines, cheques and returns are those of the
  // header now current.
  void requeryLines() {
    l().requery();
    k().requery();
    r().requery();
  }
  // New: a blank header, the boxes as typed, and its lines.
  void add(const char* ctmno, std::initializer_list<std::pair<const char*, double>> pays,
           std::initializer_list<Line> lines, const char* cur = "NTD", double rate = 1) {
    // The header is appended before the requery; the other way round the details would still be
    // those of the previous receipt.
    h().append();
    requeryLines();
    h().setValue(QStringLiteral("datadate"), kDay);
    h().setValue(QStringLiteral("ctmno"), ctmno);
    h().setValue(QStringLiteral("curtype"), cur);
    h().setValue(QStringLiteral("exrate"), Decimal::fromDouble(rate));
    // Each pair names a header field and the amount typed there. The totals are left to the save.
    for (const auto& [f, v] : pays) h().setValue(QLatin1String(f), Decimal::fromDouble(v));
    for (const Line& x : lines) addLine(x);
  }
  void addLine(const Line& x) {
    l().append();
    l().setValue(QStringLiteral("tradeno"), x.tradeno);
    l().setValue(QStringLiteral("tpay"), Decimal::fromDouble(x.tpay));
    l().setValue(QStringLiteral("tdis"), Decimal::fromDouble(x.tdis));
  }
  void addReturn(const char* tradeno, bool ticked) {
    r().append();
    r().setValue(QStringLiteral("tradeno"), tradeno);
    r().setValue(QStringLiteral("cashmark"), ticked);
  }
  // The receipt number and the customer are not set here; the tests check that the save fills them
  // in.
  void addCheque(const char* checkno, double amount) {
    k().append();
    k().setValue(QStringLiteral("checkno"), checkno);
    k().setValue(QStringLiteral("amount"), Decimal::fromDouble(amount));
  }
  // Rereads the headers so that the stored version is the one edited, then moves to the receipt
  // and loads its details. A miss ends this helper, not the calling test.
  void show(const QString& cashino) {
    h().requery();
    ASSERT_TRUE(h().locate([&](const Cursor& c) { return c.text(QStringLiteral("cashino")) == cashino; }))
        << cashino.toStdString();
    requeryLines();
  }
  // Every question gets the same answer, yes, and its text is kept in asked, so a test can tell
  // both whether and what the save asked. The entry lives in the workspace, so a refused save can
  // be repeated.
  ReceiptSaveResult save(bool adding, bool yes = true) {
    return CashReceiptSave(ws).save(adding, [&](const QString& q) {
      asked << q;
      return yes;
    });
  }
  // Confirms whatever is asked, without recording it.
  ReceiptSaveResult remove() {
    return CashReceiptSave(ws).remove([](const QString&) { return true; });
  }

  frame::Workspace ws;
  // Grows over the life of the form: no save empties it, so exact comparisons belong after the
  // first question.
  QStringList asked;
};

class CashinTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kDay);
    if (HasFatalFailure()) return;
    schema::registerCk();
    // Currency, account, case and dept are left out; the last test relies on their absence and
    // then creates them itself.
    createTables({"cashin", "cashtra", "cashtrb", "outp", "outback", "ctm", "cprepay", "seqno", "chiseqno", "opitem",
                  "obitem", "checkin"});
    st::put(st::datemode, '0');
    // Scheme '2' numbers by day, such as 0113030501, and makes no use of the head R.
    st::put(st::cashnoscheme, '2');
    st::put(st::cashnohead, QStringLiteral("R"));
    st::put(st::amtdecmode, '0');
    // Two decimals, so that a receipt of 10.5 keeps its half.
    st::put(st::amtdec, 2);
    // C1's prepaid 300 is held twice, in the customer row and in the cprepay row of its currency;
    // a posting has to move both. C2 starts with no cprepay row.
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"usecredit", 5000}, {"prepay", 300}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}, {"usecredit", 1000}});
    add("cprepay", {{"ctmno", QStringLiteral("C1")}, {"curtype", QStringLiteral("NTD")}, {"prepay", 300}});
    doc("S1", "C1", 1000);
    doc("S2", "C1", 500);
    doc("S9", "C2", 80);
    // paymark 1 is the state of an open return. A receipt that settles it makes it 2, and deleting
    // that receipt brings back 1.
    add("outback", {{"tradeno", QStringLiteral("B1")},
                    {"ctmno", QStringLiteral("C1")},
                    {"tamount", 200},
                    {"paymark", 1},
                    {"unpay", 200}});
  }
  void TearDown() override { stopProgram(); }

  void doc(const char* no, const char* ctm, int tamount) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"ctmno", QLatin1String(ctm)},
                 {"tamount", tamount},
                 {"amount", tamount},
                 {"unpay", tamount}});
  }
  // -1 stands for a query that gave no cursor, so that a table that cannot be read does not pass
  // for an empty one.
  int count(const char* table) {
    auto c = rows(table);
    return c ? c->count() : -1;
  }
  // The receivable state: documents, returns, customers and prepaid rows (paydate and clsmark
  // apart when `dates` is false).
  QString postings(bool dates = true) {
    // The parts come in a fixed order: documents, returns, customers, prepaid rows. With the rows
    // of SetUp those are S1, S2, S9 and B1 first, so section 4, counted from 0, begins at customer
    // C1.
    QStringList out;
    for (auto c = rows("outp"); c && !c->eof(); c->next()) {
      QString s = c->text("tradeno") + QLatin1Char(' ') + c->num("moneypay").toString(2) + QLatin1Char('/') +
                  c->num("discount").toString(2) + QLatin1Char('/') + c->num("unpay").toString(2);
      // The dates and marks can be left out because a save renews them even where the amounts come
      // out unchanged, and a delete does not restore them.
      if (dates)
        s += QLatin1Char(' ') + c->date("paydate").toString(Qt::ISODate) + QLatin1Char(' ') + c->text("clsmark");
      out << s;
    }
    for (auto c = rows("outback"); c && !c->eof(); c->next())
      out << c->text("tradeno") + QLatin1Char(' ') + c->num("paymark").toString(0) + QLatin1Char('/') +
                 c->num("moneypay").toString(2) +
                 (dates ? QLatin1Char(' ') + c->date("paydate").toString(Qt::ISODate) : QString());
    for (auto c = rows("ctm"); c && !c->eof(); c->next())
      out << c->text("ctmno") + QLatin1Char(' ') + c->num("usecredit").toString(0) + QLatin1Char('/') +
                 c->num("prepay").toString(2);
    for (auto c = rows("cprepay"); c && !c->eof(); c->next())
      out << c->text("ctmno") + c->text("curtype") + QLatin1Char(' ') + c->num("prepay").toString(2);
    return out.join(QStringLiteral("; "));
  }
  QString field(const char* table, const char* key, const char* value, const char* f) {
    auto c = rows(table, QStringLiteral("\"%1\" = '%2'").arg(QLatin1String(key), QLatin1String(value)));
    return c && c->first() ? c->value(QLatin1String(f)).toString() : QStringLiteral("<none>");
  }
  Decimal amount(const char* table, const char* key, const char* value, const char* f) {
    auto c = rows(table, QStringLiteral("\"%1\" = '%2'").arg(QLatin1String(key), QLatin1String(value)));
    // -999 marks a missing row, so it cannot be mistaken for an amount of 0.
    return c && c->first() ? c->num(QLatin1String(f)) : Decimal(-999);
  }
};

// One receipt goes through its whole life: saved new, saved unchanged, saved with a line dropped,
// deleted. At each step the stored version is taken back and the new one posted, so errors in
// either half would show in the balances.
TEST_P(CashinTest, SaveEditAndDeleteAgainstTheStoredVersion) {
  Form f(db());
  // The boxes add up to 600 + 100 + 100 + 200 = 1000, and so do the lines, 600 + 400. The last
  // line has a discount of 5 but pays 0, so it is dropped and its 5 must not reach tottdis.
  f.add("C1", {{"cashpay", 600}, {"dispay", 100}, {"prepay", 100}, {"backpay", 200}},
        {{"S1", 600, 100}, {"S2", 400, 0}, {"", 0, 0}, {"S1", 0, 5}});
  // The same return twice, ticked and unticked: the tick decides which row stays, not the number.
  f.addReturn("B1", true);
  f.addReturn("B1", false);
  f.addCheque("K001", 300);
  f.addCheque("", 100);
  f.addCheque("K002", 0);
  f.h().setValue(QStringLiteral("totpay"), Decimal(1));  // a stale total is recomputed
  ReceiptSaveResult r = f.save(true);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(f.asked.isEmpty());  // the lines add up to the boxes
  // Year 0113, month 03, day 05 and the day's first serial, 01.
  EXPECT_EQ(r.cashino, QStringLiteral("0113030501"));
  EXPECT_EQ(f.h().num("totpay"), Decimal(1000));
  EXPECT_EQ(f.h().num("tottdis"), Decimal(100));
  EXPECT_EQ(f.h().num("tottpay"), Decimal(1000));
  // The clean-up: the blank document, the line paying 0, the unticked return and the cheques
  // without number or amount are gone.
  EXPECT_EQ(count("cashtra"), 2);
  EXPECT_EQ(count("cashtrb"), 1);
  ASSERT_EQ(count("checkin"), 1);
  EXPECT_EQ(field("checkin", "checkno", "K001", "cashino"), r.cashino);
  EXPECT_EQ(field("checkin", "checkno", "K001", "ctmno"), QStringLiteral("C1"));
  EXPECT_EQ(amount("checkin", "checkno", "K001", "outchk"), Decimal(1));
  // S1 is left with 1000 - 600 = 400 and S2 with 500 - 400 = 100. C1's credit falls by the full
  // 1000 to 4000, and its prepaid money by 100 to 200 in both places. S9 and C2 are not on the
  // receipt and stay as they were.
  EXPECT_EQ(postings(),
            QStringLiteral("S1 500.00/100.00/400.00 2024-03-05 N; S2 400.00/0.00/100.00 2024-03-05 N; "
                           "S9 0.00/0.00/80.00  ; B1 2/200.00 2024-03-05; C1 4000/200.00; C2 1000/0.00; C1NTD 200.00"));
  const QString saved = postings(false);

  // An unchanged edit: only paydate and clsmark move.
  ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"paydate\" = '2024-01-01', \"clsmark\" = 'X'")
                            .arg(db().qualified(*db().tableDef("outp")))));
  f.show(r.cashino);
  r = f.save(false);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  // Taking back and posting the same amounts must cancel out; a save that only posted would double
  // them.
  EXPECT_EQ(postings(false), saved);
  EXPECT_EQ(field("outp", "tradeno", "S1", "paydate"), QStringLiteral("2024-03-05"));
  EXPECT_EQ(field("outp", "tradeno", "S1", "clsmark"), QStringLiteral("N"));
  // S9 is not on the receipt, so the X planted above survives. S1 has been stamped again.
  EXPECT_EQ(field("outp", "tradeno", "S9", "clsmark"), QStringLiteral("X"));

  // A dropped line: its document gets its money back with the stored date, the rest the new one.
  f.show(r.cashino);
  f.h().setValue(QStringLiteral("datadate"), kDay.addDays(1));
  // With the 400 of S2 gone the cash goes down from 600 to 200, which keeps the boxes at 600,
  // equal to the line of S1.
  f.h().setValue(QStringLiteral("cashpay"), Decimal(200));
  ASSERT_TRUE(f.l().locate([](const Cursor& c) { return c.text(QStringLiteral("tradeno")) == QStringLiteral("S2"); }));
  f.l().remove();
  r = f.save(false);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  // S2 is back to 500 open but carries the 5th, the stored receipt's date, while S1 and B1 carry
  // the 6th. The credit goes 4000 + 1000 - 600 = 4400; the prepaid part did not change and stays
  // at 200.
  EXPECT_EQ(postings(),
            QStringLiteral(
                "S1 500.00/100.00/400.00 2024-03-06 N; S2 0.00/0.00/500.00 2024-03-05 N; "
                "S9 0.00/0.00/80.00 2024-01-01 X; B1 2/200.00 2024-03-06; C1 4400/200.00; C2 1000/0.00; C1NTD 200.00"));

  // Delete: everything back but the dates; the cheque goes with it.
  f.show(r.cashino);
  r = f.remove();
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(count("cashin") + count("cashtra") + count("cashtrb") + count("checkin"), 0);
  // All amounts are those of SetUp again, and B1 is open with paymark 1.
  EXPECT_EQ(postings(false),
            QStringLiteral("S1 0.00/0.00/1000.00; S2 0.00/0.00/500.00; S9 0.00/0.00/80.00; B1 1/0.00; C1 5000/300.00; "
                           "C2 1000/0.00; C1NTD 300.00"));
}

TEST_P(CashinTest, ChangedCustomerOrCurrencyMovesTheBalances) {
  Form f(db());
  // Of the 100 received, 50 is taken from prepaid money. With no lines the totals differ, and the
  // default answer yes lets the save go on.
  f.add("C1", {{"cashpay", 50}, {"prepay", 50}}, {});
  ReceiptSaveResult r = f.save(true);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(f.asked, QStringList{QString::fromUtf8(kMsgTotalsDiffer)});  // no lines for 100
  // C1 is down by 100 of credit, to 4900, and by 50 of prepaid money, to 250.
  EXPECT_EQ(postings(false).section(QStringLiteral("; "), 4),
            QStringLiteral("C1 4900/250.00; C2 1000/0.00; C1NTD 250.00"));
  // Another customer: C1 gets its credit and prepaid money back, C2 is charged (a new row).
  f.show(r.cashino);
  f.h().setValue(QStringLiteral("ctmno"), "C2");
  ASSERT_TRUE(f.save(false).ok());
  // C2 had no prepaid money, so its balance goes to -50 and is not stopped at 0. The taking back
  // must use the stored customer, not the one now on the form.
  EXPECT_EQ(postings(false).section(QStringLiteral("; "), 4),
            QStringLiteral("C1 5000/300.00; C2 900/-50.00; C1NTD 300.00; C2NTD -50.00"));
  // Another currency at a rate: the NTD row gets its 預收 back, the USD row is charged.
  f.show(r.cashino);
  f.h().setValue(QStringLiteral("curtype"), "USD");
  f.h().setValue(QStringLiteral("exrate"), Decimal(30));
  ASSERT_TRUE(f.save(false).ok());
  // Credit and the customer's prepaid total are kept converted: 1000 - 100 × 30 = -2000 and -50 ×
  // 30 = -1500. The cprepay row is in its own currency, so USD shows -50, and the emptied NTD row
  // remains at 0.
  EXPECT_EQ(postings(false).section(QStringLiteral("; "), 4),
            QStringLiteral("C1 5000/300.00; C2 -2000/-1500.00; C1NTD 300.00; C2NTD 0.00; C2USD -50.00"));
}

// Credit is kept in whole units, so what is taken back must match what was charged after rounding.
// With halves rounded up, 1000 - 10.5 would be stored as 990, and adding 10.5 would give 1001, one
// unit too many.
TEST_P(CashinTest, AHalfUnitReceiptLeavesTheWholeUnitCreditAsItWas) {
  Form f(db());
  f.add("C2", {{"cashpay", 10.5}}, {{"S9", 10.5, 0}});
  ReceiptSaveResult r = f.save(true);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const Decimal credit = amount("ctm", "ctmno", "C2", "usecredit");
  // How the half is rounded is left open here; what counts is that an unchanged edit and a delete
  // do not shift the credit.
  EXPECT_LT(credit, Decimal(1000));
  f.show(r.cashino);
  ASSERT_TRUE(f.save(false).ok());
  EXPECT_EQ(amount("ctm", "ctmno", "C2", "usecredit"), credit);
  f.show(r.cashino);
  ASSERT_TRUE(f.remove().ok());
  EXPECT_EQ(amount("ctm", "ctmno", "C2", "usecredit"), Decimal(1000));
  EXPECT_EQ(amount("outp", "tradeno", "S9", "moneypay"), Decimal(0));
}

TEST_P(CashinTest, RefusalsComeInOrderAndWriteNothing) {
  // Taken before any save, for comparison after the three refusals.
  const QString before = postings();
  Form f(db());
  // Three faults at once: dated on the closing date, lines not adding up, another customer's document.
  f.add("C1", {{"cashpay", 100}}, {{"S9", 80, 0}});
  // The closing date is the receipt's own day, which is already closed; the first open day is the
  // one after.
  st::put(st::closingdate, kDay);
  ReceiptSaveResult r = f.save(true);
  EXPECT_EQ(r.outcome, Outcome::Refused);
  EXPECT_EQ(r.messages, QStringList{QStringLiteral("S日期小於關帳日(0113.03.05)無法存檔")});
  // The closing date is checked before the totals, so nothing has been asked yet.
  EXPECT_TRUE(f.asked.isEmpty());
  // An empty date lifts the closing, which lets the next fault come to light.
  st::put(st::closingdate, QDate());
  // Boxes of 100 against lines of 80: answering no abandons the save before the customers are
  // compared.
  r = f.save(true, false);
  EXPECT_EQ(f.asked, QStringList{QString::fromUtf8(kMsgTotalsDiffer)});
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgSaveAbandoned)});
  // Answering yes gets past the totals and on to S9, which belongs to C2 and not to C1.
  r = f.save(true, true);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgCustomerMismatch)});
  EXPECT_EQ(count("cashin"), 0);
  EXPECT_EQ(postings(), before);
  // The entry stays as typed; mended, it saves.
  EXPECT_EQ(f.l().count(), 1);
  // With C2 as customer and 80 in cash both remaining faults are gone, and the same entry is saved
  // without being typed again.
  f.h().setValue(QStringLiteral("ctmno"), "C2");
  f.h().setValue(QStringLiteral("cashpay"), Decimal(80));
  EXPECT_TRUE(f.save(true).ok());
  // Delete and edit refuse on the closing date too.
  st::put(st::closingdate, kDay);
  // The three refused saves used up no number, so the receipt stored is the day's first.
  f.show(QStringLiteral("0113030501"));
  EXPECT_EQ(f.remove().messages, QStringList{QStringLiteral("S日期小於關帳日(0113.03.05)無法刪除")});
  // Nor can an edit move it out of the closed period.
  f.h().setValue(QStringLiteral("datadate"), kDay.addDays(1));
  // The date on the form, the 6th, would pass; the refusal comes from the stored date, the 5th.
  EXPECT_EQ(f.save(false).messages, QStringList{QStringLiteral("S日期小於關帳日(0113.03.05)無法存檔")});
  // The action changes just the end of the message. An empty text means that the date is open.
  EXPECT_EQ(closingRefusal(kDay, ClosingAction::Edit), QStringLiteral("S日期小於關帳日(0113.03.05)無法修改"));
  EXPECT_TRUE(closingRefusal(kDay.addDays(1), ClosingAction::Edit).isEmpty());
  EXPECT_EQ(count("cashin"), 1);
}

TEST_P(CashinTest, TheProfitBlockIsFilledAtSave) {
  st::put(st::cashprofit, '1');
  // The cost of S1 is 2 × 100 + 1 × 50 = 250. The return B1 takes off 1 × 30, which leaves 220.
  add("opitem", {{"tradeno", QStringLiteral("S1")}, {"pkno", 1}, {"tradeqty", 2}, {"cost", 100}});
  add("opitem", {{"tradeno", QStringLiteral("S1")}, {"pkno", 2}, {"tradeqty", 1}, {"cost", 50}});
  add("obitem", {{"tradeno", QStringLiteral("B1")}, {"tradeqty", 1}, {"cost", 30}});
  // take is the answer to the full cost question: no leaves the cost at 0, yes takes over the 220.
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    Form f(db());
    // 300 + 100 + 50 + 200 = 650 equals the line, so the totals question stays away. The tax of 20
    // is not part of that sum.
    f.add("C1", {{"cashpay", 300}, {"ttpay", 100}, {"oth1pay", 50}, {"backpay", 200}, {"taxpay", 20}},
          {{"S1", 650, 0}});
    f.addReturn("B1", true);
    const ReceiptSaveResult r = f.save(true, take);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(f.asked, QStringList{QString::fromUtf8(kMsgFullCost)});
    EXPECT_EQ(f.h().num("amount"), Decimal(400));  // cash and transfer: the rest is not money received
    EXPECT_EQ(f.h().num("cost"), Decimal(take ? 220 : 0));
    // Profit is the amount less tax and cost: 400 - 20 = 380, and 380 - 220 = 160 with the cost
    // taken.
    EXPECT_EQ(f.h().num("profit"), Decimal(take ? 160 : 380));
    // Deleting the receipt reopens S1 and B1, so that the second pass starts from the same state.
    ASSERT_TRUE(f.remove().ok());
  }
}

TEST_P(CashinTest, NumbersFromTheSchemes) {
  // One numbering scheme with the number it must give. An empty counter means that seqno is left
  // as it is.
  struct Case {
    char scheme;
    const char* counter;  // seqno.ocashseqno before
    const char* expected;
  };
  // Scheme '3' gives head R, 13 and 03 for year and month without the day, and serial 0001. Scheme
  // '0' counts on from the stored R00041. The R00042 saved by that last case is needed further
  // down as a number already taken.
  const Case cases[] = {{'2', "", "0113030501"}, {'3', "", "R13030001"}, {'0', "R00041", "R00042"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    st::put(st::cashnoscheme, c.scheme);
    if (*c.counter) {
      ASSERT_TRUE(frame::setOneRowValue(QStringLiteral("seqno"), QStringLiteral("ocashseqno"), QLatin1String(c.counter),
                                        &db()));
    }
    Form f(db());
    EXPECT_EQ(peekReceiptNumber(db(), kDay), QLatin1String(c.expected));
    EXPECT_EQ(peekReceiptNumber(db(), kDay), QLatin1String(c.expected));  // a peek stores nothing
    f.add("C2", {{"cashpay", 1}}, {{"S9", 1, 0}});
    const ReceiptSaveResult r = f.save(true);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.cashino, QLatin1String(c.expected));
    // addLine sets no receipt number; the save has to hand the new one on to the lines.
    EXPECT_EQ(field("cashtra", "cashino", c.expected, "tradeno"), QStringLiteral("S9"));
  }
  // An empty date is the day of the save, so that number and date agree.
  st::put(st::cashnoscheme, '2');
  // Today moves to the 6th while the form's date is emptied, so a number built from the old day
  // would show. The new day starts again at serial 01.
  frame::globals().xtoday = kDay.addDays(1);
  {
    Form f(db());
    f.add("C2", {{"cashpay", 1}}, {{"S9", 1, 0}});
    f.h().setValue(QStringLiteral("datadate"), QDate());
    const ReceiptSaveResult r = f.save(true);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.cashino, QStringLiteral("0113030601"));
    EXPECT_EQ(f.h().date("datadate"), kDay.addDays(1));
  }
  // The typed scheme: a number already stored is refused inside the transaction.
  st::put(st::cashnoscheme, '1');
  Form f(db());
  // Under the typed scheme there is nothing to propose, so the peek is empty.
  EXPECT_TRUE(peekReceiptNumber(db(), kDay).isEmpty());
  f.add("C2", {{"cashpay", 1}}, {{"S9", 1, 0}});
  // R00042 was stored by the loop above.
  f.h().setValue(QStringLiteral("cashino"), "R00042");
  ReceiptSaveResult r = f.save(true);
  EXPECT_EQ(r.outcome, Outcome::Refused);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgNumberExists)});
  // An empty number is not taken: it is missing.
  f.h().setValue(QStringLiteral("cashino"), "   ");
  r = f.save(true);
  EXPECT_EQ(r.outcome, Outcome::Refused);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgNoNumber)});
  f.h().setValue(QStringLiteral("cashino"), "T1");
  r = f.save(true);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.cashino, QStringLiteral("T1"));
  EXPECT_EQ(f.h().text("cashino"), QStringLiteral("T1"));  // the saved receipt stays on screen
}

// Under the blank head of a fresh install numbers begin with a blank: a receipt numbered so
// writes off a document numbered so, is edited and deleted, each posting found by its key.
TEST_P(CashinTest, NumbersOfEitherHeadWriteOffEditAndDelete) {
  st::put(st::cashnoscheme, '0');
  // Both passes do the same work; they differ in whether the first character of the key is a blank
  // that trimming would lose.
  for (const char* head : {" ", "R"}) {
    SCOPED_TRACE(head);
    st::put(st::cashnohead, QLatin1String(head));
    const QString docNo = QLatin1String(head) + QStringLiteral("00033");
    add("outp",
        {{"tradeno", docNo}, {"ctmno", QStringLiteral("C2")}, {"tamount", 300}, {"amount", 300}, {"unpay", 300}});
    // Taken after the document is added, so it is the state that the delete at the end has to
    // restore.
    const QString before = postings(false);
    Form f(db());
    // The line is added blank and filled in below, because its number is a QString put together at
    // run time and Line holds plain C strings.
    f.add("C2", {{"cashpay", 100}}, {{"", 0, 0}});
    f.l().setValue(QStringLiteral("tradeno"), docNo);
    f.l().setValue(QStringLiteral("tpay"), Decimal(100));
    ReceiptSaveResult r = f.save(true);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QString cashino = r.cashino;
    EXPECT_EQ(cashino.left(1), QLatin1String(head));
    // The head and five digits; a trimmed number would have just five characters.
    EXPECT_EQ(cashino.size(), 6);
    EXPECT_EQ(f.h().text("cashino"), cashino);
    EXPECT_EQ(field("cashtra", "cashino", qPrintable(cashino), "tradeno"), docNo);
    EXPECT_EQ(amount("outp", "tradeno", qPrintable(docNo), "moneypay"), Decimal(100));
    EXPECT_EQ(amount("ctm", "ctmno", "C2", "usecredit"), Decimal(900));

    // Cash 100 becomes 200: the stored 100 is taken back first.
    f.show(cashino);
    f.h().setValue(QStringLiteral("cashpay"), Decimal(200));
    // Moves to the receipt's single line before it is changed, as the requery has reloaded the
    // lines.
    ASSERT_TRUE(f.l().first());
    f.l().setValue(QStringLiteral("tpay"), Decimal(200));
    r = f.save(false);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(amount("cashin", "cashino", qPrintable(cashino), "cashpay"), Decimal(200));
    EXPECT_EQ(amount("outp", "tradeno", qPrintable(docNo), "moneypay"), Decimal(200));
    // 300 - 200 leaves 100 open. Had the stored 100 not been taken back, moneypay would be 300 and
    // nothing would be open.
    EXPECT_EQ(amount("outp", "tradeno", qPrintable(docNo), "unpay"), Decimal(100));
    EXPECT_EQ(amount("ctm", "ctmno", "C2", "usecredit"), Decimal(800));

    f.show(cashino);
    r = f.remove();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(count("cashin") + count("cashtra"), 0);
    EXPECT_EQ(postings(false), before);
    // The document is not part of SetUp, so it is removed by hand once the receipt is gone, and
    // the second pass begins without it.
    ASSERT_TRUE(db().exec(
        QStringLiteral("DELETE FROM %1 WHERE \"tradeno\" = ?").arg(db().qualified(*db().tableDef("outp"))), {docNo}));
  }
}

TEST_P(CashinTest, TheTakeMovesPastStoredNumbersAndAFullSerialSavesNothing) {
  st::put(st::cashnoscheme, '0');
  ASSERT_TRUE(
      frame::setOneRowValue(QStringLiteral("seqno"), QStringLiteral("ocashseqno"), QStringLiteral("R00041"), &db()));
  // The stored number is ahead of the counter: counting on from R00041 would give R00042, but the
  // take has to go beyond R00050 and arrives at R00051.
  add("cashin", {{"cashino", QStringLiteral("R00050")}, {"ctmno", QStringLiteral("C2")}});
  {
    Form f(db());
    f.add("C2", {{"cashpay", 1}}, {{"S9", 1, 0}});
    const ReceiptSaveResult r = f.save(true);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.cashino, QStringLiteral("R00051"));
  }
  // Scheme "2" with the day's serial used up: the counter's message, nothing stored.
  st::put(st::cashnoscheme, '2');
  // The day's serial has two digits and stands at 99, so there is no next number for 2024-03-05.
  add("chiseqno", {{"seqno", QStringLiteral("0113030599")}});
  const QString before = postings();
  Form f(db());
  f.add("C2", {{"cashpay", 5}}, {{"S9", 5, 0}});
  // The cheque is there to show that a refusal while numbering leaves checkin empty as well.
  f.addCheque("K9", 5);
  const ReceiptSaveResult r = f.save(true);
  EXPECT_EQ(r.outcome, Outcome::Refused);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(frame::kMsgDocumentNumberFull)});
  // The R00050 put in by hand and the R00051 saved above; the refused receipt adds none.
  EXPECT_EQ(count("cashin"), 2);
  EXPECT_EQ(count("checkin"), 0);
  EXPECT_EQ(postings(), before);
  EXPECT_EQ(f.l().count(), 1);  // the entry stays
}

TEST_P(CashinTest, AFailedPostingLeavesSTAndCKAsTheyWere) {
  const QString before = postings();
  Form f(db());
  f.add("C7", {{"cashpay", 5}}, {});  // no such customer: its credit cannot be posted
  f.addCheque("K7", 5);
  const ReceiptSaveResult r = f.save(true);
  // Failed, not Refused: the save broke down while posting, so what it had already written has to
  // be rolled back, cheque included.
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(kMsgReceiptSaveFailed)});
  EXPECT_EQ(count("cashin") + count("checkin"), 0);
  EXPECT_EQ(postings(), before);
  // The number went back with the rollback.
  EXPECT_EQ(peekReceiptNumber(db(), kDay), QStringLiteral("0113030501"));
  // The rollback concerns the tables; the cheque typed on the form is still there.
  EXPECT_EQ(f.k().count(), 1);
}

// Two connections save five receipts each against the same document and customer, so numbers,
// moneypay and credit are all contended.
TEST_P(CashinTest, TwoWorkstationsNeverShareANumberNorLoseAPosting) {
  std::vector<std::thread> threads;
  // Each thread writes to its own element, so no lock is needed; the main thread reads them after
  // the joins.
  QStringList numbers[2];
  QString errors[2];
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      QString err;
      auto conn = testDatabase().connect(&err);
      if (!conn) {
        errors[i] = err;
        return;
      }
      // There is no user to ask about a lock wait, so the handler answers true for any kind of
      // lock.
      conn->setLockWaitHandler([](db::LockKind) { return true; });
      {
        // The form works on this thread's connection and is destroyed at the end of the block,
        // while the connection is still open.
        Form f(*conn);
        for (int n = 0; n < 5; ++n) {
          f.add("C1", {{"cashpay", 10}}, {{"S1", 10, 0}});
          const ReceiptSaveResult r = f.save(true);
          if (!r.ok()) errors[i] += r.error + QLatin1Char(';');
          numbers[i] << r.cashino;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
  EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
  QStringList all = numbers[0] + numbers[1];
  all.removeDuplicates();
  // Ten saves must give ten different numbers; one number given out twice would leave nine.
  EXPECT_EQ(all.size(), 10);
  // Ten receipts of 10 each. Had one thread overwritten the other's update, less than 100 would be
  // paid and more than 4900 of credit left.
  EXPECT_EQ(amount("outp", "tradeno", "S1", "moneypay"), Decimal(100));
  EXPECT_EQ(amount("ctm", "ctmno", "C1", "usecredit"), Decimal(4900));
}

// What the receipt form reads beside its record, each by its key, without the window.
TEST_P(CashinTest, TheFormsSideDataReadByKey) {
  const CashReceiptData data(db());
  // Tables not yet made read as nothing on file.
  EXPECT_FALSE(data.exchangeRate(QStringLiteral("USD")));
  EXPECT_EQ(data.accountName(QStringLiteral("A1")), QString());
  // Created only now, after the two reads above have shown what happens without them.
  createTables({"currency", "account", "case", "dept"});
  add("currency", {{"curtype", QStringLiteral("USD")}, {"exrate", QVariant::fromValue(Decimal::fromString("31.25"))}});
  add("account", {{"accno", QStringLiteral("A1")}, {"accname", QStringLiteral("第一銀行")}});
  add("case", {{"caseno", QStringLiteral("P1")}, {"casename", QStringLiteral("春節專案")}});
  add("dept", {{"deptno", QStringLiteral("D1")}, {"deptname", QStringLiteral("門市部")}});
  add("ctm", {{"ctmno", QStringLiteral("C3")},
              {"ctmname", QStringLiteral("大同商行")},
              {"salesno", QStringLiteral("E1")},
              {"deptno", QStringLiteral("D1")}});
  // unpay is not given, so the open amount must be worked out from the other three: 900 - 300 - 50
  // = 550.
  add("outp", {{"tradeno", QStringLiteral("S5")},
               {"ctmno", QStringLiteral("C3")},
               {"tradedate", kDay},
               {"tamount", 900},
               {"moneypay", 300},
               {"discount", 50}});
  add("outback", {{"tradeno", QStringLiteral("B5")},
                  {"tradedate", kDay},
                  {"tamount", 120},
                  {"otradeno", QStringLiteral("S5")},
                  {"salcno", QStringLiteral("O5")}});

  // A number under the blank head is found as stored, leading blank and all.
  add("outp", {{"tradeno", QStringLiteral(" 00033")}, {"ctmno", QStringLiteral("C3")}, {"tamount", 70}});
  EXPECT_TRUE(data.document(QStringLiteral(" 00033")).found);
  EXPECT_FALSE(data.document(QStringLiteral("00033")).found);
  // Trailing blanks in the key are ignored, unlike the leading one above.
  const ReceiptDocument d = data.document(QStringLiteral("S5  "));
  EXPECT_TRUE(d.found);
  EXPECT_EQ(d.date, kDay);
  EXPECT_EQ(d.tamount, Decimal(900));
  EXPECT_EQ(d.open, Decimal(550));
  const ReceiptReturn r = data.saleReturn(QStringLiteral("B5"));
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.tamount, Decimal(120));
  EXPECT_EQ(r.otradeno + '/' + r.salcno, QStringLiteral("S5/O5"));
  const ReceiptCustomer c = data.customer(QStringLiteral("C3"));
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.name + '/' + c.salesno + '/' + c.deptno, QStringLiteral("大同商行/E1/D1"));
  // Empty, blank and unknown keys all read as not found, without an error.
  for (const char* none : {"", "   ", "NONE"}) {
    EXPECT_FALSE(data.document(QLatin1String(none)).found) << none;
    EXPECT_FALSE(data.saleReturn(QLatin1String(none)).found) << none;
    EXPECT_FALSE(data.customer(QLatin1String(none)).found) << none;
  }

  // The prepaid balance of the receipt's currency only.
  EXPECT_EQ(data.prepaid(QStringLiteral("C1"), QStringLiteral("NTD")), std::optional<Decimal>(Decimal(300)));
  // No row gives an empty optional, not 0. C1 has prepaid money in NTD alone, and C2 has no row at
  // all.
  EXPECT_FALSE(data.prepaid(QStringLiteral("C1"), QStringLiteral("USD")));
  EXPECT_FALSE(data.prepaid(QStringLiteral("C2"), QStringLiteral("NTD")));
  EXPECT_EQ(data.exchangeRate(QStringLiteral("USD")), std::optional<Decimal>(Decimal::fromString("31.25")));
  EXPECT_FALSE(data.exchangeRate(QStringLiteral("JPY")));
  EXPECT_FALSE(data.exchangeRate(QString()));

  // The three name readers share one signature, so a member pointer lets a single loop run them
  // all.
  struct Name {
    QString (CashReceiptData::*read)(const QString&) const;
    const char *code, *name;
  };
  for (const Name& n :
       {Name{&CashReceiptData::accountName, "A1", "第一銀行"}, Name{&CashReceiptData::caseName, "P1", "春節專案"},
        Name{&CashReceiptData::deptName, "D1", "門市部"}, Name{&CashReceiptData::accountName, "A9", ""},
        Name{&CashReceiptData::deptName, "", ""}})
    EXPECT_EQ((data.*n.read)(QString::fromUtf8(n.code)), QString::fromUtf8(n.name)) << n.code;
}

// Runs each test above once for every backend that the test support lists.
INSTANTIATE_TEST_SUITE_P(Backends, CashinTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
