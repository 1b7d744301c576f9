// The frame's own windows (login form, console, help window, machine number, the title and
// About screens) come from the layer above it; the program hands them over at start-up, and so
// does this test program before its tests run.
#include <gtest/gtest.h>

#include "forms/framedialogs/framedialogs.h"

namespace {

class FrameDialogsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { sp::forms::installFrameDialogs(); }
};

[[maybe_unused]] ::testing::Environment* const kFrameDialogs =
    ::testing::AddGlobalTestEnvironment(new FrameDialogsEnvironment);

}  // namespace
