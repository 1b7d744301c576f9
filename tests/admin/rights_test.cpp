// The rights rows of the users form and the function list they are built from.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "admin/menuitem.h"
#include "admin/optionalrights.h"
#include "admin/rightsrows.h"
#include "frame/menus/menu.h"
#include "support/programfixture.h"

using namespace sp;
using namespace sp::admin;

namespace {

// A file that cannot be opened reads as an empty string, so a missing shipped table turns up as a
// difference from the menu. The file is opened without text translation, so line endings count in
// the comparison too.
QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The assertion returns from this helper only. The caller goes on to its own FAIL(), so the
// mismatch is reported even when the fresh copy could not be written.
void writeFile(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

// The menu in the code is the source and the shipped file must equal its text. On a mismatch the
// expected text is written to the current directory, ready to replace the shipped file, and the
// test stops there.
TEST(MenuItemTable, TheShippedTableIsTheMainMenusList) {
  const QString shipped = QStringLiteral(STOREPOS_SOURCE_DIR "/admin/") + QLatin1String(kMenuItemFile);
  const QString expected = menuItemText(mainMenuFunctions());
  if (readFile(shipped) != expected) {
    const QString fresh = QDir::current().filePath(QLatin1String(kMenuItemFile));
    writeFile(fresh, expected);
    FAIL() << "admin/menuitem.txt differs from the main menu; the menu's table is in " << fresh.toStdString();
  }
  // The texts are equal by now, so this checks the parser: reading the text back must give the
  // same list that menuItemText() wrote.
  const QList<MenuFunction> rows = parseMenuItemText(readFile(shipped));
  EXPECT_EQ(rows, mainMenuFunctions());
  // One row per entry with a rights cell, each with its pad and entry; the users form itself is one.
  int cells = 0;
  // Each comparison adds 0 or 1. An entry whose pad or entry number is 0 has no rights cell and is
  // not expected in the table.
  for (const frame::MenuEntry& e : frame::mainMenuCommands()) cells += e.pair.pad > 0 && e.pair.entry > 0;
  EXPECT_EQ(rows.size(), cells);
  // One row checked field by field: the function number 07-03 is pad 7 and entry 3, which come
  // back as menucol and menurow.
  const auto it = std::find_if(rows.begin(), rows.end(), [](const MenuFunction& f) { return f.funno == "07-03"; });
  ASSERT_NE(it, rows.end());
  EXPECT_EQ(it->funname, "系統密碼設定");
  EXPECT_EQ(it->rem, "系統維護");
  EXPECT_EQ(it->menucol, 7);
  EXPECT_EQ(it->menurow, 3);
}

// Of the five lines only two give rows: the comment, the blank line and the line with an empty
// function number are skipped. Lines may end in CRLF or in LF alone, and the last row has neither
// remark nor numbers, so 03-04 supplies 3 and 4.
TEST(MenuItemTable, ReadsCommentsBlanksAndMissingNumbers) {
  const auto rows = parseMenuItemText(QStringLiteral("# note\r\n\r\n01-02\t甲\t註\t1\t2\r\n\t空\n03-04\t乙\n"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (MenuFunction{"01-02", "甲", "註", 1, 2}));
  EXPECT_EQ(rows[1], (MenuFunction{"03-04", "乙", "", 3, 4})) << "numbers from the function number";
}

// A table of rights rows over the stored psuseritem on each backend.
class RightsRowsTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2021, 3, 1));
    if (HasFatalFailure()) return;
    createTables({"psusermark", "psuseritem", "psuseritem2"});
  }
  void TearDown() override { stopProgram(); }

  // Opens only one account's rows. With table buffering the changes stay in the cursor until it is
  // saved, so a test that checks stored data opens a second cursor.
  std::unique_ptr<db::Cursor> open(const char* table, const QString& logno) {
    QString err;
    auto c = db::Cursor::openTable(db(), QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("logno = ?"),
                                   {logno}, {QStringLiteral("funno")});
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  static QString flags(const char* s) { return QString::fromLatin1(s); }
  // Stores a row with the flags of a "1"/"0" string.
  void store(const char* logno, const char* funno, const char* funname, const char* bits) {
    QString err;
    // The condition 1 = 0 matches no row, so the cursor opens empty and serves only to append.
    auto c =
        db::Cursor::openTable(db(), QStringLiteral("psuseritem"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    c->setValue("logno", logno);
    c->setValue("funno", funno);
    c->setValue("funname", QString::fromUtf8(funname));
    // The character at position i goes to flag i, so the string must be at least ten characters
    // long.
    for (int i = 0; i < 10; ++i) c->setValue(RightsRows::flagField(i), QVariant(bits[i] == '1'));
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // "funno funname flags" of every visible row, in the view's order.
  static QStringList rowsOf(db::Cursor& c) {
    QStringList out;
    for (bool ok = c.first(); ok; ok = c.next())
      out << c.text("funno").trimmed() + QLatin1Char(' ') + c.text("funname").trimmed() + QLatin1Char(' ') +
                 RightsRows::rightsString(c);
    // The walk ends past the last row. Going back to the first lets a caller read a field of that
    // row straight after.
    c.first();
    return out;
  }
  bool save(db::Cursor& c) {
    QString err;
    const bool ok = c.save(true, &err);
    EXPECT_TRUE(ok) << err.toStdString();
    return ok;
  }
};

TEST_P(RightsRowsTest, ANewUserHasEveryFunctionWithEveryRight) {
  const RightsRows rules(mainMenuFunctions());
  add("psuseritem", {{"logno", ""}, {"funno", "99-99"}});  // a row the view showed before goes
  auto c = open("psuseritem", "");
  rules.fillNew(*c);
  // The 99-99 row was in the view before the fill. An equal count shows that it was replaced and
  // not added to.
  ASSERT_EQ(c->count(), rules.functions().size());
  for (bool ok = c->first(); ok; ok = c->next()) EXPECT_EQ(RightsRows::rightsString(*c), "1111111111");
  c->first();
  EXPECT_EQ(c->text("funno"), rules.functions().first().funno) << "left on the first row";
  EXPECT_EQ(c->text("rem"), rules.functions().first().rem);
  EXPECT_EQ(c->num("menucol"), db::Decimal(rules.functions().first().menucol));
}

TEST_P(RightsRowsTest, EditingRebuildsOnlyWhenTheListChangedAndKeepsFlagsByName) {
  store("u1", "01-01", "客戶資料", "1010101010");
  store("u1", "01-02", "商品資料", "1100000000");
  store("u1", "01-03", "班別資料", "1000000001");
  store("u1", "09-09", "舊功能", "0000000000");
  const QList<MenuFunction> same{
      {"01-01", "客戶資料", "", 1, 1}, {"01-02", "商品資料", "", 1, 2}, {"01-03", "班別資料", "", 1, 3}};
  auto c = open("psuseritem", "u1");
  // Taken before the first call, so that the rows can be compared with themselves afterwards.
  const QStringList stored = rowsOf(*c);

  // The rows match the list: nothing changes, a row of a number outside the list stays.
  EXPECT_FALSE(RightsRows(same).bringUpToDate(db(), "u1", *c));
  EXPECT_EQ(rowsOf(*c), stored);
  EXPECT_FALSE(c->hasChanges());

  // 01-01 renamed under its number, 商品資料 moved to 01-04, 01-03 unchanged.
  const QList<MenuFunction> moved{{"01-01", "客戶資料管理", "基本資料", 1, 1},
                                  {"01-03", "班別資料", "基本資料", 1, 3},
                                  {"01-04", "商品資料", "基本資料", 1, 4}};
  // Flags follow the function's name, not its number. 商品資料 goes from 01-02 to 01-04 and takes
  // 1100000000 along, while 客戶資料管理 matches no stored name and starts with every right although
  // 01-01 was there before.
  EXPECT_TRUE(RightsRows(moved).bringUpToDate(db(), "u1", *c));
  EXPECT_EQ(rowsOf(*c),
            (QStringList{"01-01 客戶資料管理 1111111111", "01-03 班別資料 1000000001", "01-04 商品資料 1100000000"}))
      << "renamed: every right; moved: its flags; 09-09 dropped";
  // store() gives no remark, so this one can only have come from the new list. It is read from the
  // first row, where rowsOf() left the cursor.
  EXPECT_EQ(c->text("rem"), "基本資料");
  RightsRows::stamp(*c, "u1");
  ASSERT_TRUE(save(*c));
  auto again = open("psuseritem", "u1");
  EXPECT_EQ(rowsOf(*again).size(), 3);
  EXPECT_FALSE(RightsRows(moved).bringUpToDate(db(), "u1", *again)) << "up to date after the save";

  // A name longer than its field compares as stored: no rebuild at every edit.
  const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七八");
  const QList<MenuFunction> longList{{"01-05", longName, "", 1, 5}};
  auto fresh = open("psuseritem", "u2");
  // The 18-character name passes through the cursor's field before it is compared. needsRebuild()
  // has to see the list's full name and the field's shorter one as equal, or the rows would be
  // rebuilt each time.
  RightsRows(longList).fillNew(*fresh);
  EXPECT_FALSE(RightsRows(longList).needsRebuild(*fresh));
}

TEST_P(RightsRowsTest, TheOpenRightRule) {
  struct Case {
    const char* before;
    int flag;
    bool on;
    const char* after;
  };
  const Case cases[] = {
      {"1111111111", 0, false, "0000000000"},  // 可用 cleared clears the nine others
      {"1000000000", 0, false, "0000000000"},
      {"0000000000", 0, true, "1111111111"},   // ticked over nine clear ones: all nine
      {"0010000001", 0, true, "1010000001"},   // ticked while some are set: only itself
      {"1111111111", 3, false, "1110111111"},  // another flag: only itself
      {"0000000000", 5, true, "0000010000"},
  };
  auto c = open("psuseritem", "x");
  c->append();
  for (const Case& k : cases) {
    // The starting flags are set directly on the fields and not through setFlag(), whose rule for
    // flag 0 would change the other nine while the row is being prepared.
    for (int i = 0; i < 10; ++i) c->setValue(RightsRows::flagField(i), QVariant(k.before[i] == '1'));
    // Switching flag 0 on looks at the other nine first: 0000000000 becomes 1111111111, but
    // 0010000001 already has two set and becomes 1010000001.
    RightsRows::setFlag(*c, k.flag, k.on);
    EXPECT_EQ(RightsRows::rightsString(*c), QString::fromLatin1(k.after))
        << k.before << " flag " << k.flag << (k.on ? " on" : " off");
  }
}

TEST_P(RightsRowsTest, StampedRowsCarryTheirFlagsTheAccountAndNoPassword) {
  auto c = open("psuseritem", "");
  // fillNew() leaves the cursor on the first row, so the flag changes below go to 01-01 until
  // next() moves on to 01-02.
  RightsRows({{"01-01", "甲", "", 1, 1}, {"01-02", "乙", "", 1, 2}}).fillNew(*c);
  // Put there to show that stamp() empties the field: both stored rows must have a blank logid.
  c->setValue("logid", "secret");
  // Clearing flag 0 clears all ten, and flag 4 is then set by itself, giving 0000100000. The
  // second row loses only flag 6 and ends as 1111110111.
  RightsRows::setFlag(*c, 0, false);
  RightsRows::setFlag(*c, 4, true);
  c->next();
  RightsRows::setFlag(*c, 6, false);
  // One call covers both rows, whichever is current. It has to come after the last flag change,
  // because usright is written from the flags as they stand then.
  RightsRows::stamp(*c, "boss  ");
  ASSERT_TRUE(save(*c));
  auto r = rows("psuseritem");
  QStringList got;
  for (bool ok = r->first(); ok; ok = r->next())
    got << r->text("logno") + QLatin1Char('|') + r->text("logid") + QLatin1Char('|') + r->text("usright") +
               QLatin1Char('|') + RightsRows::rightsString(*r);
  EXPECT_EQ(got, (QStringList{"boss||0000100000|0000100000", "boss||1111110111|1111110111"}));
}

TEST_P(RightsRowsTest, OptionalRowsAreTheFullSetKeptByNumber) {
  auto c = open("psuseritem2", "u1");
  OptionalRights::prepare(*c, forms::EditState::Edit);
  // 20 pads of 19 entries each make 380 rows, from 01-01 to 20-19.
  ASSERT_EQ(c->count(), 380);
  EXPECT_EQ(c->text("funno"), "01-01");
  c->last();
  EXPECT_EQ(c->text("funno"), "20-19");
  EXPECT_EQ(c->num("menucol"), db::Decimal(20));
  EXPECT_EQ(c->num("menurow"), db::Decimal(19));
  int set = 0;
  for (bool ok = c->first(); ok; ok = c->next()) set += RightsRows::rightsString(*c) != "0000000000";
  EXPECT_EQ(set, 0) << "a new set holds no right";

  // Flags and descriptions by number; rows of other numbers go.
  ASSERT_TRUE(c->go(21));  // 02-03
  // Positions count from 0: the 19 rows of pad 01 take 0 to 18, 02-01 is 19 and 02-03 is 21.
  ASSERT_EQ(c->text("funno"), "02-03");
  c->setValue("funname", QStringLiteral("外送模組"));
  RightsRows::setFlag(*c, 0, true);
  // A row whose number is outside the set, given a right so that it is seen to be dropped even
  // when it holds one.
  c->append();
  c->setValue("funno", "99-01");
  c->setValue("ok1", QVariant(true));
  // Run on the same cursor with its changes still unsaved: the edited row has to keep them while
  // the foreign row goes.
  OptionalRights::prepare(*c, forms::EditState::Edit);
  ASSERT_EQ(c->count(), 380);
  ASSERT_TRUE(c->go(21));
  EXPECT_EQ(c->text("funno"), "02-03");
  EXPECT_EQ(c->text("funname"), "外送模組");
  // Only flag 0 was ticked, but over nine clear flags, so all ten are set.
  EXPECT_EQ(RightsRows::rightsString(*c), "1111111111");
  EXPECT_FALSE(c->locate([](const db::Cursor& r) { return r.text("funno") == "99-01"; }));
  // The next cursor is opened by account, so the rows must carry u1 before they are saved.
  RightsRows::stamp(*c, "u1");
  ASSERT_TRUE(save(*c));
  auto stored = open("psuseritem2", "u1");
  OptionalRights::prepare(*stored, forms::EditState::Edit);
  ASSERT_TRUE(stored->go(21));
  EXPECT_EQ(stored->text("funname"), "外送模組") << "a second preparation keeps what was saved";
  EXPECT_EQ(RightsRows::rightsString(*stored), "1111111111");
}

INSTANTIATE_TEST_SUITE_P(Backends, RightsRowsTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
