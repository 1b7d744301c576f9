// The front picture menu: its fourteen zones, their rights, the ordering rule, the exit
// zone and the links.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "frame/data/workspace.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/menus/shell.h"
#include "frame/settings/settings.h"
#include "frametest.h"
#include "screentest.h"
#include "support/testdb.h"

using namespace sp::frame;

namespace {

// Records what the front page asks of the outside: ended runs, opened addresses and, through the
// base class, messages.
class Front : public test::FrameTest {
 protected:
  // The base class must go first, because it resets the program state that the next lines fill.
  // The 500 blanks give setmark a full-length flag string in which nothing is switched on.
  void SetUp() override {
    FrameTest::SetUp();
    globals().xsysmark = QString(500, QLatin1Char(' '));
    setEndRunHandler([this] { ++ended; });
    setUrlOpener([this](const QUrl& u) {
      urls << u.toString();
      return urlAnswer;
    });
  }
  // Both handlers hold a pointer to this fixture, so they must be removed before it is destroyed.
  void TearDown() override {
    setEndRunHandler({});
    setUrlOpener({});
    FrameTest::TearDown();
  }
  // A reference has to be returned even when the name is unknown, so the failure is recorded and
  // the first zone serves as the result.
  const FrontZone& zone(const QString& screen) {
    for (const FrontZone& z : frontZones())
      if (z.screen == screen) return z;
    ADD_FAILURE() << "no zone " << screen.toStdString();
    return frontZones().first();
  }
  // Gives the position that activateZone and zoneButtons expect, or -1 for an unknown name.
  int indexOf(const QString& screen) {
    for (int i = 0; i < frontZones().size(); ++i)
      if (frontZones()[i].screen == screen) return i;
    return -1;
  }

  test::StandInScreens screens;
  int ended = 0;
  QStringList urls;
  // What the URL opener reports back; false plays a machine on which nothing could open the
  // address.
  bool urlAnswer = true;
};

}  // namespace

