// The customer master opened as the menu opens it, over a fresh ST on each backend: numbering at
// save under each scheme, two workstations, copy, delete refusal, the satellite windows and a
// user's whole round of typing.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <map>

#include <gtest/gtest.h>

#include "forms/framework/screens/printpanel.h"
#include "forms/framework/screens/screens.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/workspace.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "masters/addresses/addresspad.h"
#include "masters/addresses/addressscreens.h"
#include "masters/addresses/citypicker.h"
#include "masters/customers/ctmsatellites.h"
#include "masters/customers/customercopydialog.h"
#include "masters/customers/customerrules.h"
#include "masters/customers/customerscreen.h"
#include "masters/customers/pctm.h"
#include "masters/customers/pctmscreen.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programstate.h"
#include "support/screenfixture.h"
#include "support/testdb.h"
#include "support/typing.h"

namespace sp::masters::test {
namespace {

using forms::EditState;
using forms::RecordBar;

// Runs fn on the modal window the next step opens (fn closes it).
void whenModal(std::function<void(QWidget*)> fn) {
  // The zero timer fires on the first turn of an event loop, which is the nested loop of the modal
  // window that the following step opens. So call this before the click or key press: a modal exec
  // blocks its caller until the window closes. If fn leaves the window open, the test hangs inside
  // that step.
  QTimer::singleShot(0, [fn] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_TRUE(w) << "no modal window";
    fn(w);
  });
}

// Each test runs once per backend against freshly created tables. Tests drive the screen through
// open(), type() and press(), read the messages collected in shown, and then check the tables
// through separate cursors, so that what was stored is compared and not what the form displays.
// screen_ owns the open screen, and other_ is a second connection that plays another workstation.
class CustomerScreenTest : public sp::test::ScreenFixture<CustomerScreen> {
 protected:
  void SetUp() override {
    startProgram(QDate(2026, 12, 27), Record::All);
    // A fatal assertion inside startProgram returns from that function alone, so its failure has
    // to be tested here before anything uses the database.
    if (HasFatalFailure()) return;
    connectOther();
    createTables({"ctm", "baseqno", "ctmkseq", "sales", "ctmkind", "outp", "cashin", "preout", "opitem", "goods"});
    registerMastersScreens();
  }
  void TearDown() override {
    // The screen goes first, while the program state and the connection it works on still exist.
    // The registration then runs again because tests put their own pickers in place, and a picker
    // such as the one for lookctmbrs captures locals of its test by reference, which are gone by
    // now.
    endScreen();
    registerMastersScreens();
    stopProgram();
  }

  // Opens a new cursor on every call, so it reads what the database holds and not the edit buffer
  // of the screen. A code that is not stored gives a cursor with count() 0, which the delete test
  // relies on.
  std::unique_ptr<db::Cursor> stored(const QString& code) {
    QString err;
    auto c = db::Cursor::openByKey(*db_, QStringLiteral("ctm"), QStringLiteral("ctmno"), code, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // Counts the whole table in ST, without a filter, so an expected number has to include the rows
  // the test itself added as a setup.
  int count(const char* table) {
    return db_
        ->scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified(QStringLiteral("ST"), QLatin1String(table))))
        .toInt();
  }
  // Reads the serial from the first row of baseqno. An empty string means the table has no row or
  // could not be opened, so comparing with a full code fails in both cases.
  QString counter() {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("baseqno"), db::Buffering::Row, &err);
    return c && c->first() ? c->text(QStringLiteral("ctmseqno")) : QString();
  }
  // The stored serial of one prefix, digits alone and without the prefix: "002" for TP after
  // TP002. It is empty when the prefix has no row yet.
  QString groupSerial(const char* prefix) {
    QString err;
    auto c =
        db::Cursor::openByKey(*db_, QStringLiteral("ctmkseq"), QStringLiteral("ckno"), QLatin1String(prefix), &err);
    return c && c->first() ? c->text(QStringLiteral("seqno")) : QString();
  }

  // Goes through the registry, as the menu does, instead of constructing the class. The default
  // pair 1, 1 is the one whose rights the tests set with setRights(1, 1, ...). The screen is
  // handed to screen_, so a test closes it with screen_.reset() and must not delete the returned
  // pointer.
  CustomerScreen* open(std::optional<frame::MenuPair> pair = frame::MenuPair{1, 1}) {
    QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("ctm"), pair);
    auto* s = qobject_cast<CustomerScreen*>(w);
    EXPECT_TRUE(s);
    screen_.reset(s);
    // Qt gives keyboard focus to widgets of the active window, and the checks that run when a box
    // is left, as well as hasFocus(), depend on that.
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  // Saves a picture of the window when STOREPOS_SHOTS names a directory and does nothing
  // otherwise. The result of the save is not checked, so a picture that can't be written never
  // fails a test.
  static void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("STOREPOS_SHOTS");
    if (dir.isEmpty() || !w) return;
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name) + QStringLiteral(".png")));
  }
};

