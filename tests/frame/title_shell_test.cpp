// The company title screen, the About box's links and the desktop shortcut.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "forms/framedialogs/aboutdialog.h"
#include "forms/framedialogs/companytitledialog.h"
#include "forms/framedialogs/framedialogs.h"
#include "frame/menus/screens.h"
#include "frame/menus/shell.h"
#include "frame/settings/settings.h"
#include "frame/startup/about.h"
#include "frametest.h"
#include "platform/text/big5.h"
#include "support/fitcheck.h"

using namespace sp::frame;
using sp::forms::AboutDialog;
using sp::forms::CompanyTitleDialog;

namespace {
// Drives the company title dialog, the About box, the desktop shortcut, the edit menu and the
// screen registry the way a user's actions would. The Title tests share the fixture's globals, its
// settings file and the shown list, where each message lands as "title|text". Dialogs are built on
// the stack and driven by direct calls, and a change is then looked for in three places: the
// dialog, the live globals and the settings read back from the file. The Shell tests need none of
// that state and run without the fixture.
class Title : public test::FrameTest {};
}  // namespace

TEST_F(Title, ConfirmCutsToTheWidthsAndSavesCancelKeepsEverything) {
  Globals& g = globals();
  g.xtitle = QString(40, QChar(0x5927));  // 80 bytes: shown cut to 60
  g.xtel = "02-1234";
  ASSERT_TRUE(saveSettings());
  {
    CompanyTitleDialog d;
    sp::test::expectFitsSmallScreen(&d, QStringLiteral("settitle"));
    ASSERT_EQ(d.fields().size(), 9);
    EXPECT_EQ(d.fields()[0]->accessibleName(), "公司名稱");
    // 30 characters at two Big5 bytes each fill the 60-byte width exactly.
    EXPECT_EQ(d.fields()[0]->text(), QString(30, QChar(0x5927)));
    d.fields()[5]->setText("03-9999");
    d.reject();
  }
  // Read into a separate Globals, so the check is against the file and not against the live values
  // in g.
  Globals stored;
  ASSERT_EQ(restoreSettings(stored), SettingsReadStatus::Ok);
  EXPECT_EQ(stored.xtel, "02-1234");  // cancel saves nothing

  CompanyTitleDialog d;
  d.fields()[5]->setText("03-9999");
  d.confirm();
  EXPECT_EQ(shown.last(), "訊息視窗|更新完成");
  EXPECT_EQ(g.xtitle, QString(30, QChar(0x5927)));  // the cut value is kept
  // The number is kept padded to its 30-byte width: 7 characters and 23 blanks. This is why the
  // value read back is trimmed before it is compared.
  EXPECT_EQ(g.xtel, sp::text::big5Pad("03-9999", 30));
  ASSERT_EQ(restoreSettings(stored), SettingsReadStatus::Ok);
  EXPECT_EQ(stored.xtel.trimmed(), "03-9999");
  EXPECT_EQ(compactTitle(), QString(30, QChar(0x5927)));
}

TEST_F(Title, AboutLinksShowTheirFailureAndStayOpen) {
  // An opener that answers false for any address sends both links down their failure path without
  // starting a browser or a mail program.
  setUrlOpener([](const QUrl&) { return false; });
  AboutDialog d;
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("versview"));
  d.openWebSite();
  d.mailUs();
  // The opener is set outside the dialog and outlives it, so it is taken out again before the test
  // ends.
  setUrlOpener({});
  EXPECT_EQ(shown, QStringList({"警示視窗|網路無法連接或網路未設定完成,請洽硬體管理人員",
                                "警示視窗|電子郵件服務程式未安裝完整,請洽硬體資訊人員"}));
  EXPECT_TRUE(d.isVisible());
}

