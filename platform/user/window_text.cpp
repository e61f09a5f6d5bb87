// Window text: SetWindowText, GetWindowText and GetWindowTextLength go
// through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH so that subclasses can
// intercept them; lengths and limits count GBK bytes (D17), the text itself
// stays UTF-8.
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

size_t GbkPrefix(const std::string& text, size_t maxGbk, size_t* gbk) {
  size_t all = GbkLength(text);
  if (all <= maxGbk) {
    *gbk = all;
    return text.size();
  }
  std::string_view v(text);
  size_t i = 0, n = 0;
  while (i < v.size()) {
    size_t step = ByteOffset(v.substr(i), 1);
    size_t b = static_cast<size_t>(LenB(v.substr(i, step)));
    if (n + b > maxGbk) break;
    n += b;
    i += step;
  }
  *gbk = n;
  return i;
}

LRESULT CopyWindowText(const std::string& text, WPARAM limit, std::string* out) {
  if (!out || limit == 0) return 0;
  size_t gbk = 0;
  out->assign(text, 0, GbkPrefix(text, static_cast<size_t>(limit) - 1, &gbk));
  return static_cast<LRESULT>(gbk);
}

}  // namespace user

using namespace user;

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!WinArg(hwnd)) return FALSE;
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, std::string* out, int limit) {
  if (out) out->clear();
  if (!WinArg(hwnd) || !out || limit <= 0) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(limit), reinterpret_cast<LPARAM>(out)));
}

std::string GetWindowText(HWND hwnd) {
  std::string s;
  if (Win(hwnd)) GetWindowText(hwnd, &s, GetWindowTextLength(hwnd) + 1);
  return s;
}

int GetWindowTextLength(HWND hwnd) {
  if (!WinArg(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace plat
