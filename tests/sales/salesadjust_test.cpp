// The adjust windows of the sales document and its prints: which layout the report item opens,
// the custom layout's refusals, the goods-name item under gudcon, the hook check before a hook
// is stored, and the opener's adjust right.
#include "sales/salesadjustwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include "forms/framework/search/pickers.h"
#include "frame/settings/settings.h"
#include "sales/prints/poutput.h"
#include "sales/prints/poutputdialog.h"
#include "sales/prints/salesprinttable.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

using namespace sp;
using namespace sp::sales;
using sp::test::ProgramFixture;

namespace {

// Takes the layout choice as a plain function, without a window or stored settings. The
// customer-goods flag matters only in some rows: format '0' with lines '1' changes from rpoutfmt2
// to rpoutfmtcg, while format '1' gives rpoutfmt1 even with the flag set.
TEST(SalesAdjustLayouts, ReportItemFollowsThePrintSettings) {
  struct Case {
    SalesAdjustKind kind;
    char fmt, lines;
    bool cg;
    const char* layout;
  };
  const Case cases[] = {
      {SalesAdjustKind::Poutput, 'E', '0', false, "rpoutfmtio"},
      {SalesAdjustKind::Poutput, '0', '1', false, "rpoutfmt2"},
      {SalesAdjustKind::Poutput, '0', '1', true, "rpoutfmtcg"},
      {SalesAdjustKind::Poutput, '0', '0', false, "rpoutfmt"},
      {SalesAdjustKind::Poutput, '1', '0', true, "rpoutfmt1"},
      {SalesAdjustKind::Poutput, '9', '1', false, "rpoutfmt98"},
      {SalesAdjustKind::Poutput, 'D', '0', false, ""},
      {SalesAdjustKind::Poutput, 'F', '0', false, ""},
      {SalesAdjustKind::Poutput, ' ', '0', false, "rpoutfmt"},  // a new store: the standard layout
      {SalesAdjustKind::Poutput2, 'E', '0', false, "rpoutfmt9"},
      {SalesAdjustKind::Poutput2, '0', '1', false, "rpoutfmt9_a"},
      {SalesAdjustKind::Output, '0', '0', false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.kind) << c.fmt << c.lines << c.cg);
    EXPECT_EQ(salesAdjustLayout(c.kind, QLatin1Char(c.fmt), QLatin1Char(c.lines), c.cg), QLatin1String(c.layout));
  }
  EXPECT_EQ(salesAdjustItems(SalesAdjustKind::Poutput).size(), 4);
  // The list counts from 0 while the window's buttons count from 1, so this is the item the tests
  // below pick with choose(w, 2).
  EXPECT_EQ(salesAdjustItems(SalesAdjustKind::Output).value(1).caption, "貨品名稱調整(Program)");
  // A name with a directory part gives no path, whether it climbs out of the folder or goes
  // further down.
  EXPECT_EQ(prgFilePath("../sysinit.ovl"), QString());
  EXPECT_EQ(prgFilePath("a/b"), QString());
}

