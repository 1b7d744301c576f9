// The main menu: its pads and bars, the pairs they hand their screens, and which bars
// are enabled by the open screens, the rights and the screens this build has.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "frame/data/changelog.h"
#include "frame/data/workspace.h"
#include "frame/menus/menu.h"
#include "frame/settings/settings.h"
#include "frametest.h"
#include "screentest.h"
#include "support/testdb.h"

using namespace sp::frame;

namespace {

// Lists one level only: a separator becomes "-", and the children of an entry are not entered.
QStringList captions(const QList<MenuEntry>& entries) {
  QStringList out;
  for (const MenuEntry& e : entries) out << (e.kind == MenuEntry::Kind::Separator ? QStringLiteral("-") : e.caption);
  return out;
}

class Menu : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Each test starts from 500 blank marks, ahead of its own setmark() calls.
    globals().xsysmark = QString(500, QLatin1Char(' '));
    // Counts the requests to end the run instead of ending it. The handler holds this fixture's
    // pointer, so TearDown takes it away again.
    setEndRunHandler([this] { ++ended; });
  }
  void TearDown() override {
    setEndRunHandler({});
    FrameTest::TearDown();
  }
  // The list is static, so the reference returned stays valid after the call. An unknown caption
  // records a failure and gives the first entry, so that the caller still has something to read.
  const MenuEntry& entry(const QString& caption) {
    static QList<MenuEntry> all = mainMenuCommands();
    for (const MenuEntry& e : all)
      if (e.caption == caption) return e;
    ADD_FAILURE() << "no bar " << caption.toStdString();
    return all.first();
  }
  bool enabled(const QString& caption) { return menuEntryEnabled(entry(caption)); }

  // Screens exist for a test only once add() names them; until then their bars are disabled.
  test::StandInScreens screens;
  int ended = 0;
};

}  // namespace

TEST_F(Menu, HasTheSevenPadsWithEveryBarAndSeparatorInOrder) {
  const auto& pads = mainMenuPads();
  QStringList padCaptions;
  for (const MenuPad& p : pads) padCaptions << p.caption;
  EXPECT_EQ(padCaptions,
            QStringList({"基本資料", "商品設定", "交易處理", "調整處理", "統計分析", "精靈模組", "系統維護"}));
  EXPECT_EQ(captions(pads[0].entries).join('|'),
            "客戶基本資料管理系統|-|班別基本資料管理系統|-|員工基本資料管理系統|-|商品基本資料管理系統|-|"
            "商品類別建立管理系統|-|客戶類別建立管理系統|-|單據類別建立管理系統|-|客戶壽星名冊明細報表|-|"
            "客戶郵寄標籤列印處理|-|桌號資料建立管理系統|-|庫別資料建立管理系統");
  EXPECT_EQ(captions(pads[5].entries).join('|'),
            "點數精靈模組|-|預 付 卡 模 組|-|桌號精靈模組|-|預收精靈模組|-| 訂位精靈模組");
  // Separators count as entries, so the indexes go up in twos: 0 is 點數精靈模組 and 4 is 桌號精靈模組.
  EXPECT_EQ(captions(pads[5].entries[0].children).join('|'),
            "點數精靈設定處理|-|客戶點數異動明細|-|客戶點數餘額明細|-|客戶點數檢核計算|-|現金點數檢核計算");
  EXPECT_EQ(captions(pads[5].entries[4].children).join('|'), "桌號精靈設定處理");
  EXPECT_EQ(captions(pads[6].entries).join('|'),
            "系統資料索引|-|片語資料建立|-|系統密碼設定|系統參數設定|-|公司抬頭設定|-|系統資料檢核|資料備份處理|"
            "資料還原處理|-|後抬連結處理|-|全省地址維護|-|異動記錄查詢|-|軟體版本說明|-|發票字軌匯入|-|結束系統作業");
  int bars = 0;
  for (const MenuPad& p : pads)
    for (const MenuEntry& e : p.entries)
      bars += e.kind == MenuEntry::Kind::Screen || e.kind == MenuEntry::Kind::Procedure;
  // One term for each pad, 60 in all. The sixth adds 0 because its own entries are neither screens
  // nor procedures.
  EXPECT_EQ(bars, 11 + 7 + 13 + 8 + 7 + 0 + 14);
  // The 6 are the bars one level down in the sixth pad: five under 點數精靈模組 and one under 桌號精靈模組.
  EXPECT_EQ(mainMenuCommands().size(), bars + 6);
}

