// The editing canvas on a real X server: a photo-like picture at 50 % with a
// crop box dragged over it (dimmed surroundings, frame and marks), grabbed
// and saved as a screenshot. Exit code 0 when the probes match.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas/qCanvas.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

class frmCanvas : public Form {
 public:
  qCanvas qCanvas1;
  frmCanvas() : Form("frmCanvas", R"(Caption = "画布"  BorderStyle = 1  ScaleMode = 3  StartUpPosition = 2)") {
    Layout(px(700, 480), {Row("qCanvas1", qCanvas1, px(0, 0, 700, 480), "BkBackColor = &H808080  MouseMode = 2")});
  }
};

// Sky, hills and a sun: smooth fields like a photograph.
void Photo(cDIB& d, int W, int H) {
  d.Create(W, H, 24);
  const PixelRows r = d.Rows();
  for (int y = 0; y < H; ++y) {
    uint8_t* p = r.Row(H - 1 - y);
    const double hill = H * (0.62 + 0.08 * std::sin(y * 0.0 + 0.0));
    for (int x = 0; x < W; ++x) {
      const double ridge = H * (0.6 + 0.07 * std::sin(x * 0.006) + 0.03 * std::sin(x * 0.021));
      double R, G, B;
      const double sun = std::hypot(x - W * 0.72, y - H * 0.25);
      if (sun < H * 0.09) {
        R = 255, G = 236, B = 160;
      } else if (y < ridge) {
        const double t = y / ridge;
        R = 90 + 120 * t, G = 150 + 70 * t, B = 235 - 20 * t;
      } else {
        const double t = (y - ridge) / (H - ridge + 1);
        R = 60 + 40 * t + 10 * std::sin(x * 0.05), G = 130 - 50 * t, B = 50 - 20 * t;
      }
      (void)hill;
      p[3 * x] = static_cast<uint8_t>(B), p[3 * x + 1] = static_cast<uint8_t>(G), p[3 * x + 2] = static_cast<uint8_t>(R);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  frmCanvas f;
  f.Show();
  qCanvas& c = f.qCanvas1;
  cDIB photo;
  Photo(photo, 1600, 1000);
  c.SetDIB(photo, true);
  c.ZoomScale(0.5f);  // 800 x 500 in a 700 x 480 view
  DoEvents();
  HWND h = c.picPaint.hWnd();
  test::MouseMove(h, 150, 100);
  test::MouseDown(h, 150, 100);
  test::MouseMove(h, 300, 250);
  test::MouseMove(h, 450, 330);
  test::MouseUp(h, 450, 330);
  POINT origin{0, 0};
  ClientToScreen(c.picPaint.hWnd(), &origin);
  // Inside the box the picture as it is; outside it about half as bright.
  const COLORREF inside = GetPixel(c.BackBuffer.hdc(), 300, 200);
  const COLORREF outside = GetPixel(c.BackBuffer.hdc(), 50, 50);
  backend::Screenshot shot;
  int bad = 0;
  const uint32_t start = timeGetTime();
  for (;;) {
    DoEvents();
    Sleep(20);
    if (timeGetTime() - start < 400) continue;
    if (!backend::GrabScreen(&shot)) {
      std::fprintf(stderr, "screen grab failed\n");
      return 2;
    }
    bad = 0;
    if (shot.At(origin.x + 300, origin.y + 200) != inside) ++bad;
    const COLORREF dim = shot.At(origin.x + 50, origin.y + 50);
    if (std::abs(GetGValue(dim) - GetGValue(outside) / 2) > 2) ++bad;
    if (bad == 0 || timeGetTime() - start > 30000) break;
  }
  std::printf("crop pending %d, box %d,%d-%d,%d, probes %s\n", c.CropPending(), c.CropImageRect().left,
              c.CropImageRect().top, c.CropImageRect().right, c.CropImageRect().bottom, bad ? "MISMATCH" : "ok");
  std::string path = argc > 1 ? argv[1] : "/tmp/lumora_canvas.png";
  if (backend::SaveScreenshot(shot, path)) std::printf("screenshot: %s\n", path.c_str());
  Unload(f);
  std::fflush(stdout);
  return bad == 0 && c.CropPending() ? 0 : 1;
}
