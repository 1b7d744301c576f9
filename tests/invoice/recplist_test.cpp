// The invoice status list and the duplicate-invoice tax-free list over one fixture month.
#include <gtest/gtest.h>

#include "invoice/p2recplist.h"
#include "invoice/precplist.h"
#include "recplist_fixture.h"

using namespace sp;
using namespace sp::invoice;
using sp::invoice::test::RecpData;

namespace {

// Each bill stands for one case of the list, and the expected tables below depend on all of them
// together. A bill added here changes row counts, sums and number runs in several tests.
class StatusList : public RecpData {
 protected:
  void SetUp() override {
    RecpData::SetUp();
    if (HasFatalFailure()) return;
    range("R0001", "C1", "11305", "11306", "KM", "00000001", "00000100", "AB", "00000001", "00000100");
    range("R0002", "C2", "11305", "11306", "KM", "00000101", "00000200");
    range("R0003", "C1", "11303", "11304", "KM", "00000001", "00000900");  // another month
    bill("B01", QDate(2024, 5, 3), 1, "KM00000002", "100");
    // Shares day and serial with B01, so the two become one line from 00000001 to 00000002: cash
    // 100 + (200 - 50) = 250, card 50.
    bill("B02", QDate(2024, 5, 3), 1, "KM00000001", "200", "50");  // card-split
    bill("B03", QDate(2024, 5, 3), 1, "KM00000101", "300");        // second serial, same day
    // A voided number still opens the run of its day and is named in the line, but its 80 is left
    // out of the cash, which stays at the 20 of B05.
    bill("B04", QDate(2024, 5, 4), 2, "AB00000005", "80");         // voided
    bill("B05", QDate(2024, 5, 4), 2, "AB00000006", "20");
    // R0003 does span number 500, but for March and April. The bill is therefore listed with an
    // empty serial instead of R0003.
    bill("B06", QDate(2024, 5, 10), 1, "KM00000500", "40");  // in no range of the month
    bill("B07", QDate(2024, 5, 11), 1, "KM0000001", "7");    // nine characters
    bill("B08", QDate(2024, 5, 12), 3, "KM00000003", "9");   // zero-rated
    // The number fits R0001, which also covers June; the date alone keeps this bill out of the May
    // list.
    bill("B09", QDate(2024, 6, 1), 1, "KM00000004", "11");   // next month
    voidNumber("AB00000005");
  }
  // The lines that are not empty days: day|first|last|cash|card|voids|track|serial; and the
  // remark of each track.
  struct Out {
    int rows = 0;
    QStringList lines;
    QMap<QString, QString> remark;
    QMap<QString, int> perTrack;
  };
  Out run(const QString& issuer = {}, QDate from = QDate(2024, 5, 1), QDate to = QDate(2024, 5, 31)) {
    // The year is fixed at 113 and the month is taken from the start date, so both dates must lie
    // in one month of 2024 for the list to be built.
    StatusListCriteria c{113, from.month(), issuer, from, to};
    auto r = buildStatusList(*db_, c);
    EXPECT_TRUE(r.ok()) << r.message.toStdString() << r.error.toStdString();
    Out o;
    if (!r.ok()) return o;
    o.rows = r.rows->count();
    for (bool more = r.rows->first(); more; more = r.rows->next()) {
      const QString track = r.rows->text("taxtype");
      o.perTrack[track]++;
      // Overwritten by each row of the track, so what remains is the remark of its last row.
      o.remark[track] = r.rows->text("remark");
      EXPECT_TRUE(r.rows->num("moneypay").isZero());
      EXPECT_TRUE(r.rows->text("crdno").isEmpty());
      // A day without bills has a row but no first number. It must not carry a serial either, and
      // it counts in rows and perTrack without entering lines.
      if (r.rows->text("brecpno").isEmpty()) {
        EXPECT_TRUE(r.rows->text("rtradeno").isEmpty());
        continue;
      }
      o.lines << QStringList{r.rows->text("dayno"),
                             r.rows->text("brecpno"),
                             r.rows->text("erecpno"),
                             r.rows->num("cashpay").toString(),
                             r.rows->num("cpay").toString(),
                             r.rows->text("badrem"),
                             track,
                             r.rows->text("rtradeno")}
                     .join('|');
    }
    return o;
  }
};

TEST_P(StatusList, GoldenTableOfTheMonth) {
  const Out all = run();
  // AB has 31 days with one row each. KM has 30 such days plus two rows for day 03, one for R0001
  // and one for R0002.
  EXPECT_EQ(all.rows, 31 + 32);
  EXPECT_EQ(all.perTrack.value("AB"), 31);
  EXPECT_EQ(all.perTrack.value("KM"), 32);  // day 03 has two serials and no empty row
  // Lines come by track, then day, then serial.
  EXPECT_EQ(all.lines,
            (QStringList{"04|00000005|00000006|20|0|AB00000005|AB|R0001", "03|00000001|00000002|250|50||KM|R0001",
                         "03|00000101|00000101|300|0||KM|R0002", "10|00000500|00000500|40|0||KM|"}));
  EXPECT_EQ(all.remark.value("AB"), "00000005~00000006");
  // The remark grows from track to track: KM begins with the run of AB and then adds its own. Its
  // own runs follow the serial, not the number, so 500 with no serial comes before 1 to 2 of R0001
  // and 101 of R0002.
  EXPECT_EQ(all.remark.value("KM"), "00000005~00000006,00000500~00000500,00000001~00000002,00000101~00000101");

  const Out c1 = run("C1");
  // With the issuer C1 both the range of C2 and the bill without a serial drop out. Day 03 of KM
  // is back to one row, which gives 2 x 31.
  EXPECT_EQ(c1.rows, 62);
  EXPECT_EQ(c1.lines,
            (QStringList{"04|00000005|00000006|20|0|AB00000005|AB|R0001", "03|00000001|00000002|250|50||KM|R0001"}));
  EXPECT_EQ(c1.remark.value("KM"), "00000005~00000006,00000001~00000002");

  // The period narrows the bills.
  const Out late = run({}, QDate(2024, 5, 4), QDate(2024, 5, 31));
  // Day 03 is cut off, leaving the AB line of day 04 and the KM line of day 10.
  EXPECT_EQ(late.lines.size(), 2);
}

TEST_P(StatusList, FebruaryHasThirtyOneDayRows) {
  range("R0010", "C1", "11301", "11302", "KM", "00000001", "00000100");
  bill("F01", QDate(2024, 2, 28), 1, "KM00000050", "10");
  const Out feb = run({}, QDate(2024, 2, 1), QDate(2024, 2, 29));
  // The rows do not follow the length of the month. There is one set of 31 and not two, because
  // R0010 has no two-part numbers and February has no AB bill.
  EXPECT_EQ(feb.rows, 31);
  EXPECT_EQ(feb.lines, QStringList{"28|00000050|00000050|10|0||KM|R0010"});
}

TEST_P(StatusList, RefusalsAndNothingToList) {
  StatusListCriteria c{113, 0, {}, QDate(2024, 5, 1), QDate(2024, 5, 31)};
  EXPECT_EQ(buildStatusList(*db_, c).message, QString::fromUtf8(kMsgStatusMonthWrong));
  // The month is valid, but the end date is one day past it.
  c = {113, 5, {}, QDate(2024, 5, 1), QDate(2024, 6, 1)};
  EXPECT_EQ(buildStatusList(*db_, c).message, QString::fromUtf8(kMsgStatusPeriodWrong));
  // The input passes the checks here, but May 2023 has neither ranges nor bills. The result is
  // then not ok and carries the message for an empty list.
  c = {112, 5, {}, QDate(2023, 5, 1), QDate(2023, 5, 31)};
  const auto none = buildStatusList(*db_, c);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.message, QString::fromUtf8(kMsgStatusNone));
  c = {113, 5, "C9", QDate(2024, 5, 1), QDate(2024, 5, 31)};
  EXPECT_EQ(buildStatusList(*db_, c).message, QString::fromUtf8(kMsgStatusNone));
}

