// A selection dragged after a colour-mode change limits the next command as
// it does in any other mode: 全部反转 changes the selection and nothing
// outside it, in every colour mode the mode commands reach.
#include <string>
#include <vector>

#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

class ModeSelectionTest : public MainWindowTest {
 protected:
  // A 24-bit picture of gradients, so that every conversion keeps detail.
  void OpenGradient() {
    const std::string path = TempFile("gradient.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(120, 80, 24));
    const PixelRows r = d.Rows();
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        uint8_t* p = r.Row(y) + x * 3;
        p[0] = static_cast<uint8_t>(x * 2);
        p[1] = static_cast<uint8_t>(y * 3);
        p[2] = static_cast<uint8_t>((x + y) & 0xFF);
      }
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
  COLORREF At(int x, int y) { return GetPixel(Document()->hdc(), x, y); }
  int Label(int i) {
    const std::string s = f->lblPos(static_cast<int16_t>(i)).Caption();
    return std::stoi(s.substr(s.find("：") + std::string("：").size()));
  }
};

TEST_F(ModeSelectionTest, SelectionAfterEveryModeChangeLimitsTheInversion) {
  // RGB is reached from grey.
  struct Mode {
    int32_t from, mode, p1, p2, p3;
  } const modes[] = {{0, 1, 1, 128, 256}, {0, 2, 0, 128, 256}, {0, 3, 0, 0, 256}, {2, 4, 0, 128, 256},
                     {0, 5, 0, 128, 256}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.mode);
    OpenGradient();
    // The selection tool, then the conversion the mode menu makes.
    QButtonXP& tool = f->btnTool(1);
    RECT rc = tool.PixelRect();
    test::Click(tool.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ASSERT_EQ(f->qCanvas1.MouseMode(), 1);
    int32_t p1 = m.p1, p2 = m.p2, p3 = m.p3;
    if (m.from) {
      ASSERT_TRUE(Document()->ChangeColorMode(m.from, p1, p2, p3));
    }
    ASSERT_TRUE(Document()->ChangeColorMode(m.mode, p1, p2, p3));
    ASSERT_EQ(Document()->DIBColorMode, m.mode);
    test::Pump();
    // A new selection dragged in the view, as the read-out shows it.
    HWND view = f->qCanvas1.picPaint.hWnd();
    test::MouseDown(view, 30, 20);
    for (int k = 1; k <= 4; ++k) test::MouseMove(view, 30 + 10 * k, 20 + 8 * k);
    test::MouseUp(view, 70, 52);
    const int l = Label(0), r = Label(1), t = Label(2), b = Label(3);
    ASSERT_LT(l + 10, r);
    ASSERT_LT(t + 10, b);
    const cDIB& d = *Document();
    std::vector<COLORREF> before;
    for (int y = 0; y < d.Height(); ++y)
      for (int x = 0; x < d.Width(); ++x) before.push_back(At(x, y));
    f->mnuColorInvert(0).RaiseClick();
    int inside = 0, outside = 0;
    for (int y = 0; y < d.Height(); ++y)
      for (int x = 0; x < d.Width(); ++x) {
        const bool changed = At(x, y) != before[static_cast<size_t>(y * d.Width() + x)];
        if (x > l && x < r && y > t && y < b) inside += changed;
        else if (x < l - 1 || x > r + 1 || y < t - 1 || y > b + 1) outside += changed;
      }
    EXPECT_GT(inside, (r - l - 1) * (b - t - 1) / 2) << "selection " << l << "," << t << " " << r << "," << b;
    EXPECT_EQ(outside, 0) << "selection " << l << "," << t << " " << r << "," << b;
  }
}

}  // namespace
}  // namespace mwtest
