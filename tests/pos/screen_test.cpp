// The ordering screen as a cashier finds it: opened from its menu entry, a new bill on it.
#include "partspies.h"
#include "pos_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "pos/rules/screensetup.h"
#include "pos/tillsessionnow.h"
#include "pos/widgets/orderlinesmodel.h"
#include "support/fitcheck.h"

namespace sp::pos::test {

namespace st = frame::setting;

using OrderingScreenTest = PosFixture;

namespace {

// Creates the missing folders, then writes the text as UTF-8; the file is closed when f goes out
// of scope, so the screen can read it as soon as this returns. The ASSERT leaves this helper
// alone: the calling test is marked failed but runs on.
void writeFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

// A file that cannot be opened gives a null QString, which compares equal to an empty one, so a
// caller expecting text sees a missing file as a mismatch.
QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Answers the text window of the hook editor when it opens: each step edits it and says whether
// to keep (true) or leave it.
void answerEditor(std::deque<std::function<bool(QPlainTextEdit*)>>* steps) {
  // The key press that opens the editor does not return until the editor is closed, so this has to
  // be armed before the press. The timer then fires inside the editor's own event loop, and fires
  // again every 20 ms while no visible zqedit window is found. Only the pointer is captured: the
  // deque must outlive the last step and hold at least one when armed.
  QTimer::singleShot(20, [steps] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || d->objectName() != QLatin1String("zqedit") || !d->isVisible()) continue;
      // Taken off the deque before it runs, so an empty deque afterwards tells the test that the
      // last step was reached.
      auto step = std::move(steps->front());
      steps->pop_front();
      const bool keep = step(d->findChild<QPlainTextEdit*>());
      // Armed again before this window closes, so the next answer is already waiting when a
      // refused text brings the editor back. With no step left no timer stays behind that would
      // reach for the deque.
      if (!steps->empty()) answerEditor(steps);
      keep ? d->accept() : d->reject();
      return;
    }
    answerEditor(steps);
  });
}

}  // namespace

TEST_P(OrderingScreenTest, OpensOnANewBill) {
  st::put(st::tillno, QStringLiteral("T01"));
  st::put(st::retailctm, QStringLiteral("C001"));
  // The tax kind a new bill starts with: '1' gives the duplicate kind expected in Getkey11 below,
  // '0' in later tests the triplicate one.
  st::put(st::taxdefault, '1');
  st::put(st::billnoscheme, '0');
  // The head is put before a counted number, so the first bill on an empty table reads A00001.
  st::put(st::billnohead, QStringLiteral("A"));
  add("ctm", {{"ctmno", QStringLiteral("C001")}, {"ctmname", QStringLiteral("現場客")}, {"debtday", 0}});
  OrderingScreen* s = openScreen(true);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("前台收銀管理系統"));
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(s->entryMode(), QStringLiteral("新增項目"));
  // The till number is checked twice, in the box and in the bill's own field, since a box could
  // show it without the bill carrying it.
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey8")), QStringLiteral("T01"));
  EXPECT_EQ(s->bill().text(QStringLiteral("machno")), QStringLiteral("T01"));
  EXPECT_EQ(s->boxText(QStringLiteral("Fgetkey2")), QStringLiteral("C001"));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey4")), QStringLiteral("現場客"));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey11")), QString::fromUtf8(kDuplicate));
  EXPECT_EQ(s->boxText(QStringLiteral("Fgetkey1")), QStringLiteral("A00001"));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey13")), QString());
  EXPECT_EQ(s->bill().text(QStringLiteral("monthsec")), QStringLiteral("1305"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("0"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox8")), QStringLiteral("0"));
  EXPECT_TRUE(s->box(QStringLiteral("Getkey18"))->isHidden());
  EXPECT_TRUE(s->box(QStringLiteral("Fgetkey1"))->isReadOnly());  // a counted number is not typed
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_EQ(s->grid()->model()->rowCount(), 0);
  EXPECT_EQ(s->size(), QSize(1024, 768));
  EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
  // Qt reports no focus widget while no window is active, as can happen on a test machine, so null
  // passes too; focus on some other widget fails.
  EXPECT_TRUE(s->inputBox()->hasFocus() || QApplication::focusWidget() == nullptr);
  bool clock = false;
  // The clock is recognised by its behaviour, a running timer of one second somewhere below the
  // screen, so the timer needs no name.
  for (QTimer* t : s->findChildren<QTimer*>()) clock = clock || (t->interval() == 1000 && t->isActive());
  EXPECT_TRUE(clock);
  for (const char* caption : {"離開", "確認", "清除", "0", "00", "修改數量<F3>"})
    EXPECT_TRUE(named<QAbstractButton>(s, QString::fromUtf8(caption))) << caption;
  // T01 was set as the till but has no row in stock, hence this message. It is looked up with
  // contains because the list may hold other opening warnings.
  EXPECT_TRUE(shown.contains(QStringLiteral("機號在庫別基本資料中未建立,請檢查")));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output3"));
  // No taste named by a hook: no taste keys, and the line grid has the height for its lines.
  EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("drinktype"))->isVisible());
  // Whole division counts the rows that fit completely: with rows of 30 pixels a viewport of 300
  // gives 10 and passes, 299 gives 9 and fails.
  EXPECT_GE(s->grid()->viewport()->height() / s->grid()->verticalHeader()->defaultSectionSize(), 10);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(s->tab(n)->isEnabled()) << "no catalogue page on tab " << n;
}

