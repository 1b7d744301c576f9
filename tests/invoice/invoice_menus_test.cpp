// The invoice entries of the main menu are enabled once the invoice screens are registered.
#include <gtest/gtest.h>

#include <QWidget>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "invoice/invoice.h"
#include "masters/masters.h"

namespace {

TEST(InvoiceMenus, EveryInvoiceEntryIsEnabled) {
  sp::masters::registerMastersScreens();
  sp::invoice::registerInvoiceScreens();
  struct Entry {
    const char* caption;
    const char* screen;
  };
  const Entry entries[] = {
      {"發票購買設定處理", "recpseq"},  {"公司營業資料設定", "company"}, {"發票字軌資料建立", "recphead"},
      {"發票狀況明細", "precplist"},    {"二聯免稅明細", "p2recplist"},  {"發票作廢處理", "badrecp"},
      {"發票字軌匯入", "recpheadtran"},
  };
  const auto commands = sp::frame::mainMenuCommands();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.caption);
    const sp::frame::MenuEntry* found = nullptr;
    for (const sp::frame::MenuEntry& m : commands)
      if (m.caption == QString::fromUtf8(e.caption)) found = &m;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target, QString::fromUtf8(e.screen));
    EXPECT_TRUE(sp::frame::menuEntryEnabled(*found));
  }
  // Opened by name until their callers exist.
  EXPECT_TRUE(sp::frame::ScreenRegistry::instance().exists("recpseqset"));
}

}  // namespace
