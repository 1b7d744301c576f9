// The employee daily sales table: its rows per employee in day and in time mode on both
// backends, and the screen in each mode, from its menu entry to a PDF read back.
#include <QMainWindow>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "reportfixture.h"
#include "reports/daily/empdaily.h"
#include "reports/daily/empdailyscreen.h"
#include "reports/daily/employeedayreport.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Checks the employee sales rows and the screen that prints them against one small set of bills.
// fillSales stores the bills through sale, a test builds its selection by hand or through window,
// and rows runs the report and flattens the cursor to one string per employee, so that a whole
// result compares in one step. The screen tests use the same bills but end in the text of a PDF.
// fillSales has to come before a screen is opened, because the employee range opens on the first
// and last employee on file.
class EmpDaily : public sp::test::ReportFixture {
 protected:
  // A fatal failure inside a called function leaves only that function, so HasFatalFailure is
  // asked after each step; otherwise the setup would go on without its tables.
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"opitem"});
    if (HasFatalFailure()) return;
    // QFile::copy does not overwrite: it returns false when the target exists, so the fixture's
    // rpt folder must not hold this layout yet.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpdatesales1.layout"), file("rpt/rpdatesales1.layout")));
  }

  // Stores one bill and its item lines. The amount goes into both amount and tamount, so the two
  // totals in a row must agree. With lines = 0 the bill has no opitem row at all, which is the
  // case where the report counts one line for the bill.
  void sale(const char* no, QDate date, const char* time, const char* salesno, const char* amount, const char* cash,
            const char* card, int lines, const char* retcash = "0") {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", date},
                 {"tradetime", QLatin1String(time)},
                 {"salesno", QLatin1String(salesno)},
                 {"amount", dec(amount)},
                 {"tamount", dec(amount)},
                 {"cashpay", dec(cash)},
                 {"crdpay", dec(card)},
                 {"retcash", dec(retcash)}});
    // The numbering starts again at 1 for each bill, so goodno, line_no and pkno repeat across
    // bills and only tradeno tells their lines apart.
    for (int i = 1; i <= lines; ++i)
      add("opitem", {{"tradeno", QLatin1String(no)},
                     {"tradedate", date},
                     {"goodno", QStringLiteral("G%1").arg(i)},
                     {"line_no", i},
                     {"pkno", i}});
  }

  // Stored order differs from bill order: S02 is E1's first bill.
  void fillSales() {
    add("sales", {{"salesno", QStringLiteral("E1")}, {"salesname", QStringLiteral("王一")}});
    add("sales", {{"salesno", QStringLiteral("E2")}, {"salesname", QStringLiteral("李二")}});
    // The times sit right beside the edges the tests use: 07:59 and 08:00 around a start of 08:00,
    // 12:00 and 12:01 around an end of 12:00.
    sale("S02", day(), "07:59", "E1", "50", "0", "50", 1);
    sale("S01", day(), "08:00", "E1", "100", "105", "0", 3, "5");
    sale("S03", day(), "12:00", "E2", "30", "30", "0", 0);
    sale("S10", day(), "07:00", "E2", "1", "1", "0", 0);
    sale("S04", day(), "09:00", "", "20", "20", "0", 2);  // blank employee
    sale("S05", day(), "12:01", "E9", "7", "7", "0", 1);  // not in sales
    // One bill on the next day and one on the day before: day mode must leave both out, while time
    // mode takes them in or not by their time.
    sale("S06", day().addDays(1), "10:00", "E1", "200", "200", "0", 1);
    sale("S08", day().addDays(-1), "23:00", "E1", "999", "999", "0", 1);
  }

  // salesno first-bill name amount cashpay crdpay retcash tamount a b
  QStringList rows(const EmpDailySelection& s) {
    // A failed run is recorded here and still gives an empty list, so a test that expects no rows
    // cannot pass on an error.
    ReportOutput out = EmployeeDayReport::run(frame::defaultWorkspace(), s);
    EXPECT_FALSE(out.failed()) << out.error.toStdString();
    QStringList got;
    if (!out.rows) return got;
    const db::Cursor& c = *out.rows;
    for (bool ok = out.rows->first(); ok; ok = out.rows->next()) {
      // An empty employee or name keeps its place in the joined string: the blank employee's row
      // starts with a space, and two spaces follow the bill number when there is no name.
      QStringList r{c.text("salesno"), c.text("tradeno"), c.text("salesname")};
      for (const char* f : {"amount", "cashpay", "crdpay", "retcash", "tamount", "a", "b"})
        r << c.num(QLatin1String(f)).toString();
      got << r.join(QLatin1Char(' '));
    }
    return got;
  }
  // Builds a time mode selection; the leading true is the mode. The default range from empty to Z
  // takes in the blank employee as well as E1 to E9.
  static EmpDailySelection window(QDate from, const char* fromTime, QDate to, const char* toTime,
                                  const char* fromSales = "", const char* toSales = "Z") {
    return {true,
            from,
            to,
            QLatin1String(fromTime),
            QLatin1String(toTime),
            QLatin1String(fromSales),
            QLatin1String(toSales)};
  }
};

