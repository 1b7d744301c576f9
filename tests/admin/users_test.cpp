// The users form as the administrator works it: opened from its 系統維護 entry through the
// registry, a user added with a password and rights, saved, edited, and signed in with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "admin/admin.h"
#include "admin/menuitem.h"
#include "admin/rightsrows.h"
#include "admin/usermarkscreen.h"
#include "forms/framework/screens/recordbar.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/login.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::admin;
using namespace sp::forms;

namespace {

// Each test runs against a freshly started program with its own tables. The helpers work the form
// by object name through mouse and key events, and the checks then read the tables directly, so a
// test sees both what the user sees and what was stored. Tests clear `shown`, the messages
// collected so far, before a step whose exact messages they compare.
class UsersScreen : public test::ProgramFixture {
 protected:
  void SetUp() override {
    // The count belongs to the process, not to this fixture, so it is saved here and put back in
    // TearDown. It is saved before startProgram because googletest calls TearDown even after a
    // fatal failure in SetUp, and iterations_ would then still be 0.
    iterations_ = frame::passwordIterations();
    frame::setPasswordIterations(500);
    startProgram(QDate(2021, 3, 1), Record::All);
    // A fatal assertion inside startProgram only leaves that function, so SetUp has to stop by
    // itself before it touches a database that may not be there.
    if (HasFatalFailure()) return;
    createTables({"psusermark", "psuseritem", "psuseritem2", "sales"});
    add("sales", {{"salesno", "S01"}, {"salesname", "王小明"}});
    registerAdminScreens();
  }
  void TearDown() override {
    stopProgram();
    // One test registers pickers whose lambdas hold references to its local variables. They have
    // to go before another test could call them.
    unregisterPicker(QStringLiteral("usermark2"));
    unregisterPicker(QStringLiteral("pusermark"));
    unregisterPicker(QStringLiteral("sapwd"));
    frame::setPasswordIterations(iterations_);
  }

