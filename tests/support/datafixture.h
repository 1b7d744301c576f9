#pragma once
// A fresh program state over a fresh ST on each backend: a temporary program folder, the globals
// and flag strings of a new install, a message recorder, the registered definitions and one
// connection; the test creates the tables it needs and adds rows to them.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "frame/messages/msgbox.h"
#include "schema/st_builder.h"
#include "support/dbfixture.h"
#include "support/programstate.h"

namespace sp::test {

class DataFixture : public DbFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    resetProgramState(dir_.path());
    recordMessages(shown, always(answer));
    schema::registerSt();
    DbFixture::SetUp();
  }
  void TearDown() override { clearProgramState(); }

  QStringList shown;  // text of every message, without its letter
  int answer = frame::kMsgOk;
  QTemporaryDir dir_;  // the program folder
};

}  // namespace sp::test