TEST_P(CustomerScreenTest, MenuEntryAndFrontZoneOpenTheScreenWithTheEntrysRights) {
  const auto entries = frame::mainMenuCommands();
  // The lambda is called on the spot and returns a copy of the entry. When no caption matches, it
  // returns an empty entry, and the check of target below then stops the test.
  auto entry = [&] {
    for (const frame::MenuEntry& e : entries)
      if (e.caption == QStringLiteral("客戶基本資料管理系統")) return e;
    return frame::MenuEntry{};
  }();
  ASSERT_EQ(entry.target, "ctm");
  EXPECT_TRUE(frame::menuEntryEnabled(entry));
  setFlag(1, 40, "1");
  // Each character of the string stands for one right. The second is 0 here, which has to show up
  // as a hidden New button, while the screen itself still opens.
  frame::globals().setRights(1, 1, "1011111111");  // may open, may not add
  QMainWindow w;
  frame::MainMenu* menu = frame::mmenu(&w);
  QAction* bar = menu->action(QStringLiteral("客戶基本資料管理系統"));
  ASSERT_TRUE(bar && bar->isEnabled());
  bar->trigger();
  auto* s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(s->windowTitle(), "客戶基本資料管理系統");
  EXPECT_EQ(s->userRight().trimmed(), "1011111111");
  EXPECT_TRUE(s->bar()->button(RecordBar::New)->isHidden());
  // The screen opened by the menu must be gone before the front zone is clicked. Otherwise
  // openScreen("ctm") could return that one and the second half would prove nothing about the
  // zone.
  screen_.reset();

  frame::FrontMenu front;
  const auto& zones = frame::frontZones();
  // -1 marks "no zone opens ctm". The ASSERT_GE after the loop stops the test before zone is used
  // as an index.
  int zone = -1;
  for (int i = 0; i < zones.size(); ++i)
    if (zones[i].screen == "ctm") zone = i;
  ASSERT_GE(zone, 0);
  EXPECT_EQ(zones[zone].label, "客戶資料");
  ASSERT_TRUE(front.zoneButtons()[zone]->isEnabled());
  front.zoneButtons()[zone]->click();
  s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(s->userRight().trimmed(), "1011111111");
}

TEST_P(CustomerScreenTest, OpenCustomerShowsThatCustomerOrNone) {
  add("ctm", {{"ctmno", "A1"}, {"ctmname", "甲"}});
  add("ctm", {{"ctmno", "B2"}, {"ctmname", "乙"}});
  // The trailing blank is deliberate: codes come padded from fixed-width fields, and the padded
  // form has to find B2 all the same.
  openCustomer(QStringLiteral("B2 "));
  auto* s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(box("fgetkey1")->text(), "B2");
  EXPECT_EQ(box("getkey1")->text(), "乙");
  openCustomer(QStringLiteral("A1"));  // already open: it moves there
  EXPECT_EQ(frame::ScreenRegistry::instance().openScreen("ctm"), s);
  EXPECT_EQ(box("fgetkey1")->text(), "A1");
  // Closes the screen so that the next call has to open a new one. With an unknown code the screen
  // still opens, but it must show no customer instead of falling back to the first row.
  screen_.reset();
  openCustomer(QStringLiteral("ZZ"));
  s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_TRUE(box("fgetkey1")->text().isEmpty()) << "no customer is current";
  EXPECT_TRUE(box("getkey1")->text().isEmpty());
}

// The browse button hands the current code to the browse window and moves to its answer; a quit
// (the code given back) stays on the current customer.
TEST_P(CustomerScreenTest, BrowseMovesToTheChosenCustomerAndQuitStays) {
  add("ctm", {{"ctmno", "A1"}, {"ctmname", "甲"}});
  add("ctm", {{"ctmno", "B2"}, {"ctmname", "乙"}});
  add("ctm", {{"ctmno", "C3"}, {"ctmname", "丙"}});
  QStringList passed;
  QString answer;
  // Stands in for the browse window. While answer is empty it returns the value it was given,
  // which is how a quit looks to the caller; afterwards it returns the chosen code. Both locals
  // are captured by reference, so the test can change the answer between two calls.
  forms::registerPicker(QStringLiteral("lookctmbrs"), [&](const forms::PickRequest& r) {
    passed << r.value.toString().trimmed();
    return answer.isEmpty() ? r.value : QVariant(answer);
  });
  openCustomer(QStringLiteral("B2"));
  auto* s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  s->navigator()->browseAction();
  EXPECT_EQ(box("fgetkey1")->text(), "B2") << "quit stays";
  // Padded to ten characters, as a code comes back from a browse window; the screen must match it
  // to C3 and show it without the blanks.
  answer = QStringLiteral("C3        ");
  s->navigator()->browseAction();
  EXPECT_EQ(box("fgetkey1")->text(), "C3");
  // The second request carries B2 again, which confirms that the quit left the current customer
  // alone. The codes are trimmed when recorded, so their padding is not part of this check.
  EXPECT_EQ(passed, (QStringList{"B2", "B2"}));
}