  // The screen of the 系統維護 entry "系統密碼設定", opened by its name with the entry's pair.
  UserMarkScreen* open() {
    // Looking the entry up by screen name takes the same path as the menu. The checks here are
    // EXPECT because the ASSERT macros return without a value and cannot be used in a function
    // that returns a pointer; callers must test the result for null themselves.
    const frame::MenuEntry* e = frame::menuEntryForScreen(QStringLiteral("usermark"));
    EXPECT_TRUE(e);
    if (!e) return nullptr;
    EXPECT_EQ(e->caption, "系統密碼設定");
    EXPECT_EQ(e->pair, (frame::MenuPair{7, 3}));
    EXPECT_TRUE(frame::menuEntryEnabled(*e));
    auto* s = qobject_cast<UserMarkScreen*>(frame::ScreenRegistry::instance().open(e->target, e->pair));
    EXPECT_TRUE(s);
    if (s) {
      // Qt gives keyboard focus only to widgets of the active window, and the tests type into this
      // one.
      QApplication::setActiveWindow(s);
      EXPECT_EQ(s->windowTitle(), "系統權限設定");
    }
    return s;
  }
  // Visibility and enabled state are asserted first, so a button the user could not press fails
  // here by name. A failure leaves only this helper; the calling test goes on.
  static void click(UserMarkScreen* s, const char* button) {
    auto* b = s->findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_TRUE(b) << button;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static void type(UserMarkScreen* s, const char* field, const QString& text) {
    QLineEdit* box = test::fieldBox(s->findChild<QWidget*>(QLatin1String(field)));
    ASSERT_TRUE(box) << field;
    test::typeInto(box, text);
  }
  // A click on a flag cell of the rights grid.
  static void tick(UserMarkScreen* s, int row, int column) {
    QTableView* t = s->rightsGrid()->grid();
    const QModelIndex idx = t->model()->index(row, column);
    // Scrolling comes first because visualRect is in viewport coordinates and would lie outside
    // the visible part for a cell scrolled away. The click goes to the viewport, since that is the
    // widget in which an item view receives its mouse events.
    t->scrollTo(idx);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(idx).center());
  }
  // Reads the flag cells from Ok0 rightwards into the form that usright is stored in, so grid and
  // table compare directly. A row showing Y everywhere but in its fifth flag gives "1111011111".
  static QString gridFlags(UserMarkScreen* s, int row) {
    QString out;
    for (int i = 0; i < RightsRows::kFlags; ++i)
      out += s->rightsGrid()
                         ->model()
                         ->data(s->rightsGrid()->model()->index(row, UserMarkScreen::Ok0 + i), Qt::DisplayRole)
                         .toString() == QLatin1String("Y")
                 ? QLatin1Char('1')
                 : QLatin1Char('0');
    return out;
  }
  // Every stored text of the user tables, for the search of a typed password.
  QStringList storedTexts() {
    QStringList out;
    for (const char* t : {"psusermark", "psuseritem", "psuseritem2"}) {
      auto c = rows(t);
      // A missing cursor or an empty table ends the loop at once and adds nothing.
      for (bool ok = c && c->first(); ok; ok = c->next())
        for (int i = 0; i < c->columnCount(); ++i) out << c->value(i).toString();
    }
    return out;
  }
  // Looks for the text inside longer values too, so a password stored as part of another text is
  // also found. The argument must not be empty, as every string contains the empty one.
  bool anyHolds(const QString& typed) {
    for (const QString& t : storedTexts())
      if (t.contains(typed)) return true;
    return false;
  }
  QString logid(const char* account) {
    // Reads the column past the form, to compare what is stored before and after an edit. The
    // account is bound as a parameter; a table name cannot be, so it is put into the text.
    return db()
        .scalar(QStringLiteral("SELECT logid FROM %1 WHERE logno = ?").arg(db().qualified("ST", "psusermark")),
                {QString::fromLatin1(account)})
        .toString();
  }
  void writeMenuItems(const QString& text) {
    // Truncating replaces the whole earlier list. The file is closed when f goes out of scope, so
    // the text is written out by the time the helper returns.
    QFile f(file(QLatin1String(kMenuItemFile)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }

  int iterations_ = 0;
};

TEST_P(UsersScreen, AddsAUserWithAPasswordAndRightsWhoThenSignsIn) {
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("usermark"));
  {  // The boxes of each column start at one place.
    // Gives the x position of the input box itself, not of the field that also carries a label.
    // mapTo brings boxes with different parents into the form's coordinates. Two missing widgets
    // would both give -1 and compare equal, which is why a missing one also fails by name.
    const auto left = [s](const char* name) {
      QWidget* w = s->findChild<QWidget*>(QLatin1String(name));
      EXPECT_TRUE(w) << name;
      if (auto* k = qobject_cast<forms::KeyField*>(w)) w = k->box();
      if (auto* t = qobject_cast<forms::LabeledText*>(w)) w = t->box();
      return w ? w->mapTo(s, QPoint(0, 0)).x() : -1;
    };
    for (const char* n : {"getkey2", "getkey3", "getkey5", "textget1"}) EXPECT_EQ(left(n), left("fgetkey1")) << n;
    for (const char* n : {"combo1", "getkey4"}) EXPECT_EQ(left(n), left("getkey1")) << n;
  }
  EXPECT_FALSE(s->findChild<QAbstractButton*>("seabtn")->isVisible());
  EXPECT_FALSE(s->findChild<QAbstractButton*>("showbtn")->isVisible());
  EXPECT_FALSE(s->navigator()->browseButton()->isVisible());
  // Rows of the grid follow this list in order: rows 0 and 1 are functions[0] and functions[1],
  // which is how the rights are looked up again after the sign-in.
  const QList<MenuFunction> functions = mainMenuFunctions();  // no menuitem file: the menu's list

  click(s, "newbtn");
  EXPECT_TRUE(shown.contains("功能表整理中,請稍待!"));
  ASSERT_EQ(s->rightsGrid()->model()->rowCount(), functions.size());
  // A new user starts with every right, so the administrator takes rights away instead of granting
  // them.
  EXPECT_EQ(gridFlags(s, 0), "1111111111");
  type(s, "fgetkey1", "U01");
  type(s, "getkey1", "陳經理");
  type(s, "getkey2", "pw-1234");
  EXPECT_EQ(s->passwordField()->box()->echoMode(), QLineEdit::Password);
  type(s, "combo1", "S01");
  // This is the box behind pricemark: the saved row must hold 1 there and 0 in the untouched
  // posmark, and the sign-in must bring the 1 into xnpricemark.
  QTest::mouseClick(s->findChild<QCheckBox*>("chkbox2"), Qt::LeftButton);
  tick(s, 0, UserMarkScreen::Ok0);      // 可用 off: the row loses every right
  tick(s, 1, UserMarkScreen::Ok0 + 4);  // 刪除 off
  EXPECT_EQ(gridFlags(s, 0), "0000000000");
  EXPECT_EQ(gridFlags(s, 1), "1111011111");
  tick(s, 0, UserMarkScreen::Ok0);  // 可用 on again over nine clear ones: all nine
  EXPECT_EQ(gridFlags(s, 0), "1111111111");
  // Switched off once more so that the row is saved with no rights, the value expected after the
  // sign-in.
  tick(s, 0, UserMarkScreen::Ok0);
  EXPECT_EQ(gridFlags(s, 0), "0000000000");
  QTableView* grid = s->rightsGrid()->grid();
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(functions.size() - 1, UserMarkScreen::Funno));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->model()->rowCount(), functions.size()) << "no row past the last function";
  shown.clear();
  click(s, "savebtn");
  EXPECT_EQ(shown, (QStringList{"密碼設定檢核中,請稍待!", "檢核完成,存檔中!", "存檔完畢!是否繼續"}));
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_TRUE(s->passwordField()->box()->text().isEmpty());

