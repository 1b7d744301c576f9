// Write-offs of cash receipts on sales documents and returns, the receipt postings as a whole,
// the receivable re-check and the checkout's receipt, on every backend.
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "schema/writeoff.h"

using namespace sp;
using namespace sp::schema;
using sp::test::dec;

namespace {

// Writes receipts off against sales documents and returns, and compares the receivable fields of a
// record as one joined string. Rows are seeded with document() and add(), postings run inside
// inTransaction, and state() and returnState() read the result. The tests go from single
// write-offs to whole receipts, where a null stored or current version means a new or a deleted
// receipt, and on to the re-check that rebuilds paid amounts from receipt lines. Steps within a
// test build on each other. The checkout calculation at the end needs no database.
const QDate kJun1(2024, 6, 1), kJun9(2024, 6, 9);

class WriteOff : public test::RulesDb {
 protected:
  // A fresh document is fully open: unpay starts at amount plus tax, so 100 and 5 give 105.
  void document(const char* no, const char* amount, const char* tax, const char* ctm = "C1") {
    add("outp", {{"tradeno", no},
                 {"ctmno", ctm},
                 {"amount", dec(amount)},
                 {"tax", dec(tax)},
                 {"tamount", dec(amount) + dec(tax)},
                 {"unpay", dec(amount) + dec(tax)}});
  }
  // moneypay discount unpay clsmark paydate
  QString state(const char* no) {
    auto c = rows("outp", "\"tradeno\" = ?", {no});
    if (!c->first()) return "<none>";
    // The order is fixed by the expected strings. An unset paydate gives an empty last part, so
    // such a string ends in a space.
    return QStringList{c->num("moneypay").toString(), c->num("discount").toString(), c->num("unpay").toString(),
                       c->text("clsmark"), c->date("paydate").toString(Qt::ISODate)}
        .join(' ');
  }
  // paymark tpay tdis moneypay discount unpay clsmark paydate
  QString returnState(const char* no) {
    auto c = rows("outback", "\"tradeno\" = ?", {no});
    if (!c->first()) return "<none>";
    QStringList s;
    // The amounts are read in the order of the expected string; clsmark and paydate follow
    // separately because they are not numbers.
    for (const char* f : {"paymark", "tpay", "tdis", "moneypay", "discount", "unpay"}) s << c->num(f).toString();
    s << c->text("clsmark") << c->date("paydate").toString(Qt::ISODate);
    return s.join(' ');
  }
};

TEST_P(WriteOff, PostingAndReversalKeepTheReceivableFields) {
  document("D1", "100", "5");
  struct Step {
    const char* name;
    int sign;  // +1 post, -1 reverse
    // Document number, amount written off, and the allowance contained in it: 105 with an
    // allowance of 5 counts as 100 paid and 5 discount.
    WriteOffLine line;
    // Empty only for a reversal, which then leaves paydate as it is. Posting steps must have a
    // date, because the loop dereferences it.
    std::optional<QDate> date;
    const char* want;
  } steps[] = {
      {"one unit short stays open", +1, {"D1", dec("104.9999"), {}}, kJun1, "104.9999 0 0 N 2024-06-01"},
      {"taken off again, receipt deleted", -1, {"D1", dec("104.9999"), {}}, std::nullopt, "0 0 105 N 2024-06-01"},
      {"paid exactly with an allowance", +1, {"D1", dec("105"), dec("5")}, kJun1, "100 5 0 Y 2024-06-01"},
      {"second receipt on a settled document", +1, {"D1", dec("10"), {}}, kJun9, "110 5 -10 N 2024-06-09"},
      {"taken off, receipt changed", -1, {"D1", dec("10"), {}}, kJun1, "100 5 0 Y 2024-06-01"},
  };
  // Each step starts from the state the one before left. After 104.9999 of 105, unpay already
  // reads 0 but clsmark stays N, so the mark does not follow from the unpay shown. An overpaid
  // document is not closed either: 10 more on the settled one gives -10 and N.
  for (const auto& s : steps) {
    QString err;
    ASSERT_TRUE(inTransaction([&] {
      return s.sign > 0 ? postWriteOff(*db_, s.line, *s.date, &err) : reverseWriteOff(*db_, s.line, s.date, &err);
    })) << s.name
        << err.toStdString();
    EXPECT_EQ(state("D1"), s.want) << s.name;
  }
  EXPECT_TRUE(inTransaction([&] { return postWriteOff(*db_, {"NONE", dec("5"), {}}, kJun1); }));  // posts nothing
  EXPECT_EQ(rows("outp")->count(), 1);
}

TEST_P(WriteOff, ReturnSetOffAndRelease) {
  add("outback", {{"tradeno", "R1"}, {"tamount", dec("105")}, {"paymark", 1}});
  // Sets the whole 105 off at once: paymark goes from 1 to 2, tpay and moneypay take the full
  // amount and unpay drops to 0.
  ASSERT_TRUE(inTransaction([&] { return setOffReturn(*db_, "R1", kJun1); }));
  EXPECT_EQ(returnState("R1"), "2 105 0 105 0 0 Y 2024-06-01");
  // Without a date the release keeps 1 June; the next one passes 9 June and that is stored.
  ASSERT_TRUE(inTransaction([&] { return releaseReturn(*db_, "R1", std::nullopt); }));  // receipt deleted
  EXPECT_EQ(returnState("R1"), "1 0 0 0 0 105 N 2024-06-01");
  // Both calls share one transaction, and the release runs only if the set-off succeeded.
  ASSERT_TRUE(inTransaction([&] { return setOffReturn(*db_, "R1", kJun1) && releaseReturn(*db_, "R1", kJun9); }));
  EXPECT_EQ(returnState("R1"), "1 0 0 0 0 105 N 2024-06-09");
  // A return that does not exist is no error, just like an unknown document in postWriteOff.
  EXPECT_TRUE(inTransaction([&] { return setOffReturn(*db_, "R9", kJun1); }));
}

TEST_P(WriteOff, ReceiptSavedAgainAndDeleted) {
  add("ctm", {{"ctmno", "C1"}, {"usecredit", dec("500")}});
  document("D1", "100", "5");
  document("D2", "200", "0");
  add("outback", {{"tradeno", "R1"}, {"tamount", dec("50")}, {"paymark", 1}});

  ReceiptPosting r;
  r.cashino = "K1";
  r.datadate = kJun1;
  r.ctmno = "C1";
  r.curtype = "NTD";
  r.exrate = Decimal();  // counts as 1
  r.totpay = dec("255");
  r.prepay = dec("20");
  // D2 is written off by 100, of which 10 is allowance: 90 paid, 10 discount and 100 of its 200
  // still open.
  r.lines = {{"D1", dec("105"), {}}, {"D2", dec("100"), dec("10")}};
  r.returns = {"R1"};
  QString err;
  ASSERT_TRUE(inTransaction([&] { return postReceipt(*db_, nullptr, &r, 0, &err); })) << err.toStdString();
  // Shared by both calls because saving an unchanged receipt again must end in exactly the same
  // state.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(state("D1"), "105 0 0 Y 2024-06-01");
    EXPECT_EQ(state("D2"), "90 10 100 N 2024-06-01");
    EXPECT_EQ(returnState("R1"), "2 50 0 50 0 0 Y 2024-06-01");
    // The receipt takes its totpay off usecredit: 500 - 255 = 245. The 20 of prepay lowers both
    // prepay balances from nothing to -20.
    EXPECT_EQ(value("ctm", "ctmno", "C1", "usecredit"), "245");
    EXPECT_EQ(value("ctm", "ctmno", "C1", "prepay"), "-20");
    EXPECT_EQ(value("cprepay", "ctmno", "C1", "prepay"), "-20");  // appended negative
  };
  check("posted");

