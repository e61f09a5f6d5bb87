// Window text: SetWindowText, GetWindowText and GetWindowTextLength go
// through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH so that subclasses can
// intercept them; lengths count GBK bytes (D17).
#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!WinArg(hwnd)) return FALSE;
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buf, int cap) {
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (buf && cap > 0) buf[0] = 0;
    return 0;
  }
  if (!buf || cap <= 0) return 0;
  buf[0] = 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(cap),
                               reinterpret_cast<LPARAM>(buf)));
}

std::string GetWindowText(HWND hwnd) {
  if (!Win(hwnd)) return std::string();
  int n = GetWindowTextLength(hwnd);
  std::vector<char> buf(static_cast<size_t>(std::max(0, n)) * 4 + 8);
  GetWindowText(hwnd, buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data());
}

int GetWindowTextLength(HWND hwnd) {
  if (!WinArg(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace plat
