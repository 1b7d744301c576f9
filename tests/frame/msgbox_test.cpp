/*
 * Checks the frame's message function end to end, along with the temporary-name and Enter-key
 * helpers that the same fixture serves. The first letter of a message picks the kind of window,
 * its title and its buttons, and the rest is the text. Tests that leave the fixture's sink in
 * place read what would be shown from a list. Tests that clear the sink get real Qt windows, so
 * they must queue the click or key press before the blocking call. Status notes are looked up
 * among the live widgets by object name.
 */
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <stdexcept>

#include "frametest.h"

namespace sp::frame::test {
namespace {

using MsgboxTest = FrameTest;

// The fixture answers each message with `answer` and records it in `shown`, so no window opens.
// The result is a button's number only if the kind has that button: S has just the first one, so a
// Yes answer gives 1, and Y answered with 99 gives 6.
TEST_F(MsgboxTest, LetterPicksKindTitleAndResult) {
  struct Case {
    QString text;
    int answer;
    QString shown;  // "title|text", empty when nothing is shown
    int result;
  } cases[] = {
      {"S此筆收帳沖完!", kMsgOk, "訊息視窗|此筆收帳沖完!", 1},
      {"s此筆收帳沖完!", kMsgOk, "訊息視窗|此筆收帳沖完!", 1},
      {"W檔案使用中(seqno)", kMsgOk, "警示視窗|檔案使用中(seqno)", 1},
      {"X金額錯誤", kMsgCancel, "警示視窗|金額錯誤", 2},
      {"Y  是否繼續  ", kMsgYes, "選擇視窗|是否繼續", 6},
      {"y是否繼續", kMsgNo, "選擇視窗|是否繼續", 7},
      {"Y", kMsgYes, "選擇視窗|", 6},
      {"Z存檔?", kMsgCancel, "選擇視窗|存檔?", 2},
      {"R重試?", kMsgRetry, "訊息視窗|重試?", 4},
      {"I中止?", kMsgIgnore, "訊息視窗|中止?", 5},
      {"C MS.Excel資料轉檔中", kMsgYes, "|MS.Excel資料轉檔中", 0},
      {"d請按任一鍵", kMsgOk, "|請按任一鍵", 0},
      {"S只有確定", kMsgYes, "訊息視窗|只有確定", 1},  // not a button of the kind: the first one
      {"Y不是按鈕", 99, "選擇視窗|不是按鈕", 6},
      {"中文開頭", kMsgYes, "", 0},
      {"9數字開頭", kMsgYes, "", 0},
      {"Q其他字母", kMsgYes, "", 0},
      {"", kMsgYes, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    shown.clear();
    answer = c.answer;
    // A value msgbox does not return in these cases. The check for 0 below then proves that
    // nchoice is written even when the letter is unknown or the text is empty.
    globals().nchoice = -1;
    EXPECT_EQ(msgbox(c.text), c.result);
    EXPECT_EQ(globals().nchoice, c.result);
    EXPECT_EQ(shown, c.shown.isEmpty() ? QStringList{} : QStringList{c.shown});
  }
}

// Presses the button named `caption` of the box that opens next, after noting what it shows.
struct BoxPress {
  QString caption;
  QString title, text;
  QStringList names;
  bool modal = false;
  void arm() {
    // A zero timer fires only once an event loop runs, which here is the one msgbox enters while
    // its modal box is open. Arming therefore has to come before the msgbox call, which does not
    // return until a button is pressed.
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      modal = box->windowModality() == Qt::ApplicationModal;
      for (QAbstractButton* b : box->buttons()) {
        // Noted before the click, so the pressed button is in the list too.
        names.append(b->accessibleName());
        if (b->text() == caption) b->click();
      }
    });
  }
};

TEST_F(MsgboxTest, RealBoxesShowTheirButtonsAndReturnThePressedOne) {
  // An empty sink lets msgbox open its real windows.
  setMessageSink({});
  struct Case {
    QString text;
    QString title;
    QStringList buttons;
    QString press;
    int result;
  } cases[] = {
      {"S完成", "訊息視窗", {"確定"}, "確定", 1},
      {"W停止", "警示視窗", {"確定"}, "確定", 1},
      {"X確認", "警示視窗", {"確定", "取消"}, "取消", 2},
      {"Y是否", "選擇視窗", {"是", "否"}, "否", 7},
      {"Z是否取消", "選擇視窗", {"是", "否", "取消"}, "是", 6},
      {"R重試", "訊息視窗", {"重試", "取消"}, "重試", 4},
      {"I中止", "訊息視窗", {"中止", "重試", "略過"}, "略過", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    BoxPress press;
    press.caption = c.press;
    press.arm();
    EXPECT_EQ(msgbox(c.text), c.result);
    EXPECT_EQ(press.title, c.title);
    EXPECT_EQ(press.text, c.text.mid(1));
    EXPECT_TRUE(press.modal);
    // Sorted copies are compared, so the order in which the box lays out its buttons does not
    // matter, but a missing, extra or repeated one does.
    QStringList names = press.names, want = c.buttons;
    names.sort();
    want.sort();
    EXPECT_EQ(names, want);  // every button carries its caption as accessible name
  }
}

// Searches hidden widgets as well as visible ones, so a dismissed note can still be found and
// asked whether it is visible. Callers look it up again after each message instead of keeping the
// pointer.
QLabel* statusNote() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("msgStatusNote")) return qobject_cast<QLabel*>(w);
  return nullptr;
}

