// Painting: paint messages, window DCs clipped to what is visible, frames,
// window regions, layered windows and the screen DC.
#include <cstring>

#include "platform/user/backend_iface.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kDesktop = RGB(0, 78, 152);

void Fill(HWND h, COLORREF c, bool window = false) {
  HDC dc = window ? GetWindowDC(h) : GetDC(h);
  HBRUSH b = CreateSolidBrush(c);
  RECT r{0, 0, 1000, 1000};
  FillRect(dc, &r, b);
  ReleaseDC(h, dc);
  DeleteObject(b);
}

TEST_F(UserTest, PaintMessagesAndUpdateRegions) {
  HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
  ClearLog();
  test::Pump();
  EXPECT_EQ(Msgs(h, {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}),
            (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
  EXPECT_EQ(ScreenPixel(0, 0), RGB(0, 0, 0));  // our one-pixel border
  EXPECT_EQ(ScreenPixel(1, 1), kWhite);        // the class brush
  // Invalidation accumulates; UpdateWindow paints at once; a validated window
  // gets no WM_PAINT.
  RECT r1{10, 10, 20, 20}, r2{30, 5, 40, 15};
  InvalidateRect(h, &r1, FALSE);
  InvalidateRect(h, &r2, FALSE);
  RECT u;
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u, (RECT{10, 5, 40, 20}));
  ClearLog();
  UpdateWindow(h);
  EXPECT_EQ(Msgs(h, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
  EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
  InvalidateRect(h, nullptr, TRUE);
  ValidateRect(h, nullptr);
  ClearLog();
  test::Pump();
  EXPECT_TRUE(Msgs(h, {WM_PAINT}).empty());
  // RDW_UPDATENOW with children paints them synchronously.
  HWND c = Child(h, 10, 10, 20, 20);
  test::Pump();
  ClearLog();
  RedrawWindow(h, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(Msgs(HWND(), {WM_PAINT}).size(), 2u);
  EXPECT_EQ(Msgs(c, {WM_ERASEBKGND}).size(), 1u);
}

TEST_F(UserTest, WindowDCsClipChildrenAndSiblings) {
  HWND p = Top(100, 100, 200, 200);
  HWND a = Child(p, 10, 10, 80, 80, 1);
  HWND b = Child(p, 50, 50, 80, 80, 2);  // below a
  test::Pump();
  Fill(p, RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(105, 105), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(120, 120), kWhite);  // a is not painted over
  EXPECT_EQ(ScreenPixel(220, 220), kWhite);  // nor b
  Fill(b, RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(160, 160), kWhite);        // where a covers b
  EXPECT_EQ(ScreenPixel(200, 200), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(105, 105), RGB(255, 0, 0));
  Fill(a, RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(160, 160), RGB(0, 255, 0));
  // A window region clips painting and hit testing; what it uncovers repaints.
  ASSERT_NE(SetWindowRgn(a, CreateRectRgn(0, 0, 40, 40), TRUE), 0);
  test::Pump();
  EXPECT_EQ(ScreenPixel(115, 115), kWhite);  // a, repainted
  EXPECT_EQ(ScreenPixel(170, 170), kWhite);  // b, exposed and erased
  EXPECT_EQ(WindowFromPoint(POINT{170, 170}), b);
  EXPECT_EQ(WindowFromPoint(POINT{115, 115}), a);
  Fill(a, RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(145, 145), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(155, 155), kWhite);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(a, got), 2);  // SIMPLEREGION
  DeleteObject(got);
  // Hidden windows give nothing to paint on.
  ShowWindow(b, SW_HIDE);
  test::Pump();
  Fill(b, RGB(9, 9, 9));
  EXPECT_EQ(ScreenPixel(200, 200), kWhite);  // the parent shows through
  // GetWindowDC covers the frame.
  HWND f = Top(400, 400, 50, 50, WS_POPUP | WS_VISIBLE | WS_BORDER);
  test::Pump();
  Fill(f, RGB(1, 2, 3));
  EXPECT_EQ(ScreenPixel(400, 400), RGB(0, 0, 0));
  Fill(f, RGB(1, 2, 3), true);
  EXPECT_EQ(ScreenPixel(400, 400), RGB(1, 2, 3));
}

TEST_F(UserTest, ScreenDCComposesOurWindowsAndIsReadOnly) {
  HWND low = Top(0, 0, 100, 100);
  HWND high = Top(50, 50, 100, 100);
  test::Pump();
  Fill(low, RGB(10, 20, 30));
  Fill(high, RGB(40, 50, 60));
  EXPECT_EQ(ScreenPixel(25, 25), RGB(10, 20, 30));
  EXPECT_EQ(ScreenPixel(75, 75), RGB(40, 50, 60));
  EXPECT_EQ(ScreenPixel(500, 500), kDesktop);
  SetActiveWindow(low);  // raises it
  EXPECT_EQ(ScreenPixel(75, 75), RGB(10, 20, 30));
  HDC s = GetDC(HWND());
  RECT r{0, 0, 10, 10};
  HBRUSH br = CreateSolidBrush(RGB(255, 255, 0));
  EXPECT_EQ(FillRect(s, &r, br), 0);
  EXPECT_EQ(GetPixel(s, 5, 5), RGB(10, 20, 30));
  ReleaseDC(HWND(), s);
  DeleteObject(br);
}

TEST_F(UserTest, LayeredWindowOutput) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  test::Pump();
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 10;
  bi.bmiHeader.biHeight = -10;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  ASSERT_TRUE(bmp);
  auto* px = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 100; ++i) px[i] = 0xC8C80000u;  // premultiplied: A 200, R 200
  px[0] = 0;                                          // a clear pixel
  HDC mem = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT pos{500, 400}, src{0, 0};
  SIZE size{10, 10};
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(h, HDC(), &pos, &size, mem, &src, 0, &bf, ULW_ALPHA));
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr, (RECT{500, 400, 510, 410}));
  // Premultiplied source scaled by 128/255 over the desktop colour (0, 78, 152).
  EXPECT_EQ(ScreenPixel(505, 405), RGB(100, 47, 92));
  EXPECT_EQ(ScreenPixel(500, 400), kDesktop);
  // Clear pixels let the pointer through.
  EXPECT_FALSE(WindowFromPoint(POINT{500, 400}));
  EXPECT_EQ(WindowFromPoint(POINT{505, 405}), h);
  // Sources smaller than asked, or of another depth, are refused.
  SIZE big{20, 20};
  EXPECT_FALSE(UpdateLayeredWindow(h, HDC(), &pos, &big, mem, &src, 0, &bf, ULW_ALPHA));
  HWND plain = Top(0, 0, 10, 10);
  EXPECT_FALSE(UpdateLayeredWindow(plain, HDC(), &pos, &size, mem, &src, 0, &bf, ULW_ALPHA));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST_F(UserTest, WindowDCKeptAcrossResizeAndAfterDestroy) {
  HWND h = Top(0, 0, 50, 50);
  HWND c = Child(h, 10, 10, 20, 20);
  test::Pump();
  HDC dc = GetDC(h), cdc = GetDC(c);
  // The DCs follow the windows: a larger backing store, a new place.
  MoveWindow(h, 300, 200, 200, 100, TRUE);
  MoveWindow(c, 150, 60, 20, 20, TRUE);
  test::Pump();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
  RECT all{0, 0, 1000, 1000};
  EXPECT_TRUE(FillRect(dc, &all, red));
  EXPECT_TRUE(FillRect(cdc, &all, green));
  EXPECT_EQ(ScreenPixel(300 + 190, 200 + 90), RGB(255, 0, 0));    // the new area
  EXPECT_EQ(ScreenPixel(300 + 160, 200 + 70), RGB(0, 255, 0));    // the child's new place
  EXPECT_EQ(ScreenPixel(300 + 15, 200 + 15), RGB(255, 0, 0));     // its old place is the parent's
  EXPECT_EQ(ScreenPixel(300 + 200, 200 + 50), kDesktop);          // nothing outside
  // Shrinking clips them to what is left.
  MoveWindow(h, 300, 200, 100, 50, TRUE);
  test::Pump();
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_TRUE(FillRect(dc, &all, blue));
  EXPECT_EQ(ScreenPixel(300 + 50, 200 + 25), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(300 + 150, 200 + 25), kDesktop);
  // After the window goes, its DCs are gone: drawing and releasing fail.
  DestroyWindow(h);
  EXPECT_EQ(FillRect(dc, &all, red), 0);
  EXPECT_EQ(FillRect(cdc, &all, red), 0);
  EXPECT_FALSE(WindowFromDC(dc));
  EXPECT_EQ(ReleaseDC(h, dc), 0);
  EXPECT_EQ(ReleaseDC(c, cdc), 0);
  EXPECT_EQ(GetObjectType(HGDIOBJ(cdc.v)), 0u);
  for (HBRUSH b : {red, green, blue}) EXPECT_TRUE(DeleteObject(b));
}

