// Drawing surfaces: AutoRedraw images, Cls, Print, Line, PaintPicture, the
// base picture, and Paint while AutoRedraw is False. Expected pixels are
// worked out by hand from the coordinates.
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class DrawForm : public Form {
 public:
  PictureBox pic;
  PictureBox direct;
  rt::Label lbl;
  int paints = 0;
  DrawForm() : Form("frmDraw", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(200, 100), {
        Row("pic", pic, px(0, 0, 60, 60), "AutoRedraw = True  ScaleMode = 3  BorderStyle = 0  BackColor = &HFFFFFF"),
        Row("direct", direct, px(100, 0, 40, 40), "ScaleMode = 3  BorderStyle = 0  BackColor = &H00FF00"),
        Row("lbl", lbl, px(0, 70, 80, 20), R"(Caption = "示例"  BackStyle = 0)"),
    });
    direct.Events.Paint = [this] {
      ++paints;
      direct.Line(0, 0, 9, 9, 0x0000FF, 2);
    };
  }
};

COLORREF At(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

TEST_F(RuntimeTest, LinesBoxesAndFilledBoxesIncludeTheirCornersButNotALinesEnd) {
  DrawForm f;
  f.Show();
  test::Pump();
  PictureBox& p = f.pic;
  HDC dc = p.hDC();
  p.Line(2, 2, 5, 5, 0x0000FF, 2);  // BF: both corners filled
  EXPECT_EQ(At(dc, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(At(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(At(dc, 6, 6), RGB(255, 255, 255));
  EXPECT_EQ(p.CurrentX(), 5.0f);
  p.Line(10, 1, 10, 8, 0xFF0000);  // a line: the end point is not drawn
  EXPECT_EQ(At(dc, 10, 1), RGB(0, 0, 255));
  EXPECT_EQ(At(dc, 10, 7), RGB(0, 0, 255));
  EXPECT_EQ(At(dc, 10, 8), RGB(255, 255, 255));
  p.FillStyle(0);
  p.FillColor(0x00FF00);
  p.Line(20, 20, 30, 24, 0, 1);  // B: black outline, green inside
  EXPECT_EQ(At(dc, 20, 20), RGB(0, 0, 0));
  EXPECT_EQ(At(dc, 30, 24), RGB(0, 0, 0));
  EXPECT_EQ(At(dc, 25, 22), RGB(0, 255, 0));
  EXPECT_EQ(At(dc, 31, 25), RGB(255, 255, 255));
  // The window shows the image once refreshed.
  p.Refresh();
  EXPECT_EQ(ClientPixel(p.hWnd(), 3, 3), RGB(255, 0, 0));
  // Cls: back to BackColor, CurrentX/Y 0.
  p.Cls();
  EXPECT_EQ(At(dc, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(p.CurrentX(), 0.0f);
  EXPECT_EQ(p.CurrentY(), 0.0f);
}

TEST_F(RuntimeTest, PrintAdvancesByLinesAndTextMeasuresInScaleUnits) {
  DrawForm f;
  f.Show();
  PictureBox& p = f.pic;
  float h = p.TextHeight("");
  EXPECT_EQ(p.TextHeight("a\r\nb"), 2 * h);
  p.Print("x\r\ny");
  EXPECT_EQ(p.CurrentY(), 2 * h);
  EXPECT_EQ(p.CurrentX(), 0.0f);
  p.Print("ab", false);
  EXPECT_EQ(p.CurrentX(), p.TextWidth("ab"));
  EXPECT_EQ(p.TextWidth("a\r\nbbb"), p.TextWidth("bbb"));
  // 9-point 宋体 is 12 pixels high, text drawn in ForeColor (black) somewhere in the first line.
  HDC dc = p.hDC();
  bool ink = false;
  for (int y = 0; y < static_cast<int>(h); ++y)
    for (int x = 0; x < 12; ++x) ink |= At(dc, x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(ink);
}

TEST_F(RuntimeTest, BasePictureSurvivesClsAndPaintPictureStretches) {
  DrawForm f;
  f.Show();
  PictureBox& p = f.pic;
  const uint32_t two[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // red green / blue white
  auto pic = StdPicture::FromPixels(2, 2, two);
  p.PaintPicture(pic, 40, 40, 4, 4);  // stretched x2
  HDC dc = p.hDC();
  EXPECT_EQ(At(dc, 41, 41), RGB(255, 0, 0));
  EXPECT_EQ(At(dc, 43, 41), RGB(0, 255, 0));
  EXPECT_EQ(At(dc, 41, 43), RGB(0, 0, 255));
  p.Picture(pic);  // the base: drawn at (0, 0) at its size
  EXPECT_EQ(At(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(At(dc, 41, 41), RGB(255, 255, 255));  // setting it cleared the surface
  p.Line(5, 5, 6, 6, 0, 2);
  p.Cls();
  EXPECT_EQ(At(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(At(dc, 5, 5), RGB(255, 255, 255));
  // Image is a copy of the surface as it is now.
  auto img = p.Image();
  EXPECT_EQ(img->PixelWidth(), 60);
}

TEST_F(RuntimeTest, WithoutAutoRedrawPaintRestoresTheBackgroundAndRaisesPaint) {
  DrawForm f;
  f.Show();
  test::Pump();
  EXPECT_GE(f.paints, 1);
  EXPECT_EQ(ClientPixel(f.direct.hWnd(), 4, 4), RGB(255, 0, 0));
  EXPECT_EQ(ClientPixel(f.direct.hWnd(), 20, 20), RGB(0, 255, 0));
  // Drawing inside Paint does not ask for another Paint.
  int before = f.paints;
  test::Pump();
  EXPECT_EQ(f.paints, before);
  f.direct.Refresh();
  EXPECT_EQ(f.paints, before + 1);
  // Switching AutoRedraw on keeps what the window shows.
  f.direct.AutoRedraw(true);
  EXPECT_EQ(GetPixel(f.direct.hDC(), 4, 4), RGB(255, 0, 0));
}

}  // namespace
}  // namespace rttest
