// Advance receipts: numbers by date and serial taken inside the save, the cheque register rules,
// the balances a save, an edit and a delete move, and a save killed in the middle.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <thread>

#include "forms/framework/search/hitlist.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "receivables/advances/advanceprintout.h"
#include "receivables/advances/advancereceipts.h"
#include "receivables/advances/preoutprint.h"
#include "receivables/advances/preoutsearch.h"
#include "schema/balances.h"
#include "schema/ck_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::receivables::test {

namespace st = frame::setting;
using db::Decimal;

namespace {

// Amounts are written as text, so a figure such as 30.5 reaches Decimal exactly and not through a
// binary double.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// The field lists given to add() hold QVariant values, so money goes in as a wrapped Decimal.
QVariant V(const char* s) { return QVariant::fromValue(D(s)); }
// The date the program is started with and the default date of a receipt. 2024 is year 113 of the
// ROC calendar (2024 - 1911), hence the 01130305 at the head of the expected numbers.
const QDate kDay(2024, 3, 5);

// Builds an unsaved receipt in NTD at rate 1. cashino is not set, so a save that adds has to
// supply the number. Cheque money may come without a cheque number: receipt("C1", "600", "400") is
// worth 1000 but has no cheque details, and receipt("C1", "0", "500", "K1") has them.
AdvanceRecord receipt(const char* ctmno, const char* cash, const char* cheque = "0", const char* checkno = "") {
  AdvanceRecord r;
  r.datadate = kDay;
  r.ctmno = QString::fromLatin1(ctmno);
  r.curtype = QStringLiteral("NTD");
  r.exrate = Decimal(1);
  r.cashpay = D(cash);
  r.chkpay = D(cheque);
  r.checkno = QString::fromLatin1(checkno);
  if (!r.checkno.isEmpty()) {
    // The face amount of the cheque follows chkpay. A test that changes one of the two later has
    // to change the other as well, or the register and the receipt's money no longer match.
    r.amount = r.chkpay;
    r.cashdate = QDate(2024, 4, 30);
    r.paybank = QStringLiteral("台灣銀行");
    r.accno = QStringLiteral("A1");
  }
  return r;
}

}  // namespace

