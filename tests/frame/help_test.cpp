// The help facility: the shipped topics, the help table file, where the help source is found,
// and F1 on an open screen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "frame/messages/help.h"
#include "frametest.h"
#include "screentest.h"
#include "support/fitcheck.h"

using namespace sp::frame;

namespace {

// Reads the help text from the source tree, so the tests check the topics that are really
// delivered and not a copy of them.
QString shippedText() {
  QFile f(QStringLiteral(STOREPOS_SOURCE_DIR "/app/help/helpzq.txt"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// A parse failure is recorded, and an empty list lets the calling test run on to its own checks.
QList<HelpTopic> shippedTopics() {
  QString err;
  auto t = parseHelpText(shippedText(), &err);
  EXPECT_TRUE(t) << err.toStdString();
  return t.value_or(QList<HelpTopic>{});
}

// The help source is shared by the whole program, so it is emptied before and after a test.
class Help : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    setHelpSource(QString());
  }
  void TearDown() override {
    setHelpSource(QString());
    FrameTest::TearDown();
  }
  // The shipped topics as a help table in the program folder.
  QString writeOwnTable(const QList<HelpTopic>& topics) {
    const QString path = QDir(folder()).filePath(QLatin1String(kHelpTableFile));
    QString err;
    EXPECT_TRUE(writeHelpTable(path, topics, &err)) << err.toStdString();
    return path;
  }
  // The text of the help window that opens next, which is then closed.
  void readHelpWindow(QString* text) {
    // Must be called before the help window is opened. That window is modal and holds its caller
    // until it closes; the zero timer fires inside its event loop, reads the text and presses the
    // close button. Without that press the key click in the test would not return. The text must
    // outlive the wait, since the timer writes through its pointer.
    QTimer::singleShot(0, [text] {
      QWidget* m = QApplication::activeModalWidget();
      ASSERT_TRUE(m);
      ASSERT_EQ(m->objectName(), "helpzq");
      EXPECT_EQ(m->windowTitle(), "操作說明");
      *text = m->findChild<QPlainTextEdit*>("details")->toPlainText();
      sp::test::expectFitsSmallScreen(m, QStringLiteral("helpwindow"));
      m->findChild<QPushButton*>("closebtn")->click();
    });
  }
  test::StandInScreens screens;
};

}  // namespace

TEST_F(Help, ShippedTopicsCoverEveryMenuScreenAndSurviveTheTableFile) {
  const QList<HelpTopic> topics = shippedTopics();
  QStringList names;
  for (const HelpTopic& t : topics) {
    names << t.topic;
    EXPECT_FALSE(t.details.trimmed().isEmpty()) << t.topic.toStdString();
  }
  // Gathers the topics that must exist: three fixed ones, the screens of the main menu and the
  // zones of the front page. A screen added to either menu without a help topic makes this test
  // fail.
  QStringList wanted{QLatin1String(kFrontPageTopic), QLatin1String(kOrderingScreen), QLatin1String(kShiftLoginScreen)};
  for (const MenuEntry& e : mainMenuCommands())
    if (e.kind == MenuEntry::Kind::Screen) wanted << e.target;
  for (const FrontZone& z : frontZones()) wanted << z.screen;
  for (const QString& w : wanted) EXPECT_TRUE(names.contains(w)) << "no topic for " << w.toStdString();
  // Each topic starts with the caption the menu shows for it.
  for (const MenuEntry& e : mainMenuCommands()) {
    // Entries of other kinds open no screen, so no topic is expected for them.
    if (e.kind != MenuEntry::Kind::Screen) continue;
    for (const HelpTopic& t : topics)
      if (t.topic == e.target) {
        EXPECT_TRUE(t.details.startsWith(e.caption)) << e.target.toStdString();
      }
  }

  // Written as the help table and read back, every text comes back whole (Big5 holds it all).
  QString err;
  const QString path = writeOwnTable(topics);
  auto back = readHelpTable(path, &err);
  ASSERT_TRUE(back) << err.toStdString();
  // Stops here on a different count, since the loop reads both lists by the same index.
  ASSERT_EQ(back->size(), topics.size());
  for (int i = 0; i < topics.size(); ++i) {
    EXPECT_EQ((*back)[i].topic, topics[i].topic);
    EXPECT_EQ((*back)[i].details, topics[i].details) << topics[i].topic.toStdString();
    EXPECT_EQ((*back)[i].helpno, topics[i].helpno);
    EXPECT_EQ((*back)[i].context, topics[i].context);
  }
}

TEST(HelpText, RefusesWhatItCannotPlace) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;
  } cases[] = {
      {"# a comment\n\n@ctm 客戶\n第一行\n\n@goods 商品\n", true, ""},
      {"說明\n@ctm 客戶\n", false, "第 1 行:說明內容前缺少主題行(@名稱)"},
      {"@ctm 客戶\n@CTM 又一次\n", false, "第 2 行:說明主題 CTM 重覆"},
      {"@ 沒有名稱\n", false, "第 1 行:說明主題名稱不正確"},
  };
  for (const Case& c : cases) {
    QString err;
    const auto t = parseHelpText(QString::fromUtf8(c.text), &err);
    EXPECT_EQ(bool(t), c.ok) << c.text;
    EXPECT_EQ(err, QString::fromUtf8(c.error)) << c.text;
  }
  QString err;
  // The details are the caption, an empty line and then the body, with blank lines at the end
  // dropped. Number and context follow the position in the text: the second topic gets "0002" and
  // 2.
  const auto t = parseHelpText(QStringLiteral("@ctm 客戶\n第一行\n\n@goods 商品\n"), &err);
  ASSERT_TRUE(t && t->size() == 2);
  EXPECT_EQ((*t)[0].details, "客戶\n\n第一行");
  EXPECT_EQ((*t)[1].helpno, "0002");
  EXPECT_EQ((*t)[1].context, sp::db::Decimal(2));
}