// The print button opens the customer list print with the master's own rights.
TEST_P(CustomerScreenTest, PrintOpensTheListPrintWithTheMastersRights) {
  add("ctm", {{"ctmno", "A1"}, {"ctmname", "甲"}});
  setFlag(1, 40, "1");
  frame::globals().setRights(1, 1, "1111110111");  // no 調整 for the master
  openCustomer(QStringLiteral("A1"));
  auto* s = qobject_cast<CustomerScreen*>(frame::ScreenRegistry::instance().openScreen("ctm"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(s->userRight().trimmed(), "1111110111");
  ASSERT_FALSE(s->bar()->button(RecordBar::Print)->isHidden());
  QString rights, title;
  // Title and rights are copied out while the print window is open, and Exit is clicked last. The
  // click on Print returns after that, so the comparisons can stand below it.
  whenModal([&](QWidget* w) {
    auto* p = qobject_cast<PctmScreen*>(w);
    ASSERT_TRUE(p);
    title = p->windowTitle();
    rights = p->userRight().trimmed();
    p->printPanel()->button(forms::PrintPanel::Exit)->click();
  });
  s->bar()->button(RecordBar::Print)->click();
  EXPECT_EQ(title, "客戶基本資料列印");
  EXPECT_EQ(rights, "1111110111");
}

// One numbering run, from the counter and the stored codes before it to the code expected at New
// and after the save. Scheme "0" writes five digits after the letter (C00042), scheme "3" writes
// six (C000042).
struct SerialCase {
  const char* scheme;
  const char* counter;  // baseqno.ctmseqno before
  const char* blocker;  // a stored code, or nullptr
  const char* preview;  // what New shows: the counter's next number, past the stored codes too
  const char* saved;    // the code stored, and the counter after
};

// New shows a number without reserving it; the save takes it and moves the counter. With the
// counter at C00041 and C00050 already stored, the next number is C00051: it goes past the highest
// stored code of the same shape and does not fill the gap from 42 to 49.
TEST_P(CustomerScreenTest, SerialSchemesPreviewAtNewAndTakePastStoredCodesAtSave) {
  const SerialCase cases[] = {
      {"0", "C00041", nullptr, "C00042", "C00042"},
      {"0", "C00041", "C00050", "C00051", "C00051"},
      {"3", "C000041", nullptr, "C000042", "C000042"},
      {"3", "C000041", "C000050", "C000051", "C000051"},
  };
  for (const SerialCase& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + " " + c.saved);
    // The cases share one database, so both tables are emptied first. A C00051 left from the
    // second case, for instance, would still be there as a stored code for the later ones.
    ASSERT_TRUE(
        db_->exec(QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("ctm")))));
    ASSERT_TRUE(db_->exec(
        QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("baseqno")))));
    add("baseqno", {{"ctmseqno", QLatin1String(c.counter)}});
    // Codes of another shape never move the number.
    add("ctm", {{"ctmno", "C9999"}});
    // Under scheme "0", D99999 has the right length but another letter, C9999X has the right
    // length but ends in no digit, and C9999 above is one digit short. Counting any of them would
    // push the preview away from C00042.
    add("ctm", {{"ctmno", "D99999"}});
    add("ctm", {{"ctmno", "C9999X"}});
    if (c.blocker) add("ctm", {{"ctmno", QLatin1String(c.blocker)}});
    setFlag(2, 233, QLatin1String(c.scheme));
    setFlag(2, 234, "C");
    open();
    press(RecordBar::New);
    ASSERT_EQ(screen_->condFlag(), EditState::Add);
    EXPECT_TRUE(box("fgetkey1")->isReadOnly());
    EXPECT_EQ(box("fgetkey1")->text(), QLatin1String(c.preview));
    EXPECT_EQ(counter(), QLatin1String(c.counter)) << "the preview takes nothing";
    type("getkey1", QStringLiteral("新客戶"));
    // Messages pile up in shown, so it is cleared before a step whose messages are compared as a
    // whole list.
    shown.clear();
    press(RecordBar::Save);
    EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
    auto row = stored(QLatin1String(c.saved));
    ASSERT_EQ(row->count(), 1);
    EXPECT_EQ(row->text("ctmname"), "新客戶");
    EXPECT_EQ(counter(), QLatin1String(c.saved));
    EXPECT_EQ(box("fgetkey1")->text(), QLatin1String(c.saved));

    // Editing never renumbers.
    press(RecordBar::Edit);
    type("getkey2", QStringLiteral("簡稱"));
    press(RecordBar::Save);
    EXPECT_EQ(stored(QLatin1String(c.saved))->text("shortname"), "簡稱");
    EXPECT_EQ(counter(), QLatin1String(c.saved));
    // Closes the screen before the next case deletes the rows under it and changes the scheme;
    // open() then builds a new one that starts from the new settings.
    screen_.reset();
  }
}

// Under scheme "2" a typed "?" followed by a prefix asks for the next serial of that prefix, kept
// in ctmkseq; a code without "?" is stored as typed. Flag 235 gives the number of serial digits, 3
// at first.
TEST_P(CustomerScreenTest, GroupSchemeNumbersPerPrefixAndRefusesWhatDoesNotFit) {
  setFlag(2, 233, "2");
  setFlag(2, 235, "3");
  add("ctmkseq", {{"ckno", "TQ"}, {"seqno", "041"}});
  open();
  struct Step {
    const char* typed;
    const char* saved;  // nullptr: refused
    const char* message;
  };
  // TP has no serial row, so it starts at 001 and goes on to 002. TQ has 041 stored and gets 042,
  // independent of TP. XY9 has no "?" and stays as it is. ABCDEFGH with three digits would make 11
  // characters and is refused. The steps build on each other, so their order matters.
  const Step steps[] = {
      {"?TP", "TP001", "存檔完畢!是否繼續"},
      {"?TP", "TP002", "存檔完畢!是否繼續"},
      {"?TQ", "TQ042", "存檔完畢!是否繼續"},
      {"XY9", "XY9", "存檔完畢!是否繼續"},
      {"?ABCDEFGH", nullptr, "ABCDEFGH長度超過允許範圍,請修正!"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.typed);
    // A successful save returns to browsing and needs New again; a refused one stays in Add, where
    // the next step simply types over the old code.
    if (screen_->condFlag() == EditState::Browse) press(RecordBar::New);
    ASSERT_EQ(screen_->condFlag(), EditState::Add);
    EXPECT_FALSE(box("fgetkey1")->isReadOnly());
    type("fgetkey1", QLatin1String(st.typed));
    type("getkey1", QStringLiteral("客戶 ") + QLatin1String(st.typed));
    shown.clear();
    press(RecordBar::Save);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(st.message)});
    if (st.saved) {
      EXPECT_EQ(stored(QLatin1String(st.saved))->count(), 1);
    } else {
      EXPECT_EQ(screen_->condFlag(), EditState::Add) << "the form stays adding with the typing";
      EXPECT_EQ(box("fgetkey1")->text(), QLatin1String(st.typed));
    }
  }
  EXPECT_EQ(groupSerial("TP"), "002");
  EXPECT_EQ(groupSerial("TQ"), "042");
  // TP001, TP002, TQ042 and XY9: the refused code left no row behind.
  EXPECT_EQ(count("ctm"), 4);

  // The serial length changed to 4: the prefix's stored serial has 3.
  setFlag(2, 235, "4");
  // The form is still adding after the refused last step, so the new code is typed without
  // pressing New. TP holds "002", three digits, and a fourth would give one prefix codes of two
  // lengths; the save must refuse before it advances the serial.
  type("fgetkey1", QStringLiteral("?TP"));
  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"此群組流水碼應為3碼,不可變更為4碼,請重新輸入群組代號!"});
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  EXPECT_EQ(groupSerial("TP"), "002") << "nothing taken by a refused save";
  EXPECT_EQ(count("ctm"), 4);
}

