// The editing canvas on the offscreen platform: layout, selection and the
// engine's process rectangle, each tool's press / move / release through the
// backend's test input, the crop box and the order of the notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

class CanvasForm : public Form {
 public:
  qCanvas qCanvas1;
  Log log;
  explicit CanvasForm(int w = 400, int h = 300) : Form("frmCanvas", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(w, h), {Row("qCanvas1", qCanvas1, px(0, 0, w, h), "ZoomScale = Single(1)  MouseMode = 1")});
    auto& e = qCanvas1.Events;
    auto note = [this](const char* s) { return [this, s] { log.push_back(s); }; };
    auto note4 = [this](const char* s) {
      return [this, s](int32_t l, int32_t t, int32_t r, int32_t b) {
        log.push_back(std::string(s) + " " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) +
                      "," + std::to_string(b));
      };
    };
    auto note2 = [this](const char* s) {
      return [this, s](int32_t x, int32_t y) {
        log.push_back(std::string(s) + " " + std::to_string(x) + "," + std::to_string(y));
      };
    };
    e.MouseMove = note2("MouseMove");
    e.MouseUp = note2("MouseUp");
    e.ClipChange = note4("ClipChange");
    e.FocusChange = note4("FocusChange");
    e.FocusChanged = note4("FocusChanged");
    e.ZoomChange = note("ZoomChange");
    e.FocusDisable = note("FocusDisable");
    e.PicMove = note("PicMove");
    e.DrawLineFinish = note("DrawLineFinish");
    e.DrawTextFinish = note("DrawTextFinish");
    e.ColorSucker = note2("ColorSucker");
    e.SuckerColor = [this](uint8_t r, uint8_t g, uint8_t b, int16_t a, int32_t i) {
      log.push_back("SuckerColor " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
                    std::to_string(a) + "," + std::to_string(i));
    };
    e.PaintFinish = note("PaintFinish");
    e.ProgressEnd = [this](int32_t&) { log.push_back("ProgressEnd"); };
  }
  bool Has(const std::string& s) const {
    for (const auto& l : log)
      if (l == s) return true;
    return false;
  }
  Log Without(const std::string& prefix) const {
    Log out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) != 0) out.push_back(l);
    return out;
  }
};

class CanvasTest : public formtest::FormTest {
 protected:
  // The form shown; its canvas.
  static qCanvas& Show(CanvasForm& f) {
    f.Show();
    test::Pump();
    return f.qCanvas1;
  }
  // The form shown with a W x H gradient as the canvas's new document.
  static qCanvas& ShowGradient(CanvasForm& f, cDIB& img, int W, int H) {
    qCanvas& c = Show(f);
    Gradient(img, W, H);
    c.SetDIB(img, true);
    return c;
  }
  // A W x H 24-bit image whose pixel (x, y) is (x & 255, y & 255, 7).
  static void Gradient(cDIB& d, int W, int H, int bits = 24) {
    ASSERT_TRUE(d.Create(W, H, bits));
    const PixelRows r = d.Rows();
    const int n = bits / 8;
    for (int y = 0; y < H; ++y) {
      uint8_t* p = r.Row(H - 1 - y);
      for (int x = 0; x < W; ++x) {
        p[n * x] = 7;
        p[n * x + 1] = static_cast<uint8_t>(y);
        p[n * x + 2] = static_cast<uint8_t>(x);
        if (n == 4) p[n * x + 3] = 255;
      }
    }
  }
  static void Drag(HWND h, std::vector<POINT> pts) {
    test::AdvanceClock(1000);  // never a double click
    test::MouseMove(h, pts[0].x, pts[0].y);
    test::MouseDown(h, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) test::MouseMove(h, pts[i].x, pts[i].y);
    test::MouseUp(h, pts.back().x, pts.back().y);
  }
};

