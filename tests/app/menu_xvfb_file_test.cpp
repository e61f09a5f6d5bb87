// The file menu, its rows that end the document and the run last, by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, FileMenuByRealKeys) { RunRows("file"); }

}  // namespace
}  // namespace mwtest
