/*
 * Runs xreport2 and xreport on a three-row table and a one-field layout inside a temporary folder,
 * and checks what they report, print and leave on disk. The context's hooks stand in for dialogs,
 * previews and the spreadsheet: they append to one log, so a test can check which steps ran and in
 * what order. Page totals travel through the variable nTotpage, which a test sets before the call
 * and reads back after it. Log, answers, settings and variables last for a whole test, so a test
 * with several runs resets what the next one depends on.
 */
#include <gtest/gtest.h>

#include "platform/report/drivers.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

using testing::dec;

// xreport2 / xreport with every dialog answered by the test.
class Drivers : public ::testing::Test {
 protected:
  // The context keeps pointers to data_ and vars_, and the hooks capture the fixture, so they work
  // only as long as this object lives.
  void SetUp() override {
    testing::app();
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("rpt"));
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    QDir(dir_.path()).mkpath(QStringLiteral("prg"));
    // The detail band is so tall that a page holds one row: three rows make three pages. The field
    // prints nTotpage beside the goods number, so the page text shows which total was in force
    // while rendering.
    testing::writeText(
        sub(QStringLiteral("rpt/rptotal.layout")),
        QStringLiteral(
            "[band detail height=250]\nfield x=0 y=0 w=80 h=6 expr=\"goodno + ' of ' + ALLTRIM(STR(nTotpage))\"\n"));
    data_ = MemoryDataSource({{QStringLiteral("goodno"), ColumnType::Text},
                              {QStringLiteral("qty"), ColumnType::Number},
                              {QStringLiteral("day"), ColumnType::Date}});
    // The quotes in the first name and the null date in the second row are there for the CSV
    // check, where quotes must be doubled and a null date must leave an empty field.
    data_.addRow({QStringLiteral("G1 \"big\""), dec("1.5"), QDate(2024, 1, 2)});
    data_.addRow({QStringLiteral("G2"), dec("-2"), QDate()});
    data_.addRow({QStringLiteral("G3"), dec("3"), QDate(2024, 1, 4)});
    ctx_.request.searchPath = {sub(QStringLiteral("rpt"))};
    ctx_.request.data = &data_;
    ctx_.variables = &vars_;
    ctx_.tempFolder = sub(QStringLiteral("tmp"));
    ctx_.prgFolder = sub(QStringLiteral("prg"));
    ctx_.currentFolder = dir_.path();
    ctx_.hooks.status = [this](const QString& m) { log_ << QStringLiteral("status:") + m; };
    ctx_.hooks.info = [this](const QString& m) { log_ << QStringLiteral("info:") + m; };
    // Answers are used up from the front. With none left the reply is No, so an unexpected
    // question does not stop the run but still shows up in the log.
    ctx_.hooks.askYesNo = [this](const QString& q) {
      log_ << QStringLiteral("ask:") + q;
      return answers_.isEmpty() ? false : answers_.takeFirst();
    };
    // The document is copied because the test looks at its pages after the driver has returned.
    ctx_.hooks.showPreview = [this](ReportDocument& doc, bool previewer) {
      shown_ = doc;
      log_ << (previewer ? QStringLiteral("previewer") : QStringLiteral("preview"));
      return ReportResult{true, QString(), doc.pageCount(), doc.pageCount(), {}};
    };
    ctx_.hooks.openSpreadsheet = [this](const QString& f) {
      log_ << QStringLiteral("excel:") + f;
      return true;
    };
    ctx_.hooks.runExportProgram = [this](const QString& p) {
      log_ << QStringLiteral("hook:") + QFileInfo(p).fileName();
      return true;
    };
  }
  QString sub(const QString& p) const { return QDir(dir_.path()).filePath(p); }
  int totpage() const { return static_cast<int>(toDecimal(vars_.get(QStringLiteral("nTotpage"))).toLongLong()); }
  QTemporaryDir dir_;
  MemoryDataSource data_;
  Variables vars_;
  DriverContext ctx_;
  QStringList log_;
  QList<bool> answers_;
  ReportDocument shown_;
};