TEST(StatusListKeys, MonthKeyHasNoLeadingZeros) {
  // The key is the year less 1911 followed by a two-digit month. 2006 gives 95 and so a key of
  // four characters, while 2011 gives 100 and a key of five.
  EXPECT_EQ(invoiceMonthKey(QDate(2006, 2, 10)), "9502");
  EXPECT_EQ(invoiceMonthKey(QDate(2024, 5, 1)), "11305");
  EXPECT_EQ(invoiceMonthKey(QDate(2011, 12, 1)), "10012");
}

class DuplicateList : public RecpData {
 protected:
  void SetUp() override {
    RecpData::SetUp();
    if (HasFatalFailure()) return;
    add("goods", {{"goodno", "G1"}, {"gtaxmark", 1}});
    add("goods", {{"goodno", "G2"}, {"gtaxmark", 2}});
    add("goods", {{"goodno", "G3"}, {"gtaxmark", 3}});
    add("goods", {{"goodno", "G0"}, {"gtaxmark", 0}});
    bill("D01", QDate(2024, 5, 1), 2, "AB00000010", "0");
    // The stored amount of 99 is a decoy: the sum must come from 10.333 x 2 = 20.666, and the
    // expected lines show 0 for gamount.
    line("D01", 1, "G1", "10.333", "2", "99");
    line("D01", 2, "G2", "5", "1");
    line("D01", 3, "G3", "7", "1");
    bill("D02", QDate(2024, 5, 2), 2, "AB00000011", "0");
    // Goods with tax flag 0 are summed in the first column together with flag 1, so 3 x 3 appears
    // there as 9.
    line("D02", 1, "G0", "3", "3");
    voidNumber("AB00000011");
    bill("D03", QDate(2024, 5, 2), 1, "KM00000001", "0");  // triplicate
    line("D03", 1, "G1", "1", "1");
    bill("D04", QDate(2024, 5, 3), 2, "", "0");  // no number
    line("D04", 1, "G1", "1", "1");
    bill("D05", QDate(2024, 5, 4), 2, "AB00000012", "0");
    // The 4 of this line is in no sum, yet the bill stays listed with the 1 of its second line.
    line("D05", 1, "GX", "4", "1");  // goods missing: no column
    line("D05", 2, "G1", "1", "1");
    bill("D06", QDate(2024, 5, 4), 3, "AB00000013", "0");  // zero-rated bill
    line("D06", 1, "G1", "1", "1");
  }
  void line(const char* tradeno, int n, const char* goodno, const char* price, const char* qty,
            const char* amount = "0") {
    add("opitem", {{"tradeno", tradeno},
                   {"pkno", n},
                   {"line_no", n},
                   {"goodno", goodno},
                   {"saleprice", dec(price)},
                   {"tradeqty", dec(qty)},
                   {"gamount", dec(amount)}});
  }
  QStringList run(DuplicateListCriteria c, QString* message = nullptr) {
    auto r = buildDuplicateList(*db_, c);
    // A database error fails the test at once, while an empty result is a normal outcome that the
    // caller can read through message.
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    if (message) *message = r.message;
    QStringList out;
    // ok() is asked first, as a result that is not ok may hold no rows to step through.
    for (bool more = r.ok() && r.rows->first(); more; more = r.rows->next())
      out << QStringList{r.rows->text("tradeno"),
                         r.rows->num("tamount1").toString(),
                         r.rows->num("tamount2").toString(),
                         r.rows->num("tamount3").toString(),
                         r.rows->text("trecpno"),
                         r.rows->num("gamount").toString()}
                 .join('|');
    return out;
  }
};