// Three codes are set and none has its master row, so three warnings come, in the order
// salesperson, machine, discount goods. The ASSERT on openScreen shows that they do not stop the
// screen.
TEST_P(OrderingScreenTest, OpeningWarnsAndOpensAllTheSame) {
  st::put(st::tillno, QStringLiteral("T01"));
  st::put(st::discgoodno, QStringLiteral("DISC"));
  frame::globals().xnowuser = QStringLiteral("u1");
  ASSERT_TRUE(openScreen(true));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("登入者帳號在業務基本資料未建立,請檢查"),
                                QStringLiteral("機號在庫別基本資料中未建立,請檢查"),
                                QStringLiteral("折扣代號,未在貨品基本資料建立,請檢查")}));
  // Everything set up: not a word.
  add("sales", {{"salesno", QStringLiteral("u1")}});
  add("stock", {{"stno", QStringLiteral("T01")}});
  addGoods(QStringLiteral("DISC"), QStringLiteral("折扣"), QStringLiteral("0"));
  // Asked of the rule directly, without opening a screen again. tillSessionNow() is called afresh
  // so that it takes in the settings and user as they stand at this moment.
  EXPECT_TRUE(openingWarnings(db(), tillSessionNow()).isEmpty());
  // With login on the salesperson is the user's own code of psusermark.
  st::put(st::loginmode, '1');
  // The sales row for u1 is still there, but with login on u1 leads to S9, which has none. So the
  // salesperson warning returns while the other two stay away.
  add("psusermark", {{"logno", QStringLiteral("u1")}, {"salesno", QStringLiteral("S9")}});
  EXPECT_EQ(openingWarnings(db(), tillSessionNow()), QStringList{QString::fromUtf8(kMsgNoSalesperson)});
}

