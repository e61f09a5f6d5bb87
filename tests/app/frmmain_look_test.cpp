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

namespace mwtest {
namespace {

// The side panel as a column of buttons: every tab shows its icon from
// ilTab, found under its page name.
TEST_F(MainWindowTest, SidePanelTabsShowTheirIcons) {
  const char* const pages[] = {"picPadInfo",  "picPadNavigate", "picPadMap",      "picPadLine",
                               "picPadColor", "picPadColorPad", "picPadColorList"};
  for (const char* p : pages) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(f->ilTab.ImageExist(Variant(p)));
    const cDIB* d = f->ilTab.ImagePtr(Variant(p));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Width(), 16);
    EXPECT_EQ(d->Height(), 16);
  }
  f->qFrameRight.StyleMode(1);
  test::Pump();
  // Group i's buttons are numbered i * 10 + j.
  const int16_t buttons[] = {0, 1, 2, 10, 20, 21, 22};
  for (int16_t k : buttons) {
    SCOPED_TRACE(k);
    QButtonXP& b = f->qFrameRight.btnTabs(k);
    EXPECT_TRUE(IsWindowVisible(b.hWnd()));
    EXPECT_NE(b.PicDIB().hDib(), HBITMAP());
  }
  // The icon is on the screen: the information icon's blue disc on the
  // first button.
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  backend::Screenshot shot = testsupport::OurScreen(wr.right, wr.bottom);
  RECT br;
  GetWindowRect(f->qFrameRight.btnTabs(0).hWnd(), &br);
  int blue = 0;
  for (int y = br.top; y < br.bottom; ++y)
    for (int x = br.left; x < br.right; ++x) {
      const COLORREF c = shot.At(x, y);
      if (c == RGB(0x3B, 0x78, 0xC8) || c == RGB(0x24, 0x54, 0x8F)) ++blue;
    }
  EXPECT_GT(blue, 20);
  const RECT pr = f->qFrameRight.PixelRect();
  POINT o{0, 0};
  ClientToScreen(f->hWnd(), &o);
  backend::Screenshot crop;
  crop.width = pr.right - pr.left;
  crop.height = pr.bottom - pr.top;
  for (int y = o.y + pr.top; y < o.y + pr.bottom; ++y)
    for (int x = o.x + pr.left; x < o.x + pr.right; ++x)
      crop.pixels.push_back(shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)]);
  const std::string path = std::string(APP_OUT) + "/side_panel_tab_icons.png";
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
}  // namespace mwtest

namespace mwtest {
namespace {

// The palette pad's page shows all sixteen rows of cells: the pad's grid,
// 16 x 9 + 1 pixels square with its frame around, lies wholly on the screen
// inside the page.
TEST_F(MainWindowTest, PalettePadPageShowsEverySixteenthRowCell) {
  f->qtbPad(2).TabCurrentIndex(1);
  test::Pump();
  ASSERT_TRUE(IsWindowVisible(f->picPadColorPad.hWnd()));
  RECT page, grid;
  GetWindowRect(f->picPadColorPad.hWnd(), &page);
  GetWindowRect(f->QPalColor.picPad.hWnd(), &grid);
  EXPECT_EQ(grid.right - grid.left, 145);
  EXPECT_EQ(grid.bottom - grid.top, 145);
  // The grid and the three-pixel frame around it inside the page.
  EXPECT_GE(grid.left - 3, page.left);
  EXPECT_GE(grid.top - 3, page.top);
  EXPECT_LE(grid.right + 3, page.right);
  EXPECT_LE(grid.bottom + 3, page.bottom);
  // And on the screen: the grid's last line (row 144, grey 90) is drawn.
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  backend::Screenshot shot = testsupport::OurScreen(wr.right, wr.bottom);
  for (int x = grid.left; x < grid.right; x += 9) EXPECT_EQ(shot.At(x, grid.top + 144), RGB(90, 90, 90)) << x;
  RECT pr;
  GetWindowRect(f->qFrameRight.hWnd(), &pr);
  backend::Screenshot crop;
  crop.width = pr.right - pr.left;
  crop.height = pr.bottom - pr.top;
  for (int y = pr.top; y < pr.bottom; ++y)
    for (int x = pr.left; x < pr.right; ++x)
      crop.pixels.push_back(shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)]);
  const std::string path = std::string(APP_OUT) + "/side_panel_palette_pad.png";
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
}  // namespace mwtest
