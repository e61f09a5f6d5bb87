// The drawing settings of the side panel (粗细, 线型) outlive Close and Open:
// a line drawn on the next document has the width and the dashes the panel
// shows, read back from the document's pixels.
#include <algorithm>
#include <cstring>

#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

class PenTest : public MainWindowTest {
 protected:
  // A 100 x 50 mid-grey document.
  void Open(const std::string& name) {
    const std::string path = TempFile(name);
    cDIB d;
    ASSERT_TRUE(d.Create(100, 50, 24));
    const PixelRows r = d.Rows();
    std::memset(r.bits, 128, static_cast<size_t>(r.stride) * 50);
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
  // A line dragged with the line tool across the view, left to right.
  void DrawLine() {
    QButtonXP& tool = f->btnTool(5);
    RECT rc = tool.PixelRect();
    test::Click(tool.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ASSERT_EQ(f->qCanvas1.MouseMode(), 5);
    HWND view = f->qCanvas1.picPaint.hWnd();
    test::MouseDown(view, 5, 25);
    for (int x = 15; x <= 95; x += 10) test::MouseMove(view, x, 25);
    test::MouseUp(view, 95, 25);
  }
  bool Changed(int x, int y) {
    const cDIB& d = *f->qCanvas1.uc_DIB;
    const uint8_t* p = d.lpBits() + static_cast<ptrdiff_t>(d.Height() - 1 - y) * d.widthBytes() + x * 3;
    return p[0] != 128 || p[1] != 128 || p[2] != 128;
  }
  // Rows the line covers in column x.
  int Thickness(int x) {
    int n = 0;
    for (int y = 0; y < f->qCanvas1.uc_DIB->Height(); ++y) n += Changed(x, y);
    return n;
  }
};

TEST_F(PenTest, WidthAndDashOutliveCloseAndOpen) {
  Open("first.bmp");
  f->qsnLine.Value(4);
  f->cmbLine.ListIndex(2);  // a dash
  for (const char* step : {"open", "close then open"}) {
    SCOPED_TRACE(step);
    if (std::string(step) != "open") f->mnuClose_Click();
    Open(std::string(step) == "open" ? "second.bmp" : "third.bmp");
    // The panel still shows the choice ...
    EXPECT_EQ(f->txtLine.Text(), "4");
    EXPECT_EQ(f->cmbLine.ListIndex(), 2);
    // ... and the line is drawn with it: 4 rows thick, with gaps.
    DrawLine();
    int thick = 0, gaps = 0;
    for (int x = 20; x < 80; ++x) {
      const int t = Thickness(x);
      thick = std::max(thick, t);
      gaps += t == 0;
    }
    EXPECT_EQ(thick, 4);
    EXPECT_GT(gaps, 5);
    EXPECT_LT(gaps, 40);
  }
}

}  // namespace
}  // namespace mwtest
