// The main-menu entries and front-menu zones of the master screens are enabled once the
// screens are registered, each opening the screen its menu pair names.
#include <gtest/gtest.h>

#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "masters/masters.h"

namespace {

TEST(MasterMenus, EveryEntryOfTheMasterScreensIsEnabled) {
  // Must come first: the exists and menuEntryEnabled checks below look for screens that this call
  // puts into the shared registry.
  sp::masters::registerMastersScreens();
  struct Entry {
    const char* caption;
    const char* screen;
    int pad, entry;
  };
  // Each row ties a caption to its screen name and menu pair. A renamed caption or a moved entry
  // has to be changed here too, since the caption is the search key.
  const Entry entries[] = {
      {"客戶基本資料管理系統", "ctm", 1, 1},
      {"員工基本資料管理系統", "sales", 1, 3},
      {"商品基本資料管理系統", "goods", 1, 4},
      {"商品類別建立管理系統", "kind", 1, 5},
      {"客戶類別建立管理系統", "ctmkind", 1, 6},
      {"單據類別建立管理系統", "tkind", 1, 7},
      {"客戶郵寄標籤列印處理", "plabelc", 1, 9},
      {"桌號資料建立管理系統", "desk", 1, 10},
      {"庫別資料建立管理系統", "stock", 1, 11},
      {"特價商品建立系統", "ctmgood", 2, 1},
      {"停售商品建立系統", "endsales", 2, 2},
      {"商品目錄設定系統", "posgset", 2, 3},
      {"組合套餐建立系統", "bom", 2, 4},
      {"幣別資料建立", "curtype", 4, 5},
      {"送貨人員建立", "sender", 4, 6},
      {"部門資料建立", "dept", 4, 7},
      {"專案資料建立", "case", 4, 8},
      {"全省地址維護", "addredit", 7, 10},
  };
  // Kept in a local variable because found points into this list and is used after the search
  // loop.
  const auto commands = sp::frame::mainMenuCommands();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.caption);
    const sp::frame::MenuEntry* found = nullptr;
    for (const sp::frame::MenuEntry& m : commands)
      if (m.caption == QString::fromUtf8(e.caption)) found = &m;
    // Stops the whole test at the first caption not found, as the checks below dereference the
    // pointer.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target, QString::fromUtf8(e.screen));
    EXPECT_EQ(found->pair.pad, e.pad);
    EXPECT_EQ(found->pair.entry, e.entry);
    EXPECT_TRUE(sp::frame::ScreenRegistry::instance().exists(found->target));
    EXPECT_TRUE(sp::frame::menuEntryEnabled(*found));
  }
  for (const char* zone : {"ctm", "sales", "goods", "ctmgood", "endsales", "bom"}) {
    // Stays false both when no front zone names the screen and when the zone's screen is not
    // registered, so a failure can mean either.
    bool there = false;
    for (const sp::frame::FrontZone& z : sp::frame::frontZones())
      if (z.screen == QLatin1String(zone)) there = sp::frame::ScreenRegistry::instance().exists(z.screen);
    EXPECT_TRUE(there) << zone;
  }
}

}  // namespace
