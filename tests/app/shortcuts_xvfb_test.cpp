// The main window's menu shortcuts work whichever control of the side panes
// holds the keyboard: under Xvfb with openbox, after 色彩 > 补色, Ctrl+Z
// undoes and Ctrl+Y redoes it with a pattern just picked from the 填充 list
// (and after a click on the grey canvas area), after a number typed into the
// R box of 调色 and Tab, and with 200 % just picked from the zoom list of the
// 导航 page, where Ctrl+S then saves (xvfb_shortcuts.py). Skipped where
// Xvfb, openbox, xdotool, xprop, xwininfo or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;
using plat::rt::ComboBox;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, MenuShortcutsWorkWhileASidePaneControlHasTheKeysUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/shortcuts_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "shortcuts.log";
  // The 导航 tab's head: the second of the first pane's tabs.
  const QTab::TabEntry& nav = f->qtbPad(0).Entry(1);
  // The height of a row of a combo box's list.
  auto row = [](ComboBox& c) { return static_cast<int>(SendMessage(c.hWnd(), CB_GETITEMHEIGHT, 0, 0)); };
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_shortcuts.py " << LUMORA_EXE << " "
      << APP_FIXTURES << "/chelsea.png " << out << " " << CanvasInsetArgs() << " " << PlaceArgs(f->cmbFill) << " "
      << row(f->cmbFill) << " " << PlaceArgs(f->QCA.txtRGB[0]) << " "
      << PointArgs(f->qtbPad(0).hWnd(), 6 + nav.left + (nav.width - 10) / 2, 15) << " " << PlaceArgs(f->cmbZoom) << " "
      << row(f->cmbZoom) << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  for (const char* name : {"fill", "rgb", "zoom"})
    EXPECT_NE(text.find(std::string("check ") + name + " ok"), std::string::npos) << name << "\n" << text;
}

}  // namespace
}  // namespace mwtest