TEST_F(CanvasTest, FitCentresAndNeverEnlarges) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB small;
  Gradient(small, 100, 50);
  c.SetDIB(small, true);
  c.ZoomScale(0);
  EXPECT_EQ(c.ZoomWidth(), 100);
  EXPECT_EQ(c.ZoomHeight(), 50);
  EXPECT_EQ(c.PicLeft(), 150);
  EXPECT_EQ(c.picTop(), 125);
  EXPECT_EQ(c.PicWidth(), 100);
  cDIB big;
  Gradient(big, 1000, 500);
  c.SetDIB(big);  // another size: laid out again, zoom stays "fit"
  EXPECT_EQ(c.ZoomWidth(), 400);
  EXPECT_EQ(c.ZoomHeight(), 200);
  EXPECT_EQ(c.PicLeft(), 0);
  EXPECT_EQ(c.picTop(), 50);
  EXPECT_FLOAT_EQ(c.ZoomScale(), 0.4f);
  // The view shows the whole image reduced: pixel (200, 100) of the view is
  // about image (500, 250): red 500 & 255 = 244, green 250.
  const COLORREF px = GetPixel(c.picPaint.hDC(), 200, 100);
  EXPECT_NEAR(GetRValue(px), 244, 3);
  EXPECT_NEAR(GetGValue(px), 250, 3);
  // Zoom 1 -> 2 while scrolled keeps the left column: -100 -> -200.
  c.ZoomScale(1);
  EXPECT_EQ(c.PicLeft(), -300);  // centred: (400 - 1000) / 2
  c.SetRealPosition(-100, 0);
  EXPECT_EQ(c.PicLeft(), -100);
  c.ZoomScale(2);
  EXPECT_EQ(c.PicLeft(), -200);
  EXPECT_EQ(c.PicLeftSrc(), 100);
  // SetRealPosition past the ends stops there.
  c.SetRealPosition(10, 10);
  EXPECT_EQ(c.PicLeft(), 0);
  EXPECT_EQ(c.picTop(), 0);
  c.SetRealPosition(-100000, -100000);
  EXPECT_EQ(c.PicLeft(), 400 - 2000);
  EXPECT_EQ(c.picTop(), 300 - 1000);
}

TEST_F(CanvasTest, SelectionDragSetsTheProcessRectangleAndClearingResetsIt) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 1000, 500);  // scale 1, centred: PicLeft -300, picTop -100
  ASSERT_EQ(c.PicLeft(), -300);
  ASSERT_EQ(c.picTop(), -100);
  f.log.clear();
  HWND h = c.picPaint.hWnd();
  Drag(h, {{10, 20}, {30, 40}, {50, 60}});
  // View (10, 20)-(50, 60) is image (310, 120)-(350, 160).
  EXPECT_EQ(c.SelImageRect(), (canvasgeom::Rect{310, 120, 350, 160}));
  EXPECT_TRUE(f.Has("FocusDisable"));
  EXPECT_TRUE(f.Has("FocusChange 310,120,330,140"));
  EXPECT_TRUE(f.Has("FocusChanged 310,120,350,160"));
  EXPECT_TRUE(f.Has("MouseUp 350,160"));
  EXPECT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{310, 349, 120, 159}));
  // The ants move on each timer tick.
  const int ants = c.AntsIndex();
  c.Timer1_Timer();
  EXPECT_EQ(c.AntsIndex(), (ants + 1) % 16);
  // Clearing the selection gives the engine the whole image again.
  c.SetFocusDisable();
  EXPECT_TRUE(c.SelImageRect().Empty());
  EXPECT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{0, -1, 0, -1}));
}

TEST_F(CanvasTest, SelectionToTheImageEdgeKeepsTheLastColumnAndRow) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);  // centred at 150, 125; picPaint is the picture
  Drag(c.picPaint.hWnd(), {{40, 10}, {70, 30}, {100, 50}});
  EXPECT_EQ(c.SelImageRect(), (canvasgeom::Rect{40, 10, 100, 50}));
  EXPECT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{40, 99, 10, 49}));
}

TEST_F(CanvasTest, DraggingPastTheRightEdgeScrollsUntilThePictureEnds) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 1000, 500);
  HWND h = c.picPaint.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseDown(h, 100, 100);
  test::MouseMove(h, 450, 100);  // 50 past the right edge: scrolls by 50
  EXPECT_EQ(c.PicLeft(), -350);
  test::MouseMove(h, 800, 100);  // 400 more would pass the end at -600
  EXPECT_EQ(c.PicLeft(), -600);
  test::MouseUp(h, 800, 100);
  // The anchor moved with the first scroll only (to view 50); at -600 that
  // is image column 650.
  EXPECT_EQ(c.SelImageRect().left, 650);
  EXPECT_EQ(c.SelImageRect().right, 1000);
}

