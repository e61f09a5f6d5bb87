// The dispatch rows of the image menu submenus
// (menu_dispatch_table.h), in a process of their own.
#include "tests/app/menu_dispatch_table.h"

namespace mwtest {
namespace {

TEST_F(DispatchTest, ImageMenuRows) { RunRows(dispatch::kSlices[0]); }

}  // namespace
}  // namespace mwtest
