/*
 * Works the backup, restore and data-link screens the way a user does, through the screen
 * registry, then checks the messages shown and what is left in the folders and tables. The fixture
 * gives each test one sales row, a settings file beside the program and an empty bak folder. Steps
 * for a screen are queued before it is opened, and the answer to a question is set before the
 * click that asks it; shown then holds the messages in order. The suite runs once per backend, and
 * the checks on files in the data folder apply to SQLite alone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "admin/admin.h"
#include "admin/backupscreen.h"
#include "admin/databackup.h"
#include "admin/datalinkscreen.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

using namespace sp;
using sp::admin::DataBackup;

namespace {

// A short write counts as failure too, so an ASSERT_TRUE around it stops a test from going on with
// half a file. The file is closed when f goes out of scope, before any screen reads it.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives "<missing>", so a comparison can tell an absent file from an
// empty one.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Takes its own copy because replace works in place: "/tmp/x/bak" comes back as "\tmp\x\bak".
QString backslashed(QString path) { return path.replace('/', '\\'); }

// A settings file as the program writes it, told apart by its company title.
QByteArray settingsFile(const char* title) {
  // The tests compare whole files, so a title has to encode to the same bytes at each call.
  return frame::encodeSettings({{QStringLiteral("_xtitle"), frame::StoredValue::ofText(QString::fromUtf8(title))}});
}

class BackupScreensTest : public test::ProgramFixture {
 protected:
  // The program has to run before the tables, the row and the paths can be set up.
  void SetUp() override {
    startProgram(QDate(2026, 3, 4));
    admin::registerAdminScreens();  // as the program does: the menu entries find them by name
    createTables({"sales"});
    add("sales", {{"salesno", "S1"}, {"salesname", "王小明"}});
    ASSERT_TRUE(writeFile(file("sysinit.ovl"), settingsFile("of the program")));
    // bak must exist beforehand: a folder that is not there is refused by the screens, which is a
    // case of its own in RefusedFoldersTouchNothing.
    QDir(folder()).mkpath("bak");
    // Counts the requests to end the run, so a test can tell whether a screen made one.
    frame::setEndRunHandler([this] { ++ended; });
  }
  void TearDown() override {
    // The handler holds this fixture's address, so it is taken out before the fixture is
    // destroyed.
    frame::setEndRunHandler({});
    stopProgram();
  }
  static QString programDataFolderText() { return admin::programDataFolder() + "/"; }
  QString dataFolder() const { return QDir::cleanPath(testDatabase().settings().dataDir); }
  // Gives null when no line edit has that object name. Callers use the pointer directly, so the
  // names here must match those in the forms.
  static QLineEdit* box(QWidget* m, const char* name) { return m->findChild<QLineEdit*>(QLatin1String(name)); }
  static QAbstractButton* button(QWidget* m, const char* name) {
    return m->findChild<QAbstractButton*>(QLatin1String(name));
  }
  // Opens the screen from its menu entry; `act` runs on it once it shows, then it is closed by
  // its close button, as the user leaves it.
  void openAndRun(const char* screen, int entry, std::function<void(QWidget*)> act, std::deque<Step> more = {}) {
    // The entry name and the window name differ for one screen: "delst" opens a window called
    // "delstck", and the steps have to wait for the latter.
    const char* window = QLatin1String(screen) == "delst" ? "delstck" : screen;  // the form set's own name
    std::deque<Step> steps{on(window, [act](QWidget* m) { act(m); })};
    for (auto& s : more) steps.push_back(std::move(s));
    steps.push_back(pressIn(window, "quitbtn"));
    // The check after open expects the steps to be used up by then, so they are queued first. The
    // order is act, the steps in more, then the close button.
    driveModals(std::move(steps));
    frame::ScreenRegistry::instance().open(QLatin1String(screen), frame::MenuPair{7, entry});
    // A step left over means that a window it waited for never came up.
    EXPECT_EQ(stepsLeft(), 0u);
  }
  // Types both folders, answers the question and presses the confirm button; the messages after
  // the question.
  QStringList confirm(QWidget* m, const QString& first, const QString& second, int answer = frame::kMsgYes) {
    test::typeInto(box(m, "Stextbox1"), first);
    test::typeInto(box(m, "Stextbox2"), second);
    // Emptied so that entry 0 is the question asked by this click and not a message from an
    // earlier one.
    shown.clear();
    answers = {answer};
    QTest::mouseClick(button(m, "okbtn"), Qt::LeftButton);
    // value(0) gives an empty string when nothing was shown, so a missing question fails the check
    // instead of crashing.
    EXPECT_EQ(shown.value(0), "請確定其他人員已離開系統，以免造成資料的流失");
    // Drops the question. Answering No should therefore give an empty list, and a finished or
    // refused run a list of one message.
    return shown.mid(1);
  }

  // Stays 0 through backup and restore; a completed link on SQLite raises it to 1.
  int ended = 0;
};

TEST_P(BackupScreensTest, BackupThenRestoreThroughTheScreens) {
  // pbackup: default folders, a typed target in the old notation, the generation in bak.
  openAndRun("pbackup", 7, [&](QWidget* m) {
    EXPECT_EQ(m->windowTitle(), "資料庫備份");
    test::expectFitsSmallScreen(m, QStringLiteral("pbackup"));
    EXPECT_EQ(box(m, "Stextbox1")->accessibleName(), "資料庫來源");
    EXPECT_EQ(box(m, "Stextbox1")->text(), QDir::toNativeSeparators(programDataFolderText()));
    EXPECT_EQ(box(m, "Stextbox2")->text(), QDir::toNativeSeparators(file("bak") + "/"));
    // No comes first: with bak still without a copy afterwards, the copy found later must come
    // from the Yes below.
    EXPECT_TRUE(confirm(m, box(m, "Stextbox1")->text(), backslashed(file("bak")), frame::kMsgNo).isEmpty());
    EXPECT_FALSE(DataBackup::holdsCopy(file("bak")));
    EXPECT_EQ(confirm(m, box(m, "Stextbox1")->text(), backslashed(file("bak"))),
              QStringList{"資料庫備份完成，請重新進入系統"});
  });
  EXPECT_TRUE(DataBackup::holdsCopy(file("bak")));
  EXPECT_EQ(readFile(file("bak/sysinit.ovl")), settingsFile("of the program"));

  // preduce: the copy back over a later change, and its settings file beside the program.
  add("sales", {{"salesno", "S2"}});
  // Gives the copy's settings another title, so that after the restore it is plain which of the
  // two files is in place.
  ASSERT_TRUE(writeFile(file("bak/sysinit.ovl"), settingsFile("of the copy")));
  openAndRun("preduce", 8, [&](QWidget* m) {
    EXPECT_EQ(m->windowTitle(), "資料庫還原");
    EXPECT_EQ(box(m, "Stextbox1")->text(), QDir::toNativeSeparators(file("bak") + "/"));
    EXPECT_EQ(confirm(m, box(m, "Stextbox1")->text(), box(m, "Stextbox2")->text()),
              QStringList{"資料庫還原成功，請重新進入系統"});
  });
  // There were two rows before the restore and one when the copy was made, so S2 has to be gone.
  EXPECT_EQ(rows("sales")->count(), 1);
  EXPECT_EQ(readFile(file("sysinit.ovl")), settingsFile("of the copy"));
  // The restored settings belong beside the program and must not land among the data files as
  // well.
  if (db().isSqlite()) {
    EXPECT_FALSE(QFile::exists(QDir(dataFolder()).filePath("sysinit.ovl")));
  }
  EXPECT_EQ(ended, 0);
}

// A copy whose tables are not this program's is refused on the screen with what differs, and
// the data and settings stay as they are.
TEST_P(BackupScreensTest, ACopyOfOtherTablesIsRefusedWithItsDifferences) {
  const QString sales = db().qualified("ST", "sales");
  // The column is renamed just while the backup is made and renamed back below. The copy then has
  // empname where the program's table has salesname.
  ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN salesname TO empname").arg(sales)));
  openAndRun("pbackup", 7, [&](QWidget* m) {
    EXPECT_EQ(confirm(m, box(m, "Stextbox1")->text(), box(m, "Stextbox2")->text()),
              QStringList{"資料庫備份完成，請重新進入系統"});
  });
  ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN empname TO salesname").arg(sales)));
  add("sales", {{"salesno", "S2"}});
  openAndRun("preduce", 8, [&](QWidget* m) {
    const QStringList said = confirm(m, box(m, "Stextbox1")->text(), box(m, "Stextbox2")->text());
    // Guards said[0] below. A failed ASSERT in here leaves the lambda and not the whole test, so
    // the closing step still follows.
    ASSERT_EQ(said.size(), 1);
    // The comparison runs both ways: salesname is missing from the copy, and empname is in the
    // copy but not in the program.
    EXPECT_EQ(said[0],
              "備份的 ST 資料庫結構與本系統不符,未還原:\nSALES.salesname 欄位不存在\nSALES.empname 非本系統欄位");
  });
  // S2 was added after the backup, so a restore that had gone through would have left one row.
  EXPECT_EQ(rows("sales")->count(), 2);
  EXPECT_EQ(readFile(file("sysinit.ovl")), settingsFile("of the program"));
}

TEST_P(BackupScreensTest, RefusedFoldersTouchNothing) {
  // A folder that exists but holds no backup, which gets a different message from a folder that
  // does not exist.
  QDir(folder()).mkpath("empty");
  struct Case {
    const char* screen;
    QString first, second, message;
  };
  const QString data = programDataFolderText();
  // first and second go into the upper and lower box: source and target for pbackup, backup folder
  // and restore folder for preduce. Two blanks count as an empty folder name.
  std::vector<Case> cases = {
      {"pbackup", data, "  ", "目錄不可為空白，請輸入"},
      {"pbackup", data, file("nowhere"), "資料庫存放目錄不存在，請先建立"},
      {"preduce", file("nowhere"), data, "資料庫存放目錄不存在，請先建立"},
      {"preduce", file("empty"), data, "資料庫存放目錄沒有資料庫備份"},
  };
  if (db().isSqlite()) {
    // The subfolder is really there, so the refusal further down is for lying inside the source
    // and not for being missing.
    QDir(dataFolder()).mkpath("inner");
    cases.push_back({"pbackup", file("nowhere"), file("bak"), "資料庫來源目錄不存在，請先建立"});
    cases.push_back({"pbackup", data, data + "inner", "資料存放目錄不可與資料庫來源目錄相同或互相包含"});
    // bak holds no copy at this point, yet the message expected is about the restore folder. That
    // folder is therefore checked before the contents of the backup folder.
    cases.push_back({"preduce", file("bak"), file("nowhere"), "資料庫還原目錄不存在，請先建立"});
  }
  for (const Case& c : cases) {
    openAndRun(c.screen, QLatin1String(c.screen) == "pbackup" ? 7 : 8, [&](QWidget* m) {
      EXPECT_EQ(confirm(m, c.first, c.second), QStringList{c.message}) << c.screen << " " << c.second.toStdString();
    });
  }
  // Checked once after the whole run of cases, so a single case that copied or restored something
  // is enough to fail here.
  EXPECT_FALSE(DataBackup::holdsCopy(file("bak")));
  EXPECT_EQ(rows("sales")->count(), 1);
  EXPECT_EQ(readFile(file("sysinit.ovl")), settingsFile("of the program"));
}

TEST_P(BackupScreensTest, CancelledFolderDialogEmptiesTheBox) {
  // The click is put off with later, so this step can end before the folder dialog comes up and
  // the next step can deal with it.
  openAndRun(
      "pbackup", 7, [&](QWidget* m) { later(button(m, "browse2btn")); },
      {on("folderdialog", [](QWidget* d) { QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection); }),
       [&](QWidget* m) {
         // Once the dialog has gone back to the screen, not while it closes.
         if (m->objectName() != "pbackup" || m->findChild<QDialog*>("folderdialog")) return false;
         // The box started with the bak folder in it, so cancelling clears the old value instead
         // of keeping it.
         EXPECT_EQ(box(m, "Stextbox2")->text(), "");
         shown.clear();
         answers = {frame::kMsgYes};
         QTest::mouseClick(button(m, "okbtn"), Qt::LeftButton);
         // The blank folder is refused after the question has been answered, not before it is
         // asked.
         EXPECT_EQ(shown, (QStringList{"請確定其他人員已離開系統，以免造成資料的流失", "目錄不可為空白，請輸入"}));
         return true;
       }});
}

TEST_P(BackupScreensTest, DataLinkKeepsABackupAndErasesOnlyTheLinkedDatabases) {
  // Never set: the folder shows blank and the link is refused.
  openAndRun("delst", 9, [&](QWidget* m) {
    EXPECT_EQ(m->windowTitle(), "ERP 連結設定");
    test::expectFitsSmallScreen(m, QStringLiteral("delst"));
    // The label text is padded to 30 characters: an unset folder shows as 30 blanks, and "erp"
    // further down as three letters and 27 blanks.
    EXPECT_EQ(m->findChild<QWidget*>("pathlabel")->property("text").toString(), QString(30, ' '));
    shown.clear();
    answers = {frame::kMsgYes};
    QTest::mouseClick(button(m, "linkbtn"), Qt::LeftButton);
    EXPECT_EQ(shown.value(1), "後抬管理系統設定路徑沒有ST資料庫,請先於系統參數設定輸入正確路徑");
  });
  // After the refusal the SQLite data folder must still pass as a full set of databases.
  EXPECT_TRUE(DataBackup::holdsCopy(dataFolder()) || !db().isSqlite());

  // A back-office folder with its ST but not its CK: refused as well.
  QDir(folder()).mkpath("erp");
  // Plain text is enough, since the link succeeds below with files like this. The same text is
  // compared at the end to show that the back-office file was not touched.
  ASSERT_TRUE(writeFile(file("erp/ST"), "back-office data"));
  // The folder is given as a relative name. That the refusal now names CK instead of ST shows that
  // erp/ST was found.
  frame::setting::putFolder(frame::setting::Link::Inventory, "erp");
  openAndRun("delst", 9, [&](QWidget* m) {
    shown.clear();
    answers = {frame::kMsgYes};
    QTest::mouseClick(button(m, "linkbtn"), Qt::LeftButton);
    EXPECT_EQ(shown.value(1), "後抬管理系統設定路徑沒有CK資料庫,請先於系統參數設定輸入正確路徑");
  });
  // With both; beside the data files a link out and a subfolder.
  ASSERT_TRUE(writeFile(file("erp/CK"), "back-office cheques"));
  // Target of the link placed in the data folder. If the erasing followed links, this file would
  // suffer.
  ASSERT_TRUE(writeFile(file("outside.txt"), "not of the data"));
  if (db().isSqlite()) {
    ASSERT_TRUE(QFile::link(file("outside.txt"), QDir(dataFolder()).filePath("link.txt")));
    QDir(dataFolder()).mkpath("keep");
    ASSERT_TRUE(writeFile(QDir(dataFolder()).filePath("keep/note"), "kept"));
    ASSERT_TRUE(writeFile(QDir(dataFolder()).filePath("notes.txt"), "kept"));
  }
  bool closedByItself = false;
  // openAndRun would add a press on the close button. This screen goes away by itself after a
  // completed link, so that step would be left over.
  driveModals({on("delstck", [&](QWidget* m) {
    EXPECT_EQ(m->findChild<QWidget*>("pathlabel")->property("text").toString(), QString("erp").leftJustified(30));
    shown.clear();
    answers = {frame::kMsgYes};
    QTest::mouseClick(button(m, "linkbtn"), Qt::LeftButton);
    closedByItself = true;
  })});
  frame::ScreenRegistry::instance().open("delst", frame::MenuPair{7, 9});
  EXPECT_TRUE(closedByItself);
  EXPECT_EQ(shown, (QStringList{"本功能會自動刪除本獨立系統使用之資料,是否繼續", "資料連結完成"}));
  EXPECT_EQ(readFile(file("outside.txt")), "not of the data");
  EXPECT_EQ(readFile(file("erp/ST")), "back-office data");
  // On the other backends the link is reported as done too, but nothing is erased and the run goes
  // on. The checks below concern the files of the SQLite data folder.
  if (!db().isSqlite()) {
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(rows("sales")->count(), 1);
    return;
  }
  EXPECT_EQ(ended, 1);
  // Hidden and system entries are listed too, so a leftover of either kind would show. The default
  // sort ignores case, which puts keep before TAX.
  const QStringList left =
      QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // ST and CK go (the back office's stand in for them); GA, TAX and CS stay this program's own.
  EXPECT_EQ(left, (QStringList{"CS", "GA", DataBackup::kPresenceMarker, "keep", "link.txt", "notes.txt", "TAX"}));
  EXPECT_EQ(readFile(QDir(dataFolder()).filePath("keep/note")), "kept");
  const QStringList dated = QDir(file("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // The backup goes into a subfolder of bak. One in total means that the two refused attempts
  // above left none.
  ASSERT_EQ(dated.size(), 1);
  EXPECT_TRUE(DataBackup::holdsCopy(file("bak/" + dated[0])));
}

TEST_P(BackupScreensTest, GivingUpTheLinkErasesNothing) {
  QDir(folder()).mkpath("erp");
  ASSERT_TRUE(writeFile(file("erp/ST"), "back-office data"));
  frame::setting::putFolder(frame::setting::Link::Inventory, "erp");
  openAndRun("delst", 9, [&](QWidget* m) {
    shown.clear();
    answers = {frame::kMsgNo};
    QTest::mouseClick(button(m, "linkbtn"), Qt::LeftButton);
    // The question alone is shown. erp has no CK, so a message about it would mean that the folder
    // check ran in spite of the No.
    EXPECT_EQ(shown.size(), 1);
  });
  EXPECT_EQ(rows("sales")->count(), 1);
  EXPECT_EQ(ended, 0);
  // The backup is part of the link and not of the question, so giving up must not leave one
  // either.
  EXPECT_TRUE(QDir(file("bak")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupScreensTest, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
