// Test main of every test executable: headless Qt, and any "not built:",
// "bad design property" or "unread design property" entry of the platform
// trace fails the running test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/trace.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  plat::SetTraceListener([](const std::string& text) {
    if (text.rfind("not built:", 0) == 0 || text.rfind("bad design property", 0) == 0 ||
        text.rfind("unread design property", 0) == 0)
      ADD_FAILURE() << "platform trace: " << text;
  });
  return RUN_ALL_TESTS();
}
