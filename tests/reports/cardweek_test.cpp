// The card-type statistics and the weekday analysis: their prepared rows on both backends, and
// both screens from their menu entries to a PDF read back.
#include <QAbstractButton>
#include <QFile>
#include <QMainWindow>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "reportfixture.h"
#include "reports/statistics/cardtypereport.h"
#include "reports/statistics/cardtypescreen.h"
#include "reports/statistics/cardweek.h"
#include "reports/statistics/weekdayreport.h"
#include "reports/statistics/weekdayscreen.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Writes bills, goods and sale lines straight into the test tables, runs a report on them and
// flattens each prepared row to one string, so that a whole result compares as a list. Setup must
// have created the item and goods tables and copied the two print layouts before a test fills or
// prints anything. The row tests call the reports directly with a selection. The screen tests
// reach the same data through a menu entry, change the selection in the boxes and search the text
// of the resulting PDF. Both go through the shared workspace and settings, so a changed setting
// holds for the later runs of that test.
class CardWeekReports : public sp::test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A fatal assertion leaves only the function it stands in, so setup asks after each call and
    // stops before it works on tables that were not made.
    if (HasFatalFailure()) return;
    createTables({"opitem", "goods"});
    if (HasFatalFailure()) return;
    // QFile::copy refuses to overwrite, so each layout must not yet be in the test's rpt
    // directory.
    for (const char* l : {"rptotcard", "rpweek"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
    // Two decimals for the expected amounts; the weekday test stores 0 later to see the rounding
    // follow the setting.
    frame::setting::putStored(frame::setting::amtdec.id, "2");
  }
  frame::Workspace& ws() { return frame::defaultWorkspace(); }
  // Numbers the sale lines across all bills of a test. GoogleTest builds a new fixture object for
  // each test, so it starts at 0 and the first line gets pkno 1.
  int lines_ = 0;

  // The card amount goes into both crdpay and amount, so such a bill is paid wholly by card. An
  // empty or blank crdno keeps it out of the statistics whatever its amount.
  void cardBill(const char* no, QDate date, int type, const char* crdno, const char* card) {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", date},
                 {"cardtype", dec(QByteArray::number(type).constData())},
                 {"crdno", QLatin1String(crdno)},
                 {"crdpay", dec(card)},
                 {"amount", dec(card)}});
  }
  // The default rate 0 leaves line amounts as they are: W1 is expected at 112.69, not at nothing.
  // A rate of 30 turns W2's line of 1 into 30.
  void weekBill(const char* no, QDate date, const char* rate = "0") {
    add("outp", {{"tradeno", QLatin1String(no)}, {"tradedate", date}, {"exrate", dec(rate)}});
  }
  void line(const char* no, const char* good, const char* qty, const char* price) {
    add("opitem", {{"tradeno", QLatin1String(no)},
                   {"pkno", ++lines_},
                   {"goodno", QLatin1String(good)},
                   {"tradeqty", dec(qty)},
                   {"saleprice", dec(price)}});
  }

  // cardtype tradeno cdname a crdpay
  QStringList cardRows(const CardSelection& s) {
    ReportOutput out = CardTypeReport::run(ws(), s);
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void. A failed run is
    // thus reported here and the caller still gets a list, empty if there are no rows.
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    if (!out.rows) return rows;
    // The brackets make an empty name visible, as in "0 K2 [] 1 100". The arguments are filled in
    // one pass, so a percent sign in a text is not taken for a place marker.
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("%1 %2 [%3] %4 %5")
                  .arg(out.rows->num("cardtype").toString(), out.rows->text("tradeno"), out.rows->text("cdname"),
                       out.rows->num("a").toString(), out.rows->num("crdpay").toString());
    return rows;
  }
  // weekname amount scount [dateitem]
  QStringList weekRows(const WeekSelection& s) {
    ReportOutput out = WeekdayReport::run(ws(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList rows;
    // The callers index into this list, and an index past its end is not caught here: they rely on
    // the seven rows the report gives even without sales.
    if (!out.rows) return rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next())
      rows << QStringLiteral("%1 %2 %3 [%4]")
                  .arg(out.rows->text("weekname"), out.rows->num("amount").toString(),
                       out.rows->num("scount").toString(), out.rows->text("dateitem"));
    return rows;
  }

  // The day before: VISA 300 and 200 and a type-0 bill of 100. The day: every other type,
  // with and without a card number.
  void fillCards() {
    // K1 and K3 share type 1 with K2 between them, so the grouping can't lean on the order of
    // entry: one row with the first number K1, count 2 and sum 500.
    cardBill("K1", day().addDays(-1), 1, "4111", "300");
    cardBill("K2", day().addDays(-1), 0, "9999", "100");
    cardBill("K3", day().addDays(-1), 1, "4222", "200");
    cardBill("K4", day(), 2, "", "80");  // card amount without a number: not a card bill
    // A card number with a zero amount still counts as a card bill: the row is "3 K5 [JCB] 1 0".
    cardBill("K5", day(), 3, "3530", "0");
    // Type 7 has no card name and still gets its own row, with empty brackets.
    cardBill("K6", day(), 7, "7777", "10");
    cardBill("K7", day(), 2, "5500", "50");
    cardBill("K8", day(), 4, "3600", "20");
    cardBill("K9", day(), 5, "6200", "30");
    cardBill("KA", day(), 1, "   ", "40");  // blanks are no number
    // Lies outside the periods ending on the day, and gives the card screen its last bill date.
    cardBill("KB", day().addDays(1), 1, "4333", "1000");
  }

  // 2024-05-22 is a Wednesday: W1 three lines in the range and one outside it, W2 at rate 30,
  // W3 only goods outside the range; W4 the Monday before, W5 the Wednesday after.
  void fillWeek() {
    for (const char* g : {"G1", "G2", "G3"}) add("goods", {{"goodno", QLatin1String(g)}});
    const QDate wed(2024, 5, 22);
    weekBill("W1", wed);
    line("W1", "G1", "2", "50");
    line("W1", "G2", "1", "10.005");
    line("W1", "G1", "1", "2.675");  // 2.68: binary floating point gives 2.67
    // G3 lies outside the range G1 to G2; counted in, it would add 1000 to the Wednesday.
    line("W1", "G3", "1", "1000");
    weekBill("W2", wed, "30");
    line("W2", "G2", "1", "1");
    weekBill("W3", wed);
    line("W3", "G3", "5", "5");
    weekBill("W4", wed.addDays(-2));
    line("W4", "G1", "1", "7");
    weekBill("W5", wed.addDays(7));
    line("W5", "G2", "-1", "2.5");  // a return line: -2.5 rounds away from zero
  }
};

