// Real-display check: under Xvfb (xcb platform), a frameless window and a
// decorated one, each with a child, are painted through our layer, shown on
// the X server, grabbed back through the backend and compared pixel by pixel.
// Exit code 0 when every probe matches; the screenshot path is printed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

// The fill colour is kept in the window's user data, which Make sets.
COLORREF ColorOf(HWND h) { return static_cast<COLORREF>(GetWindowLong(h, GWL_USERDATA)); }

// Paints the whole client area in the window's colour and leaves everything else to DefWindowProc.
LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(ColorOf(h));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

// The colour is set after creation, and the invalidation makes the next paint use it instead of
// the zero the user data held before.
HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, COLORREF c) {
  HWND r = CreateWindowEx(0, "XvfbProbe", "探针", style, x, y, w, h, parent, HMENU(1u), HINSTANCE(), nullptr);
  SetWindowLong(r, GWL_USERDATA, static_cast<LONG_PTR>(c));
  InvalidateRect(r, nullptr, TRUE);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  std::printf("platform: %s\n", backend::PlatformName().c_str());
  WNDCLASSEX wc;
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "XvfbProbe";
  RegisterClassEx(&wc);

  const COLORREF red = RGB(220, 30, 30), green = RGB(30, 200, 60), blue = RGB(20, 40, 230),
                 yellow = RGB(240, 220, 20);
  // The frameless window and the decorated one each get a child with its own colour, so each probe
  // can tell which window drew a pixel.
  HWND frameless = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 240, 160, HWND(), red);
  Make(WS_CHILD | WS_VISIBLE, 20, 20, 60, 50, frameless, green);
  HWND decorated = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 360, 80, 220, 150, HWND(), blue);
  Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 60, 80, 60, decorated, yellow);

  // Let the server map and expose the windows.
  backend::Screenshot shot;
  // Probes are in screen coordinates. The frameless client starts at 41 inside its one-pixel
  // border, so its child at 20, 20 is probed at 41+20+5. Border probes expect black.
  struct Probe {
    int x, y;
    COLORREF want;
    const char* what;
  } probes[] = {
      {40, 40, RGB(0, 0, 0), "frameless border"},
      {45, 45, red, "frameless client"},
      {41 + 20 + 5, 41 + 20 + 5, green, "frameless child"},
      {41 + 230, 41 + 150, red, "frameless far corner"},
      {365, 85, blue, "decorated client"},
      {360 + 100, 80 + 60, RGB(0, 0, 0), "decorated child border"},
      {360 + 105, 80 + 65, yellow, "decorated child"},
  };
  // Pumps messages every 20 ms and grabs nothing during the first 300 ms. It then grabs again on
  // every pass until all probes match or 30 s have passed.
  int bad = 0;
  uint32_t start = timeGetTime();
  for (;;) {
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    Sleep(20);
    if (timeGetTime() - start < 300) continue;
    if (!backend::GrabScreen(&shot)) {
      std::fprintf(stderr, "screen grab failed\n");
      return 2;
    }
    // The count is reset on each grab, so only the last screenshot decides the result.
    bad = 0;
    for (const Probe& p : probes)
      if (shot.At(p.x, p.y) != p.want) ++bad;
    if (bad == 0 || timeGetTime() - start > 30000) break;
  }
  // Reports every probe of the last grab, matched or not.
  for (const Probe& p : probes) {
    COLORREF got = shot.At(p.x, p.y);
    std::printf("%-24s (%4d,%4d) want %06X got %06X %s\n", p.what, p.x, p.y, p.want, got,
                got == p.want ? "ok" : "MISMATCH");
  }
  std::string path = argc > 1 ? argv[1] : "/tmp/lumora_xvfb_check.png";
  if (backend::SaveScreenshot(shot, path)) std::printf("screenshot: %s\n", path.c_str());
  DestroyWindow(frameless);
  DestroyWindow(decorated);
  std::fflush(stdout);
  // The exit code is 0 when all probes match and 1 on a mismatch. Earlier returns of 2 mean Qt did
  // not start or the grab failed.
  return bad == 0 ? 0 : 1;
}