// Each test starts with customers C1 and C2 at a prepay of zero and the orders S1 (1000) and S2
// (500) fully open, so the expected balances can be written as absolute figures. The readers below
// go to the tables directly, not through the code under test.
class PreoutTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kDay);
    // A fatal failure inside startProgram() returns from that function only. Without this check
    // the lines below would go on without a started program.
    if (HasFatalFailure()) return;
    QString err;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs when one of
    // these two steps fails.
    ASSERT_TRUE(schema::_indexst(db(), {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexck(db(), {}, &err)) << err.toStdString();
    // Under this mode numbers and messages carry the ROC year in four digits: 5 March 2024 gives
    // 0113030501 in a number and 0113.03.05 in a message.
    st::put(st::datemode, '0');
    frame::globals().camodec = QStringLiteral("0");
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"prepay", V("0")}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}, {"prepay", V("0")}});
    // unpay starts equal to tamount, while moneypay and clspremark are left out. An order that no
    // posting has reached therefore reads 0/1000/ with an empty mark.
    add("salc", {{"salcno", QStringLiteral("S1")}, {"tamount", V("1000")}, {"unpay", V("1000")}});
    add("salc", {{"salcno", QStringLiteral("S2")}, {"tamount", V("500")}, {"unpay", V("500")}});
  }
  void TearDown() override { stopProgram(); }

  // A new AdvanceReceipts is made for each call, so one save can learn of another only through the
  // database. The result is handed back unchecked, for tests that expect a refusal or a failure.
  AdvanceResult save(const AdvanceRecord& r, bool adding = true, db::Database* on = nullptr) {
    return AdvanceReceipts(on ? *on : db(), 0).save(r, adding);
  }
  // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
  // value. A failed save is reported and the test goes on with its result.
  AdvanceResult saved(const AdvanceRecord& r, bool adding = true) {
    AdvanceResult res = save(r, adding);
    EXPECT_TRUE(res.ok()) << res.message.toStdString() << " " << res.error.toStdString();
    return res;
  }
  // -999999 means that there is no such row. A zero here would let a record that was never written
  // pass as a zero balance.
  Decimal num(const char* table, const char* key, const QString& value, const char* field) {
    auto c = db::Cursor::openByKey(db(), QLatin1String(table), QLatin1String(key), value, nullptr);
    return c && c->first() ? c->num(QLatin1String(field)) : Decimal(-999999);
  }
  // The balance is kept by customer and currency together, so the whole table is read and both
  // fields are compared. The result is the figure of the last matching row, not a total. -999999
  // again means no row, which tells a balance that went back to zero from one that never existed.
  Decimal prepaid(const char* ctmno, const char* cur = "NTD") {
    auto c = rows("cprepay");
    Decimal sum(-999999);
    for (bool more = c->first(); more; more = c->next())
      if (c->text(QStringLiteral("ctmno")) == QLatin1String(ctmno) &&
          c->text(QStringLiteral("curtype")) == QLatin1String(cur))
        sum = c->num(QStringLiteral("prepay"));
    return sum;
  }
  // The customer's balance in home money over all currencies. Where prepaid() says 10 for 10 USD,
  // this one says 305 at a rate of 30.5.
  Decimal ctmPrepay(const char* ctmno) { return num("ctm", "ctmno", QLatin1String(ctmno), "prepay"); }
  // Joins moneypay, unpay and clspremark, so one comparison covers the three. "1000/0/Y" is an
  // order paid in full and "0/1000/N" one that was opened again by a posting. An empty text means
  // that the order is not on file.
  QString orderState(const char* salcno) {
    auto c =
        db::Cursor::openByKey(db(), QStringLiteral("salc"), QStringLiteral("salcno"), QLatin1String(salcno), nullptr);
    if (!c || !c->first()) return {};
    return c->num(QStringLiteral("moneypay")).toString() + QLatin1Char('/') +
           c->num(QStringLiteral("unpay")).toString() + QLatin1Char('/') + c->text(QStringLiteral("clspremark"));
  }
  int count(const char* table) { return rows(table)->count(); }
  // Returns the rows one by one and not the highest number, so a second counter row would show up
  // in the comparison. An empty list means that no number has been taken yet.
  QStringList counterRows() {
    QStringList out;
    auto c = rows("preoseqno");
    for (bool more = c->first(); more; more = c->next()) out << c->text(QStringLiteral("seqno"));
    return out;
  }
  // The register row of a cheque number: cashino, ctmno, amount.
  QString cheque(const char* checkno) {
    auto c = db::Cursor::openByKey(db(), QStringLiteral("checkin"), QStringLiteral("checkno"), QLatin1String(checkno),
                                   nullptr);
    // A dash stands for a number that is not in the register. A row with empty fields would still
    // give slashes, so the two cannot be confused.
    if (!c || !c->first()) return QStringLiteral("-");
    return c->text(QStringLiteral("cashino")) + QLatin1Char('/') + c->text(QStringLiteral("ctmno")) + QLatin1Char('/') +
           c->num(QStringLiteral("amount")).toString();
  }
  // Puts a cheque into the register that belongs to a cash receipt, with a receipt number in
  // cashino. Its customer and amount differ from those of the advance saved in ChequeRegister, so
  // an overwrite would be seen.
  void cashReceiptCheque(const char* checkno) {
    add("checkin", {{"checkno", QLatin1String(checkno)},
                    {"cashino", QStringLiteral("R00001")},
                    {"ctmno", QStringLiteral("C2")},
                    {"amount", V("777")},
                    {"outchk", 1}});
  }
};

// A number is the date in eight digits and a serial in two. peekAdvanceNumber() and save() have to
// agree on the next one, but only the save may write it to preoseqno.
TEST_P(PreoutTest, NumbersByDateAndSerial) {
  EXPECT_EQ(peekAdvanceNumber(db(), kDay).number, QStringLiteral("0113030501"));
  EXPECT_EQ(saved(receipt("C1", "100")).cashino, QStringLiteral("0113030501"));
  EXPECT_EQ(saved(receipt("C1", "100")).cashino, QStringLiteral("0113030502"));
  // The second save moved the counter row on and did not add another, so the list holds just the
  // last number given.
  EXPECT_EQ(counterRows(), QStringList{QStringLiteral("0113030502")});
  // A peek stores nothing.
  EXPECT_EQ(peekAdvanceNumber(db(), kDay).number, QStringLiteral("0113030503"));
  EXPECT_EQ(counterRows(), QStringList{QStringLiteral("0113030502")});
  // An empty date becomes today, number and date alike.
  AdvanceRecord undated = receipt("C1", "100");
  // With a null date the save takes the program's date, which SetUp fixed at kDay. The number
  // therefore goes on with that day's serial, at 03.
  undated.datadate = QDate();
  const AdvanceResult u = saved(undated);
  EXPECT_EQ(u.cashino, QStringLiteral("0113030503"));
  EXPECT_EQ(loadAdvanceRecord(db(), u.cashino)->datadate, kDay);
  // Gregorian years under the other date formats.
  st::put(st::datemode, '2');
  // Both the year form and the day differ from the stored 0113030503, so the serial starts again
  // at 01.
  EXPECT_EQ(peekAdvanceNumber(db(), QDate(2024, 3, 6)).number, QStringLiteral("2024030601"));
}

