// The filter menu's distort group by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, DistortMenuByRealKeys) { RunRows("distort"); }

}  // namespace
}  // namespace mwtest