TEST_P(DuplicateList, SumsByTaxFlagFromPriceTimesQuantity) {
  const auto stored = storedRecpnoRange(*db_);
  // The empty number of D04 sorts first. Used as the start of the range it would admit D04, but a
  // bill without a number is not listed even then.
  EXPECT_EQ(stored.first, "");  // a bill carries no number
  EXPECT_EQ(stored.second, "KM00000001");
  DuplicateListCriteria c{{}, QDate(2024, 5, 31), stored.first, stored.second, 2};
  EXPECT_EQ(run(c), (QStringList{"D01|20.67|5|7||0", "D02|9|0|0|*|0", "D05|1|0|0||0"}));
  // The number range narrows, both ends included; the dates too.
  c.fromRecpno = "AB00000011";
  c.toRecpno = "AB00000012";
  EXPECT_EQ(run(c), (QStringList{"D02|9|0|0|*|0", "D05|1|0|0||0"}));
  // Three bills fall on these two days. D03 is of the other invoice kind and D04 has no number, so
  // only D02 is left.
  c = {QDate(2024, 5, 2), QDate(2024, 5, 3), "", "ZZ", 2};
  EXPECT_EQ(run(c), QStringList{"D02|9|0|0|*|0"});
  // No decimals: 20.666 rounds to 21.
  c = {{}, QDate(2024, 5, 31), "AB00000010", "AB00000010", 0};
  EXPECT_EQ(run(c), QStringList{"D01|21|5|7||0"});
}

TEST_P(DuplicateList, ReversedRangeSelectsNothing) {
  QString message;
  // The ends are compared as given and not swapped, so no number can satisfy both.
  EXPECT_TRUE(run({{}, QDate(2024, 5, 31), "AB00000012", "AB00000010", 2}, &message).isEmpty());
  EXPECT_EQ(message, QString::fromUtf8(kMsgDuplicateNone));
}

}  // namespace

// StatusListKeys is a plain TEST that needs no database, so only the two fixtures are instantiated
// per backend.
INSTANTIATE_TEST_SUITE_P(Backends, StatusList, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, DuplicateList, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
