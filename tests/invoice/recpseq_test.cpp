// The purchased ranges: the checks at save, the default end month, the counted serial moving
// past stored serials and taken at save, and the real screen worked as a user would.
#include <QCheckBox>
#include <QComboBox>

#include "forms/framework/screens/recordbar.h"
#include "invoice/purchaserules.h"
#include "invoice/recpseqscreen.h"
#include "recpseq_fixture.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::forms;
using namespace sp::invoice;
using namespace sp::invoice::test;

namespace {

// One row of the save table: a whole input and the message checkPurchase must answer for it. Texts
// are compared exactly, so a case shows which check spoke and not merely that one did.
struct SaveCase {
  const char* name;
  PurchaseInput in;
  const char* message;  // empty: passes
};

// The input that passes every check and that the cases below vary. The duplicate current number
// 00000050 is one less than its first, 00000051, the lowest value accepted, while the triplicate
// one is blank, which passes too. Changing these numbers shifts what several cases prove.
PurchaseInput good() {
  PurchaseInput in;
  in.triplicate = {"KM", "00000001", "00000100", ""};
  in.duplicate = {"AB", "00000051", "00000100", "00000050"};
  in.firstMonth = "11305";
  in.endMonth = "11306";
  in.perPeriod = true;
  return in;
}

// Hands f a reference to a fresh copy of good(), so a case alters only what it names and cases
// cannot affect each other. The lambdas must take auto&; by value they would change a second copy
// and test the good input.
template <class F>
PurchaseInput with(F f) {
  PurchaseInput in = good();
  f(in);
  return in;
}

TEST(PurchaseRules, SaveChecksEveryShownRangeAndTheMonths) {
  const SaveCase cases[] = {
      {"good", good(), ""},
      {"end below first", with([](auto& i) { i.triplicate.end = "00000000"; }), kMsgEndBelowFirst},
      {"duplicate end below first", with([](auto& i) { i.duplicate.end = "00000050"; }), kMsgEndBelowFirst},
      {"blank track", with([](auto& i) { i.triplicate.track = "  "; }), kMsgTrackMissing},
      {"blank duplicate row shown", with([](auto& i) { i.duplicate = {}; }), kMsgTrackMissing},
      {"blank duplicate row merged", with([](auto& i) {
         // The same blank row gives the track message in the case above; with merged set it is not
         // looked at, so the input passes.
         i.duplicate = {};
         i.merged = true;
       }),
       ""},
      {"seven digits", with([](auto& i) {
         // Both ends lose a digit together, so 1 to 100 is still in order and the length alone is
         // what can be refused.
         i.triplicate.first = "0000001";
         i.triplicate.end = "0000100";
       }),
       kMsgNumberNotEightDigits},
      {"letters in end", with([](auto& i) { i.duplicate.end = "0000010A"; }), kMsgNumberNotEightDigits},
      {"current first - 1", with([](auto& i) { i.triplicate.current = "00000000"; }), ""},
      {"current at end", with([](auto& i) { i.triplicate.current = "00000100"; }), ""},
      {"current past end", with([](auto& i) { i.triplicate.current = "00000101"; }), kMsgCurrentOutOfRange},
      {"current below first - 1", with([](auto& i) { i.duplicate.current = "00000049"; }), kMsgCurrentOutOfRange},
      {"current not digits", with([](auto& i) { i.triplicate.current = "12"; }), kMsgCurrentOutOfRange},
      {"month 13", with([](auto& i) {
         // Both months move to 11313, so the end is not before the first; the month part 13 itself
         // is out of range.
         i.firstMonth = "11313";
         i.endMonth = "11313";
       }),
       kMsgMonthsWrong},
      {"blank end month", with([](auto& i) { i.endMonth = ""; }), kMsgMonthsWrong},
      {"end two months on", with([](auto& i) { i.endMonth = "11307"; }), kMsgMonthsWrong},
      {"end before first", with([](auto& i) { i.endMonth = "11304"; }), kMsgMonthsWrong},
      {"across the year", with([](auto& i) {
         // November of year 112 to January of year 113. The per-period mark is off, so the
         // odd-month rule plays no part in the refusal.
         i.firstMonth = "11211";
         i.endMonth = "11301";
         i.perPeriod = false;
       }),
       kMsgMonthsWrong},
      {"even first month per period", with([](auto& i) {
         // June to July are neighbours in one year, yet refused: a two-month period starts in an
         // odd month, as 11305 to 11306 does.
         i.firstMonth = "11306";
         i.endMonth = "11307";
       }),
       kMsgMonthsWrong},
      {"even first month, monthly filer", with([](auto& i) {
         // Without the per-period mark an even month may be first, and a range of one month is
         // enough.
         i.firstMonth = "11306";
         i.endMonth = "11306";
         i.perPeriod = false;
       }),
       ""},
      {"two-digit year", with([](auto& i) {
         // The last two digits are the month and the rest the year, so 9009 is month 09 of year
         // 90. Four characters are as valid as five.
         i.firstMonth = "9009";
         i.endMonth = "9010";
         i.perPeriod = false;
       }),
       ""},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
  // which row failed.
  for (const SaveCase& c : cases) EXPECT_EQ(checkPurchase(c.in), QString::fromUtf8(c.message)) << c.name;
}

// The second argument is the per-period mark. With it the end is the next month, 9009 giving 9010,
// but 9012 would cross into year 91 and gives blank, as does the impossible 9013. Without it the
// first month is returned as it stands.
TEST(PurchaseRules, DefaultEndMonthNeverLeavesTheYear) {
  EXPECT_EQ(defaultEndMonth("9009", true), "9010");
  EXPECT_EQ(defaultEndMonth("9009", false), "9009");
  EXPECT_EQ(defaultEndMonth("9012", true), "");
  EXPECT_EQ(defaultEndMonth("9012", false), "9012");
  EXPECT_EQ(defaultEndMonth("11301", true), "11302");
  EXPECT_EQ(defaultEndMonth("9013", true), "");
  EXPECT_EQ(defaultEndMonth("", false), "");
}

class RecpseqTest : public RecpseqFixture {
 protected:
  // The base set-up comes first, since the settings and tables used here exist only after it.
  void SetUp() override {
    RecpseqFixture::SetUp();
    ASSERT_TRUE(frame::setnmark("2", 225, 1, "0"));  // counted serials
    // With this letter set, counted serials are expected as R and five digits, R00001 being the
    // first.
    ASSERT_TRUE(frame::setnmark("2", 226, 1, "R"));
    // C1 is the per-period filer: typing 11305 for it must offer 11306 as the end month. C2 has
    // the other type and may store a single even month.
    add("company", {{"titleno", "C1"}, {"titlename", "本店股份有限公司"}, {"busitypeno", "1"}});
    add("company", {{"titleno", "C2"}, {"titlename", "分店"}, {"busitypeno", "2"}});
    // Three triplicate tracks (type 3) in three months and one duplicate track (type 2). Only KN
    // belongs to 11306 among the triplicate ones, which the narrowing test relies on.
    add("rphitem", {{"monthno", "11305"}, {"line_no", 1}, {"taxtype", "3"}, {"recphead", "KM"}});
    add("rphitem", {{"monthno", "11306"}, {"line_no", 2}, {"taxtype", "3"}, {"recphead", "KN"}});
    add("rphitem", {{"monthno", "11308"}, {"line_no", 1}, {"taxtype", "3"}, {"recphead", "QQ"}});
    add("rphitem", {{"monthno", "11306"}, {"line_no", 3}, {"taxtype", "2"}, {"recphead", "AB"}});
  }
  // Opens the screen through the registry, as the menu would. The cast gives null if another kind
  // of window comes back, so callers assert before use. The window is made active because keyboard
  // focus, and the field events that hang on it, need an active window.
  RecpseqScreen* open() {
    auto* s = qobject_cast<RecpseqScreen*>(frame::ScreenRegistry::instance().open("recpseq", frame::MenuPair{2, 5}));
    EXPECT_TRUE(s);
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  // Types a record that passes the checks. The company goes in before the first month, because the
  // default end month needs both. The end month and the current numbers are left untyped, so a
  // test can watch the default or set a bad current number itself.
  void fill(RecpseqScreen* s) {
    type(s, "getkey2", "C1");
    type(s, "getkey3", "11305");
    type(s, "rphead3", "KM");
    type(s, "init3", "00000001");
    type(s, "final3", "00000100");
    type(s, "rphead2", "AB");
    type(s, "init2", "00000001");
    type(s, "final2", "00000050");
  }
};

TEST_P(RecpseqTest, CountedSerialMovesPastStoredSerials) {
  add("recpseq", {{"tradeno", "R00007"}});  // typed earlier under the other scheme
  const frame::CounterResult peek = purchaseSerial(frame::CounterMode::Peek, db_);
  ASSERT_TRUE(peek.ok()) << peek.detail.toStdString();
  const frame::CounterResult take = purchaseSerial(frame::CounterMode::Take, db_);
  ASSERT_TRUE(take.ok()) << take.detail.toStdString();
  // The counter has given out nothing yet, so its own next serial would be R00001; the stored
  // R00007 pushes it to R00008.
  EXPECT_EQ(take.number, "R00008");
  bool stored = true;
  // Trailing blanks in the serial asked for do not matter.
  ASSERT_TRUE(purchaseSerialStored(*db_, "R00007  ", &stored));
  EXPECT_TRUE(stored);
  // Taking a serial moves the counter but writes no purchase record, so R00008 is not found in the
  // table. The flag is still true from the call before, so this call has to write the false.
  ASSERT_TRUE(purchaseSerialStored(*db_, take.number, &stored));
  EXPECT_FALSE(stored);
}

TEST_P(RecpseqTest, NewShowsAPreviewTheSaveTakesPastAnotherWorkstation) {
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("recpseq"));
  EXPECT_TRUE(s->duplicateShown());
  // New only peeks at the counter. The number shown is a forecast and reserves nothing.
  s->bar()->click(RecordBar::New);
  EXPECT_EQ(box(s, "fgetkey1")->text().trimmed(), "R00001");
  EXPECT_FALSE(static_cast<forms::TextBox*>(box(s, "fgetkey1"))->isOpen()) << "a counted serial is not typed";
  EXPECT_EQ(box(s, "getkey5")->text().trimmed(), "T01");
  fill(s);
  EXPECT_EQ(s->companyName(), "本店股份有限公司");
  EXPECT_EQ(box(s, "getkey4")->text().trimmed(), "11306") << "a per-period filer's period";

  // Another workstation saves a record with the previewed serial meanwhile.
  const frame::CounterResult theirs = purchaseSerial(frame::CounterMode::Take, other_.get());
  // The other connection gets the very number on the screen, which proves that the preview did not
  // use it up.
  ASSERT_EQ(theirs.number, "R00001");
  add("recpseq", {{"tradeno", theirs.number}, {"titleno", "C2"}}, other_.get());

  // The save takes its own serial instead of trusting the one displayed, so it stores R00002 and
  // the other record stays intact.
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  auto rows = records();
  ASSERT_EQ(rows->count(), 2);
  // The cursor runs in serial order, so the last of the two records is the one just saved.
  ASSERT_TRUE(rows->last());
  EXPECT_EQ(rows->text("tradeno").trimmed(), "R00002");
  EXPECT_EQ(rows->text("titleno").trimmed(), "C1");
  EXPECT_EQ(rows->text("brecpmoth").trimmed(), "11305");
  EXPECT_EQ(rows->text("erecpmoth").trimmed(), "11306");
  EXPECT_EQ(rows->text("rphead3"), "KM");
  EXPECT_EQ(rows->text("final2"), "00000050");
  EXPECT_EQ(rows->text("machno").trimmed(), "T01");
  // Zero means the duplicate row stands by itself; a stored 1 opens with the row hidden.
  EXPECT_EQ(rows->integer("rfixmark"), 0);
}

TEST_P(RecpseqTest, ABadRangeIsRefusedAndNothingIsStored) {
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  fill(s);
  // The range ends at 00000100, so a current number of 200 lies past it.
  type(s, "nowcount3", "00000200");
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"目前號碼不在啟始號碼與終止號碼範圍內,請檢查"});
  // The screen stays in Add, so the user can correct the field and save again without retyping the
  // rest.
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(records()->count(), 0);
  // The counter is untouched: the next save still gets the first serial.
  type(s, "nowcount3", "");
  // Messages pile up in the list, so it is emptied before the second attempt.
  shown.clear();
  s->bar()->click(RecordBar::Save);
  ASSERT_EQ(records()->count(), 1);
  EXPECT_EQ(records()->text("tradeno").trimmed(), "R00001");
}

