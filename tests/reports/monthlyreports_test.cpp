// The monthly sales report: one row per day with bills, the day's first bill and its sums.
#include <QFile>

#include "frame/menus/screens.h"
#include "reportfixture.h"
#include "reports/daily/monthlyreports.h"
#include "reports/daily/monthsalesreport.h"
#include "reports/daily/monthsalesscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Fills a small set of bills through the shared fixture and checks the monthly report at two
// levels. The first test calls the report directly and compares its rows, flattened to strings,
// for several date and shift ranges. The second opens the registered screen, checks its starting
// ranges, prints to PDF and reads the text back. Bills must be stored before the screen opens,
// since its starting dates come from them.
class MonthlyReports : public sp::test::ReportFixture {
 protected:
  QStringList days(const MonthSelection& s) {
    ReportOutput out = MonthSalesReport::run(frame::defaultWorkspace(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    // A failed run is noted by a non-fatal check, as ASSERT cannot be used in a function that
    // returns a value, so missing rows must end the method here.
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(out.rows->date("tradedate").toString(Qt::ISODate), out.rows->text("tradeno"),
                       out.rows->num("amount").toString(), out.rows->num("cashpay").toString(),
                       out.rows->num("crdpay").toString(), out.rows->num("tamount").toString());
    return rows;
  }
};

TEST_P(MonthlyReports, OneRowPerDayWithBillsInTheShiftRange) {
  fillDay();
  // T010 and T011 share a day but not a shift. Up to shift B the 22nd sums to 7; up to Z it is 7 +
  // 1000 = 1007, and T010 stays the day's first bill.
  bill("T010", day().addDays(2), "B", "7", "7", "0");
  bill("T011", day().addDays(2), "C", "1000", "1000", "0");
  const QDate from = day().addDays(-1), to = day().addDays(2);
  EXPECT_EQ(
      days({from, to, "A", "B"}),
      (QStringList{"2024-05-19 T000 999 999 0 999", "2024-05-20 T003 180.5 130 50.5 180.5", "2024-05-22 T010 7 7 0 7"}))
      << "no row for the 21st, which has no bills";
  EXPECT_EQ(days({from, to, "", "Z"}),
            (QStringList{"2024-05-19 T000 999 999 0 999", "2024-05-20 T003 192.75 142.25 50.5 192.75",
                         "2024-05-22 T010 1007 1007 0 1007"}));
  EXPECT_EQ(days({{}, day(), "A", "A"}),
            (QStringList{"2024-05-19 T000 999 999 0 999", "2024-05-20 T003 150.5 100 50.5 150.5"}))
      << "an empty start: from the first day";
  // Reversed dates give an empty result, not an error: days() would record a failure if the run
  // had failed.
  EXPECT_TRUE(days({to, from, "", "Z"}).isEmpty());
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(MonthlyReports, ScreenStartsOnEveryDayAndShiftOnFileAndPrints) {
  fillDay();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  auto* s = qobject_cast<MonthSalesScreen*>(frame::ScreenRegistry::instance().open("pmonthsales"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "每月銷售月報表");
  // The screen proposes the first and last day with bills, and the shifts A to B.
  const MonthSelection sel = s->selection();
  EXPECT_EQ(sel.from, day().addDays(-1));
  EXPECT_EQ(sel.to, day());
  EXPECT_EQ(sel.fromShift.trimmed(), "A");
  EXPECT_EQ(sel.toShift.trimmed(), "B");
  const QString pdf = file("tmp/m.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  // NFKC folds compatibility forms of Chinese characters, which PDF text may contain, into the
  // ordinary ones searched for. The total 1191.75 is 999 + 192.75.
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // Left as it opens, the shift range takes every bill, also the one of a shift no longer on file.
  for (const char* part : {"每月銷售月報表", "999.00", "192.75", "1191.75", "合計 2 天"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  shown.clear();
  // Both ends move past the last bill, so the run has nothing to print and shows a message
  // instead.
  s->period()->beginBox()->setRangeValue(day().addDays(3));
  s->period()->endBox()->setRangeValue(day().addDays(4));
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
  s->release();
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthlyReports, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
