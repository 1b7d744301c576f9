// The report screens' adjust windows: registered by name, the items of each member, and the
// files they edit (a missing layout opens empty and is made; missing programs are named).
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "forms/framework/search/pickers.h"
#include "reports/framework/reportadjust.h"
#include "reports/reports.h"
#include "support/programfixture.h"

using namespace sp;
using namespace sp::reports;

namespace {

// Drives the windows in which a site adjusts a report's layout, screen hook and export profile. A
// test queues steps, each naming the modal window it answers, then opens a window by its
// registered name and waits until the steps are used up. Only then does it compare the messages
// collected in shown and the files on disk. The program is started and the report screens are
// registered before each test, since the windows are found by name.
class ReportAdjustWindows : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // startProgram may fail fatally, which ends that call but not this one; registering screens
    // would then work on a program that is not running.
    if (HasFatalFailure()) return;
    registerReportsScreens();
  }
  void TearDown() override { stopProgram(); }
  // Runs the event loop so that queued clicks are carried out, for at most 500 x 10 ms or about 5
  // seconds. Running out of time is not reported here, so tests compare stepsLeft() with 0
  // afterwards.
  void waitForSteps() {
    for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  }
  QByteArray read(const QString& rel) {
    QFile f(file(rel));
    // The marker text keeps a file that is not there apart from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  // Makes a step that answers the text editor: it notes what the editor opened with, replaces it
  // and presses OK. The text is copied into the step, but before is a bare pointer, so the
  // caller's string must live until the step has run.
  static Step edit(const QString& text, QString* before = nullptr) {
    return on("zqedit", [text, before](QWidget* m) {
      auto* e = m->findChild<QPlainTextEdit*>("editor");
      if (before) *before = e->toPlainText();
      e->setPlainText(text);
      // Queued and not clicked on the spot, so the step has returned before the window acts on the
      // button.
      later(m->findChild<QAbstractButton*>("okbtn"));
    });
  }
};

TEST_P(ReportAdjustWindows, MemberPartsFollowTheFamily) {
  ReportAdjust ranking;
  // The names follow from the screen's own: "scr_" in front gives the window and "ex_" in front
  // the export program. The choices become the captions of the two layouts.
  ranking.screen = "pctmtot";
  ranking.layouts = {"rpctmtot", "rpctmtoo"};
  ranking.choiceCaption = "報表型態";
  ranking.choices = {"表格", "圖表"};
  const masters::AdjustPart p = reportAdjustPart(ranking);
  EXPECT_EQ(p.name, "scr_pctmtot");
  EXPECT_EQ(p.caption, "調整處理視窗");
  EXPECT_EQ(p.items, (QList<masters::AdjustPart::Item>{masters::AdjustPart::Report, masters::AdjustPart::Screen,
                                                       masters::AdjustPart::Export}));
  EXPECT_EQ(p.layoutOptions, (QStringList{"表格", "圖表"}));
  EXPECT_EQ(p.exportProgram, "ex_pctmtot");
  EXPECT_TRUE(p.createMissingLayout);

  ASSERT_TRUE(forms::hasPicker("scr_pusermark"));
  // Asked for with a capital S although registered in lower case: the lookup ignores case.
  const masters::AdjustPart* rights = masters::adjustPart("Scr_pusermark");
  ASSERT_TRUE(rights);
  EXPECT_EQ(rights->items,
            (QList<masters::AdjustPart::Item>{masters::AdjustPart::Report, masters::AdjustPart::Export}));
  EXPECT_EQ(rights->layouts, QStringList{"rpumark"});
  EXPECT_TRUE(rights->layoutOptions.isEmpty());
}

