// Shifts: the shift login's OK rules for both windows, the pad worked as a cashier works it
// from the menu, the shift key on the ordering screen, and the shift master saved.
#include <QLineEdit>

#include "forms/framework/screens/screens.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/procedures/format.h"
#include "frame/startup/login.h"
#include "platform/text/literals.h"
#include "pos/parts/shiftpart.h"
#include "pos/widgets/shiftlogin.h"
#include "pos/widgets/shiftmasterscreen.h"
#include "pos_fixture.h"
#include "support/fitcheck.h"

namespace sp::pos::test {
namespace {

using sp::text::U;
// A message as the sink records it: without its kind letter.
QString shownText(const char* m) { return U(m).mid(1).trimmed(); }

// Fills the tables so that the accounts differ in one respect at a time: A1 and A12 can sign in,
// the others lack rights rows, the ordering right or an employee. A refusal can then be traced to
// a single cause.
class ShiftTest : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    // An ASSERT that fails in the base SetUp leaves that function alone, so without this line the
    // rows would be added to a database that may not be there.
    if (HasFatalFailure()) return;
    // One round keeps the many password checks quick. It comes before the first user(), which
    // makes the verifiers stored for the accounts.
    frame::setPasswordIterations(1);
    // A1 has the price mark without the quantity mark and A12 the reverse, so a mark left over
    // from the previous cashier shows up when the two sign in one after the other.
    user("A1", "11", "E01", 1, 0, {{"03-01", "1111111111"}, {"01-02", "1111111111"}});
    user("A12", "22", "E02", 0, 1, {{"03-01", "1111111111"}});  // A1 is the beginning of this account
    user("B1", "33", "E03", 1, 1, {});                          // no rights rows
    user("C1", "44", "E04", 1, 1, {{"03-01", "0111111111"}});   // may not take orders
    user("D1", "55", "", 1, 1, {{"03-01", "1111111111"}});      // no employee
    add("sales", {{"salesno", U("E01")}, {"salesname", U("王小明")}});
    add("sales", {{"salesno", U("E02")}, {"salesname", U("李四")}});
    add("possch", {{"line_no", 1}, {"schno", U("A")}, {"schname", U("早班")}});
    add("possch", {{"line_no", 2}, {"schno", U("B")}, {"schname", U("晚班")}});
  }
  void TearDown() override {
    // The number of rounds is shared by the whole process and would otherwise stay at 1 for the
    // tests that follow. GoogleTest calls TearDown even after a failed SetUp, so it is put back in
    // that case too.
    frame::setPasswordIterations(frame::kDefaultPasswordIterations);
    PosFixture::TearDown();
  }

  // Stores an account with a verifier in place of the plain password, and one psuseritem row for
  // each pair in rights. An empty list leaves the account without any row, which is a refusal of
  // its own.
  void user(const char* account, const char* password, const char* salesno, int price, int qty,
            std::initializer_list<std::pair<const char*, const char*>> rights) {
    add("psusermark", {{"logno", U(account)},
                       {"logid", frame::makePasswordVerifier(U(password))},
                       {"salesno", U(salesno)},
                       {"posmark", 1},
                       {"pricemark", price},
                       {"qtymark", qty}});
    // The function number names a cell of the rights table: 03-01 is read back as rights(3, 1),
    // 01-02 as rights(1, 2).
    for (const auto& [funno, r] : rights)
      add("psuseritem", {{"logno", U(account)}, {"funno", U(funno)}, {"usright", U(r)}});
  }

  // Someone signed in before the shift login.
  static void earlierUser() {
    // The cells are chosen against A1, who has a row for (1, 2) and none for (5, 5): if the old
    // rights were merged instead of replaced, 1010101010 would survive in the second cell.
    frame::Globals& g = frame::globals();
    g.clearRights();
    g.setRights(1, 2, U("1111111111"));
    g.setRights(5, 5, U("1010101010"));
    g.xnowuser = U("OLD");
    g.xschno = U("X");
    g.xnpricemark = g.xnqtymark = 1;
    g.xposmark = 1;
  }
};

