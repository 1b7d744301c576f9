/*
 * Drives the preview window through exporting, printing, mailing and searching without a real
 * dialog appearing. The fixture renders a five-page document once per test, and make() builds
 * previewers whose hooks answer from fixture members and log what they were asked. A test sets
 * those members, calls an action and then reads the logs and the files in a temporary folder.
 * Tests at the end check the captions, the export options dialog and the page range rules on their
 * own.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/report/drivers.h"
#include "platform/report/preview.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

class Previewer : public ::testing::Test {
 protected:
  // A band 250 high leaves room for one record per page, so the five records give pages reading
  // page1 to page5. Tests can then tell from the text which pages were exported.
  void SetUp() override {
    testing::app();
    ASSERT_TRUE(dir_.isValid());
    testing::writeText(
        QDir(dir_.path()).filePath(QStringLiteral("pages.layout")),
        QStringLiteral("[band detail height=250]\nfield x=0 y=0 w=80 h=6 expr=\"'page' + ALLTRIM(STR(n))\"\n"));
    // This source ends with SetUp while doc_ is used afterwards, so the tests work from the
    // rendered pages alone.
    MemoryDataSource d({{QStringLiteral("n"), ColumnType::Number}});
    for (int i = 1; i <= 5; ++i) d.addRow({number(Decimal(i))});
    ReportRequest r;
    r.layout = QStringLiteral("pages");
    r.searchPath = {dir_.path()};
    r.data = &d;
    ASSERT_TRUE(renderRequest(r, &doc_).ok);
    ASSERT_EQ(doc_.pageCount(), 5);
  }
  QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // A previewer whose dialogs answer from the test.
  std::unique_ptr<ZqPreview> make() {
    // The hooks capture the fixture and read its members when they are called. A test can
    // therefore change scope_, file_ or cancel_ after make(), and the change reaches every
    // previewer made here. The previewer must not outlive the fixture.
    auto w = std::make_unique<ZqPreview>(doc_, ZqPreview::Kind::Previewer);
    w->optionsPrompt = [this](ExportOptions& o, const QString& hint) {
      hints_ << hint;
      // False stands for a cancelled dialog. The hint is logged before that, so it is recorded
      // either way.
      if (cancel_) return false;
      o.pageScope = scope_;
      // A full path inside the temporary folder, which keeps the exported files out of the working
      // directory.
      o.outputFile = path(file_);
      return true;
    };
    w->message = [this](const QString& m) { messages_ << m; };
    w->waitMessage = [this](const QString& m) { waits_ << m; };
    w->savePrompt = [this](const QString& suggested) {
      suggested_ << suggested;
      return chosen_.isEmpty() ? suggested : chosen_;
    };
    w->fileOpener = [this](const QString& file) {
      opened_ << file;
      return openAnswer_;
    };
    return w;
  }
  QTemporaryDir dir_;
  ReportDocument doc_;
  // An empty scope_ means all pages, as parsePageScope treats it.
  QString scope_, file_ = QStringLiteral("output.pdf");
  bool cancel_ = false;
  QStringList hints_, messages_, waits_;
  QString chosen_;  // the save dialog's answer; empty: the suggestion
  QStringList suggested_, opened_;
  bool openAnswer_ = true;
};

TEST_F(Previewer, ExportsARangeAfterShowingItAndPicturesEveryPage) {
  auto w = make();
  scope_ = QStringLiteral("2-4");
  ASSERT_TRUE(w->exportReport(ExportKind::Pdf));
  // The PDF export hands the waiting window the range as typed.
  EXPECT_EQ(waits_, QStringList{QStringLiteral("2-4")});
  EXPECT_EQ(hints_.last(), QStringLiteral("本功能為簡易版,PDF僅支援英文字及英文版文件,可選購MorvanePDF轉檔套件"));
  // Pages 2, 3 and 4. The texts below check both ends, so a range shifted by one page would fail.
  EXPECT_EQ(testing::pdfPages(path(file_)), 3);
  const QString text = testing::pdfText(path(file_));
  EXPECT_TRUE(text.contains(QStringLiteral("page2")) && text.contains(QStringLiteral("page4")));
  EXPECT_FALSE(text.contains(QStringLiteral("page1")) || text.contains(QStringLiteral("page5")));

  // HTML takes the range without the waiting window; a reversed range is swapped.
  waits_.clear();
  scope_ = QStringLiteral("3-2");
  file_ = QStringLiteral("r.html");
  ASSERT_TRUE(w->exportReport(ExportKind::Html));
  EXPECT_TRUE(waits_.isEmpty());
  const QString html = QString::fromUtf8(testing::readAll(path(file_)));
  EXPECT_TRUE(html.contains(QStringLiteral("page2")) && html.contains(QStringLiteral("page3")) &&
              !html.contains(QStringLiteral("page4")));

  // Pictures ignore the range and name every page after the main name.
  file_ = QStringLiteral("output.JPG");
  ASSERT_TRUE(w->exportReport(ExportKind::Jpg));
  // scope_ still holds 3-2 from the HTML step, yet all five pages are written.
  EXPECT_EQ(w->lastFiles().size(), 5);
  // The page number goes between the main name and the suffix, and the suffix keeps its capitals.
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("output5.JPG"))));
  EXPECT_EQ(messages_.last(), QStringLiteral("轉檔完成,共轉    5張,主檔名為:") + path(QStringLiteral("output")) +
                                  QStringLiteral("1.JPG...."));

  // A cancelled options dialog writes nothing.
  cancel_ = true;
  file_ = QStringLiteral("never.xlsx");
  EXPECT_FALSE(w->exportReport(ExportKind::Xls));
  EXPECT_FALSE(QFile::exists(path(file_)));
}

TEST_F(Previewer, ExportAsksWhereThenOpensTheFile) {
  // Both previewers log into the same fixture members, but bare gets its own options and save
  // prompts.
  auto w = make();
  // The options dialog's bare name is suggested in the export folder; the file goes where chosen.
  auto bare = make();
  bare->setExportFolder(path("tmp"));
  bare->optionsPrompt = [](ExportOptions& o, const QString&) {
    // A name without a folder, unlike the full path that make() fills in, so the export folder has
    // to come into play.
    o.outputFile = QStringLiteral("output.xlsx");
    return true;
  };
  bare->savePrompt = [this](const QString& suggested) {
    suggested_ << suggested;
    return path("chosen/sales.xlsx");
  };
  ASSERT_TRUE(QDir(dir_.path()).mkpath("chosen"));
  ASSERT_TRUE(bare->exportReport(ExportKind::Xls));
  // The suggestion is only an offer: the file must appear where the save prompt answered, not in
  // tmp and not in the working directory.
  EXPECT_EQ(suggested_, QStringList{path("tmp/output.xlsx")});
  EXPECT_TRUE(QFile::exists(path("chosen/sales.xlsx")));
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("output.xlsx")));
  EXPECT_EQ(opened_, QStringList{path("chosen/sales.xlsx")});
  EXPECT_TRUE(messages_.isEmpty());

  // Nothing can open it: say where it is.
  openAnswer_ = false;
  file_ = QStringLiteral("again.xlsx");
  // The export still succeeds, since the file was written. A failed opening only adds the message
  // that tells where it lies.
  ASSERT_TRUE(w->exportReport(ExportKind::Xls));
  EXPECT_EQ(messages_,
            QStringList{"本機沒有可開啟此檔的程式,檔案已存於:" + QDir::toNativeSeparators(path("again.xlsx"))});

  // A cancelled save dialog writes nothing and opens nothing.
  opened_.clear();
  // An empty answer from the save prompt means cancel.
  bare->savePrompt = [](const QString&) { return QString(); };
  EXPECT_FALSE(bare->exportReport(ExportKind::Xls));
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(Previewer, EveryExportButtonShowsAt1024By768) {
  auto w = make();
  w->resize(1024, 768);
  w->show();
  // Lets Qt lay out the toolbars first; the visibility and positions read below would not be
  // settled before that.
  QApplication::processEvents();
  int exports = 0;
  for (QToolButton* b : w->findChildren<QToolButton*>()) {
    // A button without text is the toolbar's extension arrow, which Qt shows only when some
    // buttons do not fit.
    if (b->text().isEmpty()) {
      EXPECT_FALSE(b->isVisible()) << "a toolbar overflows";
      continue;
    }
    EXPECT_TRUE(b->isVisible()) << b->text().toStdString() << " is hidden behind the overflow";
    // The right edge of the button is converted to window coordinates, because its own position is
    // relative to its toolbar.
    EXPECT_LE(b->mapTo(w.get(), QPoint(b->width(), 0)).x(), w->width()) << b->text().toStdString();
    if (b->text().startsWith(QStringLiteral("轉")) || b->text() == QStringLiteral("開啟報表檔") ||
        b->text() == QStringLiteral("E-mail電子郵件"))
      ++exports;
  }
  EXPECT_EQ(exports, 11);
  // Saves a picture of the window only when the environment variable names a folder; a normal run
  // leaves no image.
  if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("zqpreview.png"));
}

TEST_F(Previewer, OpensSavedReportsAndFindsText) {
  auto w = make();
  file_ = QStringLiteral("saved.zqr");
  ASSERT_TRUE(w->exportReport(ExportKind::SavedReport));
  // Pages count from 0, so page4 is found at 3. A hit also moves the current page there, and -1
  // means not found.
  EXPECT_EQ(w->find(QStringLiteral("page4")), 3);
  EXPECT_EQ(w->currentPage(), 3);
  EXPECT_EQ(w->find(QStringLiteral("nothing here")), -1);

  // Starts with an empty document, so the five pages checked below can only come from the saved
  // file.
  ZqPreview other(ReportDocument{}, ZqPreview::Kind::Previewer);
  other.message = [this](const QString& m) { messages_ << m; };
  ASSERT_TRUE(other.openReport(path(file_)));
  EXPECT_EQ(other.document().pageCount(), 5);
  EXPECT_EQ(other.document().pageText(4), QStringLiteral("page5"));
  EXPECT_FALSE(other.openReport(path(QStringLiteral("missing.zqr"))));
  EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("無法開啟檔案")));
}

TEST_F(Previewer, PrintAndMailReportTheirFailures) {
  auto w = make();
  w->setPrinterName(QStringLiteral("NoSuchPrinter-2"));
  // The page prompt answers with a scope text, in which NOPRT means cancel. It returns false
  // without a message, whereas ALL gets as far as looking for the printer and reports that it is
  // missing.
  w->pageScopePrompt = [] { return QStringLiteral("NOPRT"); };
  EXPECT_FALSE(w->printReport());
  EXPECT_TRUE(messages_.isEmpty());  // 取消列印 prints nothing and says nothing
  w->pageScopePrompt = [] { return QStringLiteral("ALL"); };
  EXPECT_FALSE(w->printReport());
  EXPECT_EQ(messages_.last(), QStringLiteral("找不到印表機:NoSuchPrinter-2,請檢查印表機設定"));

  // The mailer fails without giving a reason, so the preview has to supply the standard message
  // itself.
  w->mailer = [] { return MailResult{false, QString()}; };
  EXPECT_FALSE(w->sendMail());
  EXPECT_EQ(messages_.last(), QStringLiteral("電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
}

TEST_F(Previewer, ControlsCarryTheirCaptions) {
  auto w = make();
  QStringList captions;
  for (QToolButton* b : w->findChildren<QToolButton*>()) {
    if (b->text().isEmpty()) continue;  // the toolbar's own overflow arrow
    EXPECT_EQ(b->accessibleName(), b->text());
    captions << b->text();
  }
  for (const char* c : {"尋找文字資料", "列印文件", "結束", "轉EXCEL", "轉WORD", "轉英文PDF", "轉HTML", "轉JPG",
                        "轉文字檔TXT", "轉ZQR行動報表檔", "E-mail電子郵件"})
    EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Morvane報表預覽器V1.0"));

  ExportOptions o{QString(), QStringLiteral("XLS"), QStringLiteral("output")};
  // The dialog keeps working on o itself: confirm() and cancel() below change it without returning
  // anything. The name output gets the suffix .xlsx from the kind XLS.
  ExportOptionsDialog d(o, exportHint(ExportKind::Xls));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("轉檔處理視窗"));
  EXPECT_EQ(d.fileNameEdit()->text(), QStringLiteral("output.xlsx"));
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
    EXPECT_FALSE(b->accessibleName().isEmpty()) << b->text().toStdString();
  d.rangeChoice()->setChecked(true);
  d.rangeEdit()->setText(QStringLiteral("2-4"));
  d.confirm();
  EXPECT_EQ(o.pageScope, QStringLiteral("2-4"));
  EXPECT_EQ(o.outputFile, QStringLiteral("output.xlsx"));
  // Cancelling empties the output file even after an earlier confirm, so an empty name is how the
  // caller sees that nothing is to be exported.
  d.cancel();
  EXPECT_TRUE(o.outputFile.isEmpty());
}

TEST(PageScope, FollowsThePickersRules) {
  // Typed pages count from 1 and the results from 0. The reversed 9-3 becomes 3 to 9, which is 2
  // to 8 here. A zero end leaves just the first page, so 5-0 gives page 5 alone, and a zero start
  // begins at page 1.
  const struct {
    const char* scope;
    bool cancelled;
    std::vector<int> pages;  // 0-based, of 10 pages
  } cases[] = {{"ALL", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
               {"", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
               {"9-3", false, {2, 3, 4, 5, 6, 7, 8}},
               {"5-0", false, {4}},
               {"0-2", false, {0, 1}},
               {"NOPRT", true, {}}};
  for (const auto& c : cases) {
    PageScope s = parsePageScope(QString::fromLatin1(c.scope));
    EXPECT_EQ(s.cancelled, c.cancelled) << c.scope;
    QList<int> got = pagesOf(s, 10);
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), c.pages) << c.scope;
  }
  PageNoChoice swapped = correctPageRange(9, 3);
  EXPECT_EQ(swapped.first, 3);
  EXPECT_EQ(swapped.last, 9);
  EXPECT_EQ(swapped.message, QStringLiteral("頁數起迄輸入錯誤,電腦自動調整為從    3 至     9"));
  // A range in the right order passes without a message, even up to 100, as no page count is given
  // to compare it with.
  EXPECT_TRUE(correctPageRange(1, 100).message.isEmpty());
}

}  // namespace
}  // namespace sp::report
