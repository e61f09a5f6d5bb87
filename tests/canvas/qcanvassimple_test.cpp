// The preview canvas: fit and zoom geometry, the process rectangle taken
// from the caller's engine, the preview classes and which renderings run the
// effect again (through a recording dispatch), the source's own palette.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/mOperations.h"
#include "canvas/qCanvasSimple.h"
#include "canvas/preview_filters.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;

class SimplePreviewForm : public Form {
 public:
  qCanvasSimple qCanvasSimple1;
  std::vector<std::string> log;
  struct Run {
    int32_t l, r, t, b, w, h;
  };
  std::vector<Run> runs;
  explicit SimplePreviewForm(const char* design = "EnableFilter = True  Filter = 5")
      : Form("frmPreview", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 300), {Row("qCanvasSimple1", qCanvasSimple1, px(0, 0, 300, 300), design)});
    qCanvasSimple1.Events.ZoomChange = [this] { log.push_back("ZoomChange"); };
    qCanvasSimple1.Events.SetDIBFinish = [this] { log.push_back("SetDIBFinish"); };
    qCanvasSimple1.Dispatch = [this](qCanvasSimple& c, cDIB& work) {
      const cDIBFilter& e = c.Engine();
      runs.push_back({e.rLeft, e.rRight, e.rTop, e.rBottom, work.Width(), work.Height()});
      return true;
    };
  }
};

using PreviewTest = formtest::FormTest;

TEST_F(PreviewTest, FitCentresAndZoomKeepsTheLeftColumn) {
  SimplePreviewForm f;
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB small;
  ASSERT_TRUE(small.Create(200, 100, 24, 0xFFFFFF));
  c.SetDIB(small);
  EXPECT_EQ(c.ZoomWidth(), 200);
  EXPECT_EQ(c.ZoomHeight(), 100);
  EXPECT_EQ(c.PicLeft(), 50);
  EXPECT_EQ(c.picTop(), 100);
  EXPECT_EQ(f.log, (std::vector<std::string>{"ZoomChange", "SetDIBFinish"}));
  cDIB wide;
  ASSERT_TRUE(wide.Create(600, 300, 24, 0xFFFFFF));
  c.SetDIB(wide);
  EXPECT_EQ(c.ZoomWidth(), 300);
  EXPECT_EQ(c.ZoomHeight(), 150);
  EXPECT_FLOAT_EQ(c.ZoomScale(), 0.5f);
  c.ZoomScale(2);
  EXPECT_EQ(c.PicLeft(), -450);
  c.ZoomScale(3);  // source column 225 stays at the left edge: -675
  EXPECT_EQ(c.PicLeft(), -675);
  EXPECT_EQ(c.PicLeftSrc(), 225);
}

TEST_F(PreviewTest, ProcessRectangleComesFromTheCallersEngine) {
  SimplePreviewForm f;
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(120, 80, 24, 0));
  c.SetDIB(img);  // no engine: all four stay 0
  EXPECT_EQ(c.OriginFilterWidth(), 1);
  cDIBFilter none;  // no selection: the whole image
  c.SetDIB(img, &none);
  EXPECT_EQ(c.OriginFilterWidth(), 120);
  EXPECT_EQ(c.OriginFilterHeight(), 80);
  cDIBFilter sel;
  sel.SetProcessArea(10, 29, 5, 14);
  c.SetDIB(img, &sel);
  EXPECT_EQ(c.OriginFilterWidth(), 20);
  EXPECT_EQ(c.OriginFilterHeight(), 10);
}