// The real backend, with a note of every area handed to the screen.
struct NotingBackend : user::Backend {
  explicit NotingBackend(user::Backend* real) : real(real) {}
  void Create(HWND h) override { real->Create(h); }
  void Destroy(HWND h) override { real->Destroy(h); }
  void Update(HWND h) override { real->Update(h); }
  void Present(HWND h, const RECT& r) override {
    shown.push_back(r);
    real->Present(h, r);
  }
  void Activate(HWND h) override { real->Activate(h); }
  void ProcessEvents(bool wait, int ms) override { real->ProcessEvents(wait, ms); }
  SIZE ScreenSize() override { return real->ScreenSize(); }
  void SetCursorShape(HCURSOR c, uintptr_t id) override { real->SetCursorShape(c, id); }
  void MoveCursor(POINT p) override { real->MoveCursor(p); }
  void ImeChanged() override { real->ImeChanged(); }
  user::Backend* real;
  std::vector<RECT> shown;
};

// A window DC held open changes the screen only when something drew on it:
// each UpdateWindow hands over what was drawn since, and nothing when nothing was.
TEST_F(UserTest, OnlyWhatADCDrewGoesToTheScreen) {
  HWND h = Top(20, 20, 120, 80);
  HWND left = Child(h, 0, 0, 60, 80, 1), right = Child(h, 60, 0, 60, 80, 2);
  test::Pump();
  HDC ldc = GetDC(left), rdc = GetDC(right);
  NotingBackend noting(user::GetBackend());
  user::SetBackend(&noting);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 1000, 1000};

  UpdateWindow(h);
  EXPECT_TRUE(noting.shown.empty());  // two live DCs, nothing drawn
  FillRect(rdc, &all, red);
  UpdateWindow(h);
  ASSERT_EQ(noting.shown.size(), 1u);
  EXPECT_EQ(noting.shown[0].left, 60);  // the right child only
  EXPECT_EQ(noting.shown[0].right, 120);
  noting.shown.clear();
  UpdateWindow(h);
  EXPECT_TRUE(noting.shown.empty());
  // Drawn and then released before the next look: still shown.
  FillRect(ldc, &all, red);
  ReleaseDC(left, ldc);
  UpdateWindow(h);
  ASSERT_EQ(noting.shown.size(), 1u);
  EXPECT_EQ(noting.shown[0].left, 0);
  EXPECT_EQ(noting.shown[0].right, 60);
  EXPECT_EQ(ScreenPixel(20 + 10, 20 + 10), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(20 + 100, 20 + 10), RGB(255, 0, 0));

  user::SetBackend(noting.real);
  ReleaseDC(right, rdc);
  DeleteObject(red);
}