TEST_F(MsgboxTest, StatusWindowWithoutWaitGoesAtTheNextKey) {
  setMessageSink({});
  EXPECT_EQ(msgbox("C封存異動記錄檔中,請稍後........."), 0);
  QLabel* note = statusNote();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QStringLiteral("封存異動記錄檔中,請稍後........."));
  EXPECT_EQ(note->accessibleName(), note->text());
  // The next note replaces it.
  msgbox("C圖表整理中,請稍後");
  EXPECT_EQ(statusNote()->text(), QStringLiteral("圖表整理中,請稍後"));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // the window needs no keyboard focus.
  QApplication::sendEvent(statusNote(), &key);
  EXPECT_FALSE(statusNote()->isVisible());
}

TEST_F(MsgboxTest, StatusWindowThatWaitsReturnsAfterAKeyAndStays) {
  setMessageSink({});
  bool pressed = false;
  // Runs inside the event loop in which the D message waits. The key is posted, not sent, so that
  // loop delivers it. A posted event is deleted by Qt and has to come from the heap.
  QTimer::singleShot(0, [&] {
    pressed = true;
    QApplication::postEvent(statusNote(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
  });
  EXPECT_EQ(msgbox("D請按任一鍵繼續"), 0);
  // Shows that msgbox really ran an event loop, since the timer could not have fired before it
  // returned otherwise.
  EXPECT_TRUE(pressed);
  ASSERT_NE(statusNote(), nullptr);
  EXPECT_TRUE(statusNote()->isVisible());
  EXPECT_EQ(statusNote()->text(), QStringLiteral("請按任一鍵繼續"));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(statusNote(), &key);
  EXPECT_TRUE(statusNote()->isVisible());  // only the next note replaces it
  // A C message takes over from the waiting note, so the same key press that was ignored above now
  // leaves no window visible.
  msgbox("C");
  QApplication::sendEvent(statusNote(), &key);
  EXPECT_FALSE(statusNote()->isVisible());
}

// A step's status notes go when the step ends, however it ends: done, left early, or thrown out
// of; a note put up after the step has ended stays. Notes answered by a sink replace the one up.
TEST_F(MsgboxTest, StepsStatusNotesGoWhenTheStepEnds) {
  setMessageSink({});
  // `how` picks the way out: 0 runs to the end, 1 returns with the first note still up, 2 throws
  // after the second note has replaced it. The guard has to clear the note in each case, including
  // one it did not put up itself.
  const auto step = [](int how) {
    ScopedStatus note(QStringLiteral("報表資料整理中,請稍後!...."));
    EXPECT_EQ(statusText(), QStringLiteral("報表資料整理中,請稍後!...."));
    if (how == 1) return;
    msgbox("C MS.Excel資料轉檔中");  // the step's own code says more
    EXPECT_EQ(statusText(), QStringLiteral("MS.Excel資料轉檔中"));
    if (how == 2) throw std::runtime_error("step failed");
  };
  for (int how : {0, 1, 2}) {
    SCOPED_TRACE(how);
    try {
      step(how);
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(statusShown()) << statusText().toStdString();
  }
  {
    const ScopedStatus step;  // the step's code alone puts its note up
    msgbox("C檢核中,請稍待!");
  }
  EXPECT_FALSE(statusShown());
  msgbox("C之前的訊息");
  { const ScopedStatus quiet; }  // a step that says nothing leaves the note before it
  EXPECT_EQ(statusText(), QStringLiteral("之前的訊息"));
  {
    const ScopedMessageSink answered([](const Message&) { return 0; });
    msgbox("C另一個訊息");
  }
  EXPECT_FALSE(statusShown()) << "replaced by the one answered elsewhere";
}

// A bare name is an underscore and nine digits or capitals. Capital F returns the full path, while
// C, small f and an empty kind return the name alone.
TEST_F(MsgboxTest, TempfileNamesAreUniqueAndTheAliasKeepsTheBareName) {
  globals().xtemppath = QStringLiteral("/tmp/work/");
  const QRegularExpression form(QStringLiteral("^_[0-9A-Z]{9}$"));
  QSet<QString> seen;
  // Calls this close together can share a clock reading, so a name built from the time alone would
  // be likely to repeat. The ASSERTs stop at the first bad name.
  for (int i = 0; i < 5000; ++i) {
    const QString n = tempfile(QStringLiteral("C"));
    ASSERT_TRUE(form.match(n).hasMatch()) << n.toStdString();
    ASSERT_FALSE(seen.contains(n));
    seen.insert(n);
  }
  const QString file = tempfile(QStringLiteral("F"));
  EXPECT_EQ(file, QStringLiteral("/tmp/work/") + globals().xalias);
  const QString first = tempfile(QStringLiteral("f"));  // small f: a bare name
  const QString second = tempfile(QStringLiteral(""));
  EXPECT_TRUE(form.match(first).hasMatch());
  EXPECT_NE(first, second);
  // xalias follows the latest call, so a caller that needs an earlier name has to keep it.
  EXPECT_EQ(globals().xalias, second);
}

class KeyRecorder : public QWidget {
 public:
  QList<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
};

// States 1 and 3 turn Enter into a Down key, while 2 and 4 leave it alone. Both 13 and Qt's own
// Return code count as Enter.
TEST_F(MsgboxTest, EnterMovesDownOnlyWhileAddingOrEditing) {
  struct Case {
    int key, state;
    bool moves;
  } cases[] = {{13, 1, true},  {13, 3, true}, {Qt::Key_Return, 1, true}, {13, 2, false},
               {13, 4, false}, {9, 1, false}, {Qt::Key_Down, 1, false}};
  for (const Case& c : cases) {
    KeyRecorder w;
    EXPECT_EQ(appendkey(c.key, c.state, &w), c.moves);
    // Lets a queued Down key reach the widget before its list is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.keys, c.moves ? QList<int>{Qt::Key_Down} : QList<int>{}) << c.key << " " << c.state;
  }
}

TEST_F(MsgboxTest, EnterMovesTheFocusedGridToTheNextRow) {
  QTableWidget grid(3, 2);
  grid.show();
  grid.activateWindow();
  grid.setFocus();
  // Starts in column 1 so that the check below also shows the column is kept while the row goes
  // from 0 to 1.
  grid.setCurrentCell(0, 1);
  QCoreApplication::processEvents();
  // With no widget passed, appendkey works on the focused one, and a platform that grants no focus
  // cannot run this test.
  if (QApplication::focusWidget() != &grid) GTEST_SKIP() << "no keyboard focus on this platform";
  EXPECT_TRUE(appendkey(13, 1));
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(grid.currentColumn(), 1);
  nothing();
}

}  // namespace
}  // namespace sp::frame::test
