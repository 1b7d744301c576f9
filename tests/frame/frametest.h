#pragma once
// A program folder of its own and a message recorder for every frame test.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "frame/globals.h"
#include "frame/msgbox.h"
#include "support/programstate.h"

namespace sp::frame::test {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    sp::test::resetProgramState(dir_.path(), sp::test::Flags::Blank);
    sp::test::recordMessages(shown, sp::test::always(answer), sp::test::Record::All,
                             sp::test::MessageForm::TitleAndText);
  }
  void TearDown() override { sp::test::clearProgramState(); }
  QString folder() const { return dir_.path(); }

  QStringList shown;  // "title|text" of every message
  int answer = kMsgOk;

 private:
  QTemporaryDir dir_;
};

}  // namespace sp::frame::test
