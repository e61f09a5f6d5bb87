// How each preview id previews, by its preview of a picture larger than
// the view against OK's result scaled to the view by the stretch the canvas
// draws with.
//
// Every operation that takes a distance (a radius, a length, a cell or tile
// size, a wavelength, a shift in pixels), against the member called
// directly on the whole picture: at a fit well below 100 % the preview is
// OK's result to the byte. Previewed on the view's screen-scale copy
// instead, the distance would be taken in view pixels (a 5-pixel radius
// blurring over 20 picture pixels at 25 %). Each operation is the canvas's
// preview id with the values its dialog hands over, as written out here.
//
// Every id the table says how to preview, against its own member run on the
// whole picture: a whole-image or visible-part preview is that result
// scaled, to the byte; a screen-copy preview shows at each pixel the result
// at one of the picture pixels under it (or beside them: the copy and the
// result's stretch may pick neighbours), which an operation of single
// pixels meets and one of distances or of the whole picture's statistics
// run on the copy does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas/canvas_geometry.h"
#include "canvas/mOperations.h"
#include "canvas/preview_filters.h"
#include "canvas/qCanvasSimple.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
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

// w x h with detail at every scale: one-pixel and eight-pixel stripes,
// blocks, ramps and noise.
void PaintPicture(cDIB& d, int w, int h) {
  ASSERT_TRUE(d.Create(w, h, 24));
  const PixelRows rows = d.Rows();
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>(seed >> 27);
      uint8_t* p = rows.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 - noise : 40 + noise);
      p[1] = static_cast<uint8_t>(x % 2 ? (x * 255 / (w - 1)) : 255 - y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x / 40 + y / 30) % 3 * 100 + noise);
    }
}