TEST_P(CustomerScreenTest, TwoWorkstationsGetDifferentCodesAndOneTypedCodeIsStoredOnce) {
  setFlag(2, 233, "0");
  setFlag(2, 234, "C");
  add("baseqno", {{"ctmseqno", "C00041"}});
  open();
  press(RecordBar::New);
  EXPECT_EQ(box("fgetkey1")->text(), "C00042");
  // The other workstation saves its new customer first, with the same preview.
  {
    // codeAtSave takes the number inside a transaction, so the moved counter and the new row
    // become visible together at commit. The empty second argument means that no code was typed.
    ASSERT_TRUE(other_->begin());
    const frame::CounterResult r = CustomerRules(other_.get()).codeAtSave(true, QString());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.number, "C00042");
    QString err;
    // The condition 1 = 0 matches no row: the cursor opens empty and serves for appending alone,
    // without reading the table.
    auto c = db::Cursor::openTable(*other_, QStringLiteral("ctm"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c);
    c->append();
    c->setValue(QStringLiteral("ctmno"), r.number);
    ASSERT_TRUE(c->write(false, true, &err)) << err.toStdString();
    ASSERT_TRUE(other_->commit());
  }
  type("getkey1", QStringLiteral("本機"));
  press(RecordBar::Save);
  // This form still showed C00042 when Save was pressed. Since the other workstation had stored
  // that code, the save has to take a fresh number, C00043, and not trust the preview.
  EXPECT_EQ(stored("C00043")->text("ctmname"), "本機");
  EXPECT_EQ(count("ctm"), 2);
  EXPECT_EQ(counter(), "C00043");

  // The same typed code: the second save is refused and nothing is stored twice.
  setFlag(2, 233, "1");
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("K1"));
  type("getkey1", QStringLiteral("本機二"));
  // Added through the other connection after K1 was typed here, so the check on leaving the box
  // has already passed. What refuses the code now is the check made at the save.
  add("ctm", {{"ctmno", "K1"}, {"ctmname", "他機"}}, other_.get());
  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  EXPECT_EQ(box("getkey1")->text(), "本機二") << "the typing stays";
  auto k = stored("K1");
  ASSERT_EQ(k->count(), 1);
  EXPECT_EQ(k->text("ctmname"), "他機");

  // Whatever writes ctm, the unique key refuses a second row of one code.
  QString err;
  auto c = db::Cursor::openTable(*other_, QStringLiteral("ctm"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(c);
  c->append();
  c->setValue(QStringLiteral("ctmno"), QStringLiteral("K1"));
  EXPECT_FALSE(c->save(false, &err));
  EXPECT_EQ(stored("K1")->count(), 1);
}

// A value for every field of ctm, different for variant 1 and 2.
QVariant sample(const db::FieldDef& f, int idx, int variant) {
  // The variant decides every value, so the two rows differ in each type and a field copied by
  // mistake, or missed, can be noticed.
  switch (f.type) {
    case db::FieldType::Char: {
      // The variant comes before the field index so that it survives the cut to the field width:
      // field 12 gives "112" and "212", and a field one character wide still gets "1" and "2".
      QString s = QStringLiteral("%1%2").arg(variant).arg(idx);
      return s.left(f.width);
    }
    case db::FieldType::Integer: return variant - 1;  // tax3in is a tick: 0 or 1
    case db::FieldType::Numeric:
    case db::FieldType::Double: return variant;
    case db::FieldType::Date: return QDate(2020, variant, 1);
    case db::FieldType::DateTime: return QDateTime(QDate(2020, variant, 1), QTime(8, 0));
    case db::FieldType::Logical: return variant == 1;
    case db::FieldType::Memo: return QStringLiteral("memo %1").arg(variant);
  }
  return {};
}

TEST_P(CustomerScreenTest, CopyChangesExactlyTheThirtyFields) {
  setFlag(2, 233, "1");
  const db::TableDef* def = db_->tableDef(QStringLiteral("ctm"));
  ASSERT_TRUE(def);
  // Pins the size of the table. A field added to ctm fails here first, so someone has to decide
  // whether the copy should carry it.
  ASSERT_EQ(def->fields.size(), 138);
  auto store = [&](const char* code, int variant) {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("ctm"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c);
    c->append();
    for (int i = 0; i < def->fields.size(); ++i) c->setValue(def->fields[i].name, sample(def->fields[i], i, variant));
    // These two overwrite the generated samples: the code must be the known key, and outside, the
    // dealer level, must lie within 0 to 10, or the save after the copy would be refused.
    c->setValue(QStringLiteral("ctmno"), QLatin1String(code));
    c->setValue(QStringLiteral("outside"), variant);
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  };
  store("SRC", 1);
  store("DST", 2);
  // Both rows are read before the screen touches them. They are the reference for the comparison
  // after the save, which needs the old DST as much as the source.
  auto before = stored("DST");
  auto source = stored("SRC");
  // Replaces the copy dialog with a fixed answer and records in asked that it was requested, so
  // the refusal without a code can be shown to happen before any dialog.
  answerPicker("ctmcopy", QStringLiteral("SRC       "));
  open();
  EXPECT_FALSE(control<QPushButton>("cmdcopy")->isEnabled()) << "copy acts only while adding or editing";
  // A new row without a code: refused before the dialog.
  press(RecordBar::New);
  press("cmdcopy");
  // value(0) gives an empty string when no message was shown, so the comparison fails cleanly
  // where an index would run past the list.
  EXPECT_EQ(shown.value(0).trimmed(), "客戶代號無法為空白");
  EXPECT_FALSE(asked.count("ctmcopy"));
  press(RecordBar::Undo);

  screen_->showCustomer(QStringLiteral("DST"));
  press(RecordBar::Edit);
  press("cmdcopy");
  EXPECT_TRUE(asked.count("ctmcopy"));
  EXPECT_EQ(box("getkey1")->text(), source->text("ctmname")) << "shown before the save";
  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  auto after = stored("DST");
  ASSERT_EQ(after->count(), 1);
  const QStringList& copied = CustomerRules::copyFields();
  ASSERT_EQ(copied.size(), 30);
  // Checks both directions over the whole table: a copied field must equal the source, and each
  // remaining one must equal DST as it was before. A field too many in the copy is caught as
  // surely as one too few.
  for (const db::FieldDef& f : def->fields) {
    const bool isCopied = copied.contains(f.name);
    const QVariant want = isCopied ? source->value(f.name) : before->value(f.name);
    EXPECT_EQ(after->value(f.name), want) << f.name.toStdString() << (isCopied ? " copied" : " kept");
  }

  // A code that is not stored changes nothing.
  answerPicker("ctmcopy", QStringLiteral("NONE      "));
  press(RecordBar::Edit);
  type("getkey1", QStringLiteral("改名"));
  press("cmdcopy");
  EXPECT_EQ(box("getkey1")->text(), "改名");
  press(RecordBar::Undo);
}

// Each of the first three customers is named in a different table: A1 in outp, B2 in cashin, C3 in
// preout. One document in one table must be enough to block the delete, so a lookup dropped for
// any of them fails its own case. D4 is named nowhere and can go.
TEST_P(CustomerScreenTest, DeleteIsRefusedWhileDocumentsNameTheCustomer) {
  add("ctm", {{"ctmno", "A1"}, {"ctmname", "甲"}});
  add("ctm", {{"ctmno", "B2"}, {"ctmname", "乙"}});
  add("ctm", {{"ctmno", "C3"}, {"ctmname", "丙"}});
  add("ctm", {{"ctmno", "D4"}, {"ctmname", "丁"}});
  add("outp", {{"tradeno", "T0001"}, {"ctmno", "A1"}});
  add("cashin", {{"cashino", "R0001"}, {"ctmno", "B2"}});
  add("preout", {{"cashino", "P0001"}, {"ctmno", "C3"}});
  open();
  for (const char* code : {"A1", "B2", "C3"}) {
    SCOPED_TRACE(code);
    screen_->showCustomer(QLatin1String(code));
    shown.clear();
    // A Yes stands ready, so a delete that got as far as asking would go through. The row that is
    // still there shows that the refusal really stopped it.
    answers = {frame::kMsgYes};
    press(RecordBar::Delete);
    EXPECT_EQ(shown, QStringList{"此客戶已有交易資料,不可刪除"});
    EXPECT_EQ(stored(QLatin1String(code))->count(), 1);
    // An answer that was not used would otherwise wait for the next question.
    answers.clear();
  }
  screen_->showCustomer(QStringLiteral("D4"));
  answers = {frame::kMsgYes};
  press(RecordBar::Delete);
  EXPECT_EQ(stored("D4")->count(), 0);
  EXPECT_EQ(count("ctm"), 3);
}

TEST_P(CustomerScreenTest, AUserAddsACustomerWithItsChecksAndSatelliteWindows) {
  setFlag(2, 233, "0");
  setFlag(2, 234, "C");
  setFlag(5, 135, "1");  // idnocheck
  setFlag(2, 297, "1");  // cudshow2 only
  // Set before New, because a new row takes its data group from this global. The value must reach
  // dtgno even though the box for it is hidden.
  frame::globals().xnowdtgno = QStringLiteral("DG01");
  add("baseqno", {{"ctmseqno", "C00001"}});
  // This row serves two purposes: its code equals the counter, so the new customer becomes C00002,
  // and its name is the one typed below to raise the warning about a duplicate.
  add("ctm", {{"ctmno", "C00001"}, {"ctmname", "大同商行"}});
  add("sales", {{"salesno", "E01"}, {"salesname", "王小明"}});
  add("ctmkind", {{"line_no", 1}, {"ctmkname", "批發"}});
  open();
  EXPECT_FALSE(control<QWidget>("cmdudc")->isHidden()) << "a custom field is shown";
  EXPECT_TRUE(control<QWidget>("getkey27")->isHidden()) << "dtgshow off";
  shot(screen_.get(), "ctm_browse");

  // 銷貨記錄 acts only while browsing.
  press(RecordBar::New);
  shown.clear();
  press("cmdsales");
  EXPECT_EQ(shown, QStringList{"此功能須於查詢狀態下才能執行!"});
  EXPECT_EQ(box("fgetkey1")->text(), "C00002");
  EXPECT_EQ(box("getkey27")->text(), "DG01") << "the data group, even while hidden";

  shown.clear();
  type("getkey1", QStringLiteral("大同商行"));
  EXPECT_EQ(shown, QStringList{"有相同之客戶名稱,客戶代號為 C00001"});
  type("getkey1", QStringLiteral("大同商行二"));
  shown.clear();
  type("getkey9", QStringLiteral("12345678"));
  EXPECT_EQ(shown, QStringList{"統一編號有錯"});
  // Lets pending events run, so that a focus change still waiting in the queue is done before the
  // focus is checked.
  QApplication::processEvents();
  EXPECT_TRUE(box("getkey9")->hasFocus()) << "the focus stays in the box";
  shown.clear();
  type("getkey9", QStringLiteral("10458570"));  // passes today's rule
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  type("getkey3", QStringLiteral("台北市中山區"));
  type("getkey13", QStringLiteral("02-2345678"));
  // One over the highest level, 10. It stays in the box through all the satellite windows, until
  // the save refuses it and 5 takes its place.
  type("getkey23", QStringLiteral("11"));
  control<forms::ComboBox>("combo1")->setCurrentText(QStringLiteral("E01"));
  control<forms::ComboBox>("combo2")->setCurrentText(QStringLiteral("批發"));

  // The extra page and the custom fields type into the same buffered row.
  whenModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "客戶基本資料");
    // The satellite window must be the active one before typing, or its boxes would not get the
    // focus changes that start their checks.
    QApplication::setActiveWindow(w);
    type("getkey2", QStringLiteral("Tatung Store"), w);
    type("getkey10", QStringLiteral("1234"), w);
    // Looks for the message anywhere in the list. The short number is refused in this window too,
    // by the same message as on the main form.
    EXPECT_TRUE(shown.contains("統一編號有錯"));
    type("getkey10", QStringLiteral("10458570"), w);
    shot(w, "ctmm");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("ctmm_fit"));
    press("closebtn", w);
  });
  shown.clear();
  press("cmdmore");
  whenModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "客戶自定欄位基本資料");
    // Just the second custom field was switched on, so the first box is hidden and the second
    // carries the default caption.
    EXPECT_TRUE(control<QWidget>("getkey1", w)->isHidden());
    auto* c2 = control<forms::LabeledText>("getkey2", w);
    EXPECT_FALSE(c2->isHidden());
    EXPECT_EQ(c2->caption(), "自定(C2)");
    type("getkey2", QStringLiteral("VIP"), w);
    sp::test::expectFitsSmallScreen(w, QStringLiteral("ctmsusr"));
    press("closebtn", w);
  });
  press("cmdudc");
  whenModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "聯絡人資料");
    type("getkey3a", QStringLiteral("李四"), w);
    type("getkey3t", QStringLiteral("0911"), w);
    shot(w, "attention");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("attention_fit"));
    press("closebtn", w);
  });
  press("cmdattention");
  // The picture dialog: its prompt and button; a path past 50 bytes is cut.
  const QString longPath = QStringLiteral("/tmp/") + QString(60, QLatin1Char('p')) + QStringLiteral(".jpg");
  whenModal([this, longPath](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "客戶圖片");
    // A second modal window opens on top of this one, so a second timer is queued from inside the
    // first handler. It fires in the file dialog's own loop and rejects it; press() then returns
    // and the handler goes on with the picture window.
    QTimer::singleShot(0, [longPath] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      EXPECT_EQ(dlg->windowTitle(), "請選一張圖形檔:");
      EXPECT_EQ(dlg->labelText(QFileDialog::Accept), "選擇");
      dlg->reject();
    });
    press("Scmdbtn1", control<QWidget>("getimage1", w));
    // The path has 5 + 60 + 4 = 69 characters, all of one byte, so cutting at 50 bytes and
    // left(50) in the check below give the same text.
    type("Getkey1", longPath, control<QWidget>("getimage2", w));
    shot(w, "ctmpict");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("ctmpict_fit"));
    press("closebtn", w);
  });
  press("cmdphoto");

  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"盤商等級須為0~10!"});
  // A refused save leaves the form adding with everything typed, including what was entered in the
  // satellite windows, so correcting the one box and saving again is enough.
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  type("getkey23", QStringLiteral("5"));
  shot(screen_.get(), "ctm_adding");
  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  auto row = stored("C00002");
  ASSERT_EQ(row->count(), 1);
  EXPECT_EQ(row->text("ctmname"), "大同商行二");
  EXPECT_EQ(row->text("idno"), "10458570");
  EXPECT_EQ(row->text("addressr"), "台北市中山區");
  EXPECT_EQ(row->text("tel1"), "02-2345678");
  EXPECT_EQ(row->num("outside").toLongLong(), 5);
  EXPECT_EQ(row->text("salesno"), "E01");
  EXPECT_EQ(row->text("ctmkname"), "批發");
  EXPECT_EQ(row->text("paytrem"), "期票") << "blank payment kind";
  EXPECT_EQ(row->num("paytype").toLongLong(), 0) << "no option chosen";
  EXPECT_EQ(row->num("taxmark").toLongLong(), 0);
  EXPECT_EQ(row->text("dtgno"), "DG01");
  EXPECT_EQ(row->text("ectmname"), "Tatung Store");
  EXPECT_EQ(row->text("ctmidno"), "10458570");
  EXPECT_EQ(row->text("udcname2"), "VIP");
  EXPECT_EQ(row->text("attention3"), "李四");
  EXPECT_EQ(row->text("atel3"), "0911");
  EXPECT_EQ(row->text("photo02"), longPath.left(50));
  // One step from C00001, although Save was pressed twice: the refused save used up no number.
  EXPECT_EQ(counter(), "C00002");

  // Typed in a satellite window and reverted by the master's Undo: gone.
  press(RecordBar::Edit);
  whenModal([this](QWidget* w) {
    type("getkey1", QStringLiteral("TT"), w);
    press("closebtn", w);
  });
  press("cmdmore");
  // The satellite window writes to the buffered row of the master and stores nothing itself, so
  // Undo on the master drops its typing as well.
  press(RecordBar::Undo);
  EXPECT_TRUE(stored("C00002")->text("abbrname").isEmpty());
  // Opened while browsing, its inputs are closed.
  whenModal([this](QWidget* w) {
    // The window follows the edit state of the master: after the Undo that is browsing, so the
    // boxes can be read but not changed.
    EXPECT_TRUE(box("getkey1", w)->isReadOnly());
    press("closebtn", w);
  });
  press("cmdmore");
}

