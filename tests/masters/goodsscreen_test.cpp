// The goods master screen opened as the menu opens it: numbering at save under each scheme,
// the code check inside the save, copy, the default picture path and where it is read from.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "goods_fixture.h"
#include "masters/goods/goodssatellites.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

using forms::EditState;
using forms::RecordBar;

TEST_P(GoodsScreenTest, MenuBarIsEnabledOnceRegisteredAndOpensTheScreenWithItsRights) {
  const auto entries = frame::mainMenuCommands();
  // Finds the entry by its caption. If the caption is missing, a default entry comes back and the
  // check of its target stops the test.
  auto entry = [&] {
    for (const frame::MenuEntry& e : entries)
      if (e.caption == QStringLiteral("商品基本資料管理系統")) return e;
    return frame::MenuEntry{};
  }();
  ASSERT_EQ(entry.target, "goods");
  // Taken out first so that the disabled state can be seen even if the screens were registered
  // before this test.
  frame::ScreenRegistry::instance().unregisterScreen("goods");
  EXPECT_FALSE(frame::menuEntryEnabled(entry));
  registerMastersScreens();
  EXPECT_TRUE(frame::menuEntryEnabled(entry));

  setFlag(1, 40, "1");
  frame::globals().setRights(1, 4, "1011111111");  // may open, may not add
  QMainWindow w;
  frame::MainMenu* menu = frame::mmenu(&w);
  QAction* bar = menu->action(QStringLiteral("商品基本資料管理系統"));
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->isEnabled());
  bar->trigger();
  // Triggering the menu gives back no pointer, so the screen is fetched by name. screen_ then owns
  // it, and the reset further down destroys it.
  auto* s = qobject_cast<GoodsScreen*>(frame::ScreenRegistry::instance().openScreen("goods"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(s->windowTitle(), "貨品基本資料管理系統");
  EXPECT_EQ(s->userRight().trimmed(), "1011111111");
  // The second mark of the rights string is 0, so the New button is hidden while Edit, whose mark
  // is 1, stays.
  EXPECT_TRUE(s->bar()->button(RecordBar::New)->isHidden());
  EXPECT_FALSE(s->bar()->button(RecordBar::Edit)->isHidden());
  EXPECT_FALSE(bar->isEnabled()) << "disabled while the screen is open";
  screen_.reset();

  // The front picture menu's zone opens it the same way.
  frame::FrontMenu front;
  const auto& zones = frame::frontZones();
  // Zones and their buttons share one index. The -1 stands for not found and is caught before it
  // can be used as an index.
  int zone = -1;
  for (int i = 0; i < zones.size(); ++i)
    if (zones[i].screen == "goods") zone = i;
  ASSERT_GE(zone, 0);
  ASSERT_TRUE(front.zoneButtons()[zone]->isEnabled());
  front.zoneButtons()[zone]->click();
  s = qobject_cast<GoodsScreen*>(frame::ScreenRegistry::instance().openScreen("goods"));
  ASSERT_TRUE(s);
  screen_.reset(s);
  EXPECT_EQ(s->userRight().trimmed(), "1011111111");
  screen_.reset();

  // With the first mark at 0 the entry is disabled although the screen is registered: registration
  // and the right to open are both needed.
  frame::globals().setRights(1, 4, "0111111111");
  EXPECT_FALSE(frame::menuEntryEnabled(entry));
}

// One save under one numbering scheme. A null typed code means the box is read-only and shows a
// preview, which must then equal the saved code, since nobody else takes a number here.
struct SchemeCase {
  const char* scheme;
  const char* typed;  // nullptr: the code box is closed
  const char* saved;
};

TEST_P(GoodsScreenTest, SavesNewGoodsUnderEachScheme) {
  setFlag(2, 239, "4");
  // The order matters, because rows and counters carry over from case to case: the second "0" gets
  // 000002 and the second "?AB" gets AB0002. Under scheme "2" a code without the question mark,
  // like XY9, is stored as typed.
  const SchemeCase cases[] = {
      {"0", nullptr, "000001"}, {"0", nullptr, "000002"}, {"1", "G-01", "G-01"},
      {"2", "?AB", "AB0001"},   {"2", "?AB", "AB0002"},   {"2", "XY9", "XY9"},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + " " + c.saved);
    setFlag(2, 122, c.scheme);
    GoodsScreen* s = open();
    ASSERT_TRUE(s);
    press(RecordBar::New);
    ASSERT_EQ(s->condFlag(), EditState::Add);
    if (c.typed) {
      type("fgetkey1", QString::fromUtf8(c.typed));
    } else {
      EXPECT_TRUE(box("fgetkey1")->isReadOnly());
      EXPECT_EQ(box("fgetkey1")->text(), QString::fromUtf8(c.saved)) << "the preview";
    }
    type("getkey1", QStringLiteral("紅茶"));
    // Messages shown while typing are dropped, so the next check proves that the save itself shows
    // the completion message and nothing else.
    shown.clear();
    press(RecordBar::Save);
    EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
    EXPECT_EQ(s->condFlag(), EditState::Browse);
    auto row = stored(QString::fromUtf8(c.saved));
    ASSERT_TRUE(row && row->count() == 1);
    EXPECT_EQ(row->text("goodname"), "紅茶");
    EXPECT_EQ(row->text("dts"), "ST-vode");
    EXPECT_EQ(row->date("datadate"), QDate(2024, 5, 20));
    EXPECT_EQ(box("fgetkey1")->text(), QString::fromUtf8(c.saved));
    // Closes the screen so that the next case opens a new one under its own scheme.
    screen_.reset();
  }
  EXPECT_EQ(goodsCount(), 6);
}