// The next number is one above the counter or the highest stored receipt of the date, whichever is
// further. The counter says 03 and a receipt 07 is on file, so the save gives 08. Going by the
// counter alone would give 04 and run into 07 three saves later.
TEST_P(PreoutTest, NumberMovesPastTheHighestStoredOne) {
  add("preout", {{"cashino", QStringLiteral("0113030507")}, {"datadate", QVariant(kDay)}});
  // This one has the right date and length and, as text, sorts above 07. A plain text maximum
  // would pick it and find no serial to count on from.
  add("preout", {{"cashino", QStringLiteral("01130305XY")}, {"datadate", QVariant(kDay)}});  // not a serial
  add("preoseqno", {{"seqno", QStringLiteral("0113030503")}});
  EXPECT_EQ(saved(receipt("C1", "10")).cashino, QStringLiteral("0113030508"));
  EXPECT_EQ(saved(receipt("C1", "10")).cashino, QStringLiteral("0113030509"));
  // However many counter rows there are, they must all stand at the last number given. A row left
  // at 03 fails here.
  for (const QString& row : counterRows()) EXPECT_EQ(row, QStringLiteral("0113030509"));
}

// The serial has two digits, so 99 is the last of a day. The save must then refuse and neither go
// on to a third digit nor start again at 01. The receipt carries a cheque, so that the register is
// among the tables shown to be untouched.
TEST_P(PreoutTest, FullSerialRefusedAndNothingSaved) {
  add("preoseqno", {{"seqno", QStringLiteral("0113030599")}});
  const AdvanceResult r = save(receipt("C1", "100", "50", "K1"));
  EXPECT_EQ(r.outcome, AdvanceResult::Outcome::Refused);
  EXPECT_EQ(r.message, QString::fromUtf8(frame::kMsgDocumentNumberFull));
  EXPECT_EQ(count("preout"), 0);
  EXPECT_EQ(count("checkin"), 0);
  // No row at all, and not a row with zero: the balance row of a customer and currency comes into
  // being with the first stored receipt.
  EXPECT_EQ(count("cprepay"), 0);
  EXPECT_EQ(ctmPrepay("C1"), Decimal(0));
  EXPECT_EQ(counterRows(), QStringList{QStringLiteral("0113030599")});
  // The next day has room again.
  AdvanceRecord next = receipt("C1", "100");
  next.datadate = kDay.addDays(1);
  EXPECT_EQ(saved(next).cashino, QStringLiteral("0113030601"));
}

// A refused save must not use up a serial. The counter is empty after the first refusal and still
// at 01 after those for the closing date.
TEST_P(PreoutTest, RefusalsBeforeAnythingIsTaken) {
  // Money without a customer has no balance it could be added to, so it is refused. The same
  // receipt over 0 is stored below.
  EXPECT_EQ(save(receipt("", "100")).message, QString::fromUtf8(kMsgAdvanceNoCustomer));
  EXPECT_TRUE(counterRows().isEmpty());
  // No money, no customer: allowed, and no customer row is touched.
  const AdvanceResult empty = saved(receipt("", "0"));
  EXPECT_EQ(count("preout"), 1);

  // The closing date itself counts as closed: kDay is refused and the day after it is open. The
  // rule is the same for saving, editing and deleting, and only the last word of the message
  // changes.
  ASSERT_TRUE(st::put(st::closingdate, kDay));
  EXPECT_EQ(save(receipt("C1", "100")).message, QStringLiteral("S日期小於關帳日(0113.03.05)無法存檔"));
  // remove() is given a number and no date, so the date that counts is the one stored with the
  // receipt.
  EXPECT_EQ(AdvanceReceipts(db(), 0).remove(empty.cashino).message,
            QStringLiteral("S日期小於關帳日(0113.03.05)無法刪除"));
  EXPECT_EQ(closingRefusal(kDay, ClosingAction::Edit), QStringLiteral("S日期小於關帳日(0113.03.05)無法修改"));
  EXPECT_TRUE(closingRefusal(kDay.addDays(1), ClosingAction::Edit).isEmpty());
  EXPECT_EQ(count("preout"), 1);
  EXPECT_EQ(counterRows(), QStringList{QStringLiteral("0113030501")});
}

