// The report screens' frame: rights on the print panel, the decimals, the empty rule leaving
// nothing behind, and the data export with and without the screen's profile.
#include <QDir>
#include <QFile>

#include <functional>

#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/preview.h"
#include "platform/report/report_test_support.h"
#include "reportfixture.h"
#include "reports/customers/birthdays.h"
#include "reports/customers/birthdayscreen.h"
#include "reports/customers/periodreceipts.h"
#include "reports/customers/periodreceiptsscreen.h"
#include "reports/daily/dailyreports.h"
#include "reports/daily/empdaily.h"
#include "reports/daily/empdailyscreen.h"
#include "reports/daily/monthlyreports.h"
#include "reports/daily/monthsalesscreen.h"
#include "reports/daily/salesdayreportscreen.h"
#include "reports/daily/shiftdayreport.h"
#include "reports/daily/shiftdayreportscreen.h"
#include "reports/framework/exportprofile.h"
#include "reports/listings/cardsalesscreen.h"
#include "reports/listings/goodsdetailscreen.h"
#include "reports/listings/goodssalesscreen.h"
#include "reports/listings/salesdetails.h"
#include "reports/listings/salesquery.h"
#include "reports/listings/salesqueryscreen.h"
#include "reports/listings/shiftsalesscreen.h"
#include "reports/listings/staffsalesscreen.h"
#include "reports/statistics/cardtypescreen.h"
#include "reports/statistics/cardweek.h"
#include "reports/statistics/customerrankingscreen.h"
#include "reports/statistics/employeerankingscreen.h"
#include "reports/statistics/goodskindscreen.h"
#include "reports/statistics/goodsrankings.h"
#include "reports/statistics/goodsrankscreen.h"
#include "reports/statistics/rankings.h"
#include "reports/statistics/timeslots.h"
#include "reports/statistics/timeslotscreen.h"
#include "reports/statistics/weekdayscreen.h"
#include "support/fitcheck.h"
#include "support/longwork.h"

using namespace sp;
using namespace sp::reports;
namespace setting = sp::frame::setting;

namespace {

// Checks the shift day report through its screen and its run function: button rights, decimals,
// empty and cancelled runs, exports and printing, and at the end the opening ranges of the other
// report screens. Tests that need bills call fillDay first, then run or export, and judge by the
// returned result, the messages in shown, and what remains in temporary tables and the tmp folder.
// Questions put to the user take their replies from answers, in order. Since shown gathers
// messages across calls, it is cleared before a further step is judged by them.
class ReportFrame : public sp::test::ReportFixture {
 protected:
  // Opens the screen through the registry, with the rights of a menu pair when one is given. The
  // end of the shift range is moved to Z, because fillDay has a bill of shift Z while only A and B
  // are on file. A wrong or missing screen gives null, and the failure recorded here does not stop
  // the test, so callers assert the pointer.
  ShiftDayReportScreen* open(std::optional<frame::MenuPair> pair = std::nullopt) {
    auto* s = qobject_cast<ShiftDayReportScreen*>(frame::ScreenRegistry::instance().open("pdateclass", pair));
    EXPECT_TRUE(s);
    if (s) s->shiftRange()->endBox()->setText("Z");
    return s;
  }
  // A file that cannot be opened reads as empty.
  QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString exportMessage() const { return "匯出格式檔未製作,檔名:ex_pdateclass  !以原始資料匯出EXCEL"; }
};

TEST_P(ReportFrame, PanelHidesExactlyTheButtonsWhoseRightIsZero) {
  using P = forms::PrintPanel;
  setting::put(setting::loginmode, '1');
  // The rights are stored under the pair 3, 2, the same pair the screen is opened with below;
  // another pair would not test this string.
  frame::globals().setRights(3, 2, "1010101011");
  ShiftDayReportScreen* s = open(frame::MenuPair{3, 2});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->printPanel()->objectName(), "prtseter1");
  const std::pair<P::Button, bool> hidden[] = {{P::Print, true},         {P::Preview, false}, {P::ToFile, true},
                                               {P::PrinterSetup, false}, {P::Export, true},   {P::Adjust, false},
                                               {P::Exit, false}};
  // isHidden tells whether the button itself was hidden. isVisible would also be false for a
  // button whose window is not on screen.
  for (const auto& [b, h] : hidden) EXPECT_EQ(s->printPanel()->button(b)->isHidden(), h) << b;
  s->release();
  // Opened without a pair every right is held.
  s = open();
  ASSERT_TRUE(s);
  for (const auto& [b, h] : hidden) EXPECT_FALSE(s->printPanel()->button(b)->isHidden()) << b;
  // The run button stays hidden even when every right is held, so it does not depend on the rights
  // string.
  EXPECT_TRUE(s->printPanel()->runButton()->isHidden());
  s->release();
}