TEST_F(CanvasTest, ClickWithoutMovingLeavesNoSelection) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);
  test::Click(c.picPaint.hWnd(), 20, 20);
  EXPECT_TRUE(c.SelImageRect().Empty());
  // The press gave the engine (0, W - 1, 0, H - 1), the repaint in the
  // selection tool the whole image as (0, -1, 0, -1).
  EXPECT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{0, -1, 0, -1}));  // A click with the pan tool after a selection also hands the engine the
  // whole image again (the selection it worked on is gone).
  Drag(c.picPaint.hWnd(), {{10, 10}, {30, 30}});
  ASSERT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{10, 29, 10, 29}));
  c.MouseMode(ToolPan);
  test::AdvanceClock(1000);
  test::Click(c.picPaint.hWnd(), 20, 20);
  EXPECT_TRUE(c.SelImageRect().Empty());
  EXPECT_EQ(c.ProcessArea(), (std::array<int32_t, 4>{0, -1, 0, -1}));
}

TEST_F(CanvasTest, ModifySelectionGrowsAndShrinks) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);
  Drag(c.picPaint.hWnd(), {{10, 10}, {20, 20}});
  f.log.clear();
  c.ModifySelection(5, true);
  EXPECT_EQ(c.SelImageRect(), (canvasgeom::Rect{5, 5, 25, 25}));
  EXPECT_TRUE(f.Has("FocusChanged 5,5,25,25"));
  c.ModifySelection(10, false);  // (15, 15)-(15, 15): empty
  EXPECT_TRUE(c.SelImageRect().Empty());
  EXPECT_TRUE(f.Has("FocusDisable"));
  f.log.clear();
  c.ModifySelection(1, true);  // nothing to change
  EXPECT_TRUE(f.log.empty());
}

TEST_F(CanvasTest, PanToolDragsThePicture) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 1000, 500);
  c.MouseMode(ToolPan);
  Drag(c.picPaint.hWnd(), {{200, 100}, {230, 90}, {260, 80}});
  EXPECT_EQ(c.PicLeft(), -300 + 60);
  EXPECT_EQ(c.picTop(), -100 - 20);
  // -240 + 190 = -50; vertically -120 + 190 = 70 stops at 0.
  Drag(c.picPaint.hWnd(), {{200, 100}, {390, 290}});
  EXPECT_EQ(c.PicLeft(), -50);
  EXPECT_EQ(c.picTop(), 0);
  // The other way it stops at the right end: 400 - 1000.
  Drag(c.picPaint.hWnd(), {{300, 200}, {0, 200}, {-400, 200}});
  EXPECT_EQ(c.PicLeft(), -600);
}

TEST_F(CanvasTest, ShiftLinesSnapAndShapesAreDrawnIntoTheImage) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB img;
  ASSERT_TRUE(img.Create(100, 50, 24, 0xFFFFFF));
  c.SetDIB(img, true);  // 1:1, centred at (150, 125)
  c.DrawForeColor(0x0000FF);  // red pen
  c.MouseMode(ToolLine);
  f.log.clear();
  HWND h = c.picPaint.hWnd();
  test::KeyDown(VK_SHIFT);
  Drag(h, {{10, 10}, {20, 11}, {30, 12}});  // e = 8.28 > 2: horizontal
  test::KeyUp(VK_SHIFT);
  EXPECT_TRUE(f.Has("DrawLineFinish"));
  const COLORREF on = GetPixel(c.uc_DIB->hdc(), 20, 10);
  EXPECT_GT(GetRValue(on), 200);
  EXPECT_LT(GetGValue(on), 120);
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 30, 12), 0xFFFFFFu);
  // Rectangle (50, 5)-(70, 15) with Shift: a 10 x 10 square.
  c.MouseMode(ToolRectangle);
  test::KeyDown(VK_SHIFT);
  Drag(h, {{50, 5}, {60, 10}, {70, 15}});
  test::KeyUp(VK_SHIFT);
  EXPECT_NE(GetPixel(c.uc_DIB->hdc(), 55, 5), 0xFFFFFFu);   // top edge inside the square
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 66, 5), 0xFFFFFFu);   // beyond its width
}