// With mode ' ' a total of 12 or -3 is kept as given, while 0, -1, -2 or no variable makes the
// driver count, which gives 3. Modes '1' and '2' count even when the caller passed 12.
TEST_F(Drivers, PageCountFollowsTheSettingAndTheCallersTotal) {
  const struct {
    char mode;
    int entry;  // nTotpage on entry; 999 = none
    int seen;   // what the layout prints
  } cases[] = {{' ', 12, 12}, {' ', -3, -3}, {' ', -1, 3}, {' ', 0, 3},
               {' ', -2, 3},  {' ', 999, 3}, {'1', 12, 3}, {'2', 12, 3}};
  for (const auto& c : cases) {
    // The driver writes its count back into nTotpage, so without this a 3 from one case would be
    // the entry value of the next.
    vars_.clear();
    if (c.entry != 999) vars_.set(QStringLiteral("nTotpage"), number(Decimal(c.entry)));
    ctx_.settings.pagecountmode = QLatin1Char(c.mode);
    log_.clear();
    ReportResult r = xreport2(ctx_, 2, QStringLiteral("rptotal"), 0, 0);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(log_.first(), QStringLiteral("status:報表資料整理中,請稍後!...."));
    EXPECT_EQ(log_.last(), QStringLiteral("preview"));
    // The total must be right in two places: in the variable the caller reads afterwards and in
    // the text already laid out on the page.
    EXPECT_EQ(totpage(), c.seen) << c.mode << " " << c.entry;
    EXPECT_EQ(shown_.pageText(0), QStringLiteral("G1 \"big\" of %1").arg(c.seen)) << c.mode << " " << c.entry;
    // The count through a scratch file leaves nothing behind.
    EXPECT_TRUE(QDir(ctx_.tempFolder).entryList(QDir::Files).isEmpty());
  }
  // The second argument picks the output: 2 ended in the plain preview above, 3 ends in the
  // previewer.
  vars_.set(QStringLiteral("nTotpage"), dec("-1"));
  EXPECT_TRUE(xreport2(ctx_, 3, QStringLiteral("rptotal"), 0, 0).ok);
  EXPECT_EQ(log_.last(), QStringLiteral("previewer"));
}

TEST_F(Drivers, PrinterFaultComesBackWithTheDataUntouched) {
  ctx_.request.printerName = QStringLiteral("NoSuchPrinter-3");
  vars_.set(QStringLiteral("nTotpage"), dec("-1"));
  ReportResult r = xreport2(ctx_, 1, QStringLiteral("rptotal"), 2, 3);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, QStringLiteral("找不到印表機:NoSuchPrinter-3,請檢查印表機設定"));
  // The variable went in as -1, so the pages were counted although the printing failed.
  EXPECT_EQ(totpage(), 3);
  EXPECT_EQ(data_.rowCount(), 3);
  // The request still names the missing printer, but a preview run reports the layout it cannot
  // find.
  ReportResult missing = xreport2(ctx_, 2, QStringLiteral("nolayout"), 0, 0);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, QStringLiteral("找不到報表格式檔:nolayout"));
}