TEST_P(ReportFrame, DecimalsFollowTheScreensSetting) {
  // Four different digits, so that a setting read in place of another changes the result.
  setting::putStored(setting::qtydec.id, "3");
  setting::putStored(setting::pricedec.id, "1");
  setting::putStored(setting::amtdec.id, "2");
  setting::putStored(setting::altdec.id, "4");
  struct Case {
    AmountDecimals kind;
    char mode;
    const char* amount;
  } cases[] = {
      {AmountDecimals::Amtdec, '1', "2"}, {AmountDecimals::ByMode, '1', "4"}, {AmountDecimals::ByMode, '0', "2"}};
  // Amtdec takes amtdec (2) even while the mode is 1. ByMode takes altdec (4) in mode 1 and amtdec
  // (2) in mode 0.
  for (const Case& c : cases) {
    setting::put(setting::amtdecmode, c.mode);
    report::Variables v;
    setRunDecimals(c.kind, v);
    EXPECT_EQ(v.get("camodec").toString(), c.amount);
    // The amount decimals go to two places, the run's variables and the program's globals, and
    // both must agree.
    EXPECT_EQ(frame::globals().camodec, c.amount);
    EXPECT_EQ(v.get("cqtydec").toString(), "3");
    EXPECT_EQ(v.get("cpridec").toString(), "1");
  }
  // With None the variables are left without a single name, not filled with defaults.
  report::Variables none;
  setRunDecimals(AmountDecimals::None, none);
  EXPECT_TRUE(none.names().isEmpty());
}

TEST_P(ReportFrame, EmptyResultShowsTheMessageAndLeavesNothing) {
  fillDay();
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  // fillDay's bills are of 19 and 20 May 2024; this asks for 25 May, a day without bills.
  s->dateBox()->box()->setText(frame::dateText(day().addDays(5)));
  for (int mode : {1, 2, 3, 6}) {
    shown.clear();
    s->run({mode, 0, 0, "ex_pdateclass", {}});
    // Comparing the whole list also fails on a second message, so each mode must report the empty
    // period exactly once.
    EXPECT_EQ(shown, QStringList{"此期間內沒有資料"}) << mode;
    EXPECT_TRUE(s->lastResult().files.isEmpty());
  }
  EXPECT_EQ(tempTables(), 0);
  EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
  s->release();
}

