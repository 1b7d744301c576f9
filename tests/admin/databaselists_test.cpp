/*
 * Checks the maintenance database list that default settings give, its order, table counts and
 * link flags, and the progress figures at their edges, including a total of zero.
 */
#include <gtest/gtest.h>

#include "admin/databaselists.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"

using namespace sp::admin;

namespace {

int countOf(const QList<MaintainedDatabase>& lists, const char* name) {
  for (const auto& d : lists)
    if (d.name == QLatin1String(name)) return d.tables.size();
  // -1 tells a database missing from the list apart from one listed with no tables, which gives 0.
  return -1;
}

}  // namespace

TEST(DatabaseLists, FixedOrderEveryBuiltTableAndTheLinkRule) {
  sp::frame::Globals g;
  const auto lists = maintenanceLists(g);
  // Stops the test on a wrong size, since the lines below index up to 3.
  ASSERT_EQ(lists.size(), 4);
  EXPECT_EQ(lists[0].name, "ST");
  EXPECT_EQ(lists[1].name, "CK");
  EXPECT_EQ(lists[2].name, "GA");
  EXPECT_EQ(lists[3].name, "TAX");
  EXPECT_EQ(lists[0].tables.first(), "ADDR");
  EXPECT_EQ(lists[0].tables.last(), "GPPRICE");
  EXPECT_EQ(countOf(lists, "ST"), 71);
  EXPECT_EQ(countOf(lists, "CK"), 8);
  EXPECT_EQ(countOf(lists, "GA"), 3);
  // The invoice number log is carried like any other table of its database.
  EXPECT_EQ(lists[3].tables.last(), "RECPLOG");
  for (const auto& d : lists) EXPECT_FALSE(d.linked) << d.name.toStdString();
  // With nothing linked, no table is left out, so both totals agree.
  EXPECT_EQ(tablesToProcess(lists), tablesInAll(lists));
}

TEST(DatabaseLists, ProgressWidthAndText) {
  // The number is padded to three places after a leading space, so the text stays five characters
  // wide.
  EXPECT_EQ(progressText(0, 12), "   0%");
  EXPECT_EQ(progressText(6, 12), "  50%");
  EXPECT_EQ(progressText(12, 12), " 100%");
  // A total of zero counts as finished.
  EXPECT_EQ(progressText(0, 0), " 100%");
  // 200 * 1 / 3 is 66.67, cut down to 66 rather than rounded.
  EXPECT_EQ(progressWidth(200, 1, 3), 66);
  EXPECT_EQ(progressWidth(200, 0, 0), 200);
}