  // Had the click counted, clearing 可用 would have turned the row into "0000000000".
  tick(s, 1, UserMarkScreen::Ok0);
  EXPECT_EQ(gridFlags(s, 1), "1111011111") << "browsing: the flags take no click";

  auto u = rows("psusermark");
  ASSERT_EQ(u->count(), 1);
  EXPECT_EQ(u->text("logno"), "U01");
  EXPECT_EQ(u->text("logname"), "陳經理");
  EXPECT_EQ(u->text("salesno"), "S01");
  EXPECT_EQ(u->integer("pricemark"), 1);
  EXPECT_EQ(u->integer("posmark"), 0);
  EXPECT_TRUE(frame::isPasswordVerifier(u->text("logid")));
  auto r = rows("psuseritem");
  ASSERT_EQ(r->count(), functions.size());
  for (bool ok = r->first(); ok; ok = r->next()) {
    // The rights are stored twice in a row, as single flags and as the joined string, and the two
    // must agree.
    EXPECT_EQ(r->text("usright"), RightsRows::rightsString(*r)) << r->text("funno").toStdString();
    EXPECT_EQ(r->text("logno"), "U01");
    EXPECT_EQ(r->text("logid"), "");
  }
  EXPECT_EQ(rows("psuseritem2")->count(), 0) << "no optional rows until 選購權限 is pressed";
  EXPECT_FALSE(anyHolds("pw-1234"));

  // The user signs in with the typed password and gets the stored rights.
  const frame::SignInResult in = frame::signIn(db(), "U01", "pw-1234");
  EXPECT_TRUE(in.ok()) << in.message.toStdString();
  // The rights are read before the next sign-in attempt, so they are those of the successful one.
  EXPECT_EQ(frame::globals().rights(functions[0].menucol, functions[0].menurow), "0000000000");
  EXPECT_EQ(frame::globals().rights(functions[1].menucol, functions[1].menurow), "1111011111");
  EXPECT_EQ(frame::globals().xnpricemark, 1);
  // The typed text is the start of the right password, so a comparison of only a part would let it
  // through.
  EXPECT_EQ(frame::signIn(db(), "U01", "pw-123").outcome, frame::SignInOutcome::WrongPassword);
}