TEST_P(RecpseqTest, TheDuplicateRowFollowsTheMergeMarkAndTracksNarrowWhileFocused) {
  // The screen opens on this first record, so its merge mark decides what is shown, and its end
  // month 11306 decides the narrowed list.
  add("recpseq", {{"tradeno", "R00001"}, {"rfixmark", 1}, {"erecpmoth", "11306"}});
  add("recpseq", {{"tradeno", "R00002"}, {"rfixmark", 0}});
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->duplicateShown()) << "the first record merges its rows";
  s->bar()->click(RecordBar::Edit);
  auto* merged = control<QCheckBox>(s, "chkbox1");
  // The box starts checked from the stored mark, so the first click clears it and brings the
  // duplicate row back; the second hides it again.
  merged->click();
  EXPECT_TRUE(s->duplicateShown());
  merged->click();
  EXPECT_FALSE(s->duplicateShown());

  // Without focus the list holds the type 3 tracks of all months. AB is absent because it is a
  // duplicate track.
  EXPECT_EQ(s->trackItems(3), (QStringList{"KM", "KN", "QQ"}));
  QComboBox* list = control<QComboBox>(s, "rphead3");
  list->setFocus();
  EXPECT_EQ(s->trackItems(3), QStringList{"KN"}) << "only the tracks of the end month";
  // Moving focus to another field is what restores the full list.
  box(s, "init3")->setFocus();
  EXPECT_EQ(s->trackItems(3), (QStringList{"KM", "KN", "QQ"}));
}