// One receipt goes through its whole life. An edit has to take the stored amounts away from the
// old customer, currency and order and post the new ones. cprepay is kept in the receipt's own
// currency, while the customer's prepay and the order are kept in home money at the receipt's
// rate.
TEST_P(PreoutTest, SaveEditAndDeleteMoveBalancesAndOrder) {
  AdvanceRecord r = receipt("C1", "600", "400");
  r.salcno = QStringLiteral("S1");
  // The number must be put back into r, because the edits and the delete below find the stored
  // receipt by it.
  r.cashino = saved(r).cashino;
  EXPECT_EQ(prepaid("C1"), D("1000"));
  EXPECT_EQ(ctmPrepay("C1"), D("1000"));
  // Cash and cheque money count alike: 600 + 400 covers the 1000 of S1, so nothing is open and the
  // mark turns to Y.
  EXPECT_EQ(orderState("S1"), QStringLiteral("1000/0/Y"));
  EXPECT_EQ(loadAdvanceRecord(db(), r.cashino)->preamt(), D("1000"));

  // Another customer, currency and order at a rate: everything leaves C1, NTD and S1.
  r.ctmno = QStringLiteral("C2");
  r.curtype = QStringLiteral("USD");
  r.exrate = D("30.5");
  r.cashpay = D("10");
  r.chkpay = D("0");
  r.salcno = QStringLiteral("S2");
  // With adding false the stored receipt is changed and no new number is taken. 10 USD at 30.5 are
  // 305 in home money, which leaves 500 - 305 = 195 open on S2.
  saved(r, false);
  // The NTD row of C1 stays on file with zero. Had it been removed, prepaid() would answer
  // -999999.
  EXPECT_EQ(prepaid("C1"), D("0"));
  EXPECT_EQ(ctmPrepay("C1"), D("0"));
  // The mark goes back from Y to N as soon as the order is open again.
  EXPECT_EQ(orderState("S1"), QStringLiteral("0/1000/N"));
  EXPECT_EQ(prepaid("C2", "USD"), D("10"));
  EXPECT_EQ(ctmPrepay("C2"), D("305"));
  EXPECT_EQ(orderState("S2"), QStringLiteral("305/195/N"));
  EXPECT_EQ(loadAdvanceRecord(db(), r.cashino)->exrate, D("30.5"));  // the rate typed stays

  // Only the rate: cprepay keeps its amount, the home figures move by the difference.
  r.exrate = D("60");
  saved(r, false);
  EXPECT_EQ(prepaid("C2", "USD"), D("10"));
  // 10 at 60 is 600, so the customer's balance moves by 600 - 305 = 295.
  EXPECT_EQ(ctmPrepay("C2"), D("600"));
  // An order may be overpaid: 500 - 600 stays as -100 and is not cut off at zero, and the mark
  // remains N.
  EXPECT_EQ(orderState("S2"), QStringLiteral("600/-100/N"));

  // A rate of 0 converts as 1.
  r.exrate = D("0");
  saved(r, false);
  // The balance falls from 600 to 10. This comes out right only if the old posting is taken back
  // at its stored rate of 60 and not at the new one.
  EXPECT_EQ(ctmPrepay("C2"), D("10"));
  EXPECT_EQ(orderState("S2"), QStringLiteral("10/490/N"));

  // The delete has to read the stored rate of 0 as 1 too, or the 10 posted by the last edit would
  // remain on C2 and S2.
  ASSERT_TRUE(AdvanceReceipts(db(), 0).remove(r.cashino).ok());
  EXPECT_EQ(count("preout"), 0);
  EXPECT_EQ(prepaid("C2", "USD"), D("0"));
  EXPECT_EQ(ctmPrepay("C2"), D("0"));
  EXPECT_EQ(orderState("S2"), QStringLiteral("0/500/N"));
}

// These rules need no database, so they are a plain TEST and do not run once per backend.
TEST(PreoutRules, RateAndChequeQuestions) {
  // The first rate is kept unless it is 0, and then the second one is taken.
  EXPECT_EQ(keptRate(D("30.5"), D("32")), D("30.5"));
  EXPECT_EQ(keptRate(D("0"), D("32")), D("32"));
  ChequeOnFile own;
  own.ctmno = QStringLiteral("C1");
  own.cashino = QString::fromLatin1(kAdvanceCheque);
  // The questions add up. A number not on file raises none, one on file raises the first, and one
  // on file for another customer raises both, in this order.
  EXPECT_TRUE(chequeQuestions(std::nullopt, QStringLiteral("C1")).isEmpty());
  EXPECT_EQ(chequeQuestions(own, QStringLiteral("C1")), QStringList{QString::fromUtf8(kMsgChequeExists)});
  EXPECT_EQ(chequeQuestions(own, QStringLiteral("C2")),
            (QStringList{QString::fromUtf8(kMsgChequeExists), QString::fromUtf8(kMsgChequeOtherCustomer)}));
  EXPECT_FALSE(own.ofCashReceipt());
  // Changing cashino alone from the advance mark to a receipt number makes it a cash receipt's
  // cheque. The customer plays no part in that.
  own.cashino = QStringLiteral("R00001");
  EXPECT_TRUE(own.ofCashReceipt());
}