TEST_P(UsersScreen, AnEditWithoutAPasswordKeepsItAndANewOneReplacesIt) {
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  click(s, "newbtn");
  type(s, "fgetkey1", "U01");
  type(s, "getkey2", "first-pw");
  click(s, "savebtn");
  const QString verifier = logid("U01");

  shown.clear();
  click(s, "editbtn");
  EXPECT_EQ(shown, (QStringList{"項目檢核中,請稍待!", "檢核項目完成"})) << "the rows match the list";
  EXPECT_TRUE(s->passwordField()->box()->text().isEmpty()) << "the box never shows what is stored";
  type(s, "getkey1", "改名");
  click(s, "savebtn");
  // The password box is empty whenever editing begins, so an empty box has to mean "unchanged";
  // otherwise a mere change of name would replace the password.
  EXPECT_EQ(logid("U01"), verifier);
  EXPECT_TRUE(frame::signIn(db(), "U01", "first-pw").ok());

  click(s, "editbtn");
  type(s, "getkey2", "second-pw");
  click(s, "savebtn");
  EXPECT_NE(logid("U01"), verifier);
  EXPECT_FALSE(frame::signIn(db(), "U01", "first-pw").ok());
  EXPECT_TRUE(frame::signIn(db(), "U01", "second-pw").ok());
  EXPECT_FALSE(anyHolds("first-pw"));
  EXPECT_FALSE(anyHolds("second-pw"));

  // A new user saved without a password still keeps only a verifier.
  click(s, "newbtn");
  type(s, "fgetkey1", "U02");
  click(s, "savebtn");
  EXPECT_TRUE(frame::isPasswordVerifier(logid("U02")));
}

TEST_P(UsersScreen, AChangedFunctionListRebuildsTheRowsWhenEditingBegins) {
  const QList<MenuFunction> v1{{"07-03", "系統密碼設定", "系統維護", 7, 3},
                               {"07-04", "系統參數設定", "系統維護", 7, 4}};
  // Written before the form opens, so that it works from these two functions and not from the
  // menu's own list.
  writeMenuItems(menuItemText(v1));
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  click(s, "newbtn");
  type(s, "fgetkey1", "U01");
  ASSERT_EQ(s->rightsGrid()->model()->rowCount(), 2);
  // Counted from Ok0, this clears the fourth flag, giving "1110111111"; the next line clears the
  // sixth of the other row, giving "1111101111".
  tick(s, 0, UserMarkScreen::Ok0 + 3);  // 07-03 修改 off
  tick(s, 1, UserMarkScreen::Ok0 + 5);  // 07-04 列印 off
  click(s, "savebtn");
  s->release();
  // Deferred deletions normally wait for the event loop. Sending them now finishes off the
  // released form before the next one opens; s must not be used until it is set again.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // 07-04 renamed, 系統密碼設定 moved to 07-05.
  writeMenuItems(menuItemText({{"07-04", "參數設定", "系統維護", 7, 4}, {"07-05", "系統密碼設定", "系統維護", 7, 5}}));
  s = open();
  ASSERT_TRUE(s);
  shown.clear();
  click(s, "editbtn");
  EXPECT_EQ(shown, (QStringList{"項目檢核中,請稍待!", "檢核項目有更新,請再定義權限"}));
  ASSERT_EQ(s->rightsGrid()->model()->rowCount(), 2);
  // The flags follow the caption, not the number. 07-04 kept its number but changed its caption,
  // so its "1111101111" is dropped for full rights, while 系統密碼設定 brings "1110111111" along from
  // 07-03 to 07-05.
  EXPECT_EQ(gridFlags(s, 0), "1111111111") << "renamed: every right again";
  EXPECT_EQ(gridFlags(s, 1), "1110111111") << "moved: its flags";
  click(s, "savebtn");
  QStringList stored;
  auto r = rows("psuseritem");
  for (bool ok = r->first(); ok; ok = r->next()) stored << r->text("funno") + QLatin1Char(' ') + r->text("usright");
  // Rows come back in no order the test relies on, so they are sorted before comparing. The exact
  // list also shows that no 07-03 row is left.
  stored.sort();
  EXPECT_EQ(stored, (QStringList{"07-04 1111111111", "07-05 1110111111"}));
}