TEST_P(RecpseqTest, TypedSerialStoredMeanwhileIsRefusedInsideTheSave) {
  // Mark 1 in place of 0 makes the serial a typed one. It is set before the screen is opened.
  ASSERT_TRUE(frame::setnmark("2", 225, 1, "1"));
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  type(s, "fgetkey1", "P1");
  fill(s);
  // Stored after P1 was typed, so the check on leaving the field had nothing to find; only the one
  // made during the save can catch it.
  add("recpseq", {{"tradeno", "P1"}}, other_.get());
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  EXPECT_EQ(s->condFlag(), EditState::Add);
  // The single record is the other workstation's; the refused save added none.
  EXPECT_EQ(records()->count(), 1);
  EXPECT_EQ(box(s, "getkey3")->text().trimmed(), "11305") << "the typing stays";
}

TEST_P(RecpseqTest, UnknownCompanyIsReportedAndKept) {
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  // An unknown code is reported but left in the field, while the company name stays blank.
  type(s, "getkey2", "ZZ");
  EXPECT_EQ(shown, QStringList{"資料不在檔內"});
  EXPECT_EQ(box(s, "getkey2")->text().trimmed(), "ZZ");
  EXPECT_TRUE(s->companyName().isEmpty());
  type(s, "getkey3", "11305");
  EXPECT_TRUE(box(s, "getkey4")->text().trimmed().isEmpty()) << "no company, no default end month";
}