TEST_P(CustomerScreenTest, SalesHistoryListsTheCustomersLinesNewestFirst) {
  setFlag(1, 251, "2");
  add("ctm", {{"ctmno", "A1"}});
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}, {"unit", "杯"}});
  // 12.5 times 3 is 37.5, which the total column of the window must show as 38, rounded to a whole
  // amount.
  add("opitem", {{"tradeno", "T1"},
                 {"tradedate", QDate(2026, 1, 5)},
                 {"ctmno", "A1"},
                 {"goodno", "G1"},
                 {"saleprice", QVariant::fromValue(db::Decimal::fromString("12.5"))},
                 {"tradeqty", QVariant::fromValue(db::Decimal(3))}});
  // Its goods code is not in goods. The line must still be listed, with a blank name, so the join
  // may not drop lines whose goods are gone.
  add("opitem", {{"tradeno", "T2"}, {"tradedate", QDate(2026, 3, 1)}, {"ctmno", "A1"}, {"goodno", "GONE"}});
  // The newest line of all, but of customer B9. If the filter on the customer failed, it would
  // come first.
  add("opitem", {{"tradeno", "T3"}, {"tradedate", QDate(2026, 4, 1)}, {"ctmno", "B9"}, {"goodno", "G1"}});
  auto list = CustomerRules(db_).salesHistory(QStringLiteral("A1"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 2);
  ASSERT_TRUE(list->first());
  EXPECT_EQ(list->text("tradeno"), "T2");
  EXPECT_TRUE(list->text("goodname").isEmpty()) << "missing goods";
  ASSERT_TRUE(list->next());
  EXPECT_EQ(list->text("goodname"), "紅茶");
  EXPECT_EQ(list->text("unit"), "杯");

  open();
  screen_->showCustomer(QStringLiteral("A1"));
  whenModal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "客戶銷貨記錄查詢視窗");
    auto* g = w->findChild<forms::PickGrid*>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "總      價");
    // Row 1 is the older line, T1, because T2 is newer and stands in row 0.
    EXPECT_EQ(g->model()->index(1, 7).data().toString().trimmed(), "38");
    shot(w, "lookctmprice");
    g->quit();
  });
  press("cmdsales");
}