TEST_F(CanvasTest, EyedropperSamplesOnPressMoveAndRelease) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB img;
  Gradient(img, 100, 50, 32);
  c.SetDIB(img, true);
  c.MouseMode(ToolEyedropper);
  f.log.clear();
  HWND h = c.picPaint.hWnd();
  test::MouseDown(h, 12, 34, 1);  // right button: samples, no drag follows
  EXPECT_TRUE(f.Has("SuckerColor 12,34,7,255,-1"));
  test::MouseUp(h, 12, 34, 1);
  f.log.clear();
  Drag(h, {{3, 4}, {5, 6}});
  EXPECT_EQ(f.Without("MouseMove"),
            (Log{"FocusDisable", "ColorSucker 3,4", "SuckerColor 3,4,7,255,-1", "ColorSucker 5,6",
                 "SuckerColor 5,6,7,255,-1", "MouseUp 5,6", "ColorSucker 5,6", "SuckerColor 5,6,7,255,-1"}));
}

TEST_F(CanvasTest, FloodFillFillsTheConnectedArea) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB img;
  ASSERT_TRUE(img.Create(40, 20, 24, 0xFFFFFF));
  // A black wall at x = 20.
  for (int y = 0; y < 20; ++y) SetPixel(img.hdc(), 20, y, 0);
  c.SetDIB(img, true);
  c.DrawForeColor(0x00FF00);
  c.MouseMode(ToolFloodFill);
  Drag(c.picPaint.hWnd(), {{5, 5}, {6, 5}});
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 0, 0), 0x00FF00u);
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 19, 19), 0x00FF00u);
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 20, 3), 0u);
  EXPECT_EQ(GetPixel(c.uc_DIB->hdc(), 30, 3), 0xFFFFFFu);
}

TEST_F(CanvasTest, CropBoxCropsToTheBoxAndReportsInOrder) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);
  c.MouseMode(ToolCrop);
  Drag(c.picPaint.hWnd(), {{10, 5}, {40, 25}, {70, 35}});
  ASSERT_TRUE(c.CropPending());
  EXPECT_EQ(c.CropImageRect(), (canvasgeom::Rect{10, 5, 70, 35}));
  EXPECT_TRUE(c.imgResize(0).Visible());
  // The move handle covers the box; the bottom-right corner lies past it.
  EXPECT_EQ(c.imgResize(0).PixelRect().left, 10);
  EXPECT_EQ(c.imgResize(5).PixelRect().left, 70);
  EXPECT_EQ(c.imgResize(5).PixelRect().top, 35);
  f.log.clear();
  c.mnuClip_Click(0);
  EXPECT_EQ(c.uc_DIB->Width(), 60);
  EXPECT_EQ(c.uc_DIB->Height(), 30);
  EXPECT_FALSE(c.CropPending());
  EXPECT_FALSE(c.imgResize(0).Visible());
  // The image now starts at old (10, 5).
  const COLORREF p = GetPixel(c.uc_DIB->hdc(), 0, 0);
  EXPECT_EQ(GetRValue(p), 10);
  EXPECT_EQ(GetGValue(p), 5);
  const Log order = f.Without("PicMove");
  ASSERT_GE(order.size(), 2u);
  auto clip = std::find(order.begin(), order.end(), "ClipChange 0,0,0,0");
  ASSERT_NE(clip, order.end());
  EXPECT_EQ(*(clip + 1), "PaintFinish");
}

TEST_F(CanvasTest, CropQuestionCancelKeepsTheToolAndTheBox) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);
  c.MouseMode(ToolCrop);
  Drag(c.picPaint.hWnd(), {{10, 5}, {70, 35}});
  ASSERT_TRUE(c.CropPending());
  c.AskCrop = [] { return int16_t{2}; };
  c.MouseMode(ToolSelect);
  EXPECT_EQ(c.MouseMode(), ToolCrop);
  EXPECT_TRUE(c.CropPending());
  c.AskCrop = [] { return int16_t{7}; };  // No: the box goes, the image stays
  c.MouseMode(ToolSelect);
  EXPECT_EQ(c.MouseMode(), ToolSelect);
  EXPECT_FALSE(c.CropPending());
  EXPECT_EQ(c.uc_DIB->Width(), 100);
}

