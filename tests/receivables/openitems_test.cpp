// Open items of a cash receipt: billing months by full year, 代入未沖 with its currency, month,
// kind and group rules, the load on entering a grid, and 自動沖帳.
#include <gtest/gtest.h>

#include "receivables/cashreceipts/openitems.h"
#include "support/programfixture.h"

namespace sp::receivables::test {
namespace {

using db::Decimal;

// With today in 2026, both year counts must resolve into the span 1946 to 2045. Under the Taiwan
// calendar 34 + 1911 = 1945 lies just before it and moves a century up to 2045, while 35 + 1911 =
// 1946 stays. With western years the same edge falls between 45 and 46.
TEST(BillingMonths, TwoDigitYearsReadWithinTheCentury) {
  const QDate today(2026, 12, 28);
  struct Case {
    const char* month;
    bool republicYears;  // datemode "0"
    // Year times 100 plus month, so keys compare as numbers across a change of century. There is
    // no key for a blank month, one that is too short, or month 13.
    std::optional<int> key;
  };
  const Case cases[] = {
      {"9912", true, 201012},  {"1401", true, 202501},       {"1512", true, 202612},     {"3412", true, 204512},
      {"3501", true, 194601},  {"9912", false, 199912},      {"2601", false, 202601},    {"4501", false, 204501},
      {"4601", false, 194601}, {"    ", true, std::nullopt}, {"13", true, std::nullopt}, {"2613", false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(billingMonthKey(QLatin1String(c.month), c.republicYears, today), c.key)
        << c.month << " " << c.republicYears;
  // Under the Taiwan calendar 9912 comes before 1401, as text it would not.
  EXPECT_LT(*billingMonthKey(QStringLiteral("9912"), true, today),
            *billingMonthKey(QStringLiteral("1401"), true, today));
}

// tpay includes tdis, and each line draws on two pools. With total 1000 and allowance 100, A (open
// 600) takes 100 and 600, which leaves 0 and 400, so B gets 0 and 400. Both pools are then empty
// and C is not touched. A negative open amount is taken whole and enlarges both pools: N at -50
// turns 0 and 550 into 50 and 600.
TEST(AutoWriteOff, SpreadsAllowanceAndTotalInListOrder) {
  const QHash<QString, Decimal> open{{QStringLiteral("A"), 600},
                                     {QStringLiteral("B"), 600},
                                     {QStringLiteral("C"), 300},
                                     {QStringLiteral("N"), -50},
                                     {QStringLiteral("Z"), 0}};
  // A number not in the table gives a default Decimal, which is how X comes to count 0.
  auto openOf = [&](const QString& no) { return open.value(no.trimmed()); };
  struct Case {
    const char* what;
    QStringList docs;
    int allowance, total;
    // Its length is also the number of lines that must be left once those without a number are
    // gone.
    QList<std::pair<int, int>> expected;  // tdis, tpay per remaining line
  };
  const Case cases[] = {
      {"total 1000, allowance 100", {"A", "B", "C"}, 100, 1000, {{100, 600}, {0, 400}, {7, 7}}},
      {"total 1000, allowance 700", {"A", "B", "C"}, 700, 1000, {{600, 600}, {100, 400}, {7, 7}}},
      {"an overpaid document adds to both pools", {"N", "A", "C"}, 0, 550, {{-50, -50}, {50, 600}, {7, 7}}},
      {"nothing to spread: the first line gets 0 and the walk stops", {"A", "B"}, 0, 0, {{0, 0}, {7, 7}}},
      {"a document open for 0 first", {"Z", "A"}, 0, 0, {{0, 0}, {7, 7}}},
      {"lines without a number are dropped; a missing document counts 0", {"", "X", "C"}, 0, 200, {{0, 0}, {0, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<WriteOffLine> lines;
    for (const QString& d : c.docs) lines.append({d, Decimal(7), Decimal(7)});  // 7: what the line held before
    autoWriteOff(lines, c.allowance, c.total, openOf);
    // This has to be fatal, because the loop below indexes expected by the position in lines.
    ASSERT_EQ(lines.size(), c.expected.size());
    for (int i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].tdis, Decimal(c.expected[i].first)) << i;
      EXPECT_EQ(lines[i].tpay, Decimal(c.expected[i].second)) << i;
    }
  }
}

class OpenItemsTest : public sp::test::ProgramFixture {
 protected:
  // The date is fixed because two-digit months are read relative to it. The rows vary in paid
  // amount, currency, month, kind and customer, so a wrong list in a case points to the rule that
  // let a row in or kept it out.
  void SetUp() override {
    startProgram(QDate(2026, 12, 28));
    createTables({"outp", "outback", "ctm"});
    // Customer C1 heads group G; C2 belongs to it; C3 is outside.
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"ctmno2", QStringLiteral("C1")}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}, {"ctmno2", QStringLiteral("C1")}});
    add("ctm", {{"ctmno", QStringLiteral("C3")}});
    // Added ahead of S01 on purpose: the expected lists are in number order, not in order of
    // insertion.
    doc("S05", "C1", 100, 0, "", "1505", "K1");
    doc("S01", "C1", 200, 50, "", "1412", "K1");
    doc("S02", "C1", 300, 300, "", "1412", "K1");  // paid in full
    doc("S03", "C1", 400, 0, "USD", "1412", "K1");
    doc("S04", "C1", 500, 0, "", "1412", "K2");
    doc("S06", "C1", 100, 150, "", "9912", "K1");  // overpaid, 2010 under the Taiwan calendar
    doc("S07", "C2", 70, 0, "", "1412", "K1");
    doc("S08", "C3", 80, 0, "", "1412", "K1");
    doc("S09", "", 90, 0, "", "1412", "K1");
    ret("R01", "C1", 30, 1, "", "1412");
    ret("R02", "C1", 40, 2, "", "1412");  // set off
    ret("R03", "C1", 50, 1, "", "1505");
    ret("R04", "C2", 60, 1, "", "1412");
  }
  void TearDown() override { stopProgram(); }

