// The filter menu's blur, sharpen and pixelate groups by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, BlurSharpenPixelateByRealKeys) { RunRows("filter1"); }

}  // namespace
}  // namespace mwtest
