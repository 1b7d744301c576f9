// The parameter editor's model: what confirm stores for each control, the bytes it leaves alone,
// the change-log rows around it, and the counter boxes against another workstation taking numbers.
#include "admin/settingseditor.h"
#include "admin/counterbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <set>

#include "frame/data/changelog.h"
#include "frame/data/counters.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "support/programfixture.h"

using namespace sp;
using namespace sp::admin;
namespace st = sp::frame::setting;

namespace {

// Every test here runs once per backend, with the program date fixed at 20 May 2024. The inherited
// `shown` collects the messages put up. The message constants carry one leading character that
// `shown` leaves out, which is why they are compared through mid(1).
class SettingsEditorTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override { startProgram(QDate(2024, 5, 20)); }
  void TearDown() override { stopProgram(); }

  // The log rows written, as "okmark" values in stored order.
  QStringList logMarks() {
    // A missing log table counts as no rows, so a test can expect an empty list even when nothing
    // has ever been logged.
    if (!db().tableExists(QStringLiteral("ST"), QString::fromLatin1(frame::kZqlogTable))) return {};
    QStringList out;
    auto c = rows("syszqlog");
    for (bool ok = c->first(); ok; ok = c->next()) {
      EXPECT_EQ(c->value("sysname").toString(), QString::fromUtf8(kSetmarkCaption));
      EXPECT_EQ(c->value("cmdname").toString(), QString::fromUtf8(kSetmarkLogCommand));
      out << c->value("okmark").toString();
    }
    return out;
  }
};

// Every string filled with a pattern, Chinese text far from the editor's places, so that a writer
// moving or losing a byte shows.
void fillPattern(frame::Globals& g) {
  for (int n = 0; n < 10; ++n) {
    QString s;
    // The step of 7 has no factor in common with 26, so 26 neighbouring letters all differ and a
    // shift by one byte changes each of them. String 0 starts A, H, O, V, C, and adding n gives
    // each string its own start. With the 20 Big5 bytes of Chinese text and the 30 letters after
    // it, the string comes to 500 bytes.
    for (int i = 0; i < 450; ++i) s += QChar(QLatin1Char(char('A' + (i * 7 + n) % 26)));
    s += QStringLiteral("測試中文字測試中文字");  // 451-470
    s += QString(30, QLatin1Char('z'));
    *g.flagString(n) = s;
  }
}

// The Big5 bytes of the positions the editor does not write, per string.
std::vector<QByteArray> outsideBytes(const frame::Globals& g) {
  // One set of byte positions per flag string, counted from 1 as the catalogue counts them: an
  // entry at pos 5 with len 3 owns 5, 6 and 7.
  std::vector<std::set<int>> owned(10);
  for (st::Id id : SettingsEditor::items()) {
    // Held settings are left out of the owned positions, so their bytes land in the result and the
    // caller's comparison also proves that the editor did not touch them.
    if (SettingsEditor::isHeld(id)) continue;
    const st::Entry& e = st::entry(id);
    for (int p = e.pos; p < e.pos + e.len; ++p) owned[e.string].insert(p);
  }
  std::vector<QByteArray> out;
  for (int n = 0; n < 10; ++n) {
    // Positions are Big5 bytes, not QString characters: a Chinese character takes two. Counting in
    // the QString would put every position after the first Chinese character out of step.
    const QByteArray b = text::toBig5(*g.flagString(n));
    QByteArray kept;
    for (int p = 1; p <= b.size(); ++p)
      if (!owned[n].count(p)) kept += b.at(p - 1);
    out.push_back(kept);
  }
  return out;
}

// One case of the round trip. An empty `before` or `edit` is skipped, so a case without either
// shows what loading and storing alone do to freshly filled strings.
struct RoundTrip {
  const char* name;
  std::function<void(frame::Globals&)> before;  // the strings as the editor finds them
  std::function<void(SettingsEditor&)> edit;    // what the user does
  // The whole field as it must lie in the string, padding included. A value without its trailing
  // blanks would not match.
  std::vector<std::pair<st::Id, QString>> stored;
};

