// The optional rights of a user: the 380 rows made and rebuilt by function number, the 可用 rule
// and the header right-click, in the rules and in the window the users form opens by name.
#include "optrights_fixture.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::admin;
using namespace sp::admin::test;

namespace {

std::unique_ptr<db::Cursor> flagRows(const QStringList& flags) {
  QList<db::FieldDef> fields{db::C(QStringLiteral("funno"), 5)};
  for (int f = 0; f < OptionalRights::kFlags; ++f) fields << db::L(OptionalRights::flagField(f));
  auto c = db::Cursor::inMemory(fields);
  for (const QString& row : flags) {
    c->append();
    for (int f = 0; f < row.size(); ++f) c->setValue(OptionalRights::flagField(f), QVariant(row[f] == '1'));
  }
  c->first();
  return c;
}

QString flagText(const db::Cursor& c) {
  QString s;
  for (int f = 0; f < OptionalRights::kFlags; ++f) s += c.flag(OptionalRights::flagField(f)) ? '1' : '0';
  return s;
}

QStringList allFlags(db::Cursor& c) {
  QStringList out;
  for (bool ok = c.first(); ok; ok = c.next()) out << flagText(c);
  return out;
}

}  // namespace

TEST(OptionalRightsRules, OpenRuleOnOneRow) {
  struct Case {
    const char* before;
    int flag;
    bool on;
    const char* after;
  } cases[] = {
      {"1101000001", 0, false, "0000000000"},  // 可用 off clears the nine others
      {"0000000000", 0, true, "1111111111"},   // on over nine clear ticks them all
      {"0010000000", 0, true, "1010000000"},   // on over any set changes nothing else
      {"1000000000", 3, true, "1001000000"},   // the other flags are only themselves
      {"1111111111", 5, false, "1111101111"}, {"0111111111", 1, false, "0011111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    auto rows = flagRows({QString::fromLatin1(c.before)});
    OptionalRights::setFlag(*rows, c.flag, c.on);
    EXPECT_EQ(flagText(*rows), c.after);
  }
}

TEST(OptionalRightsRules, HeaderRightClickInvertsEachRowAndOnlyWhileEditing) {
  const QStringList mixed{"1100000000", "0000000000", "0110000001"};
  struct Case {
    forms::EditState state;
    int flag;
    bool changes;
    QStringList after;
  } cases[] = {
      {forms::EditState::Browse, 1, false, mixed},
      {forms::EditState::Delete, 0, false, mixed},
      // 新增 over mixed values swaps each row's own value.
      {forms::EditState::Edit, 1, true, {"1000000000", "0100000000", "0010000001"}},
      {forms::EditState::Add, 9, true, {"1100000001", "0000000001", "0110000000"}},
      // 可用 inverts and the row's nine others follow it.
      {forms::EditState::Edit, 0, true, {"0000000000", "1111111111", "1111111111"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    auto rows = flagRows(mixed);
    rows->go(1);
    EXPECT_EQ(OptionalRights::invertColumn(*rows, c.flag, c.state), c.changes);
    EXPECT_EQ(rows->position(), 1) << "the current row stays";
    EXPECT_EQ(allFlags(*rows), c.after);
  }
}

// The set is made while adding, rebuilt by funno while editing, and left alone while browsing.
TEST_P(RightsWindows, OptionalRowsAreMadeAndRebuiltByFunctionNumber) {
  addOptional("A1", "01-02", "POS 前檯", "1100000000");
  addOptional("A1", "01-02", "second of a number", "0000000001");
  addOptional("A1", "99-01", "not of the set", "1111111111");
  addOptional("A1", "", "a line added in the grid", "1000000000");
  addOptional("A1", "20-19", "last", "0000000011");
  addOptional("B2", "01-01", "another user's", "1111111111");
  UsersFormStandIn* form = usersForm();
  db::Cursor* c = form->optional();
  ASSERT_EQ(c->count(), 5);

  OptionalRights::prepare(*c, forms::EditState::Browse);
  EXPECT_EQ(c->count(), 5) << "nothing is made while browsing";
  EXPECT_EQ(c->position(), 0);
  EXPECT_FALSE(c->hasChanges());

  OptionalRights::prepare(*c, forms::EditState::Edit);
  ASSERT_EQ(c->count(), OptionalRights::kRows);
  EXPECT_TRUE(OptionalRights::isFullSet(*c));
  EXPECT_EQ(c->position(), 0);
  struct Expect {
    int row;
    const char* funno;
    int menucol, menurow;
    const char* funname;
    const char* flags;
  } expects[] = {
      {0, "01-01", 1, 1, "", "0000000000"},         {1, "01-02", 1, 2, "POS 前檯", "1100000000"},
      {18, "01-19", 1, 19, "", "0000000000"},       {19, "02-01", 2, 1, "", "0000000000"},
      {379, "20-19", 20, 19, "last", "0000000011"},
  };
  auto check = [&](db::Cursor& rows) {
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.funno);
      ASSERT_TRUE(rows.go(e.row));
      EXPECT_EQ(rows.text("funno"), e.funno);
      EXPECT_EQ(rows.num("menucol").toLongLong(), e.menucol);
      EXPECT_EQ(rows.num("menurow").toLongLong(), e.menurow);
      EXPECT_EQ(rows.text("funname"), QString::fromUtf8(e.funname));
      EXPECT_EQ(flagText(rows), e.flags);
    }
  };
  check(*c);

  // Pressed again while editing: every flag and description stays.
  c->go(2);
  c->setValue("funname", "typed");
  OptionalRights::setFlag(*c, 4, true);
  OptionalRights::prepare(*c, forms::EditState::Edit);
  ASSERT_EQ(c->count(), OptionalRights::kRows);
  ASSERT_TRUE(c->go(2));
  EXPECT_EQ(c->text("funname"), "typed");
  EXPECT_EQ(flagText(*c), "0000100000");
  check(*c);

  // Stored with the user: the set replaces the old rows, the other user's rows untouched.
  QString err;
  ASSERT_TRUE(form->saveOptional(&err)) << err.toStdString();
  EXPECT_EQ(rows("psuseritem2", "\"logno\" = 'A1'")->count(), OptionalRights::kRows);
  EXPECT_EQ(rows("psuseritem2", "\"funno\" = '99-01'")->count(), 0);
  EXPECT_EQ(rows("psuseritem2", "\"logno\" = 'B2'")->count(), 1);
  auto kept = rows("psuseritem2", "\"logno\" = 'A1' AND \"funno\" = '01-02'");
  ASSERT_TRUE(kept->first());
  EXPECT_EQ(flagText(*kept), "1100000000");
  EXPECT_EQ(kept->text("funname"), "POS 前檯");

  // Read again and prepared again: the stored set is already whole, nothing to write.
  ASSERT_TRUE(form->optional()->requery());
  OptionalRights::prepare(*form->optional(), forms::EditState::Edit);
  EXPECT_FALSE(form->optional()->hasChanges());
  check(*form->optional());
}

TEST_P(RightsWindows, NewUserGetsTheWholeSetWithEveryFlagClear) {
  auto c = db::Cursor::inMemory(db_->tableDef("psuseritem2")->fields);
  OptionalRights::prepare(*c, forms::EditState::Browse);
  EXPECT_EQ(c->count(), 0) << "no rows until the user is added or edited";
  OptionalRights::prepare(*c, forms::EditState::Add);
  ASSERT_EQ(c->count(), OptionalRights::kRows);
  QStringList numbers;
  for (bool ok = c->first(); ok; ok = c->next()) {
    numbers << c->text("funno");
    ASSERT_EQ(flagText(*c), "0000000000");
  }
  EXPECT_EQ(numbers.first(), "01-01");
  EXPECT_EQ(numbers.at(19), "02-01");
  EXPECT_EQ(numbers.last(), "20-19");
  EXPECT_EQ(numbers.removeDuplicates(), 0);
}

namespace {

// A right-click on a header section, as the mouse gives it.
void rightClickHeader(QTableView* table, int section) {
  QHeaderView* h = table->horizontalHeader();
  const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, h->viewport()->mapToGlobal(at));
  QApplication::sendEvent(h->viewport(), &e);
}

void clickCell(QTableView* table, int row, int column) {
  const QModelIndex i = table->model()->index(row, column);
  table->scrollTo(i);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(i).center());
}

}  // namespace