TEST_P(CustomerScreenTest, CopyDialogAndCodeBoxesTakeOnlyStoredCustomers) {
  setFlag(2, 233, "1");
  add("ctm", {{"ctmno", "A1"}, {"ctmname", "甲"}, {"tel1", "02-1"}});
  open();
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("A1"));
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"}) << "a stored code is refused while adding";
  shown.clear();
  // A code that is still free passes in silence, and the form goes on with N1 as the new customer.
  type("fgetkey1", QStringLiteral("N1"));
  EXPECT_TRUE(shown.isEmpty());
  shown.clear();
  // This box follows the opposite rule to the code box while adding: it takes a code that is
  // stored and refuses one that is not.
  type("fgetkey2", QStringLiteral("ZZ"));
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
  type("fgetkey2", QStringLiteral("A1"));
  type("fgetkey3", QString());
  // The real copy dialog: a code not stored is refused, quitting copies nothing, OK hands
  // back ten characters.
  whenModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "客戶資料拷貝視窗");
    QApplication::setActiveWindow(w);
    shown.clear();
    type("fgetkey1", QStringLiteral("QQ"), w);
    EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
    press("closebtn", w);
  });
  press("cmdcopy");
  // The telephone box is a good witness for the copy: A1 has a number there and the new row has
  // none, so it stays blank after quitting and shows 02-1 after OK.
  EXPECT_TRUE(box("getkey13")->text().isEmpty());
  whenModal([this](QWidget* w) {
    QApplication::setActiveWindow(w);
    type("fgetkey1", QStringLiteral("A1"), w);
    press("okbtn", w);
  });
  press("cmdcopy");
  EXPECT_EQ(box("getkey13")->text(), "02-1");
  EXPECT_EQ(box("fgetkey1")->text(), "N1") << "the code stays";
  press(RecordBar::Save);
  // A1 has no ctmno2 of its own, so the value found here is the one typed before the copy. The
  // copy left that field alone.
  EXPECT_EQ(stored("N1")->text("ctmno2"), "A1");
  EXPECT_EQ(stored("N1")->text("ctmname"), "甲");

  forms::FormSet caller(QStringLiteral("t"), QStringLiteral("t"));
  CustomerCopyDialog dlg(&caller);
  ASSERT_TRUE(dlg.start());
  sp::test::expectFitsSmallScreen(&dlg, QStringLiteral("ctmcopy"));
  // The dialog is created directly over a bare form set, so ok() can be called without a modal
  // loop. The key always has the full width of ten, even for a blank box.
  dlg.ok();
  EXPECT_EQ(dlg.keyValue().toString(), QString(10, QLatin1Char(' '))) << "a blank box: ten blanks";
}

