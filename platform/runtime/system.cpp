/*
 * Implements the run time's window-bound statements. DoEvents drains the message queue, and MsgBox
 * shows a message box with the program's other windows disabled. The Screen object reports the
 * desktop size, the fonts and a program-wide mouse pointer. Run starts the backend and loops until
 * no form is loaded.
 */
#include "platform/runtime/system.h"

#include <set>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/runtime/core/err.h"

namespace plat::rt {

int16_t DoEvents() {
  // Each due timer at most once per call: a timer that comes round again
  // waits for the next call.
  std::set<std::pair<uint32_t, uintptr_t>> ticked;
  MSG m;
  // The guard bounds the loop at 100000 messages even if handlers keep posting.
  for (int guard = 0; guard < 100000; ++guard) {
    if (!PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE)) break;
    // The message is only peeked here, so a timer already handled in this call stays queued for
    // the next.
    if (m.message == WM_TIMER && ticked.count({m.hwnd.v, m.wParam})) break;
    if (!PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) break;
    if (m.message == WM_QUIT) {
      // Posted again so the outer loop in Run sees the quit.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_TIMER) ticked.insert({m.hwnd.v, m.wParam});
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return static_cast<int16_t>(Form::Loaded().size());
}

int16_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
  Form* owner = Form::Active();
  std::string t = title.empty() ? App().Title() : title;
  // Like a modal form: every other top-level window of the program is disabled.
  std::vector<HWND> disabled;
  HWND ownerHwnd = owner && owner->IsLoaded() ? owner->hWnd() : HWND();
  // Only top-level windows that are enabled and visible at the start are recorded, so only those
  // are re-enabled afterwards, and only if they still exist. The owner is left to MessageBox.
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != ownerHwnd && IsWindowEnabled(h) && IsWindowVisible(h)) disabled.push_back(h);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  int r = MessageBox(ownerHwnd, prompt.c_str(), t.c_str(), static_cast<UINT>(buttons));
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  return static_cast<int16_t>(r);
}

namespace {
int16_t screenPointer = 0;
}  // namespace

int16_t ScreenPointer() { return screenPointer; }

void ScreenObject::MousePointer(int16_t v) {
  // Accepts 0..15 except 4 and 14, and also 99.
  bool ok = (v >= 0 && v <= 15 && v != 4 && v != 14) || v == 99;
  if (!ok) RaiseError(380);
  screenPointer = v;
  // Takes effect at once over our windows.
  POINT pt;
  GetCursorPos(&pt);
  HWND h = WindowFromPoint(pt);
  // WM_SETCURSOR's high word carries the mouse message, so the window under the pointer updates
  // its cursor at once.
  if (h) SendMessage(h, WM_SETCURSOR, static_cast<WPARAM>(h.v), HTCLIENT | (WM_MOUSEMOVE << 16));
}

ScreenObject& Screen() {
  static ScreenObject s;
  return s;
}

float ScreenObject::Width() const {
  RECT r;
  GetWindowRect(GetDesktopWindow(), &r);
  // 15 twips per pixel: a 1920-pixel desktop is 28800 twips wide.
  return static_cast<float>(r.right - r.left) * 15.0f;
}
float ScreenObject::Height() const {
  RECT r;
  GetWindowRect(GetDesktopWindow(), &r);
  return static_cast<float>(r.bottom - r.top) * 15.0f;
}

int16_t ScreenObject::FontCount() const { return static_cast<int16_t>(gdi::EnumerateFaces().size()); }

std::string ScreenObject::Fonts(int16_t i) const {
  std::vector<std::string> faces = gdi::EnumerateFaces();
  if (i < 0 || i >= static_cast<int16_t>(faces.size())) RaiseError(381);
  return faces[static_cast<size_t>(i)];
}

Control* ScreenObject::ActiveControl() const {
  Form* f = Form::Active();
  return f ? f->ActiveControl() : nullptr;
}

int Run(void (*main)()) {
  // Returns 2 when the backend fails to start, before main runs.
  if (!backend::Start()) return 2;
  main();
  MSG m;
  while (!Form::Loaded().empty()) {
    // GetMessage returns 0 on WM_QUIT, which ends the loop even with forms still loaded.
    if (!GetMessage(&m, HWND(), 0, 0)) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}

}  // namespace plat::rt
