// What the sales document form shows beside its record, read without a window on both
// backends: the customer's data and the names of salesperson, project and department, the
// customer's own goods code, the goods of a line, an order line on file, and codes that name
// nothing.
#include <gtest/gtest.h>

#include "sales/documents/outputsidedata.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "support/programfixture.h"

namespace sp::sales::test {
namespace {

// Reads the side data of a sales document through OutputSideData and compares it with a handful of
// records written beforehand. Every test runs once per database backend and gets its own freshly
// started program, so none depends on what another left behind. SetUp starts the program, builds
// the indexes and then adds the records; the tests themselves only read. Lookups that should
// succeed are paired with codes that are padded, quoted, empty or unknown, because the form can
// pass any of these and must then get the right text or a blank.
class OutputSideDataTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // A failed ASSERT inside startProgram leaves only that function. Without this check SetUp
    // would go on and use db_ after a failed start.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    add("ctm", {{"ctmno", QStringLiteral("C1")},
                {"ctmname", QStringLiteral("大同商行")},
                {"idno", QStringLiteral("12345678")},
                {"attention", QStringLiteral("王先生")},
                {"tel1", QStringLiteral("02-1234")},
                {"tel2", QStringLiteral("02-5678")},
                {"mobtel", QStringLiteral("0912-345678")}});
    // The apostrophe is part of the customer code. A lookup that pasted the code into SQL text
    // would end the string literal after C and fail.
    add("ctm", {{"ctmno", QStringLiteral("C'2")}, {"ctmname", QStringLiteral("引號行")}});
    add("sales", {{"salesno", QStringLiteral("S01")}, {"salesname", QStringLiteral("林美華")}});
    add("case", {{"caseno", QStringLiteral("P1")}, {"casename", QStringLiteral("新店工程")}});
    add("dept", {{"deptno", QStringLiteral("D1")}, {"deptname", QStringLiteral("業務部")}});
    // Each customer has one goods code, for a different item: C1 for G1 and C'2 for G2. Crossing
    // the pairs must find nothing, which shows that both keys are used in the lookup.
    add("cgitem",
        {{"ctmno", QStringLiteral("C1")}, {"goodno", QStringLiteral("G1")}, {"ctmgno", QStringLiteral("DT-77")}});
    add("cgitem",
        {{"ctmno", QStringLiteral("C'2")}, {"goodno", QStringLiteral("G2")}, {"ctmgno", QStringLiteral("Q-2")}});
    // Goods data exists for G1 alone; the unit is filled because a name expression further down
    // reads it.
    add("goods",
        {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("紅茶")}, {"unit", QStringLiteral("杯")}});
    add("sitem", {{"salcno", QStringLiteral("S0001")}, {"goodno", QStringLiteral("G1")}});
  }
  void TearDown() override { stopProgram(); }
};

TEST_P(OutputSideDataTest, ReadsTheDocumentsCustomerAndNames) {
  const OutputSideData data(db());
  // Codes as a box holds them: trailing blanks.
  const OutputSideShown s =
      data.read({QStringLiteral("C1  "), QStringLiteral("S01"), QStringLiteral("P1 "), QStringLiteral("D1")});
  EXPECT_TRUE(s.customer.found);
  EXPECT_EQ(s.customer.ctmname, QStringLiteral("大同商行"));
  EXPECT_EQ(s.customer.idno, QStringLiteral("12345678"));
  EXPECT_EQ(s.customer.attention, QStringLiteral("王先生"));
  EXPECT_EQ(s.customer.tel1, QStringLiteral("02-1234"));
  EXPECT_EQ(s.customer.tel2, QStringLiteral("02-5678"));
  EXPECT_EQ(s.customer.mobtel, QStringLiteral("0912-345678"));
  EXPECT_EQ(s.salesname, QStringLiteral("林美華"));
  EXPECT_EQ(s.casename, QStringLiteral("新店工程"));
  EXPECT_EQ(s.deptname, QStringLiteral("業務部"));
  // A quote in a code is a plain character of it.
  EXPECT_EQ(data.customer(QStringLiteral("C'2")).ctmname, QStringLiteral("引號行"));
}