// An advance may change or remove a register row only if that row is its own. K9 belongs to a cash
// receipt and has to read the same from beginning to end, whether the advance takes its number or
// is deleted.
TEST_P(PreoutTest, ChequeRegister) {
  cashReceiptCheque("K9");
  AdvanceRecord r = receipt("C1", "0", "500", "K1");
  r.cashino = saved(r).cashino;
  // The register row of an advance holds 0000 in cashino and not the receipt's number 0113030501.
  EXPECT_EQ(cheque("K1"), QStringLiteral("0000/C1/500"));
  EXPECT_EQ(num("checkin", "checkno", QStringLiteral("K1"), "outchk"), Decimal(1));
  ASSERT_TRUE(findCheque(db(), QStringLiteral("K1")));

  // The same number edited: its row follows the receipt.
  r.chkpay = r.amount = D("450");
  saved(r, false);
  EXPECT_EQ(cheque("K1"), QStringLiteral("0000/C1/450"));
  // A changed number moves the receipt's own row.
  r.checkno = QStringLiteral("K2");
  saved(r, false);
  // If the old row stayed beside K2, one cheque would stand in the register twice.
  EXPECT_EQ(cheque("K1"), QStringLiteral("-"));
  EXPECT_EQ(cheque("K2"), QStringLiteral("0000/C1/450"));
  // A cash receipt's cheque is never taken over; the receipt's own row goes.
  r.checkno = QStringLiteral("K9");
  // The save still succeeds. A number that belongs to a cash receipt keeps the register row from
  // being written but does not refuse the advance.
  saved(r, false);
  EXPECT_EQ(cheque("K2"), QStringLiteral("-"));
  EXPECT_EQ(cheque("K9"), QStringLiteral("R00001/C2/777"));
  // The one row left is K9, so the advance has no register row any more.
  EXPECT_EQ(count("checkin"), 1);
  // Nor deleted with the receipt.
  ASSERT_TRUE(AdvanceReceipts(db(), 0).remove(r.cashino).ok());
  EXPECT_EQ(cheque("K9"), QStringLiteral("R00001/C2/777"));

  // A delete removes the receipt's own row only.
  AdvanceRecord s = receipt("C2", "0", "300", "K3");
  s.cashino = saved(s).cashino;
  EXPECT_EQ(cheque("K3"), QStringLiteral("0000/C2/300"));
  ASSERT_TRUE(AdvanceReceipts(db(), 0).remove(s.cashino).ok());
  EXPECT_EQ(cheque("K3"), QStringLiteral("-"));
  EXPECT_EQ(count("checkin"), 1);
}

// The failure comes from the database in the midst of the save, when several tables have already
// been written. All of it has to be in one transaction, with the number included, for the tables
// to read as before.
TEST_P(PreoutTest, SaveKilledInTheMiddleLeavesStAndCkAsTheyWere) {
  // The order's posting comes after the receipt row and the cheque: make it fail there.
  const QString salc = db().qualified(QStringLiteral("ST"), QStringLiteral("salc"));
  if (db().isSqlite()) {
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open in
    // SQLite. The receipt and the cheque disappear only because the save itself rolls back.
    ASSERT_TRUE(db().exec(
        QStringLiteral("CREATE TRIGGER main.kill_salc BEFORE UPDATE ON salc BEGIN SELECT RAISE(ABORT, 'killed'); END")))
        << db().lastError().toStdString();
  } else {
    const QString fn = db().schemaOf(QStringLiteral("ST")) + QStringLiteral(".kill_salc");
    // PostgreSQL wants a trigger function first. Its body is a quoted text, so the quotes around
    // the word inside it are doubled.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                         "'BEGIN RAISE EXCEPTION ''killed''; END'")
                              .arg(fn)))
        << db().lastError().toStdString();
    ASSERT_TRUE(
        db().exec(QStringLiteral("CREATE TRIGGER kill_salc BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION %2()")
                      .arg(salc, fn)))
        << db().lastError().toStdString();
  }
  AdvanceRecord r = receipt("C1", "100", "400", "K1");
  r.salcno = QStringLiteral("S1");
  const AdvanceResult res = save(r);
  // Failed, and not Refused as for a full serial: no rule spoke against the receipt, the database
  // stopped it.
  EXPECT_EQ(res.outcome, AdvanceResult::Outcome::Failed);
  EXPECT_EQ(res.message, QString::fromUtf8(kMsgAdvanceSaveFailed));
  EXPECT_EQ(count("preout"), 0);
  EXPECT_EQ(count("checkin"), 0);
  EXPECT_EQ(count("cprepay"), 0);
  EXPECT_EQ(ctmPrepay("C1"), Decimal(0));
  // The mark is still empty and not N, so no posting has left a trace on the order.
  EXPECT_EQ(orderState("S1"), QStringLiteral("0/1000/"));
  EXPECT_TRUE(counterRows().isEmpty());  // the number went back
  // Without an order the same receipt stores, with the first number.
  r.salcno.clear();
  EXPECT_EQ(saved(r).cashino, QStringLiteral("0113030501"));
}