// One attempt at the window: what is typed, the message expected, and the shift the till holds
// afterwards. X there means the earlier shift stays.
struct ConfirmCase {
  const char* what;
  ShiftTwin twin;
  bool loginOn;
  const char* shift;
  const char* account;
  const char* password;
  const char* message;  // nullptr: accepted
  const char* schnoAfter;
};

TEST_P(ShiftTest, ConfirmRefusesInOrderAndRecordsOnlyOnSuccess) {
  using T = ShiftTwin;
  // The shift afterwards depends on the window and the reason. At Login a failed verification or a
  // denied order right sets NOSHOW, while a blank shift or an account without rights rows leaves
  // X; at Change a refusal leaves X. The password 22 is right for A12 but not for A1, and a part
  // of an account or password is not enough.
  const ConfirmCase cases[] = {
      {"blank shift", T::Login, true, " ", "A1", "11", kMsgShiftBlank, "X"},
      {"wrong password", T::Login, true, "A", "A1", "12", kMsgShiftNotVerified, "NOSHOW"},
      {"a longer account's password", T::Login, true, "A", "A1", "22", kMsgShiftNotVerified, "NOSHOW"},
      {"the beginning of an account", T::Login, true, "A", "A", "11", kMsgShiftNotVerified, "NOSHOW"},
      {"the administrator has no employee", T::Login, true, "A", "SA", "6093", kMsgShiftNotVerified, "NOSHOW"},
      {"no rights rows", T::Login, true, "A", "B1", "33", kMsgShiftNoRights, "X"},
      {"ordering denied", T::Login, true, "A", "C1", "44", kMsgShiftDenied, "NOSHOW"},
      {"ordering denied, login off", T::Login, false, "A", "C1", "44", nullptr, "A"},
      {"change: wrong password", T::Change, true, "B", "A12", "2", kMsgShiftNotVerified, "X"},
      {"change: ordering denied", T::Change, true, "B", "C1", "44", kMsgShiftDenied, "X"},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, since a previous one may have changed the user, rights or shift.
    earlierUser();
    frame::setting::put(frame::setting::loginmode, c.loginOn ? '1' : '0');
    const ShiftOutcome r = ShiftRules(db()).confirm(c.twin, U(c.shift), U(c.account), U(c.password));
    const frame::Globals& g = frame::globals();
    EXPECT_EQ(g.xschno, U(c.schnoAfter));
    if (c.message) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.message, U(c.message));
      // The cursor goes back to the account for missing rights rows alone. The QByteArray makes
      // this a comparison of text; two bare char pointers would compare addresses.
      EXPECT_EQ(r.focusAccount, QByteArray(c.message) == kMsgShiftNoRights);
    } else {
      EXPECT_TRUE(r.ok);
      EXPECT_TRUE(r.openOrdering);
    }
    // class keeps a user refused for the ordering right signed in, as it records before it
    // checks; every other refusal leaves the earlier user and rights as they were.
    if (c.message && !(c.twin == T::Login && QByteArray(c.message) == kMsgShiftDenied)) {
      EXPECT_EQ(g.xnowuser, U("OLD"));
      EXPECT_EQ(g.rights(5, 5), U("1010101010"));
      EXPECT_EQ(g.xposmark, 1);
    }
  }
}

