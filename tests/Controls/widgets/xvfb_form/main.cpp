// A form with progress bars in several modes, the frames, the tree list and
// the two position pads, shown on a real X server, grabbed back and saved as
// a screenshot. Exit code 0 when the probes match.
#include <cstdio>
#include <string>
#include <vector>

#include "Controls/widgets/NinePad.h"
#include "Controls/widgets/QTabHeadSimple.h"
#include "Controls/widgets/QTabSimple.h"
#include "Controls/widgets/QTreeList.h"
#include "Controls/widgets/TextNinePad.h"
#include "Controls/widgets/qProgressBar.h"
#include "platform/backend/backend.h"
#include "tests/support/runtime/screen_probe.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

// One form holds five horizontal progress bars in different block, theme and text modes inside the
// fraTop frame, a vertical bar, two more frames, a tree list and two position pads. The Load
// handler adds two tree nodes with their info rows and sets the text pad's index. main shows the
// form, refreshes the list and maps the client origin to the screen. It then checks seven
// client-pixel probes and returns ProbeScreen's result after unloading.
class frmWidgets : public Form {
 public:
  QTabSimple fraTop;
  qProgressBar pb0, pb1, pb2, pb3, pb4, pbV;
  QTabHeadSimple fraHead;
  QTabSimple fraSkin;
  QTreeList lst;
  NinePad pad;
  TextNinePad tpad;

  frmWidgets()
      : Form("frmWidgets", R"(Caption = "控件"  BorderStyle = 1  ScaleMode = 3  BackColor = &H80000005
                             StartUpPosition = 2)") {
    // The Rows ending in .In(fraTop) place those bars in the fraTop frame, and the others sit on
    // the form itself.
    Layout(px(680, 380), {
        Row("fraTop", fraTop, px(8, 8, 440, 170), "ThinFrame = True  ScanLine = True  Moon = True"),
        Row("pb0", pb0, px(12, 10, 400, 20), "Value = 45").In(fraTop),
        Row("pb1", pb1, px(12, 40, 400, 20),
            "Value = 60  ProgressBlock = 1  BlockFill = 1  BlockFrame = 1  ProBarColor = &H40A030").In(fraTop),
        Row("pb2", pb2, px(12, 70, 400, 20), "Value = 70  ProgressBlock = 2  TextShowMode = 0").In(fraTop),
        Row("pb3", pb3, px(12, 100, 400, 20),
            "Value = 50  ProgressBlock = 3  ProBarColor = &HC08040  TextShowMode = 0").In(fraTop),
        Row("pb4", pb4, px(12, 130, 400, 20),
            R"(Value = 80  ProgressTheme = 1  GraColorBegin = &HFF8000  GraColorEnd = &H80FF  TextShowMode = 2  Text = "正在处理"  TextColorMode = 0)")
            .In(fraTop),
        Row("pbV", pbV, px(456, 8, 20, 200), "Value = 35  ProgressBarMode = 1"),
        Row("fraHead", fraHead, px(8, 186, 210, 100), ""),
        Row("fraSkin", fraSkin, px(228, 186, 220, 100), "ScanLine = True  Moon = True"),
        Row("lst", lst, px(488, 8, 184, 280), "ItemWidth = 70"),
        Row("pad", pad, px(8, 296, 72, 72), ""),
        Row("tpad", tpad, px(100, 296, 74, 74), ""),
    });
    Events.Load = [this] {
      lst.AddNode("图像");
      // n chooses the node that the following rows go under: 0 for the first node added.
      int32_t n = 0;
      lst.AddNodeInfo(n, "宽度", "640");
      lst.AddNodeInfo(n, "高度", "480");
      lst.AddNodeInfo(n, "位深", "24");
      lst.AddNode("相机");
      // The second node's rows use index 1.
      n = 1;
      lst.AddNodeInfo(n, "型号", "Lumora 1");
      lst.AddNodeInfo(n, "曝光", "1/125");
      tpad.PadIndex(5);
    };
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  frmWidgets f;
  f.Show();
  // The list is refreshed after Show, once Load has filled it, and before any pixel is read.
  f.lst.Refresh();
  POINT origin{0, 0};
  ClientToScreen(f.hWnd(), &origin);
  // The two pbV probes check the vertical bar: blue near its bottom edge (y 198 of 8..208) and
  // white near its top, showing that the fill starts from the bottom.
  const testsupport::ScreenProbe probes[] = {
      {12 + 2 + 8, 10 + 10, RGB(0, 0, 255), "continuous bar"},
      {12 + 300, 10 + 10, RGB(255, 255, 255), "bar background"},
      {8, 8 + 60, RGB(113, 113, 113), "thin frame"},
      {456 + 10, 8 + 190, RGB(0, 0, 255), "vertical bar bottom"},
      {456 + 10, 8 + 20, RGB(255, 255, 255), "vertical bar top"},
      {488 + 60, 8 + 9, RGB(210, 210, 210), "tree list head"},
      {100, 296 + 40, RGB(150, 150, 150), "text pad border"},
  };
  // The default path is used when no argument is given.
  const int rc = testsupport::ProbeScreen(origin, probes, argc > 1 ? argv[1] : "/tmp/lumora_widgets_form.png");
  Unload(f);
  return rc;
}
