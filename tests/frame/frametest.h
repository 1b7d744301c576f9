#pragma once
// A program folder of its own and a message recorder for every frame test.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"
#include "support/programstate.h"
#include "support/testdb.h"

namespace sp::frame::test {

// The flag strings stay blank unless a suite asks for those of a new install.
class FrameTest : public ::testing::Test {
 protected:
  explicit FrameTest(sp::test::Flags flags = sp::test::Flags::Blank) : flags_(flags) {}
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    sp::test::resetProgramState(dir_.path(), flags_);
    sp::test::recordMessages(shown, sp::test::always(answer), sp::test::Record::All,
                             sp::test::MessageForm::TitleAndText);
  }
  void TearDown() override { sp::test::clearProgramState(); }
  QString folder() const { return dir_.path(); }

  QStringList shown;  // "title|text" of every message
  int answer = kMsgOk;

 private:
  sp::test::Flags flags_;
  QTemporaryDir dir_;
};

// A frame test over a fresh set of databases and one connection, closed before the program
// state goes.
class FrameDbTest : public FrameTest {
 protected:
  using FrameTest::FrameTest;
  void openDatabase(sp::test::Backend backend) {
    tdb_ = std::make_unique<sp::test::TestDatabase>(backend);
    QString err;
    db_ = tdb_->connect(&err);
    ASSERT_TRUE(db_) << err.toStdString();
  }
  void TearDown() override {
    db_.reset();
    tdb_.reset();
    FrameTest::TearDown();
  }

  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::unique_ptr<db::Database> db_;
};

}  // namespace sp::frame::test