TEST_P(ShiftTest, SuccessLoadsOnlyTheNewUsersRights) {
  frame::setting::put(frame::setting::loginmode, '1');
  earlierUser();
  // The shift is typed with blanks around it and is recorded without them, as A.
  ShiftOutcome r = ShiftRules(db()).confirm(ShiftTwin::Login, U(" A "), U("A1"), U("11"));
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_TRUE(r.openOrdering);
  frame::Globals& g = frame::globals();
  EXPECT_EQ(g.xschno, U("A"));
  EXPECT_EQ(g.xnowuser, U("A1"));
  EXPECT_EQ(g.rights(1, 2), U("1111111111"));
  EXPECT_EQ(g.rights(5, 5), U("0000000000"));
  // True from isgetright means refused, the reverse of what the name suggests.
  EXPECT_TRUE(frame::isgetright(5, 5)) << "a cell without a row of the new user denies";
  EXPECT_EQ(g.xnqtymark, 0);

  // class2: the employee and the shift come back and the till takes the shift; the rights and
  // the quantity and price marks are the new cashier's.
  r = ShiftRules(db()).confirm(ShiftTwin::Change, U("B"), U("A12"), U("22"));
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // The change window is reached from the ordering screen, which is already open, so there is
  // nothing to open here. Login is the one that asks for it.
  EXPECT_FALSE(r.openOrdering);
  EXPECT_EQ(r.salesno, U("E02"));
  EXPECT_EQ(r.schno, U("B"));
  EXPECT_EQ(g.xschno, U("B"));
  EXPECT_EQ(g.xnowuser, U("A12"));
  // A12 has a row for (3, 1) alone, so the (1, 2) right that A1 had a moment ago must be gone.
  EXPECT_EQ(g.rights(1, 2), U("0000000000"));
  EXPECT_EQ(g.rights(3, 1), U("1111111111"));
  EXPECT_EQ(g.xnqtymark, 1);
  EXPECT_EQ(g.xnpricemark, 0);
}

// From the menu with login on and no shift: the pad, the transfers and the clock, then the
// ordering screen opens on the shift.
TEST_P(ShiftTest, MenuOpensTheShiftLoginWhoseOkOpensTheOrderingScreen) {
  namespace st = frame::setting;
  st::put(st::loginmode, '1');
  st::put(st::tillno, U("T01"));
  const frame::MenuEntry* ordering = frame::menuEntryForScreen(U("output3"));
  const frame::MenuEntry* master = frame::menuEntryForScreen(U("possch"));
  ASSERT_TRUE(ordering && master);
  EXPECT_EQ(master->caption, U("班別基本資料管理系統"));
  EXPECT_TRUE(frame::menuEntryEnabled(*ordering));
  EXPECT_TRUE(frame::menuEntryEnabled(*master));
  for (const frame::FrontZone& z : frame::frontZones()) {
    if (z.ordering) {
      // With login on and no shift taken, the ordering zone leads to the shift login instead of
      // the ordering screen.
      EXPECT_EQ(frame::decideZone(z).screen, U("class"));
    }
    if (z.screen == U("possch")) {
      EXPECT_EQ(frame::decideZone(z).action, frame::ZoneAction::OpenScreen);
    }
  }

  bool stepped = false;
  // Queued before menupos(), which does not come back until the window is closed; the step runs
  // while it is open. An ASSERT inside leaves just the step, so stepped records that the window
  // was really reached.
  onModals({{U("class"), [&](QWidget* m) {
               auto* w = qobject_cast<ShiftLogin*>(m);
               ASSERT_TRUE(w);
               stepped = true;
               EXPECT_EQ(w->windowTitle(), U("換班登入作業"));
               sp::test::expectFitsSmallScreen(w, U("class"));
               EXPECT_EQ(w->machineBox()->text(), U("T01"));
               EXPECT_EQ(w->dateBox()->text(), frame::dateText(frame::globals().xtoday));
               EXPECT_TRUE(w->timeBox()->text().isEmpty()) << "empty until the first tick";
               // An unknown code typed on the pad is not taken.
               press(w, U("Z"));
               press(w, U("班別"));
               EXPECT_TRUE(shown.contains(shownText(kMsgShiftUnknown)));
               EXPECT_TRUE(w->shiftBox()->text().trimmed().isEmpty());
               EXPECT_TRUE(w->display()->text().isEmpty());
               EXPECT_FALSE(w->padKey(U("N"))) << "there is no N key";
               // The back key takes B away again, so the transfer sees A alone and not BA.
               press(w, U("B"));
               press(w, U("倒退"));
               press(w, U("A"));
               press(w, U("班別"));
               EXPECT_EQ(w->shiftBox()->text(), U("A"));
               EXPECT_EQ(w->shiftNameBox()->text(), U("早班"));
               for (const char* k : {"A", "1"}) press(w, U(k));
               press(w, U("帳號"));
               EXPECT_EQ(w->accountBox()->text(), U("A1"));
               // The name is found in two steps: A1 leads to employee E01 in psusermark, and E01
               // to the name in sales.
               EXPECT_EQ(w->userNameBox()->text(), U("王小明"));
               // A wrong password first: the window stays open.
               for (const char* k : {"1", "00"}) press(w, U(k));
               press(w, U("密碼"));
               EXPECT_EQ(w->passwordBox()->echoMode(), QLineEdit::Password);
               press(w, U("確定"));
               EXPECT_TRUE(shown.contains(shownText(kMsgShiftNotVerified)));
               EXPECT_TRUE(w->isVisible());
               // Transferring the password again replaces the refused one; were it added to the
               // old 100, the login would fail a second time.
               for (const char* k : {"1", "1"}) press(w, U(k));
               press(w, U("密碼"));
               press(w, U("確定"));
             }}});
  frame::menupos();
  EXPECT_TRUE(stepped);
  EXPECT_EQ(frame::globals().xschno, U("A"));
  EXPECT_EQ(frame::globals().xnowuser, U("A1"));
  // The accepted login has led to the ordering screen, and its bill must carry the shift just
  // taken.
  auto* s = qobject_cast<OrderingScreen*>(frame::ScreenRegistry::instance().openScreen(U("output3")));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->bill().text(U("schno")), U("A"));
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(U("class")));
}