TEST_P(RecpseqTest, AdjustWindowNamesTheMissingHook) {
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  QString caption;
  // The steps are queued before the click, because the button opens a modal window that must be
  // worked while it is up. The first step reads the title and presses OK, the second leaves.
  driveModals({on("scr_recpseq",
                  [&](QWidget* m) {
                    caption = m->windowTitle();
                    later(m->findChild<QAbstractButton*>("okbtn"));
                  }),
               press("scr_recpseq", "quitbtn")});
  s->bar()->click(RecordBar::Adjust);
  // Keeps the event loop turning until the steps are used up, for at most 500 waits of 10 ms,
  // about five seconds, so a stuck window ends in a failed test and not a hang.
  for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  EXPECT_EQ(caption, "調整視窗");
  // The message shows the path with the platform's separators, so the expected text is built the
  // same way.
  const QString path = QDir::toNativeSeparators(file("prg/Scr_recpseq"));
  EXPECT_EQ(shown, QStringList{"欄位名稱調整檔(" + path + "),不存在"});
}

TEST_P(RecpseqTest, YesAfterSavingBeginsTheNextRecordWithAFreshPreview) {
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  fill(s);
  // Answers the question asked after the save. Yes starts another new record at once.
  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(records()->count(), 1);
  EXPECT_EQ(s->condFlag(), EditState::Add);
  // R00001 was used by the save, so the new preview is one further. The machine number is filled
  // in again, while the typed month is cleared.
  EXPECT_EQ(box(s, "fgetkey1")->text().trimmed(), "R00002");
  EXPECT_EQ(box(s, "getkey5")->text().trimmed(), "T01");
  EXPECT_TRUE(box(s, "getkey3")->text().trimmed().isEmpty());
}