// Each warning fires exactly when its code is missing: a blank machine is not checked, a blank
// or all-zero discount code is looked up like any other.
TEST_P(OrderingScreenTest, EachOpeningWarningNamesWhatIsMissing) {
  addGoods(QStringLiteral("00000"), QStringLiteral("折扣"), QStringLiteral("0"));
  add("stock", {{"stno", QStringLiteral("0000000000")}});
  const QString machine = QString::fromUtf8(kMsgNoMachine), discount = QString::fromUtf8(kMsgNoDiscountGoods);
  const struct {
    const char *tillno, *discgoodno;
    QStringList warnings;
  } cases[] = {
      {"", "00000", {}},    {"0000000000", "00000", {}}, {"T9", "00000", {machine}},
      {"", "", {discount}}, {"", "0000", {discount}},    {"T9", "NOPE", {machine, discount}},
  };
  // Codes are compared whole: the goods row is 00000, so 0000 with four zeros is not found and
  // warns. T9 with NOPE misses both tables and gives both warnings, the machine first.
  for (const auto& c : cases) {
    st::put(st::tillno, QString::fromLatin1(c.tillno));
    st::put(st::discgoodno, QString::fromLatin1(c.discgoodno));
    EXPECT_EQ(openingWarnings(db(), tillSessionNow()), c.warnings) << c.tillno << "/" << c.discgoodno;
  }
  // The screen shows them without their kind letter, in that order.
  shown.clear();
  // The settings are still those of the last case, T9 and NOPE, so the screen has both warnings to
  // show. mid(2) drops the first two characters of the constants, which the recorded messages
  // lack.
  ASSERT_TRUE(openScreen(true));
  EXPECT_EQ(shown, (QStringList{machine.mid(2), discount.mid(2)}));
}

