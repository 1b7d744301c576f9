#pragma once
// A program folder of its own and a message recorder for every frame test.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "frame/globals.h"
#include "frame/msgbox.h"

namespace sp::frame::test {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    setProgramFolder(dir_.path());
    globals() = Globals{};
    setMessageSink([this](const Message& m) {
      shown.append(m.title + QLatin1Char('|') + m.text);
      return answer;
    });
  }
  void TearDown() override {
    setMessageSink({});
    setInitHook({});
    globals() = Globals{};
    setProgramFolder(QString());
  }
  QString folder() const { return dir_.path(); }

  QStringList shown;  // "title|text" of every message
  int answer = kMsgOk;

 private:
  QTemporaryDir dir_;
};

}  // namespace sp::frame::test