TEST_P(RecpseqTest, EditOffersThisMachineAndSearchAndBrowseMove) {
  // Stores a complete record, because it is later saved again with nothing typed and must pass
  // every check. Its single month 11306 is even, which suits C2 but would be refused for a
  // per-period filer.
  auto full = [&](const char* serial, const char* machine) {
    add("recpseq", {{"tradeno", serial},
                    {"titleno", "C2"},
                    {"brecpmoth", "11306"},
                    {"erecpmoth", "11306"},
                    {"rphead3", "KM"},
                    {"init3", "00000001"},
                    {"final3", "00000100"},
                    {"rphead2", "AB"},
                    {"init2", "00000001"},
                    {"final2", "00000100"},
                    {"machno", machine}});
  };
  full("R00001", "T01");
  full("R00002", "T09");
  RecpseqScreen* s = open();
  ASSERT_TRUE(s);

  // 查詢: OK moves to the serial typed; quitting leaves the screen where it was.
  driveModals({on("recpisfmt", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("recpisfmt"));
    type(m, "getkey1", "R00002");
    later(m->findChild<QAbstractButton*>("cmdok"));
  })});
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(box(s, "fgetkey1")->text().trimmed(), "R00002");
  // The chosen serial is also kept in the globals, padded with blanks to ten characters.
  EXPECT_EQ(frame::globals().ctradeno, "R00002    ");
  driveModals({press("recpisfmt", "cmdquit")});
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(box(s, "fgetkey1")->text().trimmed(), "R00002");

  // 修改 on another machine's record asks to take this machine's number.
  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Edit);
  EXPECT_EQ(shown, QStringList{"參數設定的機號T01不同於購買序號中的機號,是否更換?"});
  EXPECT_EQ(box(s, "getkey5")->text().trimmed(), "T01");
  shown.clear();
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  auto rows = records();
  ASSERT_TRUE(rows->last());
  EXPECT_EQ(rows->text("machno").trimmed(), "T01");

  // Quitting the browse window moves to the first record.
  driveModals({on("lookrecpbrs", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("lookrecpbrs"));
    later(m->findChild<QAbstractButton*>("Command2"));
  })});
  s->navigator()->browseAction();
  EXPECT_EQ(box(s, "fgetkey1")->text().trimmed(), "R00001");
}

// The TEST_P bodies run through this line, once for each backend.
RECPSEQ_BACKENDS(RecpseqTest);

}  // namespace