TEST_F(PreviewTest, FilterNumbersSelectThePreviewClass) {
  SimplePreviewForm f;
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  EXPECT_EQ(c.PreviewClass(), 2);  // 5 from the design
  const struct { int32_t filter, cls; } table[] = {{130, 2}, {200, 2}, {-1, 2}, {88, 1}, {6, 1},  {0, 0},
                                                   {163, 0}, {156, 0}, {158, 2}, {121, 1}, {74, 0}};
  for (const auto& t : table) {
    c.Filter(t.filter);
    EXPECT_EQ(c.PreviewClass(), t.cls) << t.filter;
  }
  // Every identifier 0..163 previews as its row in the table of operations
  // says or keeps the class (counted at Keep, Screen, Visible, Whole).
  int counted[4] = {0, 0, 0, 0};
  for (int32_t id = 0; id <= 163; ++id) ++counted[static_cast<int>(mOperations::PreviewOf(id))];
  EXPECT_EQ(counted[1] + counted[2] + counted[3] + counted[0], 164);
  EXPECT_EQ(counted[3], 51);  // class 2
  EXPECT_EQ(counted[2], 6);   // class 1
  EXPECT_EQ(counted[1], 51);  // class 0
}

TEST_F(PreviewTest, WholeImagePreviewRunsOnlyWhenAskedToRerun) {
  SimplePreviewForm f;
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(600, 300, 24, 0xFFFFFF));
  cDIBFilter none;
  c.SetDIB(img, &none);
  ASSERT_EQ(f.runs.size(), 1u);
  EXPECT_EQ(f.runs[0].w, 600);
  EXPECT_EQ(f.runs[0].r, 599);
  c.ZoomScale(2);  // redraws the kept result
  HWND h = c.picPaint.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseDown(h, 100, 100);
  test::MouseMove(h, 50, 80);  // pans, plain
  test::MouseUp(h, 50, 80);    // filtered, no rerun
  EXPECT_EQ(f.runs.size(), 1u);
  EXPECT_EQ(c.PicLeft(), -450 - 50);
  c.SetFilter({Variant(int32_t{3})});
  EXPECT_EQ(f.runs.size(), 2u);
  ASSERT_EQ(c.Params().size(), 1u);
  EXPECT_EQ(c.Params()[0].ToLong(), 3);
}

// Each run of a whole-image preview starts from the source's pixels, also
// when the run before changed the working image it keeps (odd width: padded
// rows).
TEST_F(PreviewTest, WholeImagePreviewStartsEachRunFromTheSource) {
  SimplePreviewForm f;
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(101, 7, 24));
  const PixelRows rows = img.Rows();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 101 * 3; ++x) rows.Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 31);
  const size_t bytes = static_cast<size_t>(img.widthBytes()) * 7;
  const std::vector<uint8_t> source(img.lpBits(), img.lpBits() + bytes);
  std::vector<std::vector<uint8_t>> seen;
  c.Dispatch = [&](qCanvasSimple&, cDIB& work) {
    EXPECT_EQ(work.Width(), 101);
    EXPECT_EQ(work.ColorBit(), 24);
    seen.emplace_back(work.lpBits(), work.lpBits() + bytes);
    std::memset(work.lpBits(), 0x55, bytes);  // the effect
    return true;
  };
  cDIBFilter none;
  c.SetDIB(img, &none);
  c.SetFilter({Variant(int32_t{1})});
  c.SetFilter({Variant(int32_t{2})});
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& s : seen) EXPECT_EQ(s, source);
  EXPECT_EQ(std::vector<uint8_t>(img.lpBits(), img.lpBits() + bytes), source);
}