TEST_P(GoodsScreenTest, YesAfterAddingBeginsTheNextItemWithAFreshPreview) {
  setFlag(2, 122, "0");
  open();
  press(RecordBar::New);
  type("getkey1", QStringLiteral("紅茶"));
  // The row is stored through the second connection without touching the counter. The save
  // therefore meets a used 000001, must step over it to 000002, and the next preview becomes
  // 000003.
  add("goods", {{"goodno", "000001"}}, other_.get());  // another workstation took the previewed code
  // The answer has to be waiting before Save is pressed, because the question is asked during the
  // press.
  answers = {frame::kMsgYes};
  press(RecordBar::Save);
  EXPECT_EQ(stored("000002")->text("goodname"), "紅茶") << "the next free serial, not the preview";
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  EXPECT_EQ(box("fgetkey1")->text(), "000003");
  EXPECT_TRUE(box("getkey1")->text().isEmpty());
}

// Scheme "1" gives no number by itself, so a blank code cannot be filled in at save. The save must
// stop before writing and leave the form adding, with the name still in its box.
TEST_P(GoodsScreenTest, SaveWithABlankCodeStopsAndKeepsWhatWasTyped) {
  setFlag(2, 122, "1");
  open();
  press(RecordBar::New);
  type("getkey1", QStringLiteral("紅茶"));
  press(RecordBar::Save);
  EXPECT_TRUE(shown.contains("貨品代號不可空白!")) << shown.join('|').toStdString();
  EXPECT_EQ(goodsCount(), 0);
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  EXPECT_EQ(box("getkey1")->text(), "紅茶");
}

TEST_P(GoodsScreenTest, ACodeStoredMeanwhileIsRefusedInsideTheSaveAndTheTypingStays) {
  setFlag(2, 122, "1");
  open();
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("X1"));
  type("getkey1", QStringLiteral("綠茶"));
  EXPECT_TRUE(shown.isEmpty()) << "X1 is still free while it is typed";
  // Stored after the typed code passed its check, so the check inside the save is the only one
  // left that can find it.
  add("goods", {{"goodno", "X1"}, {"goodname", "別人的"}}, other_.get());
  press(RecordBar::Save);
  // Comparing the whole list also proves that no completion message followed the refusal.
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(stored("X1")->count(), 1);
  EXPECT_EQ(stored("X1")->text("goodname"), "別人的");
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  EXPECT_EQ(box("fgetkey1")->text(), "X1");
  EXPECT_EQ(box("getkey1")->text(), "綠茶");

  // Only the code is typed again; the name saved under X2 is the one left in the row by the
  // refused save.
  shown.clear();
  type("fgetkey1", QStringLiteral("X2"));
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(stored("X2")->text("goodname"), "綠茶");
  EXPECT_EQ(goodsCount(), 2);
}