std::vector<RoundTrip> roundTrips() {
  using I = st::Id;
  return {
      {"UntouchedStringsStoredInTheirStoredForm",
       {},
       {},
       {{I::datemode, "0"},
        {I::loginmode, "0"},
        {I::changelogon, "0"},
        {I::qtydec, "0"},
        {I::homecur, "   "},
        {I::rcpform1, "rpoutfmtg           "},
        {I::rcpform4, "rpoutfmtg           "},
        {I::rcplabform1, "rpoutfmtlb          "},
        {I::rcplabform3, "rpoutfmtlb          "},
        {I::ctmnodigits, "0"},
        {I::supnodigits, "0"},
        {I::goodnodigits, "0"},
        {I::stpath, QString(30, ' ')},
        {I::taxpath, "000000000000000"},
        {I::taxpath2, QString(15, ' ')},
        {I::accpath, "000000000000000"},
        {I::accpath2, QString(15, ' ')},
        {I::tillno, "0000000000"},
        {I::rcpcopies1, "00"},
        {I::svcrate, "00000"},
        {I::sudcap1, "00000000"},
        {I::rcpprn1, "0000000000"},  // shown blank, stored as read
        {I::gudcap1, "00000000"},
        {I::cudcap5, "00000000"}}},
      {"BigFiveCutsAndTheTextRule",
       {},
       [](SettingsEditor& e) {
         e.setText(st::rcpprn2, QStringLiteral("EPSON"));  // typed over a name shown blank
         e.setText(st::dlrname1, QStringLiteral("中"));
         e.setText(st::dlrname2, QStringLiteral("abc"));
         // The field holds two bytes. The letter takes one and the character would need two more,
         // so it is dropped whole and a blank fills the second byte, where "abc" is simply cut to
         // "ab".
         e.setText(st::dlrname3, QStringLiteral("a中"));
         // The leading blank goes before the width is applied: 品名 is four bytes and gets four
         // blanks to fill its eight. The six characters given to gudcap16 make twelve bytes, so
         // only the first four stay.
         e.setText(st::gudcap1, QStringLiteral(" 品名"));
         e.setText(st::gudcap16, QStringLiteral("顏色尺寸規格"));
         e.setText(st::rcpcopies2, QStringLiteral(" 2"));
         e.setText(st::retailctm, QStringLiteral("零售客戶A"));
         e.setText(st::rcpform2, QStringLiteral("  myreceipt"));
       },
       {{I::rcpprn2, "EPSON     "},
        {I::dlrname1, "中"},
        {I::dlrname2, "ab"},
        {I::dlrname3, "a "},
        {I::gudcap1, "品名    "},
        {I::gudcap16, "顏色尺寸"},
        {I::prepayon, "0"},
        {I::rcpcopies2, "2 "},
        {I::retailctm, "零售客戶A "},
        {I::rcpform2, "myreceipt           "}}},
      {"FolderSplitAndBoxes",
       {},
       [](SettingsEditor& e) {
         e.setFolder(st::Link::Invoice, QStringLiteral("s:\\zqsys\\purnem\\data"));  // 20 characters
         // The sixth Chinese character straddles the seam: it goes whole into the second half.
         e.setFolder(st::Link::Accounting, QStringLiteral("  dd:\\會計系統資料\\data  "));
         // The inventory folder has a single field of 30 bytes and is not split: 19 characters and
         // 11 blanks.
         e.setFolder(st::Link::Inventory, QStringLiteral("s:\\zqsys\\tirel\\data"));
       },
       {{I::taxpath, "s:\\zqsys\\purnem"},
        {I::taxpath2, "\\data" + QString(10, ' ')},
        {I::accpath, "dd:\\會計系統資 "},
        {I::accpath2, "料\\data" + QString(8, ' ')},
        {I::stpath, "s:\\zqsys\\tirel\\data           "}}},
      {"OptionsSpinnersTicksAndColour",
       {},
       [](SettingsEditor& e) {
         // Options count from 1 and are stored one lower, so the third option is stored as "2".
         // Spinners store the number itself, and ticks store "1" or "0".
         e.setOption(st::datemode, 3);
         e.setOption(st::loginmode, 2);
         e.setOption(st::invprintmode, 6);
         e.setSpinner(st::bomdec, 6);
         e.setSpinner(st::goodnodigits, 4);
         e.setSpinner(st::supnodigits, 7);
         e.setTicked(st::rcplabel3, true);
         e.setTicked(st::gudshow30, true);
         e.setFormRgb(255 + 256 * 128);
       },
       {{I::datemode, "2"},
        {I::loginmode, "1"},
        {I::invprintmode, "5"},
        {I::bomdec, "6"},
        {I::goodnodigits, "4"},
        {I::supnodigits, "7"},
        {I::ctmnodigits, "0"},
        {I::rcplabel3, "1"},
        {I::rcplabel1, "0"},
        {I::gudshow30, "1"}}},
      {"StoredValuesReadBackUnchanged",
       [](frame::Globals& g) {
         st::putStored(I::datemode, QStringLiteral("7"), g);  // beyond the options: kept
         st::putStored(I::qtydec, QStringLiteral("3"), g);
         // The value begins with ten zeros, and the default layout name replaces all of it, the
         // letters after the zeros included.
         st::putStored(I::rcpform1, QStringLiteral("0000000000abc"), g);  // the default layout
         st::putStored(I::rcplabform2, QStringLiteral("lab2"), g);
         // Ten leading zeros again, but a folder has no default to fall back on, so the field
         // comes back as 30 blanks.
         st::putStored(I::stpath, QStringLiteral("0000000000\\x"), g);
         st::putStored(I::taxpath, QStringLiteral("s:\\zqsys\\purnem"), g);
         st::putStored(I::taxpath2, QStringLiteral("\\data"), g);
         st::putStored(I::sudcap1, QStringLiteral(" 廠商A"), g);  // the hidden group keeps its bytes
         st::putStored(I::sudshow2, QStringLiteral("X"), g);
         // The same odd mark is treated in two ways: gudshow1 is written from its box, which reads
         // X as not ticked and stores "0", while the held sudshow2 keeps its X.
         st::putStored(I::gudshow1, QStringLiteral("X"), g);
       },
       [](SettingsEditor& e) {
         // Both edits go to held settings. They must have no effect on the strings, down to the
         // leading blank of the stored caption.
         e.setText(st::sudcap1, QStringLiteral("changed"));
         e.setTicked(st::sudshow2, true);
       },
       {{I::datemode, "7"},
        {I::qtydec, "3"},
        {I::rcpform1, "rpoutfmtg           "},
        {I::rcplabform2, "lab2                "},
        {I::stpath, QString(30, ' ')},
        {I::taxpath, "s:\\zqsys\\purnem"},
        {I::taxpath2, "\\data          "},
        {I::sudcap1, " 廠商A  "},
        {I::sudshow2, "X"},
        {I::gudshow1, "0"}}},
      {"PatternedStringsKeepEveryOtherByte",
       fillPattern,
       [](SettingsEditor& e) { e.setOption(st::stlink, 2); },
       {{I::stlink, "1"}, {I::ctmnodigits, "0"}}},
  };
}