TEST(CustomerRulesTest, TaxIdCheckFollowsTheSettingAndChkid) {
  const sp::test::ProgramState state;
  struct Case {
    const char* check;
    const char* text;
    bool ok;
  };
  // With the check on, a blank number passes, and so does 10458570 with two more characters behind
  // it; seven digits fail, also when a leading blank fills them up to eight. With the weights 1 2
  // 1 2 1 2 4 1 the digits of the products for 10458570 add up to 25, a multiple of 5 but not of
  // 10. With the check off, 12345678 passes too.
  const Case cases[] = {{"1", "", true},          {"1", "10458570", true}, {"1", "1045857", false},
                        {"1", "12345678", false}, {"0", "12345678", true}, {"1", "10458570AB", true},
                        {"1", " 1045857", false}};
  for (const Case& c : cases) {
    // Writes the same setting as setFlag(5, 135, ...) in the screen test, but directly, since this
    // test has no screen and no database.
    ASSERT_TRUE(frame::setnmark(QStringLiteral("5"), 135, 1, QLatin1String(c.check)));
    EXPECT_EQ(CustomerRules::taxIdAccepted(QLatin1String(c.text)), c.ok) << c.check << " '" << c.text << "'";
  }
  EXPECT_EQ(CustomerRules::paymentKindAtSave(QStringLiteral("  ")), "期票");
  EXPECT_EQ(CustomerRules::paymentKindAtSave(QStringLiteral("現金")), "現金");
  // Both ends of the range belong to it: 0 and 10 pass, and 11 is the first value refused.
  EXPECT_TRUE(CustomerRules::dealerLevelAccepted(0));
  EXPECT_TRUE(CustomerRules::dealerLevelAccepted(10));
  EXPECT_FALSE(CustomerRules::dealerLevelAccepted(11));
}