// scr_pusermark opened by name as the print panel opens it: no Screen item, the layout made when
// missing and stored once the runtime reads it, the missing export program named.
TEST_P(ReportAdjustWindows, RightsPrintoutWindowOpensByNameAndEditsItsFiles) {
  const QString layout = "[report]\ntitle=x\n[band detail height=5]\nfield x=0 y=0 w=20 h=5 expr=funno\n";
  // The starting text of before differs from an empty one, so the later check proves that the
  // editor really opened and was empty.
  QString title, items, name, before = "(not opened)";
  driveModals({on("scr_pusermark",
                  [&](QWidget* m) {
                    title = m->windowTitle();
                    for (QRadioButton* r : m->findChildren<QRadioButton*>()) items += r->text() + ";";
                    if (auto* w = qobject_cast<forms::FormSet*>(m)) name = w->future2.toString();
                    later(m->findChild<QAbstractButton*>("okbtn"));  // Report, chosen at opening
                  }),
               edit(layout, &before),
               on("scr_pusermark",
                  [&](QWidget* m) {
                    // This window has no Screen item, so Export is the second button. In windows
                    // with all three items it is the third.
                    m->findChildren<QRadioButton*>().at(1)->setChecked(true);  // Export
                    later(m->findChild<QAbstractButton*>("okbtn"));
                  }),
               pressIn("scr_pusermark", "quitbtn")});
  // The name is passed with a trailing blank, which must be gone when the window stores it. After
  // each item the window comes back, so one call serves all four steps.
  forms::openPicker("scr_pusermark", {nullptr, QStringLiteral("pusermark "), 5, 20, {}});
  waitForSteps();
  // A step left over would mean that an expected window never opened.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(title, "調整處理視窗");
  EXPECT_EQ(items, "報表格式調整(Report);匯出程式調整(Export);");
  EXPECT_EQ(name, "pusermark");
  EXPECT_EQ(before, "") << "a layout not made yet opens empty";
  EXPECT_EQ(read("rpt/rpumark.layout"), layout.toUtf8());
  // Storing the layout brings the prompt to start compiling; choosing Export brings the message
  // with the full path of the absent file.
  EXPECT_EQ(shown, (QStringList{"請按確定鈕開始編譯程式!",
                                "匯出檔(" + QDir::toNativeSeparators(file("prg/ex_pusermark")) + "),不存在"}));
}

// Every member is registered; the window opens on the table layout, or on the layout of the
// unticked box; the ordering screen's window offers no export.
TEST_P(ReportAdjustWindows, EveryMemberIsRegisteredWithItsLayouts) {
  const QList<ReportAdjust> members = reportAdjustMembers();
  EXPECT_EQ(members.size(), 21);
  // Being listed is not enough: each member must also have a window that can be opened by name.
  for (const ReportAdjust& m : members) EXPECT_TRUE(forms::hasPicker("scr_" + m.screen)) << m.screen.toStdString();
  // Where a screen has two layouts, the first is the one used at opening. For pdayci that is
  // rpdayci2, the list without separate sheets.
  struct Case {
    const char* window;
    QStringList layouts;
    bool screen, exporting;
  } cases[] = {
      {"scr_pdateclass", {"rpdateclass"}, true, true},       {"scr_pdatesales", {"rpdatesales"}, true, true},
      {"scr_pctmtot", {"rpctmtot", "rpctmtoo"}, true, true}, {"scr_pogtot", {"rpogtot", "rpogtoto"}, true, true},
      {"scr_pdayci", {"rpdayci2", "rpdayci"}, true, true},   {"scr_pdayoa", {"rpdayoa", "rpdayoat"}, true, true},
      {"scr_output3", {"rpoutfmtg"}, true, false},
  };
  using Item = masters::AdjustPart::Item;
  for (const Case& c : cases) {
    const masters::AdjustPart* p = masters::adjustPart(QLatin1String(c.window));
    // Fatal, since the checks after it read through the pointer.
    ASSERT_TRUE(p) << c.window;
    EXPECT_EQ(p->layouts, c.layouts) << c.window;
    EXPECT_EQ(p->items.contains(Item::Screen), c.screen) << c.window;
    EXPECT_EQ(p->items.contains(Item::Export), c.exporting) << c.window;
  }
}