TEST_P(OrderingScreenTest, HookSetsTheSiteProperties) {
  // Has to be written before the screen opens, as the properties are checked straight after
  // opening. The text also covers a line starting with a star, which is passed over, and both ways
  // of quoting a string, square brackets and double quotes.
  writeFile(folder() + QStringLiteral("/prg/scr_output3"), QStringLiteral("* 本店\n"
                                                                          "thisformset.pshowrecp = .T.\n"
                                                                          "thisformset.pshowpic = .T.\n"
                                                                          "thisformset.ptaste1 = [去冰]\n"
                                                                          "thisformset.pprice1 = 15\n"
                                                                          "thisformset.ptaste2 = \"少糖\"\n"
                                                                          "thisformset.pdispport = 2\n"));
  // One decimal for prices: this is what turns the hook's 15 into 15.0 on the taste key.
  st::put(st::pricedec, 1);
  st::put(st::recpsetno, QStringLiteral("R1"));
  st::put(st::taxdefault, '0');
  // One row holds a range for each of the two tax kinds: head AB with count 00000005 under the 3
  // fields for triplicate, CD with 00000007 under the 2 fields for duplicate. Different values
  // show which range the box took.
  add("recpseq", {{"tradeno", QStringLiteral("R1")},
                  {"rphead3", QStringLiteral("AB")},
                  {"nowcount3", QStringLiteral("00000005")},
                  {"rphead2", QStringLiteral("CD")},
                  {"nowcount2", QStringLiteral("00000007")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->prop(QStringLiteral("pshowpic")).toBool());  // btnpicture decides
  EXPECT_EQ(s->prop(QStringLiteral("pdispport")).toInt(), 2);
  // The hook names neither pboxport nor pportname, so these are the values the screen has by
  // itself; a hook changes just what it names.
  EXPECT_EQ(s->prop(QStringLiteral("pboxport")).toInt(), 1);
  EXPECT_EQ(s->prop(QStringLiteral("pportname")).toString(), QStringLiteral("lpt1"));
  EXPECT_FALSE(s->box(QStringLiteral("Getkey18"))->isHidden());
  // The 發票 box follows the bill's tax kind to its range.
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey18")), QStringLiteral("AB00000005"));
  // Changed on the bill and not through a box, so the screen must notice the bill's change by
  // itself and move from the AB range to the CD one.
  s->bill().setTaxKind(QString::fromUtf8(kDuplicate));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey18")), QStringLiteral("CD00000007"));
  // A taste with a price gets the price on a second line of its key, while the tooltip keeps the
  // name alone. Taste 2 has no price and stays on one line; taste 3 is not named and stays empty.
  EXPECT_EQ(s->tasteCaption(1), QStringLiteral("去冰\n15.0"));
  EXPECT_EQ(s->tasteTooltip(1), QStringLiteral("去冰"));
  EXPECT_EQ(s->tasteCaption(2), QStringLiteral("少糖"));
  EXPECT_EQ(s->tasteCaption(3), QString());
}

TEST_P(OrderingScreenTest, ExitKeyGivesTheMainWindowBack) {
  QMainWindow main;
  main.setMenuBar(new QMenuBar);
  main.menuBar()->addMenu(QStringLiteral("交易處理"));
  main.setStatusBar(new QStatusBar);
  main.show();
  // The registry keeps a pointer to this local window, so it is set back to null at the end of the
  // test, before the window is destroyed.
  frame::ScreenRegistry::instance().setHost(&main);
  frame::globals().xschno = QStringLiteral("A1");
  // Leaving may delete the screen, and a QPointer turns null when that happens, which lets the
  // check after the exit key ask about it without touching a dead object.
  QPointer<OrderingScreen> s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_TRUE(main.menuBar()->isHidden());
  EXPECT_TRUE(main.statusBar()->isHidden());
  EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(main.size(), QSize(1024, 768));
  // Gives the bill some content, so the empty outp table below proves that leaving did not store
  // it.
  s->bill().setField(QStringLiteral("tradeno"), QStringLiteral("X1"));

  press(s, QStringLiteral("離開"));
  // A deleteLater is carried out by an event loop, and the test body does not return to one here;
  // the pending deletions are therefore delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!s || !s->isVisible());
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("output3")));
  EXPECT_FALSE(main.menuBar()->isHidden());
  EXPECT_FALSE(main.statusBar()->isHidden());
  EXPECT_FALSE(main.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(frame::globals().xschno, QStringLiteral("NOSHOW"));
  EXPECT_EQ(rows("outp")->count(), 0);  // the bill was discarded
  frame::ScreenRegistry::instance().setHost(nullptr);
}

TEST_P(OrderingScreenTest, GridTakesTypingOnlyInTheKindColumn) {
  frame::setting::put(frame::setting::taxdefault, '0');  // triplicate: the tax follows the typed lines
  addGoods(QStringLiteral("G1"), QStringLiteral("紅茶"), QStringLiteral("30"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  OrderBill& b = s->bill();
  // The values are written straight into the line record, past the screen's own entry, so
  // lineEdited and then billtotals are called by hand before the grid and the total are read. Two
  // at 30 give 60, and 5% tax on top makes the 63 of Stextbox3.
  const int row = b.appendLine();
  b.lines().setValue(QStringLiteral("line_no"), Decimal(1));
  b.lines().setValue(QStringLiteral("goodno"), QStringLiteral("G1"));
  b.lines().setValue(QStringLiteral("rem"), QStringLiteral("去冰/"));
  b.lines().setValue(QStringLiteral("tradeqty"), Decimal(2));
  b.lines().setValue(QStringLiteral("saleprice"), Decimal(30));
  b.lineEdited(row);
  b.billtotals();
  QAbstractItemModel* m = s->grid()->model();
  ASSERT_EQ(m->rowCount(), 1);
  // The name column joins the goods name of G1 with the line's remark; the line itself was given
  // just the code and the remark.
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("紅茶去冰/"));
  EXPECT_EQ(m->data(m->index(0, 5)).toString(), QStringLiteral("60"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("63"));
  for (int col = 0; col < 6; ++col) EXPECT_EQ(bool(m->flags(m->index(0, col)) & Qt::ItemIsEditable), col == 4) << col;
  EXPECT_TRUE(m->setData(m->index(0, 4), QStringLiteral("附")));
  EXPECT_EQ(b.lines().text(QStringLiteral("okind")), QStringLiteral("附"));
  // Leaving a quantity cell while adding recomputes the totals.
  b.lines().setValue(QStringLiteral("tradeqty"), Decimal(3));
  // Totals are recomputed on leaving the cell, so the cursor must first stand in the quantity
  // column. Then 3 at 30 give 90, with 4.5 tax 94.5, shown as 95.
  s->grid()->setCurrentIndex(m->index(0, 2));
  s->grid()->setCurrentIndex(m->index(0, 4));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("95"));  // 90 and 5% of it, rounded
  s->setCondFlag(forms::EditState::Browse);
  EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable);
  // setData is called past the view, which would have stopped at the flags; the model has to
  // refuse the value by itself in Browse.
  EXPECT_FALSE(m->setData(m->index(0, 4), QStringLiteral("贈品")));

  const SpyQuantityPanel& panel = spyOn<SpyQuantityPanel>(s->parts().quantityPanel);
  // A made-up focus event reaches the grid whether or not the window is active, so the count does
  // not depend on the desktop.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(s->grid(), &in);
  EXPECT_EQ(panel.gridFocuses, 1);
}

TEST_P(OrderingScreenTest, AdjustIconEditsTheHookWithItsRight) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->adjustIcon()->isHidden());  // no sysinit.set
  s->release();
  // Carries out the pending deletion now, so the next openScreen builds a new screen that sees the
  // changed settings. The pointer s must not be used until it is assigned again.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  writeFile(folder() + QStringLiteral("/sysinit.set"), QString());
  st::put(st::loginmode, '1');
  // The single 0 among the ten marks is what refuses the adjust key while login is on. With login
  // off the same marks are not asked, and the press gets as far as the missing file.
  frame::globals().setRights(3, 1, QStringLiteral("1111110111"));
  s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->userRight(), QStringLiteral("1111110111"));  // the rights of (3, 1)
  ASSERT_FALSE(s->adjustIcon()->isHidden());
  shown.clear();
  press(s, QStringLiteral("調整劃面"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("本功能未授權,請洽資訊管理人員")});

  st::put(st::loginmode, '0');
  shown.clear();
  press(s, QStringLiteral("調整劃面"));
  ASSERT_EQ(shown.size(), 1);
  // The folder of the test stands in the middle of the message, so just the beginning and the end
  // are compared.
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("欄位名稱及程式調整檔("))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Scr_output3),不存在")));

  // A faulty text is refused and opens again; a sound one is stored.
  const QString path = folder() + QStringLiteral("/prg/Scr_output3");
  writeFile(path, QStringLiteral("thisformset.pdispport = 1\n"));
  std::deque<std::function<bool(QPlainTextEdit*)>> steps;
  steps.push_back([](QPlainTextEdit* e) {
    e->setPlainText(QStringLiteral("thisformset.nosuchthing = 1\n"));
    return true;
  });
  // The second window must show the refused text and not the one in the file, so that a long edit
  // is not lost over one mistake.
  steps.push_back([](QPlainTextEdit* e) {
    EXPECT_EQ(e->toPlainText(), QStringLiteral("thisformset.nosuchthing = 1\n"));
    e->setPlainText(QStringLiteral("thisformset.pdispport = 3\n"));
    return true;
  });
  // Armed before the press, which comes back after both windows have been answered.
  answerEditor(&steps);
  shown.clear();
  press(s, QStringLiteral("調整劃面"));
  EXPECT_TRUE(steps.empty());
  // One refusal in between: the compile prompt comes first, the error second, and a third message
  // follows from the second round.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("按確定編譯程式")));
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("程式")) && shown[1].endsWith(QStringLiteral("編寫錯誤,請修正")));
  EXPECT_EQ(readFile(path), QStringLiteral("thisformset.pdispport = 3\n"));
}

TEST_P(OrderingScreenTest, WelcomeBellPlaysTheHookSound) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->bell()->isHidden());
  s->release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  st::put(st::speakicon, '1');
  s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_FALSE(s->bell()->isHidden());
  // Taken from the new screen's parts; those of the first screen belong to a screen already
  // released.
  const SpyDevices& devices = spyOn<SpyDevices>(s->parts().devices);
  press(s, QStringLiteral("歡迎光臨"));
  // This test writes no hook, so the name is the one the screen uses when no other sound is given.
  EXPECT_EQ(devices.played, QStringLiteral("zqwel.wav"));
}

// Runs each test above once for every backend in the list, with the backend's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, OrderingScreenTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