TEST_P(CustomerScreenTest, FitsA1024By768ScreenWithItsBoxesLinedUp) {
  CustomerScreen* s = open();
  ASSERT_TRUE(s);
  sp::test::showAt1024(s);
  shot(s, "ctm");
  EXPECT_EQ(sp::test::fitProblems(s), QStringList());
  // If the minimum height reached the height of the window, the layout would just fit and any
  // added row would push it off a small screen.
  EXPECT_LT(s->minimumSizeHint().height(), s->height()) << "the window can shrink";
  // The boxes of a column start at one x, whatever their caption.
  auto x = [&](const char* name) { return box(name)->mapTo(s, QPoint(0, 0)).x(); };
  EXPECT_EQ(x("fgetkey1"), x("getkey3"));
  EXPECT_EQ(x("fgetkey1"), x("getkey13"));
  EXPECT_EQ(x("getkey14"), x("fgetkey4"));
  EXPECT_EQ(x("getkey8"), x("getkey15"));
  EXPECT_LT(control("cmdaddr1")->width(), 60) << "the address pad keeps its own size";
  EXPECT_EQ(control("cmdaddr4")->accessibleName(), QStringLiteral("送貨地址 2地址輸入法"));
}

// The … beside an address box over an empty addr: the pad loads the counties and townships the
// program ships, 縣   市 lists the 22 counties, 鄉鎮市區 the districts of the one picked, and
// 臺北市 > 中山區 puts the postal number 104 and both names into the address box.
TEST_P(CustomerScreenTest, AddressPadOffersTheShippedCountiesAndTownships) {
  // Created empty in this test alone, since the pad fills it when it opens over an empty table.
  createTables({"addr"});
  ASSERT_TRUE(open());
  press(RecordBar::New);
  ASSERT_EQ(screen_->condFlag(), EditState::Add);
  // Picks the row named `name` in the level picker once it is up; what it listed is kept.
  auto pick = [](const QString& name, QStringList* listed) {
    // Queued before the click that opens the picker. The name is copied into the handler, but
    // listed is a pointer, so the list it points to must outlive the picker; both lists live in
    // the test body.
    whenModal([name, listed](QWidget* w) {
      auto* p = qobject_cast<CityPicker*>(w);
      ASSERT_TRUE(p) << "not the level picker";
      QAbstractItemModel* m = p->pickGrid()->grid()->model();
      for (int i = 0; i < m->rowCount(); ++i) *listed << m->index(i, 0).data().toString();
      const int row = int(listed->indexOf(name));
      EXPECT_GE(row, 0) << name.toStdString() << " not listed";
      if (row < 0) {
        // Without the wanted row the picker is still closed, so the test ends with a failure and
        // does not hang in the modal loop.
        QTest::mouseClick(p->pickGrid()->quitButton(), Qt::LeftButton);
        return;
      }
      p->pickGrid()->grid()->setCurrentIndex(m->index(row, 0));
      shot(p, "seekcity1_shipped");
      QTest::mouseClick(p->pickGrid()->okButton(), Qt::LeftButton);
    });
  };
  QStringList counties, districts;
  whenModal([&](QWidget* w) {
    auto* pad = qobject_cast<AddressPad*>(w);
    ASSERT_TRUE(pad) << "not the address pad";
    // The level buttons are found by their accessible name. If none matches, the result is null,
    // typed explicitly so that both returns of the lambda agree.
    auto level = [pad](const QString& caption) {
      for (auto* b : pad->findChildren<QPushButton*>())
        if (b->accessibleName() == caption) return b;
      return static_cast<QPushButton*>(nullptr);
    };
    // County first, then district: the second picker lists the districts of the county just
    // chosen, and the count of 12 below holds for 臺北市.
    pick(QStringLiteral("臺北市"), &counties);
    QTest::mouseClick(level(QStringLiteral("縣   市")), Qt::LeftButton);
    pick(QStringLiteral("中山區"), &districts);
    QTest::mouseClick(level(QStringLiteral("鄉鎮市區")), Qt::LeftButton);
    // Inside the pad the text has the two names alone; the postal number 104 is put in front when
    // the address is handed to the box.
    EXPECT_EQ(pad->textBox()->text(), QStringLiteral("臺北市中山區"));
    shot(pad, "getaddr_shipped");
    QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
  press("cmdaddr1");
  EXPECT_EQ(box("getkey3")->text(), QStringLiteral("104臺北市中山區"));
  EXPECT_EQ(counties.size(), 22);
  EXPECT_EQ(counties.value(0), QStringLiteral("臺北市"));
  EXPECT_TRUE(counties.contains(QStringLiteral("連江縣")) && counties.contains(QStringLiteral("金門縣")));
  EXPECT_EQ(districts.size(), 12);
  EXPECT_EQ(districts.value(0), QStringLiteral("中正區"));
  // 22 counties and 371 districts make 393 rows. A second load, when the other level was opened,
  // would show up here as a larger number.
  EXPECT_EQ(count("addr"), 22 + 371) << "the shipped tree, loaded once";
}

// Runs every TEST_P above once for each backend and puts the backend's name into the test name, so
// a failure tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, CustomerScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