TEST_P(GoodsScreenTest, ANumberedCodeStoredMeanwhileIsRefusedAndNumberedAgainOnTheNextSave) {
  // Another workstation stores the code between the numbering and the write: the second
  // workstation's typed code lands on the serial this save has just taken.
  setFlag(2, 122, "0");
  open();
  press(RecordBar::New);
  type("getkey1", QStringLiteral("奶茶"));
  // Set just before the foreign row is added, so that later refreshes do not add it a second time.
  bool once = false;
  // The counter take runs first; the code is stored by the other connection right after it.
  QObject::connect(screen_.get(), &forms::FormSet::refreshed, screen_.get(), [&] {
    // The box shows 000001 as a preview even before the save, so this test alone cannot tell that
    // the number has been taken. The two queries that follow look at the counter for that.
    if (once || box("fgetkey1")->text() != "000001" || screen_->condFlag() != EditState::Add) return;
    // The counter table may still be empty at an early refresh. In that case nothing has been
    // taken yet and there is no value to read.
    if (db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db_->qualified("ST", "baseqno"))).toInt() == 0)
      return;
    if (db_->scalar(QStringLiteral("SELECT goodseqno FROM %1").arg(db_->qualified("ST", "baseqno")))
            .toString()
            .trimmed() != "000001")
      return;
    once = true;
    add("goods", {{"goodno", "000001"}, {"goodname", "別人的"}}, other_.get());
  });
  press(RecordBar::Save);
  // If the hook never found its moment, there was no collision and the checks below would prove
  // nothing.
  ASSERT_TRUE(once);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(stored("000001")->count(), 1);
  EXPECT_EQ(box("getkey1")->text(), "奶茶");
  EXPECT_EQ(screen_->condFlag(), EditState::Add);
  shown.clear();
  // The second press takes a fresh number, 000002, because the counter already stands at 000001;
  // the user types nothing again.
  press(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(stored("000002")->text("goodname"), "奶茶");
}

TEST_P(GoodsScreenTest, CopyTakesTheListedFieldsAndKeepsTheOthers) {
  setFlag(2, 122, "1");
  add("sup", {{"supno", "S1"}, {"supname", "大同"}});
  // The source fills fields of both kinds: name, spec, barcode, cost and supplier must be copied,
  // while standard cost, dealer price 1, discount and picture path must not.
  add("goods", {{"goodno", "B01"},
                {"goodname", "珍奶"},
                {"spec", "大杯"},
                {"gbarcode", "4710000000004"},
                {"cost", QVariant::fromValue(db::Decimal::fromString("12.5"))},
                {"scost", QVariant::fromValue(db::Decimal(9))},
                {"discrate", QVariant::fromValue(db::Decimal(90))},
                {"listprice1", QVariant::fromValue(db::Decimal(50))},
                {"supno", "S1"},
                {"photopath", "D:\\PIC\\B01"}});
  answerPicker("goodref", QStringLiteral("B01                 "));
  open();
  press(RecordBar::New);
  // Without a code on the new row the copy is refused before the source is asked for, which is why
  // the picker has no entry yet.
  press("cmdcopy");
  EXPECT_EQ(shown, QStringList{"請先輸入貨品代號"});
  EXPECT_FALSE(asked.count("goodref"));
  shown.clear();
  type("fgetkey1", QStringLiteral("N01"));
  // This box holds the discount. The typed 80 must survive the copy although the source has 90.
  type("getkey16", QStringLiteral("80"));
  press("cmdcopy");
  EXPECT_EQ(box("getkey1")->text(), "珍奶");
  EXPECT_EQ(box("getkey2")->text(), "大杯");
  EXPECT_EQ(box("getkey20")->text(), "4710000000004");
  EXPECT_EQ(box("fgetkey2")->text(), "S1");
  // The supplier's name is not a copied text: it has to be looked up for the copied S1, without
  // the user leaving the supplier box.
  EXPECT_EQ(screen_->supplierName(), "大同");
  EXPECT_EQ(control<forms::TextBox>("stextbox2")->text(), "大同");
  EXPECT_EQ(box("fgetkey1")->text(), "N01");
  EXPECT_TRUE(shown.isEmpty()) << "the barcode warning waits until the box is left";
  press(RecordBar::Save);
  auto n = stored("N01");
  ASSERT_EQ(n->count(), 1);
  EXPECT_EQ(n->num("cost"), db::Decimal::fromString("12.5"));
  EXPECT_TRUE(n->num("scost").isZero());
  EXPECT_TRUE(n->num("listprice1").isZero());
  EXPECT_EQ(n->num("discrate"), db::Decimal(80));
  EXPECT_TRUE(n->text("photopath").isEmpty());
  EXPECT_EQ(n->text("gbarcode"), "4710000000004");
}

