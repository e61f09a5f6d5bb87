// The colour menu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, ColourMenuByRealKeys) { RunRows("colour", "色彩"); }

}  // namespace
}  // namespace mwtest