TEST_P(UsersScreen, AnAccountAddedMeanwhileElsewhereIsRefusedAtTheSave) {
  connectOther();
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  click(s, "newbtn");
  type(s, "fgetkey1", "U02");
  // The other connection adds the account after it was typed here, so the clash can only be met at
  // the save.
  add("psusermark", {{"logno", "U02"}, {"logname", "他處"}}, &other());
  shown.clear();
  click(s, "savebtn");
  EXPECT_TRUE(shown.contains("此編號已存在檔內")) << shown.join(';').toStdString();
  EXPECT_EQ(s->condFlag(), EditState::Add) << "the typing stays";
  // The one row is the other connection's, and the refused save has left no rights rows behind
  // without their user.
  EXPECT_EQ(rows("psusermark")->count(), 1);
  EXPECT_EQ(rows("psuseritem")->count(), 0);
}

TEST_P(UsersScreen, OptionalRightsAreMadeReadyOpenedByNameSavedAndDeletedWithTheUser) {
  // No count can be -1, so this start value shows whether the picker was called at all.
  int seenRows = -1, seenState = 0;
  QString seenAccount, printed;
  registerPicker(QStringLiteral("pusermark"), [&](const PickRequest& r) {
    printed = r.value.toString();
    return QVariant();
  });
  // Stands in for the optional rights dialog and records what it is handed: the rows the calling
  // form holds, the edit state and the account. The null result is what it returns in place of a
  // choice.
  registerPicker(QStringLiteral("usermark2"), [&](const PickRequest& r) {
    seenRows = r.caller->cursor(QStringLiteral("psuseritem2_v"))->count();
    seenState = r.extra.value(0).toInt();
    seenAccount = r.value.toString();
    return QVariant();
  });
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  click(s, "newbtn");
  type(s, "fgetkey1", "U03");
  click(s, "optbtn");
  // The rows are there while the user is still being added, before anything is saved.
  EXPECT_EQ(seenRows, 380);
  EXPECT_EQ(seenState, int(EditState::Add));
  EXPECT_EQ(seenAccount, "U03");
  click(s, "savebtn");
  auto o = rows("psuseritem2");
  ASSERT_EQ(o->count(), 380);
  for (bool ok = o->first(); ok; ok = o->next()) {
    ASSERT_EQ(o->text("logno"), "U03");
    // Unlike the main rights, which start all on, the optional ones start all off.
    ASSERT_EQ(o->text("usright"), "0000000000");
  }

  // While browsing the button only opens the dialog; the user picker lists accounts and names.
  seenRows = -1;
  click(s, "optbtn");
  EXPECT_EQ(seenRows, 380);
  EXPECT_EQ(seenState, int(EditState::Browse));
  QStringList columns;
  // The steps are queued first because openPicker does not return until its window is closed. The
  // step collects the headings and then has OK pressed.
  driveModals({on("seekuser", [&](QWidget* m) {
    auto* grid = m->findChild<PickGrid*>();
    for (int i = 0; grid && i < grid->model()->columnCount(); ++i)
      columns << grid->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    later(grid ? grid->okButton() : nullptr);
  })});
  const auto picked = openPicker(QStringLiteral("seekuser"), {s, QStringLiteral("U"), 5, 20, {}});
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->toString().trimmed(), "U03");
  EXPECT_EQ(columns, (QStringList{"使用識別碼", "名    稱"}));

  // The print button hands the printout the account shown.
  click(s, "prnbtn");
  EXPECT_EQ(printed, "U03");

  // Delete asks, then takes the user with every row of both rights sets.
  EXPECT_GT(rows("psuseritem")->count(), 0);
  shown.clear();
  // The question comes up during the click, so its answer has to be waiting beforehand.
  answers = {frame::kMsgYes};
  click(s, "delbtn");
  EXPECT_EQ(shown, QStringList{"是否確定刪除?"});
  EXPECT_EQ(rows("psusermark")->count(), 0);
  EXPECT_EQ(rows("psuseritem")->count(), 0);
  EXPECT_EQ(rows("psuseritem2")->count(), 0);
}

