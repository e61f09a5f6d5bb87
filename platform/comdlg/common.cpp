// What the dialogs share: the extended error, the test entry, message
// boxes, buffer copies and the dialog-only window classes.
#include <algorithm>

#include "platform/base/text.h"
#include "platform/comdlg/comdlg_internal.h"

namespace plat {
namespace comdlg {
namespace {

// The extended error that CommDlgExtendedError returns. SetError overwrites it, so only the most
// recent call's value remains.
DWORD g_error = 0;
// The single test callback set by WhenDialogOpens. RunTestIfAsked moves it out and clears it, so
// each setting runs at most once.
std::function<void(HWND)> g_test;
// True while Ask's message box is showing. RunTestIfAsked then hands the test that box instead of
// the dialog. Ask saves the old value and restores it, so nested asks unwind to the right state.
bool g_asking = false;

// "ToolbarWindow32": a strip of push buttons whose clicks go to the parent.
LRESULT Toolbar(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: return SendMessage(GetParent(h), m, w, l);
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(h, &r);
      FillRect(HDC(static_cast<uint32_t>(w)), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return DefWindowProc(h, m, w, l);
}

// "SHELLDLL_DefView": holds the list view, filling it, and passes its
// notices to the dialog.
LRESULT DefView(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NOTIFY:
    case WM_COMMAND: return SendMessage(GetParent(h), m, w, l);
    case WM_SIZE:
      if (HWND list = GetWindow(h, GW_CHILD)) MoveWindow(list, 0, 0, LOWORD(l), HIWORD(l), TRUE);
      return 0;
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

void SetError(DWORD e) { g_error = e; }

void OnDialogInit(HWND dlg) {
  if (g_test) PostMessage(dlg, kRunTestMsg, 0, 0);
}

bool RunTestIfAsked(HWND dlg, UINT msg) {
  if (msg != kRunTestMsg) return false;
  if (!g_test) return true;
  // The callback is taken out and cleared before it is called, so fn can set a new test for a
  // later dialog without that test being erased here.
  std::function<void(HWND)> fn = std::move(g_test);
  g_test = nullptr;
  HWND target = dlg;
  if (g_asking) {
    // The message box Ask shows: a dialog owned by dlg.
    for (HWND w = FindWindowEx(HWND(), HWND(), "#32770", nullptr); w; w = FindWindowEx(HWND(), w, "#32770", nullptr))
      if (w != dlg && GetWindow(w, GW_OWNER) == dlg && IsWindowVisible(w)) target = w;
  }
  fn(target);
  return true;
}

int Ask(HWND dlg, const std::string& text, const std::string& title, UINT flags) {
  bool was = g_asking;
  g_asking = true;
  // Posted before MessageBox blocks, so dlg's procedure receives the message while the box is up,
  // with g_asking already set.
  if (g_test) PostMessage(dlg, kRunTestMsg, 0, 0);
  int r = MessageBox(dlg, text.c_str(), title.c_str(), flags);
  g_asking = was;
  return r;
}

// cap is the buffer's own capacity, lowered to capacity when that is nonzero. Whole UTF-8
// characters, sized by their lead byte, are copied until the next one would push the prefix past
// cap - 1 in bytes or in GBK length. Example: cap 4 and text "abcde" copy "abc" with a NUL and
// return 6.
LRESULT CopyOut(const std::string& text, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<TextOutBuf*>(buffer);
  if (out && out->buf && out->cap > 0) {
    size_t cap = out->cap;
    if (capacity > 0) cap = std::min<size_t>(cap, capacity);
    size_t n = 0;
    while (n < text.size()) {
      auto c = static_cast<unsigned char>(text[n]);
      size_t k = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (n + k > cap - 1 || LenB(text.substr(0, n + k)) > static_cast<int32_t>(cap - 1)) break;
      n += k;
    }
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out->buf);
    out->buf[n] = '\0';
  }
  return LenB(text) + 1;
}

void RegisterClasses() {
  // Registration happens once per process; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEX wc;
  wc.lpszClassName = "ToolbarWindow32";
  wc.lpfnWndProc = Toolbar;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  RegisterClassEx(&wc);
  wc.lpszClassName = "SHELLDLL_DefView";
  wc.lpfnWndProc = DefView;
  RegisterClassEx(&wc);
}

bool OwnerOk(HWND owner) {
  if (!owner || IsWindow(owner)) return true;
  SetError(CDERR_DIALOGFAILURE);
  return false;
}

}  // namespace comdlg

DWORD CommDlgExtendedError() { return comdlg::g_error; }

void test::WhenDialogOpens(std::function<void(HWND)> fn) { comdlg::g_test = std::move(fn); }

}  // namespace plat
