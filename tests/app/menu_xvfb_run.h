// The menus tried as a new user would: the real editor under Xvfb on a copy
// of a photograph, a selection dragged with the selection tool, then the rows
// of menu_e2e_table.tsv under some menus run by real keys in the one process
// (xvfb_menus.py: menu path → pixels changed inside the selection only, the
// whole image changed, a dialog accepted with Enter, or nothing …), each
// change undone to the same screen. One test per group of menus, each with
// its own Xvfb, so that they run side by side. Skipped where Xvfb, xdotool,
// ImageMagick or Python is missing.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

namespace mwtest {

// The groups of rows, each run by its own test (menu_xvfb_<name>_test.cpp):
// path starts, "!" leaving a start out. Every row lies in exactly one.
struct MenuPart {
  const char* name;
  const char* menus;
};
inline constexpr MenuPart kMenuParts[] = {
    {"file", "文件"},
    {"edit", "编辑|选区|字符画|调色板|帮助"},
    {"adjust", "图像 > 调整"},
    {"image", "图像|!图像 > 调整"},
    {"colour1", "色彩 > 去色留色|色彩 > 颜色变换|色彩 > 反转颜色"},
    {"colour2", "色彩|!色彩 > 去色留色|!色彩 > 颜色变换|!色彩 > 反转颜色"},
    {"filter1", "滤镜 > 模糊|滤镜 > 锐化|滤镜 > 像素化"},
    {"paint", "滤镜 > 绘画效果"},
    {"special", "滤镜 > 特殊效果"},
    {"distort", "滤镜 > 扭曲"},
    {"filter2", "滤镜|!滤镜 > 模糊|!滤镜 > 锐化|!滤镜 > 像素化|!滤镜 > 绘画效果|!滤镜 > 特殊效果|!滤镜 > 扭曲"},
};

// Whether a row's path lies in a part (as xvfb_menus.py chooses).
inline bool InPart(const std::string& path, const std::string& menus) {
  bool in = false, out = false;
  size_t at = 0;
  while (at <= menus.size()) {
    size_t end = menus.find('|', at);
    if (end == std::string::npos) end = menus.size();
    std::string start = menus.substr(at, end - at);
    const bool leave = !start.empty() && start[0] == '!';
    if (leave) start.erase(0, 1);
    if (path == start || path.rfind(start + " > ", 0) == 0) (leave ? out : in) = true;
    at = end + 1;
  }
  return in && !out;
}

class MenuXvfbTest : public MainWindowTest {
 protected:
  // Runs the rows of a part of kMenuParts; pictures of every step in
  // menus_e2e/PART of the build folder.
  void RunRows(const std::string& part) {
    using namespace plat;
    std::string menus;
    for (const MenuPart& p : kMenuParts)
      if (p.name == part) menus = p.menus;
    ASSERT_FALSE(menus.empty()) << part;
    for (const char* tool : {"xvfb-run", "xdotool", "import", "convert", "python3"})
      if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string photo = std::string(APP_FIXTURES) + "/chelsea.png";
    ASSERT_TRUE(f->OpenFile(photo));
    test::Pump();
    RECT wr;
    GetWindowRect(f->hWnd(), &wr);
    auto screen = [&](rt::Control& c, int dx, int dy) {
      RECT r = c.PixelRect();
      POINT p{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
      ClientToScreen(c.Container()->hWnd(), &p);
      return POINT{p.x - wr.left, p.y - wr.top};
    };
    const POINT tool = screen(f->btnTool(1), 0, 0);
    const POINT a = screen(f->qCanvas1, -80, -50), b = screen(f->qCanvas1, 80, 50);
    RECT cr = f->qCanvas1.PixelRect();
    const POINT c0 = screen(f->qCanvas1, -(cr.right - cr.left) / 2, -(cr.bottom - cr.top) / 2);
    const POINT c1 = screen(f->qCanvas1, (cr.right - cr.left) / 2 - 1, (cr.bottom - cr.top) / 2 - 1);
    // The colour pad's tab, the second of the colour panel's three.
    RECT pr = f->qtbPad(2).PixelRect();
    const POINT pad = screen(f->qtbPad(2), -(pr.right - pr.left) / 2 + 69, -(pr.bottom - pr.top) / 2 + 10);

    const std::string out = std::string(APP_OUT) + "/menus_e2e/" + part + "/";
    std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
    const std::string log = out + "menus.log";
    std::ostringstream cmd;
    cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_menus.py " << LUMORA_EXE
        << " " << photo << " " << out << " " << APP_SOURCE << "/menu_e2e_table.tsv " << tool.x << " " << tool.y
        << " " << a.x << " " << a.y << " " << b.x << " " << b.y << " " << c0.x << " " << c0.y << " " << c1.x << " "
        << c1.y << " '" << menus << "' " << pad.x << " " << pad.y << " > " << log << " 2>&1";
    // The command beside the pictures, to run a failed part again by hand.
    std::ofstream(out + "command.sh") << cmd.str() << "\n";
    EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
    std::ifstream in(log);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
      // A wait that ran out says what it saw.
      if (line.rfind("stopped: ", 0) == 0) ADD_FAILURE() << line;
      if (line.rfind("row ", 0) != 0 || line.find(": ") != std::string::npos) continue;
      ++rows;
      EXPECT_NE(line.find(" ok "), std::string::npos) << line;
    }
    EXPECT_GT(rows, 0) << "no row ran; log in " << log;
  }
};

}  // namespace mwtest