TEST_F(CanvasTest, EngineRunThatChangesTheSizeLaysTheViewOutAgain) {
  CanvasForm f;
  cDIB img;
  qCanvas& c = ShowGradient(f, img, 100, 50);
  c.ZoomScale(0);
  Drag(c.picPaint.hWnd(), {{10, 10}, {20, 20}});
  f.log.clear();
  int32_t mode = 255, w = 40, h = 30, l = 0, t = 0, back = 0;
  c.uc_DIBFilter->ResizeMap(*c.uc_DIB, mode, w, h, l, t, back);
  EXPECT_EQ(f.log, (Log{"ProgressEnd", "FocusDisable", "ZoomChange", "PaintFinish", "PicMove"}));
  EXPECT_EQ(c.PicLeft(), 180);
  EXPECT_EQ(c.picTop(), 135);
}

TEST_F(CanvasTest, PropertiesRoundTripThroughTheBag) {
  CanvasForm f;
  qCanvas& c = Show(f);
  EXPECT_EQ(c.MouseMode(), 1);
  EXPECT_EQ(c.GridSize(), 8);
  EXPECT_EQ(c.GridForeColor(), 0xCCCCCC);
  EXPECT_EQ(c.DrawForeColor(), 0xFFFFFF);
  EXPECT_EQ(c.uc_Draw->DrawColor1(), 0xFFFFFFFFu);
}

}  // namespace

namespace {

TEST_F(CanvasTest, ReducedViewsAverageTheImageAndFollowItsChanges) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB img;
  // Columns alternately black and white: at 25 % each view pixel averages
  // two of each: (0 + 255 + 0 + 255) / 4 = 127.5 -> 128.
  ASSERT_TRUE(img.Create(800, 400, 24, 0xFFFFFF));
  for (int x = 0; x < 800; x += 2)
    for (int y = 0; y < 400; ++y) SetPixel(img.hdc(), x, y, 0);
  c.SetDIB(img, true);
  c.ZoomScale(0.25f);
  EXPECT_EQ(c.ZoomWidth(), 200);
  const HDC dc = c.picPaint.hDC();
  EXPECT_NEAR(GetRValue(GetPixel(dc, 50, 50)), 128, 1);
  EXPECT_NEAR(GetGValue(GetPixel(dc, 199, 99)), 128, 1);
  // A fill of a white image with the flood-fill tool shows at once.
  cDIB white;
  ASSERT_TRUE(white.Create(800, 400, 24, 0xFFFFFF));
  c.SetDIB(white);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 255, 255));
  c.DrawForeColor(0x0000FF);
  c.MouseMode(ToolFloodFill);
  Drag(c.picPaint.hWnd(), {{10, 10}, {11, 10}});
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 0, 0));
}

}  // namespace

namespace {

TEST_F(CanvasTest, TransparentPixelsShowTheCheckerboard) {
  CanvasForm f;
  qCanvas& c = Show(f);
  cDIB img;
  ASSERT_TRUE(img.Create(64, 32, 32));  // all zero: transparent
  c.SetDIB(img, true);
  const HDC dc = c.picPaint.hDC();
  // 8-pixel squares, the top-left one in GridForeColor (204, 204, 204).
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(204, 204, 204));
  EXPECT_EQ(GetPixel(dc, 8, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 8, 8), RGB(204, 204, 204));
  EXPECT_EQ(GetPixel(dc, 63, 31), RGB(204, 204, 204));  // square (7, 3)
  formtest::FormDriver::Capture(f, "qcanvas_checker.png");
}

}  // namespace

