// The rest of the colour menu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, ColourMenuRestByRealKeys) { RunRows("colour2"); }

}  // namespace
}  // namespace mwtest
