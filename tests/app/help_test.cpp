// The help of every screen the registry opens (the menu's and the front picture menu's among
// them), over the sample store with the shipped topics: its 說明 key, or F1 where it has no help
// bar, shows the screen's own topic, never "此畫面尚無操作說明".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "forms/framework/inputs/inputs.h"
#include "frame/messages/help.h"
#include "samplestore.h"

using namespace sp;

namespace {

class ScreenHelp : public test::SampleStore {
 protected:
  void SetUp() override {
    SampleStore::SetUp();
    if (HasFatalFailure()) return;
    QFile f(QStringLiteral(STOREPOS_SOURCE_DIR "/app/help/helpzq.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString err;
    const auto topics = frame::parseHelpText(QString::fromUtf8(f.readAll()), &err);
    ASSERT_TRUE(topics) << err.toStdString();
    const QString table = QDir(folder()).filePath(QLatin1String(frame::kHelpTableFile));
    ASSERT_TRUE(frame::writeHelpTable(table, *topics, &err)) << err.toStdString();
    frame::setHelpSource(table);
  }
  void TearDown() override {
    frame::setHelpSource(QString());
    SampleStore::TearDown();
  }
};

TEST_P(ScreenHelp, EveryRegisteredScreenShowsItsOwnTopic) {
  QStringList names = frame::ScreenRegistry::instance().names();
  names.sort();
  QStringList missing, wrong;
  int helped = 0;
  for (const QString& name : names) {
    test::onScreen(name, [&](QWidget* screen) {
      shown.clear();
      QString topicText;
      QTimer poll;
      poll.setInterval(10);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m->objectName() != QLatin1String(frame::kHelpWindowName)) return;
        if (auto* t = m->findChild<QPlainTextEdit*>(QStringLiteral("details"))) topicText = t->toPlainText();
        m->close();
      });
      poll.start();
      auto* bar = screen->findChild<forms::HelpBar*>();
      if (bar && bar->isVisibleTo(screen)) bar->helpButton()->click();
      else frame::showScreenHelp(screen);
      poll.stop();
      ++helped;
      if (shown.contains(QStringLiteral("此畫面尚無操作說明")) || topicText.isEmpty()) {
        missing << name;
        return;
      }
      // The screen's topic, not the front page's one found for want of it.
      const auto own = frame::findHelpTopic(name);
      if (!own || topicText != own->details) wrong << name;
    });
  }
  EXPECT_EQ(helped, names.size());
  EXPECT_TRUE(missing.isEmpty()) << "no help topic: " << missing.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(wrong.isEmpty()) << "another screen's topic: " << wrong.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScreenHelp, ::testing::Values(test::Backend::SQLite), test::backendParam);

}  // namespace