TEST_F(Drivers, ExportModeRunsTheHookOrOffersTheRawTable) {
  // With an export program: it runs, nothing is asked, no page count.
  testing::writeText(sub(QStringLiteral("prg/ex_pdaysales.prg")), QStringLiteral("* export"));
  ctx_.request.searchPath << sub(QStringLiteral("prg"));
  vars_.set(QStringLiteral("nTotpage"), dec("-1"));
  ASSERT_TRUE(xreport2(ctx_, 6, QStringLiteral("rptotal"), 0, 0, QStringLiteral("ex_pdaysales")).ok);
  // The whole log is compared, so a status message or a question would fail here too.
  EXPECT_EQ(log_, QStringList{QStringLiteral("hook:ex_pdaysales.prg")});
  EXPECT_EQ(totpage(), -1);

  // Without one, two No answers change nothing.
  log_.clear();
  // The first No declines the raw data export, the second declines creating an export program.
  answers_ = {false, false};
  ASSERT_TRUE(xreport2(ctx_, 6, QStringLiteral("rptotal"), 0, 0, QStringLiteral("ex_pcard")).ok);
  EXPECT_EQ(log_, (QStringList{QStringLiteral("ask:匯出格式檔未製作,檔名:ex_pcard  !以原始資料匯出EXCEL"),
                               QStringLiteral("ask:自動產生匯出格式檔:ex_pcard")}));
  EXPECT_TRUE(QDir(ctx_.tempFolder).entryList(QDir::Files).isEmpty());

  // Yes: the raw rows go into a CSV file that the spreadsheet opens.
  log_.clear();
  // A single Yes is enough: the second question is not reached once the raw export is accepted.
  answers_ = {true};
  ReportResult csv = xreport2(ctx_, 6, QStringLiteral("rptotal"), 0, 0, QStringLiteral("ex_pcard"));
  ASSERT_TRUE(csv.ok);
  ASSERT_EQ(csv.files.size(), 1);
  EXPECT_TRUE(csv.files[0].endsWith(QStringLiteral(".csv")));
  EXPECT_EQ(log_.last(), QStringLiteral("excel:") + csv.files[0]);
  const QByteArray bytes = testing::readAll(csv.files[0]);
  // These three bytes are the UTF-8 byte order mark, which lets a spreadsheet recognise the
  // encoding of Chinese text.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Texts are quoted, numbers stand bare, dates read yyyy/mm/dd and rows end in CR LF. G2 ends in
  // a comma because its date is null.
  EXPECT_EQ(
      QString::fromUtf8(bytes.mid(3)),
      QStringLiteral("goodno,qty,day\r\n\"G1 \"\"big\"\"\",1.5,2024/01/02\r\n\"G2\",-2,\r\n\"G3\",3,2024/01/04\r\n"));

  // No, then Yes: the template program is copied under the export name.
  testing::writeText(sub(QStringLiteral("prg/stdrptexport.prg")), QStringLiteral("* template"));
  testing::writeText(sub(QStringLiteral("prg/stdrptexport.fxp")), QStringLiteral("compiled"));
  log_.clear();
  // The No passes over the raw export, the Yes accepts the copy. Both template files, .prg and
  // .fxp, must arrive under the new name.
  answers_ = {false, true};
  ASSERT_TRUE(xreport2(ctx_, 6, QStringLiteral("rptotal"), 0, 0, QStringLiteral("ex_pweek")).ok);
  EXPECT_TRUE(QFile::exists(sub(QStringLiteral("prg/ex_pweek.prg"))));
  EXPECT_TRUE(QFile::exists(sub(QStringLiteral("prg/ex_pweek.fxp"))));
  EXPECT_EQ(log_.last(), QStringLiteral("info:自生匯出格式檔:prg\\ex_pweek.* 已完成,修改格式請至調整功能修改"));
}

TEST_F(Drivers, XreportWritesTextAndAsksForPages) {
  vars_.set(QStringLiteral("nTotpage"), dec("0"));  // xreport counts nothing: the caller sets the total
  log_.clear();
  ReportResult r = xreport(ctx_, 3, QStringLiteral("rptotal"), 0);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(r.files.size(), 1);
  // The driver chooses the file name, so it is taken from the result and then expected in both
  // messages.
  const QString file = r.files[0];
  EXPECT_TRUE(file.endsWith(QStringLiteral(".txt")));
  EXPECT_EQ(log_, (QStringList{QStringLiteral("status:檔案名稱:") + file,
                               QStringLiteral("info:檔案名稱:") + file + QStringLiteral("  轉檔完成")}));
  // The 0 is printed as it was set, where xreport2 in its ' ' mode would have replaced it by 3.
  EXPECT_TRUE(QString::fromUtf8(testing::readAll(file)).contains(QStringLiteral("G3 of 0")));

  ctx_.settings.rptfiletype = QLatin1Char('2');  // produces nothing
  log_.clear();
  EXPECT_TRUE(xreport(ctx_, 3, QStringLiteral("rptotal"), 0).files.isEmpty());
  EXPECT_TRUE(log_.isEmpty());

  int asked = 0;
  ctx_.settings.pagepick = QLatin1Char('1');
  // The page range goes in and out by reference. The hook also captures the local counter by
  // reference, so it must not be called after this test ends.
  ctx_.hooks.pickPages = [&](int& first, int& last) {
    ++asked;
    EXPECT_EQ(first, 1);
    first = 2;
    last = 3;
  };
  ctx_.request.printerName = QStringLiteral("NoSuchPrinter-4");
  // The absent printer makes the run fail without printing, and the counter shows that the pages
  // were still asked for, once.
  EXPECT_FALSE(xreport(ctx_, 1, QStringLiteral("rptotal"), 0).ok);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace sp::report
