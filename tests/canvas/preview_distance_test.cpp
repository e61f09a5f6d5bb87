// The preview of every operation that takes a distance (a radius, a length,
// a cell or tile size, a wavelength, a shift in pixels): at a fit well below
// 100 % the preview canvas shows OK's result -- the member run on the whole
// picture, called here directly -- scaled to the view by the stretch the
// canvas draws with, to the byte. Previewed on the view's screen-scale copy
// instead, the distance would be taken in view pixels (a 5-pixel radius
// blurring over 20 picture pixels at 25 %). Each operation is the canvas's
// preview id with the values its dialog hands over, as written out here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas_geometry.h"
#include "canvas/qCanvasSimple.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;

// The parameter dialogs' preview: 280 x 210.
class DistancePreviewForm : public Form {
 public:
  qCanvasSimple qCanvasSimple1;
  explicit DistancePreviewForm(int32_t id) : Form("frmPreview", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(280, 210), {Row("qCanvasSimple1", qCanvasSimple1, px(0, 0, 280, 210),
                              "EnableFilter = True  Filter = " + std::to_string(id))});
  }
};

// 960 x 720 (the fit is 0.29) with detail at every scale: one-pixel and
// eight-pixel stripes, blocks, ramps and noise.
void PaintDistancePicture(cDIB& d) {
  ASSERT_TRUE(d.Create(960, 720, 24));
  const PixelRows rows = d.Rows();
  uint32_t seed = 12345;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 960; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>(seed >> 27);
      uint8_t* p = rows.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 - noise : 40 + noise);
      p[1] = static_cast<uint8_t>(x % 2 ? (x * 255 / 959) : 255 - y * 255 / 719);
      p[2] = static_cast<uint8_t>((x / 40 + y / 30) % 3 * 100 + noise);
    }
}

struct DistanceCase {
  const char* what;
  int32_t id;
  std::vector<Variant> values;                  // as the dialog hands them to SetFilter
  std::function<void(cDIBFilter&, cDIB&)> ok;  // the member as OK runs it
};

Variant Whole(int32_t v) { return Variant(v); }

const std::vector<DistanceCase>& DistanceCases() {
  static const std::vector<DistanceCase> cases = {
      {"自定义模糊, radius 3", 79, {Whole(3)}, [](cDIBFilter& e, cDIB& d) { e.模糊(d, 3); }},
      {"径向模糊, length 8", 82, {Whole(8)}, [](cDIBFilter& e, cDIB& d) { e.BlurZoom(d, 8); }},
      {"旋转模糊, 8", 83, {Whole(8)}, [](cDIBFilter& e, cDIB& d) { e.BlurRadian(d, 8); }},
      {"USM锐化, radius 5", 87, {Whole(5), Whole(200), Whole(0)}, [](cDIBFilter& e, cDIB& d) { e.UnsharpMask(d, 5, 200, 0); }},
      {"点化, distance 6", 90, {Whole(6)}, [](cDIBFilter& e, cDIB& d) { e.点化(d, 6); }},
      {"马赛克, cell 8", 91, {Whole(1), Whole(8), Whole(0)}, [](cDIBFilter& e, cDIB& d) { e.MozaicDIB(d, 8, 0); }},
      {"膨胀, 3", 103, {Whole(3)}, [](cDIBFilter& e, cDIB& d) { e.Erode(d, 3); }},
      {"收缩, 3", 104, {Whole(3)}, [](cDIBFilter& e, cDIB& d) { e.Dilate(d, 3); }},
      {"扩散高光, spread 100", 108, {Whole(5), Whole(100), Whole(-128), Whole(3), Whole(0xFFFFFF)},
       [](cDIBFilter& e, cDIB& d) { e.扩散亮光(d, 5, 100, -128, 3, 0xFFFFFF); }},
      {"重影, distance 8", 111, {Whole(4), Whole(8), Whole(0)}, [](cDIBFilter& e, cDIB& d) { e.Fragment(d, 4, 8, 0); }},
      {"瓦片偏转, tiles of 40", 112, {Whole(45), Whole(40), Whole(8)}, [](cDIBFilter& e, cDIB& d) { e.TileReflection(d, 45, 40, 8); }},
      {"水波, wavelength 30", 113, {Whole(30), Whole(10)}, [](cDIBFilter& e, cDIB& d) { e.Wave(d, 30, 10, 0.0f); }},
      {"波浪, wavelength 30", 114, {Whole(30), Whole(10), Whole(1)}, [](cDIBFilter& e, cDIB& d) { e.Ripple(d, 30, 10, true); }},
      {"位移, 100 right and 50 down", 155, {Whole(100), Whole(50), Whole(0), Whole(0xFFFFFF)},
       [](cDIBFilter& e, cDIB& d) { e.OffsetXY(d, 100, 50, 0, 0xFFFFFF); }},
  };
  return cases;
}

using PreviewDistanceTest = formtest::FormTest;

TEST_F(PreviewDistanceTest, PreviewIsTheOkResultScaledToTheView) {
  cDIB picture;
  PaintDistancePicture(picture);
  for (const DistanceCase& c : DistanceCases()) {
    SCOPED_TRACE(c.what);
    DistancePreviewForm f(c.id);
    qCanvasSimple& canvas = drive.Show(f).qCanvasSimple1;
    // Random looks draw the same numbers in preview and OK.
    cDIBFilterBase::Of(canvas.Engine()).NoiseSeed = 7;
    cDIBFilter none;
    canvas.SetDIB(picture, &none);
    canvas.SetFilter(c.values);
    ASSERT_LT(canvas.ZoomScale(), 0.3f);
    cDIB shown;
    ASSERT_TRUE(shown.CreateFromHdc(canvas.picPaint.hDC(), 24));

    cDIB result, want;
    ASSERT_TRUE(picture.CloneDIB(result));
    cDIBFilter e;
    cDIBFilterBase::Of(e).NoiseSeed = 7;
    c.ok(e, result);
    ASSERT_TRUE(shown.CloneDIB(want));
    const canvasgeom::Span x = canvasgeom::VisibleSpan(canvas.ZoomScale(), canvas.PicLeft(), canvas.ZoomWidth(), 960);
    const canvasgeom::Span y = canvasgeom::VisibleSpan(canvas.ZoomScale(), canvas.picTop(), canvas.ZoomHeight(), 720);
    ASSERT_EQ(x.count, 960);
    ASSERT_EQ(y.count, 720);
    result.Stretch(want.hdc(), x.dst, y.dst, x.src, y.src, x.count, y.count, x.size, y.size);

    const PixelRows s = shown.Rows(), w = want.Rows();
    int worst = 0, differing = 0;
    for (int r = 0; r < shown.Height(); ++r)
      for (int k = 0; k < shown.Width() * 3; ++k) {
        const int dv = std::abs(s.Row(r)[k] - w.Row(r)[k]);
        worst = std::max(worst, dv);
        differing += dv != 0;
      }
    EXPECT_EQ(worst, 0) << differing << " bytes differ";
    // The operation shows: the preview is not the plain view.
    cDIB plain;
    canvas.RenderPreview(false, true);
    ASSERT_TRUE(plain.CreateFromHdc(canvas.picPaint.hDC(), 24));
    const PixelRows p = plain.Rows();
    bool changed = false;
    for (int r = 0; r < shown.Height() && !changed; ++r)
      for (int k = 0; k < shown.Width() * 3 && !changed; ++k) changed = s.Row(r)[k] != p.Row(r)[k];
    EXPECT_TRUE(changed);
  }
}

}  // namespace