TEST_F(Menu, EachBarHandsItsFixedPair) {
  struct Pair {
    const char* caption;
    const char* target;
    // Fixed numbers, which cannot be worked out from a bar's place: 軟體版本說明 is the twelfth bar of
    // its pad but hands 7, 13. The rights are looked up by the same pair, so a changed number
    // would attach a bar to other rights.
    int pad, entry;
  };
  const Pair pairs[] = {
      {"客戶基本資料管理系統", "ctm", 1, 1},   {"庫別資料建立管理系統", "stock", 1, 11},
      {"發票字軌資料建立", "recphead", 2, 7},  {"點餐作業處理", "menupos", 3, 1},
      {"二聯免稅明細", "p2recplist", 3, 13},   {"收款調整處理", "cashin", 4, 2},
      {"專案資料建立", "case", 4, 8},          {"商品類別統計分析", "pgktot", 5, 7},
      {"點數精靈設定處理", "wzptmark", 6, 2},  {"客戶點數檢核計算", "chkctmpoint", 6, 5},
      {"現金點數檢核計算", "chkpreout", 6, 6}, {"桌號精靈設定處理", "wzdeskmark", 6, 7},
      {"異動記錄查詢", "pstlog", 7, 11},       {"軟體版本說明", "versview", 7, 13},
      {"發票字軌匯入", "recpheadtran", 7, 14},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.caption);
    const MenuEntry& e = entry(QString::fromUtf8(p.caption));
    EXPECT_EQ(e.target, QLatin1String(p.target));
    EXPECT_EQ(e.pair, (MenuPair{p.pad, p.entry}));
  }
  // No two bars share a pair.
  QSet<int> seen;
  for (const MenuEntry& e : mainMenuCommands()) {
    if (e.target == "menuexit") continue;
    // Pad and entry are packed into one number, 6 and 12 giving 612, which stays unique while
    // entries are below 100. The exit bar is left out of the check.
    EXPECT_FALSE(seen.contains(e.pair.pad * 100 + e.pair.entry)) << e.caption.toStdString();
    seen.insert(e.pair.pad * 100 + e.pair.entry);
  }
}

TEST_F(Menu, BarIsDisabledWithoutItsScreenWhileItIsOpenAndByTheRights) {
  EXPECT_FALSE(enabled("客戶基本資料管理系統"));  // not part of this build
  screens.add({"ctm", "cashin", "chkctmpoint", "chkpreout"});
  EXPECT_TRUE(enabled("客戶基本資料管理系統"));
  ScreenRegistry::instance().open("ctm", MenuPair{1, 1});
  EXPECT_FALSE(enabled("客戶基本資料管理系統"));
  // True with ctm open, whatever the name suggests.
  EXPECT_TRUE(isnullobj("ctm.form1.name"));
  screens.close("ctm");
  EXPECT_TRUE(enabled("客戶基本資料管理系統"));

  Globals& g = globals();
  // The first character decides whether the bar is enabled: this string disables it once login is
  // on, and "1000000000" further down enables it although the rest are zeros.
  g.setRights(4, 2, "0111111111");
  g.setRights(6, 5, "0111111111");
  EXPECT_TRUE(enabled("收款調整處理"));  // rights count only while login is on
  // Mark 40 turns login on; from here the rights strings set above take effect.
  ASSERT_TRUE(setmark(40, 1, "1"));
  EXPECT_FALSE(enabled("收款調整處理"));
  EXPECT_FALSE(enabled("客戶點數檢核計算"));
  EXPECT_TRUE(enabled("現金點數檢核計算"));  // its own pair, 6, 6, holds no string
  g.setRights(4, 2, "1000000000");
  EXPECT_TRUE(enabled("收款調整處理"));
  // Needs no screen to be added and has no rights string set here.
  EXPECT_TRUE(enabled("結束系統作業"));
}

TEST_F(Menu, AScreenOpenedWithArgumentsReadsThemWhileItIsMade) {
  QVariantList seen;
  std::optional<MenuPair> pair;
  // Runs inside open(), the only time the arguments can be read from openingParams(). Returning
  // null leaves nothing open, so the second open() below reaches it again.
  ScreenRegistry::instance().registerScreen("preout", [&](const ScreenArgs& args) -> QWidget* {
    seen = ScreenRegistry::instance().openingParams();
    pair = args;
    return nullptr;  // refused: nothing stays open
  });
  ScreenRegistry::instance().open("preout", MenuPair{7, 1}, {QStringLiteral("C1"), QStringLiteral("A001"), 2});
  EXPECT_EQ(seen, QVariantList({QStringLiteral("C1"), QStringLiteral("A001"), 2}));
  EXPECT_EQ(pair, (MenuPair{7, 1}));
  EXPECT_TRUE(ScreenRegistry::instance().openingParams().isEmpty());
  ScreenRegistry::instance().open("preout", MenuPair{7, 1});
  // The second call passes no arguments, so the empty list shows that those of the first were not
  // carried over.
  EXPECT_TRUE(seen.isEmpty());
  // The function refers to this test's local variables, so it must be gone before they are.
  ScreenRegistry::instance().unregisterScreen("preout");
}

