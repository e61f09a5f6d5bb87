// The main window as it draws itself, with a picture open: written to a PNG
// (our composition of the offscreen screen) to be looked at, and checked at
// a few places that do not depend on fonts.
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/backend/our_screen.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

// Sky over hills: smooth fields like a photograph.
void Landscape(cDIB& d, int W, int H) {
  d.Create(W, H, 24);
  const PixelRows r = d.Rows();
  for (int y = 0; y < H; ++y) {
    uint8_t* p = r.Row(H - 1 - y);
    const double ridge = H * (0.6 + 0.07 * std::sin(0.0));
    for (int x = 0; x < W; ++x) {
      const double top = H * (0.58 + 0.08 * std::sin(x * 0.02));
      double R, G, B;
      if (y < top) {
        const double t = y / top;
        R = 90 + 120 * t, G = 150 + 70 * t, B = 235 - 20 * t;
      } else {
        const double t = (y - top) / (H - top + 1);
        R = 60 + 40 * t, G = 130 - 50 * t, B = 50 - 20 * t;
      }
      (void)ridge;
      p[3 * x] = static_cast<uint8_t>(B), p[3 * x + 1] = static_cast<uint8_t>(G), p[3 * x + 2] = static_cast<uint8_t>(R);
    }
  }
}

TEST_F(MainWindowTest, DrawsItsFramesPanelsAndThePicture) {
  const std::string file = TempFile("landscape.bmp");
  cDIB photo;
  Landscape(photo, 480, 320);
  ASSERT_TRUE(photo.SaveBMP(file));
  ASSERT_TRUE(f->OpenFile(file));
  f->qCanvas1.Events.FocusChanged(10, 20, 29, 59);
  test::Pump();
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  backend::Screenshot shot = testsupport::OurScreen(wr.right, wr.bottom);
  const char* out = std::getenv("LUMORA_MAINWIN_PNG");
  backend::SaveScreenshot(shot, out ? std::string(out) : formtest::FormDriver::OutDir() + "/lumora_mainwin_offscreen.png");
  POINT o{0, 0};
  ClientToScreen(f->hWnd(), &o);
  // The picture at 100 % in the middle of the canvas: its centre pixel.
  RECT c = f->qCanvas1.PixelRect();
  const int cx = o.x + (c.left + c.right) / 2, cy = o.y + (c.top + c.bottom) / 2;
  EXPECT_EQ(shot.At(cx, cy), GetPixel(photo.hdc(), 240, 160));
  // The canvas's grey around the picture.
  EXPECT_EQ(shot.At(o.x + c.left + 3, o.y + c.top + 3), 0xA0A0A0u);
}

}  // namespace
}  // namespace mwtest