TEST_P(CardWeekReports, CardTypesCountTheCardBillsAndSumTheirCardAmounts) {
  fillCards();
  EXPECT_EQ(cardRows({day().addDays(-1), day().addDays(-1)}), (QStringList{"0 K2 [] 1 100", "1 K1 [VISA] 2 500"}));
  // K4 and KA fall on the second day but have no number, so type 2 stays at K7's 50 and type 1 at
  // 500.
  EXPECT_EQ(cardRows({day().addDays(-1), day()}), (QStringList{
                                                      "0 K2 [] 1 100",
                                                      "1 K1 [VISA] 2 500",
                                                      "2 K7 [MASTER] 1 50",
                                                      "3 K5 [JCB] 1 0",
                                                      "4 K8 [大萊] 1 20",
                                                      "5 K9 [其它] 1 30",
                                                      "7 K6 [] 1 10",
                                                  }));
  // The period now takes in KB, which joins the existing type 1 row, so there are still seven
  // types.
  EXPECT_EQ(cardRows({{}, day().addDays(1)}).size(), 7) << "an empty start: from the first day";
  EXPECT_TRUE(cardRows({day().addDays(5), day().addDays(6)}).isEmpty());
  EXPECT_TRUE(cardRows({day(), day().addDays(-1)}).isEmpty()) << "reversed";
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(CardWeekReports, WeekdaysAlwaysSevenRowsMondayFirst) {
  fillWeek();
  const QDate wed(2024, 5, 22);
  EXPECT_EQ(weekRows({"G1", "G2", wed, wed}), (QStringList{"一 0 0 []", "二 0 0 []", "三 142.69 2 [22]", "四 0 0 []",
                                                           "五 0 0 []", "六 0 0 []", "日 0 0 []"}))
      << "100 + 10.01 + 2.68 on W1, 1 × 30 on W2; W3 has no line in the range";
  // Only G1 lines count: 100 + 2.68 on W1 and 7 on W4. W2 and W5 hold G2 alone, so they add
  // neither to the bill count nor to the dates.
  EXPECT_EQ(
      weekRows({"", "G1", wed.addDays(-2), wed.addDays(7)}),
      (QStringList{"一 7 1 [20]", "二 0 0 []", "三 102.68 1 [22]", "四 0 0 []", "五 0 0 []", "六 0 0 []", "日 0 0 []"}))
      << "a blank start: from the lowest code";
  // 10.01 from W1, 30 from W2 and -2.5 from W5 make 37.51. W1 and W2 share the 22nd, which is
  // listed once for the two bills.
  EXPECT_EQ(weekRows({"G2", "G2", wed, wed.addDays(7)})[2], "三 37.51 3 [22,29]");
  EXPECT_EQ(weekRows({"G2", "G1", wed, wed}),
            (QStringList{"一 0 0 []", "二 0 0 []", "三 0 0 []", "四 0 0 []", "五 0 0 []", "六 0 0 []", "日 0 0 []"}))
      << "a reversed range still prints the seven days";
  frame::setting::putStored(frame::setting::amtdec.id, "0");
  EXPECT_EQ(weekRows({"G1", "G2", wed, wed})[2], "三 143 2 [22]") << "each line rounded to amtdec: 100 + 10 + 3 + 30";
  EXPECT_EQ(tempTables(), 0);
}

// Every Sunday from 2023-06-11 to 2024-05-26, two bills on one of them, one on a Monday.
TEST_P(CardWeekReports, DayListRunsInDateOrderAcrossMonthsAndKeepsWholeDaysWithin60) {
  add("goods", {{"goodno", "G1"}});
  int n = 0;
  // Gives 51 Sundays, S1 to S51, one bill of 1 each; S99 below doubles the 18th, hence 52 bills
  // and an amount of 52.
  for (QDate d(2023, 6, 11); d <= QDate(2024, 5, 26); d = d.addDays(7)) {
    const QByteArray no = "S" + QByteArray::number(++n);
    weekBill(no.constData(), d);
    line(no.constData(), "G1", "1", "1");
  }
  weekBill("S99", QDate(2023, 6, 18));
  line("S99", "G1", "1", "1");
  weekBill("M1", QDate(2023, 6, 26));
  line("M1", "G1", "1", "1");
  const QStringList year = weekRows({"G1", "G1", QDate(2023, 6, 1), QDate(2024, 5, 31)});
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(year.size(), 7);
  // A cut at 60 characters would end in "5,1", half of the 12th.
  EXPECT_EQ(year[6], "日 52 52 [11,18,25,2,9,16,23,30,6,13,20,27,3,10,17,24,1,8,15,22,29,5]");
  EXPECT_EQ(year[0], "一 1 1 [26]");
  EXPECT_EQ(weekRows({"G1", "G1", QDate(2023, 6, 18), QDate(2023, 7, 9)})[6], "日 5 5 [18,25,2,9]")
      << "two months: the later month's small days after the earlier month's large ones";
}

// From the menu bar with the entry's rights to the printed pages, and the empty message.
TEST_P(CardWeekReports, CardTypeReportFromItsMenuEntryToPdf) {
  fillCards();
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(5, 6, "1101111111");  // no preview
  QMainWindow w;
  auto* s = openFromMenu<CardTypeScreen>(w, QStringLiteral("信用卡別統計分析"), "ptotcard");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "信用卡別刷卡統計表");
  EXPECT_FALSE(s->isModal());
  EXPECT_EQ(s->userRight().trimmed(), "1101111111");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden());
  EXPECT_EQ(s->period()->beginBox()->accessibleName(), "查詢日期 從");
  EXPECT_EQ(s->period()->endBox()->accessibleName(), "查詢日期 至");
  const CardSelection sel = s->selection();
  EXPECT_EQ(sel.from, day().addDays(-1)) << "the first and last bill dates on file";
  EXPECT_EQ(sel.to, day().addDays(1));
  // Takes KB out of the default period, which reached to the day after.
  s->period()->endBox()->setText(frame::dateText(day()));
  const QString pdf = file("tmp/ptotcard.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // 710.00 is the total of the seven rows: 100 + 500 + 50 + 0 + 20 + 30 + 10.
  for (const char* part :
       {"信用卡別刷卡統計表", "VISA", "MASTER", "JCB", "大萊", "其它", "500.00", "第 1 頁/共 1 頁", "710.00"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("1000.00")) << "the day after is outside the period";
  // Emptied before each run, so that the comparison sees the messages of that run alone.
  shown.clear();
  s->period()->beginBox()->setRangeValue(day().addDays(3));
  s->period()->endBox()->setRangeValue(day().addDays(4));
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  shown.clear();
  // Set as text, since no date value could carry month 13.
  s->period()->endBox()->setText("2024.13.45");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"查詢日期 至「2024.13.45」日期錯誤,請重新輸入"}) << "not an empty period";
  EXPECT_EQ(s->period()->endBox()->text(), "2024.13.45") << "the typed text stays";
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// Modal: the menu bar returns once the screen is closed; typed goods and dates, run to PDF.
TEST_P(CardWeekReports, WeekdayReportOpensModalOnTodayAndPrintsSevenDays) {
  fillWeek();
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(5, 5, "1111111111");
  QMainWindow w;
  QAction* bar = menuEntry(w, QStringLiteral("星期別銷售分析表"));
  ASSERT_TRUE(bar);
  bool ran = false;
  QString text;
  // The steps are set up before the trigger, which returns only when the modal screen has closed.
  // The PDF text is kept in a variable outside, as the screen is released within the steps.
  driveModals({on("pweek", [&](QWidget* m) {
    auto* s = qobject_cast<WeekdayScreen*>(m);
    // A failed assertion leaves only this lambda; the check of ran after the trigger shows whether
    // the steps got past it.
    ASSERT_TRUE(s);
    ran = true;
    EXPECT_EQ(s->windowTitle(), "星期別營業比較分析表");
    const WeekSelection sel = s->selection();
    EXPECT_EQ(sel.from, day()) << "today";
    EXPECT_EQ(sel.to, day());
    EXPECT_EQ(sel.fromGood.trimmed(), "G1") << "the first and last goods on file";
    EXPECT_EQ(sel.toGood.trimmed(), "G3");
    EXPECT_EQ(s->goodsRange()->beginBox()->accessibleName(), "貨品代號 從");
    EXPECT_EQ(s->period()->beginBox()->accessibleName(), "銷貨期間 從");
    s->goodsRange()->endBox()->setText("G2");
    s->period()->endBox()->setText(frame::dateText(QDate(2024, 5, 29)));
    const QString pdf = file("tmp/pweek.pdf");
    EXPECT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
    text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
    s->release();
  })});
  bar->trigger();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("pweek"));
  // 140.19 is W1's 112.69 plus W2's 30 less the 2.5 returned on W5; W4's 7 on the Monday lies
  // before the period. The page prints the full day name, where the prepared row holds its last
  // character only.
  for (const char* part : {"星期別營業比較分析表", "星期一", "星期日", "140.19", "22,29", "第 1 頁/共 1 頁", "合計"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// Runs every test of the suite once for each backend, with the backend's name in the test name.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CardWeekReports, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