// Two connections save eight receipts each over the same day, customer and order. Number and
// balances have to be read and written under the same lock, or both stations could start from the
// same figure.
TEST_P(PreoutTest, TwoWorkstationsNeverShareANumber) {
  constexpr int kEach = 8;
  // Failures are gathered as text and judged after both stations are done. Each thread writes to
  // lists of its own, so the lists need no lock.
  auto station = [](db::Database& on, QStringList* numbers, QStringList* failures) {
    // Each cashier answers 是 when the other one holds the tables longer than the wait.
    on.setLockWaitHandler([](db::LockKind) { return true; });
    for (int i = 0; i < kEach; ++i) {
      AdvanceRecord r = receipt("C1", "10");
      r.salcno = QStringLiteral("S1");
      const AdvanceResult res = AdvanceReceipts(on, 0).save(r, true);
      if (res.ok()) *numbers << res.cashino;
      else *failures << res.message + QLatin1Char(' ') + res.error;
    }
  };
  QStringList mine, theirs, failures, theirFailures;
  QString err;
  // The second connection is opened, used and closed within its own thread. The main thread looks
  // at err and the other lists only after the join.
  std::thread second([&] {
    std::unique_ptr<db::Database> conn = testDatabase().connect(&err);
    if (conn) station(*conn, &theirs, &theirFailures);
  });
  station(db(), &mine, &failures);
  // The join has to come before any ASSERT. A fatal failure leaves the test at once, and
  // destroying a thread that was not joined ends the whole program.
  second.join();
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  EXPECT_TRUE((failures + theirFailures).isEmpty()) << (failures + theirFailures).join(QLatin1Char('\n')).toStdString();
  // Which station gets which number depends on timing, so both lists are put together and sorted.
  // 01 to 16 must then be there once each, with no gap.
  QStringList all = mine + theirs;
  all.sort();
  QStringList expected;
  for (int i = 1; i <= 2 * kEach; ++i) expected << QStringLiteral("01130305%1").arg(i, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(all, expected);
  // Sixteen receipts of 10 make 160, and 1000 - 160 leaves 840 open on S1. If one save overwrote
  // the balance of another, these figures would be too small even with all numbers distinct.
  EXPECT_EQ(prepaid("C1"), Decimal(10 * 2 * kEach));
  EXPECT_EQ(ctmPrepay("C1"), Decimal(10 * 2 * kEach));
  EXPECT_EQ(orderState("S1"), QStringLiteral("160/840/N"));
}

// The receipts are added out of number order, A3 first, so the sorted answers below cannot come
// from the order of storing.
TEST_P(PreoutTest, SearchesByDateOrderAndCustomer) {
  add("ctm", {{"ctmno", QStringLiteral("C3")}, {"ctmname", QStringLiteral("三號客戶")}});
  add("preout", {{"cashino", QStringLiteral("A3")},
                 {"datadate", QVariant(kDay)},
                 {"ctmno", QStringLiteral("C3")},
                 {"salcno", QStringLiteral("S2")}});
  add("preout", {{"cashino", QStringLiteral("A1")},
                 {"datadate", QVariant(kDay)},
                 {"ctmno", QStringLiteral("C1")},
                 {"salcno", QStringLiteral("S1")}});
  add("preout",
      {{"cashino", QStringLiteral("A2")}, {"datadate", QVariant(kDay.addDays(1))}, {"ctmno", QStringLiteral("C1")}});
  add("preout", {{"cashino", QStringLiteral("A4")}, {"datadate", QVariant(kDay)}, {"ctmno", QStringLiteral("GONE")}});
  // A null cursor gives an empty text, so a search that fails shows up as a wrong list and does
  // not crash the test.
  auto numbers = [](db::Cursor* c) {
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next()) out << c->text(QStringLiteral("cashino"));
    return out.join(QLatin1Char(','));
  };
  struct Case {
    const char* what;
    ReceiptCriteria c;
    const char* expected;
  };
  // The criteria are first day, last day, order and customer. Both days are included, and an empty
  // text sets no limit. In the last case A3 belongs to C3 and not to C1, so finding it shows that
  // the customer is ignored once an order is given.
  const Case cases[] = {
      {"the day only, in number order", {kDay, kDay, {}, {}}, "A1,A3,A4"},
      {"both days", {kDay, kDay.addDays(1), {}, {}}, "A1,A2,A3,A4"},
      {"a customer", {kDay, kDay.addDays(1), {}, QStringLiteral("C1")}, "A1,A2"},
      {"an order wins over the customer", {kDay, kDay, QStringLiteral("S2"), QStringLiteral("C1")}, "A3"},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers(findReceipts(db(), c.c).get()), QLatin1String(c.expected)) << c.what;
  // A customer not on file lists with an empty name.
  auto all = allReceipts(db());
  ASSERT_TRUE(
      all->locate([](const db::Cursor& r) { return r.text(QStringLiteral("cashino")) == QLatin1String("A3"); }));
  EXPECT_EQ(all->text(QStringLiteral("ctmname")), QStringLiteral("三號客戶"));
  ASSERT_TRUE(
      all->locate([](const db::Cursor& r) { return r.text(QStringLiteral("cashino")) == QLatin1String("A4"); }));
  // QString() equals an empty text as well as a null one, so the check holds whichever of the two
  // comes back.
  EXPECT_EQ(all->text(QStringLiteral("ctmname")), QString());

  // Orders: only of customers on file; the customer's order number by its first ten characters.
  add("salc", {{"salcno", QStringLiteral("S3")},
               {"datadate", QVariant(kDay)},
               {"ctmno", QStringLiteral("C3")},
               {"ctmpo", QStringLiteral("PO-1234567-X")}});
  add("salc", {{"salcno", QStringLiteral("S4")}, {"datadate", QVariant(kDay)}, {"ctmno", QStringLiteral("GONE")}});
  add("salc", {{"salcno", QStringLiteral("S5")},
               {"datadate", QVariant(kDay)},
               {"ctmno", QStringLiteral("C3")},
               {"ctmpo", QStringLiteral("PO-9")}});
  auto orders = [](db::Cursor* c) {
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next()) out << c->text(QStringLiteral("salcno"));
    return out.join(QLatin1Char(','));
  };
  // S4 drops out because its customer is not on file. S1 and S2 from SetUp have neither date nor
  // customer and stay out too.
  EXPECT_EQ(orders(findOrders(db(), {kDay, kDay, {}, {}}).get()), QStringLiteral("S3,S5"));
  // Here the third value is the customer and the fourth the customer's order number. PO-1234567-Y
  // and the stored PO-1234567-X agree in their first ten characters, PO-1234567, so S3 is found.
  // PO-9 of S5 does not match.
  EXPECT_EQ(orders(findOrders(db(), {kDay, kDay, QStringLiteral("C3"), QStringLiteral("PO-1234567-Y")}).get()),
            QStringLiteral("S3"));
}