TEST_P(SettingsEditorTest, RoundTripTable) {
  for (const RoundTrip& c : roundTrips()) {
    SCOPED_TRACE(c.name);
    frame::Globals g;
    frame::fillFlagStrings(g);
    // The folder already ends in its separator, so storing must give it back unchanged, without a
    // second one.
    g.xtemppath = QStringLiteral("c:\\temp\\");
    g.xformrgb = 14215660;
    if (c.before) c.before(g);
    // Taken after `before` has run and before the editor loads, so the prepared strings are what
    // the later comparison measures against.
    const std::vector<QByteArray> outside = outsideBytes(g);
    const QString supplierBefore = text::big5Mid(g.xsysmark2, 301, 45);
    SettingsEditor e;
    e.load(g);
    if (c.edit) c.edit(e);
    QString refusal;
    ASSERT_TRUE(e.storeInto(g, &refusal)) << refusal.toStdString();
    for (const auto& [id, want] : c.stored) EXPECT_EQ(st::stored(id, g), want) << st::entry(id).name;
    EXPECT_EQ(outsideBytes(g), outside);
    // The width is counted in Big5 bytes. Settings are found by position, so a field stored one
    // byte too long or too short would shift all that follow it in the same string.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(text::big5Width(*g.flagString(n)), 500) << n;
    if (std::string(c.name) != "StoredValuesReadBackUnchanged") {
      EXPECT_EQ(text::big5Mid(g.xsysmark2, 301, 45), supplierBefore);
    }
    EXPECT_EQ(g.xtemppath, "c:\\temp\\");
  }
}

