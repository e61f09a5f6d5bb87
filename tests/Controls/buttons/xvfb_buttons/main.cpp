// A form of skinned buttons in every colour style, surface style, frame style
// and shape, two tab containers and the side panel (stacked, with two tab
// containers), shown on a real X server (xcb under Xvfb), grabbed back and
// saved as a screenshot. Exit code 0 when the probes match.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/QTab.h"
#include "Controls/buttons/QTabHead.h"
#include "platform/runtime/controls.h"
#include "platform/backend/backend.h"
#include "tests/support/runtime/screen_probe.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

class frmButtons : public Form {
 public:
  std::array<QButtonXP, 7> cmdStyle;
  std::array<QButtonXP, 8> cmdSurface, cmdFrame;
  std::array<QButtonXP, 4> cmdShape;
  QButtonXP chkOne, optA, optB;
  QTab tabPad, tabThin;
  PictureBox picOne, picTwo, picThree, picFour, picFive;
  QTabHead qFrameRight;
  ControlArray<QTab> qtbPad;
  PictureBox picNav, picHist, picLayer;

  frmButtons()
      : Form("frmButtons", R"(Caption = "按钮"  BorderStyle = 1  ScaleMode = 3  BackColor = &HF3F3F3  StartUpPosition = 2)") {
    static const char* names[] = {"WinXP", "经典", "Office", "Mac", "系统", "自定义", "主题"};
    std::vector<Row> rows;
    for (int i = 0; i < 7; ++i)
      rows.push_back(Row("cmdStyle" + std::to_string(i), cmdStyle[i], px(10, 10 + i * 34, 100, 30),
                         std::string("Text = \"") + names[i] + "\"  ColorStyle = " + std::to_string(i) +
                             "  ButtonXPStyle = 2  Button3DStyle = 2  BackColor = &HC08040  ForeColor = &HFFFFFF"));
    for (int i = 0; i < 8; ++i)
      rows.push_back(Row("cmdSurface" + std::to_string(i), cmdSurface[i], px(120, 10 + i * 34, 100, 30),
                         "Text = \"表面 " + std::to_string(i) + "\"  ColorStyle = 0  ButtonXPStyle = " +
                             std::to_string(i) + "  Button3DStyle = 2  Text3DStyle = 1  ForeColor = &HFFFFFF"));
    for (int i = 0; i < 8; ++i)
      rows.push_back(Row("cmdFrame" + std::to_string(i), cmdFrame[i], px(230, 10 + i * 34, 100, 30),
                         "Text = \"边框 " + std::to_string(i) + "\"  ColorStyle = 1  ButtonXPStyle = 0  Button3DStyle = " +
                             std::to_string(i) + "  Button3DDrawWidth = 2"));
    for (int i = 0; i < 4; ++i)
      rows.push_back(Row("cmdShape" + std::to_string(i), cmdShape[i], px(340, 10 + i * 44, 100, 40),
                         "Text = \"形状\"  ColorStyle = 3  ButtonXPStyle = 2  Button3DStyle = 1  RoundX = 14  RoundY = 14"
                         "  Shape = " + std::to_string(i)));
    rows.push_back(Row("chkOne", chkOne, px(340, 190, 100, 26),
                       R"(Text = "复选"  Mode = 1  Value = True  ColorStyle = 2  ButtonXPStyle = 4  Button3DStyle = 3)"));
    rows.push_back(Row("optA", optA, px(340, 222, 48, 26), R"(Text = "甲"  Mode = 2  Value = True  ColorStyle = 0  ButtonXPStyle = 6)"));
    rows.push_back(Row("optB", optB, px(392, 222, 48, 26), R"(Text = "乙"  Mode = 2  ColorStyle = 0  ButtonXPStyle = 6)"));
    rows.push_back(Row("tabPad", tabPad, px(455, 10, 230, 130), "AutoSize = True"));
    rows.push_back(Row("picOne", picOne, px(0, 0, 210, 90), R"(Tag = "信息"  BackColor = &HFFFFFF)").In(tabPad));
    rows.push_back(Row("picTwo", picTwo, px(0, 0, 210, 90), R"(Tag = "导航")").In(tabPad));
    rows.push_back(Row("picThree", picThree, px(0, 0, 210, 90), R"(Tag = "直方图")").In(tabPad));
    rows.push_back(Row("tabThin", tabThin, px(455, 150, 230, 130), "AutoSize = True  ThinFrame = True"));
    rows.push_back(Row("picFour", picFour, px(0, 0, 200, 90), R"(Tag = "文字"  BackColor = &HF1F1F1)").In(tabThin));
    rows.push_back(Row("picFive", picFive, px(0, 0, 200, 90), R"(Tag = "阴影")").In(tabThin));
    // The side panel stands at 790 and moves WidthMax - WidthMin to the left when shown.
    rows.push_back(Row("qFrameRight", qFrameRight, px(790, 10, 166, 270), "WidthMax = 166"));
    rows.push_back(Row("qtbPad", qtbPad, 0, px(3, 18, 160, 120), "").In(qFrameRight));
    rows.push_back(Row("picNav", picNav, px(0, 0, 150, 90), R"(Tag = "导航"  BackColor = &HFFFFFF)").In(qtbPad.DesignElement(0)));
    rows.push_back(Row("picHist", picHist, px(0, 0, 150, 90), R"(Tag = "直方图")").In(qtbPad.DesignElement(0)));
    rows.push_back(Row("qtbPad", qtbPad, 1, px(3, 138, 160, 110), "").In(qFrameRight));
    rows.push_back(Row("picLayer", picLayer, px(0, 0, 150, 80), R"(Tag = "颜色"  BackColor = &HF1F1F1)").In(qtbPad.DesignElement(1)));
    Layout(px(900, 290), rows);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  frmButtons f;
  f.Show();
  POINT origin{0, 0};
  ClientToScreen(f.hWnd(), &origin);
  const testsupport::ScreenProbe probes[] = {
      {120, 10, RGB(0, 128, 255), "WinXP frame corner"},         // frame 0xFF8000
      {340 + 10, 54 + 20, RGB(243, 243, 243), "square margin"},  // shape 1: beside the 40 x 40 square
      {340, 98, RGB(243, 243, 243), "rounded corner"},            // shape 2: cut corner
      {724 + 80, 10, RGB(0x2F, 0x5F, 0xA8), "side panel header"},  // top line of the header strip
      {724, 10 + 100, RGB(0x2F, 0x5F, 0xA8), "side panel frame"},  // left side of the frame
  };
  const int rc = testsupport::ProbeScreen(origin, probes, argc > 1 ? argv[1] : "/tmp/lumora_buttons_form.png");
  Unload(f);
  return rc;
}