  // clsmark is derived from the amounts: S01 with 50 of 200 paid stays blank, while S02 at 300 of
  // 300 and the overpaid S06 get Y. The mark matters to loadDocumentsUpToMonth, which leaves S06
  // out, whereas loadOpenItems still lists it for its open -50.
  void doc(const char* no, const char* ctm, int tamount, int paid, const char* cur, const char* month,
           const char* kind) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"ctmno", QLatin1String(ctm)},
                 {"tamount", tamount},
                 {"moneypay", paid},
                 {"curtype", QLatin1String(cur)},
                 {"monthsec", QLatin1String(month)},
                 {"tkindno", QLatin1String(kind)},
                 {"clsmark", paid >= tamount ? QStringLiteral("Y") : QString()}});
  }
  // A paymark of 1 leaves the return open and 2 means it is already set off. Returns are stored
  // without a kind, so a request that names a kind finds none of them.
  void ret(const char* no, const char* ctm, int tamount, int paymark, const char* cur, const char* month) {
    add("outback", {{"tradeno", QLatin1String(no)},
                    {"ctmno", QLatin1String(ctm)},
                    {"tamount", tamount},
                    {"paymark", paymark},
                    {"curtype", QLatin1String(cur)},
                    {"monthsec", QLatin1String(month)}});
  }
  // The check is not fatal because a fatal one cannot be used in a function that returns a value.
  // After a failed load the caller goes on with whatever items holds.
  OpenItems load(OpenItemsRequest r) {
    OpenItems items;
    QString err;
    EXPECT_TRUE(loadOpenItems(db(), r, true, QDate(2026, 12, 28), &items, &err)) << err.toStdString();
    return items;
  }
  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // selection.
  static QStringList numbers(const QList<OpenDocument>& l) {
    QStringList out;
    for (const OpenDocument& d : l) out << d.tradeno;
    return out;
  }
};