// Both hit lists over more hits than one page: they open with the first page, show the rest as
// they scroll, in their order and through the criteria, and a pick beyond the first page answers
// its own number.
TEST_P(PreoutTest, HitListsReadOnAsTheyScroll) {
  // Of these 1250 rows 714 receipts and 643 orders meet the criteria, enough for several pages in
  // both lists.
  const int n = 6 * 200 + 50;
  ASSERT_TRUE(db().begin());
  // A QMap is sorted by key, so values() gives the expected list in its final order: receipts by
  // number, orders by date and then by number.
  QMap<QString, QString> receipts;              // cashino -> cashino, the receipts of C1 in range
  QMap<QPair<QDate, QString>, QString> orders;  // (date, salcno) -> salcno, the orders that fit
  for (int i = 0; i < n; ++i) {
    // 137 and 1250 have no common factor, so the numbers 0 to 1249 come up once each but
    // scattered: 0, 137, 274 and so on, with i = 10 giving 1370 % 1250 = 120. The order of storing
    // is thus not the order of the list.
    const int number = (i * 137) % n;
    // Every seventh row lies two days on, outside the days searched. The others fall on one of the
    // two days searched.
    const QDate day = kDay.addDays(i % 7 == 0 ? 2 : i % 2);
    const QString ctm = i % 3 == 0 ? QStringLiteral("C2") : QStringLiteral("C1");
    const QString cashino = QStringLiteral("R%1").arg(number, 4, 10, QLatin1Char('0'));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (\"cashino\", \"datadate\", \"ctmno\") VALUES (?, ?, ?)")
                              .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("preout"))),
                          {cashino, day.toString(Qt::ISODate), ctm}))
        << db().lastError().toStdString();
    if (ctm == QLatin1String("C1") && day <= kDay.addDays(1)) receipts.insert(cashino, cashino);
    // Orders: a customer not on file is left out; the customer's order number by its first ten.
    const QString salcno = QStringLiteral("O%1").arg(number, 4, 10, QLatin1Char('0'));
    const QString orderCtm = i % 5 == 0 ? QStringLiteral("GONE") : ctm;
    // PO-123456 has nine characters and does not match the ten typed. The other rows add a digit
    // after the tenth character, which the search has to leave out of account.
    const QString po = i % 4 == 0 ? QStringLiteral("PO-123456") : QStringLiteral("PO-1234567%1").arg(i % 10);
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO %1 (\"salcno\", \"datadate\", \"ctmno\", \"ctmpo\") VALUES (?, ?, ?, ?)")
                      .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("salc"))),
                  {salcno, day.toString(Qt::ISODate), orderCtm, po}))
        << db().lastError().toStdString();
    if (orderCtm != QLatin1String("GONE") && i % 4 != 0 && day <= kDay.addDays(1)) orders.insert({day, salcno}, salcno);
  }
  ASSERT_TRUE(db().commit());
  struct Case {
    const char* what;
    const char* dialog;
    const char* list;
    const char* boxName;  // the criterion typed
    const char* typed;
    QStringList expected;
    std::function<QString(forms::FormSet*)> run;
  };
  const Case cases[] = {
      {"receipts of a customer", "preoutsfmt", "lookpreout", "getkey2", "C1", receipts.values(), searchReceipt},
      {"orders by the customer's number", "salcsfmt", "looksalc", "getkey3", "PO-1234567", orders.values(),
       searchOrder},
  };
  forms::FormSet caller(QStringLiteral("preout"), QStringLiteral("預收款資料管理系統"));
  ASSERT_TRUE(caller.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 230 is picked below, so the list must be longer than that.
    ASSERT_GT(c.expected.size(), 2 * 200);
    QStringList listed;
    int firstRows = 0;
    // The steps are set up before the search starts, because c.run() returns only when its windows
    // are closed. The first step fills in the criteria and the second reads the list and picks.
    driveModals({on(c.dialog,
                    [&](QWidget* m) {
                      sp::test::expectFitsSmallScreen(m, QLatin1String(c.dialog));
                      m->findChild<QLineEdit*>(QStringLiteral("getdate1"))->setText(frame::dateText(kDay));
                      m->findChild<QLineEdit*>(QStringLiteral("getdate2"))->setText(frame::dateText(kDay.addDays(1)));
                      m->findChild<QLineEdit*>(QLatin1String(c.boxName))->setText(QLatin1String(c.typed));
                      later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
                    }),
                 on(c.list, [&](QWidget* m) {
                   auto* list = qobject_cast<forms::HitList*>(m);
                   ASSERT_TRUE(list);
                   forms::CursorModel* model = list->showGrid()->model();
                   QTableView* g = list->showGrid()->grid();
                   // Taken before any scrolling, when the model holds just the rows read so far.
                   firstRows = model->rowCount();
                   // Scrolls down until a round brings no more rows. last starts at -1 so that the
                   // first round runs, and processEvents() lets the grid handle the scrolling
                   // before the rows are counted again.
                   for (int last = -1; model->rowCount() != last;) {
                     last = model->rowCount();
                     g->scrollToBottom();
                     QCoreApplication::processEvents();
                   }
                   for (int r = 0; r < model->rowCount(); ++r) listed << model->value(r, 0).toString().trimmed();
                   // Row 230 came in with a later page. The answer is right only if rows added
                   // while scrolling keep their place in the cursor.
                   g->setCurrentIndex(model->index(200 + 30, 0));
                   later(list->showGrid()->okButton());
                 })});
    const QString answer = c.run(&caller);
    EXPECT_EQ(stepsLeft(), 0u);
    EXPECT_LT(firstRows, c.expected.size()) << "the list opens with its first page";
    EXPECT_EQ(listed, c.expected);
    EXPECT_EQ(answer.trimmed(), c.expected.value(200 + 30));
    EXPECT_FALSE(caller.cursor(QStringLiteral("_preouthits"))) << "the list's rows are gone";
  }
}

