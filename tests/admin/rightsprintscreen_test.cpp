// The rights printout: the prepared rows and variables of one user, the run through the report
// driver with rpumark, and the window the users form's print button opens by name.
#include <QDir>
#include <QFile>
#include <QRadioButton>

#include "admin/rightsprintout.h"
#include "admin/rightsprintscreen.h"
#include "optrights_fixture.h"
#include "platform/db/values.h"
#include "reports/reports.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::admin;
using namespace sp::admin::test;

namespace {

class RightsPrint : public RightsWindows {
 protected:
  void SetUp() override {
    RightsWindows::SetUp();
    if (HasFatalFailure()) return;
    // A1's rows are stored out of number order, so a printout by funno shows that it was sorted.
    // 03-02 has no right at all and must still be printed.
    right("A1", "07-03", "系統密碼設定", "1111111000");
    right("A1", "01-01", "貨品基本資料", "1000000000");
    right("A1", "03-02", "每日交班日報", "0000000000");
    right("B2", "01-01", "貨品基本資料", "1111111111");
    // A second account with a single row of its own, to tell whether a printout took the account
    // it was asked for.
    add("psusermark", {{"logno", "B2"}, {"logname", "李大同"}});
    // The shipped layout, where the program looks for it.
    QDir(folder()).mkpath("rpt");
    // QFile::copy() neither creates folders nor overwrites a file, so the rpt folder has to be
    // made first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpumark.layout"), file("rpt/rpumark.layout")));
  }
  // Stores one rights row. The same string fills the ten flag fields and usright, so the two agree
  // as they would after a stamp.
  void right(const char* account, const char* funno, const char* funname, const char* flags) {
    QString err;
    auto c =
        db::Cursor::openTable(*db_, QStringLiteral("psuseritem"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    c->setValue("logno", account);
    c->setValue("funno", funno);
    c->setValue("funname", funname);
    for (int f = 0; f < 10; ++f) c->setValue(OptionalRights::flagField(f), QVariant(flags[f] == '1'));
    c->setValue("usright", flags);
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // Leaves the cursor past the last row; a caller must position it again before reading fields.
  static QStringList funnos(db::Cursor& c) {
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next()) out << c.text("funno");
    return out;
  }
  // A file that cannot be read gives a marker text, so a lost output file can be told from an
  // empty one in a failed comparison.
  QString text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
  }
};

}  // namespace

TEST_P(RightsPrint, PreparedRowsAndVariablesOfOneUser) {
  // From the stored rows: every column of the rights rows, by funno; the password never given.
  RightsPrintout p = RightsPrintout::prepare(*db_, nullptr, "A1");
  ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
  ASSERT_TRUE(p.rows);
  EXPECT_EQ(funnos(*p.rows), (QStringList{"01-01", "03-02", "07-03"}));
  // Compared with the table's definition, so a column added to psuseritem is expected in the
  // printout's rows as well.
  EXPECT_EQ(p.rows->columnCount(), db_->tableDef("psuseritem")->fields.size());
  // Position 2 is the third row, 07-03. Its flags 1111111000 are set from 0 to 6, so ok6 is the
  // last one on and ok7 the first one off.
  ASSERT_TRUE(p.rows->go(2));
  EXPECT_EQ(p.rows->text("funname"), "系統密碼設定");
  EXPECT_TRUE(p.rows->flag("ok6"));
  EXPECT_FALSE(p.rows->flag("ok7"));
  EXPECT_EQ(p.rows->text("usright"), "1111111000");
  const std::pair<const char*, const char*> vars[] = {
      {"cLogno", "A1"},    {"cLogname", "王小明"}, {"cDeptno", "D01"}, {"cAddress", "台北市信義路1號"},
      {"cTel", "02-1234"}, {"cLogname2", "小明"},  {"cLogname3", ""},  {"cLogname4", ""},
      {"cLogname5", ""},   {"cRem", "夜班"},
  };
  for (const auto& [name, value] : vars) EXPECT_EQ(p.variables.get(name).toString(), QString::fromUtf8(value)) << name;
  // Goes through the names the printout really has, not only the ten listed above, so a variable
  // added later is checked too.
  for (const QString& n : p.variables.names())
    EXPECT_FALSE(p.variables.get(n).toString().contains("verifier")) << n.toStdString();
  // The page total is -1 as long as nothing has counted the pages; a preview run replaces it.
  EXPECT_EQ(db::toDecimal(p.variables.get("nTotpage")), db::Decimal(-1));

  // From the users form's open views: the row it shows, as it shows it.
  UsersFormStandIn* form = usersForm();
  // Changed in the form's view only and not saved, so finding this name in the printout shows that
  // the view was read and not the stored user.
  form->user()->setValue("logname", "改名中");
  ASSERT_TRUE(form->rights()->go(0));
  form->rights()->setValue("funname", "畫面上的名稱");
  RightsPrintout shown = RightsPrintout::prepare(*db_, &form->ws(), "A1");
  EXPECT_EQ(shown.variables.get("cLogname").toString(), "改名中");
  ASSERT_TRUE(shown.rows->first());
  EXPECT_EQ(shown.rows->text("funname"), "畫面上的名稱");
  // Another account than the one shown: its stored rows.
  RightsPrintout other = RightsPrintout::prepare(*db_, &form->ws(), "B2");
  EXPECT_EQ(other.variables.get("cLogname").toString(), "李大同");
  EXPECT_EQ(funnos(*other.rows), QStringList{"01-01"});
  form->release();

  // A user without rights rows: the header over an empty table.
  RightsPrintout none = RightsPrintout::prepare(*db_, nullptr, "C3");
  // Having no rows is not an error: the row cursor exists with a count of 0, and the header
  // variables are still filled.
  EXPECT_TRUE(none.error.isEmpty());
  EXPECT_EQ(none.rows->count(), 0);
  EXPECT_EQ(none.variables.get("cLogno").toString(), "C3");
}

TEST_P(RightsPrint, RunHandsTheRowsToTheDriverWithRpumark) {
  EXPECT_STREQ(RightsPrintout::kLayout, "rpumark");
  RightsPrintout p = RightsPrintout::prepare(*db_, nullptr, "A1");
  // The layout reads every variable and column it names.
  const auto printed = p.renderTo(file("tmp/a1.txt"), report::OutputMode::TextFile);
  ASSERT_TRUE(printed.ok) << printed.message.toStdString();
  QString t = text(file("tmp/a1.txt"));
  // The layout pads its columns with blanks. Without them the texts are found wherever they stand
  // on the line, which is why the labels below are written without blanks.
  t.remove(' ');
  for (const char* part : {"系統權限設定資料表", "使用識別碼:A1", "王小明", "台北市信義路1號", "夜班", "01-01",
                           "貨品基本資料", "每日交班日報", "系統密碼設定", "第1頁"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(part))) << part << "\n" << t.toStdString();
  // The rows must come out by funno, 01-01, 03-02 and 07-03, which is not the order they were
  // stored in.
  EXPECT_LT(t.indexOf("貨品基本資料"), t.indexOf("每日交班日報"));
  EXPECT_LT(t.indexOf("每日交班日報"), t.indexOf("系統密碼設定"));
  RightsPrintout none = RightsPrintout::prepare(*db_, nullptr, "C3");
  ASSERT_TRUE(none.renderTo(file("tmp/c3.txt"), report::OutputMode::TextFile).ok);
  EXPECT_TRUE(text(file("tmp/c3.txt")).remove(' ').contains("使用識別碼:C3"));

  // Two previews in a row: the pages counted each time, nothing of either left in the temporary folder.
  for (int run = 0; run < 2; ++run) {
    QString previewed;
    // The step is set up before run(), which shows the preview window. The close is queued, so the
    // step finishes with the window still there and its title already read.
    driveModals({[&](QWidget* m) {
      previewed = m->windowTitle();
      QMetaObject::invokeMethod(m, "close", Qt::QueuedConnection);
      return true;
    }});
    const report::ReportResult r = p.run({forms::PrintPreview, 0, 0, {}, {}}, nullptr);
    waitForSteps();
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(previewed.isEmpty());
    // One page after the first run and again after the second: the total is counted anew and not
    // added to the one left in the variables.
    EXPECT_EQ(db::toDecimal(p.variables.get("nTotpage")), db::Decimal(1));
  }
  // The two text files are this test's own. With them removed, anything still in the folder would
  // have been left by the previews.
  QFile::remove(file("tmp/a1.txt"));
  QFile::remove(file("tmp/c3.txt"));
  EXPECT_EQ(QDir(file("tmp")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
  // Messages collected so far are dropped, so the check after the export sees only the export's
  // own question.
  shown.clear();

  // The run of 資料匯出 without an export program: Yes writes the rows the driver was given.
  answers = {frame::kMsgYes};
  const report::ReportResult r = p.run({forms::PrintExport, 0, 0, "ex_pusermark", {}}, nullptr);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(shown, QStringList{"匯出格式檔未製作,檔名:ex_pusermark  !以原始資料匯出EXCEL"});
  ASSERT_EQ(r.files.size(), 1);
  const QStringList lines = text(r.files.first()).split("\r\n", Qt::SkipEmptyParts);
  // One heading line with the column names and A1's three rows.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].contains("funno") && lines[0].contains("usright") && lines[0].contains("ok9"));
  EXPECT_TRUE(lines[1].contains("\"01-01\""));
  EXPECT_TRUE(lines[3].contains("\"07-03\"") && lines[3].contains("\"系統密碼設定\""));
}

// The window as the users form's print button opens it by name: its account, its panel with
// every button, an export to a file, and its adjust window.
TEST_P(RightsPrint, WindowOpenedByNameExportsAndOpensItsAdjustWindow) {
  // The window is opened by its name, so its registration must come before hasPicker() and
  // openPicker().
  reports::registerReportsScreens();
  UsersFormStandIn* form = usersForm();
  ASSERT_TRUE(forms::hasPicker("pusermark"));
  QString title, account, adjustTitle, adjustItems, adjustName;
  QStringList hidden;
  report::ReportResult exported;
  answers = {frame::kMsgYes};
  // Three steps in the order the windows come up: the print window, the adjust window opened from
  // it, and the print window again to leave it. They are set before openPicker(), and the values
  // they collect are checked after it returns.
  driveModals({on("pusermark",
                  [&](QWidget* m) {
                    auto* s = qobject_cast<RightsPrintScreen*>(m);
                    // A failed assertion in here leaves only this step and not the test.
                    ASSERT_TRUE(s);
                    sp::test::expectFitsSmallScreen(s, QStringLiteral("pusermark"));
                    title = s->windowTitle();
                    account = s->accountBox()->text();
                    // isHidden() tells whether the button itself was hidden. The names of such
                    // buttons are collected, so a failure lists them all at once.
                    for (auto b :
                         {forms::PrintPanel::Preview, forms::PrintPanel::ToFile, forms::PrintPanel::Print,
                          forms::PrintPanel::PrinterSetup, forms::PrintPanel::Export, forms::PrintPanel::Adjust})
                      if (s->printPanel()->button(b)->isHidden()) hidden << s->printPanel()->button(b)->objectName();
                    QTest::mouseClick(s->printPanel()->button(forms::PrintPanel::Export), Qt::LeftButton);
                    // The click is handled before mouseClick() returns, so the export's result is
                    // already there to be copied while the window still exists.
                    exported = s->lastResult();
                    // Pressed through later() and not directly, so this step can end and the next
                    // one can take the adjust window.
                    later(s->printPanel()->button(forms::PrintPanel::Adjust));
                  }),
               on("scr_pusermark",
                  [&](QWidget* m) {
                    adjustTitle = m->windowTitle();
                    for (QRadioButton* r : m->findChildren<QRadioButton*>()) adjustItems += r->text() + ";";
                    // The adjust window is handed the name of the report it works on in future2.
                    if (auto* w = qobject_cast<forms::FormSet*>(m)) adjustName = w->future2.toString();
                    later(child<QAbstractButton>(m, "quitbtn"));
                  }),
               pressIn("pusermark", "exitbtn")});
  forms::openPicker("pusermark", {form, QStringLiteral("A1"), 5, 20, {}});
  waitForSteps();
  // No step may be left over: that would mean one of the windows never came up and its checks
  // below compared empty values.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(title, "系統權限設定資料列印");
  EXPECT_EQ(account, "A1");
  EXPECT_TRUE(hidden.isEmpty()) << hidden.join(',').toStdString();
  ASSERT_TRUE(exported.ok) << exported.message.toStdString();
  ASSERT_EQ(exported.files.size(), 1);
  EXPECT_TRUE(exported.files.first().startsWith(file("tmp")));
  const QString csv = text(exported.files.first());
  // Each line ends in CRLF, the last one too: the heading and three rows make 4.
  EXPECT_EQ(csv.count("\r\n"), 4) << csv.toStdString();
  // The function without any right is exported like the others.
  EXPECT_TRUE(csv.contains("\"每日交班日報\""));
  EXPECT_EQ(adjustTitle, "調整處理視窗");
  EXPECT_EQ(adjustItems, "報表格式調整(Report);匯出程式調整(Export);");
  EXPECT_EQ(adjustName, "pusermark");
  form->release();
}

RIGHTS_WINDOWS_BACKENDS(RightsPrint);
