// The dispatch rows of the filter menu's distort, stylise, photo-look,
// special-look, morphology, other and mix submenus (menu_dispatch_table.h),
// in a process of their own.
#include "tests/app/menu_dispatch_table.h"

namespace mwtest {
namespace {

TEST_F(DispatchTest, FilterRowsDistortToOther) { RunRows(dispatch::kSlices[3]); }

}  // namespace
}  // namespace mwtest