TEST_P(GoodsScreenTest, BarcodeOfAnotherItemWarnsWhenTheBoxIsLeft) {
  setFlag(2, 122, "1");
  add("goods", {{"goodno", "B01"}, {"gbarcode", "4710000000004"}});
  open();
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("N01"));
  type("getkey20", QStringLiteral("4710000000004"));
  // Looks for the message among those shown, then the save goes through: a barcode may be shared,
  // unlike a goods code.
  EXPECT_TRUE(shown.contains("有相同之條碼編號,貨品代號為 B01")) << shown.join('|').toStdString();
  shown.clear();
  press(RecordBar::Save);
  EXPECT_EQ(stored("N01")->text("gbarcode"), "4710000000004") << "only a warning";
}

TEST_P(GoodsScreenTest, PicturePathDefaultsAtSaveAndIsReadThroughTheDriveRoots) {
  setFlag(2, 122, "1");
  setFlag(5, 155, "1");
  setFlag(5, 156, "D:\\PIC", 50);
  QDir(folder()).mkpath("droot/PIC");
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  // The format is named because the file has no extension to tell it, just as the default path,
  // folder plus goods code, has none.
  ASSERT_TRUE(img.save(folder() + "/droot/PIC/A00001", "PNG"));
  // Drive D: is mapped to a folder of the test, so D:\PIC\A00001 is read from droot/PIC/A00001.
  // The stored text keeps its drive letter; the mapping applies when the file is read.
  qputenv("STOREPOS_ROOT_D", (folder() + "/droot").toLocal8Bit());
  open();
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("A00001"));
  press(RecordBar::Save);
  EXPECT_EQ(stored("A00001")->text("photopath"), "D:\\PIC\\A00001");
  auto* photo = control<forms::ImageField>("getimage1");
  EXPECT_EQ(photo->nameField()->box()->text(), "D:\\PIC\\A00001") << "kept as the sites write it";
  const QPixmap shownPicture = photo->picture()->pixmap();
  EXPECT_FALSE(shownPicture.isNull()) << "the file under STOREPOS_ROOT_D";

  // A typed path stays, in adding and in editing.
  press(RecordBar::New);
  type("fgetkey1", QStringLiteral("A00002"));
  // The capital letter matters, as object names are case-sensitive: Getkey1 is the picture path
  // box, while getkey1 holds the goods name.
  type("Getkey1", QStringLiteral("E:\\own.jpg"));
  press(RecordBar::Save);
  EXPECT_EQ(stored("A00002")->text("photopath"), "E:\\own.jpg");
  // The variable belongs to the whole process and would otherwise redirect drive D: in the tests
  // that run after this one.
  qunsetenv("STOREPOS_ROOT_D");
}

TEST_P(GoodsScreenTest, DealerBlockCostBoxesAndCustomFieldButtonFollowTheSettings) {
  open();
  EXPECT_TRUE(control("dealer")->isHidden());
  EXPECT_TRUE(control("cmdudc")->isHidden());
  EXPECT_FALSE(control("getkey18")->isHidden());
  // The first screen shows the state without these settings. It is closed here, and a new one is
  // opened after the settings have changed.
  screen_.reset();

  setFlag(1, 274, "1");
  setFlag(1, 271, "6");
  setFlag(1, 296, "A1", 2);
  setFlag(3, 263, "1");  // gudshow16
  setFlag(1, 40, "1");
  frame::globals().xncostmark = 0;
  open(std::nullopt);
  auto* dealer = control<QGroupBox>("dealer");
  EXPECT_FALSE(dealer->isHidden());
  EXPECT_EQ(dealer->title(), "折數%");
  sp::test::expectFitsSmallScreen(dealer->window(), QStringLiteral("goods-dealers"));
  EXPECT_EQ(control<forms::TextBox>("dlrname1")->text(), "A1");
  // The dealer caption set above must reach the shared globals as well as the box on the form.
  EXPECT_EQ(frame::globals().cname1.trimmed(), "A1");
  EXPECT_FALSE(control("cmdudc")->isHidden());
  for (const char* cost : {"getkey18", "getkey19", "getkey22"}) EXPECT_TRUE(control(cost)->isHidden()) << cost;
}

