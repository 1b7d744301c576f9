/*
 * Tests how the settings file is read at startup, kept in the shared globals and written back.
 * Most tests write a file into the fixture's folder, run init and then look at the globals and at
 * the messages recorded in `shown`. The ten flag strings are addressed by byte position, counted
 * from 1 in Big5 width, and many settings are single characters in them. Because init works on the
 * same globals object, a test that compares before and after has to copy it first.
 */
#include <QDir>
#include <QFile>

#include "frame/settings/settings.h"
#include "frametest.h"
#include "platform/text/big5.h"

namespace sp::frame::test {
namespace {

using text::big5Width;

// Two ways to prepare the file: writeValues and writeInstalled go through the real writer, while
// putBytes stores raw bytes so that damaged files can be made.
class SettingsTest : public FrameTest {
 protected:
  QString path() const { return QDir(folder()).filePath(QStringLiteral("sysinit.ovl")); }
  void writeValues(const QList<NamedValue>& values) { ASSERT_TRUE(writeSettingsFile(path(), values)); }
  QByteArray fileBytes() const {
    QFile f(path());
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void putBytes(const QByteArray& b) {
    // The file object closes on return, so the bytes are on disk before a following init reads
    // them.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
  }
  // A file as an installation ships it: string 1 and the temporary folder set.
  void writeInstalled(const QList<NamedValue>& more = {}) {
    QList<NamedValue> v = {{"_xsysmark", StoredValue::ofText(QStringLiteral("A"))},
                           {"_xtemppath", StoredValue::ofText(QDir(folder()).filePath("tmp") + "/")}};
    for (const NamedValue& m : more) {
      // A value given by the test replaces the default of the same name, so no such name is
      // written twice.
      v.removeIf([&](const NamedValue& x) { return x.name == m.name; });
      v.append(m);
    }
    writeValues(v);
  }
};

// Each string ends up exactly 500 bytes wide. The first is filled with blanks. Another one that is
// empty, blank or missing becomes 400 zeros and 100 blanks, while one with content keeps it and
// gets only blanks. Longer ones are cut.
TEST_F(SettingsTest, FillRulePadsFirstStringWithBlanksAndEmptyOthersWithZeros) {
  writeInstalled({{"_xsysmark5", StoredValue::ofText(QString(300, 'x'))},
                  {"_xsysmark3", StoredValue::ofText(QStringLiteral("   "))},
                  {"_xsysmark2", StoredValue::ofText(QString(600, '2'))},
                  {"_xsysmark9", StoredValue::ofText(QStringLiteral("測試") + QString(498, 'y'))}});
  init(LoadType::Startup);
  const Globals& g = globals();
  // Number 0 stands for the tenth string, xsysmark0.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) EXPECT_EQ(big5Width(*g.flagString(n)), 500) << n;
  EXPECT_EQ(g.xsysmark, QStringLiteral("A") + QString(499, ' '));
  EXPECT_EQ(g.xsysmark5, QString(300, 'x') + QString(200, ' '));       // not "0"
  EXPECT_EQ(g.xsysmark3, QString(400, '0') + QString(100, ' '));       // blanks count as empty
  EXPECT_EQ(g.xsysmark8, QString(400, '0') + QString(100, ' '));       // missing
  EXPECT_EQ(g.xsysmark2, QString(500, '2'));                           // cut
  EXPECT_EQ(g.xsysmark9, QStringLiteral("測試") + QString(496, 'y'));  // widths count Big5 bytes
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

// A read that runs past the end returns what there is: 5 bytes from 499 give the last two.
// Position 0, a length of 0 or a start past the end gives an empty string.
TEST_F(SettingsTest, ReadersCountBytePositionsAndStopAtTheEnd) {
  Globals& g = globals();
  g.xsysmark = QString(496, 'a') + QStringLiteral("WXYZ");
  g.xsysmark8 = QString(400, '0') + QString(100, ' ');
  // The two wide characters take bytes 3-4 and 5-6. Reading 4 bytes from 3 returns both, but 2
  // bytes from 4 would take half of each and returns nothing.
  g.xsysmark0 = QStringLiteral("ab中文cd") + QString(492, ' ');
  g.xsysmark2 = QStringLiteral("0123456789");
  struct Case {
    QString got, want;
  } cases[] = {
      {getmark(499, 5), QStringLiteral("YZ")},
      {getmark(501, 1), QString()},
      {getmark(0, 3), QString()},
      {getmark(497, 0), QString()},
      {getnmark(QStringLiteral("8"), 401, 1), QStringLiteral(" ")},
      {getnmark(QStringLiteral("8"), 400, 1), QStringLiteral("0")},
      {getnmark(QStringLiteral(" 0 "), 3, 4), QStringLiteral("中文")},
      {getnmark(QStringLiteral("0"), 4, 2), QString()},  // half a character at each end
      {get2mark(3, 2), QStringLiteral("23")},
      {getnmark(QStringLiteral("2"), 3, 2), QStringLiteral("23")},
      {getnmark(QStringLiteral("1"), 1, 3), QString()},  // string 1 only through getmark
      {getnmark(QStringLiteral("x"), 1, 3), QString()},
      {getnmark(QStringLiteral("10"), 1, 3), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.want.toStdString();
}

TEST_F(SettingsTest, WritersReplaceInPlaceAndKeepTheLength) {
  init(LoadType::Startup);
  EXPECT_TRUE(setmark(106, 1, QStringLiteral("1")));
  EXPECT_EQ(getmark(106, 1), QStringLiteral("1"));
  // The text is 6 bytes wide, so the 30-byte field is filled with 24 blanks. It covers bytes 2 to
  // 31, and byte 32 must still hold its old zero.
  EXPECT_TRUE(setnmark(QStringLiteral("7"), 2, 30, QStringLiteral("資料夾")));
  EXPECT_EQ(getnmark(QStringLiteral("7"), 2, 30), QStringLiteral("資料夾") + QString(24, ' '));
  EXPECT_EQ(getnmark(QStringLiteral("7"), 32, 1), QStringLiteral("0"));
  EXPECT_TRUE(set2mark(31, 1, QStringLiteral("xyz")));  // cut to its length
  // Reads one byte on each side as well, to show that the neighbours of the cut text were not
  // overwritten.
  EXPECT_EQ(get2mark(30, 3), QStringLiteral("0x0"));
  const QString before = globals().xsysmark;
  // Two bytes from 500 would end at 501. A writer refuses such a range as a whole and leaves the
  // string unchanged, unlike a reader, which returns the part that exists.
  EXPECT_FALSE(setmark(500, 2, QStringLiteral("ab")));
  EXPECT_FALSE(setmark(0, 1, QStringLiteral("a")));
  // String 1 can be reached only through setmark and getmark.
  EXPECT_FALSE(setnmark(QStringLiteral("1"), 1, 1, QStringLiteral("a")));
  EXPECT_EQ(globals().xsysmark, before);
  // The width in bytes is what has to stay at 500; string 7 now holds wide characters and so has
  // fewer than 500 characters.
  for (int n : {1, 2, 7}) EXPECT_EQ(big5Width(*globals().flagString(n)), 500);
}

TEST_F(SettingsTest, SavedSettingsComeBackWholeButNotUserOrRights) {
  init(LoadType::Startup);
  shown.clear();
  Globals& g = globals();
  // Holds characters that a format of tab-separated lines must escape: a tab, line ends, a
  // backslash before an n and before a real line end, a control character, and a trailing blank
  // that trimming would lose.
  const QString tricky = QStringLiteral("甲\tB\\n\\\n\r末 \x01 ");
  g.xtitle = tricky;
  g.xaddress = QStringLiteral("台北市中正區");
  g.xformrgb = 255;
  g.xoldverno = QStringLiteral("05.07.0076");
  setnmark(QStringLiteral("3"), 288, 1, QStringLiteral("2"));
  // Names put into extras have to survive as well, with their types. The null date and the
  // negative number with four decimals are the edge cases.
  g.extras.insert(QStringLiteral("_xsapwd"), StoredValue::ofText(QStringLiteral("verifier")));
  g.extras.insert(QStringLiteral("_xday"), StoredValue::ofDate(QDate(2024, 5, 20)));
  g.extras.insert(QStringLiteral("_xnone"), StoredValue::ofDate(QDate()));
  g.extras.insert(QStringLiteral("_xon"), StoredValue::ofLogical(true));
  g.extras.insert(QStringLiteral("_xrate"), StoredValue::ofNumber(db::Decimal::fromString("-12.3456")));
  const StoredValue table =
      StoredValue::ofArray(2, 2,
                           {StoredValue::ofText("a\tb"), StoredValue::ofNumber(3), StoredValue::ofLogical(false),
                            StoredValue::ofDate(QDate(2000, 1, 1))});
  g.extras.insert(QStringLiteral("_xtable"), table);
  g.xnowuser = QStringLiteral("BOSS");
  g.xnowpwd = QStringLiteral("secret");
  g.setRights(3, 1, QStringLiteral("0000000000"));
  // A copy, because g refers to the live globals and the second init overwrites them.
  const Globals saved = g;
  ASSERT_TRUE(saveSettings());

  const QByteArray bytes = fileBytes();
  EXPECT_TRUE(bytes.startsWith("STOREPOS-SETTINGS\t1\n"));
  // User, password and rights were set above so that their absence from the file means something.
  EXPECT_FALSE(bytes.contains("BOSS"));
  EXPECT_FALSE(bytes.contains("secret"));
  EXPECT_FALSE(bytes.contains("_xur"));
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"sysinit.ovl"});  // no temporary file left

  // Starts again from the file, so each value checked below has been through a write and a read.
  init(LoadType::Startup);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
  for (const QString& name : persistentVariableNames())
    EXPECT_EQ(g.variable(name), saved.variable(name)) << name.toStdString();
  EXPECT_EQ(g.xtitle, tricky);
  EXPECT_EQ(getnmark(QStringLiteral("3"), 288, 1), QStringLiteral("2"));
  EXPECT_EQ(g.extras, saved.extras);
  EXPECT_TRUE(g.xnowuser.isEmpty());
  EXPECT_TRUE(g.xnowpwd.isEmpty());
  EXPECT_TRUE(g.rights(3, 1).isEmpty());
}

TEST_F(SettingsTest, UserAndRightsInAFileAreNotRestored) {
  QList<StoredValue> cells;
  // The array has to be complete, since one with too few elements is refused for its size and the
  // test would pass for the wrong reason.
  for (int i = 0; i < kRightsPads * kRightsEntries; ++i) cells.append(StoredValue::ofText("0000000000"));
  writeInstalled({{"_xnowuser", StoredValue::ofText("BOSS")},
                  {"_xur", StoredValue::ofArray(kRightsPads, kRightsEntries, cells)},
                  {"_xtoday", StoredValue::ofDate(QDate(2001, 1, 1))},
                  {"_xschno", StoredValue::ofText("A1")}});
  init(LoadType::Startup);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(globals().xnowuser.isEmpty());
  EXPECT_TRUE(globals().rights(1, 1).isEmpty());
  // Today's date comes from the clock, not from the file.
  EXPECT_EQ(globals().xtoday, QDate::currentDate());
  EXPECT_EQ(globals().xschno, QStringLiteral("NOSHOW"));
  // Were it kept among the extras, the next save would write it back.
  EXPECT_FALSE(globals().extras.contains("_xnowuser"));
  // Saving it again drops them for good.
  ASSERT_TRUE(saveSettings());
  EXPECT_FALSE(fileBytes().contains("BOSS"));
}

TEST_F(SettingsTest, BrokenFileStartsFromDefaultsWithOneMessage) {
  // Values that differ from the defaults, so that anything kept from a damaged file shows up in
  // the checks below.
  writeInstalled({{"_xtitle", StoredValue::ofText(QStringLiteral("好公司") + QString(200, 'x'))},
                  {"_xformrgb", StoredValue::ofNumber(0)},
                  {"_xsysmark2", StoredValue::ofText(QString(500, '9'))}});
  const QByteArray good = fileBytes();
  const QString incomplete = QStringLiteral("訊息視窗|系統參數檔不完整,已使用預設值");
  // Each case damages the good bytes in one way, or replaces them. Dropping a whole line leaves
  // the others well formed, and dropping just the last byte hardly changes the file, yet both must
  // count as incomplete. Another version number has a message of its own.
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"cut in the middle", good.left(good.size() / 2), incomplete},
      {"last line cut", good.left(good.size() - 1), incomplete},
      {"end marker missing", good.left(good.lastIndexOf("END\t")), incomplete},
      {"a line missing",
       QByteArray(good).replace(good.indexOf("_xtitle"),
                                good.indexOf('\n', good.indexOf("_xtitle")) - good.indexOf("_xtitle") + 1, ""),
       incomplete},
      {"bad escape", QByteArray(good).replace("好公司", "好\\q司"), incomplete},
      {"bad number", QByteArray(good).replace("_xformrgb\tN\t0", "_xformrgb\tN\tabc"), incomplete},
      {"not a settings file", QByteArray("\x00\x01\xff binary", 11), incomplete},
      {"empty", QByteArray(), incomplete},
      {"older version", QByteArray(good).replace("STOREPOS-SETTINGS\t1", "STOREPOS-SETTINGS\t0"),
       QStringLiteral("訊息視窗|系統參數檔版本不符,已使用預設值")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putBytes(c.bytes);
    shown.clear();
    init(LoadType::Startup);
    // Exactly one message, however much of the file is unreadable.
    EXPECT_EQ(shown, QStringList{c.message});
    // A damaged file is dropped as a whole: the values that could still be read before the damage
    // do not stay in the globals.
    EXPECT_TRUE(globals().xtitle.isEmpty());
    EXPECT_EQ(globals().xsysmark, QString(500, ' '));
    EXPECT_EQ(globals().xsysmark2, QString(400, '0') + QString(100, ' '));
    EXPECT_EQ(globals().xformrgb, kDefaultFormRgb);
  }
  // A missing file has a third message, different from an incomplete one.
  QFile::remove(path());
  shown.clear();
  init(LoadType::Startup);
  EXPECT_EQ(shown, QStringList{QStringLiteral("訊息視窗|系統參數檔不存在,已使用預設值")});
}

// A colour of 0, a text or a fraction is replaced by the default, and 255 is kept.
TEST_F(SettingsTest, StartupDefaultsFoldersAndColour) {
  struct Case {
    StoredValue rgb;
    qint64 want;
  } cases[] = {{StoredValue::ofNumber(0), kDefaultFormRgb},
               {StoredValue::ofText("red"), kDefaultFormRgb},
               {StoredValue::ofNumber(db::Decimal::fromString("1.5")), kDefaultFormRgb},
               {StoredValue::ofNumber(255), 255}};
  for (const Case& c : cases) {
    writeInstalled({{"_xformrgb", c.rgb}});
    init(LoadType::Startup);
    EXPECT_EQ(globals().xformrgb, c.want);
  }
  const Globals& g = globals();
  EXPECT_EQ(g.xsyspath, QStringLiteral("rpt,prg,udf;jpg;scx;lib"));
  EXPECT_EQ(g.xtemppath, QDir(folder()).filePath("tmp") + "/");
  // Startup creates the folders the program works with, including the temporary one named in the
  // file.
  for (const char* f : {"tmp", "upd", "bak", "jpg", "prg"}) EXPECT_TRUE(QDir(folder()).exists(f)) << f;
  EXPECT_TRUE(g.xtfile.startsWith(g.xtemppath + "_"));
  EXPECT_EQ(g.xtoday, QDate::currentDate());
  EXPECT_EQ(g.xdtglist, QStringLiteral("DBUSER"));
  EXPECT_EQ(g.xnowdtgno, QStringLiteral("DBUSER"));
  EXPECT_EQ(g.xdtgmark, 0);
  EXPECT_EQ(g.xlibverno, QStringLiteral("03.00.0001"));

  // Without a temporary folder in the file one beside the program is used.
  writeValues({{"_xtemppath", StoredValue::ofText(QDir(folder()).filePath("t2"))}});
  init(LoadType::Startup);
  EXPECT_EQ(globals().xtemppath, QDir(folder()).filePath("t2") + "/");
  // Uses writeValues because writeInstalled would put the temporary folder back in.
  writeValues({{"_xsysmark", StoredValue::ofText("")}});
  init(LoadType::Startup);
  EXPECT_EQ(globals().xtemppath, QDir(folder()).filePath("temp") + "/");
  EXPECT_TRUE(QDir(folder()).exists("temp"));
}

TEST_F(SettingsTest, DateFormatStatusBarAndNullsFollowTheirSettings) {
  struct Case {
    QString mark31;
    DateMode mode;
  } cases[] = {{"1", DateMode::Mdy}, {"2", DateMode::Ymd}, {"3", DateMode::Dmy},
               {" ", DateMode::Roc}, {"0", DateMode::Roc}, {"9", DateMode::Roc}};
  for (const Case& c : cases) {
    // Builds string 1 by position: 30 blanks put the date mark at 31, 6 more put "1" at 38 for the
    // status bar, and 23 more put "0" at 62 for blank nulls.
    QString s1 = QString(30, ' ') + c.mark31 + QString(6, ' ') + "1" + QString(23, ' ') + "0";
    writeInstalled({{"_xsysmark", StoredValue::ofText(s1)}});
    init(LoadType::Startup);
    EXPECT_EQ(globals().dateMode, c.mode) << c.mark31.toStdString();
    EXPECT_TRUE(globals().statusBarShown);
    EXPECT_TRUE(globals().nullBlank);
  }
  // A screen's own workspace takes the format as the strings hold it now.
  setmark(31, 1, "2");
  setmark(38, 1, "0");
  init(LoadType::Workspace);
  EXPECT_EQ(globals().dateMode, DateMode::Ymd);
  EXPECT_FALSE(globals().statusBarShown);
}

TEST_F(SettingsTest, ConsoleMarkerAndShutdown) {
  // 38 blanks put the "1" at position 39, which the hook sees as `everyFile` at shutdown.
  writeInstalled({{"_xsysmark", StoredValue::ofText(QString(38, ' ') + "1")}});
  QList<std::pair<LoadType, bool>> calls;
  setInitHook([&](LoadType t, bool everyFile) { calls.append({t, everyFile}); });
  EXPECT_EQ(init(LoadType::Startup), InitStatus::Ready);
  // The marker is an empty file; its presence alone makes startup ask for the console.
  QFile marker(QDir(folder()).filePath("sysinit.exe"));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  EXPECT_EQ(init(LoadType::Startup), InitStatus::ConsoleRequested);
  globals().xtitle = QStringLiteral("X");
  init(LoadType::Shutdown);
  EXPECT_TRUE(globals().xtitle.isEmpty());
  // Shutdown leaves the string truly empty, not filled with blanks. Setting 39 is in that string,
  // so it has to be read for the hook before the globals are cleared.
  EXPECT_TRUE(globals().xsysmark.isEmpty());
  // One call for each init, including the one that asked for the console.
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[2], std::make_pair(LoadType::Shutdown, true));  // setting 39 "1": every file
  EXPECT_EQ(calls[0], std::make_pair(LoadType::Startup, false));
}

// A search path shorter than 12 characters is replaced by the program's own list, and one of 12 or
// more is kept. An empty path has already been filled by init with a list of 23 characters, so it
// is kept too. init therefore has to run before startProgramDefaults.
TEST_F(SettingsTest, StartProgramDefaults) {
  struct Case {
    QString syspath, want;
  } cases[] = {{"data;jpg", "data;jpg;prg;rpt;scx;upt;lib"},
               {"data;jpg;ab", "data;jpg;prg;rpt;scx;upt;lib"},  // 11 characters
               {"data;jpg;abc", "data;jpg;abc"},                 // 12
               {"", "rpt,prg,udf;jpg;scx;lib"}};
  for (const Case& c : cases) {
    writeInstalled({{"_xsyspath", StoredValue::ofText(c.syspath)}});
    init(LoadType::Startup);
    startProgramDefaults();
    EXPECT_EQ(globals().xsyspath, c.want);
  }
  const Globals& g = globals();
  EXPECT_EQ(getmark(106, 1), QStringLiteral("1"));
  EXPECT_EQ(g.xverno, QStringLiteral("05.07.0077"));
  EXPECT_EQ(g.xschno, QStringLiteral("NOSHOW"));
  EXPECT_EQ(g.xncostmark + g.xnpricemark + g.xnqtymark, 3);
  EXPECT_EQ(g.xposmark, 0);
  EXPECT_EQ(g.xsysidkey.size(), 10);
  EXPECT_EQ(g.xalias, g.xsysidkey);
}

// Rows and entries count from 1, up to 60 by 30, and setRights refuses anything outside. Despite
// its name, isgetright returns true when the entry is denied, which a leading "0" in the rights
// string means.
TEST_F(SettingsTest, RightsMatrixAndDeniedEntries) {
  init(LoadType::Startup);
  Globals& g = globals();
  EXPECT_TRUE(g.setRights(3, 1, "0111111111"));
  EXPECT_TRUE(g.setRights(60, 30, "1111111111"));
  EXPECT_FALSE(g.setRights(61, 1, "1"));
  EXPECT_FALSE(g.setRights(1, 0, "1"));
  EXPECT_EQ(g.rights(60, 30), QStringLiteral("1111111111"));
  EXPECT_FALSE(isgetright(3, 1));  // login off: everything allowed
  // Position 40 of string 1 turns the login on; until then no right is checked.
  setmark(40, 1, "1");
  EXPECT_TRUE(isgetright(3, 1));
  EXPECT_FALSE(isgetright(60, 30));
  EXPECT_FALSE(isgetright(2, 2));  // never filled counts as allowed
  // Outside the matrix counts as allowed, just like an entry never filled.
  EXPECT_FALSE(isgetright(99, 99));
}

// Names are matched without regard to case. A known variable refuses a value of another type,
// while an unknown name takes what it is given and returns it later.
TEST_F(SettingsTest, VariablesByName) {
  Globals& g = globals();
  EXPECT_TRUE(g.setVariable("_XTITLE", StoredValue::ofText("公司")));
  EXPECT_EQ(g.xtitle, QStringLiteral("公司"));
  EXPECT_FALSE(g.setVariable("_xtitle", StoredValue::ofNumber(1)));
  EXPECT_FALSE(g.setVariable("_xtoday", StoredValue::ofText("2024")));
  EXPECT_TRUE(g.setVariable("_xtoday", StoredValue::ofDate(QDate(2024, 5, 20))));
  EXPECT_EQ(g.xtoday, QDate(2024, 5, 20));
  EXPECT_TRUE(g.setVariable("_xdtgmark", StoredValue::ofNumber(1)));
  EXPECT_EQ(g.xdtgmark, 1);
  EXPECT_TRUE(g.setVariable("_xother", StoredValue::ofLogical(true)));
  EXPECT_EQ(g.variable("_XOTHER"), StoredValue::ofLogical(true));
  // A name never set gives no value at all, which differs from an empty one.
  EXPECT_FALSE(g.variable("_xmissing").has_value());
  // Arrays whose elements do not fill their rows and columns are refused.
  EXPECT_FALSE(g.setVariable("_xurt", StoredValue::ofArray(2, 2, {StoredValue::ofText("1")})));
  EXPECT_FALSE(g.setVariable("_xur", StoredValue::ofArray(kRightsPads, kRightsEntries, {})));
  EXPECT_TRUE(g.setVariable("_xurt", StoredValue::ofArray(1, 4,
                                                          {StoredValue::ofText(""), StoredValue::ofText("12"),
                                                           StoredValue::ofText(""), StoredValue::ofText("0111")})));
  // One row of four comes back as a single list of four texts, with the empty ones kept in place.
  EXPECT_EQ(g.xurt, (QList<QStringList>{{"", "12", "", "0111"}}));
  EXPECT_TRUE(isKnownVariable("_xur"));
  // Known and persistent are separate questions: the current user is a variable that is not saved.
  EXPECT_FALSE(isPersistentVariable("_xnowuser"));
  EXPECT_TRUE(isPersistentVariable("_xsysmark0"));
}

TEST_F(SettingsTest, FailedSaveIsReportedAndLeavesNoFile) {
  init(LoadType::Startup);
  shown.clear();
  // Points at a folder that does not exist, so the settings file cannot be created.
  setProgramFolder(QDir(folder()).filePath("no/such/folder"));
  EXPECT_FALSE(saveSettings());
  // The list was cleared after init, so this counts only what the failed save reported.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("警示視窗|系統參數檔存檔不成功!")));
}

}  // namespace
}  // namespace sp::frame::test