TEST_F(Help, StartUpTakesTheProgramFoldersTableAndShutDownGivesTheOldSourceBack) {
  setHelpSource(QStringLiteral("/elsewhere/helpzq.dbf"));
  // The program folder has no table yet, so the source in force stays. It is also noted in
  // xsethelp, from which shutdown can put it back.
  init(LoadType::Startup);
  EXPECT_EQ(globals().xsethelp, "/elsewhere/helpzq.dbf");
  EXPECT_EQ(helpSource(), "/elsewhere/helpzq.dbf") << "a missing table leaves the source unchanged";
  init(LoadType::Shutdown);

  // Now the folder has a table, and a second start switches to it until shutdown.
  const QString own = writeOwnTable(shippedTopics());
  init(LoadType::Startup);
  EXPECT_EQ(helpSource(), own);
  // A lookup ignores blanks around the name and its letter case.
  ASSERT_TRUE(findHelpTopic(QStringLiteral(" CTM ")));
  EXPECT_TRUE(findHelpTopic(QStringLiteral("ctm"))->details.startsWith("客戶基本資料管理系統"));
  init(LoadType::Shutdown);
  EXPECT_EQ(helpSource(), "/elsewhere/helpzq.dbf");
}

TEST_F(Help, F1ShowsTheTopicOfTheScreenInUseOrSaysItHasNone) {
  QList<HelpTopic> topics = shippedTopics();
  // Leaves possch registered as a screen but without a topic, for the message checked further
  // down.
  topics.removeIf([](const HelpTopic& t) { return t.topic == "possch"; });
  setHelpSource(writeOwnTable(topics));
  installHelpKey();
  screens.add({QStringLiteral("ctm"), QStringLiteral("possch")});

  QWidget* ctm = ScreenRegistry::instance().open(QStringLiteral("ctm"));
  ASSERT_TRUE(ctm);
  ctm->activateWindow();
  // The key handling depends on the window in use, so the test waits until the window system has
  // really made it active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(ctm));
  auto* field = new QWidget(ctm);  // a control deep in the screen has the focus
  QString text;
  // Arms the reader before the key press, because the press does not return while the window is
  // open.
  readHelpWindow(&text);
  QTest::keyClick(field, Qt::Key_F1);
  EXPECT_TRUE(text.startsWith("客戶基本資料管理系統"));
  EXPECT_TRUE(text.contains("新增"));
  // The inner widget has no name of its own; the topic is found from the screen that contains it.
  EXPECT_EQ(screenTopic(field), "ctm");
  EXPECT_TRUE(shown.isEmpty());

  // No reader is armed here: a screen without a topic gives a recorded message and no modal
  // window.
  QWidget* possch = ScreenRegistry::instance().open(QStringLiteral("possch"));
  possch->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(possch));
  QTest::keyClick(possch, Qt::Key_F1);
  EXPECT_EQ(shown, QStringList{"訊息視窗|此畫面尚無操作說明"});

  // Outside every screen the front page's topic, the day's work.
  QWidget loose;
  EXPECT_EQ(screenTopic(&loose), QLatin1String(kFrontPageTopic));
  loose.setObjectName(QStringLiteral("goods"));  // a window made outside the registry, named after its topic
  EXPECT_EQ(screenTopic(&loose), "goods");

  shown.clear();
  // A missing table is told apart from a missing topic and has its own message.
  setHelpSource(QDir(folder()).filePath("missing.dbf"));
  showHelp(QStringLiteral("ctm"), nullptr);
  EXPECT_EQ(shown, QStringList{"訊息視窗|操作說明檔(helpzq)不存在,無法顯示說明"});
}