TEST_P(GoodsScreenTest, PackagePricesOnlyWhileBrowsingAndTheLists) {
  // These pickers answer with an empty value, as if nothing was chosen; what matters is whether
  // they were asked and what they were given.
  answerPicker("gpprice", QVariant());
  answerPicker("looksqty", QVariant());
  answerPicker("looksqprice", QVariant());
  add("goods", {{"goodno", "A1"}, {"goodname", "甲"}});
  open();
  press("cmdsqty");
  EXPECT_EQ(shown, QStringList{"無分倉庫存"});
  EXPECT_FALSE(asked.count("looksqty"));
  add("dgoods", {{"stno", "W2"}, {"goodno", "A1"}, {"quantity", QVariant::fromValue(db::Decimal(3))}});
  add("dgoods", {{"stno", "W1"}, {"goodno", "A1"}, {"quantity", QVariant::fromValue(db::Decimal(-1))}});
  // Stock of another item, which the list for A1 must leave out: two rows remain, W1 before W2
  // although W2 was stored first.
  add("dgoods", {{"stno", "W1"}, {"goodno", "B9"}, {"quantity", QVariant::fromValue(db::Decimal(7))}});
  auto list = stockList(*db_, "A1");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->text("stno"), "W1");
  press("cmdsqty");
  EXPECT_TRUE(asked.count("looksqty"));
  // The picker was given the name of the prepared list, so that name can be used to check that the
  // list is closed once the window is done.
  EXPECT_FALSE(screen_->ws().isOpen(asked["looksqty"].toString())) << "the list is discarded afterwards";
  press("cmdsqprice");
  EXPECT_TRUE(asked.count("looksqprice")) << "opens, empty: no sqitem here";

  press("cmdgpprice");
  EXPECT_EQ(asked["gpprice"].toString(), QStringLiteral("A1").leftJustified(20));
  // Without clearing, the entry from the browsing press would still be there and the check that
  // editing refuses the window could not pass.
  asked.clear();
  shown.clear();
  press(RecordBar::Edit);
  press("cmdgpprice");
  EXPECT_EQ(shown, QStringList{"查詢狀態下才可新增包裝價目表"});
  EXPECT_FALSE(asked.count("gpprice"));
}

// The MORE window open and the goods screen's 離開 pressed through the accessibility interface
// (which a modal window does not hold off): the window closes first, then the screen, and
// neither is touched once it is gone.
TEST_P(GoodsScreenTest, LeavingWithTheMoreWindowOpenClosesItFirst) {
  add("goods", {{"goodno", "A1"}, {"goodname", "甲"}});
  GoodsScreen* s = open();
  ASSERT_TRUE(s);
  // The fixture gives up ownership because the screen deletes itself on leaving; keeping it would
  // delete it twice. The QPointer turns null when the screen is gone.
  const QPointer<GoodsScreen> alive(screen_.release());  // it ends itself
  QPointer<forms::FormSet> more;
  bool pressed = false;
  // Queued before the button is pressed, because that press does not return while the window is
  // open. The timer fires inside the window's own event loop.
  QTimer::singleShot(0, [&] {
    more = s->findChild<forms::FormSet*>(QStringLiteral("goodsn"));
    // A failed assertion here leaves only this callback. The flag pressed then stays false, the
    // later timer shuts the window, and the test fails instead of hanging.
    ASSERT_TRUE(more && more->isVisible());
    // Another button of the screen does nothing while the window is open over it.
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(s->bar()->button(RecordBar::Edit));
    ASSERT_TRUE(edit && edit->actionInterface());
    edit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s->condFlag(), EditState::Browse);
    QAccessibleInterface* leave = QAccessible::queryAccessibleInterface(s->bar()->button(RecordBar::Close));
    ASSERT_TRUE(leave && leave->actionInterface());
    leave->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pressed = true;
  });
  // A stuck window would keep the test waiting for ever: it is shut after a while (the timer
  // goes with the test).
  QObject guard;
  QTimer::singleShot(5000, &guard, [&] {
    if (more) more->release();
  });
  press("cmdmoredata", s);  // runs the window until it is closed
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(more) << "the window went first";
  // The screen may end a little after the window, so events are processed for up to three seconds
  // until the pointer turns null.
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 3000)) << "then the screen";
}