TEST_P(SettingsEditorTest, WhatTheBoxesShowWhenTheEditorOpens) {
  frame::Globals g;
  frame::fillFlagStrings(g);
  g.xtemppath = QStringLiteral("/srv/tmp/");
  g.xformrgb = 123456;
  st::putStored(st::Id::retailctm, QStringLiteral("AB        "), g);
  // One digit away from the untouched fill of ten zeros, which is enough for the name to be shown
  // as it stands, while rcpprn1 with all zeros shows blank.
  st::putStored(st::Id::rcpprn3, QStringLiteral("0000000001"), g);
  SettingsEditor e;
  e.load(g);
  EXPECT_EQ(e.option(st::datemode), 1);  // blank string 1
  EXPECT_EQ(e.spinner(st::qtydec), 0);
  EXPECT_EQ(e.spinner(st::ctmnodigits), 0);  // below the spinner's lowest value
  EXPECT_FALSE(e.ticked(st::gudshow1));
  EXPECT_EQ(e.text(st::rcpform3), "rpoutfmtg");
  EXPECT_EQ(e.text(st::rcplabform3), "rpoutfmtlb");
  EXPECT_EQ(e.text(st::retailctm), "AB        ");  // trailing blanks included
  // Names still holding the untouched fill show blank; a code keeps its zeros.
  EXPECT_EQ(e.text(st::rcpprn1), "");
  EXPECT_EQ(e.text(st::rcpprn3), "0000000001");
  EXPECT_EQ(e.text(st::gudcap30), "");
  EXPECT_EQ(e.text(st::cudcap1), "");
  EXPECT_EQ(e.text(st::tillno), "0000000000");
  // Settings never set show blank, not their "0" fill: the receipt's tax ID and the link folders.
  EXPECT_EQ(e.text(st::rcptaxid), "");
  for (st::Link link : {st::Link::Inventory, st::Link::Invoice, st::Link::Accounting})
    EXPECT_EQ(e.folder(link), QString(30, ' ')) << int(link);
  // The box gets the folder padded to 30: nine characters and 21 blanks.
  EXPECT_EQ(e.tempPath(), "/srv/tmp/" + QString(21, ' '));
  EXPECT_EQ(e.formRgb(), 123456);
  // Adding or removing an editor setting changes this count, so the number has to be updated
  // together with the list.
  EXPECT_EQ(SettingsEditor::items().size(), 164u);
}

TEST_P(SettingsEditorTest, TemporaryFolderSeparatorAndEmptyBoxRefused) {
  // Outer blanks are dropped and a separator is added only where none stands. The drive path gets
  // a backslash and the path starting with a slash gets a slash. A box of blanks gives an empty
  // string, the case that confirm refuses below.
  EXPECT_EQ(SettingsEditor::storedTempPath(QStringLiteral(" c:\\temp ")), "c:\\temp\\");
  EXPECT_EQ(SettingsEditor::storedTempPath(QStringLiteral("c:\\temp\\")), "c:\\temp\\");
  EXPECT_EQ(SettingsEditor::storedTempPath(QStringLiteral("/srv/tmp")), "/srv/tmp/");
  EXPECT_EQ(SettingsEditor::storedTempPath(QStringLiteral("/srv/tmp/")), "/srv/tmp/");
  EXPECT_EQ(SettingsEditor::storedTempPath(QStringLiteral("   ")), "");

  const frame::Globals before = frame::globals();
  SettingsEditor e;
  e.load();
  e.setTempPath(QStringLiteral("   "));
  // A valid change made beside the empty folder: the refusal must hold back this one too, not just
  // the folder.
  e.setOption(st::loginmode, 2);
  EXPECT_FALSE(e.confirm());
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kMsgTempPathEmpty).mid(1)});
  EXPECT_EQ(frame::globals().xsysmark, before.xsysmark);
  EXPECT_EQ(frame::globals().xtemppath, before.xtemppath);
  EXPECT_FALSE(QFile::exists(frame::settingsFilePath()));
  // Not even START is logged, so the refusal comes before the first log row. A save that fails
  // later does leave START, as AFailedSaveLeavesMemoryAsItWas shows.
  EXPECT_TRUE(logMarks().isEmpty());
}

// START follows the log setting as it was before the save, END the setting just saved. Option 1
// stores "0" and option 2 stores "1". Switching on from "0" therefore skips START and writes END,
// and switching off does the reverse.
struct LogCase {
  const char* name;
  const char* before;  // changelogon as stored
  int option;          // what the user picks
  QStringList rows;
};