// The levels preview (whole image) through the real dispatch: after two runs
// and a failed one the view and the kept working image are those of a single
// run with the last good values, and the failure leaves the source's copy.
// Odd width (padded rows), a selection, a gradient so that averaging before
// or after the table would differ.
TEST_F(PreviewTest, WholeImagePreviewAfterSeveralRunsEqualsOneRunOfTheLastValues) {
  cDIB img;
  ASSERT_TRUE(img.Create(601, 451, 24));
  const PixelRows rows = img.Rows();
  for (int y = 0; y < 451; ++y)
    for (int x = 0; x < 601 * 3; ++x) rows.Row(y)[x] = static_cast<uint8_t>((x * 5 + y * 3 + (x * y) % 7) & 0xFF);
  const size_t bytes = static_cast<size_t>(img.widthBytes()) * 451;
  const std::vector<uint8_t> source(img.lpBits(), img.lpBits() + bytes);
  cDIBFilter sel;
  sel.SetProcessArea(40, 500, 30, 400);
  auto levels = [](std::initializer_list<int> v) {
    std::vector<Variant> list;
    for (int x : v) list.emplace_back(static_cast<uint8_t>(x));
    return list;
  };
  const std::vector<Variant> first = levels({0, 110, 230, 0, 255, 20, 128, 255, 0, 240, 0, 128, 255, 0, 255, 0, 90, 200, 10, 255});
  const std::vector<Variant> last = levels({30, 100, 200, 5, 250, 0, 128, 255, 0, 255, 0, 140, 255, 40, 255, 0, 128, 255, 0, 255});
  auto realDispatch = [](qCanvasSimple& c, cDIB& work) {
    return ApplyPreviewFilter(c.Filter(), c.Params(), c.Engine(), work);
  };
  auto view = [](qCanvasSimple& c) {
    cDIB v;
    EXPECT_TRUE(v.Create(300, 300, 24));
    BitBlt(v.hdc(), 0, 0, 300, 300, c.picPaint.hDC(), 0, 0, SRCCOPY);
    return std::vector<uint8_t>(v.lpBits(), v.lpBits() + static_cast<size_t>(v.widthBytes()) * 300);
  };
  auto work = [&](qCanvasSimple& c) {
    const cDIB* w = c.WorkImage();
    EXPECT_TRUE(w && w->Width() == 601 && w->Height() == 451 && w->ColorBit() == 24);
    return w ? std::vector<uint8_t>(w->lpBits(), w->lpBits() + bytes) : std::vector<uint8_t>{};
  };

  SimplePreviewForm once;
  qCanvasSimple& one = drive.Show(once).qCanvasSimple1;
  one.Dispatch = realDispatch;
  one.SetDIB(img, &sel);
  one.SetFilter(last);
  const std::vector<uint8_t> wantView = view(one), wantWork = work(one);
  // The kept image is the member's own result on the whole image.
  cDIB member;
  ASSERT_TRUE(img.CloneDIB(member));
  cDIBFilter e;
  e.SetProcessArea(40, 500, 30, 400);
  ASSERT_TRUE(e.调整色阶_多通道(member, 30, 100, 200, 5, 250, 0, 128, 255, 0, 255, 0, 140, 255, 40, 255, 0, 128, 255, 0, 255));
  EXPECT_EQ(wantWork, std::vector<uint8_t>(member.lpBits(), member.lpBits() + bytes));
  EXPECT_NE(wantWork, source);

  SimplePreviewForm steps;
  qCanvasSimple& two = drive.Show(steps).qCanvasSimple1;
  two.Dispatch = realDispatch;
  two.SetDIB(img, &sel);
  two.SetFilter(first);
  two.SetFilter(last);
  EXPECT_EQ(view(two), wantView);
  EXPECT_EQ(work(two), wantWork);
  // Too few values: the member does not run; the copy of the source shows.
  two.SetFilter(levels({1, 2, 3}));
  EXPECT_EQ(work(two), source);
  SimplePreviewForm failed;
  qCanvasSimple& f = drive.Show(failed).qCanvasSimple1;
  f.Dispatch = realDispatch;
  f.SetDIB(img, &sel);  // no values yet: the run fails
  EXPECT_EQ(work(f), source);
  EXPECT_EQ(view(two), view(f));
  EXPECT_EQ(std::vector<uint8_t>(img.lpBits(), img.lpBits() + bytes), source);
}

