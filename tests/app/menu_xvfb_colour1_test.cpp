// The colour menu's channel groups by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, ColourChannelMenusByRealKeys) { RunRows("colour1"); }

}  // namespace
}  // namespace mwtest