// The window as the users form's 選購權限 opens it: the set prepared, ticks and header
// right-clicks while editing, nothing changed while browsing.
TEST_P(RightsWindows, WindowOpenedByNameTicksTheUsersFormRows) {
  addOptional("A1", "01-02", "POS 前檯", "1100000000");
  addOptional("A1", "01-03", "", "0000000000");
  UsersFormStandIn* form = usersForm();
  form->setCondFlag(forms::EditState::Edit);
  ASSERT_TRUE(forms::hasPicker("usermark2"));

  QString title, account;
  int rowsShown = 0;
  bool accountOpen = true;
  QStringList headers;
  driveModals({on("usermark2", [&](QWidget* m) {
    auto* d = qobject_cast<OptionalRightsDialog*>(m);
    ASSERT_TRUE(d);
    sp::test::expectFitsSmallScreen(d, QStringLiteral("usermark2"));
    title = d->windowTitle();
    account = d->accountBox()->text();
    accountOpen = d->accountBox()->isOpen();
    QTableView* t = d->grid()->grid();
    rowsShown = t->model()->rowCount();
    for (int i = 0; i < t->model()->columnCount(); ++i) headers << t->model()->headerData(i, Qt::Horizontal).toString();
    clickCell(t, 0, 2);      // 可用 of 01-01: on, with the nine others
    clickCell(t, 1, 2);      // 可用 of 01-02: off, the nine others with it
    clickCell(t, 2, 0);      // 代號 is not ticked
    rightClickHeader(t, 3);  // 新增: each row's own value swapped
    later(d->exitButton());
  })});
  const auto answer = forms::openPicker("usermark2", {form, QStringLiteral("A1"), 5, 20, {3}});
  waitForSteps();
  ASSERT_TRUE(answer);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(title, "選購權限設定視窗");
  EXPECT_EQ(account, "A1");
  EXPECT_FALSE(accountOpen);
  EXPECT_EQ(rowsShown, OptionalRights::kRows);
  EXPECT_EQ(headers, (QStringList{"代 號", "功能說明", "可用", "新增", "查詢", "修改", "刪除", "列印", "螢幕", "印表",
                                  "檔案", "預留", "特  別  說  明"}));
  db::Cursor* c = form->optional();
  ASSERT_EQ(c->count(), OptionalRights::kRows);
  const QStringList expected{"1011111111", "0100000000", "0100000000", "0100000000"};
  for (int i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(c->go(i));
    EXPECT_EQ(flagText(*c), expected[i]) << c->text("funno").toStdString();
  }

  // Opened with the browsing state: the window shows the rows and changes none of them.
  driveModals({on("usermark2", [&](QWidget* m) {
    auto* d = qobject_cast<OptionalRightsDialog*>(m);
    QTableView* t = d->grid()->grid();
    rightClickHeader(t, 2);
    clickCell(t, 2, 4);
    later(d->exitButton());
  })});
  forms::openPicker("usermark2", {form, QStringLiteral("A1"), 5, 20, {2}});
  waitForSteps();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(c->count(), OptionalRights::kRows);
  for (int i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(c->go(i));
    EXPECT_EQ(flagText(*c), expected[i]) << c->text("funno").toStdString();
  }
  form->release();
}

RIGHTS_WINDOWS_BACKENDS(RightsWindows);