// A preparation stopped from inside its statement leaves no prepared table, says why, and the
// connection goes on: the same report runs whole afterwards.
TEST_P(ReportFrame, StoppedPreparationLeavesNothingAndSaysSo) {
  fillDay();
  // 300 more bills of shift A, copies of its first.
  ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (tradeno, tradedate, schno, amount, tamount, cashpay, crdpay) "
                                       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) "
                                       "SELECT 'U' || CAST(x AS VARCHAR(10)), o.tradedate, o.schno, o.amount, "
                                       "o.tamount, o.cashpay, o.crdpay FROM c, %1 o WHERE o.tradeno = 'T003'")
                            .arg(db().qualified("ST", "outp"))))
      << db().lastError().toStdString();
  // From the empty code to Z, so the bill of shift Z, which is not on file, is in the selection
  // too.
  const DailySelection all{day(), "", "Z"};
  sp::test::StoppingWork work(sp::test::StoppingWork::atPoll(1));
  ReportOutput out;
  {
    // The watch lasts only for this block. It has to end before the second run, which would
    // otherwise report to the same stopping work.
    const db::ProgressScope watch(db(), &work);
    out = ShiftDayReport::run(frame::defaultWorkspace(), all);
  }
  // Shows that the run really asked for progress; without a poll the stop could not have come from
  // this work.
  EXPECT_GE(work.polls, 1);
  EXPECT_TRUE(out.failed());
  EXPECT_TRUE(out.error.startsWith("作業已取消")) << out.error.toStdString();
  EXPECT_FALSE(out.rows);
  EXPECT_EQ(tempTables(), 0);

  out = ShiftDayReport::run(frame::defaultWorkspace(), all);
  ASSERT_FALSE(out.failed()) << out.error.toStdString();
  // One row for each shift, A, B and Z. The 300 copies fall into shift A and add no row, and the
  // bill of the day before is left out.
  EXPECT_EQ(out.rows->count(), 3);
  // The result is emptied before counting, so that the rows it holds are let go and their prepared
  // table can disappear.
  out = {};
  EXPECT_EQ(tempTables(), 0);
}

// 取消 on the window of a run, pressed as the user would: no preview, no file, nothing left of the
// run, and only the note that it was stopped.
TEST_P(ReportFrame, CancelOnTheProgressWindowShowsNothing) {
  fillDay();
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  for (int mode : {2, 6}) {
    SCOPED_TRACE(mode);
    QStringList said;  // every message, the notes too; the export's raw rows asked for
    // Takes the messages in place of the fixture's collection for the length of one round and
    // answers Yes to each, so an export that asks about raw rows goes on until it is cancelled.
    const frame::ScopedMessageSink all([&said](const frame::Message& m) {
      said << m.text;
      return int(frame::kMsgYes);
    });
    // Has to exist before the run starts, since run returns only when the work is over. One press
    // is expected for each mode.
    sp::test::CancelLongWork cancel;
    s->run({mode, 0, 0, "ex_pdateclass", {}});
    EXPECT_EQ(cancel.pressed, 1);
    EXPECT_FALSE(cancel.shown.isEmpty());
    // Only the last message is fixed, as an export may ask its question before the stop. With no
    // message at all, value gives an empty string and the check fails instead of reading outside
    // the list.
    EXPECT_EQ(said.value(said.size() - 1), "作業已取消") << said.join("|").toStdString();
    EXPECT_FALSE(s->lastResult().ok);
    EXPECT_TRUE(s->lastResult().files.isEmpty());
    // Looks through the whole application for a preview or progress window still on screen. Hidden
    // ones are allowed.
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->isVisible() && (qobject_cast<report::ZqPreview*>(w) || qobject_cast<QProgressDialog*>(w)))
          << w->metaObject()->className();
    EXPECT_EQ(tempTables(), 0);
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
  }
  s->release();
}

TEST_P(ReportFrame, ExportWithoutProfileOffersTheRawRowsOrTheTemplate) {
  fillDay();
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  // No twice: nothing.
  s->printPanel()->exportData();
  EXPECT_EQ(shown, (QStringList{exportMessage(), "自動產生匯出格式檔:ex_pdateclass"}));
  EXPECT_TRUE(tempFiles().isEmpty());
  EXPECT_FALSE(QFile::exists(file("prg/ex_pdateclass")));

  // Yes: every column as CSV.
  shown.clear();
  answers = {frame::kMsgYes};
  s->printPanel()->exportData();
  // Asserted, not just expected, because the next line reads the first file.
  ASSERT_EQ(s->lastResult().files.size(), 1);
  const QString csv = QString::fromUtf8(read(s->lastResult().files[0]));
  EXPECT_TRUE(csv.contains("tradeno,")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"早班\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"T003\"")) << csv.toStdString();

  // No, then Yes: the template becomes the screen's profile, which the next export runs.
  shown.clear();
  // The replies are used in the order of the questions: No to the raw rows, Yes to creating the
  // profile.
  answers = {frame::kMsgNo, frame::kMsgYes};
  s->printPanel()->exportData();
  // The third message, after the two questions; value gives an empty string if it never came.
  EXPECT_EQ(shown.value(2), "自生匯出格式檔:prg\\ex_pdateclass.* 已完成,修改格式請至調整功能修改");
  EXPECT_EQ(read(file("prg/ex_pdateclass")), read(file("prg/stdrptexport.txt")));
  shown.clear();
  // The profile now exists, so this export asks nothing and shows nothing.
  s->printPanel()->exportData();
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  EXPECT_EQ(tempTables(), 0);
  s->release();
}

