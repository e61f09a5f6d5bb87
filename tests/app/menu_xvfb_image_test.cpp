// The image menu but its adjust submenu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, ImageMenuByRealKeys) { RunRows("image"); }

}  // namespace
}  // namespace mwtest