  // Stored as the screen would, then saved again unchanged: everything stays as it is.
  add("cashin", {{"cashino", "K1"},
                 {"datadate", kJun1},
                 {"ctmno", "C1"},
                 {"curtype", "NTD"},
                 {"totpay", dec("255")},
                 {"prepay", dec("20")}});
  add("cashtra", {{"cashino", "K1"}, {"tradeno", "D1"}, {"tpay", dec("105")}});
  add("cashtra", {{"cashino", "K1"}, {"tradeno", "D2"}, {"tpay", dec("100")}, {"tdis", dec("10")}});
  add("cashtrb", {{"cashino", "K1"}, {"tradeno", "R1"}, {"cashmark", 1}});
  // Reads back the rows added just above, so the postings below start from a stored version that
  // came from the tables.
  const auto stored = loadReceipt(*db_, "K1");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->lines.size(), 2);
  ASSERT_EQ(stored->returns, QStringList{"R1"});
  // The stored version is taken off and the same amounts are posted again, so usecredit moves by
  // +255 and -255 and stays at 245. Posting without taking off first would leave -10.
  ASSERT_TRUE(inTransaction([&] { return postReceipt(*db_, &*stored, &r, 0, &err); })) << err.toStdString();
  check("saved again");

  // Amounts and balances go back to where they started, but the documents and the return keep
  // their paydate of 1 June.
  ASSERT_TRUE(inTransaction([&] { return postReceipt(*db_, &*stored, nullptr, 0, &err); })) << err.toStdString();
  EXPECT_EQ(state("D1"), "0 0 105 N 2024-06-01");
  EXPECT_EQ(state("D2"), "0 0 200 N 2024-06-01");
  EXPECT_EQ(returnState("R1"), "1 0 0 0 0 50 N 2024-06-01");
  EXPECT_EQ(value("ctm", "ctmno", "C1", "usecredit"), "500");
  EXPECT_EQ(value("ctm", "ctmno", "C1", "prepay"), "0");
  EXPECT_EQ(value("cprepay", "ctmno", "C1", "prepay"), "0");

  // Foreign currency: the customer's balances in the home currency, the per-currency one as received.
  ReceiptPosting usd = r;
  usd.curtype = "USD";
  usd.exrate = dec("30.5");
  // 10 at 30.5 is 305 in home currency, which brings usecredit from 500 to 195. The prepay of 3
  // becomes 91.5 and is read back from ctm as a rounded 92.
  usd.totpay = dec("10");
  usd.prepay = dec("3");
  // Leaves only the amounts of the receipt itself, so no document or return takes part.
  usd.lines.clear();
  usd.returns.clear();
  ASSERT_TRUE(inTransaction([&] { return postReceipt(*db_, nullptr, &usd, 0, &err); })) << err.toStdString();
  EXPECT_EQ(value("ctm", "ctmno", "C1", "usecredit"), "195");
  EXPECT_EQ(value("ctm", "ctmno", "C1", "prepay"), "-92");  // 91.5
  // Looked up by currency, since the customer now has an NTD row as well, standing at 0.
  EXPECT_EQ(value("cprepay", "curtype", "USD", "prepay"), "-3");

  // A receipt of a customer that does not exist fails and leaves nothing posted.
  ReceiptPosting nobody = r;
  // The copy keeps the lines of r, so D1 would show 105 paid if part of the failed posting
  // remained.
  nobody.ctmno = "C9";
  EXPECT_FALSE(inTransaction([&] { return postReceipt(*db_, nullptr, &nobody, 0, &err); }));
  EXPECT_EQ(state("D1"), "0 0 105 N 2024-06-01");
}