TEST_P(GoodsScreenTest, GrossWeightWindowGetsTheStoredFormulaAndItsAnswerFillsTheRow) {
  add("goods", {{"goodno", "A1"}, {"ugwexpress", "1+1"}, {"unitgw", QVariant::fromValue(db::Decimal(2))}});
  // The answer is one string of 65 characters: "Y", the weight right-aligned in 14, and the
  // formula left-aligned in 50. The formula agrees with the weight: (12.5+0.75)*2 is 26.5.
  answerPicker("getgw", QStringLiteral("Y") + QStringLiteral("26.5000").rightJustified(14) +
                            QStringLiteral("(12.5+0.75)*2").leftJustified(50));
  open();
  press(RecordBar::Edit);
  press("cmdgw");
  const QString passed = asked["getgw"].toString();
  // The request has the same length but another order: the formula in the first 50, one character,
  // then the weight in 14. The length is checked first because the slices below count on it.
  ASSERT_EQ(passed.size(), 65);
  EXPECT_EQ(passed.left(50), QStringLiteral("1+1").leftJustified(50));
  EXPECT_EQ(passed.mid(50, 1), "3");
  EXPECT_EQ(passed.mid(51), QStringLiteral("2.0000").rightJustified(14));
  EXPECT_EQ(box("getkey9")->text(), "26.5000");
  press(RecordBar::Save);
  EXPECT_EQ(stored("A1")->text("ugwexpress"), "(12.5+0.75)*2");
  EXPECT_EQ(stored("A1")->num("unitgw"), db::Decimal::fromString("26.5"));

  // A blank in place of the leading "Y" means the window was quit, so the 26.5000 already in the
  // row must stay.
  answerPicker("getgw", QStringLiteral(" "));  // quit: nothing changes
  press(RecordBar::Edit);
  press("cmdgw");
  EXPECT_EQ(box("getkey9")->text(), "26.5000");
}

TEST_P(GoodsScreenTest, SearchAndBrowseMoveToTheChosenCodeOrTheFirstRow) {
  add("sup", {{"supno", "S1"}, {"supname", "大同"}});
  // Stored out of code order on purpose, so that opening on A1 proves the rows are sorted by code
  // and not taken as they were added.
  add("goods", {{"goodno", "C3"}, {"supno", "S1"}});
  add("goods", {{"goodno", "A1"}, {"supno", "S9"}});
  add("goods", {{"goodno", "B2"}});
  answerPicker("goodsfmt", QStringLiteral("B2"));
  QStringList passed;
  // Registered by hand to record the value passed in. The callback refers to a local list, so it
  // has to be unregistered before the test ends.
  forms::registerPicker("lookgoodbrs", [&](const forms::PickRequest& r) {
    passed << r.value.toString();  // the browse reads its own rows (with the supplier names)
    return QVariant(QStringLiteral("C3").leftJustified(20));
  });
  GoodsScreen* s = open();
  EXPECT_EQ(box("fgetkey1")->text(), "A1") << "code order";
  press(RecordBar::Search);
  EXPECT_EQ(box("fgetkey1")->text(), "B2");
  // An empty answer is not a cancel that stays on B2: the form moves to the first row.
  answerPicker("goodsfmt", QStringLiteral(""));
  press(RecordBar::Search);
  EXPECT_EQ(box("fgetkey1")->text(), "A1");
  ASSERT_FALSE(s->navigator()->browseButton()->isHidden());
  s->navigator()->browseButton()->click();
  EXPECT_EQ(passed, QStringList({"A1"})) << "the current code goes in as cGoodno";
  EXPECT_EQ(box("fgetkey1")->text(), "C3");
  forms::unregisterPicker("lookgoodbrs");
}

