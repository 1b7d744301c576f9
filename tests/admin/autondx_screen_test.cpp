// The structure maintenance screen through the registry: typed words, its question, the tables
// afterwards, and its refusal to open beside another screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "admin/admin.h"
#include "admin/autondxscreen.h"
#include "admin/maintenance.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/changelog.h"
#include "frame/menus/screens.h"
#include "frame/startup/startup.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

using namespace sp;
using namespace sp::admin;

namespace {

// Runs the maintenance screen inside a started program and judges it by what the user would see
// and what the tables hold afterwards. A test fills tables, sets the replies in answers, queues
// its steps with driveModals and only then opens the screen, because the steps act while that call
// is still running. Messages are collected in shown, and stepsLeft() tells whether every queued
// step had its turn. Rows are counted last, once the screen's work is over.
class AutondxScreenTest : public test::ProgramFixture {
 protected:
  // The databases are built before a test body runs, since add() and count() work on their tables;
  // a failed build ends the setup with the error text.
  void SetUp() override {
    startProgram(QDate(2026, 12, 27));
    QString err;
    ASSERT_TRUE(frame::buildDatabases(db(), {}, &err)) << err.toStdString();
    registerAdminScreens();
  }
  void TearDown() override { stopProgram(); }

  int count(const char* database, const char* table) {
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                    .arg(db().qualified(QLatin1String(database), QLatin1String(table))))
        .toInt();
  }
  // Types the word into the folder box and presses the button once the screen is open.
  static Step typeAndPress(const char* word, const char* button, std::function<void(AutondxScreen*)> check = {}) {
    // The step keeps only the two pointers, so word and button must outlive it; string literals
    // do. The check is held by value.
    return on(kAutondx, [word, button, check](QWidget* m) {
      auto* s = qobject_cast<AutondxScreen*>(m);
      ASSERT_TRUE(s);
      // The check comes before the typing, so it still sees the folder box and the other fields as
      // the screen opened.
      if (check) check(s);
      test::typeInto(test::fieldBox(s->findChild<QWidget*>(QStringLiteral("getkey1"))), QString::fromUtf8(word));
      for (auto* b : s->findChildren<QAbstractButton*>())
        if (b->accessibleName() == QString::fromUtf8(button)) later(b);
    });
  }
};

}  // namespace

TEST_P(AutondxScreenTest, ZapTypedIntoTheFolderBoxEmptiesEveryTableButTheHelpTopics) {
  add("outp", {{"tradeno", "A0001"}});
  add("goods", {{"goodno", "G1"}});
  add("helpzq", {});
  add("dept", {{"deptno", "01"}});
  ASSERT_TRUE(frame::insertlog(db(), QStringLiteral("測試"), QStringLiteral("T1"), QStringLiteral("存檔"),
                               QStringLiteral("1")));
  // One reply, for the question that ZAP raises.
  answers = {frame::kMsgYes};
  bool opened = false;
  driveModals({typeAndPress("ZAP", "執行維護", [&](AutondxScreen* s) {
    opened = true;
    EXPECT_EQ(s->windowTitle(), "系統資料索引管理系統");
    test::expectFitsSmallScreen(s, QStringLiteral("autondx"));
    EXPECT_EQ(s->folderText(), QStringLiteral("BAK\\").leftJustified(64));
    EXPECT_TRUE(s->percentText().isEmpty());
    EXPECT_EQ(s->barWidth(), 0);
    EXPECT_FALSE(s->repairMode());
  })});
  frame::ScreenRegistry::instance().open(QLatin1String(kAutondx), frame::MenuPair{7, 1});
  EXPECT_TRUE(opened);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QLatin1String(kAutondx)));
  // The constant carries a leading character that the recorded message lacks, so mid(1) drops it;
  // contains() on the list needs a whole equal entry.
  EXPECT_TRUE(shown.contains(QString::fromUtf8(kZapQuestion).mid(1)));
  EXPECT_EQ(shown.last(), "資料索引完成");
  EXPECT_EQ(count("ST", "outp"), 0);
  EXPECT_EQ(count("ST", "goods"), 0);
  EXPECT_EQ(count("GA", "dept"), 0);
  EXPECT_EQ(count("ST", "helpzq"), 1);
  EXPECT_EQ(count("ST", "syszqlog"), 1);
  // The dated copy was taken first.
  const QStringList dated = QDir(file("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Asserted, because first() below needs an entry.
  ASSERT_EQ(dated.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")).match(dated.first()).hasMatch());
}

TEST_P(AutondxScreenTest, WordsKeepTheScreenOpenAndAHookSetsRepairMode) {
  add("outp", {{"tradeno", "A0001"}});
  QDir(folder()).mkpath("prg");
  {
    // The inner block closes the file, so its line is on disk before the screen opens.
    QFile hook(file("prg/Scr_autondx"));
    ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
    hook.write("thisformset.pfixdbf = .T.\n");
  }
  bool repair = false;
  // All three steps meet the same open screen: neither word closes it, so the exit button has to.
  driveModals({typeAndPress("#OUTP@DELETE ALL", "執行維護", [&](AutondxScreen* s) { repair = s->repairMode(); }),
               typeAndPress("@quit", "執行維護"), pressIn(kAutondx, "cmdexit")});
  frame::ScreenRegistry::instance().open(QLatin1String(kAutondx));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(repair);
  // Comparing the whole list also proves that no question or other message came between these two.
  EXPECT_EQ(shown, QStringList({"不支援的維護指令:#OUTP@DELETE ALL", "結束資料維護"}));
  EXPECT_EQ(count("ST", "outp"), 1);
}

TEST_P(AutondxScreenTest, RefusesToOpenBesideAnotherScreen) {
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("standin"),
                                                   [](const frame::ScreenArgs&) -> QWidget* { return new QWidget; });
  QWidget* other = frame::ScreenRegistry::instance().open(QStringLiteral("standin"));
  // Unlike the maintenance screen, this one stays open after open() returns, which gives the
  // refusal something to meet.
  ASSERT_TRUE(other);
  EXPECT_EQ(frame::ScreenRegistry::instance().open(QLatin1String(kAutondx), frame::MenuPair{7, 1}), nullptr);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QLatin1String(kAutondx)));
  EXPECT_EQ(shown, QStringList({"請先關閉其他作業視窗"}));
  delete other;
  frame::ScreenRegistry::instance().unregisterScreen(QStringLiteral("standin"));
}