TEST_P(PreoutTest, PrintsTheReceiptWithItsNames) {
  // QFile::copy() does not create folders, so rpt has to exist in the program's folder before the
  // layout is copied there.
  QDir(folder()).mkpath(QStringLiteral("rpt"));
  ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(STOREPOS_SOURCE_DIR)).filePath(QStringLiteral("rpt/rppreout.layout")),
                          file(QStringLiteral("rpt/rppreout.layout"))));
  add("ctm", {{"ctmno", QStringLiteral("C7")},
              {"ctmname", QStringLiteral("七號商行")},
              {"attention", QStringLiteral("林先生")}});
  add("account", {{"accno", QStringLiteral("A1")}, {"accname", QStringLiteral("第一銀行")}});
  AdvanceRecord r = receipt("C7", "100", "250", "K7");
  r.rem = QStringLiteral("訂金");
  const QString no = saved(r).cashino;
  AdvancePrintout p = AdvancePrintout::prepare(db(), no);
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  EXPECT_EQ(p.rows->count(), 1);
  EXPECT_EQ(p.variables.get(QStringLiteral("lcAccname")).toString(), QStringLiteral("第一銀行"));
  const auto printed = p.renderTo(file(QStringLiteral("tmp/p.txt")), report::OutputMode::TextFile);
  ASSERT_TRUE(printed.ok) << printed.message.toStdString();
  QFile f(file(QStringLiteral("tmp/p.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QString t = QString::fromUtf8(f.readAll());
  // How far a field is padded depends on the layout, so blanks are dropped and the parts are
  // compared without them.
  t.remove(QLatin1Char(' '));
  // The total of 350 is the 100 in cash and the 250 of the cheque. A1 comes from the receipt, and
  // the name after it from the account table.
  for (const char* part : {"收款單號:0113030501", "七號商行", "林先生", "合計預收:350", "支票號碼:K7", "票面金額:250",
                           "A1/第一銀行", "訂金"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(part))) << part << "\n" << t.toStdString();
  // Once the customer and the account are gone their names print empty.
  ASSERT_TRUE(
      db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified(QStringLiteral("CK"), QStringLiteral("account")))));
  // The printout is prepared anew, since the first one holds the name it read before the delete. A
  // receipt whose account is gone must still give an empty name.
  AdvancePrintout gone = AdvancePrintout::prepare(db(), no);
  EXPECT_EQ(gone.variables.get(QStringLiteral("lcAccname")).toString(), QString());
}

// Runs the TEST_P cases once for each backend. PreoutRules is not part of it.
INSTANTIATE_TEST_SUITE_P(Backends, PreoutTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace sp::receivables::test