// A missing record is no error here: read() still returns a full result, with found false and the
// texts empty, so the form can show it without a special case.
TEST_P(OutputSideDataTest, CodesThatNameNothingReadBlank) {
  const OutputSideData data(db());
  struct Case {
    const char* what;
    OutputSideKeys keys;
  };
  // Pasted into a WHERE clause, the injected code would give a condition that is true for every
  // row, and the name of some customer or salesperson would come back. Blank results show it was
  // compared as a plain value.
  for (const Case& c :
       {Case{"blank", {}},
        Case{"unknown", {QStringLiteral("NOSUCH"), QStringLiteral("S99"), QStringLiteral("P9"), QStringLiteral("D9")}},
        Case{"injected", {QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1"), {}, {}}}}) {
    const OutputSideShown s = data.read(c.keys);
    EXPECT_FALSE(s.customer.found) << c.what;
    EXPECT_TRUE(s.customer.ctmname.isEmpty()) << c.what;
    EXPECT_TRUE(s.salesname.isEmpty()) << c.what;
    EXPECT_TRUE(s.casename.isEmpty()) << c.what;
    EXPECT_TRUE(s.deptname.isEmpty()) << c.what;
  }
  // With no customer there is no sum to state, so the result has no value at all; a zero would
  // read as a customer who owes nothing.
  EXPECT_FALSE(data.unpaid(QString()).has_value());
}

TEST_P(OutputSideDataTest, CustomerGoodsCodeIsTheCustomersOwn) {
  const OutputSideData data(db());
  EXPECT_EQ(data.customerGoodsCode(QStringLiteral("C1"), QStringLiteral("G1 ")), QStringLiteral("DT-77"));
  EXPECT_EQ(data.customerGoodsCode(QStringLiteral("C'2"), QStringLiteral("G2")), QStringLiteral("Q-2"));
  // Another customer's list, or none at all.
  EXPECT_TRUE(data.customerGoodsCode(QStringLiteral("C'2"), QStringLiteral("G1")).isEmpty());
  // G2 does have a code, but on the list of C'2, so asking for C1 must not fall back to it.
  EXPECT_TRUE(data.customerGoodsCode(QStringLiteral("C1"), QStringLiteral("G2")).isEmpty());
  EXPECT_TRUE(data.customerGoodsCode(QString(), QStringLiteral("G1")).isEmpty());
  EXPECT_TRUE(data.customerGoodsCode(QStringLiteral("C1"), QString()).isEmpty());
}

TEST_P(OutputSideDataTest, GoodsOfALineAndOrderLinesOnFile) {
  const OutputSideData data(db());
  const OutputGoodsShown g = data.goods(QStringLiteral("G1 "));
  EXPECT_EQ(g.name, QStringLiteral("紅茶"));
  EXPECT_EQ(g.unit, QStringLiteral("杯"));
  // The site's goods-name text follows the name; one that cannot be read leaves the name alone.
  EXPECT_EQ(data.goods(QStringLiteral("G1"), QStringLiteral("'(' + ALLTRIM(unit) + ')'")).name,
            QStringLiteral("紅茶 (杯)"));
  // The expression breaks off after the plus sign and cannot be evaluated. The plain name must
  // survive, so that a mistyped site setting does not blank the goods name.
  EXPECT_EQ(data.goods(QStringLiteral("G1"), QStringLiteral("'(' +")).name, QStringLiteral("紅茶"));
  EXPECT_TRUE(data.goods(QStringLiteral("NOSUCH")).name.isEmpty());
  EXPECT_TRUE(data.goods(QString()).unit.isEmpty());
  // S0001 is on file through the sitem row of SetUp; the trailing blank is ignored, as it is for
  // the other codes.
  EXPECT_TRUE(data.orderLineExists(QStringLiteral("S0001 ")));
  EXPECT_FALSE(data.orderLineExists(QStringLiteral("S0002")));
  EXPECT_FALSE(data.orderLineExists(QStringLiteral("x' OR '1'='1")));
}

// Parameterised tests run only when instantiated; this line gives each TEST_P above one run per
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, OutputSideDataTest, ::testing::ValuesIn(sp::test::backends()),
                         sp::test::backendParam);

}  // namespace
}  // namespace sp::sales::test