TEST_P(GoodsScreenTest, NumberBoxesShowAndKeepTheDecimalsOfTheSettings) {
  using db::Decimal;
  struct Case {
    const char* decimals;  // qtydec and pricedec as the settings string holds them
    const char* price;     // 標準售價 45, 標準成本 30, 安全庫存 2 and 目前庫存 0 as shown
    const char* cost;
    const char* qty;
    const char* onHand;
    const char* typedShown;  // a typed 1.5 as the box shows it after leaving, and as stored
    const char* kept;
  } cases[] = {
      {" ", "45", "30", "2", "0", "2", "2"},  // a fresh install: no decimals
      {"0", "45", "30", "2", "0", "2", "2"},
      {"2", "45.00", "30.00", "2.00", "0.00", "1.50", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.decimals + "'");
    // Each pass adds A1 again, and the table has no unique key to stop a second one, so the old
    // row must go first.
    ASSERT_TRUE(
        db_->exec(QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("goods")))));
    add("goods", {{"goodno", "A1"},
                  {"goodname", "奶茶"},
                  {"listprice", QVariant::fromValue(Decimal(45))},
                  {"scost", QVariant::fromValue(Decimal(30))},
                  {"safeqty", QVariant::fromValue(Decimal(2))},
                  {"pquan1", QVariant::fromValue(Decimal(12))}});
    // Quantity and price decimals get the same value in a pass. A blank must act like "0".
    setFlag(1, 250, QLatin1String(c.decimals));
    setFlag(1, 251, QLatin1String(c.decimals));
    open();
    EXPECT_EQ(box("getkey17")->text(), c.price);
    EXPECT_EQ(box("getkey19")->text(), c.cost);
    EXPECT_EQ(box("getkey13")->text(), c.qty);
    EXPECT_EQ(box("getkey11")->text(), c.onHand);
    EXPECT_EQ(box("getkey5")->text(), "12.0000") << "a factor keeps its own picture";
    press(RecordBar::Edit);
    type("getkey17", QStringLiteral("1.5"));
    type("getkey13", QStringLiteral("1.5"));
    // A conversion factor does not follow these settings: 1.5 is kept as typed even in the passes
    // where price and quantity are rounded to 2.
    type("getkey5", QStringLiteral("1.5"));
    // With no decimals the box turns 1.5 into 2, and the stored row must hold 2 as well, so the
    // rounding reaches the data and not just the display.
    EXPECT_EQ(box("getkey17")->text(), c.typedShown);
    answers = {frame::kMsgNo};
    press(RecordBar::Save);
    auto row = stored(QStringLiteral("A1"));
    ASSERT_TRUE(row && row->first());
    EXPECT_EQ(row->num("listprice"), Decimal::fromString(QLatin1String(c.kept)));
    EXPECT_EQ(row->num("safeqty"), Decimal::fromString(QLatin1String(c.kept)));
    EXPECT_EQ(row->num("pquan1"), Decimal::fromString(QStringLiteral("1.5")));
    screen_.reset();
  }
}

TEST_P(GoodsScreenTest, FitsA1024By768ScreenWithItsBoxesLinedUp) {
  GoodsScreen* s = open();
  ASSERT_TRUE(s);
  sp::test::showAt1024(s);
  // Saves a picture of the screen when the variable names a folder; the checks do not depend on
  // it.
  if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
    s->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/goods.png"));
  EXPECT_EQ(sp::test::fitProblems(s), QStringList());
  EXPECT_LT(s->minimumSizeHint().height(), s->height()) << "the window can shrink";
  // Positions are mapped to the screen's own coordinates, because boxes in different containers
  // would otherwise give numbers that cannot be compared.
  auto x = [&](const char* name) { return sp::test::fieldBox(control(name))->mapTo(s, QPoint(0, 0)).x(); };
  EXPECT_EQ(x("fgetkey1"), x("getkey22"));
  EXPECT_EQ(x("getkey4"), x("fgetkey2"));
  EXPECT_EQ(x("getkey5"), x("getkey19"));
  EXPECT_LT(control("cmdgw")->width(), 60) << "the button beside the box keeps its own size";
}

GOODS_BACKENDS(GoodsScreenTest);

}  // namespace
}  // namespace sp::masters::test