// Screen and Export of a site without the files name them; a hook with a faulty line is refused.
TEST_P(ReportAdjustWindows, DailyReportWindowNamesMissingFilesAndRefusesAFaultyHook) {
  // Only the folder is made, so the messages below come from the missing files and not from a
  // missing folder.
  QDir(folder()).mkpath("prg");
  // Builds a step that picks an item by its position and confirms: 0 is Report, 1 is Screen and 2
  // is Export in this window.
  auto choose = [](int item) {
    return on("scr_pdateclass", [item](QWidget* m) {
      m->findChildren<QRadioButton*>().at(item)->setChecked(true);
      later(m->findChild<QAbstractButton*>("okbtn"));
    });
  };
  QString before;
  driveModals({choose(1), choose(2), pressIn("scr_pdateclass", "quitbtn")});
  forms::openPicker("scr_pdateclass", {nullptr, QStringLiteral("pdateclass"), 5, 20, {}});
  waitForSteps();
  EXPECT_EQ(shown, (QStringList{"欄位名稱調整檔(" + QDir::toNativeSeparators(file("prg/Scr_pdateclass")) + "),不存在",
                                "匯出檔(" + QDir::toNativeSeparators(file("prg/ex_pdateclass")) + "),不存在"}));

  // A hook line the screen does not know is refused with the file's name; the editor opens again.
  QFile hook(file("prg/Scr_pdateclass"));
  ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
  hook.write("thisformset.caption = \"x\"\n");
  // Closing writes the content to disk before the window reads it.
  hook.close();
  shown.clear();
  // The faulty text is refused and the editor comes back, so a second editor step is needed to
  // leave it with its quit button. The last step then closes the window itself.
  driveModals({choose(1), edit("thisformset.nosuchthing(\n"),
               on("zqedit", [](QWidget* m) { later(m->findChild<QAbstractButton*>("quitbtn")); }),
               pressIn("scr_pdateclass", "quitbtn")});
  forms::openPicker("scr_pdateclass", {nullptr, QStringLiteral("pdateclass"), 5, 20, {}});
  waitForSteps();
  EXPECT_EQ(stepsLeft(), 0u);
  // Stops the test if a message is missing, as the next lines read the list by index.
  ASSERT_GE(shown.size(), 2) << shown.join("|").toStdString();
  EXPECT_EQ(shown[0], "請按確定鈕開始編譯程式!");
  EXPECT_EQ(shown[1], "調整程式" + QDir::toNativeSeparators(file("prg/Scr_pdateclass")) + "有誤,請修正");
  // The file still holds its earlier line: a refused text never replaces what was stored.
  EXPECT_EQ(read("prg/Scr_pdateclass"), QByteArray("thisformset.caption = \"x\"\n"));
}

// The export profile is read when it is stored: a faulty one is refused, a sound one kept.
TEST_P(ReportAdjustWindows, ExportProfileIsReadBeforeItIsStored) {
  QDir(folder()).mkpath("prg");
  QFile f(file("prg/ex_pdateclass"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A profile already on disk lets the test see what the editor loads and what a refused text
  // leaves behind.
  f.write("format=xlsx\n");
  f.close();
  // Kept in a variable because the item is chosen twice, once for the refused profile and once for
  // the sound one.
  auto exportItem = on("scr_pdateclass", [](QWidget* m) {
    m->findChildren<QRadioButton*>().at(2)->setChecked(true);
    later(m->findChild<QAbstractButton*>("okbtn"));
  });
  QString before;
  // The order is fixed: choose Export, enter the faulty profile, quit the editor that returns,
  // choose Export again, enter the sound profile, quit. Just the first edit gets before, so it
  // shows the content from disk.
  driveModals({exportItem, edit("format=csv\nformat=ods\n", &before),
               on("zqedit", [](QWidget* m) { later(m->findChild<QAbstractButton*>("quitbtn")); }), exportItem,
               edit("format=csv\ncolumn field=schno caption=\"班別\"\n"), pressIn("scr_pdateclass", "quitbtn")});
  forms::openPicker("scr_pdateclass", {nullptr, QStringLiteral("pdateclass"), 5, 20, {}});
  waitForSteps();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(before, "format=xlsx\n");
  ASSERT_GE(shown.size(), 2) << shown.join("|").toStdString();
  EXPECT_EQ(shown[1], "調整程式" + QDir::toNativeSeparators(file("prg/ex_pdateclass")) + "有誤,請修正");
  // The comparison is by bytes, so it also covers the Chinese caption being stored as UTF-8.
  EXPECT_EQ(read("prg/ex_pdateclass"), QByteArray("format=csv\ncolumn field=schno caption=\"班別\"\n"));
}

// Every test here runs once for each backend, although the files it checks lie on disk and not in
// the database.
INSTANTIATE_TEST_SUITE_P(Backends, ReportAdjustWindows, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