TEST_P(SettingsEditorTest, ConfirmSavesAndLogsStartAndEndByTheLogSetting) {
  const std::vector<LogCase> cases = {
      {"StaysOff", "0", 1, {}},
      {"StaysOn", "1", 2, {"START", "END"}},
      {"BlankLogsLikeOn", " ", 2, {"START", "END"}},
      {"SwitchedOn", "0", 2, {"END"}},
      {"SwitchedOff", "1", 1, {"START"}},
  };
  frame::globals().xtemppath = QStringLiteral("c:\\temp\\");  // as the cases keep it: no restart for it
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (db().tableExists(QStringLiteral("ST"), QString::fromLatin1(frame::kZqlogTable))) {
      ASSERT_TRUE(db().exec(
          QStringLiteral("DELETE FROM %1").arg(db().qualified(QStringLiteral("ST"), QStringLiteral("syszqlog")))));
    }
    // Without this, the read further down could succeed on the file left by the previous case.
    QFile::remove(frame::settingsFilePath());
    shown.clear();
    // With no Globals given, the value goes into the program's own settings, which is where load()
    // and confirm() work.
    st::putStored(st::Id::changelogon, QString::fromLatin1(c.before));
    SettingsEditor e;
    e.load();
    e.setOption(st::changelogon, c.option);
    e.setTempPath(QStringLiteral("c:\\temp"));
    ASSERT_TRUE(e.confirm());
    EXPECT_EQ(logMarks(), c.rows);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(kMsgSetmarkSaved).mid(1)}) << "the log is in force at once";
    // The file holds what memory holds.
    frame::Globals read;
    ASSERT_EQ(frame::restoreSettings(read), frame::SettingsReadStatus::Ok);
    EXPECT_EQ(read.xsysmark, frame::globals().xsysmark);
    EXPECT_EQ(read.xtemppath, "c:\\temp\\");
    EXPECT_EQ(st::stored(st::changelogon, read), QString::number(c.option - 1));
  }
}

// Only what the start-up alone reads asks for a restart; everything else is in force at once.
TEST_P(SettingsEditorTest, RestartAskedOnlyForWhatTheStartUpReads) {
  struct Case {
    const char* name;
    std::function<void(SettingsEditor&)> change;
    bool restart;
  };
  const Case cases[] = {
      {"Nothing", [](SettingsEditor&) {}, false},
      {"DateFormat", [](SettingsEditor& e) { e.setOption(st::datemode, 3); }, false},
      {"Decimals", [](SettingsEditor& e) { e.setSpinner(st::amtdec, 2); }, false},
      {"ChangeLogOn", [](SettingsEditor& e) { e.setOption(st::changelogon, 2); }, false},
      {"Login", [](SettingsEditor& e) { e.setOption(st::loginmode, 2); }, true},
      {"LinkedInventory", [](SettingsEditor& e) { e.setOption(st::stlink, 2); }, true},
      {"InvoiceFolder", [](SettingsEditor& e) { e.setFolder(st::Link::Invoice, QStringLiteral("s:\\tax\\data")); },
       false},
      {"LinkedInvoiceFolder",
       [](SettingsEditor& e) {
         // The folder is the same as in the case before; only the link being on makes it matter to
         // the start-up.
         e.setOption(st::taxlink, 2);
         e.setFolder(st::Link::Invoice, QStringLiteral("s:\\tax\\data"));
       },
       true},
      {"TemporaryFolder", [](SettingsEditor& e) { e.setTempPath(QStringLiteral("d:\\other")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A first confirm brings the freshly filled strings into the form the editor stores. Otherwise
    // the case that changes nothing could still differ from memory and blur what asked for the
    // restart.
    SettingsEditor first;
    first.load();
    first.setTempPath(QStringLiteral("c:\\temp"));
    ASSERT_TRUE(first.confirm());  // every setting in its stored form, the folder set
    // The preparing confirm put up a message of its own; only the one from the second confirm is
    // judged.
    shown.clear();
    SettingsEditor e;
    e.load();
    c.change(e);
    ASSERT_TRUE(e.confirm());
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.restart ? kMsgSetmarkDone : kMsgSetmarkSaved).mid(1)});
    // Back to the start for the next case.
    frame::globals().xsysmark = QString(500, QLatin1Char(' '));
    frame::fillFlagStrings(frame::globals());
  }
}