TEST_P(AutondxScreenTest, UpdateQuestionsAnsweredNoChangeNothingAndKeepTheScreenOpen) {
  add("outp", {{"tradeno", "A0001"}});
  driveModals({on(kAutondx,
                  [](QWidget* m) {
                    // Pressed without typing, so typeAndPress does not fit here.
                    for (auto* b : m->findChildren<QAbstractButton*>())
                      if (b->accessibleName() == "載入範例") later(b);
                  }),
               typeAndPress("NEW", "結構更新"), pressIn(kAutondx, "cmdexit")});
  frame::ScreenRegistry::instance().open(QLatin1String(kAutondx), frame::MenuPair{7, 1});
  EXPECT_EQ(stepsLeft(), 0u);
  // Asserted before shown[0] and shown[1] are read.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("載入範例將會覆蓋原有資料,無法回覆")) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].startsWith("資料結構更新(NEW)將會清除原有資料,無法回覆")) << shown[1].toStdString();
  EXPECT_EQ(count("ST", "outp"), 1);
}

// The version step through the screen: the version is stored once a structure update succeeded.
TEST_P(AutondxScreenTest, VersionStepStoresTheVersionAfterTheUpdateOnTheScreen) {
  add("outp", {{"tradeno", "A0001"}});
  frame::globals().xverno = QLatin1String(frame::kProgramVersion);
  // An older stored version than the program's gives dataVersionStep its reason to ask.
  frame::globals().xoldverno = QStringLiteral("05.06.0001");
  // Closed without an update: the program is to end, the version stays.
  answers = {frame::kMsgYes};
  // Here dataVersionStep brings up the screen itself, so the steps are queued before that call
  // instead of before open().
  driveModals({pressIn(kAutondx, "cmdexit")});
  EXPECT_EQ(frame::dataVersionStep(db()), frame::VersionStep::Refused);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(shown.last(), "請重新確認後再執行本系統!");
  EXPECT_EQ(frame::globals().xoldverno, "05.06.0001");

  answers = {frame::kMsgYes, frame::kMsgYes};  // the step's question, then that of "NEW"
  // The refused run left the old version in place, so the same step can run again without
  // resetting the globals.
  driveModals({typeAndPress("NEW", "結構更新")});
  EXPECT_EQ(frame::dataVersionStep(db()), frame::VersionStep::Updated);
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(shown.contains("資料結構更新完成"));
  EXPECT_EQ(shown.last(), "版本已更新為" + QLatin1String(frame::kProgramVersion));
  EXPECT_EQ(frame::globals().xoldverno, QLatin1String(frame::kProgramVersion));
  EXPECT_EQ(count("ST", "outp"), 0);
}

// The status note of the update's steps goes when the update ends, done or failed.
TEST_P(AutondxScreenTest, StatusNoteGoesWhenTheUpdateEnds) {
  // One word that succeeds and one that fails; last is only the beginning of the final message, as
  // the failure's text goes on after it.
  struct Case {
    const char* word;
    const char* last;
  } cases[] = {
      {"NEW", "資料結構更新完成"},
      {"/no/such/folder/", "找不到資料來源目錄:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    {
      // A note up as the update's steps leave it (they go to the recorder here).
      frame::ScopedMessageSink windows({});
      frame::msgbox(QStringLiteral("C資料回覆中請稍後!............."));
    }
    // Without a note up at this point, the closing check would pass without proving anything.
    ASSERT_TRUE(frame::statusShown());
    // Both rounds share one fixture, so messages and replies are set afresh for each.
    shown.clear();
    answers = {frame::kMsgYes};
    driveModals({typeAndPress(c.word, "結構更新")});
    frame::ScreenRegistry::instance().open(QLatin1String(kAutondx), frame::MenuPair{7, 1});
    EXPECT_EQ(stepsLeft(), 0u);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QString::fromUtf8(c.last))) << shown.last().toStdString();
    EXPECT_FALSE(frame::statusShown()) << frame::statusText().toStdString();
  }
}

// Runs every test above once for each backend in test::backends().
INSTANTIATE_TEST_SUITE_P(Backends, AutondxScreenTest, ::testing::ValuesIn(test::backends()), test::backendParam);