// Three whole-image previews of one source sharing one working image, each
// rendered after the one before: each shows what it shows alone; a click
// (source while pressed, result on release) shows its result again without a
// run, although the shared image now holds the last one's; another zoom and
// WorkImage run its own effect again.
TEST_F(PreviewTest, PreviewsSharingAWorkingImageKeepTheirOwnResults) {
  cDIB img;
  ASSERT_TRUE(img.Create(601, 451, 24));
  const PixelRows rows = img.Rows();
  for (int y = 0; y < 451; ++y)
    for (int x = 0; x < 601 * 3; ++x) rows.Row(y)[x] = static_cast<uint8_t>((x / 3 + y * 2 + x % 3 * 40) & 0xFF);
  const size_t bytes = static_cast<size_t>(img.widthBytes()) * 451;
  const std::vector<uint8_t> source(img.lpBits(), img.lpBits() + bytes);
  cDIBFilter none;
  // Manual thresholds 60 and 200, and the mean threshold.
  const struct {
    int32_t filter;
    std::vector<Variant> params;
    int threshold;  // -1: the mean
  } cases[] = {{68, {Variant(int32_t{60})}, 60}, {68, {Variant(int32_t{200})}, 200}, {69, {}, -1}};
  auto view = [](qCanvasSimple& c) {
    cDIB v;
    EXPECT_TRUE(v.Create(300, 300, 24));
    BitBlt(v.hdc(), 0, 0, 300, 300, c.picPaint.hDC(), 0, 0, SRCCOPY);
    return std::vector<uint8_t>(v.lpBits(), v.lpBits() + static_cast<size_t>(v.widthBytes()) * 300);
  };
  int runs = 0;
  auto dispatch = [&runs](qCanvasSimple& c, cDIB& work) {
    ++runs;
    return ApplyPreviewFilter(c.Filter(), c.Params(), c.Engine(), work);
  };
  auto start = [&](qCanvasSimple& c, int k) {
    c.Dispatch = dispatch;
    c.Filter(cases[k].filter);
    c.SetDIB(img, &none);
    c.SetFilter(cases[k].params);
  };
  // Each alone: its view at the fit and at 100 %; the member's own result.
  std::vector<std::vector<uint8_t>> fit, full, result;
  for (int k = 0; k < 3; ++k) {
    SimplePreviewForm alone;
    qCanvasSimple& c = drive.Show(alone).qCanvasSimple1;
    start(c, k);
    fit.push_back(view(c));
    c.ZoomScale(1);
    full.push_back(view(c));
    cDIB member;
    ASSERT_TRUE(img.CloneDIB(member));
    cDIBFilter e;
    ASSERT_TRUE(cases[k].threshold < 0 ? e.二值化(member, 0, 0xFFFFFF)
                                       : e.二值化_阈值(member, static_cast<uint8_t>(cases[k].threshold), 0, 0xFFFFFF));
    result.emplace_back(member.lpBits(), member.lpBits() + bytes);
  }
  ASSERT_NE(fit[0], fit[1]);
  ASSERT_NE(fit[1], fit[2]);
  ASSERT_NE(fit[0], fit[2]);

  class Row3 : public Form {
   public:
    std::array<qCanvasSimple, 3> c;
    Row3() : Form("frmRow3", "ScaleMode = 3  BorderStyle = 0") {
      std::vector<Row> rows;
      for (int k = 0; k < 3; ++k)
        rows.push_back(Row("c" + std::to_string(k), c[static_cast<size_t>(k)], px(300 * k, 0, 300, 300),
                           "EnableFilter = True  Filter = 5"));
      Layout(px(900, 300), rows);
    }
  } row;
  drive.Show(row);
  for (int k = 1; k < 3; ++k) row.c[static_cast<size_t>(k)].ShareWorkImage(row.c[0]);
  runs = 0;
  for (int k = 0; k < 3; ++k) start(row.c[static_cast<size_t>(k)], k);
  EXPECT_EQ(runs, 6);  // SetDIB and SetFilter of each
  for (int k = 0; k < 3; ++k) EXPECT_EQ(view(row.c[static_cast<size_t>(k)]), fit[static_cast<size_t>(k)]) << k;

  // A click on the first: the source while pressed, its result on release.
  HWND h = row.c[0].picPaint.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseDown(h, 100, 100);
  EXPECT_NE(view(row.c[0]), fit[0]);
  test::MouseUp(h, 100, 100);
  EXPECT_EQ(view(row.c[0]), fit[0]);
  EXPECT_EQ(runs, 6);

  // Another view of the second: its own effect again.
  row.c[1].ZoomScale(1);
  EXPECT_EQ(view(row.c[1]), full[1]);
  EXPECT_EQ(runs, 7);
  // The second's result is still there; the others run again.
  for (int k : {1, 2, 0}) {
    const cDIB* w = row.c[static_cast<size_t>(k)].WorkImage();
    ASSERT_TRUE(w && w->lpBits() && w->Width() == 601 && w->Height() == 451);
    EXPECT_EQ(std::vector<uint8_t>(w->lpBits(), w->lpBits() + bytes), result[static_cast<size_t>(k)]) << k;
  }
  EXPECT_EQ(runs, 9);
  EXPECT_EQ(row.c[0].WorkImage(), row.c[2].WorkImage());  // one image
  EXPECT_EQ(std::vector<uint8_t>(img.lpBits(), img.lpBits() + bytes), source);
}