// Rights are looked up by pair, so a zone whose pair differed from its menu entry would obey
// another function's rights. Comparing with the menu itself keeps the two from drifting apart when
// either is edited.
TEST_F(Front, ZonesOpenTheMainMenusFunctionsWithTheSamePairs) {
  const auto& zones = frontZones();
  ASSERT_EQ(zones.size(), 14);
  QStringList names;
  for (const FrontZone& z : zones) {
    names << z.screen;
    SCOPED_TRACE(z.screen.toStdString());
    const MenuEntry* e = menuEntryForScreen(z.screen);
    ASSERT_TRUE(e);
    EXPECT_EQ(z.caption, e->caption);
    EXPECT_EQ(z.pair, e->pair);
  }
  EXPECT_EQ(names.join(','),
            "ctm,bom,goods,sales,possch,ctmgood,endsales,output3,pdateclass,pdatesales,"
            "pmonthsales,psales,pcard,pclasssales");
  EXPECT_EQ(zone("output3").caption, "點餐作業處理");
  EXPECT_EQ(zone("pmonthsales").pair, (MenuPair{3, 9}));

  FrontMenu page;
  // Must hold before the loop, which indexes the buttons and the zones side by side.
  ASSERT_EQ(page.zoneButtons().size(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(page.zoneButtons()[i]->accessibleName(), zones[i].caption);
}

// Walks through the checks in order: login switched on or not, the right to the function, and for
// ordering also an open shift.
TEST_F(Front, DecisionFollowsLoginRightsAndShift) {
  Globals& g = globals();
  g.setRights(3, 9, "0111111111");
  g.setRights(3, 1, "1111111111");
  // Login off: every zone opens without a pair, ordering straight away.
  for (const char* s : {"pmonthsales", "output3", "bom"}) {
    const ZoneDecision d = decideZone(zone(s));
    EXPECT_EQ(d.action, ZoneAction::OpenScreen) << s;
    EXPECT_EQ(d.screen, QLatin1String(s));
    EXPECT_FALSE(d.args.has_value());
  }
  // Switches login on. The rights set above had no effect until now; from here the leading "0" of
  // 3, 9 denies pmonthsales.
  ASSERT_TRUE(setmark(40, 1, "1"));
  EXPECT_EQ(decideZone(zone("pmonthsales")).action, ZoneAction::Denied);
  const ZoneDecision bom = decideZone(zone("bom"));  // no string for 2, 4: allowed
  EXPECT_EQ(bom.action, ZoneAction::OpenScreen);
  EXPECT_EQ(bom.args, ScreenArgs(MenuPair{2, 4}));
  EXPECT_EQ(decideZone(zone("output3")).action, ZoneAction::OpenShiftLogin);
  // With a shift number present, ordering opens directly and passes its pair 3, 1 along.
  g.xschno = "A";
  const ZoneDecision order = decideZone(zone("output3"));
  EXPECT_EQ(order.action, ZoneAction::OpenScreen);
  EXPECT_EQ(order.args, ScreenArgs(MenuPair{3, 1}));
  g.setRights(3, 1, "0111111111");
  EXPECT_EQ(decideZone(zone("output3")).action, ZoneAction::Denied);
  // A blank first character denies, whereas a pair with no string at all, like 2, 4 above, is
  // allowed. The two cases must not be merged.
  g.setRights(3, 1, " 111111111");  // only a "1" opens from the page
  EXPECT_EQ(decideZone(zone("output3")).action, ZoneAction::Denied);
}

TEST_F(Front, DeniedZoneShowsTheMessageAndOpensNothing) {
  // Only these two screens are registered, which is why the ctm button is found disabled at the
  // end.
  screens.add({"pmonthsales", "bom"});
  FrontMenu page;
  // Login and rights change after the page was built, so this also shows that a zone is decided
  // when it is activated.
  ASSERT_TRUE(setmark(40, 1, "1"));
  globals().setRights(3, 9, "0111111111");
  page.activateZone(indexOf("pmonthsales"));
  EXPECT_EQ(shown, QStringList({"訊息視窗|使用權限不足,不可使用此功能"}));
  EXPECT_TRUE(screens.opened.isEmpty());

  page.zoneButtons()[indexOf("bom")]->click();
  ASSERT_EQ(screens.opened.size(), 1);
  EXPECT_EQ(screens.opened[0].args, ScreenArgs(MenuPair{2, 4}));
  page.activateZone(indexOf("bom"));  // open already: brought to the front, not opened twice
  EXPECT_EQ(screens.opened.size(), 1);
  EXPECT_FALSE(page.zoneButtons()[indexOf("ctm")]->isEnabled());  // not part of this build
}

TEST_F(Front, ExitZoneEndsTheRunWithoutALogRow) {
  sp::test::TestDatabase tdb(sp::test::Backend::SQLite);
  setDatabase(tdb.connect());
  // Sets a flag before leaving; the check below is that the log table was not even created, which
  // says more than a count of rows would.
  ASSERT_TRUE(setmark(104, 1, "1"));
  FrontMenu page;
  page.exitButton()->click();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(database()->tableExists("ST", "syszqlog"));
  // Gives up the shared connection while the test database, a local of this test, still exists.
  setDatabase(nullptr);
}

TEST_F(Front, PanelsSwitchAndLinksReportAFailedBrowser) {
  globals().xip = "  www.example.com.tw  ";
  globals().xnowuser = "amy";
  globals().xlogin_time = "09:15:00";
  FrontMenu page;
  page.show();
  EXPECT_FALSE(page.workflowShown());
  // Any button will do as a non-null start value; the loop then replaces it with the one carrying
  // the workflow caption.
  QAbstractButton* workflow = page.findChild<QAbstractButton*>(QString(), Qt::FindChildrenRecursively);
  for (QAbstractButton* b : page.findChildren<QAbstractButton*>())
    if (b->accessibleName() == "工作流程") workflow = b;
  workflow->click();
  EXPECT_TRUE(page.workflowShown());
  page.showWorkflow(false);
  EXPECT_FALSE(page.workflowShown());

  page.openWebAddress();
  EXPECT_EQ(urls, QStringList({"http://www.example.com.tw"}));
  EXPECT_TRUE(shown.isEmpty());
  urlAnswer = false;
  page.openWebAddress();
  EXPECT_EQ(shown, QStringList({"警示視窗|網路無法連接或網路未設定完成,請洽硬體管理人員"}));
}

TEST_F(Front, AdjustPictureNamesTheHookProgramAndOffersToMakeIt) {
  FrontMenu page;
  const QString path = QDir(folder()).filePath("prg/Scr_mainmenu");
  answer = kMsgNo;
  page.adjustHookProgram();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "選擇視窗|欄位名稱及程式調整檔(Scr_mainmenu)不存在,是否建立?");
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(urls.isEmpty());

  // Yes makes the empty file and opens it as an existing one.
  shown.clear();
  answer = kMsgYes;
  // A compiler that fails leads the run through to its last message, so the question, the compile
  // notice and the error can be checked in order.
  setHookCompiler([](const QString&, QString* e) {
    *e = "line 1";
    return false;
  });
  page.adjustHookProgram();
  setHookCompiler({});
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(QFileInfo(path).size(), 0);
  EXPECT_EQ(urls, QStringList({QUrl::fromLocalFile(path).toString()}));
  EXPECT_EQ(shown, QStringList({"選擇視窗|欄位名稱及程式調整檔(Scr_mainmenu)不存在,是否建立?",
                                "訊息視窗|按確定編譯程式Scr_mainmenu", "警示視窗|程式Scr_mainmenu編寫錯誤,請修正"}));
  // The messages name the program but must not show the folder it lies in.
  for (const QString& m : shown) EXPECT_FALSE(m.contains(folder())) << m.toStdString();

  // No program takes the file: nothing was edited, so nothing is called wrong; the user is told
  // where the file lies to open it himself.
  shown.clear();
  // The file exists from the step before, so no question is asked this time. As the opener fails,
  // reaching the compiler would be an error, and the hook reports it as one.
  urlAnswer = false;
  setHookCompiler([](const QString&, QString*) {
    ADD_FAILURE() << "nothing to compile";
    return false;
  });
  page.adjustHookProgram();
  setHookCompiler({});
  EXPECT_EQ(shown, QStringList({"警示視窗|本機沒有可編輯此檔的程式,請以文字編輯程式開啟檔案:" +
                                QDir::toNativeSeparators(path)}));
}