class SalesAdjustTest : public ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // Layouts are looked up in the source tree's rpt folder, so the layout files named in the
    // tests have to exist there. Programs and hooks go to the prg folder of the test's own
    // directory.
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    createTables({"goods"});
    QDir(folder()).mkpath("prg");
  }
  void TearDown() override { stopProgram(); }

  // A failed ASSERT_TRUE leaves only this helper and the calling test runs on. The file is closed
  // when f goes out of scope, so its text is on disk on return.
  void write(const QString& rel, const QString& text) {
    QFile f(file(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  QString read(const QString& rel) {
    QFile f(file(rel));
    // The marker text lets a check tell a file that was never written from one that is empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
  }
  // The text editor of the adjust window: types `text` and stores (or leaves it).
  static Step editor(const QString& text, bool store = true) {
    // The text and the flag are captured by value, because the step runs after this function has
    // returned.
    return on("zqedit", [text, store](QWidget* m) {
      if (auto* e = m->findChild<QPlainTextEdit*>("editor")) e->setPlainText(text);
      later(m->findChild<QAbstractButton*>(store ? "okbtn" : "quitbtn"));
    });
  }
  static void choose(SalesAdjustWindow& w, int item) { w.items()->button(item)->click(); }
  bool shownHas(const QString& s) const {
    for (const QString& m : shown)
      if (m.contains(s)) return true;
    return false;
  }
};

TEST_P(SalesAdjustTest, LayoutItemAndCustomLayout) {
  // Mark 282 supplies the format character of the layout table above, and mark 269 further down
  // the lines character.
  frame::setmark(282, 1, "E");
  // This has to be set before the window starts: it decides whether the customer-goods box exists
  // at all.
  frame::setnmark("5", 136, 1, "1");
  SalesAdjustWindow w(SalesAdjustKind::Poutput, "poutput", nullptr);
  ASSERT_TRUE(w.start());
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("salesadjust"));
  EXPECT_EQ(w.windowTitle(), "調整處理視窗");
  EXPECT_EQ(w.chosenAction(), AdjustAction::Layout);
  EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "rpoutfmtio.layout");
  // isVisibleTo asks whether the box would show along with the window, so the check does not
  // depend on the window being on screen.
  EXPECT_TRUE(w.customerGoodsTick()->isVisibleTo(&w));
  EXPECT_FALSE(w.customerGoodsTick()->isChecked());
  // The marks change while the window is open, and chosenFile() must follow at once: '0' with '1'
  // gives rpoutfmt2, and ticking the box turns that into rpoutfmtcg.
  frame::setmark(282, 1, "0");
  frame::setmark(269, 1, "1");
  EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "rpoutfmt2.layout");
  w.customerGoodsTick()->setChecked(true);
  EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "rpoutfmtcg.layout");
  // A receipt-printer setting names no layout.
  frame::setmark(282, 1, "D");
  w.run();
  EXPECT_TRUE(shownHas("報表檔未存在於RPT目錄中!"));

  // The custom item: its box shows only while chosen; a missing or non-bare name is refused.
  EXPECT_FALSE(w.fileName()->isVisibleTo(&w));
  choose(w, 4);
  EXPECT_TRUE(w.fileName()->isVisibleTo(&w));
  EXPECT_EQ(w.fileName()->box()->text(), "udfrpt1");
  // The first two are bare names without a file. "../rpt/rpoutfmt" would lead back to an existing
  // layout, so it is its form that gets it refused, as with the absolute path.
  for (const char* name : {"udfrpt1", "nosuch", "../rpt/rpoutfmt", "/tmp/x"}) {
    shown.clear();
    w.fileName()->box()->setText(name);
    w.run();
    EXPECT_EQ(shown, QStringList{"報表檔未存在於RPT目錄中!"}) << name;
  }
  // An existing one opens in the layout editor.
  w.fileName()->box()->setText("rpoutfmt");
  EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "rpoutfmt.layout");
  choose(w, 1);
  EXPECT_FALSE(w.fileName()->isVisibleTo(&w));

  // Without ctmgoodcol the customer-goods box is not offered.
  frame::setnmark("5", 136, 1, "0");
  SalesAdjustWindow w2(SalesAdjustKind::Poutput2, "poutput2", nullptr);
  ASSERT_TRUE(w2.start());
  EXPECT_EQ(w2.customerGoodsTick(), nullptr);
  // Marks 282 and 269 still hold "D" and "1" from above. "D" leaves the first window without a
  // layout, but this one still finds rpoutfmt9_a.
  EXPECT_EQ(QFileInfo(w2.chosenFile()).fileName(), "rpoutfmt9_a.layout");
  w.release();
  w2.release();
}

TEST_P(SalesAdjustTest, GoodsNameProgram) {
  SalesAdjustWindow w(SalesAdjustKind::Output, "output", nullptr);
  ASSERT_TRUE(w.start());
  EXPECT_EQ(w.windowTitle(), "調整視窗");
  choose(w, 2);
  // Mark 332 switches the goods-name item. While it is "0" the run ends with a message, opens no
  // editor and creates no file.
  frame::setmark(332, 1, "0");
  w.run();
  EXPECT_EQ(shown, QStringList{"無此調整功能"});
  EXPECT_FALSE(QFileInfo::exists(file("prg/gudc")));

  // Created when missing; a faulty expression is refused and never stored.
  frame::setmark(332, 1, "1");
  shown.clear();
  // The first text breaks off after the plus sign, so the editor comes back for the second one.
  // Only that one may reach the file.
  driveModals({editor("goodname +"), editor("ALLTRIM(goodname) + spec")});
  w.run();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(read("prg/gudc"), "ALLTRIM(goodname) + spec");
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], "請按確定鈕開始編譯程式!");
  EXPECT_TRUE(shown[1].startsWith("程式") && shown[1].endsWith("編寫錯誤,請修正")) << shown[1].toStdString();
  shown.clear();
  // This expression is well formed but names an unknown field, and it is refused too. Leaving the
  // editor afterwards must keep the program stored before.
  driveModals({editor("nosuchfield * 2"), editor("", false)});
  w.run();
  EXPECT_EQ(read("prg/gudc"), "ALLTRIM(goodname) + spec");
  w.release();
}