TEST_F(UserTest, InvalidateRgnRepaintsOnlyTheRegion) {
  HWND h = Top(0, 0, 100, 100);
  test::Pump();
  Fill(h, RGB(0, 0, 0));
  // An L-shaped region: the erase from the class brush stays inside it.
  HRGN l = CreateRectRgn(10, 10, 30, 20), foot = CreateRectRgn(10, 20, 20, 40);
  ASSERT_EQ(CombineRgn(l, l, foot, RGN_OR), COMPLEXREGION);
  ClearLog();
  ASSERT_TRUE(InvalidateRgn(h, l, TRUE));
  RECT u;
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u, (RECT{10, 10, 30, 40}));
  test::Pump();
  EXPECT_EQ(Msgs(h, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  struct Probe {
    int x, y;
    COLORREF want;
  };
  const Probe probes[] = {{15, 15, kWhite}, {25, 15, kWhite}, {15, 35, kWhite},
                          {25, 35, RGB(0, 0, 0)}, {5, 5, RGB(0, 0, 0)}, {35, 15, RGB(0, 0, 0)}};
  for (const Probe& p : probes) EXPECT_EQ(ScreenPixel(p.x, p.y), p.want) << p.x << "," << p.y;
  // The region stays the caller's.
  EXPECT_EQ(GetObjectType(HGDIOBJ(l.v)), static_cast<DWORD>(OBJ_REGION));
  DeleteObject(l);
  DeleteObject(foot);
  // No region: the whole client area, here without erasing.
  ClearLog();
  ASSERT_TRUE(InvalidateRgn(h, HRGN(), FALSE));
  EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
  EXPECT_EQ(u, (RECT{0, 0, 100, 100}));
  test::Pump();
  EXPECT_EQ(Msgs(h, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
  // A stale region, or a stale window, fails.
  EXPECT_FALSE(InvalidateRgn(h, l, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HRGN ok = CreateRectRgn(0, 0, 5, 5);
  EXPECT_FALSE(InvalidateRgn(HWND(0x7FFFFFF0u), ok, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  DeleteObject(ok);
}

TEST_F(UserTest, OwnDCKeepsItsHandle) {
  WNDCLASSEX wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = LoggingProc;
  wc.lpszClassName = "OwnDC";
  RegisterClassEx(&wc);
  HWND h = CreateWindowEx(0, "OwnDC", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, HWND(), HMENU(),
                          HINSTANCE(), nullptr);
  created.push_back(h);
  HDC a = GetDC(h);
  SetTextColor(a, RGB(1, 2, 3));
  ReleaseDC(h, a);
  HDC b = GetDC(h);
  EXPECT_EQ(a, b);
  EXPECT_EQ(GetTextColor(b), RGB(1, 2, 3));
  EXPECT_EQ(WindowFromDC(b), h);
  ReleaseDC(h, b);
  DestroyWindow(h);
  EXPECT_EQ(GetObjectType(HGDIOBJ(a.v)), 0u);
}

}  // namespace
}  // namespace usertest

namespace usertest {
namespace {

TEST_F(UserTest, SysColorChangeReachesEveryWindow) {
  HWND a = Top(0, 0, 50, 50);
  HWND c = Child(a, 0, 0, 10, 10);
  ClearLog();
  test::SetSysColor(COLOR_WINDOW, RGB(250, 250, 240));
  EXPECT_EQ(Msgs(a, {WM_SYSCOLORCHANGE}).size(), 1u);
  EXPECT_EQ(Msgs(c, {WM_SYSCOLORCHANGE}).size(), 1u);
  // The class brush COLOR_WINDOW + 1 follows the table.
  InvalidateRect(a, nullptr, TRUE);
  test::Pump();
  EXPECT_EQ(ScreenPixel(30, 30), RGB(250, 250, 240));
  test::SetSysColor(COLOR_WINDOW, RGB(255, 255, 255));
}

TEST_F(UserTest, PrintPaintsFrameThenClient) {
  HWND h = Top(0, 0, 30, 20, WS_POPUP | WS_BORDER);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 30;
  bi.bmiHeader.biHeight = -20;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  HDC mem = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(mem, bmp);
  ClearLog();
  SendMessage(h, WM_PRINT, static_cast<WPARAM>(mem.v), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
  EXPECT_EQ(Msgs(h, {WM_ERASEBKGND, WM_PRINTCLIENT}),
            (std::vector<UINT>{WM_ERASEBKGND, WM_PRINTCLIENT}));
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0));        // the border
  EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 255, 255));  // the class brush
  POINT vp;
  GetViewportOrgEx(mem, &vp);
  EXPECT_EQ(vp, (POINT{0, 0}));
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

}  // namespace
}  // namespace usertest
