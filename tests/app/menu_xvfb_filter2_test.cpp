// The rest of the filter menu by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, FilterMenuRestByRealKeys) { RunRows("filter2"); }

}  // namespace
}  // namespace mwtest
