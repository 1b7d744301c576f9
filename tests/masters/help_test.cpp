// The help bar of a master screen opened from the registry: its help button and F1 show the
// screen's topic from the program folder's help table; the special-price print of an empty
// list says so.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "forms/framedialogs/framedialogs.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/recordbar.h"
#include "frame/messages/help.h"
#include "masters/customers/ctmgoodscreen.h"
#include "screens_fixture.h"

namespace sp::masters::test {
namespace {

using forms::HelpBar;
using forms::RecordBar;

class HelpBarTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    forms::installFrameDialogs();  // the help window, as the program's start gives it
    createTables({"ctm", "ctmkind", "sales", "ctmgood", "cgitem", "sup", "outp", "currency"});
    if (HasFatalFailure()) return;
    frame::setHelpSource(QString());
  }
  void TearDown() override {
    frame::setHelpSource(QString());
    ScreensTest::TearDown();
  }
  // The shipped topics, less those named, as the program folder's own help table.
  void writeTopics(const QStringList& leaveOut = {}) {
    QFile f(QStringLiteral(STOREPOS_SOURCE_DIR "/app/help/helpzq.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString err;
    auto topics = frame::parseHelpText(QString::fromUtf8(f.readAll()), &err);
    ASSERT_TRUE(topics) << err.toStdString();
    topics->removeIf([&](const frame::HelpTopic& t) { return leaveOut.contains(t.topic); });
    ASSERT_TRUE(frame::writeHelpTable(QDir(folder()).filePath(QLatin1String(frame::kHelpTableFile)), *topics, &err))
        << err.toStdString();
  }
  // What the help window that opens next shows; it is closed again.
  void expectHelpWindow(QString* text) {
    QTimer::singleShot(0, [text] {
      QWidget* m = QApplication::activeModalWidget();
      ASSERT_TRUE(m && m->objectName() == "helpzq") << "no help window";
      *text = m->findChild<QPlainTextEdit*>("details")->toPlainText();
      shot(m, "helpzq");
      m->findChild<QPushButton*>("closebtn")->click();
    });
  }
};

TEST_P(HelpBarTest, HelpButtonAndF1ShowTheScreensTopic) {
  writeTopics();
  auto* s = open<CtmgoodScreen>("ctmgood", 2, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(frame::helpSource(), QDir(folder()).filePath("helpzq.dbf")) << "the screen's environment found it";
  auto* bar = s->findChild<HelpBar*>("fhelp1");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->helpButton()->accessibleName(), "說明");
  QString text;
  expectHelpWindow(&text);
  bar->helpButton()->click();
  EXPECT_TRUE(text.startsWith("特價商品建立系統")) << text.toStdString();
  EXPECT_TRUE(text.contains("新增"));

  text.clear();
  frame::installHelpKey();
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  expectHelpWindow(&text);
  QTest::keyClick(s->codeField()->box(), Qt::Key_F1);
  EXPECT_TRUE(text.startsWith("特價商品建立系統"));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_P(HelpBarTest, AScreenWithoutATopicSaysSo) {
  writeTopics({QStringLiteral("ctmgood")});
  auto* s = open<CtmgoodScreen>("ctmgood", 2, 1);
  ASSERT_TRUE(s);
  s->findChild<HelpBar*>("fhelp1")->helpButton()->click();
  EXPECT_EQ(shown, QStringList{"此畫面尚無操作說明"});
}

TEST_P(HelpBarTest, SpecialPricePrintOfAnEmptyListSaysNoData) {
  auto* s = open<CtmgoodScreen>("ctmgood", 2, 1);
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::Print);
  EXPECT_EQ(shown, QStringList{"無資料"});
}

INSTANTIATE_TEST_SUITE_P(Backends, HelpBarTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
