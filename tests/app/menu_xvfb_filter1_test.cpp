// The filter menu's blur to paint groups by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, FilterMenuFirstHalfByRealKeys) { RunRows("filter1", "滤镜 > 模糊|滤镜 > 锐化|滤镜 > 像素化|滤镜 > 绘画效果"); }

}  // namespace
}  // namespace mwtest