TEST_P(ShiftTest, CancelLeavesNoShift) {
  frame::setting::put(frame::setting::loginmode, '1');
  // A shift is set first, so that NOSHOW below can only come from cancelling.
  frame::globals().xschno = U("A");
  onModals({{U("class"), [&](QWidget* m) { press(m, U("取消")); }}});
  frame::ScreenRegistry::instance().open(U("class"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(frame::globals().xschno, U("NOSHOW"));
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(U("output3")));
}

// The shift key: a user without an employee is asked again; then the bill takes the new cashier
// and shift.
TEST_P(ShiftTest, ShiftKeyWritesTheCashierAndShiftOnTheBill) {
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().xschno = U("A");
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  // A machine other than the till's setting, so the T02 checked in the window shows that it is
  // taken from the bill.
  s->bill().setField(U("stno"), U("T02"));
  // Builds one step for the change window. Account and password are captured as pointers, which is
  // sound because string literals live as long as the program.
  auto signIn = [this](const char* account, const char* password) {
    return [this, account, password](QWidget* m) {
      auto* w = qobject_cast<ShiftLogin*>(m);
      ASSERT_TRUE(w);
      EXPECT_EQ(w->machineBox()->text(), U("T02"));
      QTest::keyClicks(w->shiftBox(), U("B"));
      w->accountBox()->setText(U(account));
      w->passwordBox()->setText(U(password));
      press(w, U("確定"));
    };
  };
  // One press uses up both steps: D1 has a good password but no employee, so the window reports it
  // and opens again for A12.
  onModals({{U("class2"), signIn("D1", "55")}, {U("class2"), signIn("A12", "22")}});
  press(s, U("換班"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(shown.contains(shownText(kMsgShiftIncomplete)));
  EXPECT_EQ(s->bill().text(U("salesno")), U("E02"));
  EXPECT_EQ(s->bill().text(U("schno")), U("B"));
  // The next bill stays with the new cashier and shift.
  s->newBill();
  EXPECT_EQ(s->bill().text(U("salesno")), U("E02"));
  EXPECT_EQ(s->bill().text(U("schno")), U("B"));

  // Cancelled: the bill keeps them.
  onModals({{U("class2"), [&](QWidget* m) { press(m, U("取消")); }}});
  press(s, U("換班"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().text(U("salesno")), U("E02"));
}

// possch: blank codes go at the save, duplicates stay, an item number never typed is the row's.
TEST_P(ShiftTest, ShiftMasterSavesTheWholeList) {
  QWidget* w = frame::ScreenRegistry::instance().open(U("possch"), frame::MenuPair{1, 2});
  auto* s = qobject_cast<ShiftMasterScreen*>(w);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), U("班別資料建立系統"));
  sp::test::expectFitsSmallScreen(s, U("possch"));
  EXPECT_FALSE(s->bar()->button(forms::ListSaveBar::Print)->isVisible());
  EXPECT_FALSE(s->bar()->button(forms::ListSaveBar::Search)->isVisible());
  // Its adjust key: the hook file scr_possch, reported when there is none.
  onModals({{U("scr_possch"), [](QWidget* m) {
               m->findChild<QAbstractButton*>(U("okbtn"))->click();
               m->findChild<QAbstractButton*>(U("quitbtn"))->click();
             }}});
  s->bar()->click(forms::ListSaveBar::Adjust);
  EXPECT_EQ(stepsLeft(), 0u);
  ASSERT_EQ(shown.size(), 1);
  // The path between the two parts differs from run to run, and the case of the file name is left
  // open.
  EXPECT_TRUE(shown[0].startsWith(U("欄位名稱調整檔(")) &&
              shown[0].endsWith(U("scr_possch),不存在"), Qt::CaseInsensitive))
      << shown[0].toStdString();
  s->bar()->click(forms::ListSaveBar::Edit);
  db::Cursor* c = s->cursor(U("possch_v"));
  ASSERT_TRUE(c);
  // Leaves line_no unset on purpose, so the test can see which rows are given a number and which
  // are not.
  auto append = [c](const char* code, const char* name) {
    c->append();
    c->setValue(QStringLiteral("schno"), U(code));
    c->setValue(QStringLiteral("schname"), U(name));
    c->setValue(QStringLiteral("scbdate"), U("08:00"));
  };
  // Two rows are stored already, so these become rows 2, 3 and 4, counted from 0: a repeated code,
  // a blank one and a new one.
  append("A", "早班二");
  append("", "無代號");
  append("C", "夜班");
  auto* grid = s->lineGrid()->grid();
  // Moving from the code cell to the number cell of row 4 gives that row its position as number, 4
  // + 1 = 5. The row with the repeated A is never visited like this and is stored with 0.
  grid->setCurrentIndex(grid->model()->index(4, ShiftMasterScreen::Schno));
  grid->setCurrentIndex(grid->model()->index(4, ShiftMasterScreen::LineNo));
  EXPECT_EQ(c->num(U("line_no")), db::Decimal(5));
  shown.clear();
  s->bar()->click(forms::ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{U("存檔完畢!")});
  EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  QStringList stored;
  // Read from the table and not from the screen's cursor, so it shows what the save really wrote.
  auto r = rows("possch");
  ASSERT_TRUE(r);
  for (bool ok = r->first(); ok; ok = r->next())
    stored << r->text(U("schno")) + U(":") + r->text(U("schname")) + U(":") + r->num(U("line_no")).toString(0);
  // Sorted because a table promises no row order. The blank row is gone, and C keeps 5 although
  // the row before it was dropped: the save does not number the list again.
  stored.sort();
  EXPECT_EQ(stored, (QStringList{U("A:早班:1"), U("A:早班二:0"), U("B:晚班:2"), U("C:夜班:5")}));
  EXPECT_EQ(ShiftRules(db()).shiftName(U("A")).value_or(U("?")), U("早班")) << "the first of a repeated code";
  // An unknown code gives no value at all, which a caller can tell from a shift whose name is
  // empty.
  EXPECT_FALSE(ShiftRules(db()).shiftName(U("Q")).has_value());
}

// Runs the shift tests once for every backend, as the stored rows and lookups must come out the
// same on each.
INSTANTIATE_TEST_SUITE_P(Backends, ShiftTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace
}  // namespace sp::pos::test