// Needs no tables, so it is a plain TEST and runs once instead of once per backend.
TEST(EmpDailyTime, TypedTimesAreNormalisedAsCompared) {
  // The results are compared as text, which is why the leading zero matters: "8:00" would sort
  // after "12:00", "08:00" sorts before it. An empty time becomes "00", which sorts before any
  // time of the day written as hh:mm.
  const struct {
    const char *typed, *used;
  } cases[] = {{"8:00", "08:00"},   {"08:00", "08:00"}, {"", "00"},         {"8", "08"},
               {" 9:30 ", "09:30"}, {"x:00", "00:00"},  {"23:59", "23:59"}, {"12:5", "012:5"}};
  for (const auto& c : cases)
    EXPECT_EQ(EmployeeDayReport::normalTime(QLatin1String(c.typed)), QLatin1String(c.used)) << c.typed;
}

TEST_P(EmpDaily, DayModeTotalsEachEmployeeWithBillsAndLines) {
  fillSales();
  // E1 is S02 with 50 and S01 with 100: amount 150, two bills, 1 + 3 = 4 lines. Its bill number is
  // S02, the first one stored and not the lowest. E2 has 30 + 1 = 31.
  EXPECT_EQ(rows({false, day(), {}, {}, {}, "", "Z"}),
            (QStringList{" S04  20 20 0 0 20 1 2", "E1 S02 王一 150 105 50 5 150 2 4",
                         "E2 S03 李二 31 31 0 0 31 2 2",  // bills without lines count one line each
                         "E9 S05  7 7 0 0 7 1 1"}))
      << "the blank employee first, an employee not on file with no name";
  // The end is given as "E2 " with a trailing space and must still take in E2, while the blank
  // employee and E9 fall outside.
  EXPECT_EQ(rows({false, day(), {}, {}, {}, "E1", "E2 "}),
            (QStringList{"E1 S02 王一 150 105 50 5 150 2 4", "E2 S03 李二 31 31 0 0 31 2 2"}));
  EXPECT_EQ(rows({false, day().addDays(1), {}, {}, {}, "", "Z"}), (QStringList{"E1 S06 王一 200 200 0 0 200 1 1"}));
  EXPECT_TRUE(rows({false, day(), {}, {}, {}, "E2", "E1"}).isEmpty()) << "a reversed range";
  EXPECT_TRUE(rows({false, day().addDays(5), {}, {}, {}, "", "Z"}).isEmpty());
  // The report's temporary tables must be gone after the runs, including those that found nothing.
  EXPECT_EQ(tempTables(), 0);
}

