// The adjust windows: a hook is stored only when it applies to its screen, a layout only when
// the report runtime reads it, and missing files are named.
#include <QPlainTextEdit>
#include <QRadioButton>

#include "forms/framework/screens/listsavebar.h"
#include "forms/framework/search/pickers.h"
#include "goodsscreens_fixture.h"
#include "masters/adjustwindow.h"
#include "masters/goods/pgoodsscreen.h"
#include "masters/stoplist/endsalesscreen.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::forms;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// Works the adjust windows on files in the test folder, then checks the messages in shown and the
// bytes on disk. Steps for modal windows are queued with driveModals before the click that opens
// the first one, and each step acts only on the window whose object name it expects. Presses
// inside a step are posted, so the step can return before the next modal window opens.
// waitForSteps then runs the event loop until the queue is empty.
class AdjustTest : public GoodsScreens {
 protected:
  // Creates the folder first, since opening a file for writing does not. Existing content is
  // replaced. A failed open ends only this helper, not the test that called it.
  void write(const QString& rel, const QByteArray& text) {
    QDir(folder()).mkpath(QFileInfo(file(rel)).path());
    QFile f(file(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // The marker text keeps a file that is not there apart from an empty one.
  QByteArray read(const QString& rel) {
    QFile f(file(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  // A click that runs after the driver's step has returned (the windows it opens are modal).
  static void later(QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); }
  // Returns false for any other window without touching it. The step keeps the bare name pointer,
  // so pass a string literal or something else that outlives the step.
  static Step on(const char* window, std::function<void(QWidget*)> act) {
    return [window, act](QWidget* m) {
      if (m->objectName() != QLatin1String(window)) return false;
      act(m);
      return true;
    };
  }
  static Step press(const char* window, const char* button) {
    // The button is looked up when the step runs, because the window does not exist yet when the
    // step is built.
    return on(window, [button](QWidget* m) { later(child<QAbstractButton>(m, button)); });
  }
  // Replaces the whole text of the editor and presses OK. Whether the editor then closes depends
  // on the text: a refused one needs a further step.
  static Step edit(const QString& text) {
    return on("zqedit", [text](QWidget* m) {
      sp::test::expectFitsSmallScreen(m, QStringLiteral("zqedit"));
      child<QPlainTextEdit>(m, "editor")->setPlainText(text);
      later(child<QAbstractButton>(m, "okbtn"));
    });
  }
  // Waits at most 500 times 10 ms, about five seconds. Running out of time is no failure in
  // itself; the checks after the call have to show it.
  void waitForSteps() {
    for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  }
};

TEST_P(AdjustTest, EndSalesHookIsCheckedAgainstTheScreenBeforeItIsStored) {
  auto* s = qobject_cast<EndSalesScreen*>(frame::ScreenRegistry::instance().open("endsales"));
  ASSERT_TRUE(s);
  GuardedButton* adjust = s->findChild<ListSaveBar*>("cmdmenu1")->findChild<GuardedButton*>("showbtn");

  // No hook yet: the window names the file it looked for.
  QString caption, options;
  // The caption and options are copied out inside the step, before OK is posted, for checking
  // after the window has closed.
  driveModals({on("scr_endsales",
                  [&](QWidget* m) {
                    caption = m->windowTitle();
                    for (QRadioButton* r : m->findChildren<QRadioButton*>()) options += r->text() + ";";
                    later(child<QAbstractButton>(m, "okbtn"));
                  }),
               press("scr_endsales", "quitbtn")});
  QTest::mouseClick(adjust, Qt::LeftButton);
  waitForSteps();
  EXPECT_EQ(caption, "調整視窗");
  EXPECT_EQ(options, "欄位名稱調整(Screen);") << "one item, offered once";
  const QString path = QDir::toNativeSeparators(file("prg/Scr_endsales"));
  EXPECT_EQ(shown, QStringList{"欄位名稱調整檔(" + path + "),不存在"});

  // A hook naming no control of the screen is refused and the file kept; then a good one is stored.
  write("prg/scr_endsales", "* 本店\n");
  // The message for an absent file spells the name Scr_endsales; once the file exists, the path is
  // shown with its lower-case name.
  const QString stored = QDir::toNativeSeparators(file("prg/scr_endsales"));
  shown.clear();
  // The first text is refused as a whole because form1.nosuch does not exist, although its
  // importbtn line is good. The editor then has to be quit. The second text is accepted and the
  // editor closes itself, so the next step is already for scr_endsales.
  driveModals({press("scr_endsales", "okbtn"), edit("importbtn.caption = \"匯入檔\"\nform1.nosuch.caption = \"x\"\n"),
               press("zqedit", "quitbtn"), press("scr_endsales", "okbtn"), edit("importbtn.caption = \"匯入檔\"\n"),
               press("scr_endsales", "quitbtn")});
  QTest::mouseClick(adjust, Qt::LeftButton);
  waitForSteps();
  // No step left over means that each expected window came up, in this order.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(shown,
            (QStringList{"請按確定鈕開始編譯程式!", "調整程式" + stored + "有誤,請修正", "請按確定鈕開始編譯程式!"}));
  EXPECT_EQ(read("prg/scr_endsales"), "importbtn.caption = \"匯入檔\"\n");
  // left(3) would give 匯入檔 if the check had changed the caption, so equality with the two
  // characters 匯入 shows that it did not.
  EXPECT_EQ(s->importButton()->text().left(3), "匯入") << "the open screen is not changed by the check";
  s->close();
  QApplication::processEvents();

  // The next opening runs the stored hook.
  auto* again = qobject_cast<EndSalesScreen*>(frame::ScreenRegistry::instance().open("endsales"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->importButton()->caption(), "匯入檔");
}

TEST_P(AdjustTest, GoodsListLayoutIsReadByTheReportRuntimeBeforeItIsStored) {
  QFile src(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpgood4.layout"));
  ASSERT_TRUE(src.open(QIODevice::ReadOnly));
  const QByteArray layout = src.readAll();
  // The shipped layout is copied into the test folder, so the edits below never reach the source
  // tree.
  write("rpt/rpgood4.layout", layout);
  PGoodsScreen list;
  ASSERT_TRUE(list.start());
  // Built directly and not opened as a picker, so its buttons can be clicked from here; only the
  // editor needs queued steps.
  AdjustWindow w(*adjustPart("scr_pgoods"), &list);
  ASSERT_TRUE(w.start());
  EXPECT_EQ(w.windowTitle(), "調整處理視窗");
  ASSERT_TRUE(w.layouts());
  w.items()->setValue(1);    // 報表格式調整(Report)
  w.layouts()->setValue(5);  // 單價表
  EXPECT_EQ(w.layoutPath(), file("rpt/rpgood4.layout"));

  // The unknown attribute nosuch stands on the fourth line of this text, which is the line the
  // message must name.
  driveModals({edit("[report]\ntitle=x\n[band detail height=5]\nfield x=0 y=0 w=10 h=5 expr=goodno nosuch=1\n"),
               press("zqedit", "quitbtn")});
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  waitForSteps();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], "請按確定鈕開始編譯程式!");
  EXPECT_TRUE(shown[1].startsWith("報表格式 rpgood4 第 4 行")) << shown[1].toStdString();
  // The refused text must leave the stored layout byte for byte as it was.
  EXPECT_EQ(read("rpt/rpgood4.layout"), layout);

  shown.clear();
  // Only a caption changes, so the report runtime still reads the layout and the new text is
  // stored.
  const QString changed = QString::fromUtf8(layout).replace("售價一", "一級價");
  driveModals({edit(changed)});
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  waitForSteps();
  EXPECT_EQ(shown, QStringList{"請按確定鈕開始編譯程式!"});
  EXPECT_EQ(read("rpt/rpgood4.layout"), changed.toUtf8());

  // The export program and the list's own hook: missing files are named.
  shown.clear();
  // Neither of these two files was written, so OK shows a message and opens no editor; no steps
  // are queued.
  w.items()->setValue(3);
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  w.items()->setValue(2);
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"匯出檔(" + QDir::toNativeSeparators(file("prg/ex_pgoods")) + "),不存在",
                                "欄位名稱調整檔(" + QDir::toNativeSeparators(file("prg/Scr_pgoods")) + "),不存在"}));
}

TEST_P(AdjustTest, EveryWindowIsRegisteredWithItsItems) {
  const QStringList names{"scr_goods", "scr_endsales", "scr_posgset", "scr_bom", "scr_pbom", "scr_pgoods"};
  for (const QString& n : names) {
    EXPECT_TRUE(hasPicker(n)) << n.toStdString();
    ASSERT_TRUE(adjustPart(n)) << n.toStdString();
  }
  // The name is found in spite of its capital S. The second and third layout options share one
  // file, so the list may hold duplicates.
  EXPECT_EQ(adjustPart("Scr_pbom")->layouts, (QStringList{"rpbom", "rpbom_m", "rpbom_m"}));
  EXPECT_EQ(adjustPart("scr_pgoods")->layoutOptions.last(), "圖片表(含成本)");
  EXPECT_EQ(adjustPart("scr_bom")->caption, "調整視窗");
  EXPECT_EQ(adjustPart("scr_pbom")->caption, "調整處理視窗");
}

// The customer screens' windows: which file each choice edits, and missing files named whole.
TEST_P(AdjustTest, CustomerWindowsEditTheFileTheirChoicesName) {
  struct Case {
    const char* window;
    int item, second;  // second: the hook or layout option, 0 for none
    const char* file;  // what the window looks for, under the program folder
  };
  // None of these files exists in the test folder, so each OK names the path it looked for. For
  // example, scr_ctm with item 1 and hook 2 leads to prg/Scr_attention.
  const Case cases[] = {
      {"scr_ctmgood", 1, 0, "prg/Scr_ctmgood"},
      {"scr_ctmgood", 2, 0, "prg/Scr_ctmgood"},
      {"scr_ctm", 1, 1, "prg/Scr_ctm"},
      {"scr_ctm", 1, 2, "prg/Scr_attention"},
      {"scr_ctm", 2, 3, "prg/Scr_ctmm"},
      {"scr_pctm", 1, 3, "rpt/rpctm2.layout"},
      {"scr_pctm", 2, 3, "prg/Scr_pctm"},
      {"scr_pctm", 3, 1, "prg/ex_pctm"},
      {"scr_pctmgood", 1, 0, "rpt/rpctmg.layout"},
      {"scr_pctmgood", 3, 0, "prg/ex_pctmgood"},
      {"scr_plabelc", 1, 5, "rpt/rppost2.layout"},
      {"scr_plabelc", 1, 2, "rpt/lplabelc.layout"},
      {"scr_plabelc", 2, 5, "prg/Scr_plabelc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.file);
    ASSERT_TRUE(hasPicker(c.window));
    const AdjustPart* part = adjustPart(c.window);
    ASSERT_TRUE(part);
    // No screen is passed: the window must start and find its file without one.
    AdjustWindow w(*part, nullptr);
    ASSERT_TRUE(w.start());
    sp::test::expectFitsSmallScreen(&w, QString::fromLatin1(c.window));
    w.items()->setValue(c.item);
    if (c.second) {
      // Hook options are used where the window has them, as in scr_ctm; otherwise the second
      // choice is a layout.
      OptionGroup* second = w.hooks() ? w.hooks() : w.layouts();
      ASSERT_TRUE(second);
      second->setValue(c.second);
    }
    shown.clear();
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    const QString rel = QString::fromLatin1(c.file);
    // The folder and prefix decide the wording: rpt/ is a layout, ex_ an export program, anything
    // else a hook.
    const QString kind = rel.startsWith("rpt/") ? "報表格式檔(" : rel.contains("/ex_") ? "匯出檔(" : "欄位名稱調整檔(";
    EXPECT_EQ(shown, QStringList{kind + QDir::toNativeSeparators(file(rel)) + "),不存在"});
  }
  EXPECT_EQ(adjustPart("scr_plabelc")->items.size(), 2) << "no export program for labels";
  EXPECT_EQ(adjustPart("scr_ctm")->caption, "調整視窗");
  EXPECT_EQ(adjustPart("scr_pctm")->caption, "調整處理視窗");
}

// A satellite form's hook is not at hand as a screen: the form of each line is checked.
TEST_P(AdjustTest, SatelliteHookIsCheckedForItsForm) {
  // The hook must exist beforehand, or OK would only report it as absent and the editor would
  // never open.
  write("prg/scr_attention", "* 聯絡人\n");
  AdjustWindow w(*adjustPart("scr_ctm"), nullptr);
  ASSERT_TRUE(w.start());
  w.hooks()->setValue(2);
  shown.clear();
  // The first text lacks quotes around its value and is refused. The second goes straight into the
  // editor, with no quit between, and is stored.
  driveModals({edit("form1.label1.caption = 聯絡人\n"), edit("form1.label1.caption = \"聯絡人\"\n")});
  QTest::mouseClick(w.okButton(), Qt::LeftButton);
  waitForSteps();
  const QString path = QDir::toNativeSeparators(file("prg/scr_attention"));
  EXPECT_EQ(shown,
            (QStringList{"請按確定鈕開始編譯程式!", "調整程式" + path + "有誤,請修正", "請按確定鈕開始編譯程式!"}));
  // The comment line written at the start is gone, because the editor's text replaces the whole
  // file.
  EXPECT_EQ(read("prg/scr_attention"), QByteArray("form1.label1.caption = \"聯絡人\"\n"));
}

GOODS_SCREENS_BACKENDS(AdjustTest);

}  // namespace
