// What the masters screens show beside their fields, read without a window on both backends:
// goods and supplier names, the customer's name, the currency and category lists and the
// browse list; blank and unknown codes read blank.
#include <gtest/gtest.h>

#include "masters/masternames.h"
#include "platform/db/cursor.h"
#include "schema/st_builder.h"
#include "support/programfixture.h"

namespace sp::masters::test {
namespace {

// Each test gets a freshly started program with a few rows per table. Rows are added out of order
// on purpose of the list checks: C2 before C1, USD before JPY, K2 before K1 and item 2 before item
// 1, so a sorted result cannot come from stored order.
class MasterNamesTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // A fatal assertion inside startProgram returns only from that function, so SetUp has to stop
    // by itself before it uses the database.
    if (HasFatalFailure()) return;
    createTables({"goods", "sup", "ctm", "currency", "ctmgood", "kind", "ctmkind"});
    add("goods",
        {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("紅茶")}, {"unit", QStringLiteral("杯")}});
    add("sup", {{"supno", QStringLiteral("S'1")}, {"supname", QStringLiteral("大豐貿易")}});
    add("ctm", {{"ctmno", QStringLiteral("C2")}, {"ctmname", QStringLiteral("乙商行")}});
    add("ctm", {{"ctmno", QStringLiteral("C1")}, {"ctmname", QStringLiteral("甲公司")}});
    add("currency", {{"curtype", QStringLiteral("USD")}});
    add("currency", {{"curtype", QStringLiteral("JPY")}});
    // The remark is stored with a trailing blank, which the browse list check relies on.
    add("ctmgood", {{"ctmno", QStringLiteral("C2")}, {"indate", QDate(2024, 1, 2)}, {"rem", QStringLiteral("年度 ")}});
    // This row has neither date nor remark, to show how empty fields read in the list.
    add("ctmgood", {{"ctmno", QStringLiteral("C1")}});
    add("kind", {{"kindno", QStringLiteral("K2")}});
    add("kind", {{"kindno", QStringLiteral("K1")}});
    add("ctmkind", {{"line_no", 2}, {"ctmkname", QStringLiteral("零售")}});
    add("ctmkind", {{"line_no", 1}, {"ctmkname", QStringLiteral("批發")}});
  }
  void TearDown() override { stopProgram(); }
};

TEST_P(MasterNamesTest, ReadsNamesByCodeAndBlankForUnknownOrBlank) {
  const MasterNames data(db());
  // The trailing blank in the code does not prevent the match with G1.
  EXPECT_EQ(data.goods(QStringLiteral("G1 ")).name, "紅茶");
  EXPECT_EQ(data.goods(QStringLiteral("G1")).unit, "杯");
  EXPECT_EQ(data.supplierName(QStringLiteral("S'1")), "大豐貿易") << "a quote in a code is a value, not SQL";
  EXPECT_EQ(data.customerName(QStringLiteral("C1")), "甲公司");
  EXPECT_TRUE(data.goodsKnown(QStringLiteral("G1")));
  EXPECT_TRUE(data.supplierKnown(QStringLiteral("S'1")));
  // A null string, a code of blanks and a code not on file must all read alike: empty names and
  // not known.
  for (const QString& code : {QString(), QStringLiteral("   "), QStringLiteral("NOPE")}) {
    SCOPED_TRACE(code.toStdString());
    EXPECT_TRUE(data.goods(code).name.isEmpty());
    EXPECT_TRUE(data.supplierName(code).isEmpty());
    EXPECT_TRUE(data.customerName(code).isEmpty());
    EXPECT_FALSE(data.goodsKnown(code));
    EXPECT_FALSE(data.supplierKnown(code));
  }
}

TEST_P(MasterNamesTest, ListsCurrenciesCategoriesAndTheCustomersOnFile) {
  const MasterNames data(db());
  // Each list starts with an empty entry ahead of the stored ones. Currencies come sorted by code,
  // unlike the goods categories, which keep stored order.
  EXPECT_EQ(data.currencies(), (QStringList{QString(), "JPY", "USD"}));
  EXPECT_EQ(data.goodsKinds(), (QStringList{QString(), "K2", "K1"})) << "as stored";
  QStringList kinds = data.customerKinds();
  // Trimmed here because the check is about order, not about padding in the names.
  for (QString& k : kinds) k = k.trimmed();
  EXPECT_EQ(kinds, (QStringList{QString(), "批發", "零售"})) << "by item number";
  auto list = data.browseList();
  // The list is dereferenced below, so the test must stop here if it could not be opened.
  ASSERT_TRUE(list);
  QStringList seen;
  for (bool ok = list->first(); ok; ok = list->next())
    seen << list->text("ctmno").trimmed() + QLatin1Char('|') + list->text("ctmname").trimmed() + QLatin1Char('|') +
                list->date("indate").toString(Qt::ISODate) + QLatin1Char('|') + list->text("rem");
  // Rows come in customer code order, each with the name from ctm. C1 ends in two bars because an
  // unset date formats as an empty string. The remark is the one text not trimmed by the loop, so
  // its stored blank must already be gone in what the list returns.
  EXPECT_EQ(seen, (QStringList{"C1|甲公司||", "C2|乙商行|2024-01-02|年度"}));
}

// Runs both tests once for every backend that backends() returns.
INSTANTIATE_TEST_SUITE_P(Backends, MasterNamesTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::masters::test