// The start time cuts only the start date and the end time only the end date; dates in between
// count whole. Both edges are included.
TEST_P(EmpDaily, TimeModeCutsTheWindowAtBothEdges) {
  fillSales();
  const QDate d = day(), next = day().addDays(1), before = day().addDays(-1);
  // Worked example for the second case: E1 loses S02 at 07:59 and keeps S01 with 100 and S06 with
  // 200 on the next day, which gives 300, cash 105 + 200 = 305 and 3 + 1 = 4 lines.
  const struct {
    const char* what;
    EmpDailySelection s;
    QStringList rows;
  } cases[] = {
      {"the defaults: every bill of today, an empty end time removes the whole end date",
       window(d, "", next, ""),
       {" S04  20 20 0 0 20 1 2", "E1 S02 王一 150 105 50 5 150 2 4", "E2 S03 李二 31 31 0 0 31 2 2",
        "E9 S05  7 7 0 0 7 1 1"}},
      {"8:00 is 08:00: 07:59 out, 08:00 in; the end date up to 12:00",
       window(d, "8:00", next, "12:00", "E1", "E2"),
       // E2's S10 has no lines and lies outside: it adds nothing to b
       {"E1 S01 王一 300 305 0 5 300 2 4", "E2 S03 李二 30 30 0 0 30 1 1"}},
      {"a start typed as 8 keeps the start date from 08:00 on",
       window(d, "8", d, "23:59", "E1", "E1"),
       {"E1 S01 王一 100 105 0 5 100 1 3"}},
      {"one date from 08:00 to 12:00, both included; E9 at 12:01 has no row",
       window(d, "08:00", d, "12:00"),
       {" S04  20 20 0 0 20 1 2", "E1 S01 王一 100 105 0 5 100 1 3", "E2 S03 李二 30 30 0 0 30 1 1"}},
      {"the dates between the edges whatever their time",
       window(before, "23:30", next, "00:00", "E1", "E2"),
       {"E1 S02 王一 150 105 50 5 150 2 4", "E2 S03 李二 31 31 0 0 31 2 2"}},
      {"the day before from 23:00 on",
       window(before, "23:00", d, "07:00", "E1", "E2"),
       {"E1 S08 王一 999 999 0 0 999 1 1", "E2 S10 李二 1 1 0 0 1 1 1"}},
      {"nothing in the window", window(d, "12:02", d, "23:59"), {}},
      {"an end before the start", window(next, "", d, "23:59"), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows(c.s), c.rows) << c.what;
  EXPECT_EQ(tempTables(), 0);
}

TEST_P(EmpDaily, RunHandsTheLayoutItsVariables) {
  fillSales();
  // The mark is 264 blanks, 20 characters and 216 blanks, 500 in all. The layout gets characters
  // 265 to 274 as cname1 and the ten after them as cname2, so a shift by one place would show in
  // both names.
  frame::globals().xsysmark =
      QString(264, QLatin1Char(' ')) + QStringLiteral("ABCDEFGHIJ0123456789") + QString(216, QLatin1Char(' '));
  ReportOutput day1 = EmployeeDayReport::run(frame::defaultWorkspace(), {false, day(), {}, {}, {}, "E1", "E2"});
  EXPECT_EQ(day1.layout, "rpdatesales1");
  EXPECT_EQ(day1.variables.get("dBDate").toDate(), day());
  // Day mode has no end date and no times, and the layout receives them as empty text.
  EXPECT_EQ(day1.variables.get("dEdate").toString(), "");
  EXPECT_EQ(day1.variables.get("dBtime").toString(), "");
  EXPECT_EQ(day1.variables.get("cBsalesno").toString(), "E1");
  EXPECT_EQ(day1.variables.get("cEsalesno").toString(), "E2");
  EXPECT_EQ(day1.variables.get("cname1").toString(), "ABCDEFGHIJ");
  EXPECT_EQ(day1.variables.get("cname2").toString(), "0123456789");
  ReportOutput span = EmployeeDayReport::run(frame::defaultWorkspace(), window(day(), "8:00", day().addDays(1), ""));
  EXPECT_EQ(span.variables.get("dEdate").toDate(), day().addDays(1));
  // The variables carry the normalised times, as compared, and not what was typed: 8:00 arrives as
  // 08:00 and an empty end as 00.
  EXPECT_EQ(span.variables.get("dBtime").toString(), "08:00");
  EXPECT_EQ(span.variables.get("dEtime").toString(), "00");
}

// Time mode from its menu entry with the entry's rights, the window typed in, to the pages.
TEST_P(EmpDaily, TimeModeScreenFromItsMenuEntryToPdf) {
  fillSales();
  frame::setting::putStored(frame::setting::amtdec.id, "2");
  // The screen shows the time window only when this setting is '1'; the day mode test below leaves
  // it alone and finds the window hidden.
  frame::setting::put(frame::setting::empsaletime, '1');
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().setRights(3, 8, "1101111111");  // no preview
  QMainWindow w;
  auto* s = openFromMenu<EmpDailyScreen>(w, QStringLiteral("員工日銷售表"), "pdatesales1");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "員工銷售日報表");
  EXPECT_TRUE(s->timeMode());
  EXPECT_EQ(s->userRight().trimmed(), "1101111111");
  EXPECT_TRUE(s->printPanel()->button(forms::PrintPanel::Preview)->isHidden());
  EXPECT_EQ(s->dateBox()->caption(), "銷貨日期");
  EXPECT_EQ(s->dateBox()->box()->text(), frame::dateText(day()));
  // The end opens on the next day with an empty time, which amounts to the whole of today.
  EXPECT_EQ(s->endDateBox()->text(), frame::dateText(day().addDays(1)));
  EXPECT_TRUE(s->startTimeBox()->text().isEmpty());
  for (QWidget* c : std::initializer_list<QWidget*>{s->startTimeBox(), s->toLabel(), s->endDateBox(), s->endTimeBox()})
    EXPECT_FALSE(c->isHidden()) << c->accessibleName().toStdString();
  EXPECT_EQ(s->salesRange()->beginValue().trimmed(), "E1");
  EXPECT_EQ(s->salesRange()->endValue().trimmed(), "E2");
  auto* start = s->findChild<forms::TextBox*>("Stextbox1");
  auto* endTime = s->findChild<forms::TextBox*>("Stextbox3");
  // Both boxes are found by object name, so a renamed box stops the test here instead of being
  // used as a null pointer.
  ASSERT_TRUE(start && endTime);
  EXPECT_EQ(start->accessibleName(), "開始時間");
  start->setText("8:00");
  endTime->setText("12:00");
  const QString pdf = file("tmp/pdatesales1.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  // The text taken from a PDF can hold compatibility forms of characters; NFKC folds them to the
  // usual ones so that the searches below can match.
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  // The employee range left as it opens takes every bill: no employee, or one no longer on file.
  for (const char* part : {"員工銷售日報表", "08:00 至", "12:00", "E1", "王一", "李二", "E9", "300.00", "305.00",
                           "357.00", "第 1 頁/共 1 頁", "合 計"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("150.00")) << "07:59 is before the window";

  shown.clear();
  // From 23:00 today to 00 tomorrow there is no bill: the last one today is at 12:01 and
  // tomorrow's is at 10:00. The run must then show the message and leave no file.
  start->setText("23:00");
  endTime->setText("");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"此期間內沒有資料"});
  EXPECT_TRUE(s->lastResult().files.isEmpty());
  // Asked while the screen is still open, so the run itself has to have dropped its tables, not
  // the closing of the screen.
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

TEST_P(EmpDaily, DayModeScreenHidesTheWindowAndRefusesABadDate) {
  fillSales();
  frame::setting::putStored(frame::setting::amtdec.id, "0");
  auto* s = qobject_cast<EmpDailyScreen*>(frame::ScreenRegistry::instance().open("pdatesales1"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->timeMode()) << "empsaletime untouched";
  for (QWidget* c : std::initializer_list<QWidget*>{s->startTimeBox(), s->toLabel(), s->endDateBox(), s->endTimeBox()})
    EXPECT_TRUE(c->isHidden());
  EXPECT_EQ(s->selection().date, day());
  // A typed employee not on file is refused when the box is left.
  forms::BareKeyField* to = s->salesRange()->endBox();
  EXPECT_EQ(to->lookup.showForm, "seeksales");
  // E7 is not in sales, so the check on leaving the box returns false and shows one message.
  to->setText("E7");
  shown.clear();
  EXPECT_FALSE(to->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
  s->salesRange()->beginBox()->setText("");
  // E9 has bills but is not in sales. The leave check is not called here, and the range prints as
  // set: empty to E9 takes in all of the day's bills, 20 + 150 + 31 + 7 = 208, shown without
  // decimals because amtdec is 0.
  s->salesRange()->endBox()->setText("E9");
  const QString pdf = file("tmp/day.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
  for (const char* part : {"銷貨日期:", "E9", "208"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();

  shown.clear();
  // Month 13 and day 45 cannot be a date; the message must repeat the box's caption and the typed
  // text.
  s->dateBox()->box()->setText("2024/13/45");
  s->run({2, 0, 0, {}, {}});
  EXPECT_EQ(shown, QStringList{"銷貨日期「2024/13/45」日期錯誤,請重新輸入"});
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// Runs each TEST_P above once per backend. The backend's name becomes part of the test name, so it
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, EmpDaily, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
