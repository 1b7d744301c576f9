// The machine's purchase serial: only positions 92-101 of the third string change and the
// settings file is saved; the choice lists the machine's open records; the keyboard command.
#include <QFile>
#include <QTableView>

#include "invoice/recpseqsetwindow.h"
#include "recpseq_fixture.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::forms;
using namespace sp::invoice;
using namespace sp::invoice::test;

namespace {

// Three records chosen so that each differs from R00001 in one respect: R00002 is closed and
// R00003 belongs to another machine. R00001 is therefore the only open record of T01.
class RecpseqSetTest : public RecpseqFixture {
 protected:
  void SetUp() override {
    RecpseqFixture::SetUp();
    add("recpseq", {{"tradeno", "R00001"}, {"machno", "T01"}, {"clsmark", 0}});
    add("recpseq", {{"tradeno", "R00002"}, {"machno", "T01"}, {"clsmark", 1}});
    add("recpseq", {{"tradeno", "R00003"}, {"machno", "T02"}, {"clsmark", 0}});
    ASSERT_TRUE(frame::setnmark("3", 92, 10, "OLD"));
    // Copied after OLD is stored, so it is the exact string to compare with when nothing may
    // change.
    before_ = *frame::globals().flagString(3);
  }
  QString third() const { return *frame::globals().flagString(3); }
  // The third string with positions 92-101 replaced.
  QString expected(const QString& ten) const { return before_.left(91) + ten + before_.mid(101); }
  void waitForSteps() {
    for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  }
  QString before_;
};

TEST_P(RecpseqSetTest, OkStoresOnlyPositions92To101AndSavesTheFile) {
  const QString ovl = file("sysinit.ovl");
  // Removed first, so that finding the file at the end proves the store wrote it.
  QFile::remove(ovl);
  QString machine, current;
  driveModals({on("recpseqset", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("recpseqset"));
    machine = box(m, "getkey1")->text();
    current = box(m, "getkey2")->text();
    type(m, "fgetkey1", "R00003");  // another machine's record is accepted
    later(m->findChild<QAbstractButton*>("cmdok"));
  })});
  frame::ScreenRegistry::instance().open("recpseqset");
  waitForSteps();
  EXPECT_EQ(machine.trimmed(), "T01");
  // Compared untrimmed: the field shows the whole stored slot, three letters and seven blanks.
  EXPECT_EQ(current, "OLD       ");
  EXPECT_EQ(shown, QStringList{"系統參數更新完成"});
  EXPECT_EQ(third(), expected("R00003    "));
  EXPECT_EQ(frame::setting::stored(frame::setting::recpsetno), "R00003    ") << "in force at once";
  EXPECT_TRUE(QFileInfo::exists(ovl));
}

TEST_P(RecpseqSetTest, BlankAndUnknownSerialsAreRefused) {
  // Both steps work the same window: a blank OK is refused and leaves it open for the second.
  driveModals({on("recpseqset",
                  [&](QWidget* m) {
                    later(m->findChild<QAbstractButton*>("cmdok"));  // blank
                  }),
               on("recpseqset", [&](QWidget* m) {
                 // Nothing is typed until the blank refusal has been recorded, which keeps the two
                 // messages in order.
                 if (shown.isEmpty()) return;
                 type(m, "fgetkey1", "NOPE");
                 later(m->findChild<QAbstractButton*>("cmdquit"));
               })});
  frame::ScreenRegistry::instance().open("recpseqset");
  waitForSteps();
  // ASSERT, because the next lines index into the list.
  ASSERT_GE(shown.size(), 2);
  EXPECT_EQ(shown[0], "新的購買序號未輸入,請檢查");
  EXPECT_EQ(shown[1], "此資料不在檔內");
  EXPECT_EQ(third(), before_);
}

TEST_P(RecpseqSetTest, TheChoiceListsTheMachinesOpenRecords) {
  QStringList listed;
  driveModals({on("recpseqset",
                  [&](QWidget* m) {
                    // Queued, so this step returns before choose() opens its own modal window; the
                    // next step then works that one.
                    QMetaObject::invokeMethod(
                        m, [m] { static_cast<RecpseqSetWindow*>(m)->choose(); }, Qt::QueuedConnection);
                  }),
               on("lookrecpseq",
                  [&](QWidget* m) {
                    sp::test::expectFitsSmallScreen(m, QStringLiteral("lookrecpseq"));
                    QTableView* grid = m->findChild<QTableView*>();
                    // If no grid is found the loop does not run, and the empty list fails the
                    // comparison below.
                    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
                      listed << grid->model()->index(r, 0).data().toString().trimmed();
                    later(m->findChild<QAbstractButton*>("Command2"));
                  }),
               on("recpseqset", [&](QWidget* m) { later(m->findChild<QAbstractButton*>("cmdquit")); })});
  frame::ScreenRegistry::instance().open("recpseqset");
  waitForSteps();
  EXPECT_EQ(listed, QStringList{"R00001"});
  EXPECT_EQ(third(), before_);
}

TEST_P(RecpseqSetTest, StoringPadsOrCutsToTen) {
  // Outer blanks are removed before padding, so R7 starts at position 92. Thirteen letters are cut
  // to the first ten, and an all-blank serial returns false and leaves the previous value in
  // place.
  EXPECT_TRUE(storePurchaseSerial("  R7 "));
  EXPECT_EQ(third(), expected("R7        "));
  EXPECT_TRUE(storePurchaseSerial("ABCDEFGHIJKLM"));
  EXPECT_EQ(third(), expected("ABCDEFGHIJ"));
  EXPECT_FALSE(storePurchaseSerial("   "));
  EXPECT_EQ(third(), expected("ABCDEFGHIJ"));
}

TEST_P(RecpseqSetTest, KeyboardCommandComesFromTheSettingWithoutAShell) {
  QStringList started;
  // Stands in for starting a process: program and arguments are recorded in one flat list.
  setOskLauncher([&](const QString& program, const QStringList& args) {
    started << program << args;
    return true;
  });
  EXPECT_FALSE(startOsk()) << "nothing set, nothing started";
  EXPECT_TRUE(started.isEmpty());
  {
    // The inner block closes the file, and so flushes it, before startOsk reads the setting.
    QFile f(file("database.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[keyboard]\ncommand=onboard --size \"400x200\"; rm -rf /\n");
  }
  // The quotes only group text and are dropped, so the quoted size and the semicolon touching it
  // become one argument, and what follows is passed on as plain words.
  EXPECT_TRUE(startOsk());
  EXPECT_EQ(started, (QStringList{"onboard", "--size", "400x200;", "rm", "-rf", "/"}))
      << "the text is never handed to a shell";
  // The launcher holds a reference to the local list, so it must be replaced before the test
  // returns.
  setOskLauncher({});
}

RECPSEQ_BACKENDS(RecpseqSetTest);

}  // namespace