TEST_F(Menu, WindowMenuFollowsTheRuleAndCarriesCaptions) {
  screens.add({"ctm", "versview"});
  QMainWindow w;
  MainMenu* menu = mmenu(&w);
  ASSERT_EQ(w.menuBar()->actions().size(), 7);
  for (QAction* a : menu->commandActions()) {
    EXPECT_FALSE(a->text().isEmpty());
    EXPECT_EQ(a->toolTip(), a->text());
  }
  QAction* ctm = menu->action("客戶基本資料管理系統");
  ASSERT_TRUE(ctm);
  EXPECT_TRUE(ctm->isEnabled());
  EXPECT_FALSE(menu->action("商品基本資料管理系統")->isEnabled());
  // Entries with no bars below them stay disabled. 點數精靈模組 is enabled although none of its five
  // screens was added. Captions are matched exactly, including the leading blank of 訂位精靈模組.
  EXPECT_FALSE(menu->action("預 付 卡 模 組")->isEnabled());
  EXPECT_FALSE(menu->action(" 訂位精靈模組")->isEnabled());
  EXPECT_TRUE(menu->action("點數精靈模組")->isEnabled());

  ctm->trigger();
  ASSERT_EQ(screens.opened.size(), 1);
  EXPECT_EQ(screens.opened[0].args, ScreenArgs(MenuPair{1, 1}));
  EXPECT_FALSE(ctm->isEnabled());  // follows the open screen at once
  ctm->trigger();                  // a disabled bar opens nothing
  EXPECT_EQ(screens.opened.size(), 1);
  screens.close("ctm");
  EXPECT_TRUE(ctm->isEnabled());

  ASSERT_TRUE(setmark(40, 1, "1"));
  // Neither the mark nor the rights are applied to the action here; that waits for aboutToShow,
  // emitted below in place of a user opening the pad.
  globals().setRights(1, 1, "0000000000");
  emit menu->pads()[0]->aboutToShow();  // the rule is evaluated when the pad opens
  EXPECT_FALSE(ctm->isEnabled());
}

TEST_F(Menu, OrderingBarOpensTheShiftLoginOnlyWithLoginOnAndNoShift) {
  EXPECT_FALSE(enabled("點餐作業處理"));  // no ordering screen in this build
  screens.add({"output3", "class"});
  // Called directly rather than through the bar. With login off it opens output3 with the pair 3,
  // 1, whether or not a shift is set.
  menupos();
  ASSERT_EQ(screens.opened.size(), 1);
  EXPECT_EQ(screens.opened[0].name, "output3");
  EXPECT_EQ(screens.opened[0].args, ScreenArgs(MenuPair{3, 1}));
  // The bar's target is menupos, yet its state follows output3, the screen that menupos opens.
  EXPECT_FALSE(enabled("點餐作業處理"));  // while the ordering screen is open
  screens.close("output3");

  ASSERT_TRUE(setmark(40, 1, "1"));
  menupos();
  ASSERT_EQ(screens.opened.size(), 2);
  EXPECT_EQ(screens.opened[1].name, "class");
  // The shift login is opened without a pair, unlike the ordering screen.
  EXPECT_FALSE(screens.opened[1].args.has_value());
  screens.close("class");
  // With xschno filled, menupos goes straight to the ordering screen although login is still on.
  globals().xschno = "A";
  menupos();
  EXPECT_EQ(screens.opened.last().name, "output3");
}

TEST_F(Menu, ExitBarLogsOnlyWithTheLogOnAndEndsTheRun) {
  sp::test::TestDatabase tdb(sp::test::Backend::SQLite);
  setDatabase(tdb.connect());
  ASSERT_TRUE(database());
  // The rows are counted by this key, so only entries logged under this run's key are seen.
  globals().xsysidkey = "_RUNKEY001";
  auto rows = [] {
    // The log table need not exist before something is logged; its absence counts as no rows
    // instead of failing the query.
    if (!database()->tableExists("ST", "syszqlog")) return 0;
    return database()
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sysname = ? AND tradeno = ?")
                     .arg(database()->qualified("ST", "syszqlog")),
                 {QStringLiteral("離開系統"), QStringLiteral("_RUNKEY001")})
        .toInt();
  };
  // Mark 104 switches the log: with "0" the run ends and nothing is written, with "1" each exit
  // adds one row.
  ASSERT_TRUE(setmark(104, 1, "0"));
  menuexit();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(rows(), 0);
  ASSERT_TRUE(setmark(104, 1, "1"));
  menuexit();
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(rows(), 1);
  // tdb is local to this test, so the shared connection is cleared before it is destroyed.
  setDatabase(nullptr);
}
