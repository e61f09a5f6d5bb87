// The filter menu's distort to other groups by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, FilterMenuSecondHalfByRealKeys) { RunRows("filter2", "滤镜 > 扭曲|滤镜 > 风格化|滤镜 > 图片效果|滤镜 > 特殊效果|滤镜 > 二值运算|滤镜 > 其他"); }

}  // namespace
}  // namespace mwtest
