// The filter menu's paint group by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, PaintMenuByRealKeys) { RunRows("paint"); }

}  // namespace
}  // namespace mwtest
