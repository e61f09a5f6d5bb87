// The filter menu's special looks by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, SpecialLooksByRealKeys) { RunRows("special"); }

}  // namespace
}  // namespace mwtest