TEST_P(WriteOff, RecheckRebuildsFromTheLinesOnly) {
  document("D1", "100", "5");
  document("D2", "50", "0");
  document("D3", "10", "0");
  // D1 is paid by two receipts: 60 with an allowance of 5, and 45. The rebuilt fields must read 55
  // + 45 = 100 paid and 5 discount.
  add("cashtra", {{"cashino", "K1"}, {"tradeno", "D1"}, {"tpay", dec("60")}, {"tdis", dec("5")}});
  add("cashtra", {{"cashino", "K2"}, {"tradeno", "D1"}, {"tpay", dec("45")}});
  // Fields spoiled by hand; D3 lies outside the range.
  for (const char* no : {"D1", "D2", "D3"})
    db_->exec(QString("UPDATE %1 SET \"moneypay\" = 70000, \"clsmark\" = 'Y' WHERE \"tradeno\" = ?")
                  .arg(db_->qualified("ST", "outp")),
              {no});
  // The two returns are wrong in opposite ways: R1 is marked 2 without a receipt line, R2 is
  // marked 1 although a line exists. The re-check swaps both marks.
  add("outback", {{"tradeno", "R1"}, {"paymark", 2}});
  add("outback", {{"tradeno", "R2"}, {"paymark", 1}});
  add("cashtrb", {{"cashino", "K1"}, {"tradeno", "R2"}, {"cashmark", 1}});

  QString err;
  ASSERT_TRUE(inTransaction([&] {
    return recheckReceivables(*db_, "D1", "D2", &err) && recheckReturns(*db_, "", "", &err);
  })) << err.toStdString();
  EXPECT_EQ(state("D1"), "100 5 105 Y ");  // unpay, clsmark and paydate as they were
  // No receipt line refers to D2, so its spoiled moneypay must go to 0 instead of being kept.
  EXPECT_EQ(state("D2"), "0 0 50 Y ");
  EXPECT_EQ(state("D3"), "7 0 10 Y ");
  EXPECT_EQ(value("outback", "tradeno", "R1", "paymark"), "1");
  EXPECT_EQ(value("outback", "tradeno", "R2", "paymark"), "2");
}

TEST(CheckoutReceipt, CarriesTheMoneyReceivedOnly) {
  // The 30 left open comes off first: 100 - 30 = 70 received. The other two amounts, 20 and 10,
  // are part of that 70, which leaves 40 in cash.
  const CheckoutReceipt r = checkoutReceipt(dec("100"), dec("30"), dec("20"), dec("10"));
  EXPECT_EQ(r.moneypay, dec("70"));  // open amount 30 stays on the bill
  EXPECT_EQ(r.totpay, dec("70"));
  EXPECT_EQ(r.linePay, dec("70"));
  // The three ways of paying must always add up to the receipt total.
  EXPECT_EQ(r.cashpay + r.checkpay + r.prepay, r.totpay);
  EXPECT_EQ(r.cashpay, dec("40"));
  // With the other amounts empty they count as zero, and the whole bill is cash.
  const CheckoutReceipt cash = checkoutReceipt(dec("100"), {}, {}, {});
  EXPECT_EQ(cash.totpay, dec("100"));
  EXPECT_EQ(cash.cashpay, dec("100"));
}

// Covers the WriteOff tests only; CheckoutReceipt is a plain test and runs once, not per backend.
INSTANTIATE_TEST_SUITE_P(Backends, WriteOff, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
