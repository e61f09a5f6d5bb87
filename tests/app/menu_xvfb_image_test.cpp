// The image menu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, ImageMenuByRealKeys) { RunRows("image", "图像"); }

}  // namespace
}  // namespace mwtest