TEST_F(PreviewTest, VisibleRectanglePreviewRunsOnEveryFilteredRendering) {
  SimplePreviewForm f("EnableFilter = True  Filter = 88");
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(600, 300, 24, 0xFFFFFF));
  cDIBFilter none;
  c.SetDIB(img, &none);
  ASSERT_EQ(f.runs.size(), 1u);
  // At fit (0.5) class 1 works on the visible source rectangle at full size.
  EXPECT_EQ(f.runs[0].w, 600);
  EXPECT_EQ(f.runs[0].h, 300);
  c.ZoomScale(1);  // 300 x 300 of the source visible
  EXPECT_EQ(f.runs.size(), 2u);
  EXPECT_EQ(f.runs[1].w, 300);
  HWND h = c.picPaint.hWnd();
  test::MouseMove(h, 100, 100);
  test::MouseDown(h, 100, 100, 1);  // right button: plain, no run
  test::MouseUp(h, 100, 100, 1);
  EXPECT_EQ(f.runs.size(), 2u);
  test::AdvanceClock(1000);
  test::Click(h, 120, 100);  // left press (plain) and release (filtered)
  EXPECT_EQ(f.runs.size(), 3u);
}

TEST_F(PreviewTest, ScreenScalePreviewWorksOnTheSelectionInViewColumns) {
  SimplePreviewForm f("EnableFilter = True  Filter = 0");
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(600, 300, 24, 0xFFFFFF));
  cDIBFilter sel;
  sel.SetProcessArea(100, 199, 0, 299);
  c.SetDIB(img, &sel);
  c.ZoomScale(1);  // centred at -150
  c.SetRealPosition(-50, 0);  // scrolled 50 source columns
  ASSERT_FALSE(f.runs.empty());
  const auto& r = f.runs.back();
  EXPECT_EQ(r.w, 300);  // the view's size
  EXPECT_EQ(r.l, 50);
  EXPECT_EQ(r.r, 149);
  // A selection that misses the view draws the source plain: no run.
  cDIBFilter far;
  far.SetProcessArea(500, 590, 0, 299);
  const size_t before = f.runs.size();
  c.SetDIB(img, &far);
  c.ZoomScale(1);
  c.SetRealPosition(0, 0);
  EXPECT_EQ(f.runs.size(), before);
}

TEST_F(PreviewTest, IndexedSourcesShowTheirOwnPalette) {
  SimplePreviewForm f("EnableFilter = False");
  qCanvasSimple& c = drive.Show(f).qCanvasSimple1;
  cDIB img;
  ASSERT_TRUE(img.Create(40, 40, 8));
  RGBQUAD pal[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // 0 red, 1 blue
  SetDIBColorTable(img.hdc(), 0, 2, pal);
  std::memset(img.lpBits(), 0, img.Size());
  c.SetDIB(img);
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 20, 20), RGB(255, 0, 0));
  cDIB clear;
  ASSERT_TRUE(clear.Create(40, 40, 32));  // transparent: the checkerboard shows
  c.SetDIB(clear);
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 0, 0), RGB(204, 204, 204));
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 8, 0), RGB(255, 255, 255));
  formtest::FormDriver::Capture(f, "qcanvassimple_checker.png");
}

}  // namespace