// The layouts and the export template shipped beside the program stand in for what the
// program folder lacks; the folder's own copy wins.
TEST_P(ReportFrame, ShippedFilesStandInForWhatTheProgramFolderLacks) {
  // The destructor also runs when an ASSERT leaves the test early. Folders left behind would make
  // the check below fail in the next run of this test, such as the one on the other backend.
  struct Shipped {
    QDir dir{frame::shippedFolder("rpt") + "/.."};
    ~Shipped() {
      QDir(frame::shippedFolder("rpt")).removeRecursively();
      QDir(frame::shippedFolder("prg")).removeRecursively();
    }
  } shipped;
  ASSERT_FALSE(QDir(frame::shippedFolder("rpt")).exists()) << "a test folder holds shipped files";
  ASSERT_TRUE(shipped.dir.mkpath("rpt") && shipped.dir.mkpath("prg"));
  // Moved, not copied: the program folder must really lack both files, or its own copies would be
  // used and the test would prove nothing.
  ASSERT_TRUE(QFile::rename(file("rpt/rpdateclass.layout"), frame::shippedFolder("rpt") + "/rpdateclass.layout"));
  ASSERT_TRUE(QFile::rename(file("prg/stdrptexport.txt"), frame::shippedFolder("prg") + "/stdrptexport.txt"));
  fillDay();
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  s->dateBox()->box()->setText(frame::dateText(day()));
  const QString pdf = file("tmp/shipped.pdf");
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  // The dash makes pdftotext write to standard output, which run collects. If the program cannot
  // start, the text is empty and the check fails.
  EXPECT_TRUE(run("pdftotext", {pdf, "-"}).contains("早班"));

  // The template is copied into the program folder's prg as the screen's profile.
  answers = {frame::kMsgNo, frame::kMsgYes};
  // No to the raw rows, then Yes to creating the profile, this time with the template found only
  // in the shipped folder.
  s->printPanel()->exportData();
  EXPECT_EQ(read(file("prg/ex_pdateclass")), read(frame::shippedFolder("prg") + "/stdrptexport.txt"));

  // A layout of the program folder's own is the one printed.
  QByteArray own = read(frame::shippedFolder("rpt") + "/rpdateclass.layout");
  // A changed title tells the two layouts apart in the printed text; everything else stays equal.
  own.replace("每日交班日報", "本店交班表");
  QFile f(file("rpt/rpdateclass.layout"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(own);
  f.close();
  // The same PDF path is written again, so the text read next must come from this second printing.
  ASSERT_TRUE(s->renderTo(pdf, report::OutputMode::Pdf).ok) << s->lastResult().message.toStdString();
  EXPECT_TRUE(run("pdftotext", {pdf, "-"}).contains("本店交班表"));
  s->release();
}

TEST_P(ReportFrame, ExportProfileWritesItsColumnsIntoAWorkbook) {
  fillDay();
  QFile f(file("prg/ex_pdateclass"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Mixes plain fields with expressions, one of them built on the run's date variable, and gives a
  // mask to the amount alone. The first line is a comment the parser has to pass over.
  f.write(
      "# shifts of the day\nformat=xlsx\nsheet=\"交班匯出\"\n"
      "column field=schno caption=\"班別\"\ncolumn field=schname caption=\"名稱\"\n"
      "column expr=\"a\" caption=\"來客數\"\ncolumn field=amount caption=\"金額\" mask=\"999,999.99\"\n"
      "column expr=\"DTOS(dDate)\" caption=\"日期\"\n");
  f.close();
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  s->printPanel()->exportData();
  // With a profile in place there is no question and no fault to report.
  EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  EXPECT_TRUE(s->lastResult().ok);
  ASSERT_EQ(s->lastResult().files.size(), 1);
  const QString book = s->lastResult().files[0];
  // The workbook has to lie in the program folder's tmp, where the other tests look for leftovers.
  EXPECT_TRUE(book.endsWith(".xlsx") && book.startsWith(file("tmp"))) << book.toStdString();
  using report::testing::zipEntry;
  const QString strings = QString::fromUtf8(zipEntry(book, "xl/sharedStrings.xml"));
  for (const char* t : {"交班匯出", "班別", "名稱", "來客數", "早班", "晚班", "20240520"})
    EXPECT_TRUE(strings.contains(QString::fromUtf8(t))) << t << "\n" << strings.toStdString();
  // Counts and amounts are numbers a sum adds up, the amount in its mask's format.
  const QMap<QString, report::testing::XlsxCell> cells = report::testing::xlsxCells(book);
  // Shift A has two bills, T003 and T001, and is the first data row, row 3. B and Z have one bill
  // each, so the number 2 stands in C3 alone.
  EXPECT_EQ(report::testing::xlsxFind(cells, "2"), QStringList{"C3 n General"});
  // 100 + 50.5 for shift A. The cell keeps the bare number 150.5, and the mask 999,999.99 becomes
  // the number format #,##0.00.
  EXPECT_EQ(report::testing::xlsxFind(cells, "150.5"), QStringList{"D3 n #,##0.00"});
  // An amount written as text would appear among the shared strings in its masked form.
  EXPECT_FALSE(strings.contains("150.50"));
  s->release();
}

TEST_P(ReportFrame, FaultyProfileIsNamedWithItsLineAndWritesNothing) {
  fillDay();
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"format=xlsx\ncolumn feld=schno\n", ":第 2 行:不明的欄位屬性 feld"},
      {"format=ods\n", ":第 1 行:格式只可為 xlsx 或 csv"},
      {"column field=nosuch\n", ":nosuch:"},
  };
  ShiftDayReportScreen* s = open();
  ASSERT_TRUE(s);
  for (const Case& c : cases) {
    QFile f(file("prg/ex_pdateclass"));
    // Truncated each round, so that nothing of a longer earlier profile stays behind the new text.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.text);
    f.close();
    shown.clear();
    s->printPanel()->exportData();
    // Then the driver's own word that the export failed.
    ASSERT_EQ(shown.size(), 2) << c.text << shown.join("|").toStdString();
    EXPECT_TRUE(shown[1].startsWith("匯出程式執行失敗")) << shown[1].toStdString();
    EXPECT_FALSE(s->lastResult().ok);
    EXPECT_TRUE(shown[0].startsWith("調整程式" + QDir::toNativeSeparators(file("prg/ex_pdateclass")) + "有誤,請修正"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.fault))) << shown[0].toStdString();
  }
  // Checked once after the loop, so it covers the three faults together.
  EXPECT_TRUE(tempFiles().isEmpty());
  s->release();
}

TEST_P(ReportFrame, CsvProfileMasksAndQuotes) {
  fillDay();
  // Parsed and written without the screen, so the bytes of the file can be compared directly. The
  // first caption contains quotation marks; the other two columns have none and fall back to their
  // field names.
  ExportProfile p = *ExportProfile::parse(
      "format=csv\ncolumn field=schno caption=\"班 \\\"別\\\"\"\n"
      "column field=amount mask=\"9,999.9\"\ncolumn field=a\n",
      nullptr);
  ReportOutput out = ShiftDayReport::run(frame::defaultWorkspace(), {day(), "", "Z"});
  ASSERT_TRUE(out.rows);
  frame::CursorDataSource data(*out.rows);
  QString err;
  ASSERT_TRUE(p.write(data, out.variables, file("tmp/x.csv"), &err)) << err.toStdString();
  // The file starts with the UTF-8 byte order mark, and its lines end in CR LF. Quotes inside a
  // caption are doubled. A masked amount is quoted text padded to the mask's seven characters,
  // with 12.25 rounded to 12.3, while the count without a mask stays a bare number.
  EXPECT_EQ(
      read(file("tmp/x.csv")),
      QByteArray("\xEF\xBB\xBF\"班 \"\"別\"\"\",\"amount\",\"a\"\r\n\"A\",\"  150.5\",2\r\n\"B\",\"   30.0\",1\r\n"
                 "\"Z\",\"   12.3\",1\r\n"));
}

// What every report screen's ranges show on opening: each code range from the lowest to the
// highest code on file, each date range by its screen's rule (the dates on file, or today);
// and each screen fits the 1024x768 screen without scrolling its body.
TEST_P(ReportFrame, EveryScreenOpensItsRangesByOneRuleAndFitsTheSmallScreen) {
  // The fixture creates only the tables its own reports need; the other screens also read these
  // when they open.
  createTables({"goods", "cashin", "ctmkind", "kind"});
  add("possch", {{"schno", QStringLiteral("A")}});
  add("possch", {{"schno", QStringLiteral("B")}});
  // The later date belongs to the lower code, so a date range taken from the first and last
  // customer would come out reversed.
  add("ctm", {{"ctmno", QStringLiteral("C01")}, {"datadate", QDate(2024, 3, 7)}});
  add("ctm", {{"ctmno", QStringLiteral("C09")}, {"datadate", QDate(2024, 1, 5)}});
  add("sales", {{"salesno", QStringLiteral("S1")}});
  add("sales", {{"salesno", QStringLiteral("S9")}});
  add("goods", {{"goodno", QStringLiteral("G1")}});
  add("goods", {{"goodno", QStringLiteral("G9")}});
  // The bills are of 18 and 19 May and none is of today, the 20th, so a range taken from the dates
  // on file cannot be mistaken for one that opens on today.
  bill("T1", day().addDays(-2), "A", "10", "10", "0");
  bill("T2", day().addDays(-1), "B", "10", "10", "0");
  // Receipts are of 16 and 17 May, apart from the bills, which shows whether a screen reads its
  // dates from the right table.
  add("cashin", {{"cashino", QStringLiteral("R1")}, {"datadate", day().addDays(-4)}, {"ctmno", QStringLiteral("C01")}});
  add("cashin", {{"cashino", QStringLiteral("R2")}, {"datadate", day().addDays(-3)}, {"ctmno", QStringLiteral("C09")}});

  const QString shifts = "A-B", staff = "S1-S9", customers = "C01-C09", goods = "G1-G9";
  const QString sold =
      QStringLiteral("%1-%2").arg(day().addDays(-2).toString(Qt::ISODate), day().addDays(-1).toString(Qt::ISODate));
  const QString today = QStringLiteral("%1-%1").arg(day().toString(Qt::ISODate));
  const QString received =
      QStringLiteral("%1-%2").arg(day().addDays(-4).toString(Qt::ISODate), day().addDays(-3).toString(Qt::ISODate));
  struct Case {
    const char* name;
    // A function, not a finished screen, so each screen is built only when its turn comes, after
    // the rows above are stored.
    std::function<ReportScreen*()> make;
    QList<QPair<QString, QString>> ranges;  // object name, "begin-end"
  };
  // The two screens that open on today are pweek and pterp; the others with a date range take it
  // from the dates on file, pdayci from the receipts and pbirth from the customers.
  const QList<Case> cases{
      {"pdateclass", [] { return new ShiftDayReportScreen; }, {{"Pchoice_w1", shifts}}},
      {"pdatesales", [] { return new SalesDayReportScreen; }, {{"Pchoice_w1", shifts}}},
      {"pdatesales1", [] { return new EmpDailyScreen; }, {{"Pchoice_w1", staff}}},
      {"pclasssales", [] { return new ShiftSalesScreen; }, {{"Pchoice_x1", sold}, {"Pchoice_w1", shifts}}},
      {"psales",
       [] { return new StaffSalesScreen; },
       {{"Pchoice_x1", sold}, {"Pchoice_w1", staff}, {"Pchoice_w2", shifts}}},
      {"pcard", [] { return new CardSalesScreen; }, {{"Pchoice_x1", sold}}},
      {"pgoodsales",
       [] { return new GoodsSalesScreen; },
       {{"Pchoice_w1", shifts}, {"Pchoice_w2", staff}, {"Pchoice_w3", goods}, {"Pchoice_x1", sold}}},
      {"pmonthsales", [] { return new MonthSalesScreen; }, {{"Pchoice_w1", shifts}, {"Pchoice_x1", sold}}},
      {"pdayci", [] { return new PeriodReceiptsScreen; }, {{"Pchoice_x1", received}, {"Pchoice_w1", customers}}},
      {"pdayoa",
       [] { return new SalesQueryScreen; },
       {{"Pchoice_x1", sold}, {"Pchoice_w1", customers}, {"Pchoice_w2", goods}, {"Pchoice_w3", staff}}},
      {"pdayogk", [] { return new GoodsDetailScreen; }, {{"Pchoice_x1", sold}}},
      {"pbirth",
       [] { return new BirthdayScreen; },
       {{"Pchoice_x1", "2024-01-05-2024-03-07"}, {"Pchoice_w1", customers}}},
      {"pctmtot", [] { return new CustomerRankingScreen; }, {{"Pchoice_w1", customers}, {"Pchoice_x1", sold}}},
      {"psaltot", [] { return new EmployeeRankingScreen; }, {{"Pchoice_w1", staff}, {"Pchoice_x1", sold}}},
      {"pogtot",
       [] { return new GoodsRankScreen; },
       {{"Pchoice_w1", goods}, {"Pchoice_x1", sold}, {"Pchoice_w2", staff}}},
      {"pgktot",
       [] { return new GoodsKindScreen; },
       {{"Pchoice_w1", goods}, {"Pchoice_x1", sold}, {"Pchoice_w2", staff}}},
      {"ptotcard", [] { return new CardTypeScreen; }, {{"Pchoice_x1", sold}}},
      {"pweek", [] { return new WeekdayScreen; }, {{"Pchoice_w1", goods}, {"Pchoice_x1", today}}},
      {"pterp", [] { return new TimeSlotScreen; }, {{"Pchoice_w1", goods}, {"Pchoice_x1", today}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportScreen* s = c.make();
    s->setAttribute(Qt::WA_DeleteOnClose);  // as the registry opens it: its release frees it
    ASSERT_TRUE(s->start());
    EXPECT_EQ(s->info().name, QLatin1String(c.name));
    // This local list hides the fixture's shown and holds ranges, not messages.
    QStringList shown, expected;
    for (const auto* r : s->findChildren<forms::CodeRangePicker*>())
      shown << r->objectName() + ' ' + r->beginValue().trimmed() + '-' + r->endValue().trimmed();
    for (const auto* r : s->findChildren<forms::RangePicker*>())
      shown << r->objectName() + ' ' + r->beginValue().toDate().toString(Qt::ISODate) + '-' +
                   r->endValue().toDate().toString(Qt::ISODate);
    for (const auto& [name, range] : c.ranges) expected << name + ' ' + range;
    // Both lists are sorted because the pickers are found in another order than the table names
    // them. The comparison then also fails on a picker that is missing or not listed.
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    test::expectFitsSmallScreen(s, QLatin1String(c.name));
    EXPECT_FALSE(s->findChild<QWidget*>("bodyscroll")) << "fits without scrolling its body";
    // Last in the round, as the screen may be freed here and must not be used afterwards.
    s->release();
  }
}

// Every test above runs once for each backend and carries the backend's name in its own.
INSTANTIATE_TEST_SUITE_P(Backends, ReportFrame, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
