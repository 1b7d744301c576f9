// A workspace answers view parameters from its open cursors, its properties and the globals.
#include <gtest/gtest.h>

#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

// Runs one workspace through linked views over a small SQLite database. The header cursor's
// current tradeno selects the rows of the line cursor, and the pkeyvalue property narrows the seek
// list. In both cases the new value takes effect at the next requery, so each move or property
// change is followed by one. A last cursor opened empty shows that a row can be written without
// being listed.
TEST(Workspace, LineViewFollowsHeaderAndSeekListTakesStartKey) {
  schema::registerSt();
  test::TestDatabase tdb(test::Backend::SQLite);
  auto d = tdb.connect();
  ASSERT_TRUE(d);
  ASSERT_TRUE(schema::_indexst(*d));
  int key = 0;
  for (auto [no, good] : {std::pair{"A1", "G1"}, {"A1", "G2"}, {"B2", "G3"}}) {
    ASSERT_TRUE(d->exec(QString("INSERT INTO %1 (\"tradeno\", \"goodno\", \"pkno\") VALUES (?, ?, ?)")
                            .arg(d->qualified("ST", "opitem")),
                        {no, good, ++key}));
  }
  for (const char* no : {"A1", "B2"})
    ASSERT_TRUE(d->exec(QString("INSERT INTO %1 (\"tradeno\") VALUES (?)").arg(d->qualified("ST", "outp")), {no}));

  frame::globals().xdtgmark = 0;
  frame::Workspace ws(*d);
  QString err;
  db::Cursor* head = ws.open("outp_v", db::Buffering::Row, &err);
  ASSERT_TRUE(head) << err.toStdString();
  db::Cursor* lines = ws.open("opitem_v", db::Buffering::Table, &err);
  ASSERT_TRUE(lines) << err.toStdString();
  // The header opens on A1, which owns G1 and G2. Moving on to B2 leaves only G3.
  EXPECT_EQ(lines->count(), 2);
  head->next();
  lines->requery();
  ASSERT_EQ(lines->count(), 1);
  EXPECT_EQ(lines->text("goodno"), "G3");
  head->next();  // past the last header: a blank number has no lines
  lines->requery();
  EXPECT_EQ(lines->count(), 0);

  db::Cursor* seek = ws.open("outp_sv");
  ASSERT_TRUE(seek);
  EXPECT_EQ(seek->count(), 2);
  // The start key "B" leaves out A1 and keeps B2, so two rows become one.
  ws.setProperty("pkeyvalue", "B");
  seek->requery();
  EXPECT_EQ(seek->count(), 1);
  EXPECT_EQ(ws.selectedAlias(), "outp_sv");
  ws.close("outp_sv");
  EXPECT_FALSE(ws.isOpen("outp_sv"));

  // The ordering screen's bill: opened empty, one new row written, still empty after the requery.
  db::Cursor* bill = ws.openEmpty("outp_v", db::Buffering::Row, &err, "bill");
  ASSERT_TRUE(bill) << err.toStdString();
  EXPECT_EQ(bill->count(), 0);
  bill->append();
  bill->setValue("tradeno", "C3");
  ASSERT_TRUE(bill->save(false, &err)) << err.toStdString();
  ASSERT_TRUE(bill->requery());
  EXPECT_EQ(bill->count(), 0);
  // Two headers inserted above plus C3: the saved row did reach the table, although bill does not
  // list it.
  EXPECT_EQ(d->scalar(QString("SELECT COUNT(*) FROM %1").arg(d->qualified("ST", "outp"))).toInt(), 3);
}