TEST_P(OpenItemsTest, LoadsWhatFitsTheReceipt) {
  struct Case {
    const char* what;
    // In order: customer, month, currency of the receipt, home currency, kind, and whether to take
    // in the group.
    OpenItemsRequest request;
    QStringList documents, returns;
    // What the load reports back, which can differ from the request: asking for the group of C3,
    // which heads none, must come back false.
    bool group;
  };
  // Documents with a blank currency belong to the home currency. They match NTD when homecur is
  // NTD, are left out for USD, and come in beside USD once homecur itself is blank. A month is an
  // upper limit here, not an exact match.
  const Case cases[] = {
      {"no month: every open item of the customer in the home currency",
       {"C1", "", "NTD", "NTD", "", false},
       {"S01", "S04", "S05", "S06"},
       {"R01", "R03"},
       false},
      {"month 1412 drops 1505 but keeps 9912 (2010)",
       {"C1", "1412", "NTD", "NTD", "", false},
       {"S01", "S04", "S06"},
       {"R01"},
       false},
      {"a kind", {"C1", "", "NTD", "NTD", "K2", false}, {"S04"}, {}, false},
      {"a foreign receipt: its currency, and no blank ones while homecur differs",
       {"C1", "", "USD", "NTD", "", false},
       {"S03"},
       {},
       false},
      {"a foreign receipt with a blank homecur takes the blank ones too",
       {"C1", "", "USD", "   ", "", false},
       {"S01", "S03", "S04", "S05", "S06"},
       {"R01", "R03"},
       false},
      {"the group", {"C1", "1412", "NTD", "NTD", "", true}, {"S01", "S04", "S06", "S07"}, {"R01", "R04"}, true},
      {"the group and a kind the returns lack",
       {"C1", "1412", "NTD", "NTD", "K1", true},
       {"S01", "S06", "S07"},
       {},
       true},
      {"a customer heading no group: cleared", {"C3", "", "NTD", "NTD", "", true}, {"S08"}, {}, false},
      {"a blank customer: the blank ones, no group", {"", "", "NTD", "NTD", "", true}, {"S09"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenItems items = load(c.request);
    EXPECT_EQ(numbers(items.documents), c.documents);
    EXPECT_EQ(numbers(items.returns), c.returns);
    EXPECT_EQ(items.group, c.group);
  }
  const OpenItems all = load({"C1", "", "NTD", "NTD", "", false});
  EXPECT_EQ(all.documentsTotal(), Decimal(200 + 500 + 100 + 100));
  // S01 counts its unpaid 150 and the overpaid S06 counts -50, so the sum is 700; an overpayment
  // lowers the total instead of counting as 0.
  EXPECT_EQ(all.documentsOpen(), Decimal(150 + 500 + 100 - 50));
  EXPECT_EQ(all.returnsTotal(), Decimal(80));
}

TEST_P(OpenItemsTest, TheLoadOnEnteringAGridAndTheStoredOpenAmounts) {
  QStringList docs, rets;
  QString err;
  ASSERT_TRUE(loadDocumentsUpToMonth(db(), QStringLiteral("C1"), QStringLiteral("1412"), true, QDate(2026, 12, 28),
                                     &docs, &err));
  // Not settled, up to the month; currency and kind do not count here.
  EXPECT_EQ(docs, QStringList({"S01", "S03", "S04"}));
  // 9912 is 2010: the months of 2025 are later, though "1412" sorts before "9912" as text.
  ASSERT_TRUE(loadDocumentsUpToMonth(db(), QStringLiteral("C1"), QStringLiteral("9912"), true, QDate(2026, 12, 28),
                                     &docs, &err));
  // docs still held three numbers from the call before, so this also shows that the load replaces
  // the list it is given.
  EXPECT_TRUE(docs.isEmpty());
  ASSERT_TRUE(
      loadReturnsOfMonth(db(), QStringLiteral("C1"), QStringLiteral("1412"), true, QDate(2026, 12, 28), &rets, &err));
  EXPECT_EQ(rets, QStringList({"R01"}));
  ASSERT_TRUE(loadDocumentsUpToMonth(db(), QStringLiteral("C1"), QStringLiteral("    "), true, QDate(2026, 12, 28),
                                     &docs, &err));
  EXPECT_TRUE(docs.isEmpty());

  QHash<QString, Decimal> open;
  // S06 keeps its sign at 100 - 150 = -50, and a number that is not on file does not make the call
  // fail.
  ASSERT_TRUE(
      storedOpenAmounts(db(), {QStringLiteral("S01"), QStringLiteral("S06"), QStringLiteral("NONE")}, &open, &err));
  EXPECT_EQ(open.value(QStringLiteral("S01")), Decimal(150));
  EXPECT_EQ(open.value(QStringLiteral("S06")), Decimal(-50));
  EXPECT_EQ(open.value(QStringLiteral("NONE")), Decimal(0));
}

// Runs the TEST_P cases once for each backend; the two plain TEST cases above need no database and
// run once.
INSTANTIATE_TEST_SUITE_P(Backends, OpenItemsTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