TEST_P(UsersScreen, TheEntrysRightsGuardTheBar) {
  // With a record to edit, the refusal below can come only from the rights and not from an empty
  // table.
  add("psusermark", {{"logno", "U01"}});
  frame::setting::put(frame::setting::loginmode, '1');
  // 7, 3 is the pair open() checks. Counted from 0, places 3 and 4 are 修改 and 刪除, both 0 here,
  // while place 0, 可用, stays 1 so that the entry can still be opened.
  frame::globals().setRights(7, 3, QStringLiteral("1100001111"));
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->findChild<QAbstractButton*>("newbtn")->isVisible());
  for (const char* b : {"editbtn", "delbtn"}) EXPECT_FALSE(s->findChild<QAbstractButton*>(b)->isVisible()) << b;
  // The Edit button is hidden and cannot be clicked with the mouse, so the command is given to the
  // bar directly: it has to refuse by itself, not only hide the button.
  s->bar()->click(RecordBar::Edit);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << "修改 refused";
}

// The administrator's own password: the form's button, the one in force typed wrong and then
// right, the new one twice; the sign-in then takes only the new one, also at the next start.
TEST_P(UsersScreen, TheAdministratorsPasswordIsChangedFromTheForm) {
  UserMarkScreen* s = open();
  ASSERT_TRUE(s);
  // Queued before the button is clicked, as the dialog is modal and the click returns only after
  // it closes.
  driveModals({on("sapwd", [this](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "管理者密碼變更");
    test::expectFitsSmallScreen(d, QStringLiteral("sapwd"));
    auto fill = [d](const char* current, const char* typed, const char* again) {
      for (auto [box, text] : {std::pair{"oldpwd", current}, {"newpwd", typed}, {"newpwd2", again}}) {
        auto* e = d->findChild<QLineEdit*>(QLatin1String(box));
        ASSERT_TRUE(e) << box;
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        test::typeInto(e, QString::fromUtf8(text));
      }
      QTest::mouseClick(d->findChild<QAbstractButton*>("okbtn"), Qt::LeftButton);
    };
    shown.clear();
    // The wrong current password must leave the dialog open with that box emptied, so the second
    // fill types into the same dialog.
    fill("0000", "Kiwi-77", "Kiwi-77");
    EXPECT_EQ(shown, QStringList{"原密碼不符,請重新輸入"});
    EXPECT_TRUE(d->findChild<QLineEdit*>("oldpwd")->text().isEmpty());
    fill("6093", "Kiwi-77", "Kiwi-77");
  })});
  click(s, "sapwdbtn");
  // Shows that the queued step really ran; otherwise none of the checks inside it would have been
  // made.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(shown.contains("管理者密碼已變更")) << shown.join('\n').toStdString();
  EXPECT_EQ(frame::signIn(db(), "SA", "6093").outcome, frame::SignInOutcome::WrongPassword);
  EXPECT_EQ(frame::signIn(db(), "SA", "Kiwi-77").outcome, frame::SignInOutcome::Administrator);
  // A fresh Globals filled from the stored settings shows that the change was saved and does not
  // live only in the running program.
  frame::Globals g;
  ASSERT_EQ(frame::restoreSettings(g), frame::SettingsReadStatus::Ok);
  ASSERT_TRUE(g.variable("_xsapwd"));
  EXPECT_TRUE(frame::verifyPassword(g.variable("_xsapwd")->text, "Kiwi-77"));
  s->close();
}

// Every TEST_P above runs once for each backend in the list, and the last argument forms the name
// each run is reported under.
INSTANTIATE_TEST_SUITE_P(Backends, UsersScreen, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
