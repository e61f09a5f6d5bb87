// The caret: CreateCaret … GetCaretPos. It is drawn by inverting its
// rectangle in the owner's client area, taken away while the owner paints
// and put back afterwards; the input method's candidate window follows it.
#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {
namespace {

struct Caret {
  HWND hwnd;
  int w = 0, h = 0;
  POINT pos{};
  int hidden = 1;       // ShowCaret/HideCaret count; shown at 0
  int painting = 0;     // BeginPaint of the owner
  bool drawn = false;
  UINT blink = 0;       // 0: the system's time
};
Caret g_caret;

void Invert() {
  HDC dc = GetDC(g_caret.hwnd);
  if (!dc) return;
  RECT r{g_caret.pos.x, g_caret.pos.y, g_caret.pos.x + g_caret.w, g_caret.pos.y + g_caret.h};
  InvertRect(dc, &r);
  ReleaseDC(g_caret.hwnd, dc);
}

// Brings the drawing in line with the state.
void Update() {
  if (!g_caret.hwnd || !Win(g_caret.hwnd)) {
    g_caret.drawn = false;
    return;
  }
  bool want = g_caret.hidden == 0 && g_caret.painting == 0 && IsWindowVisible(g_caret.hwnd);
  if (want != g_caret.drawn) {
    Invert();
    g_caret.drawn = want;
  }
}

bool Owns(HWND hwnd) { return g_caret.hwnd && (!hwnd || hwnd == g_caret.hwnd); }

}  // namespace

void CaretPaintBegin(HWND hwnd) {
  if (g_caret.hwnd != hwnd) return;
  ++g_caret.painting;
  Update();
}

void CaretPaintEnd(HWND hwnd) {
  if (g_caret.hwnd != hwnd || g_caret.painting == 0) return;
  --g_caret.painting;
  Update();
}

}  // namespace user

using namespace user;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!WinArg(hwnd, Desk::Refused)) return FALSE;
  DestroyCaret();
  g_caret = Caret{};
  g_caret.hwnd = hwnd;
  g_caret.w = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  g_caret.h = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  return TRUE;
}

BOOL DestroyCaret() {
  if (!g_caret.hwnd) return FALSE;
  g_caret.hidden = 1;
  Update();
  UINT blink = g_caret.blink;
  g_caret = Caret{};
  g_caret.blink = blink;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!Owns(hwnd) || g_caret.hidden == 0) return FALSE;
  --g_caret.hidden;
  Update();
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!Owns(hwnd)) return FALSE;
  ++g_caret.hidden;
  Update();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!g_caret.hwnd) return FALSE;
  if (g_caret.drawn) {
    Invert();
    g_caret.drawn = false;
  }
  g_caret.pos = POINT{x, y};
  Update();
  if (Win(g_caret.hwnd))
    SetImeCaret(g_caret.hwnd, RECT{x, y, x + g_caret.w, y + g_caret.h});
  return TRUE;
}

BOOL GetCaretPos(POINT* p) {
  if (!p) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!g_caret.hwnd) return FALSE;
  *p = g_caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_caret.blink ? g_caret.blink : Settings().caretBlinkTime; }

BOOL SetCaretBlinkTime(UINT ms) {
  g_caret.blink = ms;
  return TRUE;
}

}  // namespace plat