// The two-tone picture of picture (black, index 0, where its red is below
// 116: black blocks, white blocks and blocks of speckle), for the binary
// morphology.
void PaintTwoTone(cDIB& d, const cDIB& picture) {
  const int w = picture.Width(), h = picture.Height();
  ASSERT_TRUE(d.Create(w, h, 1));
  const plat::RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  ASSERT_EQ(plat::SetDIBColorTable(d.hdc(), 0, 2, table), 2u);
  const PixelRows from = picture.Rows(), to = d.Rows();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = to.Row(y);
    for (int x = 0; x < w; ++x)
      if (from.Row(y)[x * 3 + 2] >= 116) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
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
  // 960 x 720: the fit is 0.29.
  cDIB picture;
  PaintPicture(picture, 960, 720);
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

// The values handed to preview id id: the row's own list where the
// preview dispatcher reads tables, counts or a method; else each value's
// slider start (half its maximum when it starts at 0), or the value a menu
// item runs it at, or 1; a colour a person picks is a mid blue.
std::vector<Variant> SweepValues(int32_t id, const cDIB& picture) {
  auto table = [](size_t n, uint8_t (*f)(size_t)) {
    Variant::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = f(i);
    return Variant(std::move(b));
  };
  const Variant curve = table(256, [](size_t i) { return static_cast<uint8_t>(i * i / 255); });
  const int32_t h = picture.Height();
  const std::map<int32_t, std::vector<Variant>> own = {
      {3, {Variant(4.0), Variant(1.5)}},
      {5, {Whole(20), Whole(128), Whole(230), Whole(10), Whole(245), Whole(0), Whole(100), Whole(255), Whole(0),
           Whole(255), Whole(30), Whole(128), Whole(255), Whole(0), Whole(230), Whole(0), Whole(150), Whole(200),
           Whole(20), Whole(255)}},
      {9, {curve, curve, curve, curve}},
      {13, {Variant(30.0), Variant(20.0), Variant(-10.0)}},
      {16, {Whole(1), Whole(80), Whole(20), Whole(0), Whole(0), Whole(0), Whole(90), Whole(10), Whole(0), Whole(10),
            Whole(0), Whole(90), Whole(5)}},
      {17, {table(1024,
                  [](size_t i) { return static_cast<uint8_t>(i % 4 == 0 ? i / 4 : i % 4 == 1 ? 255 - i / 4 : i / 8); })}},
      {24, {Whole(2), Variant(0.01)}},
      {28, {Whole(2)}},
      {91, {Whole(1), Whole(8), Whole(0)}},
      {107, {table(static_cast<size_t>(h) * 4,
                   [](size_t i) { return static_cast<uint8_t>(i % 4 == 0 ? (i / 4) % 40 : 0); }),
             Whole(h), Whole(0)}},
      {108, {Whole(5), Whole(100), Whole(-128), Whole(3), Whole(0xFFFFFF)}},
      {151, {Whole(0), Variant(Variant::Bytes(18)), Whole(0)}},
      {152, {Whole(1), Variant(Variant::Bytes(18)), Whole(0)}},
      {153, {Whole(0), Variant(Variant::Bytes(18)), Whole(0)}},
      {154, {Whole(1), Variant(Variant::Bytes(18)), Whole(0)}},
      {155, {Whole(100), Whole(50), Whole(0), Whole(0xFFFFFF)}},
      // Sharpening: 9 in the middle, -1 around it.
      {158, {table(50,
                   [](size_t i) {
                     const size_t e = i / 2, r = e / 5, c = e % 5;
                     const int16_t k = e == 12 ? 9 : (r >= 1 && r <= 3 && c >= 1 && c <= 3) ? -1 : 0;
                     return static_cast<uint8_t>(static_cast<uint16_t>(k) >> (i % 2 * 8));
                   }),
             Whole(1), Whole(0)}},
  };
  if (const auto it = own.find(id); it != own.end()) return it->second;
  std::vector<Variant> v;
  if (id == 15) {
    v.push_back(Whole(0));
    for (int i = 0; i < 36; ++i) v.emplace_back(i % 4 == 0 ? 20.0 : i % 4 == 2 ? -15.0 : 0.0);
    return v;
  }
  const mOperations::Operation& op = *mOperations::Find(id);
  for (size_t k = 0; k < op.count; ++k) {
    const mOperations::Param& p = op.values[k];
    const mOperations::AtOnce& at = op.atOnce[0];
    if (p.max > p.min) v.emplace_back(p.Of(p.start != 0 ? p.start : p.max / 2));
    else if (at.menu && (at.input == mOperations::Input::PickedColour || at.input == mOperations::Input::BackColour) &&
             at.at == static_cast<int8_t>(k))
      v.push_back(Whole(0xC08030));
    else if (at.menu && k < at.values.size()) v.emplace_back(at.values[k]);
    else v.push_back(Whole(1));
  }
  if (id == 163) v = {Whole(0xC08030)};
  return v;
}

TEST_F(PreviewDistanceTest, EachIdPreviewsAsItsRowSays) {
  // 480 x 360 in the 280 x 210 view: the fit is 0.58.
  cDIB colour, twoTone;
  PaintPicture(colour, 480, 360);
  PaintTwoTone(twoTone, colour);
  const int32_t W = colour.Width(), H = colour.Height();
  int32_t last = 0;
  for (const mOperations::Operation& op : mOperations::All()) last = std::max(last, op.last);
  for (int32_t id = 0; id <= last; ++id) {
    const mOperations::Preview how = mOperations::PreviewOf(id);
    const mOperations::Operation* op = mOperations::Find(id);
    if (how == mOperations::Preview::Keep || !*op->member) continue;  // no strategy, or nothing to run
    // Fog and rain draw their random numbers from the image object's device
    // context: a preview and OK never draw the same.
    if (id == 105 || id == 106) continue;
    SCOPED_TRACE("id " + std::to_string(id) + " " + op->member);
    // The binary morphology works on two-tone images only.
    const cDIB& picture = id >= 151 && id <= 154 ? twoTone : colour;
    const std::vector<Variant> values = SweepValues(id, colour);
    if (PreparePreviewFilter(id, values).kind != PreviewCall::Run) {
      ADD_FAILURE() << "the values run nothing";
      continue;
    }
    DistancePreviewForm f(id);
    qCanvasSimple& canvas = drive.Show(f).qCanvasSimple1;
    cDIBFilterBase::Of(canvas.Engine()).NoiseSeed = 7;
    cDIBFilter none;
    canvas.SetDIB(picture, &none);
    canvas.SetFilter(values);
    ASSERT_LT(canvas.ZoomScale(), 0.6f);
    cDIB shown;
    ASSERT_TRUE(shown.CreateFromHdc(canvas.picPaint.hDC(), 24));

    cDIB result;
    ASSERT_TRUE(picture.CloneDIB(result));
    cDIBFilter e;
    cDIBFilterBase::Of(e).NoiseSeed = 7;
    if (!ApplyPreviewFilter(id, values, e, result)) {
      ADD_FAILURE() << "OK fails";
      continue;
    }
    EXPECT_NE(std::memcmp(result.lpBits(), picture.lpBits(), static_cast<size_t>(picture.widthBytes()) * H), 0)
        << "OK changes nothing";
    const canvasgeom::Span x = canvasgeom::VisibleSpan(canvas.ZoomScale(), canvas.PicLeft(), canvas.ZoomWidth(), W);
    const canvasgeom::Span y = canvasgeom::VisibleSpan(canvas.ZoomScale(), canvas.picTop(), canvas.ZoomHeight(), H);
    ASSERT_EQ(x.count, W);
    ASSERT_EQ(y.count, H);
    const PixelRows s = shown.Rows();
    if (how != mOperations::Preview::Screen) {
      cDIB want;
      ASSERT_TRUE(shown.CloneDIB(want));
      result.Stretch(want.hdc(), x.dst, y.dst, x.src, y.src, x.count, y.count, x.size, y.size);
      const PixelRows w = want.Rows();
      int differing = 0;
      for (int r = 0; r < shown.Height(); ++r)
        for (int k = 0; k < shown.Width() * 3; ++k) differing += s.Row(r)[k] != w.Row(r)[k];
      EXPECT_EQ(differing, 0) << "bytes differ from the result scaled";
      continue;
    }
    // Each view pixel against the result's pixels under it and beside them.
    const PixelRows o = result.Rows();
    int missing = 0;
    for (int py = 0; py < y.size; ++py) {
      const int y0 = std::max(y.src + py * y.count / y.size - 1, 0);
      const int y1 = std::min(y.src + ((py + 1) * y.count + y.size - 1) / y.size, H - 1);
      for (int px = 0; px < x.size; ++px) {
        const int x0 = std::max(x.src + px * x.count / x.size - 1, 0);
        const int x1 = std::min(x.src + ((px + 1) * x.count + x.size - 1) / x.size, W - 1);
        const uint8_t* v = s.PicRow(y.dst + py) + (x.dst + px) * 3;
        bool found = false;
        for (int sy = y0; sy <= y1 && !found; ++sy)
          for (int sx = x0; sx <= x1 && !found; ++sx) found = std::memcmp(o.PicRow(sy) + sx * 3, v, 3) == 0;
        missing += !found;
      }
    }
    EXPECT_EQ(missing, 0) << "view pixels show no result pixel under them";
  }
}

}  // namespace