TEST_P(SettingsEditorTest, AFailedSaveLeavesMemoryAsItWas) {
  const frame::Globals before = frame::globals();
  // The settings file's place is a folder: the save cannot replace it.
  ASSERT_TRUE(QDir().mkpath(frame::settingsFilePath()));
  SettingsEditor e;
  e.load();
  e.setOption(st::loginmode, 2);
  e.setTempPath(QStringLiteral("c:\\temp"));
  EXPECT_FALSE(e.confirm());
  EXPECT_EQ(frame::globals().xsysmark, before.xsysmark);
  EXPECT_EQ(frame::globals().xtemppath, before.xtemppath);
  // START is written before the save is tried and END only after it succeeds, so a lone START
  // marks a save that did not go through.
  EXPECT_EQ(logMarks(), QStringList{"START"});
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.contains(QString::fromUtf8(kMsgSetmarkDone).mid(1)));
}

// ---- Counter boxes ----

TEST_P(SettingsEditorTest, CounterBoxRulesAndTheMissingRow) {
  createTables({"seqno", "baseqno"});
  CounterBox meal(CounterBoxKind::MealNumber);
  ASSERT_TRUE(meal.reload());
  EXPECT_EQ(meal.shown(), "0");
  EXPECT_EQ(rows("seqno")->count(), 0);  // reading appends nothing
  // Leaving the box with the text it shows is no change, so nothing is written and the missing row
  // is still not appended.
  EXPECT_EQ(meal.leave(QStringLiteral("0")), CounterBox::Leave::Unchanged);
  EXPECT_EQ(rows("seqno")->count(), 0);
  EXPECT_EQ(meal.leave(QStringLiteral("12a")), CounterBox::Leave::Refused);
  // Fourteen digits are too many for the meal number; thirteen pass in the table below.
  EXPECT_EQ(meal.leave(QStringLiteral("99999999999999")), CounterBox::Leave::Refused);
  EXPECT_EQ(meal.leave(QStringLiteral(" 120 ")), CounterBox::Leave::Written);
  EXPECT_EQ(rows("seqno")->count(), 1);  // the missing row appended once
  // The counter holds the last number given, so the next taker gets one more than the value typed.
  EXPECT_EQ(frame::getusesno("seqno", "usesno"), 121);

  struct ShapeCase {
    CounterBoxKind kind;
    const char* typed;
    bool ok;
  };
  // A bill counter is empty or one character and five digits: four digits, a second letter or the
  // letter O among the digits fail. The customer code also takes six digits, the supplier code
  // does not. The leading character may be Chinese or a blank.
  const std::vector<ShapeCase> shapes = {
      {CounterBoxKind::SalesBill, "S00012", true},         {CounterBoxKind::SalesBill, "", true},
      {CounterBoxKind::SalesBill, "S0012", false},         {CounterBoxKind::SalesBill, "S00O12", false},
      {CounterBoxKind::SalesBill, "SS00012", false},       {CounterBoxKind::CustomerCode, "C000012", true},
      {CounterBoxKind::CustomerCode, "C00012", true},      {CounterBoxKind::SupplierCode, "V000012", false},
      {CounterBoxKind::GoodsCode, "中00012", true},        {CounterBoxKind::InvoiceSetting, " 00012", true},
      {CounterBoxKind::MealNumber, "1234567890123", true},
  };
  for (const ShapeCase& c : shapes) EXPECT_EQ(counterShapeOk(c.kind, QString::fromUtf8(c.typed)), c.ok) << c.typed;

  // The refusals above left their messages here, and the check below expects exactly one.
  shown.clear();
  CounterBox bill(CounterBoxKind::SalesBill);
  ASSERT_TRUE(bill.reload());
  EXPECT_EQ(bill.shown(), "");
  EXPECT_EQ(bill.leave(QStringLiteral("S12")), CounterBox::Leave::Refused);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8(kMsgCounterShape).mid(1)});
  EXPECT_EQ(bill.leave(QStringLiteral("S00041")), CounterBox::Leave::Written);
  EXPECT_EQ(bill.shown(), "S00041");
  EXPECT_EQ(rows("seqno")->count(), 1);  // the same row as the meal number
  EXPECT_EQ(frame::getbotno("seqno", "outseqno", "S", frame::CounterMode::Take), "S00042");

  CounterBox goods(CounterBoxKind::GoodsCode);
  ASSERT_TRUE(goods.reload());
  EXPECT_EQ(goods.leave(QStringLiteral("G00100")), CounterBox::Leave::Written);
  EXPECT_EQ(rows("baseqno")->count(), 1);
  EXPECT_EQ(frame::getbotno("baseqno", "goodseqno", "G", frame::CounterMode::Take), "G00101");
}

