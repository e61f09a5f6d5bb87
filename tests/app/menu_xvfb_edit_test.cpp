// The edit, selection, character-art, palette and help menus by real keys under Xvfb (menu_xvfb_run.h).
#include "tests/app/menu_xvfb_run.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, SmallMenusByRealKeys) { RunRows("edit"); }

}  // namespace
}  // namespace mwtest
