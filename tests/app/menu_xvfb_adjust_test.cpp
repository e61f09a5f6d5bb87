// The image menu's adjust submenu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, AdjustMenuByRealKeys) { RunRows("adjust"); }

}  // namespace
}  // namespace mwtest