TEST_P(SalesAdjustTest, HookIsCheckedAgainstItsScreen) {
  // The print dialog is handed to the adjust window as the screen that hooks are checked against:
  // thisform.xpage_line exists on it, thisform.nosuch does not.
  PoutputDialog print("S001", false, nullptr);
  ASSERT_TRUE(print.start());
  SalesAdjustWindow w(SalesAdjustKind::Poutput, "poutput", &print);
  ASSERT_TRUE(w.start());
  choose(w, 2);
  w.run();
  ASSERT_EQ(shown.size(), 1);
  // Unlike the goods-name program, a missing hook is not created: the item reports it and stops.
  EXPECT_TRUE(shown[0].startsWith("欄位名稱調整檔(") && shown[0].endsWith("scr_poutput),不存在"))
      << shown[0].toStdString();

  write("prg/scr_poutput", "thisform.xpage_line = 5\n");
  shown.clear();
  // One bad line refuses the whole text, though its first line is valid, so the file changes only
  // with the second text.
  driveModals({editor("thisform.xpage_line = 8\nthisform.nosuch = 1\n"), editor("thisform.xpage_line = 8\n")});
  w.run();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(read("prg/scr_poutput"), "thisform.xpage_line = 8\n");
  EXPECT_TRUE(shownHas("編寫錯誤,請修正"));

  // The export item: the program of the screen name received.
  choose(w, 3);
  EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "ex_poutput");
  shown.clear();
  w.run();
  EXPECT_TRUE(shown.value(0).startsWith("匯出檔(")) << shown.value(0).toStdString();
  // The adjust window was given a pointer to the print dialog, so it is released first.
  w.release();
  print.release();
}

TEST_P(SalesAdjustTest, OpenersAdjustRight) {
  registerSalesPrints();
  frame::setmark(40, 1, "1");
  forms::FormSet opener("output", "opener", static_cast<QWidget*>(nullptr));
  ASSERT_TRUE(opener.start());
  // The seventh place of the right string is the only one that differs from the string used
  // further down, so it alone decides whether the window opens.
  opener.setUserRight("1111110111");
  forms::PickRequest r;
  r.caller = &opener;
  r.value = QStringLiteral("output");
  // openPicker returns true even though the window is refused, so the refusal shows only in the
  // message.
  ASSERT_TRUE(forms::openPicker("scr_output", r));
  EXPECT_EQ(shown, QStringList{"使用權限不足,不可使用此功能"});
  shown.clear();
  opener.setUserRight("1111111111");
  driveModals({pressIn("scr_output", "quitbtn")});
  ASSERT_TRUE(forms::openPicker("scr_output", r));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(shown.isEmpty());
  // The receipt printer's window edits its template, created when missing.
  driveModals({editor("{{goodname}}"), pressIn("scr_poutpute2", "quitbtn")});
  r.value = QStringLiteral("poutpute2");
  // Works the window from inside its own modal loop by picking item 2 and running it. If no adjust
  // window is active when the timer fires, it does nothing, and the file check at the end then
  // fails.
  auto openTemplate = [] {
    auto* w = qobject_cast<SalesAdjustWindow*>(QApplication::activeModalWidget());
    if (!w) return;
    w->items()->button(2)->click();
    w->run();
  };
  // The timer is started before openPicker, which blocks until the window closes, and so fires
  // while the window is open. The quit step is queued behind the editor step and cannot close the
  // window before the template is stored.
  QTimer::singleShot(50, openTemplate);
  ASSERT_TRUE(forms::openPicker("scr_poutpute2", r));
  EXPECT_EQ(read("prg/scr_poutprg"), "{{goodname}}");
  opener.release();
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesAdjustTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