// Another workstation takes numbers while the box is open: a box left unchanged gives nothing
// back, and a new value typed goes in between two takes, never into the middle of one.
TEST_P(SettingsEditorTest, CounterBoxAgainstAnotherWorkstationTakingNumbers) {
  createTables({"seqno", "baseqno"});
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString numbers = QDir(out.path()).filePath(QStringLiteral("numbers"));
  const QString go = QDir(out.path()).filePath(QStringLiteral("go"));
  constexpr int kTakes = 60;

  CounterBox box(CounterBoxKind::SalesBill);
  // Read before the fork, so the text in the box is out of date as soon as the child takes its
  // first number.
  ASSERT_TRUE(box.reload());  // the box shows the counter before the other takes
  EXPECT_EQ(box.shown(), "");

  const pid_t kid = fork();
  // The child opens its own connection, since a database connection must not be shared across a
  // fork. It ends with _exit so that the parent's objects are not destroyed twice; a normal exit
  // path could remove the temporary folder still in use. The codes 2, 3 and 4 tell which step
  // failed.
  if (kid == 0) {
    QString err;
    auto d = testDatabase().connect(&err);
    if (!d) _exit(2);
    d->setLockWaitHandler([](db::LockKind) { return true; });
    QFile f(numbers);
    if (!f.open(QIODevice::WriteOnly)) _exit(3);
    for (int i = 0; i < kTakes; ++i) {
      const QString n = frame::getbotno("seqno", "outseqno", "S", frame::CounterMode::Take, {d.get(), {}, {}});
      if (n.isEmpty()) _exit(4);
      f.write((n + QLatin1Char('\n')).toUtf8());
      f.flush();
      // Opening the file creates it, and its existence is the signal to the parent. It comes at
      // index 20, after 21 numbers have been taken and written out.
      if (i == kTakes / 3) QFile(go).open(QIODevice::WriteOnly);
      // The pause stretches the remaining takes so that the parent's new value can land among them
      // rather than after the last.
      QThread::msleep(3);
    }
    _exit(0);
  }
  // Waits about ten seconds at most. If the child dies before giving the signal, the loop still
  // ends and the exit status below reports it.
  for (int i = 0; i < 2000 && !QFile::exists(go); ++i) QThread::msleep(5);
  db().setLockWaitHandler([](db::LockKind) { return true; });
  // Left as shown: the stale value is not written back over the numbers taken meanwhile.
  EXPECT_EQ(box.leave(box.shown()), CounterBox::Leave::Unchanged);
  // A new value, well past what the other takes reach before it lands.
  EXPECT_EQ(box.leave(QStringLiteral("S00500")), CounterBox::Leave::Written);
  int status = 0;
  // Between the fork and this wait the checks are EXPECT, not ASSERT: an early return would leave
  // the child running and uncollected.
  waitpid(kid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  QFile f(numbers);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList taken;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.isEmpty()) taken << QString::fromUtf8(line);
  ASSERT_EQ(taken.size(), kTakes);
  EXPECT_EQ(QSet<QString>(taken.begin(), taken.end()).size(), kTakes);  // no number given twice
  // The numbers run on without a gap until the new value, and on from it after.
  int jump = -1;
  // If S00500 lands after S00025, the list runs 1 to 25, then 501, 502 and so on, and `jump`
  // becomes 25. A take that had read 25 before the write and stored 26 after it would wipe out the
  // new value: 501 would never appear and `jump` would stay -1.
  for (int i = 1; i < taken.size(); ++i) {
    const int a = taken[i - 1].mid(1).toInt(), b = taken[i].mid(1).toInt();
    if (b == 501) {
      EXPECT_EQ(jump, -1);
      jump = i;
    } else {
      EXPECT_EQ(b, a + 1) << taken[i].toStdString();
    }
  }
  // Indexes 0 to 20 were taken before the signal, so the first number after the new value can
  // stand at index 21 at the earliest.
  EXPECT_GT(jump, kTakes / 3);
  EXPECT_EQ(taken.first(), "S00001");
  // The counter ends on the last number taken, so the box's value was counted on from and did not
  // overwrite a later take. With the jump at index 25, that last number is S00535.
  EXPECT_EQ(frame::oneRowValue("seqno", "outseqno"), taken.last());
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsEditorTest, ::testing::ValuesIn(sp::test::backends()),
                         sp::test::backendParam);

}  // namespace
