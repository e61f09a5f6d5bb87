// The file menu, its quitting rows last, by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, FileMenuByRealKeys) { RunRows("file", "文件"); }

}  // namespace
}  // namespace mwtest