// The About box is titled by the product it names; a maker's link the installation has not set is
// not offered (no "(未設定)" link that can only fail), one that is set is.
TEST_F(Title, AboutNamesItsProductAndOffersTheLinksThatAreSet) {
  // Joins the text of every label, so a search finds a phrase whichever label carries it.
  auto texts = [](const AboutDialog& d) {
    QStringList out;
    for (const QLabel* l : d.findChildren<QLabel*>()) out << l->text();
    return out.join('|');
  };
  {
    AboutDialog d;
    EXPECT_EQ(d.windowTitle(), "關於Morvane門市點餐管理系統");
    EXPECT_TRUE(texts(d).contains("Morvane門市點餐管理系統"));
    EXPECT_FALSE(texts(d).contains("未設定"));
    EXPECT_FALSE(d.findChild<QLabel*>("weblink"));
    EXPECT_FALSE(d.findChild<QLabel*>("maillink"));
  }
  // Set before the second box is built. The mail setting stays unset, so this box must offer
  // exactly one of the two links.
  ASSERT_TRUE(globals().setVariable(kMakerWebSetting, StoredValue::ofText("https://pos.example.tw")));
  AboutDialog d;
  ASSERT_TRUE(d.findChild<QLabel*>("weblink"));
  EXPECT_TRUE(d.findChild<QLabel*>("weblink")->text().contains("https://pos.example.tw"));
  EXPECT_FALSE(d.findChild<QLabel*>("maillink"));
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("versview_links"));
}

TEST(Shell, DesktopShortcutIsNamedTrimmedAndReplaced) {
  QTemporaryDir desk;
  const QString path =
      genlnk("  門市點餐  ", "/opt/storepos/bin/storepos", "/opt/storepos/icon.png", "/srv/pos", desk.path());
  EXPECT_EQ(path, QDir(desk.path()).filePath("門市點餐.desktop"));
  // Other blanks around the same name trim to the same file, so this call must replace the first
  // shortcut. The checks below look for the new values and for leftovers of the old ones.
  EXPECT_EQ(genlnk(" 門市點餐 ", "/usr/bin/other program", "", "/tmp", desk.path()), path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // A blank separates arguments in an Exec line, so a program path that contains one has to be
  // quoted.
  EXPECT_TRUE(text.contains("Exec=\"/usr/bin/other program\"\n"));
  EXPECT_TRUE(text.contains("Path=/tmp\n"));
  EXPECT_FALSE(text.contains("/opt/storepos"));
  EXPECT_TRUE(text.contains("Comment=MorvaneERP執行捷徑 2005.05.10\n"));
  EXPECT_EQ(QDir(desk.path()).entryList(QDir::Files).size(), 1);
  // A name that would lead out of the desktop folder gives an empty path.
  EXPECT_TRUE(genlnk("../escape", "/bin/true", "", "", desk.path()).isEmpty());
}

TEST(Shell, EditMenuHasTheFourCommandsInOrder) {
  QLineEdit e("abc");
  QMenu* m = editMenu(&e);
  QStringList captions;
  for (QAction* a : m->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"剪  下", "複  製", "貼 上", "全 選"}));
  // Index 3 is 全 選 only because the order was checked just above.
  m->actions()[3]->trigger();
  EXPECT_EQ(e.selectedText(), "abc");
  // Deleted while e, the entry its actions work on, still exists.
  delete m;
}

TEST_F(Title, FrameScreensOpenModallyAndAreReleasedWhenClosed) {
  sp::forms::installFrameDialogs();
  ScreenRegistry& r = ScreenRegistry::instance();
  bool openWhileShown = false;
  // open() below blocks until the dialog closes, so the checks are queued first and run inside the
  // dialog's event loop. accept() is what ends that loop and lets open() return.
  QTimer::singleShot(0, [&] {
    openWhileShown = r.isOpen("versview");
    if (auto* d = qobject_cast<QDialog*>(r.openScreen("versview"))) {
      auto* program = d->findChild<QLabel*>("programVersion");
      // The label is tested inside the expectation, without an ASSERT that would leave the lambda
      // early, so accept() is still reached when the label is absent.
      EXPECT_TRUE(program && program->text() == packageVersion() && !packageVersion().isEmpty());
      d->accept();
    }
  });
  EXPECT_EQ(r.open("versview", MenuPair{7, 13}), nullptr);  // returns once closed
  EXPECT_TRUE(openWhileShown);
  EXPECT_FALSE(r.isOpen("versview"));
}