namespace {

// The reduced copy worked out by hand: f x f block averages rounded half up,
// smaller blocks at the right and bottom edges; 32 bits weigh the colours by
// alpha. Image row y is storage row H - 1 - y in both.
void ExpectHandReduced(const qCanvas& c, int f) {
  const cDIB& d = *c.uc_DIB;
  const int W = d.Width(), H = d.Height(), n = d.ColorBit() / 8;
  const int rw = (W + f - 1) / f, rh = (H + f - 1) / f;
  ASSERT_EQ(c.reduced_.Width(), rw);
  ASSERT_EQ(c.reduced_.Height(), rh);
  const PixelRows s = d.Rows(), r = c.reduced_.Rows();
  int wrong = 0;
  for (int by = 0; by < rh; ++by)
    for (int bx = 0; bx < rw; ++bx) {
      uint32_t sum[4] = {0, 0, 0, 0}, cnt = 0;
      for (int y = by * f; y < std::min(H, by * f + f); ++y)
        for (int x = bx * f; x < std::min(W, bx * f + f); ++x) {
          const uint8_t* p = s.Row(H - 1 - y) + n * x;
          const uint32_t a = n == 4 ? p[3] : 1;
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
          sum[3] += a;
          ++cnt;
        }
      const uint8_t* q = r.Row(rh - 1 - by) + n * bx;
      const uint32_t wsum = n == 4 ? sum[3] : cnt;
      for (int k = 0; k < 3; ++k) {
        const uint32_t want = wsum ? (sum[k] + wsum / 2) / wsum : 0;
        wrong += q[k] != want;
      }
      if (n == 4) wrong += q[3] != (sum[3] + cnt / 2) / cnt;
    }
  EXPECT_EQ(wrong, 0) << "factor " << f << ", " << n * 8 << " bits";
}

// Noise: every byte its own.
void Noise(cDIB& d, int W, int H, int bits) {
  ASSERT_TRUE(d.Create(W, H, bits));
  const PixelRows r = d.Rows();
  uint32_t s = 99;
  for (int y = 0; y < H; ++y)
    for (int64_t i = 0; i < r.stride; ++i) r.Row(y)[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
}

TEST_F(CanvasTest, ReducedCopyRebuildsOnlyTheBandsWhoseRowsChanged) {
  for (const int bits : {24, 32}) {
    for (const float zoom : {0.125f, 0.3f}) {
      CanvasForm f;
      qCanvas& c = Show(f);
      cDIB img;
      Noise(img, 203, 131, bits);  // neither side a multiple of the factor
      c.SetDIB(img, true);
      c.ZoomScale(zoom);
      const int fac = zoom < 0.2f ? 8 : 3, bands = (131 + fac - 1) / fac;
      EXPECT_EQ(c.reducedBandsBuilt_, bands);
      ExpectHandReduced(c, fac);
      // A member inverting its process rectangle (rows 20..29), as the
      // engine reports it: only the bands of those rows are reduced again.
      c.uc_DIBFilter->SetProcessArea(30, 90, 20, 29);
      ASSERT_TRUE(c.uc_DIBFilter->反色(*c.uc_DIB, 30));
      const int inner = 29 / fac - 20 / fac + 1;
      EXPECT_EQ(c.reducedBandsBuilt_, inner);
      ExpectHandReduced(c, fac);
      // A change outside the rectangle reported (the last row and row 3) is
      // found by its rows all the same.
      const PixelRows r = c.uc_DIB->Rows();
      r.Row(0)[5] ^= 0x40;
      r.Row(130 - 3)[bits / 8 * 202] ^= 0x01;
      int32_t ms = 0;
      c.uc_DIBFilter->SetProcessArea(30, 90, 20, 29);
      c.uc_DIBFilter->events.ProgressEnd(ms);
      EXPECT_EQ(c.reducedBandsBuilt_, inner + 2);
      ExpectHandReduced(c, fac);
      // A repaint with nothing changed reduces nothing.
      c.Refresh();
      EXPECT_EQ(c.reducedBandsBuilt_, 0);
      ExpectHandReduced(c, fac);
      // A whole new picture of the same size: every band.
      Noise(img, 203, 131, bits);
      img.Rows().Row(64)[0] ^= 0xFF;
      c.TakeDIB(img);
      ExpectHandReduced(c, fac);
    }
  }
}

}  // namespace
