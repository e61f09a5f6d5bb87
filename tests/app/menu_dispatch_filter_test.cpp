// The dispatch rows of the filter menu's blur, sharpen, pixelate and paint submenus
// (menu_dispatch_table.h), in a process of their own.
#include "tests/app/menu_dispatch_table.h"

namespace mwtest {
namespace {

TEST_F(DispatchTest, FilterRowsBlurToPaint) { RunRows(dispatch::kSlices[2]); }

}  // namespace
}  // namespace mwtest
